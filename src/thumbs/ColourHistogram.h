#pragma once

#include <QImage>
#include <array>

// How a picture's colours are spread, to tell one shot from the next: a cut changes the spread
// whatever moves, while motion within a shot mostly moves the same colours around.
namespace thumbs {

// 4 levels per channel of red, green and blue (64 bins), each the share of the picture's pixels.
struct ColourHistogram {
    static constexpr int kLevels = 4;
    std::array<double, kLevels * kLevels * kLevels> shares{};
};

ColourHistogram histogramOf(const QImage& picture);

// Half the summed difference of the shares: 0 for the same spread, 1 for pictures with no colour in
// common.
double histogramDistance(const ColourHistogram& a, const ColourHistogram& b);

}  // namespace thumbs
