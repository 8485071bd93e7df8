/*
 * Builds, for one axis, the source pixels and weights behind each destination pixel. kFilters maps
 * every filter to a sampling mode and a pair of kernels. Point modes get one weight per pixel from
 * pointSample, while kernel modes get normalised windows of `stride` weights from kernelSample.
 * trimZeroEnds then cuts each window down to its non-zero span, and buildWeights records which
 * source pixels any weight touches. cachedWeights keeps the finished tables under a mutex, keyed
 * by (src, dst, filter), and hands them out as shared pointers to const.
 */
#include "thumbs/ResamplerWeights.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <tuple>

namespace resampler {

namespace {

// How a filter maps a destination pixel onto the source.
enum class Sampling {
    TopLeft,         // point sample at floor(destination x scale)
    NearestCentre,   // point sample of the pixel whose centre is nearest
    Fixed,           // kernel at its own width whatever the scale
    Fixed8Bit,       // as Fixed, weights rounded to multiples of 1/256
    Widened,         // kernel widened by the scale when reducing
};

using KernelFunction = double (*)(double);

// support is the kernel's half-width in source pixels at scale 1; kernelSample multiplies it by
// the widening factor to get the window's reach.
struct Kernel {
    double support;
    KernelFunction function;
};

struct FilterRow {
    Sampling sampling;
    Kernel reducing;   // used when the target is smaller than the source
    Kernel enlarging;  // used otherwise
};

// Half-open, so a point exactly halfway between two pixels counts for only one of them.
double box(double x) { return (x >= -0.5 && x < 0.5) ? 1.0 : 0.0; }
double triangle(double x) { x = std::fabs(x); return x < 1.0 ? 1.0 - x : 0.0; }
double hermite(double x)
{
    x = std::fabs(x);
    // 2x³ - 3x² + 1: 1 at the centre, falling to 0 with zero slope at distance 1.
    return x < 1.0 ? (2.0 * x - 3.0) * x * x + 1.0 : 0.0;
}
double bell(double x)
{
    x = std::fabs(x);
    if (x < 0.5) return 0.75 - x * x;
    if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
    return 0.0;
}
double bspline(double x)
{
    x = std::fabs(x);
    if (x < 1.0) return (0.5 * x - 1.0) * x * x + 2.0 / 3.0;
    if (x < 2.0) return (2.0 - x) * (2.0 - x) * (2.0 - x) / 6.0;
    return 0.0;
}
double sinc(double x)
{
    // Avoids 0/0 at the centre, where the limit is 1.
    if (x == 0.0) return 1.0;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}
double lanczos3(double x) { return std::fabs(x) < 3.0 ? sinc(x) * sinc(x / 3.0) : 0.0; }

// Mitchell-Netravali cubic with parameters B and C.
double cubic(double x, double b, double c)
{
    x = std::fabs(x);
    // At x = 0 this gives (6 - 2b)/6, so Mitchell (b = c = 1/3) peaks at 8/9 and Catmull-Rom (b =
    // 0) at 1.
    if (x < 1.0)
        return ((12.0 - 9.0 * b - 6.0 * c) * x * x * x + (-18.0 + 12.0 * b + 6.0 * c) * x * x + (6.0 - 2.0 * b)) / 6.0;
    if (x < 2.0)
        return ((-b - 6.0 * c) * x * x * x + (6.0 * b + 30.0 * c) * x * x + (-12.0 * b - 48.0 * c) * x + (8.0 * b + 24.0 * c)) / 6.0;
    return 0.0;
}
double mitchell(double x) { return cubic(x, 1.0 / 3.0, 1.0 / 3.0); }
double catmullRom(double x) { return cubic(x, 0.0, 0.5); }

// Rows using kPoint take the pointSample path in buildWeights, so these kernels are never
// evaluated.
constexpr Kernel kPoint{0.0, box};
constexpr Kernel kLinear{1.0, triangle};

// One row per filter, indexed by TResampleFilter.
constexpr std::array<FilterRow, ResampleFilterCount> kFilters{{
    {Sampling::TopLeft, kPoint, kPoint},                                // rfNone
    {Sampling::Widened, kLinear, kLinear},                              // rfTriangle
    {Sampling::Widened, {1.0, hermite}, {1.0, hermite}},                // rfHermite
    {Sampling::Widened, {1.5, bell}, {1.5, bell}},                      // rfBell
    {Sampling::Widened, {2.0, bspline}, {2.0, bspline}},                // rfBSpline
    {Sampling::Widened, {3.0, lanczos3}, {3.0, lanczos3}},              // rfLanczos3
    {Sampling::Widened, {2.0, mitchell}, {2.0, mitchell}},              // rfMitchell
    {Sampling::NearestCentre, kPoint, kPoint},                          // rfNearest
    {Sampling::Fixed, kLinear, kLinear},                                // rfLinear
    {Sampling::Fixed8Bit, kLinear, kLinear},                            // rfFastLinear
    {Sampling::Widened, {0.5, box}, kLinear},                           // rfBilinear: area average, else linear
    {Sampling::Widened, {2.0, catmullRom}, {2.0, catmullRom}},          // rfBicubic
}};

void pointSample(Weights& w, int src, int dst, bool topLeft)
{
    // Stride 1 with one weight of 1 per pixel. For src 10 and dst 4 the scale is 2.5: pixel 1
    // reads source 2 top-left (1 × 2.5) and source 3 by centre (1.5 × 2.5 = 3.75). The clamp keeps
    // the last pixel within the source.
    const double scale = double(src) / dst;
    w.stride = 1;
    for (int i = 0; i < dst; ++i) {
        const double pos = topLeft ? i * scale : (i + 0.5) * scale;
        w.first[i] = std::clamp(int(std::floor(pos)), 0, src - 1);
        w.weight[i] = 1.0f;
    }
}

// Rounds weights to multiples of 1/256; the largest takes the remainder so they still sum to 1.
void quantise8Bit(float* weights, int count)
{
    // For three weights of 1/3, each rounds to 85 (total 255); index 0 is the first largest and
    // takes the missing 1, giving 86/256, 85/256 and 85/256.
    int total = 0;
    int largest = 0;
    for (int t = 0; t < count; ++t) {
        const int v = int(std::lround(weights[t] * 256.0f));
        weights[t] = float(v);
        total += v;
        if (weights[t] > weights[largest])
            largest = t;
    }
    weights[largest] += float(256 - total);
    for (int t = 0; t < count; ++t)
        weights[t] /= 256.0f;
}

void kernelSample(Weights& w, int src, int dst, const FilterRow& row)
{
    // A scale above 1 means reducing. Only Widened filters stretch the kernel by the scale, so
    // that each destination pixel averages all the source pixels it covers.
    const double scale = double(src) / dst;
    const Kernel& k = scale > 1.0 ? row.reducing : row.enlarging;
    const double widen = (row.sampling == Sampling::Widened && scale > 1.0) ? scale : 1.0;
    const double reach = k.support * widen;
    // Worked example: Lanczos3 from 1000 to 250 has scale 4, reach 12 and stride 27. Pixel 0 is
    // centred at 2 and reads sources 0..14, and each distance is divided by 4.
    w.stride = int(std::ceil(2.0 * reach)) + 3;
    // Slots past a window's taps stay zero, which trimZeroEnds and the header's layout rely on.
    w.weight.assign(size_t(dst) * w.stride, 0.0f);
    std::vector<double> taps(w.stride);
    for (int i = 0; i < dst; ++i) {
        const double centre = (i + 0.5) * scale;
        const int lo = std::max(0, int(std::floor(centre - reach)));
        const int hi = std::min(src - 1, int(std::ceil(centre + reach)));
        double sum = 0.0;
        int count = 0;
        for (int j = lo; j <= hi && count < w.stride; ++j, ++count) {
            taps[count] = k.function((j + 0.5 - centre) / widen);
            sum += taps[count];
        }
        // Also keeps the division below from dividing by zero.
        if (sum == 0.0) {  // kernel fell between pixels: take the nearest one
            w.first[i] = std::clamp(int(std::floor(centre)), 0, src - 1);
            w.weight[size_t(i) * w.stride] = 1.0f;
            continue;
        }
        // Dividing by the sum makes the weights add to 1, including at the edges, where lo and hi
        // cut the window short.
        w.first[i] = lo;
        float* out = &w.weight[size_t(i) * w.stride];
        for (int t = 0; t < count; ++t)
            out[t] = float(taps[t] / sum);
        // Quantised only after normalising, so the 1/256 steps still sum to exactly 1.
        if (row.sampling == Sampling::Fixed8Bit)
            quantise8Bit(out, count);
    }
}

// Drops the zero weights at both ends of every window: the passes then multiply only what counts.
void trimZeroEnds(Weights& w, int src)
{
    w.taps.resize(w.first.size());
    for (size_t i = 0; i < w.first.size(); ++i) {
        float* row = &w.weight[i * w.stride];
        // A window never runs past the last source pixel.
        const int count = std::min(w.stride, src - w.first[i]);
        int lo = 0;
        // lo stops at count - 1, so at least one weight is kept even when every weight is zero.
        while (lo < count - 1 && row[lo] == 0.0f)
            ++lo;
        int hi = count - 1;
        while (hi > lo && row[hi] == 0.0f)
            --hi;
        // Example: [0, 0, .5, .5, 0] gives lo 2 and hi 3, and becomes [.5, .5, 0, 0, 0] with first
        // moved on by 2 and 2 taps.
        std::copy(row + lo, row + hi + 1, row);
        std::fill(row + hi + 1 - lo, row + w.stride, 0.0f);
        w.first[i] += lo;
        w.taps[i] = hi + 1 - lo;
    }
}

std::shared_ptr<const Weights> buildWeights(int src, int dst, TResampleFilter filter)
{
    auto w = std::make_shared<Weights>();
    w->first.resize(dst);
    // pointSample writes dst weights at stride 1 into this; kernelSample reallocates it for its
    // own stride.
    w->weight.resize(dst);
    const FilterRow& row = kFilters[filter];
    if (row.sampling == Sampling::TopLeft || row.sampling == Sampling::NearestCentre)
        pointSample(*w, src, dst, row.sampling == Sampling::TopLeft);
    else
        kernelSample(*w, src, dst, row);
    trimZeroEnds(*w, src);
    w->needed.assign(src, false);
    // neededFrom starts at src and only falls, while neededTo starts at 0 and only rises; first +
    // taps makes the range half-open.
    w->neededFrom = src;
    for (int i = 0; i < dst; ++i) {
        w->neededFrom = std::min(w->neededFrom, w->first[i]);
        w->neededTo = std::max(w->neededTo, w->first[i] + w->taps[i]);
        for (int t = 0; t < w->taps[i]; ++t)
            if (w->weight[size_t(i) * w->stride + t] != 0.0f)
                w->needed[w->first[i] + t] = true;
    }
    return w;
}

}  // namespace

// The table is built while the lock is held, so concurrent callers with the same key build it only
// once.
std::shared_ptr<const Weights> cachedWeights(int src, int dst, TResampleFilter filter)
{
    static std::mutex lock;
    static std::map<std::tuple<int, int, int>, std::shared_ptr<const Weights>> cache;
    constexpr size_t kMaxEntries = 64;
    const std::lock_guard guard(lock);
    const std::tuple key{src, dst, int(filter)};
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    // When full, the whole map is dropped rather than one entry. Tables already handed out stay
    // alive through their callers' shared pointers.
    if (cache.size() >= kMaxEntries)
        cache.clear();
    return cache[key] = buildWeights(src, dst, filter);
}

}  // namespace resampler
