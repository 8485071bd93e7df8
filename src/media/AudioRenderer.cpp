/*
 * Plays 16-bit PCM on the default output device through a push-mode QAudioSink. queue scales the
 * chunks by the gain into a pending byte buffer, and pump writes as much of it as the sink has
 * room for, so the caller keeps calling wantsMore and pump to keep the device fed. Without a push
 * device, every method leaves the sink alone.
 */
#include "media/AudioRenderer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>

namespace media {

namespace {

class DeviceSoundOutput : public SoundOutput {
public:
    std::optional<AudioFormat> deviceFormat() const override { return AudioRenderer::deviceFormat(); }
    std::unique_ptr<SoundSink> open(AudioFormat format) const override { return std::make_unique<AudioRenderer>(format); }
};

}  // namespace

const SoundOutput& deviceSoundOutput()
{
    static const DeviceSoundOutput output;
    return output;
}

std::optional<AudioFormat> AudioRenderer::deviceFormat()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return std::nullopt;
    const QAudioFormat preferred = device.preferredFormat();
    AudioFormat format;
    // Only the sample rate is taken from the device; without one, the rate AudioFormat starts with
    // stays.
    if (preferred.sampleRate() > 0)
        format.sampleRate = preferred.sampleRate();
    return format;
}

AudioRenderer::AudioRenderer(AudioFormat format) : format_(format)
{
    QAudioFormat qtFormat;
    qtFormat.setSampleRate(format.sampleRate);
    qtFormat.setChannelCount(format.channels);
    qtFormat.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // An unsupported format leaves sink_ and device_ null, so the renderer stays inactive.
    if (device.isNull() || !device.isFormatSupported(qtFormat))
        return;
    sink_ = std::make_unique<QAudioSink>(device, qtFormat);
    device_ = sink_->start();  // null without a sound server: silent playback
}

AudioRenderer::~AudioRenderer()
{
    if (sink_)
        sink_->stop();
}

bool AudioRenderer::wantsMore() const
{
    // Counted in bytes of 16-bit samples: 48000 Hz stereo gives 96000 bytes, half of the 192000
    // bytes a second takes.
    const qsizetype halfSecond = format_.sampleRate * format_.channels;
    return device_ && pending_.size() < halfSecond;
}

void AudioRenderer::queue(std::deque<AudioChunk> chunks, double gain)
{
    if (!device_)
        return;
    for (AudioChunk& chunk : chunks) {
        applyGain(chunk.pcm, gain);
        pending_.append(chunk.pcm);
    }
    pump();
}

void AudioRenderer::pump()
{
    if (!device_ || pending_.isEmpty())
        return;
    // Never more than the sink takes now; the rest waits in pending_ for the next pump.
    const qsizetype room = std::min<qsizetype>(sink_->bytesFree(), pending_.size());
    const qint64 written = room > 0 ? device_->write(pending_.constData(), room) : 0;
    if (written > 0)
        pending_.remove(0, written);
}

void AudioRenderer::suspend()
{
    if (device_)
        sink_->suspend();
}

void AudioRenderer::resume()
{
    if (device_)
        sink_->resume();
}

void AudioRenderer::flush()
{
    pending_.clear();
    if (device_) {
        sink_->reset();
        // reset drops what the sink holds, and start hands out a new push device that replaces the
        // old pointer.
        device_ = sink_->start();
    }
}

}  // namespace media
