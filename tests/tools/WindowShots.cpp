// Saves a PNG of every window the program creates, as the X server shows it once a video has been
// opened, grabbed and saved as a thumbnail through the main window, and of the graph information
// window of the playing video: <class name>.png in the output folder. The open and save dialogs are answered by script. scripts/screenshot runs it under Xvfb.
// Usage: skorrel_window_shots <video> <output folder>
#include "app/ufrmMain.h"
#include "batch/ufrmConsole.h"
#include "media/GraphDescription.h"
#include "media/graphtreeunit.h"
#include "platform/DesignFont.h"
#include "platform/ScriptedDialogs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QTest>
#include <cstdio>
#include <functional>

namespace {

constexpr int kWaitMs = 30000;

bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(kWaitMs);
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(20);
    return condition();
}

// The window alone on the screen, grabbed once two grabs in a row agree (its last paint has landed).
QImage settledShot(QWidget* window)
{
    window->show();
    window->raise();
    if (!QTest::qWaitForWindowExposed(window, kWaitMs))
        return {};
    QImage previous;
    QImage current;
    waitFor([&] {
        previous = current;
        current = window->screen()->grabWindow(window->winId()).toImage();
        return !current.isNull() && current == previous;
    });
    return current;
}

QList<QWidget*> programWindows()
{
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip)
            windows << window;
    return windows;
}

// Opens `video` as a user does, grabs the frame on screen and saves it as a thumbnail.
bool openGrabAndSave(TfrmMain& main, platform::ScriptedDialogs& dialogs, const QString& video, const QString& thumbnail)
{
    main.SetVideoMode(TVideoMode::Standard);
    main.SetShowRenderMessage(false);
    dialogs.queueOpenFile(video);
    main.findChild<QPushButton*>(QStringLiteral("btnOpen"))->click();
    if (!main.State().VideoOpen)
        return false;
    main.findChild<QPushButton*>(QStringLiteral("btnSnapshot"))->click();
    dialogs.queueSaveFile(thumbnail);
    main.findChild<QPushButton*>(QStringLiteral("btnSaveThumb"))->click();
    return QFileInfo::exists(thumbnail);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::UseDesignFont();
    if (argc != 3) {
        std::fputs("usage: skorrel_window_shots <video> <output folder>\n", stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    media::registerGraphComponents();
    platform::ScopedScriptedDialogs dialogs;
    TfrmMain main;
    TfrmConsole console(&main);
    main.SetConsole(&console);
    main.show();
    if (!openGrabAndSave(main, dialogs, QString::fromLocal8Bit(argv[1]), out.filePath(QStringLiteral("thumbnail.jpg")))) {
        std::fputs("the video could not be opened, grabbed and saved\n", stderr);
        return 1;
    }
    // The graph information window of the playing clip, its first two filters opened out.
    TGraphTreeForm* graphTree = CreateGraphTree(main.Playback().Description());
    for (int filter = 0; filter < 2 && filter < graphTree->GraphTree->topLevelItemCount(); ++filter)
        graphTree->GraphTree->expandRecursively(graphTree->GraphTree->model()->index(filter, 0));
    const QList<QWidget*> windows = programWindows();
    for (QWidget* window : windows) {
        for (QWidget* other : windows)
            if (other != window)
                other->hide();
        const QString file = out.filePath(QString::fromLatin1(window->metaObject()->className()) + ".png");
        if (!settledShot(window).save(file)) {
            std::fprintf(stderr, "no picture of %s\n", window->metaObject()->className());
            return 1;
        }
        std::printf("saved %s\n", qPrintable(file));
    }
    return 0;
}
