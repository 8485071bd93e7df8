#pragma once

#include "core/MediaTime.h"
#include "media/UnreferencedPictures.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct AVCodec;
struct AVStream;
struct AVCodecParameters;

namespace media {

class InputStream;
class ReadDeadline;

struct FrameDeleter {
    void operator()(AVFrame* frame) const;
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

struct VideoFrame {
    FramePtr frame;
    MediaTime time = 0;
    bool first = false;      // the stream's very first frame (shown from position 0 on)
    bool afterHold = false;  // the first frame after the input held (see InputStream)
};

struct AudioChunk {
    MediaTime time = 0;
    QByteArray pcm;  // interleaved signed 16-bit
};

// The PCM layout audio is resampled to (the audio device's format).
struct AudioFormat {
    int sampleRate = 48000;
    int channels = 2;
};

// What a build chose, for the graph's descriptive filters.
struct StreamChoice {
    QString codecName;     // FFmpeg decoder name
    const AVCodec* codec = nullptr;
    uint32_t codecTag = 0;  // the container's FourCC or wave format tag for the stream; 0 when none
};

// How many threads the video decoder uses: `count`, one per core when 0. Decoding `aloneUntilSeek`,
// the first pictures are decoded on one thread, which gives the first frame sooner than frame
// threads do, and `count` are taken at the first seek: for a graph that only takes stills.
struct DecoderThreads {
    int count = 0;
    bool aloneUntilSeek = false;
};

// What the video decoder decodes: every picture, or keyframes only (the others are dropped by the
// decoder unread), for a quick look at a file.
enum class DecodeMode { EveryPicture, KeyframesOnly };

// The FFmpeg side of one open file: format context, decoders, resampler. Not thread-safe: it is
// built on the GUI thread, then owned by the streaming thread alone.
class MediaDecoder {
public:
    // Opens and probes; decoders whose class id (see decoderClassId) is in `refused` are skipped for
    // the next candidate. Without `audio`, audio packets are discarded. Throws EMediaError.
    static std::unique_ptr<MediaDecoder> open(const QString& path, const QStringList& refused,
                                              std::optional<AudioFormat> audio,
                                              DecodeMode mode = DecodeMode::EveryPicture, DecoderThreads threads = {});
    // The same over a byte stream of the program's own (a DVD's navigator), read on where it stands.
    static std::unique_ptr<MediaDecoder> open(std::shared_ptr<InputStream> input, const QStringList& refused,
                                              std::optional<AudioFormat> audio);
    ~MediaDecoder();

    bool hasVideo() const { return videoIndex_ >= 0; }
    bool decodesAudio() const { return audioCodec_ != nullptr; }
    const AVStream* videoStream() const;  // null without video
    MediaTime duration() const { return duration_; }
    bool seekable() const;
    QString demuxerName() const;
    const void* demuxer() const;  // the FFmpeg demuxer, for the library that holds it
    const std::optional<StreamChoice>& videoChoice() const { return videoChoice_; }
    const std::optional<StreamChoice>& audioChoice() const { return audioChoice_; }
    // Whether a sound stream was left out for want of a decoder that opens (the rest plays).
    bool streamLeftOut() const { return streamLeftOut_; }
    std::optional<AudioFormat> audioFormat() const { return audioFormat_; }

    // Next video frame in presentation order; null at the end of the stream.
    std::optional<VideoFrame> nextVideoFrame();
    // Audio decoded so far (while reading video, or read on demand for audio-only files).
    std::deque<AudioChunk>& audioChunks() { return audio_; }
    // Reads on until an audio chunk is ready; false at the end of the stream.
    bool readAudio();

    // Moves the demultiplexer to the keyframe at or before `time` (best effort) and flushes. When
    // `giveUpAfter` is set, reading stops (startMissed()) once video packets pass it without a
    // picture the decoder could start from.
    void seek(MediaTime time, std::optional<MediaTime> giveUpAfter = std::nullopt);
    bool startMissed() const { return startMissed_; }
    // Nothing has been read from the decoder since it opened: it stands at the start of the media
    // with its first pictures decoded, as a seek to the start would leave it.
    bool untouched() const { return untouched_; }
    // Asked between packets and by blocking reads: true stops reading at once (not the end).
    void setInterrupt(std::function<bool()> interrupt) { interrupt_ = std::move(interrupt); }
    bool interrupted() const { return interrupt_ && interrupt_(); }
    // While the input holds (a DVD's still picture), until when: the pictures the decoders held back
    // have been given out, and reading goes on by itself once that time has passed. None otherwise.
    std::optional<std::chrono::steady_clock::time_point> heldUntil() const;
    // `callback` is called, from any thread, when the input's hold ends before its time.
    void setHoldEndedCallback(std::function<void()> callback);
    // The length of one frame, for where the last picture ends.
    MediaTime frameDuration() const { return frameDuration_; }
    // Whether the keyframe at or before `to` lies at or before `from`: decoding on from `from`
    // then reaches `to` without passing a keyframe a seek would have used. Close targets, and near
    // ones in a file without an index, count as the same: decoding on is cheaper than a seek there.
    bool sameKeyframe(MediaTime from, MediaTime to) const;
    // Strictly what the index read so far shows: no keyframe after `from` up to `to`. False when it
    // cannot tell (no index, or one that ends before `to`).
    bool indexShowsNoKeyframeBetween(MediaTime from, MediaTime to) const;

    // Pictures that start before `time`, that no other picture refers to, and that a picture read
    // before them follows before `time`, are dropped unread: nobody will see them, however uneven
    // the frame rate. Only packets that carry their own timestamp are judged.
    void skipUnreferencedBefore(std::optional<MediaTime> time) { skipBefore_ = time; }
    // Pictures before this time may be missing (skipped above) since the last seek.
    MediaTime completeFrom() const { return completeFrom_; }
    // Audio packets are dropped unread while nobody listens.
    void setAudioWanted(bool wanted);

private:
    MediaDecoder() = default;
    void openInput(const QString& path);
    void openInput(std::shared_ptr<InputStream> input);
    void readStreamInfo();
    void allocateScratch();
    void prepare(const QStringList& refused);
    void checkFrameSize(const AVCodecParameters* parameters) const;
    bool seekToStart();
    bool passedGiveUp() const;
    void sendVideoPacket();
    bool skipsUnreferenced();
    void chooseStreams(const QStringList& refused);
    bool seekableInput() const;
    void probeVideoEnd();
    MediaTime containerStart() const;
    void findOrigin();
    void computeDuration();
    bool step();  // reads and decodes one packet; false at the end
    void sendVideo(const AVPacket* packet);
    void sendAudio(const AVPacket* packet);
    bool resumeAfterHold();
    void receiveVideo();
    void drainVideo();  // takes out what the decoder holds back, then lets it go on
    void receiveAudio();
    void flushDecoders();
    void restart(bool atStart);  // decoder state after the demultiplexer moved
    void takeThreads();
    void noteWholeIndex(int64_t seekTs);
    MediaTime toMediaTime(int64_t ts, int streamIndex) const;
    int64_t toStreamTs(MediaTime time, int streamIndex) const;

    std::shared_ptr<InputStream> input_;  // outlives format_, which reads it
    AVFormatContext* format_ = nullptr;
    AVCodecContext* videoCodec_ = nullptr;
    AVCodecContext* audioCodec_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* scratch_ = nullptr;
    int videoIndex_ = -1;
    int audioIndex_ = -1;
    MediaTime duration_ = 0;
    MediaTime origin_ = 0;    // the stream time that is position 0
    MediaTime videoEnd_ = 0;  // where the last picture ends (stream time), when probed
    std::optional<AudioFormat> audioFormat_;
    DecodeMode mode_ = DecodeMode::EveryPicture;
    std::shared_ptr<ReadDeadline> probeDeadline_;  // asked by the reading of a file the media details probed
    DecoderThreads threads_;
    bool wholeIndex_ = false;  // the video's index came whole from the file, so it names the last keyframe
    std::optional<StreamChoice> videoChoice_;
    std::optional<StreamChoice> audioChoice_;
    bool streamLeftOut_ = false;
    std::deque<VideoFrame> video_;
    std::deque<AudioChunk> audio_;
    MediaTime lastVideoTime_ = -1;
    MediaTime frameDuration_ = 400'000;
    bool ended_ = false;
    bool held_ = false;     // the input's hold ended the reads
    bool resumed_ = false;  // the next picture is the first after a hold
    bool afterSeek_ = false;
    bool firstFramePending_ = true;
    bool untouched_ = false;
    std::optional<MediaTime> giveUpAfter_;
    bool startMissed_ = false;
    std::function<bool()> interrupt_;
    std::optional<MediaTime> skipBefore_;
    std::optional<UnreferencedPictures> unreferenced_;  // for the video stream
    std::optional<MediaTime> latestStartBelowSkip_;  // of the packets read since the last seek
    MediaTime completeFrom_ = std::numeric_limits<MediaTime>::min();
    bool audioWanted_ = true;
};

// Stable class id of an FFmpeg decoder, as the component registry and the refused list know it.
QString decoderClassId(const AVCodec* codec);
QString demuxerClassId(const QString& demuxerName);

}  // namespace media
