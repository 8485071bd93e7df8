#include "media/PosterFrame.h"

#include "media/MediaDecoder.h"
#include "media/MediaError.h"
#include "media/PosterPicture.h"

#include <array>

namespace media {

namespace {

// Where the candidates are looked for, in percent of the duration. The first is what file
// managers have always shown; the later ones get past a black opening or a long fade.
constexpr std::array<int, 6> kCandidatePercents{10, 25, 40, 55, 70, 85};

// The next keyframe after `after` (any keyframe when `after` is negative); null at the end.
std::optional<VideoFrame> keyframeAfter(MediaDecoder& decoder, MediaTime after)
{
    std::optional<VideoFrame> frame = decoder.nextVideoFrame();
    while (frame && frame->time <= after)
        frame = decoder.nextVideoFrame();
    return frame;
}

}  // namespace

QImage FindPosterFrame(const QString& path, QSize bound, const FrameAcceptable& acceptable)
{
    std::unique_ptr<MediaDecoder> decoder = MediaDecoder::open(path, {}, std::nullopt, DecodeMode::KeyframesOnly);
    if (!decoder->hasVideo())
        throw platform::AppError(QStringLiteral("%1 has no video.").arg(path));
    QImage first;
    PosterPicture poster(StreamPicture::of(decoder->videoStream()), bound);
    MediaTime tried = -1;
    for (const int percent : kCandidatePercents) {
        const MediaTime at = decoder->duration() * percent / 100;
        // Opening decoded the first keyframe already: when the index shows no other before `at`, it
        // is the candidate, and a seek would only decode it again. A file that cannot seek is read
        // on: its next keyframe is the next candidate.
        const bool firstKeyframeIsIt = tried < 0 && decoder->indexShowsNoKeyframeBetween(0, at);
        if (decoder->seekable() && !firstKeyframeIsIt)
            decoder->seek(at);
        const std::optional<VideoFrame> frame = keyframeAfter(*decoder, tried);
        if (!frame)
            break;
        tried = frame->time;
        QImage image = poster.show(*frame->frame);
        if (image.isNull())
            continue;
        if (acceptable(image))
            return image;
        if (first.isNull())
            first = std::move(image);
    }
    if (first.isNull())
        throw platform::AppError(QStringLiteral("No frame of %1 could be decoded.").arg(path));
    return first;
}

}  // namespace media
