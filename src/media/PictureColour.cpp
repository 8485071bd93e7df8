/*
 * Fills the gaps in a decoded frame's colour tags the way players fill them, and narrows the
 * result to what the scaling code can use. PictureColour::of sets transfer first, because the
 * defaults for matrix and primaries depend on whether the picture is HDR. Range comes from the
 * frame's tag, or else from its pixel format. scaleColourSpace and scaleMatrix then reduce the
 * matrix to the set the scale filter knows, while plainFormat renames YUVJ formats to their plain
 * YUV twins.
 */
#include "media/PictureColour.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

namespace media {

namespace {

// Untagged pictures from HD on use the HD matrix, smaller ones the SD one.
constexpr int kHighDefinitionLines = 720;

// Consulted only for untagged frames. A YUVJ format (one plainFormat renames) or any RGB format
// counts as full range. Every other format counts as limited, as does one with no descriptor.
bool fullRangeFormat(AVPixelFormat format)
{
    if (plainFormat(format) != format)
        return true;
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_RGB);
}

AVColorSpace resolvedMatrix(const AVFrame& frame, bool highDynamicRange)
{
    switch (frame.colorspace) {
    case AVCOL_SPC_BT709:
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_SMPTE240M:
    case AVCOL_SPC_FCC:
    case AVCOL_SPC_BT2020_NCL:
        return frame.colorspace;
    case AVCOL_SPC_BT2020_CL:  // no converter does it; the non-constant one is close
        return AVCOL_SPC_BT2020_NCL;
    // Untagged frames: HDR always gets BT.2020, while SDR goes by height. A 1920x1080 frame gives
    // BT.709, a 720x576 one SMPTE 170M, and exactly 720 lines already counts as HD.
    default:
        if (highDynamicRange)
            return AVCOL_SPC_BT2020_NCL;
        return frame.height >= kHighDefinitionLines ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
    }
}

}  // namespace

AVPixelFormat plainFormat(AVPixelFormat format)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P:
        return AV_PIX_FMT_YUV411P;
    default:
        return format;
    }
}

PictureColour PictureColour::of(const AVFrame& frame)
{
    PictureColour colour;
    colour.transfer = frame.color_trc;
    // transfer must be set before this call, because highDynamicRange() reads it to choose the
    // default matrix.
    colour.matrix = resolvedMatrix(frame, colour.highDynamicRange());
    // An explicit tag wins either way. An untagged YUVJ420P frame comes out full range, while an
    // untagged YUV420P frame comes out limited.
    const bool full = frame.color_range == AVCOL_RANGE_JPEG ||
                      (frame.color_range != AVCOL_RANGE_MPEG && fullRangeFormat(static_cast<AVPixelFormat>(frame.format)));
    colour.range = full ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    // PQ and HLG come with BT.2020 primaries when the stream does not say.
    const AVColorPrimaries assumed = colour.highDynamicRange() ? AVCOL_PRI_BT2020 : AVCOL_PRI_BT709;
    // Only an unspecified tag is replaced; any other tag, even an unusual one, is kept as the
    // stream gives it.
    colour.primaries = frame.color_primaries == AVCOL_PRI_UNSPECIFIED ? assumed : frame.color_primaries;
    return colour;
}

bool PictureColour::highDynamicRange() const
{
    return transfer == AVCOL_TRC_SMPTE2084 || transfer == AVCOL_TRC_ARIB_STD_B67;
}

AVColorSpace PictureColour::scaleColourSpace() const
{
    switch (matrix) {
    case AVCOL_SPC_BT709:
    case AVCOL_SPC_SMPTE240M:
    case AVCOL_SPC_FCC:
    case AVCOL_SPC_BT2020_NCL:
        return matrix;
    default:
        // SMPTE 170M, BT.2020 constant luminance and any other matrix not listed all collapse to
        // BT.470BG, which scaleMatrix names "bt601".
        return AVCOL_SPC_BT470BG;
    }
}

const char* PictureColour::scaleMatrix() const
{
    // The name is derived from scaleColourSpace, so the string handed to the filter and the matrix
    // given to swscale cannot disagree.
    switch (scaleColourSpace()) {
    case AVCOL_SPC_BT709:
        return "bt709";
    case AVCOL_SPC_SMPTE240M:
        return "smpte240m";
    case AVCOL_SPC_FCC:
        return "fcc";
    case AVCOL_SPC_BT2020_NCL:
        return "bt2020";
    default:
        return "bt601";
    }
}

}  // namespace media
