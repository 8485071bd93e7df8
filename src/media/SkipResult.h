#pragma once

namespace media {

// What a skip through the video did.
enum class SkipResult {
    Moved = 0,
    Clamped = 1,  // stopped at the start or at the end margin
    Failed = 2,   // the position could not be set or did not change (reported)
    PicturesEnded = 3,  // the target lies past the last picture, before the end of the sound
};

}  // namespace media
