#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

namespace media {

// Whether a candidate frame is worth showing (not black, white or one colour, say).
using FrameAcceptable = std::function<bool(const QImage&)>;

// A frame that stands for the whole video, found fast rather than exactly: only keyframes are
// decoded, the first at or before a tenth of the duration, then keyframes further on while the
// candidates are not acceptable. When none is, the first candidate is returned. Frames come at
// most `bound` in size (PosterPicture). Raises EMediaError when the file cannot be opened,
// platform::AppError when it has no video or no frame decodes.
QImage FindPosterFrame(const QString& path, QSize bound, const FrameAcceptable& acceptable);

}  // namespace media
