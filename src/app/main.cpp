#include "app/BatchWindows.h"
#include "app/ufrmMain.h"
#include "app/ufrmMainApplication.h"
#include "batch/CommandLineOptions.h"
#include "media/GraphDescription.h"
#include "platform/DesignFont.h"
#include "platform/PathBytes.h"

#include <cstdio>

// Without a display the program still runs, on Qt's offscreen platform.
static void chooseOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

static QStringList argumentsOf(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << PathFromBytes(argv[i]);  // a file name that is not UTF-8 keeps its bytes
    return args;
}

int main(int argc, char** argv)
{
    if (IsHelpRequest(argumentsOf(argc, argv))) {
        std::fputs(qPrintable(CommandLineUsage()), stdout);
        return 0;
    }
    chooseOffscreenWithoutDisplay();
    TApplication app(argc, argv);
    platform::UseDesignFont();
    QApplication::setApplicationName(QStringLiteral("Skorrel! Video Screen Capture"));
    media::registerGraphComponents();  // what installing the filters registers on other systems
    TfrmMain frmMain;
    TBatchWindows batchWindows(frmMain);
    const QStringList args = argumentsOf(argc, argv);
    frmMain.SetCommandLineArguments(args);
    frmMain.show();
    const int status = app.exec();
    // A settings file that could not be written makes a command-line run fail.
    const bool settingsWritten = frmMain.WriteSettings();
    return !settingsWritten && status == 0 && !args.isEmpty() ? 1 : status;
}
