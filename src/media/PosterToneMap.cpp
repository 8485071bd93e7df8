/*
 * Brings an HDR picture into SDR with zimg. toneMapped takes a small GBRP16 frame still in the
 * stream's transfer and primaries, converts it to linear float RGB with BT.709 primaries where 1.0
 * is 100 nits, compresses it with hable's curve so that `peak` from signalPeak lands at 1.0, and
 * converts the result to 8-bit limited-range BT.709 YUV444P. convert builds a fresh zimg graph for
 * each step and maps FFmpeg's plane order onto zimg's; newFrame gives every frame the alignment
 * zimg needs.
 */
#include "media/PosterToneMap.h"

#include "media/MediaDecoder.h"

#include <algorithm>
#include <cmath>
#include <memory>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/mastering_display_metadata.h>
#include <libavutil/mem.h>
}
#include <zimg.h>

namespace media {

namespace {

constexpr double kReferenceWhite = 100.0;  // nits
// Peaks are in multiples of kReferenceWhite: 10 × 100 nits.
constexpr double kAssumedPeak = 10.0;      // 1000 nits

// These let the graph and the scratch buffer be freed on every return from convert.
struct GraphDeleter {
    void operator()(zimg_filter_graph* graph) const { zimg_filter_graph_free(graph); }
};
struct BufferDeleter {
    void operator()(void* buffer) const { av_free(buffer); }
};

zimg_image_format linearRgbFormat(const AVFrame& frame)
{
    zimg_image_format format;
    zimg_image_format_default(&format, ZIMG_API_VERSION);
    format.width = static_cast<unsigned>(frame.width);
    format.height = static_cast<unsigned>(frame.height);
    format.color_family = ZIMG_COLOR_RGB;
    format.matrix_coefficients = ZIMG_MATRIX_RGB;
    format.pixel_type = ZIMG_PIXEL_FLOAT;
    format.transfer_characteristics = ZIMG_TRANSFER_LINEAR;
    format.color_primaries = ZIMG_PRIMARIES_709;
    return format;
}

// Runs zimg from `in` to `out`, both planar and of the same size. zimg's enums are the ITU-T H.273
// code points, as FFmpeg's are.
bool convert(const AVFrame& in, const zimg_image_format& from, AVFrame& out, const zimg_image_format& to)
{
    zimg_graph_builder_params params;
    zimg_graph_builder_params_default(&params, ZIMG_API_VERSION);
    params.nominal_peak_luminance = kReferenceWhite;
    // As zscale sets it up, whose quick curves also carry out-of-gamut (negative) light through.
    params.allow_approximate_gamma = 1;
    params.cpu_type = ZIMG_CPU_AUTO_64B;
    // Null when zimg cannot build a conversion between the two formats.
    const std::unique_ptr<zimg_filter_graph, GraphDeleter> graph(zimg_filter_graph_build(&from, &to, &params));
    size_t scratchSize = 0;
    if (!graph || zimg_filter_graph_get_tmp_size(graph.get(), &scratchSize) != ZIMG_ERROR_SUCCESS)
        return false;
    const std::unique_ptr<void, BufferDeleter> scratch(av_malloc(scratchSize));
    if (!scratch)
        return false;
    // FFmpeg keeps planar RGB as G, B, R; zimg as R, G, B.
    const bool rgbIn = from.color_family == ZIMG_COLOR_RGB;
    const bool rgbOut = to.color_family == ZIMG_COLOR_RGB;
    zimg_image_buffer_const source{ZIMG_API_VERSION, {}};
    zimg_image_buffer target{ZIMG_API_VERSION, {}};
    for (int channel = 0; channel < 3; ++channel) {
        // For RGB, zimg's channel 0 (R) reads plane (0+2)%3 = 2, G reads plane 0 and B plane 1,
        // which is FFmpeg's G, B, R order; YUV planes map one to one.
        const int inPlane = rgbIn ? (channel + 2) % 3 : channel;
        const int outPlane = rgbOut ? (channel + 2) % 3 : channel;
        // ZIMG_BUFFER_MAX marks each plane as holding the whole image rather than a ring of lines.
        source.plane[channel] = {in.data[inPlane], in.linesize[inPlane], ZIMG_BUFFER_MAX};
        target.plane[channel] = {out.data[outPlane], out.linesize[outPlane], ZIMG_BUFFER_MAX};
    }
    return zimg_filter_graph_process(graph.get(), &source, &target, scratch.get(), nullptr, nullptr, nullptr, nullptr) ==
           ZIMG_ERROR_SUCCESS;
}

// Hable's filmic curve with the constants of ffmpeg's tonemap filter.
float hable(float x)
{
    constexpr float a = 0.15f, b = 0.50f, c = 0.10f, d = 0.20f, e = 0.02f, f = 0.30f;
    // The curve gives 0 at 0: d·e / (d·f) − e/f cancels.
    return (x * (x * a + b * c) + d * e) / (x * (x * a + b) + d * f) - e / f;
}

// Each pixel's channels are scaled as one, by the curve at the brightest of them, so that the
// colour keeps its hue.
void applyCurve(AVFrame& linear, double peak)
{
    // Dividing by the curve at the peak maps a brightest channel equal to `peak` to 1.0, reference
    // white after the YUV conversion.
    const float peakLevel = hable(static_cast<float>(peak));
    for (int y = 0; y < linear.height; ++y) {
        float* planes[3];
        for (int plane = 0; plane < 3; ++plane)
            planes[plane] = reinterpret_cast<float*>(linear.data[plane] + y * linear.linesize[plane]);
        for (int x = 0; x < linear.width; ++x) {
            // The 1e-6 floor keeps black and negative pixels from a division by zero; since all
            // three planes take the maximum, their G, B, R order does not matter.
            const float signal = std::max({planes[0][x], planes[1][x], planes[2][x], 1e-6f});
            const float scale = hable(signal) / peakLevel / signal;
            for (float* plane : planes)
                plane[x] *= scale;
        }
    }
}

}  // namespace

double signalPeak(const AVFrame& frame)
{
    if (const AVFrameSideData* data = av_frame_get_side_data(&frame, AV_FRAME_DATA_CONTENT_LIGHT_LEVEL)) {
        const auto* light = reinterpret_cast<const AVContentLightMetadata*>(data->data);
        // MaxCLL is in nits: 4000 gives 40.
        if (light->MaxCLL > 0)
            return light->MaxCLL / kReferenceWhite;
    }
    if (const AVFrameSideData* data = av_frame_get_side_data(&frame, AV_FRAME_DATA_MASTERING_DISPLAY_METADATA)) {
        const auto* display = reinterpret_cast<const AVMasteringDisplayMetadata*>(data->data);
        // max_luminance is a rational in cd/m²: 1000/1 gives 10. Zero or missing values fall
        // through to the assumed peak.
        if (display->has_luminance && display->max_luminance.num > 0)
            return av_q2d(display->max_luminance) / kReferenceWhite;
    }
    return kAssumedPeak;
}

FramePtr newFrame(AVPixelFormat format, int width, int height)
{
    FramePtr frame(av_frame_alloc());
    if (!frame)
        return nullptr;
    frame->format = format;
    frame->width = width;
    frame->height = height;
    // Plane addresses and strides come aligned to kZimgAlignment, which convert's planes rely on.
    if (av_frame_get_buffer(frame.get(), kZimgAlignment) < 0)
        return nullptr;
    return frame;
}

FramePtr toneMapped(const AVFrame& rgb, const PictureColour& colour, double peak)
{
    zimg_image_format coded = linearRgbFormat(rgb);
    coded.pixel_type = ZIMG_PIXEL_WORD;
    coded.depth = 16;
    coded.pixel_range = ZIMG_RANGE_FULL;
    // FFmpeg's transfer and primaries codes are cast straight to zimg's, both being H.273 code
    // points.
    coded.transfer_characteristics = static_cast<zimg_transfer_characteristics_e>(colour.transfer);
    coded.color_primaries = static_cast<zimg_color_primaries_e>(colour.primaries);
    const zimg_image_format linearFormat = linearRgbFormat(rgb);
    FramePtr linear = newFrame(AV_PIX_FMT_GBRPF32, rgb.width, rgb.height);
    if (!linear || !convert(rgb, coded, *linear, linearFormat))
        return nullptr;
    // The curve works in place on the linear float planes.
    applyCurve(*linear, peak);
    // As ffmpeg's chain ends: BT.709 YUV in 8 bits, where colours outside BT.709 are clipped.
    zimg_image_format sdr = linearRgbFormat(rgb);
    sdr.color_family = ZIMG_COLOR_YUV;
    sdr.matrix_coefficients = ZIMG_MATRIX_709;
    sdr.transfer_characteristics = ZIMG_TRANSFER_709;
    sdr.pixel_type = ZIMG_PIXEL_BYTE;
    sdr.depth = 8;
    sdr.pixel_range = ZIMG_RANGE_LIMITED;
    // YUV444P keeps the chroma at full size, so nothing is lost before show converts it to RGB.
    FramePtr yuv = newFrame(AV_PIX_FMT_YUV444P, rgb.width, rgb.height);
    if (!yuv || !convert(*linear, linearFormat, *yuv, sdr))
        return nullptr;
    // These tags are what PictureColour::of reads when show scales this frame to RGB.
    yuv->colorspace = AVCOL_SPC_BT709;
    yuv->color_range = AVCOL_RANGE_MPEG;
    yuv->color_trc = AVCOL_TRC_BT709;
    yuv->color_primaries = AVCOL_PRI_BT709;
    return yuv;
}

}  // namespace media
