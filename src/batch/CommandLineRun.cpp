#include "batch/CommandLineRun.h"

#include "batch/BatchJobs.h"
#include "batch/BatchRunState.h"
#include "batch/CommandLineOptions.h"
#include "batch/CommandLinePrinter.h"
#include "batch/CreateThumbsThread.h"
#include "batch/SessionSource.h"
#include "batch/SheetRun.h"
#include "batch/uLibBatchMode.h"
#include "core/IniFile.h"
#include "media/ProbeHandover.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/StopSignals.h"
#include "session/HeadlessSession.h"
#include "session/OpenProblems.h"
#include "session/SheetSettingsFile.h"
#include "session/ThumbnailSettingsFile.h"

#include <QFileInfo>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const QString kSetup = QStringLiteral("Setup");
const QString kShowRenderMessage = QStringLiteral("ShowRenderMessage");

using Items = std::vector<std::unique_ptr<TBatchItem>>;

// A sheet is planned and named as the single thumbnail <name>_sheet.jpg would be.
void nameSheet(TBatchItem& item)
{
    item.OutputName += QStringLiteral("_sheet");
    item.ThumbCount = 1;
    item.Milliseconds = 0;
}

// The items of the run, each with its interval; a video that gives no item is left out with a
// reason in `leftOut`.
Items PlanItems(const batch::CommandLineRequest& request, const core::IniFile& settings, QStringList& leftOut)
{
    Items items;
    for (const QString& video : request.VideoFiles) {
        std::unique_ptr<TBatchItem> item = TBatchItem::CreateFromFile(video);
        if (!item) {
            leftOut << QLatin1Char('"') + video + QStringLiteral("\" has no playable length");
            continue;
        }
        ApplyCommandLine(request, *item);
        if (request.sheet)
            nameSheet(*item);
        ApplyDefaultInterval(settings, *item);
        item->SmartFrames = request.SmartFrames || settings.readBool(kSetup, QStringLiteral("SmartFrames"), false);
        items.push_back(std::move(item));
    }
    return items;
}

// Whether the last video argument became an item of the run.
bool PlannedLast(const Items& items, const batch::CommandLineRequest& request)
{
    return !request.VideoFiles.isEmpty() && items.back()->VideoFile == request.VideoFiles.last();
}

// The hint a first opening shows, once: a run with no window writes it to standard error and
// remembers that it was given. A settings file that cannot take that is a warning, not a failure.
void GiveVideoModeHint(core::IniFile& settings)
{
    if (!settings.readBool(kSetup, kShowRenderMessage, true))
        return;
    platform::dialogs().message(session::videoModeHintText());
    try {
        settings.writeBool(kSetup, kShowRenderMessage, false);
    } catch (const platform::AppError& error) {
        batch::printLine(stderr, QStringLiteral("skorrel: warning: ") + error.message());
    }
}

// Sessions as the settings file says, one for each video of the run. The model is made before the
// run, so a watermark picture that cannot be loaded is a message, not an error line; each session
// copies it on the thread that drives it.
class SettingsSessions : public batch::SessionSource {
public:
    explicit SettingsSessions(const core::IniFile& settings)
        : model_(session::sessionFromSettings(settings)), deinterlace_(session::readDeinterlace(settings))
    {
    }

    std::unique_ptr<TfrmMainParent> createSession(int decoderThreads) override
    {
        return session::headlessSession(model_->settings(), model_->watermark(), deinterlace_, decoderThreads);
    }

private:
    const std::unique_ptr<session::ThumbnailSession> model_;
    const bool deinterlace_;
};

// One batch over the items, `jobs` videos at once, from this thread; their durations on standard
// output, in order.
int RunItems(const Items& items, core::IniFile& settings, int jobs, const platform::StopSignals& stopSignals)
{
    QList<TBatchItem*> run;
    for (const std::unique_ptr<TBatchItem>& item : items)
        run << item.get();
    SettingsSessions sessions(settings);
    batch::CommandLinePrinter printer;
    TCreateThumbsThread worker(printer, run, sessions, jobs);
    if (stopSignals.caught())
        batch::runState().StopRequested = true;  // the worker starts with a clean state
    worker.RunHere();
    for (const TBatchItem* item : run) {
        if (!worker.WasLeftOut(item))
            batch::printLine(stdout, QStringLiteral("Duration: %1 ms").arg(item->Duration));
    }
    return batch::runState().ErrorCount > 0 ? 1 : 0;
}

// One contact sheet per item on this thread; the durations on standard output, in order.
int runSheets(const Items& items, const batch::SheetRequest& request, const core::IniFile& settings)
{
    QList<TBatchItem*> run;
    for (const std::unique_ptr<TBatchItem>& item : items)
        run << item.get();
    const std::unique_ptr<session::ThumbnailSession> thumbnails = session::sessionFromSettings(settings);
    batch::CommandLinePrinter printer;
    batch::SheetRun sheets(printer, run, *thumbnails, session::readSheetStyle(settings), request);
    sheets.run();
    for (const TBatchItem* item : run) {
        if (!sheets.wasLeftOut(item))
            batch::printLine(stdout, QStringLiteral("Duration: %1 ms").arg(item->Duration));
    }
    return batch::runState().ErrorCount > 0 ? 1 : 0;
}

// What a signal that stopped the run ends it with.
int StoppedBy(int signal)
{
    batch::printLine(stderr, QStringLiteral("skorrel: stopped: ") + QString::fromLocal8Bit(strsignal(signal)));
    return platform::StopSignals::exitStatus(signal);
}

}  // namespace

int RunCommandLine(const QStringList& args, core::IniFile& settings)
{
    // Between thumbnails, so that no file is left half written.
    const platform::StopSignals stopSignals(batch::runState().StopRequested);
    batch::runState().CommandLineMode = true;
    const batch::CommandLineRequest request = ParseCommandLine(args);
    for (const QString& warning : request.Warnings)
        batch::printLine(stderr, warning);
    if (!request.Problem.isEmpty()) {
        batch::printLine(stderr, QStringLiteral("skorrel: no run: ") + request.Problem);
        return 2;
    }
    // The last video planned is usually the first one opened: one probe of it serves both.
    const media::ProbeHandover handover;
    QStringList leftOut;
    const Items items = PlanItems(request, settings, leftOut);
    if (items.empty() || (request.LastIsVideo && !PlannedLast(items, request))) {
        batch::printLine(stderr, QStringLiteral("skorrel: no run: ") + leftOut.join(QStringLiteral("; ")));
        return 2;
    }
    for (const QString& problem : leftOut)
        batch::printLine(stderr, QStringLiteral("skorrel: warning: ") + problem + QStringLiteral("; ignored"));
    if (stopSignals.caught())
        return StoppedBy(stopSignals.caught());
    GiveVideoModeHint(settings);
    const int jobs = request.Jobs.value_or(0) >= 1 ? *request.Jobs : batch::batchJobs(settings);
    const int status = request.sheet ? runSheets(items, *request.sheet, settings) : RunItems(items, settings, jobs, stopSignals);
    if (stopSignals.caught())
        return StoppedBy(stopSignals.caught());
    const bool videoLeftOut = request.IgnoredVideos > 0 || !leftOut.isEmpty();
    return videoLeftOut ? 1 : status;
}
