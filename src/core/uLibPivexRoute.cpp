// The program-wide message route. Used on the main thread only.
#include "core/uLibPivex.h"

#include "platform/Dialogs.h"

#include <QGuiApplication>

namespace {

class TDefaultMessageObject : public core::MessageTarget {
public:
    void showMessageText(const QString& text) override { DefaultShowMessage(text); }
};

core::MessageTarget& defaultTarget()
{
    static TDefaultMessageObject target;
    return target;
}

core::MessageTarget*& route()
{
    static core::MessageTarget* current = &defaultTarget();
    return current;
}

}  // namespace

void core::setMessageRoute(core::MessageTarget* target)
{
    route() = target;
}

core::MessageTarget* core::currentMessageRoute()
{
    return route();
}

void core::routeMessage(const QString& text)
{
    // An empty route (between a batch run's end and the batch dialog's return) drops the message.
    if (core::MessageTarget* target = route())
        target->showMessageText(text);
}

void RestoreMessageRoute()
{
    route() = &defaultTarget();
}

void core::clearMessageRoute()
{
    route() = nullptr;
}

void DefaultShowMessage(const QString& text)
{
    platform::dialogs().message(text, QGuiApplication::applicationDisplayName());
}
