// skorrel-window: the program's window, started by skorrel without arguments or with --open.
#include "app/BatchWindows.h"
#include "app/ufrmMain.h"
#include "app/ufrmMainApplication.h"
#include "media/GraphDescription.h"
#include "platform/DesignFont.h"
#include "platform/PathBytes.h"
#include "platform/QtDialogs.h"

#include <cstdio>
#include <string_view>

namespace {

// Without a display the window still runs, on Qt's offscreen platform.
void chooseOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace

// Arguments: none, or --open and the video to open as File > Open does.
int main(int argc, char** argv)
{
    const bool openGiven = argc == 3 && std::string_view(argv[1]) == "--open";
    if (argc != 1 && !openGiven) {
        std::fputs("Usage: skorrel-window [--open VIDEO]\n", stderr);
        return 2;
    }
    chooseOffscreenWithoutDisplay();
    app::Application app(argc, argv);
    platform::useDesignFont();
    QApplication::setApplicationName(QStringLiteral("Skorrel! Video Screen Capture"));
    media::registerGraphComponents();  // what installing the filters registers on other systems
    platform::QtDialogs qtDialogs;
    platform::setDialogs(&qtDialogs);
    TfrmMain frmMain;
    app::BatchWindows batchWindows(frmMain);
    frmMain.show();
    if (openGiven)
        frmMain.openWhenShown(platform::pathFromBytes(argv[2]));  // a name that is not UTF-8 keeps its bytes
    const int status = app.exec();
    frmMain.WriteSettings();  // a failure has been shown
    return status;
}
