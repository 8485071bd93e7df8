#pragma once

#include "media/SkipResult.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace media {
class FilterGraph;
class MediaSeeking;
}

namespace session {

// The seeking of the file just rendered into `graph`. A restricted seeking, or none, is reported
// through the message route.
std::shared_ptr<media::MediaSeeking> reportedSeeking(const media::FilterGraph& graph);

// The least distance a skip keeps from the end of the media.
constexpr int64_t kMinEndMarginMs = 100;

// Pauses `graph` and moves its position by `distanceMs` (backwards when negative), keeping at least
// `endMarginMs` (never less than kMinEndMarginMs) before the end and stopping at the start. Waits until the frame
// at the new position is on screen. A target past the last picture of a video whose sound goes on
// is PicturesEnded, unreported; another position that cannot be set, or does not change, is reported
// as the file not being seekable.
media::SkipResult skipMilliseconds(media::FilterGraph& graph, media::MediaSeeking* seeking, int64_t distanceMs,
                             int64_t endMarginMs);

// Where the pictures end, once decoding has reached that point.
std::optional<int64_t> picturesEndMs(const media::MediaSeeking* seeking);

// Pauses `graph` on its first frame and waits for it: a batch's positions count from there.
void pauseAtStart(media::FilterGraph& graph, media::MediaSeeking* seeking);

}  // namespace session
