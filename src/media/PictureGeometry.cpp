/*
 * Turns what a stream and its frames say about shape into display geometry. The stream's display
 * matrix becomes an Orientation, which maps to a libavfilter chain and to whether width and height
 * swap. Sample aspects are kept only within a plausible range before they stretch the stored
 * width. StreamPicture gathers these values from a stream, and displayedSize combines them into
 * the square-pixel, upright size. topFieldFirst prefers a frame's own interlace flag over the
 * container's field order.
 */
#include "media/PictureGeometry.h"

#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/frame.h>
}

namespace media {

namespace {

// Anamorphic lenses squeeze by 2; no camera goes beyond 4.
constexpr double kMaxSampleAspect = 4.0;

// Rejects zero or negative terms, then anything outside 1/4..4. For example, 2:1 passes while 5:1
// and 1:5 are rejected.
bool plausible(AVRational aspect)
{
    if (aspect.num <= 0 || aspect.den <= 0)
        return false;
    const double value = av_q2d(aspect);
    return value >= 1.0 / kMaxSampleAspect && value <= kMaxSampleAspect;
}

// Degrees clockwise in 0..359 (the matrix counts counter-clockwise).
double clockwiseDegrees(const int32_t* matrix)
{
    // The sign is flipped into clockwise terms, and the angle is rounded to a whole degree before
    // wrapping.
    double theta = -std::round(av_display_rotation_get(matrix));
    // Wraps the angle into 0..359. For example, -90 gives floor(-0.2475) = -1 and so 270, and 360
    // gives 0. A NaN angle stays NaN.
    theta -= 360 * std::floor(theta / 360 + 0.9 / 360);
    return theta;
}

}  // namespace

Orientation orientationOf(const int32_t* matrix)
{
    if (!matrix)
        return Orientation::Upright;
    const double theta = clockwiseDegrees(matrix);
    // An angle that cannot be read comes back as NaN and is treated as upright.
    if (std::isnan(theta))
        return Orientation::Upright;
    // The quarter turn nearest to the angle; a sign of the transposed terms tells a mirror.
    const int quarter = static_cast<int>(std::lround(theta / 90)) % 4;
    switch (quarter) {
    case 1:
        return matrix[3] > 0 ? Orientation::CounterClockwiseMirrored : Orientation::Clockwise;
    case 2:
        // With both diagonal terms negative, the picture is turned half way round. With only one
        // negative, it is a mirror along the axis that term flips.
        if (matrix[0] < 0 && matrix[4] < 0)
            return Orientation::HalfTurn;
        return matrix[0] < 0 ? Orientation::MirroredLeftRight : Orientation::MirroredTopBottom;
    case 3:
        return matrix[3] < 0 ? Orientation::ClockwiseMirrored : Orientation::CounterClockwise;
    default:
        // Near zero degrees, a negative matrix[4] means the picture is flipped top to bottom.
        return matrix[4] < 0 ? Orientation::MirroredTopBottom : Orientation::Upright;
    }
}

const char* orientationFilters(Orientation orientation)
{
    switch (orientation) {
    case Orientation::Clockwise:
        return "transpose=clock";
    case Orientation::HalfTurn:
        return "hflip,vflip";
    case Orientation::CounterClockwise:
        return "transpose=cclock";
    case Orientation::ClockwiseMirrored:
        return "transpose=clock_flip";
    case Orientation::CounterClockwiseMirrored:
        return "transpose=cclock_flip";
    case Orientation::MirroredLeftRight:
        return "hflip";
    case Orientation::MirroredTopBottom:
        return "vflip";
    case Orientation::Upright:
        break;
    }
    // Reached for Upright, and for any value outside the enumerators, giving an empty chain.
    return "";
}

// Only the four quarter-turn cases, mirrored or not, exchange width and height. Half turns and
// plain mirrors keep the shape.
bool swapsAxes(Orientation orientation)
{
    return orientation == Orientation::Clockwise || orientation == Orientation::CounterClockwise ||
           orientation == Orientation::ClockwiseMirrored || orientation == Orientation::CounterClockwiseMirrored;
}

AVRational displaySampleAspect(AVRational container, AVRational picture)
{
    // For example, container 0/1 with picture 16:15 gives 16:15, and both unusable gives 1:1.
    if (plausible(container))
        return container;
    return plausible(picture) ? picture : AVRational{1, 1};
}

int displayWidth(int storedWidth, AVRational sampleAspect)
{
    if (!plausible(sampleAspect))
        return storedWidth;
    // av_rescale rounds to nearest, so 720 at 16:15 gives 768. The max keeps a width of at least
    // 1.
    return std::max(1, static_cast<int>(av_rescale(storedWidth, sampleAspect.num, sampleAspect.den)));
}

StreamPicture StreamPicture::of(const AVStream* stream)
{
    StreamPicture picture;
    if (!stream)
        return picture;
    const AVCodecParameters* parameters = stream->codecpar;
    picture.stored = QSize(parameters->width, parameters->height);
    // The stream's aspect is used when plausible, otherwise the codec's, which is taken unchecked
    // here. displayedSize checks it later.
    picture.sampleAspect = plausible(stream->sample_aspect_ratio) ? stream->sample_aspect_ratio : parameters->sample_aspect_ratio;
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // The size check keeps orientationOf from reading past the side data when it reads nine int32
    // terms.
    if (matrix && size >= 9 * sizeof(int32_t))
        picture.orientation = orientationOf(reinterpret_cast<const int32_t*>(matrix));
    picture.fieldOrder = parameters->field_order;
    return picture;
}

QSize StreamPicture::displayedSize() const
{
    if (stored.isEmpty())
        return stored;
    // A picture aspect of 0/1 means an implausible stored aspect falls straight to 1:1.
    const QSize shown(displayWidth(stored.width(), displaySampleAspect(sampleAspect, AVRational{0, 1})), stored.height());
    // For example, a stored 1920x1080 picture turned clockwise is shown at 1080x1920.
    return swapsAxes(orientation) ? shown.transposed() : shown;
}

std::optional<bool> topFieldFirst(const AVFrame& frame, AVFieldOrder streamOrder)
{
    // A frame flagged as interlaced answers from its own flag, whatever the container says.
    if (frame.interlaced_frame)
        return frame.top_field_first != 0;
    // Containers can say so where the codec does not flag its pictures.
    switch (streamOrder) {
    case AV_FIELD_TT:
    case AV_FIELD_TB:
        return true;
    case AV_FIELD_BB:
    case AV_FIELD_BT:
        return false;
    default:
        // Progressive or unknown field order, with no flag on the frame, gives an empty result.
        return std::nullopt;
    }
}

}  // namespace media
