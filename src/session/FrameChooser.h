#pragma once

#include "session/SnapshotChoice.h"

#include <QImage>
#include <cstdint>

namespace session {

class Player;

// Looks at the frames after the player's position, one sample every kSampleMs, and picks the first
// that makes a good thumbnail: not blank, not blurred, not in the middle of a fade (thumbs'
// FrameQuality). The frame at the position comes first, so a good one costs one sample more; when
// none within the window is good, the frame at the position is kept.
class FrameChooser {
public:
    static constexpr int64_t kSampleMs = 120;  // three frames at 25 a second: fades show, cost stays low

    explicit FrameChooser(Player& player) : player_(player) {}

    // Chooses within `windowMs` after the position, moving it no further than `reachMs` to judge
    // the last candidates. `frame` gets the chosen picture; none is taken when there is no frame.
    SnapshotChoice choose(int64_t windowMs, int64_t reachMs, QImage& frame);

private:
    Player& player_;
};

}  // namespace session
