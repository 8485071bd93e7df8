#pragma once

#include "batch/BatchRunState.h"
#include "batch/OutputPlan.h"
#include "batch/RunObserver.h"
#include "batch/SessionSource.h"
#include "core/uLibPivex.h"

#include <QList>
#include <QString>
#include <QThread>
#include <cstdint>
#include <memory>
#include <vector>

class TBatchItem;

// The batch worker: sequences the steps of a run over the session its source makes, and computes
// the spacing. The session lives on the thread that runs the body: the worker's own thread when the
// run is started (the window stays free meanwhile), or the caller's when the body is executed there
// (the command line). What the run does reaches its observer as it happens. The worker points the
// message route at itself for the length of the run, so the session's messages become counted error
// lines.
class TCreateThumbsThread : public QThread, public core::MessageTarget {
    Q_OBJECT
public:
    // The items, observer and source are borrowed and must outlive the worker.
    TCreateThumbsThread(batch::RunObserver& observer, const QList<TBatchItem*>& items, batch::SessionSource& sessions);
    ~TCreateThumbsThread() override;

    // Starts the body on the worker's own thread; the worker deletes itself once it has ended.
    void Start();
    // The whole run on the calling thread, including its end.
    void RunHere();

    // Either thread.
    void ShowStatus(const QString& text);
    void ReportError(const QString& text);
    virtual void UpdateProgress();

    void showMessageText(const QString& text) override { ReportError(text); }

    // After the run: whether the item was left out before anything was written.
    bool WasLeftOut(const TBatchItem* item) const;

protected:
    void run() override { Execute(); }

private:
    void Execute();
    void PlanOutputs();
    void ProcessItem();
    void OpenStep();
    void ThumbStep();
    void SeekStep();
    bool TakeFrame(const QString& fileName);
    int64_t TargetMs() const;
    int64_t ChoiceWindowMs() const;
    void EndRun();
    void WorkerEnded();
    batch::Progress CurrentProgress() const;

    batch::RunObserver& observer_;
    batch::SessionSource& sessions_;
    TfrmMainParent* session_ = nullptr;  // while the body runs
    std::unique_ptr<batch::OutputPlan> plan_;
    std::vector<const TBatchItem*> leftOut_;

    int32_t CurrentThumb = 1;
    int32_t TotalThumbs = 0;
    int64_t StepMs = 0;
    int64_t MovedMs = 0;  // how far past its target the last thumbnail's choice left the position
    TBatchItem* Item = nullptr;
    QList<TBatchItem*> Items;
    int32_t ItemIndex = 0;
    bool VideoFailed = false;
    bool EndReached = false;
    bool VideoOpened = false;
};
