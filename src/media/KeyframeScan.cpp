#include "media/KeyframeScan.h"

#include "media/MediaDecoder.h"
#include "media/PosterPicture.h"
#include "platform/AppError.h"

namespace media {

namespace {

// The first whole millisecond the frame is on screen at: a time between two milliseconds (at 30000 /
// 1001 frames a second, say) rounded down would name the frame before it.
int64_t firstMillisecondOf(MediaTime time)
{
    return (std::max<MediaTime>(time, 0) + kUnitsPerMs - 1) / kUnitsPerMs;
}

}  // namespace

void scanKeyframes(const QString& path, QSize bound, const KeyframeVisitor& visit)
{
    const std::unique_ptr<MediaDecoder> decoder = MediaDecoder::open(path, {}, std::nullopt, DecodeMode::KeyframesOnly);
    if (!decoder->hasVideo())
        throw platform::AppError(QStringLiteral("%1 has no video.").arg(path));
    PosterPicture poster(StreamPicture::of(decoder->videoStream()), bound);
    while (std::optional<VideoFrame> frame = decoder->nextVideoFrame()) {
        const QImage picture = poster.show(*frame->frame);
        // A keyframe that does not convert is passed over: the next one stands for its shot.
        if (!picture.isNull() && !visit(firstMillisecondOf(frame->time), picture))
            return;
    }
}

}  // namespace media
