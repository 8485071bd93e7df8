// The command-line batch against the ffmpeg command line, side by side: `skorrel -thumbs 20` on a
// 120 s 1920 x 1080 H.264 clip with 10 s groups of pictures, and the same 20 exact frames taken by one
// `ffmpeg -ss T -i clip -frames:v 1 -vf scale=250:-1:flags=lanczos -q:v 2 out.jpg` per thumbnail.
// Both run as processes, as a user would run them; every thumbnail's frame number is checked.
// Three clips: one cheap to decode (a fast preset, the top half a still pattern), one as expensive
// as real footage (full-frame motion with grain, the medium preset, an AAC track), and testsrc2 at
// the medium preset without grain, where decoding is cheaper and what each thumbnail costs besides
// decoding weighs more. Both sides' CPU time is reported beside their wall time.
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

constexpr int kThumbs = 20;
constexpr int64_t kDurationMs = 120'000;
constexpr int kFps = 25;

const QString kWork = QStringLiteral(SKORREL_BENCH_WORK);

const QString kSeconds = QString::number(kDurationMs / 1000);

BenchClip cheapClip()
{
    return {kWork + QStringLiteral("/bench_h264_1080p_square_gop250_120s.mkv"),
            QStringList{"-f", "lavfi", "-i", "color=c=black:s=4x4:r=25:d=" + kSeconds, "-f", "lavfi", "-i",
                        "testsrc2=s=1920x540:r=25:d=" + kSeconds, "-filter_complex",
                        "[0:v]" + patternFilter(1920, 540) + "[top];[1:v]format=yuv420p[bottom];[top][bottom]vstack",
                        "-c:v", "libx264", "-preset", "veryfast"}
                + groupOfPictures(250),
            QRectF(0, 0, 1, 0.5)};
}

BenchClip realisticClip()
{
    return cameraLikeClip(kWork + QStringLiteral("/bench_h264_1080p_medium_crf23_aac_120s.mkv"), {1920, 1080},
                          kDurationMs / 1000, 250);
}

// testsrc2 at 1920 x 1080, 25 frames a second, the frame number's pattern drawn over its top-left
// quarter; x264 medium at CRF 23, keyframes every 250 pictures, AAC at 128 kb/s, in Matroska.
BenchClip plainClip()
{
    return {kWork + QStringLiteral("/bench_testsrc2_1080p_medium_crf23_aac_120s.mkv"),
            QStringList{"-f", "lavfi", "-i", "color=c=black:s=4x4:r=25:d=" + kSeconds, "-f", "lavfi", "-i",
                        "testsrc2=s=1920x1080:r=25:d=" + kSeconds, "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=48000:duration=" + kSeconds, "-filter_complex",
                        "[0:v]" + patternFilter(960, 540) + "[pattern];[1:v][pattern]overlay=0:0,format=yuv420p[v]",
                        "-map", "[v]", "-map", "2:a", "-c:v", "libx264", "-preset", "medium", "-crf", "23", "-g", "250",
                        "-c:a", "aac", "-b:a", "128k"},
            QRectF(0, 0, 0.5, 0.5)};
}

// Where skorrel puts thumbnail k (from 0): the span split over 19 steps, the last one clamped to
// 100 ms before the end.
int64_t thumbTimeMs(int k)
{
    return std::min<int64_t>(k * (kDurationMs / (kThumbs - 1)), kDurationMs - 100);
}

int64_t expectedFrame(int k)
{
    return thumbTimeMs(k) * kFps / 1000;
}

// Thumbnails whose pattern shows the frame their time says.
int exactFrames(const QStringList& files, const QRectF& patternArea)
{
    int exact = 0;
    for (int k = 0; k < files.size(); ++k) {
        const QImage image = thumbs::readJpeg(files[k]);
        const QRect area(qRound(patternArea.x() * image.width()), qRound(patternArea.y() * image.height()),
                         qRound(patternArea.width() * image.width()), qRound(patternArea.height() * image.height()));
        if (framepattern::readFrameNumber(image, area) == expectedFrame(k))
            ++exact;
    }
    return exact;
}

Side runSkorrel(const BenchClip& clip, const QString& ini, const QStringList& options = {})
{
    const QString out = freshFolder(kWork, QStringLiteral("skorrel"));
    const ProcessRun run = runProcess(QStringList{SKORREL_BINARY} + options + QStringList{"-thumbs", QString::number(kThumbs), clip.file, out},
                                      {"SKORREL_INI=" + ini.toStdString()});
    QStringList files;
    for (const QString& name : QDir(out).entryList({"*.jpg"}, QDir::Files, QDir::Name))
        files << out + QLatin1Char('/') + name;
    Side side;
    side.add(run);
    side.exact = exactFrames(files, clip.patternArea);
    return side;
}

Side runFfmpegLoop(const BenchClip& clip)
{
    const QString out = freshFolder(kWork, QStringLiteral("ffmpeg"));
    Side side;
    QStringList files;
    for (int k = 0; k < kThumbs; ++k) {
        const QString file = out + QStringLiteral("/out%1.jpg").arg(k + 1, 2, 10, QLatin1Char('0'));
        // ffmpeg keeps the first frame at or after -ss: give it the start of the frame on screen.
        const double frameStart = static_cast<double>(expectedFrame(k)) / kFps;
        const ProcessRun run = runProcess({"ffmpeg", "-hide_banner", "-y", "-ss", QString::number(frameStart, 'f', 3),
                                           "-i", clip.file, "-frames:v", "1", "-vf", "scale=250:-1:flags=lanczos",
                                           "-q:v", "2", file});
        side.add(run);
        files << file;
    }
    side.exact = exactFrames(files, clip.patternArea);
    return side;
}

QString writeSettings()
{
    const QString ini = kWork + QStringLiteral("/Skorrel.ini");
    QFile settings(ini);
    settings.open(QIODevice::WriteOnly | QIODevice::Truncate);
    settings.write("[Setup]\nTrimthumb=0\nCropthumb=0\n");  // the same 250-wide picture as ffmpeg's
    return ini;
}

// Each round runs skorrel and then the ffmpeg loop, so both see the same machine load; the time
// reported is skorrel's, the counters hold both sides and the median of the rounds' ratios.
void BM_BatchThumbs20SideBySide(benchmark::State& state, BenchClip (*clipMaker)())
{
    const BenchClip clip = clipMaker();
    makeClip(clip);
    const QString ini = writeSettings();
    PairedRounds rounds;
    for (auto _ : state) {
        const Side skorrel = runSkorrel(clip, ini);
        const Side ffmpeg = runFfmpegLoop(clip);
        state.SetIterationTime(skorrel.seconds);
        rounds.add(skorrel, ffmpeg);
        std::printf("%s round %zu: skorrel %.2f s, %.2f s CPU (%d/%d frames exact, peak %ld MB), ffmpeg loop %.2f s, "
                    "%.2f s CPU (%d/%d exact): %.2fx\n",
                    qPrintable(QFileInfo(clip.file).fileName()), rounds.count(), skorrel.seconds, skorrel.cpuSeconds,
                    skorrel.exact, kThumbs, skorrel.peakKb / 1024, ffmpeg.seconds, ffmpeg.cpuSeconds, ffmpeg.exact, kThumbs,
                    rounds.lastRatio());
        if (skorrel.exact != kThumbs)
            state.SkipWithError("a skorrel thumbnail does not show the frame its time says");
    }
    rounds.report(state, "ffmpeg_loop");  // goal: a median ratio of 2.2 or more on the realistic and plain clips
}

// What -smart costs where every target is already a good frame, as in most footage: the frame after
// each target is looked at too. Paired rounds without and with it; goal: no more than 30 % slower.
void BM_SmartFramesCost(benchmark::State& state)
{
    const BenchClip clip = realisticClip();
    makeClip(clip);
    const QString ini = writeSettings();
    std::vector<double> ratios;
    for (auto _ : state) {
        const Side plain = runSkorrel(clip, ini);
        const Side smart = runSkorrel(clip, ini, {"-smart"});
        state.SetIterationTime(smart.seconds);
        ratios.push_back(smart.seconds / plain.seconds);
        std::printf("smart frames round %zu: without %.2f s, with %.2f s (%d/%d at their targets, peak %ld MB): %.2fx\n",
                    ratios.size(), plain.seconds, smart.seconds, smart.exact, kThumbs, smart.peakKb / 1024, ratios.back());
        if (smart.exact != kThumbs)
            state.SkipWithError("-smart moved a thumbnail off a good frame");
    }
    state.counters["median_cost_ratio"] = median(ratios);  // with over without; goal: 1.3 or less
}

}  // namespace

BENCHMARK(BM_SmartFramesCost)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();
BENCHMARK_CAPTURE(BM_BatchThumbs20SideBySide, cheap_clip, cheapClip)->Unit(benchmark::kSecond)->Iterations(5)->UseManualTime();
BENCHMARK_CAPTURE(BM_BatchThumbs20SideBySide, realistic_clip, realisticClip)
    ->Unit(benchmark::kSecond)->Iterations(5)->UseManualTime();
BENCHMARK_CAPTURE(BM_BatchThumbs20SideBySide, plain_clip, plainClip)->Unit(benchmark::kSecond)->Iterations(5)->UseManualTime();

BENCHMARK_MAIN();
