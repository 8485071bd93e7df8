#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
}

struct AVFrame;

namespace media {

// How a picture's samples map to colours: what the stream says, with the gaps filled as players
// fill them.
struct PictureColour {
    AVColorSpace matrix = AVCOL_SPC_BT709;
    AVColorRange range = AVCOL_RANGE_MPEG;
    AVColorTransferCharacteristic transfer = AVCOL_TRC_BT709;
    AVColorPrimaries primaries = AVCOL_PRI_BT709;

    static PictureColour of(const AVFrame& frame);
    // PQ or HLG: needs tone mapping to look right on an ordinary screen.
    bool highDynamicRange() const;
    // The matrix as the scale filter names it (zscale takes the enum values themselves).
    const char* scaleMatrix() const;
    // The matrix swscale converts with: one of the five the scale filter knows, BT.601 for the rest.
    AVColorSpace scaleColourSpace() const;
    bool operator==(const PictureColour&) const = default;
};

// The YUV format a JPEG-range (YUVJ) format stands for, whose range is told apart instead; others as
// they are. swscale warns about the YUVJ formats on every new context.
AVPixelFormat plainFormat(AVPixelFormat format);

}  // namespace media
