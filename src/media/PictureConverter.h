#pragma once

#include "media/FilterChain.h"
#include "media/PictureColour.h"
#include "media/PictureGeometry.h"
#include "media/PictureScaler.h"

#include <QImage>
#include <memory>

namespace media {

// Converts a decoded picture into the 32-bit RGB image a player shows: the picture's own colour
// matrix and range (tone-mapped to SDR when it is HDR), square pixels at the display aspect, turned
// upright. One converter per picture format, built when the format first shows up and reused for
// every picture of it: swscale alone for an upright SDR picture, a libavfilter chain otherwise.
class PictureConverter {
public:
    explicit PictureConverter(Orientation orientation) : orientation_(orientation) {}

    // A null image when the picture cannot be converted.
    QImage convert(const AVFrame& frame, AVRational sampleAspect);

private:
    struct Format {
        int width = 0;
        int height = 0;
        int pixelFormat = -1;
        AVRational sampleAspect{0, 1};
        PictureColour colour;
        bool operator==(const Format& other) const
        {
            return width == other.width && height == other.height && pixelFormat == other.pixelFormat &&
                   av_cmp_q(sampleAspect, other.sampleAspect) == 0 && colour == other.colour;
        }
    };

    bool prepare(const Format& format, const AVFrame& frame);

    Orientation orientation_;
    Format format_;
    std::unique_ptr<PictureScaler> scaler_;
    std::unique_ptr<FilterChain> chain_;
};

}  // namespace media
