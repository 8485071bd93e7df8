/*
 * Finds scene changes for a contact sheet. keyframeChanges decodes only keyframes, at a small
 * size, and records how far each one's colour histogram is from the previous keyframe's.
 * pickSceneChanges ranks those keyframes by change, greedily takes positions that keep the minimum
 * gap, and tops up from the evenly spread fill positions. The result is sorted by time.
 */
#include "session/SceneTimes.h"

#include "media/KeyframeScan.h"
#include "thumbs/ColourHistogram.h"

#include <algorithm>
#include <cstdlib>

namespace session {

namespace {

// Enough pixels for a colour histogram, few enough that converting a keyframe costs little.
const QSize kSketchBound(160, 160);

// True when `position` is at least `minGapMs` from every chosen position; with nothing chosen yet
// it is always true.
bool farFromAll(int64_t position, const std::vector<int64_t>& chosen, int64_t minGapMs)
{
    return std::all_of(chosen.begin(), chosen.end(), [&](int64_t other) { return std::llabs(position - other) >= minGapMs; });
}

// Adds the positions, in the order given, while fewer than `count` are chosen.
void takeWhileRoom(const std::vector<int64_t>& positions, size_t count, int64_t minGapMs, std::vector<int64_t>& chosen)
{
    for (const int64_t position : positions) {
        if (chosen.size() >= count)
            return;
        if (farFromAll(position, chosen, minGapMs))
            chosen.push_back(position);
    }
}

}  // namespace

std::vector<int64_t> pickSceneChanges(const std::vector<KeyframeChange>& keyframes, int count, int64_t minGapMs,
                                      const std::vector<int64_t>& fill)
{
    std::vector<KeyframeChange> ranked = keyframes;
    // The opening shot ranks first: it has no change, and every sheet starts with it.
    std::stable_sort(ranked.begin(), ranked.end(), [](const KeyframeChange& a, const KeyframeChange& b) {
        // A keyframe with no change counts as 2, above any measured change of 0 to 1, so it sorts
        // first. stable_sort keeps equal changes in their input order.
        return a.change.value_or(2.0) > b.change.value_or(2.0);
    });
    std::vector<int64_t> byChange;
    for (const KeyframeChange& keyframe : ranked)
        byChange.push_back(keyframe.positionMs);
    // A negative count asks for nothing.
    const size_t wanted = size_t(std::max(count, 0));
    std::vector<int64_t> chosen;
    // Example: count 3, gap 10000, keyframes at 0 and 4000, fill 0, 20000 and 40000. Here 0 is
    // taken and 4000 is too close to it. The fill's 0 is too close as well, so the fill adds 20000
    // and then 40000, giving 0, 20000 and 40000.
    takeWhileRoom(byChange, wanted, minGapMs, chosen);
    takeWhileRoom(fill, wanted, minGapMs, chosen);
    // A gap of 1 admits any fill position that is not already chosen, so the count is reached
    // whenever keyframes and fill together hold enough distinct positions.
    takeWhileRoom(fill, wanted, 1, chosen);
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

std::vector<KeyframeChange> keyframeChanges(const QString& video, int64_t fromMs, int64_t toMs)
{
    std::vector<KeyframeChange> keyframes;
    std::optional<thumbs::ColourHistogram> previous;
    media::scanKeyframes(video, kSketchBound, [&](int64_t positionMs, const QImage& picture) {
        if (positionMs > toMs)
            return false;
        const thumbs::ColourHistogram histogram = thumbs::histogramOf(picture);
        // Keyframes before `fromMs` still update `previous`. The first recorded keyframe gets no
        // change because `keyframes` is still empty, so it ranks as the opening shot.
        if (positionMs >= fromMs) {
            KeyframeChange keyframe{positionMs, std::nullopt};
            if (previous && !keyframes.empty())
                keyframe.change = thumbs::histogramDistance(*previous, histogram);
            keyframes.push_back(keyframe);
        }
        previous = histogram;
        return true;
    });
    return keyframes;
}

}  // namespace session
