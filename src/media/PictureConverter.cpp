#include "media/PictureConverter.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace media {

namespace {

// zscale linearises, tonemap squeezes the highlights into SDR (hable, as most players default to),
// zscale encodes the result as BT.709 YUV, as ffmpeg's usual chain does: colours outside BT.709 are
// then clipped in YUV, not channel by channel. 100 nits is SDR reference white.
std::string toneMapping(const PictureColour& colour)
{
    return "zscale=min=" + std::to_string(colour.matrix) + ":tin=" + std::to_string(colour.transfer) +
           ":pin=" + std::to_string(colour.primaries) + ":rin=" + (colour.range == AVCOL_RANGE_JPEG ? "full" : "limited") +
           ":t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
           "zscale=t=bt709:m=bt709:r=limited,format=yuv444p10le,";
}

// Accurate rounding and full chroma interpolation: swscale's fast path rounds coarsely and repeats
// each chroma sample.
std::string filtersFor(const PictureColour& colour, int displayedWidth, int height, Orientation orientation)
{
    const bool toneMapped = colour.highDynamicRange();
    const char* matrix = toneMapped ? "bt709" : colour.scaleMatrix();
    const bool full = !toneMapped && colour.range == AVCOL_RANGE_JPEG;
    std::string filters = toneMapped ? toneMapping(colour) : std::string();
    filters += "scale=w=" + std::to_string(displayedWidth) + ":h=" + std::to_string(height) + ":in_color_matrix=" + matrix +
               ":in_range=" + (full ? "full" : "limited") + ":out_range=full:flags=bilinear+accurate_rnd+full_chroma_int";
    const std::string turn = orientationFilters(orientation);
    return turn.empty() ? filters : filters + "," + turn;
}

void releaseFrame(void* frame)
{
    FrameDeleter()(static_cast<AVFrame*>(frame));
}

}  // namespace

QImage PictureConverter::convert(const AVFrame& frame, AVRational sampleAspect)
{
    if (frame.width <= 0 || frame.height <= 0)
        return QImage();
    const PictureColour colour = PictureColour::of(frame);
    const AVPixelFormat plain = plainFormat(static_cast<AVPixelFormat>(frame.format));
    FramePtr renamed;
    if (plain != frame.format) {
        renamed.reset(av_frame_clone(&frame));
        if (!renamed)
            return QImage();
        renamed->format = plain;
    }
    const AVFrame& input = renamed ? *renamed : frame;
    const Format format{input.width, input.height, input.format, sampleAspect, colour};
    if (!prepare(format, input))
        return QImage();
    if (scaler_)
        return scaler_->convert(input);
    if (!chain_->push(input)) {
        chain_.reset();  // rebuilt for the next picture
        return QImage();
    }
    FramePtr rgb = chain_->pull();
    if (!rgb)
        return QImage();
    AVFrame* out = rgb.release();
    return QImage(out->data[0], out->width, out->height, out->linesize[0], QImage::Format_RGB32, releaseFrame, out);
}

bool PictureConverter::prepare(const Format& format, const AVFrame& frame)
{
    if ((scaler_ || chain_) && format == format_)
        return true;
    format_ = format;
    const int width = displayWidth(frame.width, format.sampleAspect);
    chain_.reset();
    scaler_.reset();
    if (!format.colour.highDynamicRange() && orientation_ == Orientation::Upright) {
        scaler_ = PictureScaler::create(frame, width, format.colour);
        return scaler_ != nullptr;
    }
    chain_ = FilterChain::create(frame, format.sampleAspect, filtersFor(format.colour, width, frame.height, orientation_), AV_PIX_FMT_RGB32);
    return chain_ != nullptr;
}

}  // namespace media
