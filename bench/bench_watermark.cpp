// Merging a watermark into a 250 x 200 thumbnail: two lines of text with a soft shadow, and a picture.
#include "thumbs/LayeredPicture.h"
#include "watermark/Watermark.h"

#include "OffscreenBenchmarkMain.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QImage thumbnail()
{
    QImage picture(250, 200, QImage::Format_BGR888);
    picture.fill(QColor(90, 120, 150));
    return picture;
}

// Each iteration merges the mark into a fresh copy of the thumbnail.
void renderOntoThumbnail(benchmark::State& state, TWatermark& mark)
{
    // Runs once, before the timed loop, so each iteration measures only Assign and Render.
    mark.ResetOffsets();
    thumbs::LayeredPicture layered;
    const QImage picture = thumbnail();
    for (auto _ : state) {
        layered.Assign(picture);
        mark.Render(layered, true);
    }
}

void BM_RenderTextWithShadow(benchmark::State& state)
{
    TWatermark mark;
    mark.Lines = {QStringLiteral("Skorrel!"), QStringLiteral("sample watermark")};
    mark.Font.setPointSize(12);
    mark.FontColor = Qt::white;
    // The shadow radius comes from the benchmark's argument, so one run is made for each of the
    // radii 0, 3 and 10 registered below and their costs can be compared.
    mark.ShadowRadius = static_cast<int>(state.range(0));
    mark.ShadowOffsetX = 2;
    mark.ShadowOffsetY = 2;
    // Measured once, outside the timed loop.
    mark.MeasureText();
    renderOntoThumbnail(state, mark);
}
BENCHMARK(BM_RenderTextWithShadow)->Arg(0)->Arg(3)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_RenderPicture(benchmark::State& state)
{
    QTemporaryDir dir;
    // An 80 x 40 logo of white at alpha 160, so the merge must blend rather than just copy pixels.
    QImage logo(80, 40, QImage::Format_ARGB32);
    logo.fill(QColor(255, 255, 255, 160));
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    // The picture watermark is loaded from a file, so the logo is first saved as a PNG in the
    // temporary folder.
    logo.save(path);
    TWatermark mark;
    mark.LoadImage(path);
    mark.WatermarkType = TWatermark::TypeImage;
    renderOntoThumbnail(state, mark);
}
BENCHMARK(BM_RenderPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
