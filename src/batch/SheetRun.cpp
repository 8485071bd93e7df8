/*
 * Makes one contact sheet per claimed item on the calling thread: run resets the error count,
 * points the message route at this object, names every output through planOutputs, then writes
 * sheets in order until a stop is asked. itemIndex_ is shared by planning, writing and progress,
 * so every status and error line names the video being handled at that moment. After the run it is
 * -1, so the final status carries no video.
 */
#include "batch/SheetRun.h"

#include "batch/BatchRunState.h"
#include "batch/ContactSheetFile.h"
#include "batch/ThumbSpacing.h"
#include "batch/uLibBatchMode.h"

#include <algorithm>

namespace batch {

SheetRun::SheetRun(RunObserver& observer, const QList<TBatchItem*>& items, session::ThumbnailSession& session,
                   const thumbs::SheetStyle& style, const SheetRequest& request)
    : observer_(observer), items_(items), session_(session), style_(style), request_(request)
{
}

SheetRun::~SheetRun() = default;

Progress SheetRun::progress() const
{
    // Out of range (-1 after the run) gives an empty video file, so error lines lose their prefix.
    const bool inVideo = itemIndex_ >= 0 && itemIndex_ < items_.size();
    return {itemIndex_, 1, 1, inVideo ? items_[itemIndex_]->VideoFile : QString()};
}

void SheetRun::showMessageText(const QString& text)
{
    // Each message routed here counts as an error, claim problems and refusals included.
    ++runState().ErrorCount;
    const Progress now = progress();
    observer_.errorReported(now.videoFile.isEmpty() ? text : now.videoFile + QStringLiteral(": ") + text, now);
}

void SheetRun::run()
{
    runState().ErrorCount = 0;
    core::setMessageRoute(this);
    observer_.runStarted();
    planOutputs();
    for (itemIndex_ = 0; itemIndex_ < items_.size() && !runState().StopRequested; ++itemIndex_) {
        if (plan_->claimed(items_[itemIndex_]))
            makeSheet(*items_[itemIndex_]);
    }
    // Set before the final status so "done" names no video.
    itemIndex_ = -1;
    observer_.runStopped();
    observer_.statusShown(QStringLiteral("done"), progress());
    // Cleared only if no other target replaced this one during the run.
    if (core::currentMessageRoute() == this)
        core::clearMessageRoute();
    observer_.runEnded();
}

// Every sheet is named before the first is written; a video whose sheet would clash is left out.
void SheetRun::planOutputs()
{
    plan_ = std::make_unique<OutputPlan>(items_);
    for (itemIndex_ = 0; itemIndex_ < items_.size(); ++itemIndex_) {
        // itemIndex_ walks with the loop, so each problem is prefixed with the item it concerns.
        if (const std::optional<QString> problem = plan_->claim(*items_[itemIndex_]))
            showMessageText(*problem);
    }
}

bool SheetRun::wasLeftOut(const TBatchItem* item) const
{
    // Before planning there is no plan, and nothing counts as left out.
    return plan_ && !plan_->claimed(item);
}

void SheetRun::makeSheet(TBatchItem& item)
{
    // Number 1 of 1 adds no number: Destination, "/", OutputName, ".jpg".
    const QString fileName = ThumbFileName(item, 1, 1);
    if (const std::optional<QString> refusal = plan_->refusal(item, fileName)) {
        showMessageText(*refusal);
        return;
    }
    observer_.statusShown(QStringLiteral("Creating Contact Sheet: ") + fileName, progress());
    writeContactSheet(session_, item, request_, style_, fileName);
}

}  // namespace batch
