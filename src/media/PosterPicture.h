#pragma once

#include "media/MediaDecoder.h"
#include "media/PictureColour.h"
#include "media/PictureGeometry.h"

#include <QImage>
#include <QSize>

struct AVFrame;
struct SwsContext;

namespace media {

// A decoded frame as a small picture for a quick look (a file manager's thumbnail): colours,
// display shape and shrinking in one swscale pass, then turned upright; HDR is tone-mapped
// (toneMapped). An interlaced frame is shown by its top field. Close to what a player shows, not the same: the player's picture is
// DisplayPicture's.
class PosterPicture {
public:
    // Pictures come out at most `bound` (upright), never larger than the displayed size.
    PosterPicture(const StreamPicture& stream, QSize bound) : stream_(stream), bound_(bound) {}
    ~PosterPicture();
    PosterPicture(const PosterPicture&) = delete;
    PosterPicture& operator=(const PosterPicture&) = delete;

    // A null image when the picture cannot be converted.
    QImage show(const AVFrame& frame);

private:
    // The size the frame is scaled to, before it is turned upright.
    QSize scaledSize(const AVFrame& frame) const;
    // Converts and scales every `lineStep`th line of `frame` into `out`, whose format, size and
    // planes are set.
    bool scale(const AVFrame& frame, const PictureColour& colour, int lineStep, AVFrame& out);
    // The HDR `frame` at `size`, in SDR BT.709 YUV; null when it cannot be tone-mapped.
    FramePtr toneMappedFrame(const AVFrame& frame, const PictureColour& colour, QSize size, int lineStep);

    StreamPicture stream_;
    QSize bound_;
    SwsContext* scaler_ = nullptr;
};

}  // namespace media
