#pragma once

#include "batch/RunObserver.h"

#include <QString>
#include <cstdint>

class TBatchItem;
class TfrmMainParent;

namespace batch {

class OutputPlan;

// The steps of one video through a session: open, the spacing, then a thumbnail and a seek at a
// time until the video is done, fails or the run stops. One driver of a run walks its videos with
// one of these, on the thread that owns its session; what the steps do reaches the run's observer,
// each error line prefixed with the video it concerns and counted.
class VideoSteps {
public:
    VideoSteps(RunObserver& observer, const OutputPlan& plan);

    // Every step of `item`, video `index` of the run, through `session`.
    void ProcessItem(TfrmMainParent& session, TBatchItem& item, int32_t index);
    // The video the next reports concern; none before the first.
    void setItem(TBatchItem* item, int32_t index);

    void ShowStatus(const QString& text);
    void ReportError(const QString& text);
    void UpdateProgress();
    Progress CurrentProgress() const;

private:
    void OpenStep();
    void ThumbStep();
    void SeekStep();
    bool TakeFrame(const QString& fileName);
    int64_t TargetMs() const;
    int64_t ChoiceWindowMs() const;

    RunObserver& observer_;
    const OutputPlan& plan_;
    TfrmMainParent* session_ = nullptr;  // while a video is processed

    int32_t CurrentThumb = 1;
    int32_t TotalThumbs = 0;
    int64_t StepMs = 0;
    int64_t MovedMs = 0;  // how far past its target the last thumbnail's choice left the position
    TBatchItem* Item = nullptr;
    int32_t ItemIndex = 0;
    bool VideoFailed = false;
    bool EndReached = false;
    bool VideoOpened = false;
};

}  // namespace batch
