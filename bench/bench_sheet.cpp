// A 4 x 4 contact sheet of the realistic 120 s 1080p clip (camera-like motion and grain, x264 medium,
// 10 s groups of pictures, AAC) side by side with the ffmpeg command line, all run as processes:
//   skorrel -sheet 4x4 clip out/
//   one ffmpeg: every frame decoded, `select` of the 16 frame numbers, `scale`, `tile=4x4`
//   16 single-frame ffmpeg commands (-ss before -i: exact) and one tiling command
// and `skorrel -sheet 4x4 -scenes` beside the single command. Every skorrel tile's frame number is
// checked. Reported: the median ratio of paired rounds (ffmpeg's time over ours) and peak memory.
#include "BenchClips.h"
#include "PairedRounds.h"
#include "OffscreenBenchmarkMain.h"
#include "ProcessRun.h"
#include "batch/SheetTimes.h"
#include "batch/uLibBatchMode.h"
#include "fixtures/FramePattern.h"
#include "media/VideoSummary.h"
#include "session/ContactSheetMaker.h"
#include "thumbs/JpegIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSide = 4;
constexpr int kTiles = kSide * kSide;
constexpr int64_t kDurationMs = 120'000;
constexpr int kFps = 25;
constexpr int kTileWidth = 250;

const QString kWork = QStringLiteral(SKORREL_BENCH_WORK);

BenchClip realisticClip()
{
    return cameraLikeClip(kWork + QStringLiteral("/bench_h264_1080p_medium_crf23_aac_120s.mkv"), {1920, 1080},
                          kDurationMs / 1000, 250);
}

// The tiles' times: those of -thumbs 16.
std::vector<int64_t> tileTimes()
{
    TBatchItem item;
    item.Duration = kDurationMs;
    item.ThumbCount = kTiles;
    return batch::evenPositions(item);
}

std::vector<int64_t> tileFrames()
{
    std::vector<int64_t> frames;
    for (const int64_t ms : tileTimes())
        frames.push_back(ms * kFps / 1000);
    return frames;
}

QString writeSettings()
{
    const QString ini = kWork + QStringLiteral("/SheetBench.ini");
    QFile settings(ini);
    settings.open(QIODevice::WriteOnly | QIODevice::Truncate);
    settings.write("[Setup]\nTrimthumb=0\nShowRenderMessage=0\n");  // tiles 250 wide, as ffmpeg's
    return ini;
}

// The frame numbers the sheet's tiles show (the pattern is each tile's top-left quarter).
std::vector<int64_t> sheetFrames(const QString& sheetFile, const QString& video)
{
    const QImage sheet = thumbs::readJpeg(sheetFile);
    const QSize tile(kTileWidth, qRound(kTileWidth * 1080.0 / 1920));
    const QStringList header = session::sheetHeader(video, kDurationMs, {1920, 1080}, media::summarizeVideo(video));
    const thumbs::SheetLayout layout = thumbs::layoutSheet(header, tile, kSide, kSide, thumbs::SheetStyle());
    std::vector<int64_t> frames;
    for (int i = 0; i < kTiles; ++i) {
        const QRect cell = layout.cellRect(i);
        frames.push_back(framepattern::readFrameNumber(sheet, QRect(cell.topLeft(), QSize(tile.width() / 4, tile.height() / 4))));
    }
    return frames;
}

struct Side {
    double seconds = 0;
    long peakKb = 0;
};

void add(Side& side, const ProcessRun& run)
{
    side.seconds += run.seconds;
    side.peakKb = std::max(side.peakKb, run.peakKb);
}

Side runSkorrel(const BenchClip& clip, const QString& ini, const QStringList& options, QString& sheetFile)
{
    const QString out = freshFolder(kWork, QStringLiteral("sheet-skorrel"));
    Side side;
    add(side, runProcess(QStringList{SKORREL_BINARY} + options + QStringList{clip.file, out},
                         {"SKORREL_INI=" + ini.toStdString()}));
    sheetFile = out + QStringLiteral("/") + QFileInfo(clip.file).completeBaseName() + QStringLiteral("_sheet.jpg");
    return side;
}

Side runFfmpegSelect(const BenchClip& clip)
{
    QStringList picks;
    for (const int64_t frame : tileFrames())
        picks << QStringLiteral("eq(n\\,%1)").arg(frame);
    const QString filter = QStringLiteral("select='%1',scale=%2:-1:flags=lanczos,tile=%3x%3").arg(picks.join('+')).arg(kTileWidth).arg(kSide);
    Side side;
    add(side, runProcess({"ffmpeg", "-hide_banner", "-y", "-i", clip.file, "-vf", filter, "-fps_mode", "passthrough",
                          "-frames:v", "1", "-q:v", "2", freshFolder(kWork, QStringLiteral("sheet-select")) + "/sheet.jpg"}));
    return side;
}

Side runFfmpegSingles(const BenchClip& clip)
{
    const QString out = freshFolder(kWork, QStringLiteral("sheet-singles"));
    Side side;
    const std::vector<int64_t> frames = tileFrames();
    for (size_t k = 0; k < frames.size(); ++k) {
        // ffmpeg keeps the first frame at or after -ss: give it the start of the frame on screen.
        const double start = static_cast<double>(frames[k]) / kFps;
        add(side, runProcess({"ffmpeg", "-hide_banner", "-y", "-ss", QString::number(start, 'f', 3), "-i", clip.file,
                              "-frames:v", "1", "-vf", QStringLiteral("scale=%1:-1:flags=lanczos").arg(kTileWidth),
                              out + QStringLiteral("/tile%1.png").arg(k, 2, 10, QLatin1Char('0'))}));
    }
    add(side, runProcess({"ffmpeg", "-hide_banner", "-y", "-i", out + "/tile%02d.png", "-vf",
                          QStringLiteral("tile=%1x%1").arg(kSide), "-frames:v", "1", "-q:v", "2", out + "/sheet.jpg"}));
    return side;
}

// Each round runs skorrel, then the single ffmpeg command, then the 16 commands, so all see the same
// load; the time reported is skorrel's.
void BM_Sheet4x4SideBySide(benchmark::State& state)
{
    const BenchClip clip = realisticClip();
    makeClip(clip);
    const QString ini = writeSettings();
    std::vector<double> selectRatios;
    std::vector<double> singlesRatios;
    long peakKb = 0;
    long selectPeakKb = 0;
    for (auto _ : state) {
        QString sheet;
        const Side skorrel = runSkorrel(clip, ini, {"-sheet", "4x4"}, sheet);
        const Side select = runFfmpegSelect(clip);
        const Side singles = runFfmpegSingles(clip);
        state.SetIterationTime(skorrel.seconds);
        selectRatios.push_back(select.seconds / skorrel.seconds);
        singlesRatios.push_back(singles.seconds / skorrel.seconds);
        peakKb = std::max(peakKb, skorrel.peakKb);
        selectPeakKb = std::max(selectPeakKb, select.peakKb);
        const std::vector<int64_t> shown = sheetFrames(sheet, clip.file);
        const std::vector<int64_t> expected = tileFrames();
        int exact = 0;
        for (size_t k = 0; k < expected.size(); ++k)
            exact += shown[k] == expected[k] ? 1 : 0;
        std::printf("sheet round %zu: skorrel %.2f s (%d/%d tiles exact, peak %ld MB), ffmpeg select %.2f s (peak %ld MB), "
                    "16 ffmpeg + tile %.2f s: %.2fx, %.2fx\n",
                    selectRatios.size(), skorrel.seconds, exact, kTiles, skorrel.peakKb / 1024, select.seconds,
                    select.peakKb / 1024, singles.seconds, selectRatios.back(), singlesRatios.back());
        if (exact != kTiles)
            state.SkipWithError("a tile does not show the frame its time says");
    }
    state.counters["median_ratio_select"] = median(selectRatios);    // goal: 2 or more
    state.counters["median_ratio_singles"] = median(singlesRatios);  // goal: above 1
    state.counters["skorrel_peak_MB"] = static_cast<double>(peakKb) / 1024;
    state.counters["ffmpeg_select_peak_MB"] = static_cast<double>(selectPeakKb) / 1024;
}

void BM_SheetScenesBesideSelect(benchmark::State& state)
{
    const BenchClip clip = realisticClip();
    makeClip(clip);
    const QString ini = writeSettings();
    std::vector<double> ratios;
    long peakKb = 0;
    for (auto _ : state) {
        QString sheet;
        const Side skorrel = runSkorrel(clip, ini, {"-sheet", "4x4", "-scenes"}, sheet);
        const Side select = runFfmpegSelect(clip);
        state.SetIterationTime(skorrel.seconds);
        ratios.push_back(select.seconds / skorrel.seconds);
        peakKb = std::max(peakKb, skorrel.peakKb);
        std::printf("scenes round %zu: skorrel -scenes %.2f s (peak %ld MB), ffmpeg select %.2f s: %.2fx\n", ratios.size(),
                    skorrel.seconds, skorrel.peakKb / 1024, select.seconds, ratios.back());
        if (!QFileInfo::exists(sheet))
            state.SkipWithError("no sheet written");
    }
    state.counters["median_ratio_select"] = median(ratios);  // goal: 5 or more
    state.counters["skorrel_peak_MB"] = static_cast<double>(peakKb) / 1024;
}

}  // namespace

BENCHMARK(BM_Sheet4x4SideBySide)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_SheetScenesBesideSelect)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
