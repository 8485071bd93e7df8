#include "app/BatchWindows.h"
#include "app/ufrmMain.h"
#include "app/ufrmMainApplication.h"
#include "batch/CommandLineOptions.h"
#include "batch/CommandLineRun.h"
#include "core/IniFile.h"
#include "media/GraphDescription.h"
#include "platform/DesignFont.h"
#include "platform/PathBytes.h"
#include "platform/StandardErrorDialogs.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

const QString kTitle = QStringLiteral("Skorrel! Video Screen Capture");
const QString kOpenOption = QStringLiteral("--open");

QStringList argumentsOf(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << PathFromBytes(argv[i]);  // a file name that is not UTF-8 keeps its bytes
    return args;
}

// A batch from the command line: no window, no dialog, whatever the display. Pictures (the
// watermark's text among them) are drawn off screen, the same on a server as on a desktop.
int runCommandLine(int argc, char** argv, const QStringList& args)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(kTitle);
    media::registerGraphComponents();  // what installing the filters registers on other systems
    platform::StandardErrorDialogs dialogs;
    platform::setDialogs(&dialogs);
    TIniFile settings(SettingsFilePath());
    const int status = RunCommandLine(args, settings);
    platform::setDialogs(nullptr);
    return status;
}

// Without a display the window still runs, on Qt's offscreen platform.
void chooseOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The window, opening `video` first when one is given.
int runWindow(int argc, char** argv, const QString& video)
{
    chooseOffscreenWithoutDisplay();
    TApplication app(argc, argv);
    platform::UseDesignFont();
    QApplication::setApplicationName(kTitle);
    media::registerGraphComponents();
    TfrmMain frmMain;
    TBatchWindows batchWindows(frmMain);
    frmMain.show();
    if (!video.isEmpty())
        frmMain.openWhenShown(video);
    const int status = app.exec();
    frmMain.WriteSettings();  // a failure has been shown
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    const QStringList args = argumentsOf(argc, argv);
    if (IsHelpRequest(args)) {
        std::fputs(qPrintable(CommandLineUsage()), stdout);
        return 0;
    }
    if (args.isEmpty())
        return runWindow(argc, argv, QString());
    if (args.first() == kOpenOption) {
        if (args.size() != 2) {
            std::fputs("skorrel: --open takes one video file\n", stderr);
            return 2;
        }
        return runWindow(argc, argv, args[1]);
    }
    return runCommandLine(argc, argv, args);
}
