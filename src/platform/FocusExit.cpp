/*
 * Wires a line edit's Return key and a focus-out event filter to one handler. The filter is owned
 * by the box and holds the context only through a QPointer.
 */
#include "platform/FocusExit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// Lives as the box's child, so it goes with the box.
class FocusOutFilter : public QObject {
public:
    FocusOutFilter(QLineEdit* box, QObject* context, std::function<void()> handler)
        : QObject(box), context_(context), handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A destroyed context leaves context_ null, so the handler is skipped. Either way the
        // event still goes on to the box, since the base filter does not consume it.
        if (event->type() == QEvent::FocusOut && context_ && leavesForAnotherControl(*static_cast<QFocusEvent*>(event)))
            handler_();
        return QObject::eventFilter(watched, event);
    }

private:
    static bool leavesForAnotherControl(const QFocusEvent& event)
    {
        return event.reason() != Qt::PopupFocusReason && event.reason() != Qt::ActiveWindowFocusReason;
    }

    QPointer<QObject> context_;
    std::function<void()> handler_;
};

}  // namespace

void platform::connectExitHandler(QLineEdit* box, QObject* context, std::function<void()> handler)
{
    QObject::connect(box, &QLineEdit::returnPressed, context, handler);
    box->installEventFilter(new FocusOutFilter(box, context, std::move(handler)));
}
