// One thumbnail, the smallest job a script gives the command line: `skorrel -thumbs 1` on a 10 s
// 1280 x 720 clip with sound (x264 medium, 2 s groups of pictures), beside
// `ffmpeg -i clip -frames:v 1 -vf scale=250:-1 one.jpg`. Both run as processes, in pairs so both
// see the same machine load; skorrel's thumbnail must show the first frame. Beside them runs the
// floor (single_floor.c): the least a program on the same libraries does for that thumbnail, once
// as a thumbnail must be made and once without the decoder's reorder wait, to show what ratio the
// libraries leave room for on the machine at hand.
#include "BenchClips.h"
#include "PairedRounds.h"
#include "ProcessRun.h"
#include "fixtures/FramePattern.h"
#include "thumbs/JpegIO.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

const QString kWork = QStringLiteral(SKORREL_BENCH_WORK);

QString writeSettings()
{
    const QString ini = kWork + QStringLiteral("/Skorrel.ini");
    QFile settings(ini);
    settings.open(QIODevice::WriteOnly | QIODevice::Truncate);
    settings.write("[Setup]\nTrimthumb=0\nCropthumb=0\nShowRenderMessage=0\n");  // a 250-wide picture, as ffmpeg's
    return ini;
}

void BM_SingleThumbnailSideBySide(benchmark::State& state)
{
    const BenchClip clip = cameraLikeClip(kWork + QStringLiteral("/bench_h264_720p_medium_crf23_aac_10s.mkv"), {1280, 720}, 10, 50);
    makeClip(clip);
    const QString ini = writeSettings();
    const QString out = kWork + QStringLiteral("/single");
    QDir().mkpath(out);
    const QString floorJpeg = out + QStringLiteral("/floor.jpg");
    std::vector<double> ratios;
    std::vector<double> floorRatios;
    std::vector<double> firstPacketFloorRatios;
    long peakKb = 0;
    double skorrelTotal = 0;
    double ffmpegTotal = 0;
    for (auto _ : state) {
        const ProcessRun skorrel = runProcess({SKORREL_BINARY, "-thumbs", "1", clip.file, out}, {"SKORREL_INI=" + ini.toStdString()});
        const ProcessRun ffmpeg = runProcess({"ffmpeg", "-hide_banner", "-y", "-i", clip.file, "-frames:v", "1", "-vf",
                                              "scale=250:-1", out + QStringLiteral("/one.jpg")});
        const ProcessRun floor = runProcess({SKORREL_FLOOR_BINARY, clip.file, floorJpeg});
        const ProcessRun firstPacketFloor = runProcess({SKORREL_FLOOR_BINARY, "--first-packet", clip.file, floorJpeg});
        state.SetIterationTime(skorrel.seconds);
        ratios.push_back(ffmpeg.seconds / skorrel.seconds);
        floorRatios.push_back(ffmpeg.seconds / floor.seconds);
        firstPacketFloorRatios.push_back(ffmpeg.seconds / firstPacketFloor.seconds);
        peakKb = std::max(peakKb, skorrel.peakKb);
        skorrelTotal += skorrel.seconds;
        ffmpegTotal += ffmpeg.seconds;
    }
    const QImage thumbnail = thumbs::readJpeg(out + QLatin1Char('/') + QFileInfo(clip.file).completeBaseName() + QStringLiteral(".jpg"));
    const QRect corner(0, 0, thumbnail.width() / 4, thumbnail.height() / 4);
    if (framepattern::readFrameNumber(thumbnail, corner) != 0)
        state.SkipWithError("skorrel's thumbnail does not show the first frame");
    const QImage floorThumbnail = thumbs::readJpeg(floorJpeg);
    if (framepattern::readFrameNumber(floorThumbnail, QRect(0, 0, floorThumbnail.width() / 4, floorThumbnail.height() / 4)) != 0)
        state.SkipWithError("the floor's thumbnail does not show the first frame");
    const double rounds = static_cast<double>(ratios.size());
    state.counters["skorrel_ms"] = 1000 * skorrelTotal / rounds;
    state.counters["ffmpeg_ms"] = 1000 * ffmpegTotal / rounds;
    state.counters["median_ratio"] = median(ratios);  // ffmpeg's time over skorrel's; target 1.5 or more
    state.counters["skorrel_peak_MB"] = static_cast<double>(peakKb) / 1024;  // target: under 80
    state.counters["floor_ratio"] = median(floorRatios);
    state.counters["first_packet_floor_ratio"] = median(firstPacketFloorRatios);
    std::printf("single thumbnail: skorrel %.0f ms, ffmpeg %.0f ms (means), median ratio %.2f, skorrel peak %ld MB\n"
                "the libraries' floor: median ratio %.2f, %.2f without the reorder wait\n",
                1000 * skorrelTotal / rounds, 1000 * ffmpegTotal / rounds, median(ratios), peakKb / 1024,
                median(floorRatios), median(firstPacketFloorRatios));
}

}  // namespace

BENCHMARK(BM_SingleThumbnailSideBySide)->Unit(benchmark::kMillisecond)->Iterations(21)->UseManualTime();

BENCHMARK_MAIN();
