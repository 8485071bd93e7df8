// The exact-frame promise: after a seek the frame on screen and in the grabber is the one whose
// presentation interval contains the target, and the position reads back exactly the target.
#include "Player.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace mediatest;

namespace {

// A player looking around, or a batch taking stills (which skips what no kept frame needs).
enum class Use { Viewing, Stills };

class ExactSeek : public ::testing::TestWithParam<std::tuple<const char*, Use>> {};

TEST_P(ExactSeek, SkipsLandOnTheFrameOnScreenAtTheTarget)
{
    const auto [clip, use] = GetParam();
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open(clip));
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.frameOnScreen(), 0) << "position 0 shows the first frame";
    if (use == Use::Stills)
        player.graph.setTakingStills(true);

    // Forward, backward, a frame boundary and the last frame.
    const media::MediaTime targets[] = {500 * kMs, 3500 * kMs, 6500 * kMs, 3500 * kMs, 500 * kMs,
                                        520 * kMs, 519 * kMs, 6500 * kMs + 35 * kMs, 0, 9980 * kMs};
    for (media::MediaTime target : targets) {
        SCOPED_TRACE(testing::Message() << "target " << target / kMs << " ms");
        ASSERT_NO_FATAL_FAILURE(player.seek(target));
        const int expected = static_cast<int>(target / kFrame);
        EXPECT_EQ(player.position(), target);
        EXPECT_EQ(player.frameOnScreen(), expected);
        EXPECT_EQ(player.frameInGrabber(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, ExactSeek,
                         ::testing::Combine(::testing::Values("xvid_bframes.avi", "h264_bframes.mkv", "mpeg2.mpg",
                                                              "wmv2.asf", "divx.avi", "div3.avi", "mpeg1.mpg", "h264.mp4",
                                                              "h264_bframes.ts", "h264_opengop.m2ts", "hevc_bframes.ts",
                                                              "dvd.mpg"),
                                            ::testing::Values(Use::Viewing, Use::Stills)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param);
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name + (std::get<1>(info.param) == Use::Stills ? "_stills" : "");
                         });

TEST(ExactSeekStrategy, StepsForwardInsideTheGroupOfPicturesDecodeOnWithoutSeeking)
{
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open("h264_bframes.mkv"));  // keyframes every 2 s
    ASSERT_NO_FATAL_FAILURE(player.seek(2100 * kMs));
    const int seeksBefore = player.graph.demuxerSeekCount();
    for (media::MediaTime target = 2135 * kMs; target < 3900 * kMs; target += 35 * kMs) {
        ASSERT_NO_FATAL_FAILURE(player.seek(target));
        ASSERT_EQ(player.frameOnScreen(), target / kFrame);
    }
    EXPECT_EQ(player.graph.demuxerSeekCount(), seeksBefore);
    // Short steps back are served from the frames decoded last.
    ASSERT_NO_FATAL_FAILURE(player.seek(3800 * kMs));
    EXPECT_EQ(player.frameOnScreen(), 3800 / 40);
    EXPECT_EQ(player.graph.demuxerSeekCount(), seeksBefore);
    // A jump past the next keyframe and a long step back do seek.
    ASSERT_NO_FATAL_FAILURE(player.seek(8000 * kMs));
    ASSERT_NO_FATAL_FAILURE(player.seek(1000 * kMs));
    EXPECT_EQ(player.frameOnScreen(), 25);
    EXPECT_GT(player.graph.demuxerSeekCount(), seeksBefore);
}

// A batch moves forward from one thumbnail to the next: inside a group of pictures it decodes on.
TEST(ExactSeekStrategy, TakingStillsDecodesOnInsideTheGroupOfPictures)
{
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open("h264_bframes.mkv"));  // keyframes every 2 s
    player.graph.setTakingStills(true);
    ASSERT_NO_FATAL_FAILURE(player.seek(2100 * kMs));
    const int seeksBefore = player.graph.demuxerSeekCount();
    for (media::MediaTime target : {2900 * kMs, 3700 * kMs, 3980 * kMs}) {
        ASSERT_NO_FATAL_FAILURE(player.seek(target));
        EXPECT_EQ(player.frameOnScreen(), target / kFrame) << target / kMs << " ms";
    }
    EXPECT_EQ(player.graph.demuxerSeekCount(), seeksBefore);
}

// A long jump inside one group of pictures leaves out pictures that no kept frame needs; the steps
// back from there still show each exact frame, from the frames kept or by seeking again.
TEST(ExactSeekStrategy, StepsBackAfterALongJumpShowTheExactFrames)
{
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open("h264_bframes.ts"));  // one keyframe, three B-frames in a row
    for (media::MediaTime target : {9000 * kMs, 8960 * kMs, 6020 * kMs, 4100 * kMs, 3980 * kMs, 3940 * kMs, 2000 * kMs}) {
        ASSERT_NO_FATAL_FAILURE(player.seek(target));
        EXPECT_EQ(player.frameOnScreen(), target / kFrame) << target / kMs << " ms";
    }
}

TEST(ExactSeekStrategy, ProgramStreamsMeasurePositionsFromTheirStart)
{
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open("mpeg2.mpg"));  // timestamps start near 0.54 s
    EXPECT_NEAR(static_cast<double>(player.duration()), 10'000.0 * kMs, 50.0 * kMs);
    // Backward seeks in a stream without an index can land late; the frame must not.
    for (media::MediaTime target : {9000 * kMs, 1500 * kMs, 9000 * kMs, 40 * kMs}) {
        ASSERT_NO_FATAL_FAILURE(player.seek(target));
        EXPECT_EQ(player.frameOnScreen(), target / kFrame) << target / kMs << " ms";
    }
}

TEST(ExactSeekStrategy, PositionsBeyondTheEndShowTheLastFrame)
{
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open("divx.avi"));
    ASSERT_NO_FATAL_FAILURE(player.seek(player.duration() + 5000 * kMs));
    EXPECT_EQ(player.position(), player.duration());
    EXPECT_EQ(player.frameOnScreen(), 249);
}

}  // namespace
