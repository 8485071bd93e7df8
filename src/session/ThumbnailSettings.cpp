/*
 * Derives a thumbnail box for each video by limiting each requested side against the same side of
 * the video.
 */
#include "session/ThumbnailSettings.h"

#include "core/uLibPivex.h"

#include <algorithm>

namespace session {

namespace {

int boxSide(std::optional<int> wanted, int videoSide)
{
    constexpr int kMinimum = 10;
    // An unknown side passes 0 as the limit.
    const int limit = videoSide > 0 ? 2 * videoSide : 0;
    return core::clampedValue(wanted, kMinimum, limit, std::max(videoSide / 2, kMinimum));
}

}  // namespace

QSize ThumbnailSettings::boxFor(QSize video) const
{
    return {boxSide(boxWidth, video.width()), boxSide(boxHeight, video.height())};
}

}  // namespace session
