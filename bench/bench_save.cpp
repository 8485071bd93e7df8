// Saving one thumbnail from a 1080p frame: trim, crop, Lanczos3 into a 250 x 200 box, a text
// watermark with a soft shadow, JPEG at quality 90, read back for display.
#include "thumbs/LayeredPicture.h"
#include "thumbs/ThumbnailPipeline.h"
#include "watermark/Watermark.h"

#include "OffscreenBenchmarkMain.h"

#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A letterboxed frame with detail everywhere inside the picture, so trim and resampling do real work.
QImage letterboxedFrame()
{
    QImage frame(1920, 1080, QImage::Format_BGR888);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    const QRect picture(0, 140, 1920, 800);
    QLinearGradient gradient(picture.topLeft(), picture.bottomRight());
    gradient.setColorAt(0, QColor(200, 60, 30));
    gradient.setColorAt(1, QColor(30, 120, 220));
    painter.fillRect(picture, gradient);
    for (int x = 0; x < 1920; x += 48)
        painter.fillRect(x, 140, 8, 800, QColor(240, 240, 240));
    return frame;
}

void ConfigureUserWatermark(TWatermark& watermark)
{
    watermark.WatermarkType = TWatermark::TypeText;
    watermark.Lines = {QStringLiteral("Skorrel!"), QStringLiteral("sample watermark")};
    watermark.Font.setPointSize(12);
    watermark.FontColor = Qt::white;
    watermark.Transparency = 60;
    watermark.ShadowRadius = 3;
    watermark.ShadowOffsetX = 2;
    watermark.ShadowOffsetY = 2;
    watermark.MeasureText();
    watermark.ResetOffsets();
}

void BM_SaveThumb1080p(benchmark::State& state)
{
    QTemporaryDir dir;
    const QImage frame = letterboxedFrame();
    TWatermark watermark;
    ConfigureUserWatermark(watermark);
    thumbs::ThumbnailOptions settings;
    settings.boxWidth = 250;
    settings.boxHeight = 200;
    settings.filter = rfLanczos3;
    settings.trim = true;
    settings.crop = true;
    settings.jpegQuality = 90;
    settings.watermark = &watermark;
    const QString target = dir.filePath(QStringLiteral("thumb.jpg"));
    thumbs::LayeredPicture shown;
    for (auto _ : state) {
        try {
            thumbs::saveThumbnail(frame, settings, target);
            shown.loadFromFile(target);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}
BENCHMARK(BM_SaveThumb1080p)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
