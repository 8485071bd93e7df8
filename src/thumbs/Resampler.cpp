#include "thumbs/Resampler.h"

#include "platform/AppError.h"
#include "thumbs/ResamplerWeights.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <memory>
#include <vector>

namespace {

using resampler::Weights;
using resampler::cachedWeights;

constexpr int kBlockRows = 8;

// The multiply-add kernels get an AVX2/FMA build beside the baseline one, picked at run time, so
// the program still runs on any x86-64.
// Not under a sanitizer: the clone resolver runs before the sanitizer's runtime is set up and crashes.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define SKORREL_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define SKORREL_VECTOR_CLONES
#endif

// acc[e] = sum over taps of w[t] x p[t x Lanes + e]. Neighbouring taps go to separate sums so the
// multiply-adds of one tap need not wait for the previous one's.
template <int Lanes>
inline void accumulateTaps(float* __restrict acc, const float* __restrict p, const float* __restrict w, int taps)
{
    constexpr int kChains = 2;
    float sum[kChains][Lanes] = {};  // kept in registers across the taps
    int t = 0;
    for (; t + kChains <= taps; t += kChains)
        for (int k = 0; k < kChains; ++k)
            for (int e = 0; e < Lanes; ++e)
                sum[k][e] += w[t + k] * p[(t + k) * Lanes + e];
    for (; t < taps; ++t)
        for (int e = 0; e < Lanes; ++e)
            sum[0][e] += w[t] * p[t * Lanes + e];
    for (int e = 0; e < Lanes; ++e) {
        acc[e] = sum[0][e];
        for (int k = 1; k < kChains; ++k)
            acc[e] += sum[k][e];
    }
}

SKORREL_VECTOR_CLONES void accumulateColourBlock(float* acc, const float* p, const float* w, int taps)
{
    accumulateTaps<kBlockRows * 3>(acc, p, w, taps);
}

SKORREL_VECTOR_CLONES void accumulatePlaneBlock(float* acc, const float* p, const float* w, int taps)
{
    accumulateTaps<kBlockRows>(acc, p, w, taps);
}

SKORREL_VECTOR_CLONES void accumulateRow(float* __restrict acc, const float* __restrict line, float wt, size_t n)
{
    for (size_t e = 0; e < n; ++e)
        acc[e] += wt * line[e];
}

// block[(x - from) x Lanes + r x C + c] = lines[r][x x C + c]: the rows laid out pixel major.
template <int C>
void spreadBlock(const uchar* const* lines, int from, int to, float* block)
{
    for (int x = from; x < to; ++x)
        for (int r = 0; r < kBlockRows; ++r)
            for (int c = 0; c < C; ++c)
                *block++ = lines[r][x * C + c];
}

#if defined(__SSE2__)
// As spreadBlock<3>, converting four bytes at a time: each store's fourth float is overwritten by
// the next one. The last pixel goes alone, so no read passes the end of a row.
void spreadColourBlock(const uchar* const* lines, int from, int to, float* block)
{
    const __m128i zero = _mm_setzero_si128();
    for (int x = from; x < to - 1; ++x)
        for (int r = 0; r < kBlockRows; ++r, block += 3) {
            int bytes;
            std::memcpy(&bytes, lines[r] + x * 3, sizeof bytes);
            const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero);
            _mm_storeu_ps(block, _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero)));
        }
    spreadBlock<3>(lines, to - 1, to, block);
}
#else
void spreadColourBlock(const uchar* const* lines, int from, int to, float* block)
{
    spreadBlock<3>(lines, from, to, block);
}
#endif

// Horizontal pass over a block of up to kBlockRows source rows. The rows are first laid out pixel
// major (all rows' channels of one source pixel side by side) so every tap is one contiguous
// multiply-add over kBlockRows * C floats.
template <int C>
void horizontalBlock(const QImage& src, const int* rows, int rowCount, const Weights& wx, int dstWidth,
                     float* block, std::vector<float*>& out)
{
    constexpr int lanes = kBlockRows * C;
    const int from = wx.neededFrom;
    const int to = wx.neededTo;
    const uchar* lines[kBlockRows];
    for (int r = 0; r < kBlockRows; ++r)
        lines[r] = src.constScanLine(rows[std::min(r, rowCount - 1)]);
    if constexpr (C == 3)
        spreadColourBlock(lines, from, to, block);
    else
        spreadBlock<C>(lines, from, to, block);
    const int stride = wx.stride;
    for (int x = 0; x < dstWidth; ++x) {
        float acc[lanes] = {};
        const int start = wx.first[x] - from;
        const float* w = &wx.weight[size_t(x) * stride];
        const float* p = &block[size_t(start) * lanes];
        if constexpr (C == 3)
            accumulateColourBlock(acc, p, w, wx.taps[x]);
        else
            accumulatePlaneBlock(acc, p, w, wx.taps[x]);
        for (int r = 0; r < rowCount; ++r)
            for (int c = 0; c < C; ++c)
                out[r][x * C + c] = acc[r * C + c];
    }
}

using AlignedFloats = std::unique_ptr<float[], decltype(&std::free)>;

// Cache-line aligned, so that no vector load of a block's pixel straddles two lines.
AlignedFloats alignedFloats(size_t count)
{
    constexpr size_t kLine = 64;
    const size_t bytes = (count * sizeof(float) + kLine - 1) / kLine * kLine;
    AlignedFloats buffer(static_cast<float*>(std::aligned_alloc(kLine, bytes)), &std::free);
    if (!buffer)
        throw platform::AppError(QStringLiteral("Out of memory for resampling"));
    return buffer;
}

// Destination row y from the intermediate rows under its window, rounded and clamped to bytes.
void verticalRow(const float* mid, size_t rowFloats, const Weights& wy, int y, float* acc, uchar* outLine)
{
    std::fill(acc, acc + rowFloats, 0.0f);
    const float* w = &wy.weight[size_t(y) * wy.stride];
    for (int t = 0; t < wy.taps[y]; ++t)
        if (w[t] != 0.0f)  // rows under a zero weight may never have been computed
            accumulateRow(acc, &mid[size_t(wy.first[y] + t) * rowFloats], w[t], rowFloats);
    for (size_t e = 0; e < rowFloats; ++e)
        outLine[e] = uchar(std::clamp(acc[e] + 0.5f, 0.0f, 255.0f));
}

template <int C>
QImage resampleChannels(const QImage& src, int dstW, int dstH, TResampleFilter filter, QImage::Format format)
{
    const auto wx = cachedWeights(src.width(), dstW, filter);
    const auto wy = cachedWeights(src.height(), dstH, filter);
    const size_t rowFloats = size_t(dstW) * C;
    QImage dst(dstW, dstH, format);
    if (dst.isNull())
        throw platform::AppError(QStringLiteral("Out of memory for a %1 x %2 picture").arg(dstW).arg(dstH));

    // Intermediate: only the source rows the vertical pass needs, unclamped floats.
    std::vector<int> rows;
    for (int y = wy->neededFrom; y < wy->neededTo; ++y)
        if (wy->needed[y])
            rows.push_back(y);
    std::unique_ptr<float[]> mid(new float[size_t(src.height()) * rowFloats]);
    const AlignedFloats block = alignedFloats(size_t(wx->neededTo - wx->neededFrom) * kBlockRows * C);
    std::vector<float*> out(kBlockRows);
    std::vector<float> acc(rowFloats);
    int y = 0;
    for (size_t i = 0; i < rows.size(); i += kBlockRows) {
        const int count = int(std::min<size_t>(kBlockRows, rows.size() - i));
        for (int r = 0; r < count; ++r)
            out[r] = &mid[size_t(rows[i + r]) * rowFloats];
        horizontalBlock<C>(src, &rows[i], count, *wx, dstW, block.get(), out);
        // Rows whose window is complete are made while the intermediate is still in the cache.
        const int ready = rows[i + size_t(count) - 1] + 1;
        for (; y < dstH && wy->first[y] + wy->taps[y] <= ready; ++y)
            verticalRow(mid.get(), rowFloats, *wy, y, acc.data(), dst.scanLine(y));
    }
    return dst;
}

}  // namespace

QImage Resample(const QImage& source, int width, int height, TResampleFilter filter)
{
    if (source.isNull() || source.width() < 1 || source.height() < 1)
        throw platform::AppError(QStringLiteral("Cannot resample an empty picture"));
    if (width < 1 || height < 1)
        throw platform::AppError(QStringLiteral("Cannot resample to %1 x %2").arg(width).arg(height));
    if (filter < 0 || filter >= ResampleFilterCount)
        throw platform::AppError(QStringLiteral("Unknown resample filter %1").arg(int(filter)));
    if (source.format() == QImage::Format_Grayscale8)
        return resampleChannels<1>(source, width, height, filter, QImage::Format_Grayscale8);
    const QImage bgr = source.convertToFormat(QImage::Format_BGR888);
    return resampleChannels<3>(bgr, width, height, filter, QImage::Format_BGR888);
}

namespace {
constexpr std::array<const char*, ResampleFilterCount> kFilterNames{
    "None", "Triangle", "Hermite", "Bell", "BSpline", "Lanczos3",
    "Mitchell", "Nearest", "Linear", "FastLinear", "Bilinear", "Bicubic"};
}

const char* thumbs::resampleFilterName(TResampleFilter filter) { return kFilterNames.at(size_t(filter)); }

bool thumbs::resampleFilterFromName(const QString& name, TResampleFilter& filter)
{
    for (int i = 0; i < ResampleFilterCount; ++i)
        if (name == QLatin1String(kFilterNames[size_t(i)])) {
            filter = TResampleFilter(i);
            return true;
        }
    return false;
}
