#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

namespace media {

// Called with each keyframe's position (the first whole millisecond from the start of the media at
// which it is on screen) and its picture
// at most `bound` in size; returning false ends the scan.
using KeyframeVisitor = std::function<bool(int64_t positionMs, const QImage& picture)>;

// Reads the whole video once and decodes its keyframes only (the other pictures are dropped unread),
// in order, each as a small quick-look picture (PosterPicture). Far cheaper than decoding every
// frame; what changes between two keyframes is not seen. Raises EMediaError when the file cannot be
// opened, platform::AppError when it has no video.
void scanKeyframes(const QString& path, QSize bound, const KeyframeVisitor& visit);

}  // namespace media
