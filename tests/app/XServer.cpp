/*
 * Starts Xvfb with -displayfd 1, so the server prints the display number it chose, then opens a
 * second connection that listens for windows created or mapped under the root window. Each failed
 * step returns early and leaves watcher_ null, which running() reports. windowsCreated() drains
 * what that connection has queued and counts the matching events.
 */
#include "XServer.h"

#include <X11/Xlib.h>

XServer::XServer()
{
    // The server writes its display number on standard output once it accepts clients.
    server_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
    if (!server_.waitForStarted(30000))
        return;
    QByteArray number;
    // The number may arrive in pieces, so output is gathered until a newline comes or a 30 s wait
    // brings no data.
    while (!number.contains('\n') && server_.waitForReadyRead(30000))
        number += server_.readAllStandardOutput();
    if (!number.contains('\n'))
        return;
    display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    watcher_ = XOpenDisplay(display_.toLocal8Bit().constData());
    if (!watcher_)
        return;
    XSelectInput(watcher_, DefaultRootWindow(watcher_), SubstructureNotifyMask);
    XSync(watcher_, False);  // the watch is in place before anything else connects
}

XServer::~XServer()
{
    if (watcher_)
        XCloseDisplay(watcher_);
    server_.terminate();
    if (!server_.waitForFinished(30000))
        server_.kill();
}

int XServer::windowsCreated()
{
    XSync(watcher_, False);
    int created = 0;
    while (XPending(watcher_) > 0) {
        XEvent event;
        XNextEvent(watcher_, &event);
        if (event.type == CreateNotify || event.type == MapNotify)
            ++created;
    }
    return created;
}
