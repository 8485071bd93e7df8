// A video library in one run: `skorrel -thumbs 4` over twelve 10 s 1280 x 720 H.264 clips with sound
// (2 s groups of pictures, two B-frames, grain and full-frame motion as in real footage), the videos
// taken several at once as the run decides, beside `ffmpegthumbnailer -s 250 -t P` four times per
// clip, as a shell loop would run it. Paired rounds; every skorrel thumbnail's frame is checked.
#include "BenchClips.h"
#include "PairedRounds.h"
#include "ProcessRun.h"
#include "fixtures/FramePattern.h"
#include "thumbs/JpegIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int kClips = 12;
constexpr int kThumbs = 4;
constexpr int64_t kDurationMs = 10'000;
constexpr int kFps = 25;

const QString kWork = QStringLiteral(SKORREL_BENCH_WORK);

// One clip encoded once; the library holds copies of it under twelve names.
BenchClip libraryClip()
{
    BenchClip clip = cameraLikeClip(kWork + QStringLiteral("/library_720p_gop50.mkv"), {1280, 720}, kDurationMs / 1000, 50);
    // Two B-frames, as most cameras and phones write.
    const qsizetype bframes = clip.inputsAndEncode.indexOf(QStringLiteral("-bf"));
    clip.inputsAndEncode[bframes + 1] = QStringLiteral("2");
    return clip;
}

QStringList makeLibrary(const BenchClip& clip)
{
    QStringList videos;
    for (int n = 1; n <= kClips; ++n) {
        videos << kWork + QStringLiteral("/library/video%1.mkv").arg(n, 2, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(videos.last())) {
            QDir().mkpath(QFileInfo(videos.last()).path());
            QFile::copy(clip.file, videos.last());
        }
    }
    return videos;
}

// Where skorrel puts thumbnail k (from 0) of a 10 s clip: the span split over three steps, the
// last one 100 ms before the end.
int64_t expectedFrame(int k)
{
    return std::min<int64_t>(k * (kDurationMs / (kThumbs - 1)), kDurationMs - 100) * kFps / 1000;
}

Side runSkorrel(const QStringList& videos, const QRectF& patternArea, const QStringList& options)
{
    const QString out = freshFolder(kWork, QStringLiteral("skorrel"));
    const QString ini = kWork + QStringLiteral("/Skorrel.ini");
    QFile settings(ini);
    settings.open(QIODevice::WriteOnly | QIODevice::Truncate);
    settings.write("[Setup]\nTrimthumb=0\nCropthumb=0\n");
    settings.close();
    const ProcessRun run = runProcess(QStringList{SKORREL_BINARY} + options + QStringList{"-thumbs", QString::number(kThumbs)}
                                          + videos + QStringList{out},
                                      {"SKORREL_INI=" + ini.toStdString()});
    Side side;
    side.add(run);
    for (const QString& video : videos) {
        for (int k = 0; k < kThumbs; ++k) {
            const QImage image = thumbs::readJpeg(QStringLiteral("%1/%2%3.jpg").arg(out, QFileInfo(video).completeBaseName()).arg(k + 1));
            const QRect area(0, 0, qRound(patternArea.width() * image.width()), qRound(patternArea.height() * image.height()));
            side.exact += framepattern::readFrameNumber(image, area) == expectedFrame(k) ? 1 : 0;
        }
    }
    return side;
}

Side runThumbnailerLoop(const QStringList& videos)
{
    const QString out = freshFolder(kWork, QStringLiteral("ffmpegthumbnailer"));
    Side side;
    for (const QString& video : videos) {
        for (int k = 0; k < kThumbs; ++k) {
            const int percent = std::min(99, k * 100 / (kThumbs - 1));
            const QString file = QStringLiteral("%1/%2_%3.jpg").arg(out, QFileInfo(video).completeBaseName()).arg(k + 1);
            side.add(runProcess({"ffmpegthumbnailer", "-s", "250", "-t", QString::number(percent), "-i", video, "-o", file}));
        }
    }
    return side;
}

// Each round runs skorrel and then the loop, so both see the same machine load; the time reported
// is skorrel's, the counters hold both sides and the median of the rounds' ratios.
void BM_LibraryThumbs4(benchmark::State& state, QStringList options)
{
    const BenchClip clip = libraryClip();
    makeClip(clip);
    const QStringList videos = makeLibrary(clip);
    PairedRounds rounds;
    for (auto _ : state) {
        const Side skorrel = runSkorrel(videos, clip.patternArea, options);
        const Side loop = runThumbnailerLoop(videos);
        state.SetIterationTime(skorrel.seconds);
        rounds.add(skorrel, loop);
        std::printf("library round %zu %s: skorrel %.2f s, %.2f s CPU (%d/%d frames exact, peak %ld MB); "
                    "ffmpegthumbnailer loop %.2f s, %.2f s CPU: %.2fx\n",
                    rounds.count(), qPrintable(options.join(' ')), skorrel.seconds, skorrel.cpuSeconds, skorrel.exact,
                    kClips * kThumbs, skorrel.peakKb / 1024, loop.seconds, loop.cpuSeconds, rounds.lastRatio());
        if (skorrel.exact != kClips * kThumbs)
            state.SkipWithError("a skorrel thumbnail does not show the frame its time says");
    }
    rounds.report(state, "loop");  // goal: a median ratio of 2 or more, a peak under 250 MB
}

}  // namespace

// As a user runs it (one video per core), and one at a time for comparison.
BENCHMARK_CAPTURE(BM_LibraryThumbs4, videos_at_once, QStringList())->Unit(benchmark::kSecond)->Iterations(5)->UseManualTime();
BENCHMARK_CAPTURE(BM_LibraryThumbs4, one_at_a_time, QStringList{"-j", "1"})
    ->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();

BENCHMARK_MAIN();
