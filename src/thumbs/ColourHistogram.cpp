/*
 * Counts each pixel into one of 64 colour bins by the top two bits of each channel. Two such
 * counts are compared as the share of pixels that would have to move between bins.
 */
#include "thumbs/ColourHistogram.h"

#include <cmath>

namespace thumbs {

namespace {

constexpr int kShift = 6;  // 256 levels to 4

}  // namespace

ColourHistogram histogramOf(const QImage& picture)
{
    ColourHistogram histogram;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const long pixels = long(rgb.width()) * rgb.height();
    // An empty picture keeps every share at zero rather than dividing by zero.
    if (pixels == 0)
        return histogram;
    std::array<long, ColourHistogram::kLevels * ColourHistogram::kLevels * ColourHistogram::kLevels> counts{};
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* pixel = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x, pixel += 3) {
            // For example, red 200, green 100, blue 30 give levels 3, 1, 0 and bin (3 x 4 + 1) x 4
            // + 0 = 52.
            const int bin = ((pixel[0] >> kShift) * ColourHistogram::kLevels + (pixel[1] >> kShift)) * ColourHistogram::kLevels
                            + (pixel[2] >> kShift);
            ++counts[size_t(bin)];
        }
    }
    for (size_t i = 0; i < counts.size(); ++i)
        histogram.shares[i] = double(counts[i]) / double(pixels);
    return histogram;
}

double histogramDistance(const ColourHistogram& a, const ColourHistogram& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.shares.size(); ++i)
        sum += std::fabs(a.shares[i] - b.shares[i]);
    // Both sets of shares sum to 1, so every moved share is counted twice in the sum; halving
    // gives 0 to 1.
    return sum / 2;
}

}  // namespace thumbs
