#pragma once

#include "session/ThumbnailSession.h"
#include "session/ThumbnailSettings.h"

#include <memory>

class TWatermark;

namespace session {

// A session with no window for one driver of a run, made on the thread that will drive it: the
// given thumbnail settings, a copy of `watermark`, and a decoder with `decoderThreads` threads (one
// per core when 0), so that sessions running side by side share the cores.
std::unique_ptr<ThumbnailSession> headlessSession(const ThumbnailSettings& settings, const TWatermark& watermark,
                                                  bool deinterlace, int decoderThreads);

}  // namespace session
