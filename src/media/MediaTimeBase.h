#pragma once

#include "core/MediaTime.h"

extern "C" {
#include <libavutil/rational.h>
}

namespace media {

// Media time (100 ns units) as an FFmpeg time base, for rescaling stream timestamps.
inline constexpr AVRational kMediaTimeBase{1, static_cast<int>(kUnitsPerSecond)};

}  // namespace media
