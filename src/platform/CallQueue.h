#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>

namespace platform {

// Runs calls on the thread it lives in, in the order they were posted, without the poster waiting:
// from another thread a call waits in the event loop; on its own thread it runs at once. The hand-over
// is made with a standard atomic as well as Qt's own queue, so the thread sanitizer sees that
// everything the poster did before posting happens before the call.
class CallQueue : public QObject {
public:
    using QObject::QObject;

    void post(std::function<void()> call);

protected:
    bool event(QEvent* event) override;

private:
    std::atomic<uint64_t> handoff_{0};
};

}  // namespace platform
