#include "batch/CreateThumbsThread.h"

#include "batch/BatchRunState.h"
#include "batch/ThumbSpacing.h"
#include "batch/uLibBatchMode.h"

namespace {

const QString SeekFailedText = QStringLiteral("Unable to seek in file. Make sure video file is seekable.");

}  // namespace

TCreateThumbsThread::TCreateThumbsThread(batch::RunObserver& observer, const QList<TBatchItem*>& items,
                                         batch::SessionSource& sessions)
    : Observer(observer), Sessions(sessions), Items(items)
{
    SetMessageRoute(this);
    BatchRunState().StopRequested = false;
    BatchRunState().ErrorCount = 0;
    BatchRunState().ActiveWorker = this;
}

TCreateThumbsThread::~TCreateThumbsThread()
{
    wait();  // already ended when deleted through WorkerEnded; a no-op then
}

void TCreateThumbsThread::Start()
{
    connect(this, &QThread::finished, this, &TCreateThumbsThread::WorkerEnded);
    start();
}

void TCreateThumbsThread::RunHere()
{
    Execute();
    EndRun();
}

batch::Progress TCreateThumbsThread::CurrentProgress() const
{
    return {ItemIndex, CurrentThumb, TotalThumbs, Item ? Item->VideoFile : QString()};
}

void TCreateThumbsThread::ShowStatus(const QString& text)
{
    Observer.statusShown(text, CurrentProgress());
}

void TCreateThumbsThread::ReportError(const QString& text)
{
    ++BatchRunState().ErrorCount;
    const batch::Progress progress = CurrentProgress();
    Observer.errorReported(progress.videoFile.isEmpty() ? text : progress.videoFile + QStringLiteral(": ") + text,
                           progress);
}

void TCreateThumbsThread::UpdateProgress()
{
    Observer.progressChanged(CurrentProgress());
}

void TCreateThumbsThread::Execute()
{
    // Made, driven and destroyed on this thread.
    const std::unique_ptr<TfrmMainParent> session = Sessions.createSession();
    Session = session.get();
    Observer.runStarted();
    for (ItemIndex = 0; ItemIndex < Items.size(); ++ItemIndex) {
        Item = Items[ItemIndex];
        ProcessItem();
        if (BatchRunState().StopRequested)
            break;
    }
    Observer.runStopped();
    Session = nullptr;
}

void TCreateThumbsThread::ProcessItem()
{
    CurrentThumb = 1;
    VideoFailed = false;
    EndReached = false;
    OpenStep();
    if (!VideoOpened)
        return;  // the session has reported why; the run goes on
    const TThumbSpacing spacing = ComputeThumbSpacing(*Item);
    if (spacing.SingleThumb)
        Item->ThumbCount = 1;
    StepMs = spacing.StepMs;
    TotalThumbs = spacing.TotalThumbs;
    UpdateProgress();
    while (CurrentThumb <= TotalThumbs && !BatchRunState().StopRequested && !VideoFailed) {
        ThumbStep();
        if (EndReached)
            break;
        if (CurrentThumb < TotalThumbs)
            SeekStep();
        ++CurrentThumb;
    }
}

void TCreateThumbsThread::OpenStep()
{
    VideoOpened = Session && Session->OpenVideoFile(Item->VideoFile);
    if (!VideoOpened)
        return;
    Item->Duration = Session->GetDuration();
    if (Item->SkipFront > 0)
        Session->SkipMilliseconds(Item->SkipFront, 0);  // a failed front skip is not a failed video
}

void TCreateThumbsThread::ThumbStep()
{
    const QString fileName = ThumbFileName(*Item, CurrentThumb, TotalThumbs);
    ShowStatus(QStringLiteral("Creating Thumbnail: ") + fileName);
    VideoFailed = !Session->TakeSnapshot() || !Session->SaveThumb(fileName);
}

void TCreateThumbsThread::SeekStep()
{
    // A step below 1 ms cannot move: say so rather than blame the file's seeking.
    if (StepMs < 1) {
        const int64_t span = Item->Duration - (Item->SkipFront + Item->SkipBack);
        ReportError(QStringLiteral("%1 thumbnails do not fit in %2 ms: they would lie less than 1 ms apart.")
                        .arg(TotalThumbs)
                        .arg(span));
        VideoFailed = true;
        return;
    }
    switch (Session->SkipMilliseconds(StepMs, 0)) {
    case TSkipResult::Failed:
        ReportError(SeekFailedText);
        VideoFailed = true;
        break;
    case TSkipResult::Clamped:
        EndReached = true;
        break;
    case TSkipResult::Moved:
        break;
    }
}

// On the thread that started the run, once the body has returned.
void TCreateThumbsThread::EndRun()
{
    BatchRunState().StopRequested = true;
    ShowStatus(QStringLiteral("done"));
    BatchRunState().ActiveWorker = nullptr;
    if (CurrentMessageRoute() == this)
        ClearMessageRoute();
    Sessions.runEnded();
    Observer.runEnded();
}

void TCreateThumbsThread::WorkerEnded()
{
    EndRun();
    deleteLater();
}

#include "moc_CreateThumbsThread.cpp"
