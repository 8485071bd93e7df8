/*
 * Turns one decoded frame into a small upright RGB32 QImage. show sizes the result with
 * scaledSize, reads only the top field of an interlaced frame by doubling every stride, sends an
 * HDR frame through toneMappedFrame first, then converts and shrinks it in one swscale pass
 * straight into the image's own bytes, and turns it by the stream's orientation. The single
 * scaler_ is kept across calls through sws_getCachedContext and freed with the object.
 */
#include "media/PosterPicture.h"

#include "media/MediaDecoder.h"
#include "media/PictureColour.h"
#include "media/PosterToneMap.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace media {

namespace {

// Accurate rounding keeps flat colours flat; the chroma is interpolated, not repeated, at the
// small size the thumbnail is shrunk from.
constexpr int kScaleFlags = SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;

// A quarter turn swaps width and height, which is why scaledSize transposes the bound for such
// orientations; a half turn is both mirrors, with no resampling.
QImage upright(const QImage& picture, Orientation orientation)
{
    switch (orientation) {
    case Orientation::Clockwise:
        return picture.transformed(QTransform().rotate(90));
    case Orientation::HalfTurn:
        return picture.mirrored(true, true);
    case Orientation::CounterClockwise:
        return picture.transformed(QTransform().rotate(-90));
    case Orientation::ClockwiseMirrored:
        return picture.transformed(QTransform().rotate(90)).mirrored(false, true);
    case Orientation::CounterClockwiseMirrored:
        return picture.transformed(QTransform().rotate(-90)).mirrored(false, true);
    case Orientation::MirroredLeftRight:
        return picture.mirrored(true, false);
    case Orientation::MirroredTopBottom:
        return picture.mirrored(false, true);
    case Orientation::Upright:
        break;
    }
    return picture;
}

}  // namespace

// sws_freeContext does nothing on null, so a picture that never scaled frees nothing.
PosterPicture::~PosterPicture()
{
    sws_freeContext(scaler_);
}

QSize PosterPicture::scaledSize(const AVFrame& frame) const
{
    const AVRational aspect = displaySampleAspect(stream_.sampleAspect, frame.sample_aspect_ratio);
    const QSize shown(displayWidth(frame.width, aspect), frame.height);
    const QSize bound = swapsAxes(stream_.orientation) ? bound_.transposed() : bound_;
    // The scale never exceeds 1, so small pictures are not enlarged. Example: shown 1024x576 in
    // bound 320x240 gives min(1, 0.3125, 0.417) = 0.3125, so 320x180.
    const double scale = std::min({1.0, double(bound.width()) / shown.width(), double(bound.height()) / shown.height()});
    // Each side stays at least one pixel for extremely thin pictures.
    return QSize(std::max(1L, std::lround(shown.width() * scale)), std::max(1L, std::lround(shown.height() * scale)));
}

QImage PosterPicture::show(const AVFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0 || bound_.isEmpty())
        return QImage();
    const QSize size = scaledSize(frame);
    // One field alone is a whole picture at half the height, free of the other's combing.
    const bool oneField = topFieldFirst(frame, stream_.fieldOrder).has_value() && frame.height >= 2;
    const int lineStep = oneField ? 2 : 1;
    const PictureColour colour = PictureColour::of(frame);
    // An HDR picture zimg cannot take is shown as it is rather than not at all.
    const FramePtr sdr = colour.highDynamicRange() ? toneMappedFrame(frame, colour, size, lineStep) : nullptr;
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    // out only describes the QImage's buffer, so swscale writes into the picture with its own
    // bytesPerLine as the stride and no copy follows.
    AVFrame out{};
    out.format = AV_PIX_FMT_RGB32;
    out.width = size.width();
    out.height = size.height();
    out.data[0] = picture.bits();
    out.linesize[0] = static_cast<int>(picture.bytesPerLine());
    // The tone-mapped frame is already at the target size and made of whole lines, so it is read
    // with step 1 and with the colour tags toneMapped gave it.
    const bool scaled = sdr ? scale(*sdr, PictureColour::of(*sdr), 1, out) : scale(frame, colour, lineStep, out);
    return scaled ? upright(picture, stream_.orientation) : QImage();
}

FramePtr PosterPicture::toneMappedFrame(const AVFrame& frame, const PictureColour& colour, QSize size, int lineStep)
{
    // Tone-mapped once it is small; 16 bits keep the light's steps for it.
    FramePtr rgb = newFrame(AV_PIX_FMT_GBRP16, size.width(), size.height());
    if (!rgb || !scale(frame, colour, lineStep, *rgb))
        return nullptr;
    return toneMapped(*rgb, colour, signalPeak(frame));
}

bool PosterPicture::scale(const AVFrame& frame, const PictureColour& colour, int lineStep, AVFrame& out)
{
    const int sourceHeight = frame.height / lineStep;
    scaler_ = sws_getCachedContext(scaler_, frame.width, sourceHeight, plainFormat(static_cast<AVPixelFormat>(frame.format)),
                                   out.width, out.height, static_cast<AVPixelFormat>(out.format), kScaleFlags, nullptr,
                                   nullptr, nullptr);
    if (!scaler_)
        return false;
    const int* matrix = sws_getCoefficients(colour.matrix);
    const int fullRange = colour.range == AVCOL_RANGE_JPEG ? 1 : 0;
    // The same matrix on both sides, with RGB output in full range; brightness 0 and contrast and
    // saturation of 1 << 16, which is 1.0 in 16.16 fixed point.
    if (sws_setColorspaceDetails(scaler_, matrix, fullRange, matrix, 1, 0, 1 << 16, 1 << 16) < 0)
        return false;
    int strides[AV_NUM_DATA_POINTERS];
    for (int plane = 0; plane < AV_NUM_DATA_POINTERS; ++plane)
        strides[plane] = frame.linesize[plane] * lineStep;
    // Success only when swscale reports every output row written.
    return sws_scale(scaler_, frame.data, strides, 0, sourceHeight, out.data, out.linesize) == out.height;
}

}  // namespace media
