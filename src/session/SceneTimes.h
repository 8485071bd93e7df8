#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace session {

// A keyframe and how much its picture differs from the keyframe before it (0 to 1); the first
// keyframe looked at has no change.
struct KeyframeChange {
    int64_t positionMs = 0;
    std::optional<double> change;
};

// The positions of `count` tiles: the first keyframe (the opening shot), then the keyframes after
// the largest changes, each at least `minGapMs` from the others. When there are not enough, the
// positions of `fill` (the evenly spread ones) take the places left, as far from the chosen ones
// as the gap allows first, then any that is not chosen yet. In time order.
std::vector<int64_t> pickSceneChanges(const std::vector<KeyframeChange>& keyframes, int count, int64_t minGapMs,
                                      const std::vector<int64_t>& fill);

// The keyframes of `video` from `fromMs` to `toMs`, each with its colour histogram's distance to
// the previous one's; only keyframes are decoded. Raises what the media layer raises when the
// file cannot be read.
std::vector<KeyframeChange> keyframeChanges(const QString& video, int64_t fromMs, int64_t toMs);

}  // namespace session
