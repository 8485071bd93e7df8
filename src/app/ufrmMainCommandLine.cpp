// The command-line start: one batch over the videos the arguments name, then the program ends.
#include "app/ufrmMain.h"

#include "app/ufrmMainApplication.h"
#include "batch/CommandLineOptions.h"
#include "batch/CreateThumbsThread.h"
#include "batch/ThumbSpacing.h"
#include "batch/uLibBatchMode.h"
#include "batch/ufrmConsole.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QSet>
#include <QShowEvent>
#include <cstdio>

namespace {

void PrintLine(FILE* stream, const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

}  // namespace

// Queued, so the run and the program's end happen in the message loop, not inside an event.
void TfrmMain::changeEvent(QEvent* event)
{
    TfrmMainParent::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QueueFormActivate();
}

// Showing counts as the first activation: on a display without a window manager none follows.
void TfrmMain::showEvent(QShowEvent* event)
{
    TfrmMainParent::showEvent(event);
    if (!event->spontaneous())
        QueueFormActivate();
}

void TfrmMain::QueueFormActivate()
{
    QMetaObject::invokeMethod(this, [this] { FormActivate(); }, Qt::QueuedConnection);
}

void TfrmMain::FormActivate()
{
    if (commandLineStarted)
        return;  // the console's modal run re-activates this window on closing
    BatchRunState().CommandLineMode = false;
    if (CommandLineArguments.isEmpty())
        return;
    commandLineStarted = true;
    int status = 1;  // an error no step caught is shown, and the program still ends
    RunGuarded([this, &status] { status = RunCommandLine(CommandLineArguments); });
    QCoreApplication::exit(status);
}

int TfrmMain::RunCommandLine(const QStringList& args)
{
    BatchRunState().CommandLineMode = true;
    const TCommandLineRequest request = ParseCommandLine(args);
    for (const QString& warning : request.Warnings)
        PrintLine(stderr, warning);
    std::vector<std::unique_ptr<TBatchItem>> items;
    QStringList unplayable;
    QSet<QString> thumbnailNames;
    for (const QString& video : request.VideoFiles) {
        std::unique_ptr<TBatchItem> item = TBatchItem::CreateFromFile(video);
        if (!item) {
            unplayable << QLatin1Char('"') + video + QStringLiteral("\" has no playable length");
            continue;
        }
        ApplyCommandLine(request, *item);
        ApplyDefaultInterval(*IniFile, *item);
        // Two videos of one name into one folder would overwrite each other's thumbnails.
        const QString names = QFileInfo(ThumbFileName(*item, 1, 2)).absoluteFilePath();
        if (thumbnailNames.contains(names)) {
            unplayable << QLatin1Char('"') + video + QStringLiteral("\" would write over the thumbnails of a video before it");
            continue;
        }
        thumbnailNames.insert(names);
        items.push_back(std::move(item));
    }
    if (items.empty()) {
        const QString problem = request.Problem.isEmpty() ? unplayable.join(QStringLiteral("; ")) : request.Problem;
        PrintLine(stderr, QStringLiteral("skorrel: no run: ") + problem);
        return 2;
    }
    for (const QString& problem : unplayable)
        PrintLine(stderr, QStringLiteral("skorrel: warning: ") + problem + QStringLiteral("; ignored"));
    const int status = RunItems(items);
    const bool videoLeftOut = request.IgnoredVideos > 0 || !unplayable.isEmpty();
    return videoLeftOut ? 1 : status;
}

// One batch over the items; their durations on standard output, in order.
int TfrmMain::RunItems(const std::vector<std::unique_ptr<TBatchItem>>& items)
{
    QList<TBatchItem*> run;
    for (const std::unique_ptr<TBatchItem>& item : items)
        run << item.get();
    if (!frmConsole)
        frmConsole = new TfrmConsole(this);
    frmConsole->StartBatch(run, this);
    for (const TBatchItem* item : run)
        PrintLine(stdout, QStringLiteral("Duration: %1 ms").arg(item->Duration));
    return BatchRunState().ErrorCount > 0 ? 1 : 0;
}
