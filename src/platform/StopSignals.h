#pragma once

#include <atomic>
#include <csignal>

namespace platform {

// Turns SIGINT, SIGTERM and SIGHUP into a request to stop: the first one sets `stop`, so that work
// ends at its next safe point (no file half written, no temporary file left); a second one ends the
// program at once, as the signal would have. One at a time; the previous handlers come back with
// its end.
class StopSignals {
public:
    explicit StopSignals(std::atomic<bool>& stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first signal caught, 0 when none came.
    int caught() const;
    // The status a program ends with after `signal`: 128 and its number.
    static int exitStatus(int signal) { return 128 + signal; }

private:
    struct sigaction previous_[3] = {};  // SIGINT, SIGTERM, SIGHUP
};

}  // namespace platform
