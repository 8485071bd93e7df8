#include "session/FrameChooser.h"

#include "session/Player.h"
#include "thumbs/FrameQuality.h"

#include <deque>
#include <optional>

namespace session {

namespace {

struct Sample {
    int64_t offsetMs;
    QImage picture;
    thumbs::LumaSketch sketch;
};

Sample sampleAt(const Player& player, int64_t offsetMs)
{
    Sample sample{offsetMs, player.frameOnScreen(), {}};
    sample.sketch = thumbs::sketchOf(sample.picture);
    return sample;
}

}  // namespace

SnapshotChoice FrameChooser::choose(int64_t windowMs, int64_t reachMs, QImage& frame)
{
    SnapshotChoice choice;
    std::deque<Sample> samples{sampleAt(player_, 0)};
    if (samples.front().picture.isNull())
        return choice;
    choice.taken = true;
    const Sample target = samples.front();
    const int64_t start = player_.positionMs();
    // One sample further on; false at the reach, the end, or a move that failed. The distance moved
    // is read back, so that a move cut short at the end still counts as far as it went.
    auto advance = [&] {
        if (choice.movedMs + kSampleMs > reachMs)
            return false;
        const media::SkipResult moved = player_.skipMilliseconds(kSampleMs, 0);
        choice.movedMs = player_.positionMs() - start;
        if (moved != media::SkipResult::Moved)
            return false;
        samples.push_back(sampleAt(player_, choice.movedMs));
        return true;
    };
    std::optional<thumbs::LumaSketch> previous;  // the sample before the first, once there is one
    // Whether the first sample is no step of a fade: its brightness holds after it, or changes once
    // (a cut) rather than on and on. What cannot be looked at does not count against it.
    auto notFading = [&] {
        if (samples.size() < 2 && !advance())
            return true;
        if (thumbs::brightnessSteady(samples[0].sketch, samples[1].sketch))
            return true;
        if (previous && thumbs::isMidTransition(*previous, samples[0].sketch, samples[1].sketch))
            return false;
        if (samples.size() < 3 && !advance())
            return true;
        return !thumbs::isMidTransition(samples[0].sketch, samples[1].sketch, samples[2].sketch);
    };
    while (samples.front().offsetMs <= windowMs) {
        if (!thumbs::isBlankOrBlurred(thumbs::qualityOf(samples.front().sketch)) && notFading()) {
            frame = samples.front().picture;
            choice.offsetMs = samples.front().offsetMs;
            return choice;
        }
        previous = samples.front().sketch;
        samples.pop_front();
        if (samples.empty() && !advance())
            break;
    }
    frame = target.picture;
    return choice;
}

}  // namespace session
