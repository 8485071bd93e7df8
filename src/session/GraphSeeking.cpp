/*
 * Seeking helpers shared by the players. reportedSeeking fetches a graph's seeking and reports its
 * limits. skipMilliseconds and pauseAtStart move the paused graph and wait for it to settle, and
 * picturesEndMs reads where the pictures end. Each of them accepts a null seeking.
 */
#include "session/GraphSeeking.h"

#include "core/MediaTime.h"
#include "core/uLibPivex.h"
#include "media/FilterGraph.h"
#include "media/MediaSeeking.h"

#include <algorithm>

namespace session {

namespace {

const QString kNotSeekable = QStringLiteral("A problem was encountered trying to seek.\r\nThis file may not be seekable.");

void waitForGraphState(media::FilterGraph& graph)
{
    media::GraphState state;
    // Waits up to two seconds for the graph to settle; the outcome is not checked.
    graph.getState(std::chrono::milliseconds(2000), state);
}

bool picturesEndBefore(const media::MediaSeeking& seeking, media::MediaTime target)
{
    media::MediaTime end = 0;
    // False when the end of the pictures is not yet known.
    return seeking.getPicturesEnd(end) && target >= end;
}

}  // namespace

std::optional<int64_t> picturesEndMs(const media::MediaSeeking* seeking)
{
    media::MediaTime end = 0;
    if (!seeking || !seeking->getPicturesEnd(end))
        return std::nullopt;
    return media::ToMilliseconds(end);
}

std::shared_ptr<media::MediaSeeking> reportedSeeking(const media::FilterGraph& graph)
{
    const uint32_t needed = media::CanSeekAbsolute | media::CanSeekBackwards | media::CanGetDuration;
    // Missing any one of the three capabilities is reported, but the seeking is still returned and
    // used.
    if ((graph.seekCapabilities() & needed) != needed)
        core::routeMessage(QStringLiteral("Media seeking is restricted. May cause issues"));
    std::shared_ptr<media::MediaSeeking> seeking = graph.querySeeking();
    if (!seeking)
        core::routeMessage(QStringLiteral("IMediaSeeking queryinterface failed"));
    return seeking;
}

media::SkipResult skipMilliseconds(media::FilterGraph& graph, media::MediaSeeking* seeking, int64_t distanceMs,
                             int64_t endMarginMs)
{
    graph.pause();
    media::MediaTime current = 0, stop = 0;
    // A stop of zero means no known length, which is treated as unseekable.
    if (!seeking || !seeking->getPositions(current, stop) || stop == 0) {
        core::routeMessage(kNotSeekable);
        return media::SkipResult::Failed;
    }
    media::SkipResult result = media::SkipResult::Moved;
    const media::MediaTime delta = media::FromMilliseconds(distanceMs);
    media::MediaTime target = current + delta;
    const int64_t margin = std::max(endMarginMs, kMinEndMarginMs);
    const media::MediaTime limit = stop - media::FromMilliseconds(margin);
    // Example: stop 10 s, a margin of 0 asked and so raised to 100 ms, current 9.95 s and distance
    // +1000. The target of 10.95 s is clamped to 9.9 s.
    if (target >= limit) {
        target = limit;
        result = media::SkipResult::Clamped;
    }
    if (target <= 0 && delta < 0) {
        target = 0;
        result = media::SkipResult::Clamped;
    }
    seeking->setPositions(target, media::Positioning::Absolute);
    media::MediaTime after = 0;
    // A clamped move that did not happen failed as well: the end it stopped at has no frame.
    const bool failed = result == media::SkipResult::Moved || target != current;
    if (seeking->getPositions(after, stop) && after == current && failed) {
        result = picturesEndBefore(*seeking, target) ? media::SkipResult::PicturesEnded : media::SkipResult::Failed;
        if (result == media::SkipResult::Failed)
            core::routeMessage(kNotSeekable);
    }
    // Reached on every path after a seek was attempted, so the caller reads a settled position.
    waitForGraphState(graph);
    return result;
}

void pauseAtStart(media::FilterGraph& graph, media::MediaSeeking* seeking)
{
    graph.pause();
    graph.setTakingStills(true);
    if (seeking)  // none when the graph gave no seeking (already reported)
        seeking->setPositions(0, media::Positioning::Absolute);
    waitForGraphState(graph);
}

}  // namespace session
