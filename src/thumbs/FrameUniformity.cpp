#include "thumbs/FrameUniformity.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A picture is sampled on a grid of about this many points per side: enough to see any subject,
// cheap beside decoding the frame.
constexpr int kGridPoints = 64;
// Standard deviation, in levels of 255, below which a channel counts as flat. Encoding noise on a
// black or white frame stays well under it; a real scene, even a dark one, goes well over it.
constexpr double kFlatDeviation = 6.0;

struct ChannelStats {
    double sum = 0;
    double squares = 0;
    void add(int value)
    {
        sum += value;
        squares += double(value) * value;
    }
    double deviation(double count) const
    {
        const double mean = sum / count;
        return std::sqrt(std::max(0.0, squares / count - mean * mean));
    }
};

}  // namespace

bool thumbs::isNearlyUniform(const QImage& frame)
{
    if (frame.isNull())
        return true;
    const QImage rgb = frame.format() == QImage::Format_RGB32 || frame.format() == QImage::Format_ARGB32
                           ? frame
                           : frame.convertToFormat(QImage::Format_RGB32);
    const int stepX = std::max(1, rgb.width() / kGridPoints);
    const int stepY = std::max(1, rgb.height() / kGridPoints);
    std::array<ChannelStats, 3> channels;
    double count = 0;
    for (int y = stepY / 2; y < rgb.height(); y += stepY) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = stepX / 2; x < rgb.width(); x += stepX) {
            channels[0].add(qRed(line[x]));
            channels[1].add(qGreen(line[x]));
            channels[2].add(qBlue(line[x]));
            ++count;
        }
    }
    return std::all_of(channels.begin(), channels.end(),
                       [count](const ChannelStats& c) { return c.deviation(count) < kFlatDeviation; });
}
