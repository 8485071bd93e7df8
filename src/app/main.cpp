// skorrel: a batch from the command line, with no window; without arguments, or with --open, it
// becomes the window program instead.
#include "batch/CommandLineOptions.h"
#include "batch/CommandLineRun.h"
#include "core/IniFile.h"
#include "core/SettingsLocation.h"
#include "platform/PathBytes.h"
#include "platform/StandardErrorDialogs.h"
#include "watermark/WatermarkSettings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << platform::pathFromBytes(argv[i]);  // a file name that is not UTF-8 keeps its bytes
    return args;
}

// The folder this program runs from; read before any application object exists.
std::string programFolder()
{
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string path = length > 0 ? std::string(self, size_t(length)) : std::string();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The window program lives beside this one.
std::string windowProgram()
{
    return programFolder() + "/skorrel-window";
}

// Replaces this process with the window program, handing on the arguments.
int becomeWindow(char** argv)
{
    const std::string program = windowProgram();
    argv[0] = const_cast<char*>(program.c_str());
    execv(program.c_str(), argv);
    std::fprintf(stderr, "skorrel: cannot start the window (%s): %s\n", program.c_str(), std::strerror(errno));
    return 2;
}

// Qt's own start-up notes (a missing runtime folder, say) are no business of a batch's output.
void quietToolkitMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Pictures are drawn off screen whatever the display, the same on a server as on a desktop. Text
// (a text watermark, a contact sheet's header and times) needs the fonts of a GUI application;
// anything else, a core one starts faster.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, const core::IniFile& settings,
                                                  const QStringList& args)
{
    if (!watermark::watermarkDrawsText(settings) && !asksForSheets(args))
        return std::make_unique<QCoreApplication>(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QtMessageHandler previous = qInstallMessageHandler(quietToolkitMessages);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return app;
}

int runCommandLine(int argc, char** argv, const QStringList& args)
{
    // The decoders' own notes on a damaged stream are not the run's lines: what went wrong with a
    // video is said in its error line or warning.
    av_log_set_level(AV_LOG_FATAL);
    core::IniFile settings(core::settingsFilePathFor(platform::pathFromBytes(programFolder().c_str())));
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv, settings, args);
    QCoreApplication::setApplicationName(QStringLiteral("Skorrel! Video Screen Capture"));
    // The component registry is the window's to show (its graph view and video modes): a run
    // never reads it, and filling it costs every start a few milliseconds.
    platform::StandardErrorDialogs dialogs;
    platform::setDialogs(&dialogs);
    const int status = RunCommandLine(args, settings);
    platform::setDialogs(nullptr);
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
    if (args.isEmpty() || args.first() == QLatin1String("--open"))
        return becomeWindow(argv);
    return runCommandLine(argc, argv, args);
}
