// The quick picture of a frame for thumbnails: turned upright as the display matrix says, at most
// the size asked for, at the display shape.
#include "media/MediaDecoder.h"
#include "media/PosterPicture.h"

#include <QColor>
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

using namespace media;

namespace {

// Stored quadrants: red, green / blue, white.
const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255), kWhite = qRgb(255, 255, 255);

// Paints an RGB32 frame in four quadrants so that any turn or mirror can be read from the four
// corner pixels alone. It returns null when av_frame_get_buffer fails, and each caller asserts on
// that.
FramePtr quadrantFrame(int width, int height)
{
    FramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_RGB32;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        // Alignment 0 lets libavutil choose the padding, so a row can be longer than width × 4
        // bytes. Each row is therefore found through linesize[0].
        auto* line = reinterpret_cast<QRgb*>(frame->data[0] + y * frame->linesize[0]);
        for (int x = 0; x < width; ++x)
            line[x] = y < height / 2 ? (x < width / 2 ? kRed : kGreen) : (x < width / 2 ? kBlue : kWhite);
    }
    return frame;
}

struct TurnCase {
    Orientation orientation;
    // These are the corner colours the poster must show once the orientation is applied.
    QRgb topLeft, topRight, bottomLeft, bottomRight;  // as ffmpeg's transpose, hflip and vflip show them
};

class PosterPictureTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(PosterPictureTurn, StandsUprightAsTheDisplayMatrixSays)
{
    const TurnCase& c = GetParam();
    // The frame is 80x40, wider than tall, so a turn that swaps axes shows in the size as 40x80.
    const FramePtr frame = quadrantFrame(80, 40);
    ASSERT_TRUE(frame);
    StreamPicture stream;
    stream.stored = QSize(80, 40);
    stream.orientation = c.orientation;
    // The 1000x1000 bound is larger than the frame, so nothing is scaled and each corner keeps its
    // exact quadrant colour.
    PosterPicture poster(stream, QSize(1000, 1000));
    const QImage picture = poster.show(*frame);
    ASSERT_EQ(picture.size(), swapsAxes(c.orientation) ? QSize(40, 80) : QSize(80, 40));
    const int right = picture.width() - 1, bottom = picture.height() - 1;
    // The alpha byte is forced to 0xff before comparing, so the check ignores whatever alpha the
    // poster's image format carries.
    EXPECT_EQ(picture.pixel(0, 0) | 0xff000000, c.topLeft);
    EXPECT_EQ(picture.pixel(right, 0) | 0xff000000, c.topRight);
    EXPECT_EQ(picture.pixel(0, bottom) | 0xff000000, c.bottomLeft);
    EXPECT_EQ(picture.pixel(right, bottom) | 0xff000000, c.bottomRight);
}

// Clockwise as a worked example: the stored left column, red over blue, becomes the top row read
// bottom-up, so the top-left corner is blue and the top-right is red.
INSTANTIATE_TEST_SUITE_P(Orientations, PosterPictureTurn,
                         ::testing::Values(TurnCase{Orientation::Upright, kRed, kGreen, kBlue, kWhite},
                                           TurnCase{Orientation::Clockwise, kBlue, kRed, kWhite, kGreen},
                                           TurnCase{Orientation::HalfTurn, kWhite, kBlue, kGreen, kRed},
                                           TurnCase{Orientation::CounterClockwise, kGreen, kWhite, kRed, kBlue},
                                           TurnCase{Orientation::ClockwiseMirrored, kWhite, kGreen, kBlue, kRed},
                                           TurnCase{Orientation::CounterClockwiseMirrored, kRed, kBlue, kGreen, kWhite},
                                           TurnCase{Orientation::MirroredLeftRight, kGreen, kRed, kWhite, kBlue},
                                           TurnCase{Orientation::MirroredTopBottom, kBlue, kWhite, kRed, kGreen}));

struct SizeCase {
    QSize stored;
    AVRational sampleAspect;
    Orientation orientation;
    QSize bound;
    QSize expected;
};

class PosterPictureSize : public ::testing::TestWithParam<SizeCase> {};

// Shrunk to fit the bound at the display shape, never enlarged.
TEST_P(PosterPictureSize, FitsTheBoundAtTheDisplayShape)
{
    const SizeCase& c = GetParam();
    // The frame is built at the stored size. The poster alone applies the aspect, the turn and the
    // bound.
    const FramePtr frame = quadrantFrame(c.stored.width(), c.stored.height());
    ASSERT_TRUE(frame);
    StreamPicture stream;
    stream.stored = c.stored;
    stream.sampleAspect = c.sampleAspect;
    stream.orientation = c.orientation;
    PosterPicture poster(stream, c.bound);
    EXPECT_EQ(poster.show(*frame).size(), c.expected);
}

// The traces run as follows. 1920x1080 in 512x512 scales by 512/1920 to 512x288. 320x240 already
// fits and stays as it is. 720x576 at 64/45 displays as 1024x576 and halves to 512x288. Turned
// clockwise, 1080x1920 becomes 288x512. A 100x400 bound gives 1080 × 100/1920 = 56.25, expected as
// 56.
INSTANTIATE_TEST_SUITE_P(Cases, PosterPictureSize,
                         ::testing::Values(SizeCase{{1920, 1080}, {1, 1}, Orientation::Upright, {512, 512}, {512, 288}},
                                           SizeCase{{320, 240}, {1, 1}, Orientation::Upright, {512, 512}, {320, 240}},
                                           SizeCase{{720, 576}, {64, 45}, Orientation::Upright, {512, 512}, {512, 288}},
                                           SizeCase{{1920, 1080}, {1, 1}, Orientation::Clockwise, {512, 512}, {288, 512}},
                                           SizeCase{{1920, 1080}, {1, 1}, Orientation::Upright, {100, 400}, {100, 56}}));

}  // namespace
