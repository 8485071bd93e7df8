#pragma once

#include <atomic>
#include <cstdint>

class TCreateThumbsThread;

// What the parts of a batch run share. The program runs one batch at a time, so there is one.
struct TBatchRunState {
    TCreateThumbsThread* ActiveWorker = nullptr;  // main thread only
    std::atomic<bool> StopRequested{false};       // written on the main thread, read by the worker
    // Error lines of the current or last run: counted where they are reported, read once it ended.
    std::atomic<int32_t> ErrorCount{0};
    bool CommandLineMode = false;  // the console closes itself at the end of a run
};

TBatchRunState& BatchRunState();
