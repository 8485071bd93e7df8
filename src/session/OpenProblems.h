#pragma once

#include "media/DvdPlayback.h"

#include <QString>

namespace session {

// What the user reads when a file cannot be rendered: the video mode to try, the codec as the file
// names it (`fourCC`), the engine's own `error`, and advice for the codec's family.
QString renderFailureText(const QString& fourCC, const QString& error);

// The one-time hint shown when the first video opens.
QString videoModeHintText();

// What the user reads of a problem rendering a DVD. The DVD graph builder of the design also told of
// a video port error and of a closed-caption output it could not build; neither exists here.
QString dvdProblemText(media::DvdPlayback::Problem problem);

}  // namespace session
