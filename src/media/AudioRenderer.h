#pragma once

#include "media/SoundOutput.h"

class QAudioSink;
class QIODevice;

namespace media {

// The default output device, as the sound output of a graph that plays.
const SoundOutput& deviceSoundOutput();

// Audio output on QAudioSink in push mode. Without a device or sound server it stays inactive
// and everything written to it is dropped: playback goes on silently.
class AudioRenderer : public SoundSink {
public:
    // The default output device's format, or nothing when there is no device.
    static std::optional<AudioFormat> deviceFormat();

    explicit AudioRenderer(AudioFormat format);
    ~AudioRenderer() override;

    bool active() const { return device_ != nullptr; }
    bool wantsMore() const override;
    void queue(std::deque<AudioChunk> chunks, double gain) override;
    void pump() override;
    void suspend() override;
    void resume() override;
    void flush() override;

private:
    AudioFormat format_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* device_ = nullptr;
    QByteArray pending_;
};

}  // namespace media
