#pragma once

#include "thumbs/Resampler.h"

#include <memory>
#include <vector>

// The resampler's weight tables: for each destination pixel along one axis, the source pixels it
// reads and their weights, as the filter's kernel gives them.
namespace resampler {

// Per destination pixel: the first source pixel, how many weights it uses (the first and the last
// of them non-zero) and `stride` weights (zero past the used ones).
struct Weights {
    int stride = 0;
    std::vector<int> first;
    std::vector<int> taps;
    std::vector<float> weight;
    int neededFrom = 0;  // source pixels [neededFrom, neededTo) hold every weighted one
    int neededTo = 0;
    std::vector<bool> needed;  // per source pixel: has a non-zero weight
};

// The weights that take `src` pixels to `dst` with the filter. They depend only on the sizes and the
// filter, so they are kept and shared: a batch of same-sized frames builds them once.
std::shared_ptr<const Weights> cachedWeights(int src, int dst, TResampleFilter filter);

}  // namespace resampler
