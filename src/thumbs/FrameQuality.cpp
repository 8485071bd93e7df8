#include "thumbs/FrameQuality.h"

#include <algorithm>
#include <cmath>

namespace thumbs {

namespace {

// Columns of the sketch: a little more than a thumbnail's width (250 by default), so a blur one sees
// in the thumbnail shows here; small enough to judge in well under a millisecond.
constexpr int kSketchWidth = 320;
// Brightness deviation (levels of 255) below which a frame is a blank: black, white or a one-colour
// card with encoding noise stays under 4; dark scenes with anything in them stay above 15. A smooth
// dusk sky alone falls under it too, and a frame with more in it is no loss beside it.
constexpr double kMinSpread = 10.0;
// Sharpness (the Laplacian's variance over the brightness's, so a dim scene counts as much as a
// bright one) below which a frame is blurred. Scenes measured at this sketch size give 0.16 to 0.26;
// a box blur of 8 pixels on a 1920-pixel-wide frame, or of 10 on a 640-pixel one, brings them under
// 0.01. A smooth sky with no edge also falls under it: moving off it loses nothing.
constexpr double kMinSharpness = 0.03;
// Brightness change (levels) between two samples 120 ms apart that motion stays under: a fade over a
// second moves at least twice this at each step, camera motion over a scene well under it.
constexpr double kFadeStep = 5.0;

double variance(const std::vector<float>& values)
{
    if (values.empty())
        return 0;
    double sum = 0, squares = 0;
    for (const float v : values) {
        sum += v;
        squares += double(v) * v;
    }
    const double mean = sum / double(values.size());
    return std::max(0.0, squares / double(values.size()) - mean * mean);
}

}  // namespace

double LumaSketch::mean() const
{
    if (luma.empty())
        return 0;
    double sum = 0;
    for (const float v : luma)
        sum += v;
    return sum / double(luma.size());
}

// Each cell of the sketch averages the pixels it covers: blur below a cell's size is what a
// thumbnail cannot show either.
LumaSketch sketchOf(const QImage& frame)
{
    LumaSketch sketch;
    if (frame.isNull())
        return sketch;
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
    sketch.width = std::min(kSketchWidth, rgb.width());
    sketch.height = std::max(1, int(std::lround(double(rgb.height()) * sketch.width / rgb.width())));
    sketch.luma.assign(size_t(sketch.width) * size_t(sketch.height), 0.0f);
    std::vector<int> counts(sketch.luma.size(), 0);
    // At most two by two pixels a cell: a large frame is judged as fast as a small one.
    const int stepX = std::max(1, rgb.width() / (2 * sketch.width));
    const int stepY = std::max(1, rgb.height() / (2 * sketch.height));
    for (int y = stepY / 2; y < rgb.height(); y += stepY) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const size_t row = size_t(y * sketch.height / rgb.height()) * size_t(sketch.width);
        for (int x = stepX / 2; x < rgb.width(); x += stepX) {
            const size_t cell = row + size_t(x * sketch.width / rgb.width());
            sketch.luma[cell] += 0.299f * float(qRed(line[x])) + 0.587f * float(qGreen(line[x])) + 0.114f * float(qBlue(line[x]));
            ++counts[cell];
        }
    }
    for (size_t i = 0; i < sketch.luma.size(); ++i)
        sketch.luma[i] /= float(std::max(1, counts[i]));
    return sketch;
}

FrameQuality qualityOf(const LumaSketch& sketch)
{
    FrameQuality quality;
    quality.spread = std::sqrt(variance(sketch.luma));
    std::vector<float> laplacian;
    const int w = sketch.width;
    for (int y = 1; y + 1 < sketch.height; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            laplacian.push_back(4 * sketch.luma[i] - sketch.luma[i - 1] - sketch.luma[i + 1] - sketch.luma[i - size_t(w)]
                                - sketch.luma[i + size_t(w)]);
        }
    const double spreadSquared = quality.spread * quality.spread;
    quality.sharpness = spreadSquared > 0 ? variance(laplacian) / spreadSquared : 0;
    return quality;
}

bool isBlankOrBlurred(const FrameQuality& quality)
{
    return quality.spread < kMinSpread || quality.sharpness < kMinSharpness;
}

bool brightnessSteady(const LumaSketch& frame, const LumaSketch& next)
{
    return std::abs(next.mean() - frame.mean()) <= kFadeStep;
}

bool isMidTransition(const LumaSketch& frame, const LumaSketch& next, const LumaSketch& afterNext)
{
    const double first = next.mean() - frame.mean();
    const double second = afterNext.mean() - next.mean();
    return std::abs(first) > kFadeStep && std::abs(second) > kFadeStep && (first > 0) == (second > 0);
}

}  // namespace thumbs
