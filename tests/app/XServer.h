#pragma once

#include <QProcess>
#include <QString>
#include <memory>

struct _XDisplay;

// A virtual X server of the test's own (Xvfb on a free display number) and a client watching its
// root window, so a test can tell whether a program ever created or mapped a window on it.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return watcher_ != nullptr; }
    // The DISPLAY value that reaches it.
    QString display() const { return display_; }
    // Windows other clients created or mapped since the watch began; the server is asked first, so
    // everything a finished program did has arrived.
    int windowsCreated();

private:
    QProcess server_;
    QString display_;
    _XDisplay* watcher_ = nullptr;
};
