#pragma once

#include "media/MediaDecoder.h"

#include <QByteArray>
#include <deque>
#include <memory>
#include <optional>

namespace media {

// Gain for a graph volume of 0..10000: the level minus 10000 in hundredths of a decibel.
double volumeGain(int volume);
// Scales interleaved signed 16-bit samples by `gain`, rounding.
void applyGain(QByteArray& pcm, double gain);

// One stream of sound on its way to a device, fed in push mode.
class SoundSink {
public:
    virtual ~SoundSink() = default;

    virtual bool wantsMore() const = 0;
    virtual void queue(std::deque<AudioChunk> chunks, double gain) = 0;
    virtual void pump() = 0;  // writes what the device takes now
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void flush() = 0;
};

// Where a graph plays its sound. A graph without one is silent and never asks for a device: one
// that only takes stills needs none.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // The device's format, or nothing when there is no device.
    virtual std::optional<AudioFormat> deviceFormat() const = 0;
    virtual std::unique_ptr<SoundSink> open(AudioFormat format) const = 0;
};

}  // namespace media
