// Opening a file: the demultiplexer, the decoders chosen, where position 0 and the end lie.
#include "media/MediaDecoder.h"

#include "media/FrameLimits.h"
#include "media/InputStream.h"
#include "media/MediaError.h"
#include "media/MediaTimeBase.h"
#include "media/ProbeHandover.h"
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

constexpr MediaTime kMaxOriginShift = kUnitsPerSecond;  // codec delay, B-frame shift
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

// One thread per core unless the caller shares the cores out: a thread more than the cores
// (FFmpeg's own choice) only adds hand-offs.
int threadCount(int share)
{
    return std::clamp(share > 0 ? share : av_cpu_count(), 1, kMaxDecoderThreads);
}

AVCodecContext* openDecoder(const AVCodec* codec, const AVCodecParameters* parameters, DecodeMode mode, int threads)
{
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    // Keyframes alone gain nothing from frame threads: each picture would wait for hand-offs
    // between threads that have nothing else to do.
    const bool keyframesOnly = mode == DecodeMode::KeyframesOnly && parameters->codec_type == AVMEDIA_TYPE_VIDEO;
    context->thread_count = keyframesOnly ? 1 : threadCount(threads);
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

QString decoderClassId(const AVCodec* codec)
{
    return platform::classIdFromName(QStringLiteral("FFmpeg decoder ") + QString::fromUtf8(codec->name));
}

QString demuxerClassId(const QString& demuxerName)
{
    return platform::classIdFromName(QStringLiteral("FFmpeg demuxer ") + demuxerName);
}

std::unique_ptr<MediaDecoder> MediaDecoder::open(const QString& path, const QStringList& refused,
                                                 std::optional<AudioFormat> audio, DecodeMode mode, DecoderThreads threads)
{
    std::unique_ptr<MediaDecoder> decoder(new MediaDecoder);
    decoder->audioFormat_ = audio;
    decoder->mode_ = mode;
    decoder->threads_ = threads;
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
    untouched_ = true;
}

void MediaDecoder::openInput(const QString& path)
{
    // A folder is no media file; pipes are (unseekable ones).
    const platform::PathKind kind = platform::kindOfPath(path);
    if (kind == platform::PathKind::Missing || kind == platform::PathKind::Folder)
        throw EMediaError::fromCode(VFW_E_NOT_FOUND);
    // The media details may have just probed this very file.
    if (std::optional<ProbedFile> probed = ProbeHandover::take(path)) {
        format_ = probed->context;
        probeDeadline_ = std::move(probed->deadline);
        format_->interrupt_callback = {interruptCallback, this};
        allocateScratch();
        return;
    }
    // Always a file, never a protocol: a name such as "pipe:0" or "12:30.mp4" is a file here.
    const QByteArray local = "file:" + platform::pathBytes(path);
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
    allocateScratch();
}

void MediaDecoder::allocateScratch()
{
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
            if ((context = openDecoder(codec, parameters, mode_, threads_.aloneUntilSeek ? 1 : threads_.count))) {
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
    // Nothing but subtitles or data: no decoder is missing, there is simply no picture.
    if (videoIndex_ < 0 && audioIndex_ < 0)
        throw EMediaError(VFW_E_CANNOT_RENDER, QStringLiteral("The file has no video"));
    // A video stream nobody can decode fails the render; an undecodable audio stream is left out.
    const bool videoFailed = videoIndex_ >= 0 && !videoCodec_;
    streamLeftOut_ = audioIndex_ >= 0 && !audioCodec_;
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

// After the first pictures, decoded on one thread, what follows a seek is decoded with the
// decoder's share of the cores; a decoder that cannot be opened again so keeps its one thread.
void MediaDecoder::takeThreads()
{
    threads_.aloneUntilSeek = false;
    if (!videoCodec_ || threadCount(threads_.count) == 1)
        return;
    AVCodecContext* threaded = openDecoder(videoChoice_->codec, format_->streams[videoIndex_]->codecpar, mode_, threads_.count);
    if (!threaded)
        return;
    avcodec_free_context(&videoCodec_);
    videoCodec_ = threaded;
}

}  // namespace media
