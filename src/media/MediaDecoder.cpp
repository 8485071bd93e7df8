#include "media/MediaDecoder.h"

#include "media/InputStream.h"
#include "media/FrameLimits.h"
#include "media/MediaError.h"
#include "platform/ComponentRegistry.h"
#include "platform/PathBytes.h"

#include <algorithm>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/cpu.h>
#include <libswresample/swresample.h>
}

namespace media {

namespace {

constexpr AVRational kMediaTimeBase{1, static_cast<int>(kUnitsPerSecond)};
constexpr MediaTime kMaxOriginShift = kUnitsPerSecond;  // codec delay, B-frame shift
constexpr int kMaxFramesBeforeKeyframe = 600;
// A navigator's jumps (chapters, menus) move a stream's timestamps by more than this many frames;
// its pictures otherwise follow one another without gaps.
constexpr MediaTime kJumpFrames = 3;
constexpr int64_t kStreamProbeDuration = AV_TIME_BASE / 5;
constexpr int64_t kStreamProbeBytes = 64 * 1024;
constexpr int kMaxDecoderThreads = 16;

int interruptCallback(void* opaque)
{
    return static_cast<const MediaDecoder*>(opaque)->interrupted() ? 1 : 0;
}

// Software decoders of `id`, FFmpeg's preferred one first.
std::vector<const AVCodec*> decoderCandidates(AVCodecID id)
{
    std::vector<const AVCodec*> candidates;
    if (const AVCodec* preferred = avcodec_find_decoder(id))
        candidates.push_back(preferred);
    void* opaque = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&opaque)) {
        const bool hardware = codec->capabilities & (AV_CODEC_CAP_HARDWARE | AV_CODEC_CAP_HYBRID | AV_CODEC_CAP_EXPERIMENTAL);
        if (codec->id == id && av_codec_is_decoder(codec) && !hardware
            && std::find(candidates.begin(), candidates.end(), codec) == candidates.end())
            candidates.push_back(codec);
    }
    return candidates;
}

AVCodecContext* openDecoder(const AVCodec* codec, const AVCodecParameters* parameters, DecodeMode mode)
{
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    // Keyframes alone gain nothing from frame threads: each picture would wait for hand-offs
    // between threads that have nothing else to do.
    const bool keyframesOnly = mode == DecodeMode::KeyframesOnly && parameters->codec_type == AVMEDIA_TYPE_VIDEO;
    // One thread per core: a thread more than the cores (FFmpeg's own choice) only adds hand-offs.
    context->thread_count = keyframesOnly ? 1 : std::clamp(av_cpu_count(), 1, kMaxDecoderThreads);
    context->max_pixels = kMaxFramePixels;
    if (keyframesOnly) {
        context->skip_frame = AVDISCARD_NONKEY;
        // A quick look is shrunk to a thumbnail, where deblocking changes nothing one can see.
        context->skip_loop_filter = AVDISCARD_ALL;
    }
    if (avcodec_parameters_to_context(context, parameters) < 0 || avcodec_open2(context, codec, nullptr) < 0)
        avcodec_free_context(&context);
    return context;
}

}  // namespace

void FrameDeleter::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

QString decoderClassId(const AVCodec* codec)
{
    return platform::classIdFromName(QStringLiteral("FFmpeg decoder ") + QString::fromUtf8(codec->name));
}

QString demuxerClassId(const QString& demuxerName)
{
    return platform::classIdFromName(QStringLiteral("FFmpeg demuxer ") + demuxerName);
}

std::unique_ptr<MediaDecoder> MediaDecoder::open(const QString& path, const QStringList& refused,
                                                 std::optional<AudioFormat> audio, DecodeMode mode)
{
    std::unique_ptr<MediaDecoder> decoder(new MediaDecoder);
    decoder->audioFormat_ = audio;
    decoder->mode_ = mode;
    decoder->openInput(path);
    decoder->prepare(refused);
    return decoder;
}

std::unique_ptr<MediaDecoder> MediaDecoder::open(std::shared_ptr<InputStream> input, const QStringList& refused,
                                                 std::optional<AudioFormat> audio)
{
    std::unique_ptr<MediaDecoder> decoder(new MediaDecoder);
    decoder->audioFormat_ = audio;
    decoder->openInput(std::move(input));
    decoder->prepare(refused);
    return decoder;
}

void MediaDecoder::prepare(const QStringList& refused)
{
    if (refused.contains(demuxerClassId(demuxerName()), Qt::CaseInsensitive))
        throw EMediaError::fromCode(VFW_E_CANNOT_RENDER);
    chooseStreams(refused);
    probeVideoEnd();
    findOrigin();
    computeDuration();
}

MediaDecoder::~MediaDecoder()
{
    video_.clear();
    av_frame_free(&scratch_);
    av_packet_free(&packet_);
    swr_free(&resampler_);
    avcodec_free_context(&videoCodec_);
    avcodec_free_context(&audioCodec_);
    avformat_close_input(&format_);
}

void MediaDecoder::openInput(const QString& path)
{
    // A folder is no media file; pipes are (unseekable ones).
    const PathKind kind = KindOfPath(path);
    if (kind == PathKind::Missing || kind == PathKind::Folder)
        throw EMediaError::fromCode(VFW_E_NOT_FOUND);
    const QByteArray local = PathBytes(path);
    format_ = avformat_alloc_context();
    if (!format_)
        throw EMediaError::fromAv(AVERROR(ENOMEM));
    format_->interrupt_callback = {interruptCallback, this};
    if (int result = avformat_open_input(&format_, local.constData(), nullptr, nullptr); result < 0)
        throw EMediaError::fromAv(result);
    readStreamInfo();
}

void MediaDecoder::openInput(std::shared_ptr<InputStream> input)
{
    input_ = std::move(input);
    format_ = avformat_alloc_context();
    if (!format_)
        throw EMediaError::fromAv(AVERROR(ENOMEM));
    format_->interrupt_callback = {interruptCallback, this};
    format_->pb = input_->context();
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    // What the probe reads waits in the demultiplexer, and plays before anything the navigator is
    // asked for afterwards: keep it to a moment.
    format_->max_analyze_duration = kStreamProbeDuration;
    format_->probesize = kStreamProbeBytes;
    // On failure the context is freed, the caller's input is not.
    if (int result = avformat_open_input(&format_, nullptr, av_find_input_format(input_->formatName()), nullptr); result < 0)
        throw EMediaError::fromAv(result);
    readStreamInfo();
}

void MediaDecoder::readStreamInfo()
{
    ProbeOptions options(*format_);
    if (int result = avformat_find_stream_info(format_, options.data()); result < 0)
        throw EMediaError::fromAv(result);
    packet_ = av_packet_alloc();
    scratch_ = av_frame_alloc();
    if (!packet_ || !scratch_)
        throw EMediaError::fromAv(AVERROR(ENOMEM));
}

void MediaDecoder::chooseStreams(const QStringList& refused)
{
    // Each stream type takes the first decoder that is not refused and opens.
    auto choose = [&](AVMediaType type, int& index, AVCodecContext*& context, std::optional<StreamChoice>& choice) {
        index = av_find_best_stream(format_, type, -1, -1, nullptr, 0);
        if (index < 0) {
            index = -1;
            return;
        }
        const AVCodecParameters* parameters = format_->streams[index]->codecpar;
        checkFrameSize(parameters);
        for (const AVCodec* codec : decoderCandidates(parameters->codec_id)) {
            if (refused.contains(decoderClassId(codec), Qt::CaseInsensitive))
                continue;
            if ((context = openDecoder(codec, parameters, mode_))) {
                choice = StreamChoice{QString::fromUtf8(codec->name), codec, parameters->codec_tag};
                return;
            }
        }
    };
    choose(AVMEDIA_TYPE_VIDEO, videoIndex_, videoCodec_, videoChoice_);
    choose(AVMEDIA_TYPE_AUDIO, audioIndex_, audioCodec_, audioChoice_);
    // Attached cover pictures are no video.
    if (videoIndex_ >= 0 && (format_->streams[videoIndex_]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        avcodec_free_context(&videoCodec_);
        videoChoice_.reset();
        videoIndex_ = -1;
    }
    // A video stream nobody can decode fails the render; an undecodable audio stream is left out.
    const bool videoFailed = videoIndex_ >= 0 && !videoCodec_;
    if (!audioCodec_)
        audioIndex_ = -1;
    if (videoFailed || (videoIndex_ < 0 && audioIndex_ < 0))
        throw EMediaError::fromCode(VFW_E_CANNOT_RENDER);
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        if (static_cast<int>(i) != videoIndex_ && static_cast<int>(i) != audioIndex_)
            format_->streams[i]->discard = AVDISCARD_ALL;
    }
    if (videoCodec_) {
        const AVStream* stream = format_->streams[videoIndex_];
        unreferenced_.emplace(*stream->codecpar);
        AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        if (rate.num > 0 && rate.den > 0)
            frameDuration_ = av_rescale_q(1, av_inv_q(rate), kMediaTimeBase);
    }
    if (audioCodec_ && audioFormat_) {
        AVChannelLayout layout;
        av_channel_layout_default(&layout, audioFormat_->channels);
        if (swr_alloc_set_opts2(&resampler_, &layout, AV_SAMPLE_FMT_S16, audioFormat_->sampleRate,
                                &audioCodec_->ch_layout, audioCodec_->sample_fmt, audioCodec_->sample_rate, 0, nullptr) < 0
            || swr_init(resampler_) < 0)
            swr_free(&resampler_);
    }
}

void MediaDecoder::checkFrameSize(const AVCodecParameters* parameters) const
{
    if (parameters->codec_type != AVMEDIA_TYPE_VIDEO)
        return;
    if (!frameSizeAllowed(parameters->width, parameters->height))
        throw EMediaError::fromAv(AVERROR_INVALIDDATA);
}

// Program and transport streams estimate their duration from a few timestamps, which can end before
// the last picture does; their last packets tell where it really ends.
void MediaDecoder::probeVideoEnd()
{
    constexpr int64_t kTailBytes = 1 << 20;
    const int64_t size = format_->pb ? avio_size(format_->pb) : -1;
    if (!hasVideo() || !(format_->iformat->flags & AVFMT_TS_DISCONT) || !seekableInput() || size <= 0)
        return;
    if (av_seek_frame(format_, -1, std::max<int64_t>(0, size - kTailBytes), AVSEEK_FLAG_BYTE) < 0)
        return;
    // Decoded, since the last pictures' packets can lack a timestamp.
    afterSeek_ = false;
    while (step()) {
        video_.clear();
        audio_.clear();
    }
    if (lastVideoTime_ >= 0)
        videoEnd_ = lastVideoTime_ + frameDuration_;
    av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BYTE);
    restart(true);
}

// The container's own start time; 0 when it gives none.
MediaTime MediaDecoder::containerStart() const
{
    return format_->start_time == AV_NOPTS_VALUE ? 0 : av_rescale_q(format_->start_time, AV_TIME_BASE_Q, kMediaTimeBase);
}

void MediaDecoder::findOrigin()
{
    origin_ = containerStart();
    if (!hasVideo())
        return;
    // The first picture is the start of the media, even where its timestamp is a little late.
    while (video_.empty() && step()) {
    }
    if (video_.empty())
        throw EMediaError::fromAv(AVERROR_INVALIDDATA);
    const MediaTime shift = video_.front().time;
    if (shift <= 0 || shift > kMaxOriginShift)
        return;
    origin_ += shift;
    for (VideoFrame& frame : video_)
        frame.time -= shift;
    for (AudioChunk& chunk : audio_)
        chunk.time -= shift;
    lastVideoTime_ -= shift;
}

void MediaDecoder::computeDuration()
{
    const MediaTime length = format_->duration == AV_NOPTS_VALUE ? 0 : av_rescale_q(format_->duration, AV_TIME_BASE_Q, kMediaTimeBase);
    const MediaTime end = std::max(length > 0 ? containerStart() + length : 0, videoEnd_);
    duration_ = std::max<MediaTime>(0, end - origin_);
}

bool MediaDecoder::seekableInput() const
{
    return format_->pb && (format_->pb->seekable & AVIO_SEEKABLE_NORMAL);
}

bool MediaDecoder::seekable() const
{
    return seekableInput() && duration_ > 0;
}

QString MediaDecoder::demuxerName() const
{
    return QString::fromUtf8(format_->iformat->name);
}

const AVStream* MediaDecoder::videoStream() const
{
    return videoIndex_ >= 0 ? format_->streams[videoIndex_] : nullptr;
}

const void* MediaDecoder::demuxer() const
{
    return format_->iformat;
}

MediaTime MediaDecoder::toMediaTime(int64_t ts, int streamIndex) const
{
    return av_rescale_q(ts, format_->streams[streamIndex]->time_base, kMediaTimeBase) - origin_;
}

int64_t MediaDecoder::toStreamTs(MediaTime time, int streamIndex) const
{
    return av_rescale_q(time + origin_, kMediaTimeBase, format_->streams[streamIndex]->time_base);
}

bool MediaDecoder::step()
{
    if (ended_ || startMissed_ || interrupted())
        return false;
    if (int result = av_read_frame(format_, packet_); result < 0) {
        if (result == AVERROR_EXIT)
            return false;
        flushDecoders();
        ended_ = true;
        return false;
    }
    if (passedGiveUp()) {
        startMissed_ = true;
        av_packet_unref(packet_);
        return false;
    }
    // Damaged packets are skipped, as a decoder would; the stream goes on.
    if (packet_->stream_index == videoIndex_) {
        sendVideoPacket();
        const size_t decoded = video_.size();
        receiveVideo();
        // A keyframe decoded alone is not held back to reorder it with pictures that never come.
        if (mode_ == DecodeMode::KeyframesOnly && (packet_->flags & AV_PKT_FLAG_KEY) && video_.size() == decoded)
            drainVideo();
    } else if (packet_->stream_index == audioIndex_ && resampler_ && audioWanted_) {
        avcodec_send_packet(audioCodec_, packet_);
        receiveAudio();
    }
    av_packet_unref(packet_);
    return true;
}

void MediaDecoder::sendVideoPacket()
{
    const bool skipUnreferenced = skipsUnreferenced();
    if (skipUnreferenced)
        completeFrom_ = std::max(completeFrom_, toMediaTime(packet_->pts, videoIndex_) + 1);
    if (skipUnreferenced && unreferenced_ && unreferenced_->holdsOnlyUnreferenced(*packet_))
        return;
    const AVDiscard usual = mode_ == DecodeMode::KeyframesOnly ? AVDISCARD_NONKEY : AVDISCARD_DEFAULT;
    // Read by the decoder for each packet it is sent, by its frame threads too.
    videoCodec_->skip_frame = skipUnreferenced ? std::max(usual, AVDISCARD_NONREF) : usual;
    avcodec_send_packet(videoCodec_, packet_);
}

bool MediaDecoder::skipsUnreferenced()
{
    if (!skipBefore_ || packet_->pts == AV_NOPTS_VALUE)
        return false;
    const MediaTime start = toMediaTime(packet_->pts, videoIndex_);
    const bool followed = latestStartBelowSkip_ && start < *latestStartBelowSkip_;
    if (start < *skipBefore_)
        latestStartBelowSkip_ = std::max(latestStartBelowSkip_.value_or(start), start);
    return followed;
}

void MediaDecoder::setAudioWanted(bool wanted)
{
    if (wanted == audioWanted_ || audioIndex_ < 0)
        return;
    audioWanted_ = wanted;
    // Dropped by the demultiplexer itself, so that its packets are not even read where it can.
    format_->streams[audioIndex_]->discard = wanted ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    avcodec_flush_buffers(audioCodec_);
    audio_.clear();
}

// Whether the packet just read shows that the place a seek landed has no picture to start from
// before its limit.
bool MediaDecoder::passedGiveUp() const
{
    if (!afterSeek_ || !giveUpAfter_ || packet_->stream_index != videoIndex_)
        return false;
    const int64_t ts = packet_->dts != AV_NOPTS_VALUE ? packet_->dts : packet_->pts;
    return ts != AV_NOPTS_VALUE && toMediaTime(ts, videoIndex_) > *giveUpAfter_;
}

void MediaDecoder::flushDecoders()
{
    if (videoCodec_) {
        avcodec_send_packet(videoCodec_, nullptr);
        receiveVideo();
    }
    if (resampler_) {
        avcodec_send_packet(audioCodec_, nullptr);
        receiveAudio();
    }
}

void MediaDecoder::drainVideo()
{
    avcodec_send_packet(videoCodec_, nullptr);
    receiveVideo();
    avcodec_flush_buffers(videoCodec_);
}

void MediaDecoder::receiveVideo()
{
    int skipped = 0;
    while (avcodec_receive_frame(videoCodec_, scratch_) >= 0) {
        // After a seek, pictures before the first keyframe lack their references.
        if (afterSeek_ && !scratch_->key_frame && ++skipped < kMaxFramesBeforeKeyframe) {
            av_frame_unref(scratch_);
            continue;
        }
        afterSeek_ = false;
        const int64_t ts = scratch_->best_effort_timestamp;
        MediaTime time = ts == AV_NOPTS_VALUE ? lastVideoTime_ + frameDuration_ : toMediaTime(ts, videoIndex_);
        const bool jumped = input_ && time > lastVideoTime_ + kJumpFrames * frameDuration_;
        if (lastVideoTime_ >= 0 && (time <= lastVideoTime_ || jumped))
            time = lastVideoTime_ + frameDuration_;
        lastVideoTime_ = time;
        VideoFrame frame{FramePtr(av_frame_alloc()), time, firstFramePending_};
        av_frame_move_ref(frame.frame.get(), scratch_);
        firstFramePending_ = false;
        video_.push_back(std::move(frame));
    }
}

void MediaDecoder::receiveAudio()
{
    while (avcodec_receive_frame(audioCodec_, scratch_) >= 0) {
        const int64_t ts = scratch_->best_effort_timestamp;
        const int capacity = swr_get_out_samples(resampler_, scratch_->nb_samples);
        AudioChunk chunk;
        chunk.time = ts == AV_NOPTS_VALUE ? (audio_.empty() ? 0 : audio_.back().time) : toMediaTime(ts, audioIndex_);
        // A navigator's jump can take the timestamps back before the stream's origin; the sound still plays.
        if (input_)
            chunk.time = std::max<MediaTime>(chunk.time, 0);
        chunk.pcm.resize(capacity * audioFormat_->channels * 2);
        auto* out = reinterpret_cast<uint8_t*>(chunk.pcm.data());
        const int samples = swr_convert(resampler_, &out, capacity,
                                        const_cast<const uint8_t**>(scratch_->extended_data), scratch_->nb_samples);
        av_frame_unref(scratch_);
        if (samples <= 0)
            continue;
        chunk.pcm.resize(samples * audioFormat_->channels * 2);
        audio_.push_back(std::move(chunk));
    }
}

std::optional<VideoFrame> MediaDecoder::nextVideoFrame()
{
    if (!hasVideo())
        return std::nullopt;
    while (video_.empty() && step()) {
    }
    if (video_.empty())
        return std::nullopt;
    VideoFrame frame = std::move(video_.front());
    video_.pop_front();
    return frame;
}

bool MediaDecoder::readAudio()
{
    while (audio_.empty() && step()) {
    }
    return !audio_.empty();
}

void MediaDecoder::seek(MediaTime time, std::optional<MediaTime> giveUpAfter)
{
    const int index = hasVideo() ? videoIndex_ : audioIndex_;
    int result = -1;
    if (time > 0) {
        const int64_t ts = toStreamTs(time, index);
        result = av_seek_frame(format_, index, ts, AVSEEK_FLAG_BACKWARD);
        if (result < 0)
            result = avformat_seek_file(format_, index, INT64_MIN, ts, ts, 0);
    }
    const bool toStart = result < 0;
    if (toStart && !seekToStart()) {
        const int64_t start = av_rescale_q(containerStart(), kMediaTimeBase, AV_TIME_BASE_Q);
        avformat_seek_file(format_, -1, INT64_MIN, start, start, 0);
    }
    restart(time <= 0);
    if (!toStart)
        giveUpAfter_ = giveUpAfter;
}

// Program and transport streams have no index: a search by timestamp can land just after the
// first picture, which for H.264 is the only one a decoder can start from. Their start is byte 0.
bool MediaDecoder::seekToStart()
{
    if (!seekableInput() || !(format_->iformat->flags & AVFMT_TS_DISCONT) || (format_->iformat->flags & AVFMT_NO_BYTE_SEEK))
        return false;
    return av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BYTE) >= 0;
}

void MediaDecoder::restart(bool atStart)
{
    if (videoCodec_)
        avcodec_flush_buffers(videoCodec_);
    if (audioCodec_)
        avcodec_flush_buffers(audioCodec_);
    video_.clear();
    audio_.clear();
    ended_ = false;
    afterSeek_ = true;
    firstFramePending_ = atStart;
    lastVideoTime_ = -1;
    giveUpAfter_.reset();
    startMissed_ = false;
    completeFrom_ = std::numeric_limits<MediaTime>::min();
    latestStartBelowSkip_.reset();
}

bool MediaDecoder::sameKeyframe(MediaTime from, MediaTime to) const
{
    constexpr MediaTime kAlwaysDecode = kUnitsPerSecond;       // cheaper than any seek
    constexpr MediaTime kWithoutIndex = 5 * kUnitsPerSecond;   // program streams: short groups
    if (to < from)
        return false;
    if (to - from <= kAlwaysDecode)
        return true;
    AVStream* stream = format_->streams[videoIndex_];
    if (avformat_index_get_entries_count(stream) == 0)
        return to - from <= kWithoutIndex;
    const AVIndexEntry* entry = avformat_index_get_entry_from_timestamp(stream, toStreamTs(to, videoIndex_), AVSEEK_FLAG_BACKWARD);
    return !entry || entry->timestamp <= toStreamTs(from, videoIndex_);
}

}  // namespace media
