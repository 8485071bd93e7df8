#include "media/PosterFrame.h"

#include "media/MediaDecoder.h"
#include "media/MediaError.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <array>

namespace media {

namespace {

// Where the candidates are looked for, in percent of the duration. The first is what file
// managers have always shown; the later ones get past a black opening or a long fade.
constexpr std::array<int, 6> kCandidatePercents{10, 25, 40, 55, 70, 85};

QImage toImage(const AVFrame* frame)
{
    // TODO(merge): replaced by the engine's display conversion.
    SwsContext* sws = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                     frame->width, frame->height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws)
        return QImage();
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
    sws_freeContext(sws);
    return image;
}

// The next keyframe after `after` (any keyframe when `after` is negative); null at the end.
std::optional<VideoFrame> keyframeAfter(MediaDecoder& decoder, MediaTime after)
{
    std::optional<VideoFrame> frame = decoder.nextVideoFrame();
    while (frame && frame->time <= after)
        frame = decoder.nextVideoFrame();
    return frame;
}

}  // namespace

QImage FindPosterFrame(const QString& path, const FrameAcceptable& acceptable)
{
    std::unique_ptr<MediaDecoder> decoder = MediaDecoder::open(path, {}, std::nullopt, DecodeMode::KeyframesOnly);
    if (!decoder->hasVideo())
        throw AppError(QStringLiteral("%1 has no video.").arg(path));
    QImage first;
    MediaTime tried = -1;
    for (const int percent : kCandidatePercents) {
        // A file that cannot seek is read on: its next keyframe is the next candidate.
        if (decoder->seekable())
            decoder->seek(decoder->duration() * percent / 100);
        const std::optional<VideoFrame> frame = keyframeAfter(*decoder, tried);
        if (!frame)
            break;
        tried = frame->time;
        QImage image = toImage(frame->frame.get());
        if (image.isNull())
            continue;
        if (acceptable(image))
            return image;
        if (first.isNull())
            first = std::move(image);
    }
    if (first.isNull())
        throw AppError(QStringLiteral("No frame of %1 could be decoded.").arg(path));
    return first;
}

}  // namespace media
