#include "batch/CreateThumbsThread.h"

#include "batch/BatchJobs.h"
#include "batch/BatchRunState.h"
#include "batch/uLibBatchMode.h"
#include "platform/FreedMemory.h"

#include <algorithm>

TCreateThumbsThread::TCreateThumbsThread(batch::RunObserver& observer, const QList<TBatchItem*>& items,
                                         batch::SessionSource& sessions, int jobs)
    : observer_(observer), sessions_(sessions), Items(items), jobs_(std::max(1, jobs))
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

void TCreateThumbsThread::ShowStatus(const QString& text)
{
    runSteps_->ShowStatus(text);
}

void TCreateThumbsThread::ReportError(const QString& text)
{
    runSteps_->ReportError(text);
}

void TCreateThumbsThread::UpdateProgress()
{
    runSteps_->UpdateProgress();
}

// A message belongs to the video whose thread reports it; the planning's to the video planned.
void TCreateThumbsThread::showMessageText(const QString& text)
{
    batch::VideoSteps* steps = runSteps_.get();
    {
        const std::lock_guard lock(mutex_);
        const auto driver = std::find_if(driverSteps_.begin(), driverSteps_.end(),
                                         [](const auto& entry) { return entry.first == QThread::currentThread(); });
        if (driver != driverSteps_.end())
            steps = driver->second;
    }
    steps->ReportError(text);
}

void TCreateThumbsThread::Execute()
{
    observer_.runStarted();
    PlanOutputs();
    drivers_ = std::clamp<int>(videosLeft_, 1, std::min(jobs_, sessions_.sessionsAtOnce()));
    budget_ = std::make_unique<batch::MemoryBudget>(batch::MemoryBudget::forSessions(drivers_));
    // Qt threads: a session's graph starts timers on the thread that drives it.
    std::vector<std::unique_ptr<QThread>> others;
    for (int i = 1; i < drivers_; ++i) {
        others.emplace_back(QThread::create([this] { runVideos(); }));
        others.back()->start();
    }
    runVideos();
    for (const std::unique_ptr<QThread>& other : others)
        other->wait();
    observer_.runStopped();
}

// Every video's thumbnails are named before the first one is written; a video whose names clash
// with the run's is left out, the others run.
void TCreateThumbsThread::PlanOutputs()
{
    plan_ = std::make_unique<batch::OutputPlan>(Items);
    runSteps_ = std::make_unique<batch::VideoSteps>(observer_, *plan_);
    for (int32_t index = 0; index < Items.size(); ++index) {
        runSteps_->setItem(Items.at(index), index);
        if (const std::optional<QString> problem = plan_->claim(*Items.at(index))) {
            ReportError(*problem);
            observer_.videoEnded(runSteps_->CurrentProgress());
        }
    }
    runSteps_->setItem(nullptr, 0);
    videosLeft_ = int32_t(std::count_if(Items.begin(), Items.end(), [&](const TBatchItem* item) { return plan_->claimed(item); }));
}

bool TCreateThumbsThread::WasLeftOut(const TBatchItem* item) const
{
    return plan_ && !plan_->claimed(item);
}

// One driver: the videos in the run's order, each as its share of the memory allows, through a
// session of its own that is gone before the share is given back.
void TCreateThumbsThread::runVideos()
{
    batch::VideoSteps steps(observer_, *plan_);
    {
        const std::lock_guard lock(mutex_);
        driverSteps_.emplace_back(QThread::currentThread(), &steps);
    }
    while (const std::optional<NextVideo> next = takeNextItem()) {
        TBatchItem& item = *Items.at(next->index);
        {
            const batch::MemoryBudget::Share share(*budget_, batch::MemoryBudget::costOf(item.videoSize));
            std::unique_ptr<TfrmMainParent> session = sessions_.createSession(next->decoderThreads);
            steps.ProcessItem(*session, item, next->index);
            session.reset();
            platform::returnFreedMemory();  // before the share goes to a video on another thread
        }
        const std::lock_guard lock(mutex_);
        --running_;
    }
    const std::lock_guard lock(mutex_);
    std::erase_if(driverSteps_, [&](const auto& entry) { return entry.second == &steps; });
}

// The next video in the run's order that was not left out; none once the run is stopped. Its
// decoder gets the cores shared among the videos that will run beside it, so the last ones get
// more; a single driver keeps the decoder's own choice.
std::optional<TCreateThumbsThread::NextVideo> TCreateThumbsThread::takeNextItem()
{
    const std::lock_guard lock(mutex_);
    while (nextIndex_ < Items.size() && WasLeftOut(Items.at(nextIndex_)))
        ++nextIndex_;
    if (batch::runState().StopRequested || nextIndex_ >= Items.size())
        return std::nullopt;
    --videosLeft_;
    ++running_;
    const int threads = drivers_ == 1 ? 0 : batch::decoderThreadsFor(std::min(drivers_, running_ + videosLeft_));
    return NextVideo{nextIndex_++, threads};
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
