// The frame handed on is the picture a player shows. Each case compares the grabbed frame with the
// picture the clip was made from (tests/fixtures/MakePictureClips.cmake).
#include "Player.h"
#include "fixtures/Combing.h"

#include <QColor>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

using namespace mediatest;
using picturemeasure::combing;

namespace {

using Rgb = std::array<double, 3>;

// Mean colour of `area`.
Rgb meanColour(const QImage& image, QRect area)
{
    Rgb sum{};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            sum[0] += qRed(pixel);
            sum[1] += qGreen(pixel);
            sum[2] += qBlue(pixel);
        }
    }
    const double count = static_cast<double>(area.width()) * area.height();
    return {sum[0] / count, sum[1] / count, sum[2] / count};
}

double largestDifference(const Rgb& a, const Rgb& b)
{
    double largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// The middle of patch `index` of `count` side by side, inset from the edges.
QRect patch(const QImage& image, int index, int count)
{
    const int width = image.width() / count;
    return QRect(index * width + width / 4, image.height() / 4, width / 2, image.height() / 2);
}

QImage frameOf(const char* clip, bool deinterlace = true, media::MediaTime at = 0)
{
    Player player;
    player.graph.setDeinterlace(deinterlace);
    player.open(clip);
    if (at > 0)
        player.seek(at);
    return player.window.currentImage();
}

std::string clipName(const char* clip)
{
    std::string name = clip;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

struct ColourCase {
    const char* clip;
    QSize size;
};

class ColourMatrix : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourMatrix, FlatPatchesComeOutAsTheSourceRgb)
{
    const QImage frame = frameOf(GetParam().clip);
    ASSERT_EQ(frame.size(), GetParam().size);
    const Rgb source[] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}};
    for (int index = 0; index < 3; ++index) {
        const Rgb got = meanColour(frame, patch(frame, index, 3));
        EXPECT_LE(largestDifference(got, source[index]), 3.0)
            << "patch " << index << ": " << got[0] << ", " << got[1] << ", " << got[2];
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, ColourMatrix,
                         ::testing::Values(ColourCase{"colour_bt709_720p.mp4", QSize(1280, 720)},
                                           ColourCase{"colour_untagged_720p.mkv", QSize(1280, 720)},
                                           ColourCase{"colour_bt601_480p.mkv", QSize(640, 480)},
                                           ColourCase{"colour_mjpeg_full.avi", QSize(640, 480)},
                                           ColourCase{"colour_bt709_10bit.mkv", QSize(1280, 720)}),
                         [](const auto& info) { return clipName(info.param.clip); });

class HighDynamicRange : public ::testing::TestWithParam<const char*> {};

// ffmpeg's zscale + tonemap chain is the reference; the two end in RGB by different roads.
TEST_P(HighDynamicRange, PatchesAreToneMappedAsFfmpegsChainMapsThem)
{
    constexpr double kTolerance = 4.0;
    const std::string name = GetParam();
    const QImage frame = frameOf((name + ".mkv").c_str());
    const QImage reference(testenv::fixture(QString::fromStdString(name + "_reference.png")));
    ASSERT_FALSE(reference.isNull());
    ASSERT_EQ(frame.size(), reference.size());
    for (int index = 0; index < 3; ++index) {
        const Rgb got = meanColour(frame, patch(frame, index, 3));
        const Rgb expected = meanColour(reference, patch(reference, index, 3));
        EXPECT_LE(largestDifference(got, expected), kTolerance)
            << "patch " << index << ": " << got[0] << ", " << got[1] << ", " << got[2] << " against " << expected[0]
            << ", " << expected[1] << ", " << expected[2];
    }
}

INSTANTIATE_TEST_SUITE_P(Transfers, HighDynamicRange, ::testing::Values("hdr_pq", "hdr_hlg"),
                         [](const auto& info) { return clipName(info.param); });

class DisplayMatrix : public ::testing::TestWithParam<const char*> {};

TEST_P(DisplayMatrix, ThePictureStandsUprightAtItsPortraitSize)
{
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open(GetParam()));
    EXPECT_EQ(player.graph.videoSize(), QSize(360, 640));
    const QImage frame = player.window.currentImage();
    ASSERT_EQ(frame.size(), QSize(360, 640));
    // Quadrants of the upright source: red, green / blue, white.
    const struct {
        QRect area;
        Rgb colour;
    } quadrants[] = {{QRect(40, 60, 100, 200), {255, 0, 0}},
                     {QRect(220, 60, 100, 200), {0, 255, 0}},
                     {QRect(40, 380, 100, 200), {0, 0, 255}},
                     {QRect(220, 380, 100, 200), {255, 255, 255}}};
    for (const auto& quadrant : quadrants)
        EXPECT_LE(largestDifference(meanColour(frame, quadrant.area), quadrant.colour), 6.0)
            << quadrant.area.x() << "," << quadrant.area.y();
}

INSTANTIATE_TEST_SUITE_P(Turns, DisplayMatrix, ::testing::Values("rotate_90.mp4", "rotate_180.mp4", "rotate_270.mp4"),
                         [](const auto& info) { return clipName(info.param); });

struct AspectCase {
    const char* clip;
    int height;
};

class SampleAspect : public ::testing::TestWithParam<AspectCase> {};

TEST_P(SampleAspect, TheWidthIsScaledToTheDisplayAspect)
{
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open(GetParam().clip));
    const QImage frame = player.window.currentImage();
    EXPECT_EQ(frame.height(), GetParam().height);
    EXPECT_NEAR(frame.width(), GetParam().height * 16.0 / 9.0, 1.0) << "16:9 at one pixel";
    EXPECT_EQ(player.graph.videoSize(), frame.size());
    // The red half and the blue half meet in the middle: scaled, not cropped or padded.
    const int middle = frame.width() / 2;
    const int rows = frame.height() / 2;
    EXPECT_LE(largestDifference(meanColour(frame, QRect(4, 4, middle - 8, rows)), {255, 0, 0}), 6.0);
    EXPECT_LE(largestDifference(meanColour(frame, QRect(middle + 4, 4, middle - 8, rows)), {0, 0, 255}), 6.0);
}

INSTANTIATE_TEST_SUITE_P(Clips, SampleAspect,
                         ::testing::Values(AspectCase{"sar_64_45.mkv", 576}, AspectCase{"sar_32_27.mkv", 480}),
                         [](const auto& info) { return clipName(info.param.clip); });

TEST(Deinterlacing, InterlacedFramesCombNoMoreThanTheProgressiveSource)
{
    constexpr media::MediaTime at = 400 * kMs;  // frame 10, in motion
    const QImage progressive = frameOf("interlaced_progressive.mkv", true, at);
    const QImage deinterlaced = frameOf("interlaced_tff.mkv", true, at);
    const QImage woven = frameOf("interlaced_tff.mkv", false, at);
    ASSERT_EQ(deinterlaced.size(), progressive.size());
    ASSERT_EQ(woven.size(), progressive.size());
    const double source = combing(progressive);
    EXPECT_GT(combing(woven), 10 * source + 10) << "the measure sees the combing of the woven fields";
    EXPECT_LT(combing(deinterlaced), 2 * source + 1) << "source " << source << ", woven " << combing(woven);
}

// A batch takes single frames and keeps only the frames around each one: enough for the fields.
TEST(Deinterlacing, StillsAreDeinterlacedToo)
{
    const double source = combing(frameOf("interlaced_progressive.mkv", true, 400 * kMs));
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open("interlaced_tff.mkv"));
    player.graph.setTakingStills(true);
    for (media::MediaTime target : {400 * kMs, 1200 * kMs}) {
        ASSERT_NO_FATAL_FAILURE(player.seek(target));
        EXPECT_LT(combing(player.window.currentImage()), 2 * source + 1) << target / kMs << " ms";
    }
}

// A still taken as a batch takes it, by a seek from a video just opened.
QImage stillAt(const char* clip, media::MediaTime at)
{
    Player player;
    player.open(clip);
    player.graph.setTakingStills(true);
    player.seek(at);
    return player.window.currentImage();
}

// A seek that lands on a frame's very start shows the same picture as one that lands inside the
// frame, deinterlaced with the same frames around it or not.
TEST(ExactStill, AtAFramesStartIsTheStillInsideIt)
{
    for (const char* clip : {"interlaced_tff.mkv", "interlaced_progressive.mkv"}) {
        const QImage inside = stillAt(clip, 401 * kMs);  // frame 10 starts at 400 ms
        ASSERT_FALSE(inside.isNull()) << clip;
        EXPECT_EQ(stillAt(clip, 400 * kMs), inside) << clip;
    }
}

}  // namespace

namespace {

// While playing, each frame is deinterlaced with the frames around it as they are decoded.
TEST(Deinterlacing, FramesPlayedOneAfterAnotherAreDeinterlacedToo)
{
    const double source = combing(frameOf("interlaced_progressive.mkv", true, 400 * kMs));
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open("interlaced_tff.mkv"));
    player.graph.play();
    ASSERT_TRUE(testenv::waitUntil([&] { return player.position() >= 400 * kMs; })) << "playback did not move";
    player.graph.pause();
    ASSERT_NO_FATAL_FAILURE(player.settle());
    EXPECT_LT(combing(player.window.currentImage()), 2 * source + 1);
}

}  // namespace
