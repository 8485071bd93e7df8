/*
 * Gives the times a run or a sheet samples at: evenPositions steps from the front skip by
 * ComputeThumbSpacing's step, clamped to the end margin; sheetPositions reruns it in thumb-count
 * mode for the sheet's tile count and, for scene changes, picks keyframes between the skips.
 */
#include "batch/SheetTimes.h"

#include "batch/ThumbSpacing.h"
#include "batch/uLibBatchMode.h"
#include "session/GraphSeeking.h"
#include "session/SceneTimes.h"

#include <algorithm>

namespace batch {

namespace {

// The latest position a seek reaches: the end margin before the end.
int64_t lastPosition(const TBatchItem& item)
{
    return std::max<int64_t>(0, item.Duration - session::kMinEndMarginMs);
}

}  // namespace

std::vector<int64_t> evenPositions(const TBatchItem& item)
{
    const ThumbSpacing spacing = ComputeThumbSpacing(item);
    const int64_t last = lastPosition(item);
    // The front skip clamped into [0, last]; a negative skip starts at 0.
    std::vector<int64_t> positions{std::min(std::max<int64_t>(item.SkipFront, 0), last)};
    for (int32_t k = 1; k < spacing.TotalThumbs && positions.back() < last; ++k) {
        const int64_t next = std::min(positions.back() + spacing.StepMs, last);
        // A zero step, or one already clamped to last, cannot move on.
        if (next <= positions.back())
            break;
        positions.push_back(next);
    }
    return positions;
}

std::vector<int64_t> sheetPositions(const TBatchItem& item, const SheetRequest& request)
{
    TBatchItem spread;
    spread.Assign(item);
    // Milliseconds 0 forces thumb-count mode, so ThumbCount decides the spread.
    spread.Milliseconds = 0;
    spread.ThumbCount = request.tiles();
    const std::vector<int64_t> even = evenPositions(spread);
    if (request.placement == SheetPlacement::Evenly)
        return even;
    const int64_t from = even.front();
    // Never before from, even when the skips leave no room.
    const int64_t to = std::max(from, item.Duration - std::max<int64_t>(item.SkipBack, session::kMinEndMarginMs));
    // E.g. 16 tiles over 150000 ms, no skips: step 10000, gap 5000; at least 1.
    const int64_t minGap = std::max<int64_t>(1, ComputeThumbSpacing(spread).StepMs / 2);
    return session::pickSceneChanges(session::keyframeChanges(item.VideoFile, from, to), request.tiles(), minGap, even);
}

}  // namespace batch
