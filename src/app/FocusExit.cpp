/*
 * Makes ConnectExitHandler call a handler on Return and on every focus loss of a line edit,
 * through a small event filter that the box owns.
 */
#include "app/FocusExit.h"

#include <QEvent>
#include <QLineEdit>

namespace {

// Lives as the box's child, so it goes with the box.
class FocusOutFilter : public QObject {
public:
    FocusOutFilter(QLineEdit* box, std::function<void()> handler) : QObject(box), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            handler_();
        // The filter only watches: it returns the base result, so the event still reaches the box.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

}  // namespace

void ConnectExitHandler(QLineEdit* box, std::function<void()> handler)
{
    // With the box as context, the connection ends when the box is destroyed.
    QObject::connect(box, &QLineEdit::returnPressed, box, handler);
    box->installEventFilter(new FocusOutFilter(box, std::move(handler)));
}
