#pragma once

#include "media/DvdPlayback.h"

#include <QString>

namespace session {

// What the user reads when a file cannot be rendered: the video mode to try, the codec as the file
// names it (`fourCC`), the engine's own `error`, and advice for the codec's family.
QString renderFailureText(const QString& fourCC, const QString& error);

// The one-time hint shown when the first video opens.
QString videoModeHintText();

// What the user reads when a DVD cannot be rendered; empty for Problem::None.
QString dvdProblemText(media::DvdPlayback::Problem problem);

}  // namespace session
