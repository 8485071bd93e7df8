// Reading on, decoding, and moving in an open file.
#include "media/MediaDecoder.h"

#include "media/DecoderExchange.h"
#include "media/InputStream.h"
#include "media/MediaTimeBase.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace media {

namespace {

constexpr int kMaxFramesBeforeKeyframe = 600;
// A navigator's jumps (chapters, menus) move a stream's timestamps by more than this many frames;
// its pictures otherwise follow one another without gaps.
constexpr MediaTime kJumpFrames = 3;

}  // namespace

void FrameDeleter::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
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

// The container's own start time; 0 when it gives none.
MediaTime MediaDecoder::containerStart() const
{
    return format_->start_time == AV_NOPTS_VALUE ? 0 : av_rescale_q(format_->start_time, AV_TIME_BASE_Q, kMediaTimeBase);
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
    if (ended_ || startMissed_ || interrupted() || (held_ && !resumeAfterHold()))
        return false;
    if (int result = av_read_frame(format_, packet_); result < 0) {
        if (result == AVERROR_EXIT)
            return false;
        flushDecoders();
        held_ = input_ && input_->heldUntil();
        ended_ = !held_;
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
        sendAudio(packet_);
    }
    av_packet_unref(packet_);
    return true;
}

std::optional<std::chrono::steady_clock::time_point> MediaDecoder::heldUntil() const
{
    return held_ ? input_->heldUntil() : std::nullopt;
}

void MediaDecoder::setHoldEndedCallback(std::function<void()> callback)
{
    if (input_)
        input_->setHoldEndedCallback(std::move(callback));
}

// The decoders gave out everything at the hold, so they start afresh with what follows it.
bool MediaDecoder::resumeAfterHold()
{
    if (input_->heldUntil().value_or(InputStream::Clock::time_point::min()) > InputStream::Clock::now())
        return false;
    input_->resume();
    if (videoCodec_)
        avcodec_flush_buffers(videoCodec_);
    if (audioCodec_)
        avcodec_flush_buffers(audioCodec_);
    held_ = false;
    resumed_ = true;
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
    sendVideo(packet_);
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
        sendVideo(nullptr);
        receiveVideo();
    }
    if (resampler_)
        sendAudio(nullptr);
}

void MediaDecoder::drainVideo()
{
    sendVideo(nullptr);
    receiveVideo();
    avcodec_flush_buffers(videoCodec_);
}

// A decoder that still holds pictures takes the packet once they are read: none is lost.
void MediaDecoder::sendVideo(const AVPacket* packet)
{
    if (sendPacket(videoCodec_, packet, videoIndex_) == DecodeStep::Again) {
        receiveVideo();
        sendPacket(videoCodec_, packet, videoIndex_);
    }
}

void MediaDecoder::sendAudio(const AVPacket* packet)
{
    if (sendPacket(audioCodec_, packet, audioIndex_) == DecodeStep::Again) {
        receiveAudio();
        sendPacket(audioCodec_, packet, audioIndex_);
    }
    receiveAudio();
}

void MediaDecoder::receiveVideo()
{
    int skipped = 0;
    while (receiveFrame(videoCodec_, scratch_, videoIndex_) == DecodeStep::Done) {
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
        VideoFrame frame{FramePtr(av_frame_alloc()), time, firstFramePending_, resumed_};
        av_frame_move_ref(frame.frame.get(), scratch_);
        firstFramePending_ = false;
        resumed_ = false;
        video_.push_back(std::move(frame));
    }
}

void MediaDecoder::receiveAudio()
{
    while (receiveFrame(audioCodec_, scratch_, audioIndex_) == DecodeStep::Done) {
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
    untouched_ = false;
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
    untouched_ = false;
    while (audio_.empty() && step()) {
    }
    return !audio_.empty();
}

void MediaDecoder::seek(MediaTime time, std::optional<MediaTime> giveUpAfter)
{
    untouched_ = false;
    if (threads_.aloneUntilSeek)
        takeThreads();
    const int index = hasVideo() ? videoIndex_ : audioIndex_;
    int result = -1;
    if (time > 0) {
        const int64_t ts = toStreamTs(time, index);
        result = av_seek_frame(format_, index, ts, AVSEEK_FLAG_BACKWARD);
        if (result < 0)
            result = avformat_seek_file(format_, index, INT64_MIN, ts, ts, 0);
        noteWholeIndex(ts);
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
    if (avformat_index_get_entries_count(format_->streams[videoIndex_]) == 0)
        return to - from <= kWithoutIndex;
    return indexShowsNoKeyframeBetween(from, to);
}

// An index that reaches past a seek's target was read from the file (MP4's sample tables,
// Matroska's cues, AVI's index), not gathered while reading: it knows the last keyframe.
void MediaDecoder::noteWholeIndex(int64_t seekTs)
{
    if (!hasVideo() || wholeIndex_)
        return;
    AVStream* stream = format_->streams[videoIndex_];
    const int entries = avformat_index_get_entries_count(stream);
    wholeIndex_ = entries > 0 && avformat_index_get_entry(stream, entries - 1)->timestamp > seekTs;
}

bool MediaDecoder::indexShowsNoKeyframeBetween(MediaTime from, MediaTime to) const
{
    AVStream* stream = format_->streams[videoIndex_];
    const int entries = avformat_index_get_entries_count(stream);
    // An index that ends before `to` vouches for it only when it is the file's whole index: a
    // demuxer that indexes as it reads, or loads its index on the first seek (Matroska), knows
    // nothing yet of the keyframes further on.
    const bool endsBefore = entries == 0 || avformat_index_get_entry(stream, entries - 1)->timestamp < toStreamTs(to, videoIndex_);
    if (to < from || entries == 0 || (endsBefore && !wholeIndex_))
        return false;
    const AVIndexEntry* entry = avformat_index_get_entry_from_timestamp(stream, toStreamTs(to, videoIndex_), AVSEEK_FLAG_BACKWARD);
    return !entry || entry->timestamp <= toStreamTs(from, videoIndex_);
}

}  // namespace media
