#include "batch/MemoryBudget.h"

namespace batch {

namespace {

// Measured peaks of one headless session over the program's own (H.264 with B-frames, two decoder
// threads, the stills it keeps and the converted picture): 27 MB at 1280 x 720, 70 MB at 1920 x
// 1080, 250 to 290 MB at 3840 x 2160; a fixed part and a part that grows with the picture, with
// room for a picture's copies that may be alive at once (33 MB each at 3840 x 2160).
constexpr int64_t kSessionBaseBytes = 8LL << 20;
constexpr int64_t kBytesPerPixel = 40;
// What the budget allows each 1080p session, with room for the peaks of other codecs.
constexpr int64_t kBudgetPerSession = 150LL << 20;
const QSize kTypicalSize(1920, 1080);

}  // namespace

int64_t MemoryBudget::costOf(QSize size)
{
    const QSize picture = size.isEmpty() ? kTypicalSize : size;
    return kSessionBaseBytes + kBytesPerPixel * int64_t(picture.width()) * picture.height();
}

int64_t MemoryBudget::forSessions(int sessions)
{
    return sessions * kBudgetPerSession;
}

MemoryBudget::Share::Share(MemoryBudget& budget, int64_t bytes) : budget_(budget), bytes_(bytes)
{
    std::unique_lock lock(budget_.mutex_);
    budget_.released_.wait(lock, [&] { return budget_.held_ == 0 || budget_.held_ + bytes_ <= budget_.bytes_; });
    budget_.held_ += bytes_;
}

MemoryBudget::Share::~Share()
{
    {
        const std::lock_guard lock(budget_.mutex_);
        budget_.held_ -= bytes_;
    }
    budget_.released_.notify_all();
}

}  // namespace batch
