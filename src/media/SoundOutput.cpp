/*
 * Turns a graph volume into a linear gain and scales 16-bit PCM by it in place.
 */
#include "media/SoundOutput.h"

#include <algorithm>
#include <cmath>

namespace media {

double volumeGain(int volume)
{
    // Example: 8000 gives 10^(-2000/2000) = 0.1, that is −20 dB; 10000 gives 1.
    return std::pow(10.0, (std::clamp(volume, 0, 10000) - 10000) / 2000.0);
}

void applyGain(QByteArray& pcm, double gain)
{
    auto* samples = reinterpret_cast<int16_t*>(pcm.data());
    const qsizetype count = pcm.size() / 2;
    for (qsizetype i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(std::clamp(std::lround(samples[i] * gain), -32768L, 32767L));
}

}  // namespace media
