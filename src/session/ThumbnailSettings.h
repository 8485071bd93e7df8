#pragma once

#include "thumbs/Resampler.h"

#include <QSize>
#include <optional>

namespace session {

// How the grabbed frame becomes a thumbnail, as the user set it. The box is kept as given and
// limited by the video it is used on, so one set of settings fits every video a run opens.
struct ThumbnailSettings {
    std::optional<int> boxWidth = 250;  // nothing: no number was given
    std::optional<int> boxHeight = 200;
    TResampleFilter filter = rfLanczos3;
    bool trim = true;  // cut the black borders away
    bool crop = true;  // cut to the box's proportions
    int jpegQuality = 90;

    // The box for a video of `video`'s size: 10 up to twice the video's side (10000 when the size is
    // unknown), or half the video's side (at least 10) when no number was given; so the edit boxes
    // have always limited it.
    QSize boxFor(QSize video) const;

    bool operator==(const ThumbnailSettings&) const = default;
};

}  // namespace session
