// Taking stills leaves the sound and the frames behind the position undecoded; playing afterwards
// must not show it: the sound starts at the position and the frames follow on from it.
#include "support/TestEnv.h"
#include "fixtures/FramePattern.h"
#include "media/StreamingThread.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr media::MediaTime kMs = 10'000;
constexpr media::MediaTime kFrame = 40 * kMs;

struct Played {
    std::vector<int> frames;                  // frame numbers in the order delivered
    std::optional<media::MediaTime> firstSound;
};

// Takes what the streaming thread delivers until `frameCount` frames and some sound have come
// (generously bounded: two shared cores).
Played collect(media::StreamingThread& thread, uint64_t epoch, size_t frameCount)
{
    Played played;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while ((played.frames.size() < frameCount || !played.firstSound) && std::chrono::steady_clock::now() < deadline) {
        if (const std::optional<media::StreamOutput> output = thread.peek()) {
            if (output->epoch == epoch && output->kind == media::StreamOutput::Kind::Frame)
                played.frames.push_back(framepattern::readFrameNumber(output->image));
            thread.pop();
        }
        const std::deque<media::AudioChunk> sound = thread.takeAudio(epoch);
        if (!sound.empty() && !played.firstSound)
            played.firstSound = sound.front().time;
        std::this_thread::yield();
    }
    return played;
}

// The ways out of stills: the batch ending (Viewing), or playing at once.
class Stills : public ::testing::TestWithParam<std::vector<media::StreamingThread::Command>> {};

TEST_P(Stills, PlayingAfterStillsHasTheSoundFromThePositionAndEveryFrame)
{
    auto decoder = media::MediaDecoder::open(testenv::fixture("h264_bframes.mkv"), {}, media::AudioFormat{});
    ASSERT_TRUE(decoder->decodesAudio());
    media::StreamingThread thread(std::move(decoder), {});
    thread.post(media::StreamingThread::Command::Stills);
    thread.post(media::StreamingThread::Command::Seek, 1500 * kMs);
    const media::MediaTime target = 6300 * kMs;
    const uint64_t epoch = thread.post(media::StreamingThread::Command::Seek, target);
    uint64_t last = epoch;
    for (media::StreamingThread::Command command : GetParam())
        last = thread.post(command);
    ASSERT_TRUE(thread.waitDone(last, 20s));
    ASSERT_FALSE(thread.seekFailed(epoch));

    const Played played = collect(thread, epoch, 6);
    ASSERT_TRUE(played.firstSound) << "no sound after taking stills";
    // AAC at 44.1 kHz comes in 23 ms packets: the first starts within one of the position.
    EXPECT_GE(*played.firstSound, target - 24 * kMs);
    EXPECT_LE(*played.firstSound, target + 24 * kMs);
    const int shown = static_cast<int>(target / kFrame);
    ASSERT_GE(played.frames.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(played.frames[i], shown + i) << "frame " << i << " after the position";
}

INSTANTIATE_TEST_SUITE_P(WaysOut, Stills,
                         ::testing::Values(std::vector{media::StreamingThread::Command::Run},
                                           std::vector{media::StreamingThread::Command::Viewing,
                                                       media::StreamingThread::Command::Run}),
                         [](const auto& info) { return info.param.size() == 1 ? "Playing" : "ViewingThenPlaying"; });

}  // namespace
