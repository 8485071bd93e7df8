#pragma once

#include <cstdint>

namespace media {

// Media time: a signed count of 100-nanosecond units, 0 = the start of the media. Operations,
// settings and labels speak milliseconds; the conversion truncates toward zero.
using MediaTime = int64_t;
constexpr MediaTime kUnitsPerMs = 10'000;
constexpr MediaTime kUnitsPerSecond = 1000 * kUnitsPerMs;

constexpr int64_t ToMilliseconds(MediaTime time)
{
    return time / kUnitsPerMs;
}

constexpr MediaTime FromMilliseconds(int64_t milliseconds)
{
    return milliseconds * kUnitsPerMs;
}

}  // namespace media
