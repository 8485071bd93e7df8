#pragma once

#include "batch/BatchRunState.h"
#include "batch/MemoryBudget.h"
#include "batch/OutputPlan.h"
#include "batch/RunObserver.h"
#include "batch/SessionSource.h"
#include "batch/VideoSteps.h"
#include "core/uLibPivex.h"

#include <QList>
#include <QString>
#include <QThread>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class TBatchItem;

// The batch worker: plans the run's files, then walks its videos, up to `jobs` at once, each
// through a session its source makes on the thread that drives that video. The run starts on the
// worker's own thread when started (the window stays free meanwhile), or on the caller's when the
// body is executed there (the command line); further videos at once get threads of their own. What
// the run does reaches its observer as it happens. The worker points the message route at itself
// for the length of the run, so the sessions' messages become counted error lines of their videos.
class TCreateThumbsThread : public QThread, public core::MessageTarget {
    Q_OBJECT
public:
    // The items, observer and source are borrowed and must outlive the worker.
    TCreateThumbsThread(batch::RunObserver& observer, const QList<TBatchItem*>& items, batch::SessionSource& sessions,
                        int jobs = 1);
    ~TCreateThumbsThread() override;

    // Starts the body on the worker's own thread; the worker deletes itself once it has ended.
    void Start();
    // The whole run on the calling thread, including its end.
    void RunHere();

    // Either thread: what concerns the run rather than one of its videos.
    void ShowStatus(const QString& text);
    void ReportError(const QString& text);
    virtual void UpdateProgress();

    // From the thread of the video it concerns.
    void showMessageText(const QString& text) override;

    // After the run: whether the item was left out before anything was written.
    bool WasLeftOut(const TBatchItem* item) const;

protected:
    void run() override { Execute(); }

private:
    void Execute();
    void PlanOutputs();
    struct NextVideo {
        int32_t index;
        int decoderThreads;
    };

    void runVideos();
    std::optional<NextVideo> takeNextItem();
    void EndRun();
    void WorkerEnded();

    batch::RunObserver& observer_;
    batch::SessionSource& sessions_;
    std::unique_ptr<batch::OutputPlan> plan_;
    std::unique_ptr<batch::VideoSteps> runSteps_;  // the planning's reports and the closing status
    const QList<TBatchItem*> Items;
    const int jobs_;
    int drivers_ = 1;  // threads walking the videos, this one included
    std::unique_ptr<batch::MemoryBudget> budget_;

    std::mutex mutex_;  // guards what the drivers share below
    int32_t nextIndex_ = 0;
    int32_t videosLeft_ = 0;  // not yet taken by a driver
    int32_t running_ = 0;     // taken and not yet done
    std::vector<std::pair<const QThread*, batch::VideoSteps*>> driverSteps_;
};
