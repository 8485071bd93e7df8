// Display matrices as phones and editors write them, and sample aspects as containers give them.
#include "media/PictureGeometry.h"

#include <array>
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/display.h>
}

namespace {

using media::Orientation;

// Each case builds a display matrix with libavutil's own helpers, first the rotation and then the
// requested flips, and names the orientation that orientationOf must read back from it.
struct MatrixCase {
    double clockwise;  // av_display_rotation_set's angle
    bool mirrorLeftRight;
    bool mirrorTopBottom;
    Orientation expected;
};

class DisplayMatrixOrientation : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(DisplayMatrixOrientation, EveryQuarterTurnAndMirrorIsRecognised)
{
    // The matrix starts zeroed, and av_display_rotation_set then writes all nine entries. The flip
    // comes after the turn, and that order is what separates the two mirrored quarter turns among
    // the cases below.
    std::array<int32_t, 9> matrix{};
    av_display_rotation_set(matrix.data(), GetParam().clockwise);
    av_display_matrix_flip(matrix.data(), GetParam().mirrorLeftRight, GetParam().mirrorTopBottom);
    EXPECT_EQ(media::orientationOf(matrix.data()), GetParam().expected);
}

// A left-right mirror after -90 reads as ClockwiseMirrored, and after 90 it reads as
// CounterClockwiseMirrored. The 88-degree case is no exact quarter turn, yet it must still come
// back as Clockwise.
INSTANTIATE_TEST_SUITE_P(Matrices, DisplayMatrixOrientation,
                         ::testing::Values(MatrixCase{0, false, false, Orientation::Upright},
                                           MatrixCase{90, false, false, Orientation::Clockwise},
                                           MatrixCase{180, false, false, Orientation::HalfTurn},
                                           MatrixCase{-90, false, false, Orientation::CounterClockwise},
                                           MatrixCase{0, true, false, Orientation::MirroredLeftRight},
                                           MatrixCase{0, false, true, Orientation::MirroredTopBottom},
                                           MatrixCase{-90, true, false, Orientation::ClockwiseMirrored},
                                           MatrixCase{90, true, false, Orientation::CounterClockwiseMirrored},
                                           MatrixCase{88, false, false, Orientation::Clockwise}));

TEST(DisplayMatrixOrientation, NoMatrixMeansUpright)
{
    // A stream without a display matrix passes null, which must give Upright.
    EXPECT_EQ(media::orientationOf(nullptr), Orientation::Upright);
}

TEST(SampleAspect, TheContainersAspectWinsAndImplausibleOnesAreIgnored)
{
    // av_cmp_q compares by value, so 0 means the two rationals are equal. The first argument wins
    // whenever it is usable. A 0/1 first argument falls back to the second, two zero aspects give
    // square pixels, and the 1000:1 and 1:1000 pair gives 1:1 as well.
    EXPECT_EQ(av_cmp_q(media::displaySampleAspect({64, 45}, {16, 15}), AVRational{64, 45}), 0);
    EXPECT_EQ(av_cmp_q(media::displaySampleAspect({0, 1}, {16, 15}), AVRational{16, 15}), 0);
    EXPECT_EQ(av_cmp_q(media::displaySampleAspect({0, 1}, {0, 1}), AVRational{1, 1}), 0);
    EXPECT_EQ(av_cmp_q(media::displaySampleAspect({1000, 1}, {1, 1000}), AVRational{1, 1}), 0) << "a hostile aspect";
    // The widths work out as 720 × 64/45 = 1024 and 720 × 8/9 = 640. For 720 × 32/27 = 853.33, the
    // expected result is 853.
    EXPECT_EQ(media::displayWidth(720, {64, 45}), 1024);
    EXPECT_EQ(media::displayWidth(720, {32, 27}), 853);
    EXPECT_EQ(media::displayWidth(720, {8, 9}), 640);
}

// displayedSize widens the stored width by the sample aspect first: 720x576 at 64/45 becomes
// 1024x576. A quarter turn then swaps the axes to 576x1024. A half turn swaps nothing, and a 0/1
// aspect leaves the stored 720x576.
TEST(StreamPicture, TheDisplayedSizeIsWidenedThenTurned)
{
    media::StreamPicture picture;
    picture.stored = QSize(720, 576);
    picture.sampleAspect = {64, 45};
    EXPECT_EQ(picture.displayedSize(), QSize(1024, 576));
    picture.orientation = Orientation::Clockwise;
    EXPECT_EQ(picture.displayedSize(), QSize(576, 1024));
    picture.orientation = Orientation::HalfTurn;
    picture.sampleAspect = {0, 1};
    EXPECT_EQ(picture.displayedSize(), QSize(720, 576));
}

}  // namespace
