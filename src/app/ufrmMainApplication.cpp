/*
 * Turns any std::exception that escapes a Qt event handler into a message box, using AppError's
 * own message when the error is one.
 */
#include "app/ufrmMainApplication.h"

#include "platform/AppError.h"
#include "platform/Dialogs.h"

void ShowUncaughtError(const std::exception& error)
{
    const auto* appError = dynamic_cast<const platform::AppError*>(&error);
    // The what() text is read as local 8-bit.
    platform::dialogs().message(appError ? appError->message() : QString::fromLocal8Bit(error.what()));
}

bool app::Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
