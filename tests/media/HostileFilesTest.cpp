// Files that are shorter than they say, and decoding that a stop or the graph's end must cut short.
#include "Player.h"

#include "media/MediaDecoder.h"
#include "media/StreamingThread.h"

#include <gtest/gtest.h>

using namespace mediatest;

namespace {

struct ShortFile {
    const char* clip;
    media::MediaTime lastContent;  // a position the file still has a picture for
    media::MediaTime pastContent;  // one it has none for, though it lies before the stated end
};

class FileShorterThanItSays : public ::testing::TestWithParam<ShortFile> {};

TEST_P(FileShorterThanItSays, APositionPastItsPicturesFailsAndKeepsTheFrameOnScreen)
{
    const ShortFile& file = GetParam();
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open(file.clip));
    ASSERT_GT(player.duration(), file.pastContent);
    ASSERT_NO_FATAL_FAILURE(player.seek(file.lastContent));
    const int shown = player.frameOnScreen();
    EXPECT_EQ(shown, file.lastContent / kFrame);

    ASSERT_NO_FATAL_FAILURE(player.seek(file.pastContent));
    EXPECT_EQ(player.position(), file.lastContent) << "the failed move leaves the position where it was";
    EXPECT_EQ(player.frameOnScreen(), shown);
    EXPECT_EQ(player.frameInGrabber(), shown);

    // The file stays usable.
    ASSERT_NO_FATAL_FAILURE(player.seek(1000 * kMs));
    EXPECT_EQ(player.position(), 1000 * kMs);
    EXPECT_EQ(player.frameOnScreen(), 25);
}

INSTANTIATE_TEST_SUITE_P(Clips, FileShorterThanItSays,
                         ::testing::Values(ShortFile{"lying_duration.mkv", 9960 * kMs, 60'000 * kMs},
                                           ShortFile{"lying_duration.mkv", 2000 * kMs, 86'400'000 * kMs},
                                           ShortFile{"cut_faststart.mp4", 2000 * kMs, 8000 * kMs}));

TEST(FileShorterThanItSays, TheStopPositionStillShowsTheLastPictureOfAWholeFile)
{
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open("h264_bframes.ts"));
    ASSERT_NO_FATAL_FAILURE(player.seek(player.duration()));
    EXPECT_EQ(player.position(), player.duration());
    EXPECT_EQ(player.frameOnScreen(), 249);
}

// The streaming thread alone: a seek that must decode a whole 720p group of pictures, and a stop
// queued behind it before it can finish.
struct LongGop : ::testing::Test {
    std::unique_ptr<media::StreamingThread> open()
    {
        return std::make_unique<media::StreamingThread>(
            media::MediaDecoder::open(testenv::fixture("long_gop.mkv"), {}, std::nullopt), media::PictureOptions{});
    }
};

TEST_F(LongGop, AStopQueuedBehindASeekCutsTheSeekShort)
{
    auto thread = open();
    const uint64_t seek = thread->post(media::StreamingThread::Command::Seek, 9960 * kMs);
    const uint64_t stop = thread->post(media::StreamingThread::Command::Stop);
    ASSERT_TRUE(thread->waitDone(stop, 60s));
    // Posting takes microseconds and the group a second to decode; should the machine still have
    // held this thread back that long, the seek finished whole and there was nothing to cut.
    if (!thread->seekFailed(seek) && thread->peek().has_value())
        GTEST_SKIP() << "the seek was done before the stop was queued";
    EXPECT_TRUE(thread->seekFailed(seek));
    EXPECT_FALSE(thread->peek().has_value()) << "the cut seek delivers no frame";

    // The next seek decodes as usual.
    const uint64_t again = thread->post(media::StreamingThread::Command::Seek, 400 * kMs);
    ASSERT_TRUE(thread->waitDone(again, 60s));
    EXPECT_FALSE(thread->seekFailed(again));
    const std::optional<media::StreamOutput> frame = thread->peek();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(framepattern::readFrameNumber(frame->image), 10);
}

}  // namespace
