#include "session/ThumbnailSettings.h"

namespace session {

namespace {

// A limit of 0 means none was known; the box then stops at 10000.
int clampedSide(std::optional<int> wanted, int minimum, int maximum, int fallback)
{
    if (maximum == 0)
        maximum = 10000;
    if (!wanted)
        return fallback;
    if (*wanted > maximum)
        return maximum;
    return *wanted < minimum ? minimum : *wanted;
}

int boxSide(std::optional<int> wanted, int videoSide)
{
    constexpr int kMinimum = 10;
    const int limit = videoSide > 0 ? 2 * videoSide : 0;
    return clampedSide(wanted, kMinimum, limit, std::max(videoSide / 2, kMinimum));
}

}  // namespace

QSize ThumbnailSettings::boxFor(QSize video) const
{
    return {boxSide(boxWidth, video.width()), boxSide(boxHeight, video.height())};
}

int clampedJpegQuality(std::optional<int> quality)
{
    return clampedSide(quality, 1, 100, 90);
}

}  // namespace session
