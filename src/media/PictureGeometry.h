#pragma once

#include <QSize>
#include <cstdint>
#include <optional>

extern "C" {
#include <libavcodec/codec_par.h>
#include <libavutil/rational.h>
}

struct AVFrame;
struct AVStream;

namespace media {

// How a stored picture is turned to stand upright, from the stream's display matrix.
enum class Orientation {
    Upright,
    Clockwise,             // a quarter turn clockwise
    HalfTurn,
    CounterClockwise,
    ClockwiseMirrored,     // transposed: the quarter turns with a mirror
    CounterClockwiseMirrored,
    MirroredLeftRight,
    MirroredTopBottom,
};

// The display matrix is 3 x 3 in 16.16 fixed point (libavutil/display.h); null means upright.
Orientation orientationOf(const int32_t* displayMatrix);
// The libavfilter chain that applies `orientation` ("" when upright).
const char* orientationFilters(Orientation orientation);
bool swapsAxes(Orientation orientation);

// The sample aspect a picture is shown with: the container's when it gives one, else the picture's
// own; 1:1 when unknown or beyond any real camera's (a hostile 1000:1 would make a huge frame).
AVRational displaySampleAspect(AVRational container, AVRational picture);
// Stored width scaled by the sample aspect, as players do.
int displayWidth(int storedWidth, AVRational sampleAspect);

// Whether the top field comes first, or empty when the frame is progressive; `streamOrder` is
// what the container says for pictures the codec does not flag.
std::optional<bool> topFieldFirst(const AVFrame& frame, AVFieldOrder streamOrder);

// What the video stream says about the shape and field order of its pictures.
struct StreamPicture {
    QSize stored;
    AVRational sampleAspect{0, 1};  // the container's, else the codec header's (0/1: none)
    Orientation orientation = Orientation::Upright;
    AVFieldOrder fieldOrder = AV_FIELD_UNKNOWN;

    static StreamPicture of(const AVStream* stream);
    // The size the picture is shown at: square pixels, upright.
    QSize displayedSize() const;
};

}  // namespace media
