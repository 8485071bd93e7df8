// The file manager's thumbnailer beside ffmpegthumbnailer, side by side: `skorrel-thumbnailer -s 256`
// and `ffmpegthumbnailer -s 256` on the same clips, each as a process the way a file manager starts it.
// The clips are as expensive as real footage: full-frame motion, a medium encoder preset, sound.
#include "ProcessRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const QString kWork = QStringLiteral(SKORREL_BENCH_WORK);

struct BenchClip {
    const char* name;
    QStringList encode;  // ffmpeg's arguments after the inputs, before the output file
    const char* video;   // the lavfi picture source
};

const QString kTone = QStringLiteral("sine=frequency=440:sample_rate=48000:duration=60");

const BenchClip kClips[] = {
    {"h264_1080p.mkv",
     {"-c:v", "libx264", "-preset", "medium", "-crf", "23", "-g", "250", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "128k"},
     "testsrc2=s=1920x1080:r=25:d=60"},
    {"mpeg4_720p.avi",
     {"-c:v", "mpeg4", "-q:v", "4", "-g", "250", "-bf", "2", "-c:a", "libmp3lame", "-b:a", "128k"},
     "testsrc2=s=1280x720:r=25:d=60"},
    // A 2.39:1 film in a 16:9 frame: black bars above and below.
    {"letterbox_1080p.mp4",
     {"-vf", "pad=1920:1080:0:138:black", "-c:v", "libx264", "-preset", "medium", "-crf", "23", "-g", "250",
      "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "128k"},
     "testsrc2=s=1920x804:r=25:d=60"},
};

QString makeClip(const BenchClip& clip)
{
    const QString path = kWork + QLatin1Char('/') + QString::fromLatin1(clip.name);
    if (QFileInfo(path).size() > 0)
        return path;
    QDir().mkpath(kWork);
    std::fprintf(stderr, "making %s (once; a minute or two)\n", qPrintable(path));
    const QString part = kWork + QStringLiteral("/part-") + QString::fromLatin1(clip.name);
    runProcess(QStringList{"ffmpeg", "-hide_banner", "-y", "-f", "lavfi", "-i", QString::fromLatin1(clip.video), "-f",
                           "lavfi", "-i", kTone, "-shortest"}
               + clip.encode + QStringList{part});
    QFile::rename(part, path);
    return path;
}

// Each round runs both programs on the clip, one after the other, so both see the same load.
void BM_ThumbnailerSideBySide(benchmark::State& state, const BenchClip& clip)
{
    const QString video = makeClip(clip);
    const QString ours = kWork + QStringLiteral("/skorrel.png");
    const QString theirs = kWork + QStringLiteral("/ffmpegthumbnailer.png");
    double skorrelTotal = 0;
    double peerTotal = 0;
    long skorrelPeakKb = 0;
    for (auto _ : state) {
        QFile::remove(ours);
        const ProcessRun skorrel = runProcess({SKORREL_THUMBNAILER, "-s", "256", video, ours});
        const ProcessRun peer = runProcess({"ffmpegthumbnailer", "-s", "256", "-i", video, "-o", theirs});
        state.SetIterationTime(skorrel.seconds);
        skorrelTotal += skorrel.seconds;
        peerTotal += peer.seconds;
        skorrelPeakKb = std::max(skorrelPeakKb, skorrel.peakKb);
    }
    const QImage picture(ours);
    if (picture.isNull() || std::max(picture.width(), picture.height()) != 256)
        state.SkipWithError("skorrel-thumbnailer wrote no 256-pixel thumbnail");
    const double rounds = static_cast<double>(state.iterations());
    state.counters["skorrel_s"] = skorrelTotal / rounds;
    state.counters["ffmpegthumbnailer_s"] = peerTotal / rounds;
    state.counters["ratio"] = peerTotal / skorrelTotal;  // 1 or more: no slower than the peer
    state.counters["skorrel_peak_MB"] = static_cast<double>(skorrelPeakKb) / 1024;
}

}  // namespace

BENCHMARK_CAPTURE(BM_ThumbnailerSideBySide, h264_1080p_mkv, kClips[0])->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK_CAPTURE(BM_ThumbnailerSideBySide, mpeg4_720p_avi, kClips[1])->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK_CAPTURE(BM_ThumbnailerSideBySide, letterbox_1080p_mp4, kClips[2])->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

BENCHMARK_MAIN();
