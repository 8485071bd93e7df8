#pragma once

#include <QSize>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace batch {

// The memory the videos of a run may hold at once. A video waits until its share fits beside the
// others', so fewer run side by side when their pictures are big; one that does not fit even alone
// runs when nothing else does.
class MemoryBudget {
public:
    explicit MemoryBudget(int64_t bytes) : bytes_(bytes) {}

    // What a session decoding pictures of `size` holds at its peak; a 1080p one when the size is
    // not known.
    static int64_t costOf(QSize size);
    // A budget for `sessions` sessions of 1080p pictures: a 3840 x 2160 one takes it alone.
    static int64_t forSessions(int sessions);

    // Holds `bytes` of the budget for its lifetime; waits until they fit.
    class Share {
    public:
        Share(MemoryBudget& budget, int64_t bytes);
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

    private:
        MemoryBudget& budget_;
        int64_t bytes_;
    };

private:
    const int64_t bytes_;
    int64_t held_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
};

}  // namespace batch
