#include "batch/CreateThumbsThread.h"

#include "batch/BatchRunState.h"
#include "batch/ThumbSpacing.h"
#include "batch/uLibBatchMode.h"
#include "session/FrameChooser.h"
#include "session/GraphSeeking.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString SeekFailedText = QStringLiteral("Unable to seek in file. Make sure video file is seekable.");
constexpr int64_t kMaxChoiceMs = 2000;  // a better frame further away is another moment of the video

// hh:mm:ss.mmm
QString ClockTime(int64_t ms)
{
    return core::formatSplitTime(SplitMilliseconds(ms));
}

}  // namespace

TCreateThumbsThread::TCreateThumbsThread(batch::RunObserver& observer, const QList<TBatchItem*>& items,
                                         batch::SessionSource& sessions)
    : observer_(observer), sessions_(sessions), Items(items)
{
    core::setMessageRoute(this);
    batch::runState().StopRequested = false;
    batch::runState().ErrorCount = 0;
    batch::runState().ActiveWorker = this;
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
    observer_.statusShown(text, CurrentProgress());
}

void TCreateThumbsThread::ReportError(const QString& text)
{
    ++batch::runState().ErrorCount;
    const batch::Progress progress = CurrentProgress();
    observer_.errorReported(progress.videoFile.isEmpty() ? text : progress.videoFile + QStringLiteral(": ") + text,
                           progress);
}

void TCreateThumbsThread::UpdateProgress()
{
    observer_.progressChanged(CurrentProgress());
}

void TCreateThumbsThread::Execute()
{
    // Made, driven and destroyed on this thread.
    const std::unique_ptr<TfrmMainParent> session = sessions_.createSession();
    session_ = session.get();
    observer_.runStarted();
    PlanOutputs();
    for (ItemIndex = 0; ItemIndex < Items.size(); ++ItemIndex) {
        Item = Items[ItemIndex];
        if (!WasLeftOut(Item))
            ProcessItem();
        if (batch::runState().StopRequested)
            break;
    }
    observer_.runStopped();
    session_ = nullptr;
}

// Every video's thumbnails are named before the first one is written; a video whose names clash
// with the run's is left out, the others run.
void TCreateThumbsThread::PlanOutputs()
{
    plan_ = std::make_unique<batch::OutputPlan>(Items);
    for (ItemIndex = 0; ItemIndex < Items.size(); ++ItemIndex) {
        Item = Items[ItemIndex];
        if (const std::optional<QString> problem = plan_->claim(*Item)) {
            ReportError(*problem);
            leftOut_.push_back(Item);
        }
    }
    ItemIndex = 0;
    Item = nullptr;
}

bool TCreateThumbsThread::WasLeftOut(const TBatchItem* item) const
{
    return std::find(leftOut_.begin(), leftOut_.end(), item) != leftOut_.end();
}

void TCreateThumbsThread::ProcessItem()
{
    CurrentThumb = 1;
    VideoFailed = false;
    EndReached = false;
    OpenStep();
    if (!VideoOpened)
        return;  // the session has reported why; the run goes on
    const batch::ThumbSpacing spacing = ComputeThumbSpacing(*Item);
    if (spacing.SingleThumb)
        Item->ThumbCount = 1;
    StepMs = spacing.StepMs;
    TotalThumbs = spacing.TotalThumbs;
    UpdateProgress();
    while (CurrentThumb <= TotalThumbs && !batch::runState().StopRequested && !VideoFailed) {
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
    VideoOpened = session_ && session_->OpenVideoFile(Item->VideoFile);
    if (!VideoOpened)
        return;
    Item->Duration = session_->GetDuration();
    if (Item->SkipFront > 0)
        session_->SkipMilliseconds(Item->SkipFront, 0);  // a failed front skip is not a failed video
}

void TCreateThumbsThread::ThumbStep()
{
    const QString fileName = ThumbFileName(*Item, CurrentThumb, TotalThumbs);
    if (const std::optional<QString> refusal = plan_->refusal(*Item, fileName)) {
        ReportError(*refusal);
        VideoFailed = true;
        return;
    }
    ShowStatus(QStringLiteral("Creating Thumbnail: ") + fileName);
    VideoFailed = !TakeFrame(fileName) || !session_->SaveThumb(fileName);
}

// The frame at the target, or with SmartFrames the best one a little after it; a moved one is said
// with its time, so the thumbnail can be found in the video.
bool TCreateThumbsThread::TakeFrame(const QString& fileName)
{
    MovedMs = 0;
    if (!Item->SmartFrames)
        return session_->TakeSnapshot();
    const int64_t window = ChoiceWindowMs();
    // Judging the last candidates looks a little further on, never to the next target.
    const int64_t lookBeyond = 2 * session::FrameChooser::kSampleMs;
    const int64_t reach = CurrentThumb < TotalThumbs ? std::min(StepMs, window + lookBeyond) : window;
    const SnapshotChoice choice = session_->takeChosenSnapshot(window, reach);
    MovedMs = choice.movedMs;
    if (choice.taken && choice.offsetMs > 0)
        ShowStatus(QStringLiteral("%1 at %2 (target %3)")
                       .arg(QFileInfo(fileName).fileName(), ClockTime(TargetMs() + choice.offsetMs), ClockTime(TargetMs())));
    return choice.taken;
}

// Where this thumbnail's frame would be without a choice.
int64_t TCreateThumbsThread::TargetMs() const
{
    const int64_t target = Item->SkipFront + int64_t(CurrentThumb - 1) * StepMs;
    return std::min(target, std::max<int64_t>(0, Item->Duration - session::kMinEndMarginMs));
}

// At most 2 s after the target and half the way to the next one; never into the back skip.
int64_t TCreateThumbsThread::ChoiceWindowMs() const
{
    const int64_t end = Item->Duration - std::max<int64_t>(Item->SkipBack, session::kMinEndMarginMs);
    int64_t window = std::min<int64_t>(kMaxChoiceMs, end - TargetMs());
    if (CurrentThumb < TotalThumbs)
        window = std::min(window, StepMs / 2);
    return std::max<int64_t>(window, 0);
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
    switch (session_->SkipMilliseconds(StepMs - MovedMs, 0)) {
    case media::SkipResult::Failed:
        ReportError(SeekFailedText);
        VideoFailed = true;
        break;
    case media::SkipResult::PicturesEnded:
        VideoFailed = true;  // the session has said where the pictures end
        break;
    case media::SkipResult::Clamped:
        EndReached = true;
        break;
    case media::SkipResult::Moved:
        break;
    }
}

// On the thread that started the run, once the body has returned.
void TCreateThumbsThread::EndRun()
{
    batch::runState().StopRequested = true;
    ShowStatus(QStringLiteral("done"));
    batch::runState().ActiveWorker = nullptr;
    if (core::currentMessageRoute() == this)
        core::clearMessageRoute();
    sessions_.runEnded();
    observer_.runEnded();
}

void TCreateThumbsThread::WorkerEnded()
{
    EndRun();
    deleteLater();
}

#include "moc_CreateThumbsThread.cpp"
