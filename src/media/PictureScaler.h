#pragma once

#include "media/PictureColour.h"

#include <QImage>
#include <memory>

extern "C" {
#include <libavutil/frame.h>
}

struct SwsContext;

namespace media {

// Converts pictures of one format to 32-bit RGB at the display width with libswscale itself, set up
// exactly as the scale filter sets it up (same flags, colour matrix, ranges and MPEG-2 chroma
// siting), so the pixels are the filter's. Upright SDR pictures, the common case, are converted
// without loading libavfilter at all.
class PictureScaler {
public:
    // Null when swscale refuses the conversion.
    static std::unique_ptr<PictureScaler> create(const AVFrame& format, int displayedWidth, const PictureColour& colour);
    ~PictureScaler();
    PictureScaler(const PictureScaler&) = delete;
    PictureScaler& operator=(const PictureScaler&) = delete;

    // A null image when the picture cannot be converted.
    QImage convert(const AVFrame& frame) const;

private:
    PictureScaler(SwsContext* context, int width, int height) : context_(context), width_(width), height_(height) {}

    SwsContext* context_;
    int width_;
    int height_;
};

}  // namespace media
