#include "batch/VideoSteps.h"

#include "batch/BatchRunState.h"
#include "batch/OutputPlan.h"
#include "batch/ThumbSpacing.h"
#include "batch/uLibBatchMode.h"
#include "core/uLibPivex.h"
#include "session/FrameChooser.h"
#include "session/GraphSeeking.h"
#include "session/TfrmMainParent.h"

#include <QFileInfo>
#include <algorithm>

namespace batch {

namespace {

const QString SeekFailedText = QStringLiteral("Unable to seek in file. Make sure video file is seekable.");
constexpr int64_t kMaxChoiceMs = 2000;  // a better frame further away is another moment of the video

// hh:mm:ss.mmm
QString ClockTime(int64_t ms)
{
    return core::formatSplitTime(SplitMilliseconds(ms));
}

}  // namespace

VideoSteps::VideoSteps(RunObserver& observer, const OutputPlan& plan) : observer_(observer), plan_(plan) {}

void VideoSteps::setItem(TBatchItem* item, int32_t index)
{
    Item = item;
    ItemIndex = index;
}

Progress VideoSteps::CurrentProgress() const
{
    return {ItemIndex, CurrentThumb, TotalThumbs, Item ? Item->VideoFile : QString()};
}

void VideoSteps::ShowStatus(const QString& text)
{
    observer_.statusShown(text, CurrentProgress());
}

void VideoSteps::ReportError(const QString& text)
{
    ++runState().ErrorCount;
    const Progress progress = CurrentProgress();
    observer_.errorReported(progress.videoFile.isEmpty() ? text : progress.videoFile + QStringLiteral(": ") + text,
                            progress);
}

void VideoSteps::UpdateProgress()
{
    observer_.progressChanged(CurrentProgress());
}

void VideoSteps::ProcessItem(TfrmMainParent& session, TBatchItem& item, int32_t index)
{
    session_ = &session;
    setItem(&item, index);
    CurrentThumb = 1;
    VideoFailed = false;
    EndReached = false;
    OpenStep();
    if (VideoOpened) {
        const ThumbSpacing spacing = ComputeThumbSpacing(*Item);
        if (spacing.SingleThumb)
            Item->ThumbCount = 1;
        StepMs = spacing.StepMs;
        TotalThumbs = spacing.TotalThumbs;
        UpdateProgress();
        while (CurrentThumb <= TotalThumbs && !runState().StopRequested && !VideoFailed) {
            ThumbStep();
            if (EndReached)
                break;
            if (CurrentThumb < TotalThumbs)
                SeekStep();
            ++CurrentThumb;
        }
    }
    // A video that did not open: the session has reported why, and the run goes on.
    session_ = nullptr;
    observer_.videoEnded(CurrentProgress());
}

void VideoSteps::OpenStep()
{
    VideoOpened = session_->OpenVideoFile(Item->VideoFile);
    if (!VideoOpened)
        return;
    Item->Duration = session_->GetDuration();
    if (Item->SkipFront > 0)
        session_->SkipMilliseconds(Item->SkipFront, 0);  // a failed front skip is not a failed video
}

void VideoSteps::ThumbStep()
{
    const QString fileName = ThumbFileName(*Item, CurrentThumb, TotalThumbs);
    if (const std::optional<QString> refusal = plan_.refusal(*Item, fileName)) {
        ReportError(*refusal);
        VideoFailed = true;
        return;
    }
    ShowStatus(QStringLiteral("Creating Thumbnail: ") + fileName);
    VideoFailed = !TakeFrame(fileName) || !session_->SaveThumb(fileName);
}

// The frame at the target, or with SmartFrames the best one a little after it; a moved one is said
// with its time, so the thumbnail can be found in the video.
bool VideoSteps::TakeFrame(const QString& fileName)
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
int64_t VideoSteps::TargetMs() const
{
    const int64_t target = Item->SkipFront + int64_t(CurrentThumb - 1) * StepMs;
    return std::min(target, std::max<int64_t>(0, Item->Duration - session::kMinEndMarginMs));
}

// At most 2 s after the target and half the way to the next one; never into the back skip.
int64_t VideoSteps::ChoiceWindowMs() const
{
    const int64_t end = Item->Duration - std::max<int64_t>(Item->SkipBack, session::kMinEndMarginMs);
    int64_t window = std::min<int64_t>(kMaxChoiceMs, end - TargetMs());
    if (CurrentThumb < TotalThumbs)
        window = std::min(window, StepMs / 2);
    return std::max<int64_t>(window, 0);
}

void VideoSteps::SeekStep()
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

}  // namespace batch
