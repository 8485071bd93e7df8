/*
 * Converts pictures of one format to full-range 32-bit RGB at the display width with one swscale
 * context. create sets the context's size, formats, flags and ranges by option name, initialises
 * it, then applies the picture's colour matrix. It returns null and frees the context if any step
 * fails. The PictureScaler owns the context until its destructor, and copying is deleted so the
 * context is never freed twice. convert scales into a freshly allocated frame and hands that frame
 * to the returned QImage, which frees it when the image's data is released.
 */
#include "media/PictureScaler.h"

#include "media/MediaDecoder.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace media {

namespace {

// Accurate rounding and full chroma interpolation: swscale's fast path rounds coarsely and repeats
// each chroma sample.
constexpr int kFlags = SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;
// The scale filter places 4:2:0 chroma as MPEG-2 does, between the lines.
constexpr int kMpeg2ChromaRow = 128;

// This is the cleanup QImage calls once the last copy sharing the pixels is gone. It frees the
// whole frame, not just its buffer.
void releaseFrame(void* frame)
{
    FrameDeleter()(static_cast<AVFrame*>(frame));
}

// `format` supplies only width, height and pixel format. The output keeps the source height and
// takes the display width, with source range as given and destination range always full.
SwsContext* newContext(const AVFrame& format, int displayedWidth, bool fullRange)
{
    SwsContext* context = sws_alloc_context();
    if (!context)
        return nullptr;
    av_opt_set_int(context, "srcw", format.width, 0);
    av_opt_set_int(context, "srch", format.height, 0);
    av_opt_set_int(context, "src_format", format.format, 0);
    av_opt_set_int(context, "dstw", displayedWidth, 0);
    av_opt_set_int(context, "dsth", format.height, 0);
    av_opt_set_int(context, "dst_format", AV_PIX_FMT_RGB32, 0);
    av_opt_set_int(context, "sws_flags", kFlags, 0);
    av_opt_set_int(context, "src_range", fullRange, 0);
    av_opt_set_int(context, "dst_range", 1, 0);
    // Only plain YUV420P gets the between-lines chroma row. Other formats keep swscale's default
    // siting.
    if (format.format == AV_PIX_FMT_YUV420P)
        av_opt_set_int(context, "src_v_chr_pos", kMpeg2ChromaRow, 0);
    // On failure the context is freed here, so a null result leaves the caller owning nothing.
    if (sws_init_context(context, nullptr, nullptr) < 0) {
        sws_freeContext(context);
        return nullptr;
    }
    return context;
}

// The picture's matrix in, the same matrix out (into full-range RGB), as the scale filter does.
bool setColour(SwsContext* context, const PictureColour& colour)
{
    // The current details are read first so that brightness, contrast and saturation are passed
    // back unchanged.
    int* inverse = nullptr;
    int* table = nullptr;
    int sourceFull = 0, destinationFull = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(context, &inverse, &sourceFull, &table, &destinationFull, &brightness, &contrast,
                                 &saturation) < 0)
        return false;
    // The same coefficients serve as both input and output matrix, and the destination range is
    // forced full. Only the source range follows the picture.
    const int* coefficients = sws_getCoefficients(colour.scaleColourSpace());
    return sws_setColorspaceDetails(context, coefficients, colour.range == AVCOL_RANGE_JPEG, coefficients, 1,
                                    brightness, contrast, saturation) >= 0;
}

}  // namespace

std::unique_ptr<PictureScaler> PictureScaler::create(const AVFrame& format, int displayedWidth, const PictureColour& colour)
{
    SwsContext* context = newContext(format, displayedWidth, colour.range == AVCOL_RANGE_JPEG);
    if (!context)
        return nullptr;
    if (!setColour(context, colour)) {
        sws_freeContext(context);
        return nullptr;
    }
    // The constructor is private, so every PictureScaler holds a context that both allocated and
    // initialised.
    return std::unique_ptr<PictureScaler>(new PictureScaler(context, displayedWidth, format.height));
}

PictureScaler::~PictureScaler()
{
    sws_freeContext(context_);
}

// The output frame has the display width and source height. sws_scale returns the number of rows
// written, and anything other than height_ counts as failure. FramePtr frees the frame on every
// early return.
QImage PictureScaler::convert(const AVFrame& frame) const
{
    FramePtr rgb(av_frame_alloc());
    if (!rgb)
        return QImage();
    rgb->format = AV_PIX_FMT_RGB32;
    rgb->width = width_;
    rgb->height = height_;
    if (av_frame_get_buffer(rgb.get(), 0) < 0 ||
        sws_scale(context_, frame.data, frame.linesize, 0, frame.height, rgb->data, rgb->linesize) != height_)
        return QImage();
    // The frame is released from FramePtr so that the QImage's cleanup becomes its only owner. The
    // image wraps the frame's pixels without copying them.
    AVFrame* out = rgb.release();
    return QImage(out->data[0], out->width, out->height, out->linesize[0], QImage::Format_RGB32, releaseFrame, out);
}

}  // namespace media
