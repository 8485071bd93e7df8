#pragma once

#include <atomic>
#include <cstdint>

class TCreateThumbsThread;

namespace batch {

// What the parts of a batch run share. The program runs one batch at a time, so there is one.
struct RunState {
    TCreateThumbsThread* ActiveWorker = nullptr;  // main thread only
    std::atomic<bool> StopRequested{false};       // written on the main thread, read by the worker
    // Error lines of the current or last run: counted where they are reported, read once it ended.
    std::atomic<int32_t> ErrorCount{0};
    bool CommandLineMode = false;  // the console closes itself at the end of a run
};

RunState& runState();

}  // namespace batch
