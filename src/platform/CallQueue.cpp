/*
 * Runs posted calls on the queue's own thread. A call from that thread runs at once; one from
 * elsewhere is wrapped in a custom event that the event loop delivers to event(). An atomic
 * counter, raised before posting and read on delivery, pairs release with acquire.
 */
#include "platform/CallQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace platform {

namespace {

// One event type registered for the process, so event() can tell call events from all others.
const QEvent::Type kCallEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class CallEvent : public QEvent {
public:
    explicit CallEvent(std::function<void()> call) : QEvent(kCallEvent), call_(std::move(call)) {}
    void run() { call_(); }

private:
    std::function<void()> call_;
};

}  // namespace

void CallQueue::post(std::function<void()> call)
{
    if (QThread::currentThread() == thread()) {
        call();
        return;
    }
    // Qt takes ownership of a posted event and deletes it after delivery.
    auto* event = new CallEvent(std::move(call));
    handoff_.fetch_add(1, std::memory_order_release);
    QCoreApplication::postEvent(this, event);
}

bool CallQueue::event(QEvent* event)
{
    // Acquired before the event is looked at: the poster wrote all of it.
    handoff_.load(std::memory_order_acquire);
    if (event->type() != kCallEvent)
        return QObject::event(event);
    static_cast<CallEvent*>(event)->run();
    return true;
}

}  // namespace platform
