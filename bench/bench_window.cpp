// The window while a batch from it seeks through a long 1080p clip (120 s, 10 s groups of pictures,
// x264 medium, AAC): how late the window's own events run, and how soon Stop is answered. The run's
// steps go on the worker's thread; the window's thread only shows what they did.
#include "BenchClips.h"
#include "OffscreenBenchmarkMain.h"
#include "app/BatchWindows.h"
#include "app/ufrmMain.h"
#include "batch/BatchRunState.h"
#include "batch/uLibBatchMode.h"
#include "media/GraphDescription.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

const QString kWork = QStringLiteral(SKORREL_BENCH_WORK);

// Runs the event loop until `done` holds, ticking every 5 ms; the longest wait between two ticks is
// the longest the window could not answer.
double longestStallMs(const std::function<bool()>& done)
{
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6 - 5);
        sinceTick.restart();
    });
    sinceTick.start();
    tick.start();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return longest;
}

void BM_WindowDuringABatch(benchmark::State& state)
{
    const BenchClip clip = cameraLikeClip(kWork + QStringLiteral("/bench_h264_1080p_medium_crf23_aac_120s.mkv"),
                                          {1920, 1080}, 120, 250);
    makeClip(clip);
    media::registerGraphComponents();
    QTemporaryDir settings;
    qputenv("SKORREL_INI", settings.filePath(QStringLiteral("Skorrel.ini")).toLocal8Bit());
    double stall = 0;
    double stopAnswer = 0;
    for (auto _ : state) {
        QTemporaryDir out;
        TfrmMain window;
        window.SetShowRenderMessage(false);
        app::BatchWindows batchWindows(window);
        TBatchItem item;
        item.VideoFile = clip.file;
        item.Destination = out.path();
        item.SetOutputName(QStringLiteral("*"));
        item.ThumbCount = 20;
        QElapsedTimer run;
        run.start();
        batchWindows.Console().show();
        batchWindows.Console().BeginBatch({&item}, window);
        // Half the run with the window watched, then Stop: how long until the console says so.
        stall = std::max(stall, longestStallMs([&] { return item.ThumbCount > 0 && run.elapsed() > 3000; }));
        QElapsedTimer answer;
        answer.start();
        batchWindows.Console().btnStop->click();
        stopAnswer = std::max(stopAnswer, answer.nsecsElapsed() / 1e6);
        stall = std::max(stall, longestStallMs([] { return batch::runState().ActiveWorker == nullptr; }));
        state.SetIterationTime(run.nsecsElapsed() / 1e9);
    }
    state.counters["longest_stall_ms"] = stall;  // target: under 100 on a quiet machine
    state.counters["stop_answered_ms"] = stopAnswer;
    std::printf("window during a batch: longest stall %.1f ms, Stop answered in %.1f ms\n", stall, stopAnswer);
}

}  // namespace

BENCHMARK(BM_WindowDuringABatch)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
