/*
 * The constructor points the handler at the caller's flag and installs it for the three signals,
 * keeping the old actions in previous_ in kSignals order. The destructor puts the old actions back
 * before clearing the flag pointer.
 */
#include "platform/StopSignals.h"

#include <iterator>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A handler reaches only these: process-wide, as signals are, and lock-free.
std::atomic<bool>* stopFlag = nullptr;
std::atomic<int> firstSignal{0};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void onSignal(int signal)
{
    int none = 0;
    // Only the first of any of the three signals is recorded; a later one restores the default
    // action and raises itself, which ends the process.
    if (!firstSignal.compare_exchange_strong(none, signal)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    if (stopFlag)
        stopFlag->store(true);
}

}  // namespace

StopSignals::StopSignals(std::atomic<bool>& stop)
{
    stopFlag = &stop;
    firstSignal = 0;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a read or write the signal interrupts goes on
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &previous_[i]);
}

StopSignals::~StopSignals()
{
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &previous_[i], nullptr);
    stopFlag = nullptr;
}

int StopSignals::caught() const
{
    return firstSignal.load();
}

}  // namespace platform
