#pragma once

#include <cstdint>

// What a snapshot chosen within a window after the position took.
struct SnapshotChoice {
    bool taken = false;
    int64_t offsetMs = 0;  // the chosen frame's distance after the position the choice started from
    int64_t movedMs = 0;   // how far the position moved while the frames after it were looked at
};
