/*
 * Opens a file through probeFile with a 30 second limit, keeps its streams other than attachments
 * and cover pictures, and describes the selected one: its length in seconds and a media type whose
 * format block is written little-endian, field by field, at fixed offsets. setFileName must come
 * first, and setCurrentStream must come before streamLength or streamMediaType, which return
 * nothing until a stream is chosen. The destructor hands the last opened context, still open, to
 * ProbeHandover together with its read deadline, so a decoder opening the same path takes it
 * instead of opening and probing again.
 */
#include "media/MediaDetectorFFmpeg.h"

#include "core/MediaTime.h"
#include "media/FormatBlockLayout.h"
#include "media/MediaTypeGuids.h"
#include "media/ProbeHandover.h"

#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace {

// However a file is damaged, inspecting it ends.
constexpr auto InspectionTimeLimit = std::chrono::seconds(30);

// avformat_close_input takes a pointer to the pointer, so the deleter passes its own copy; this
// runs when setFileName replaces the context or the detector is destroyed without handing it over.
struct FormatContextCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;

// A little-endian structure written field by field at fixed offsets.
class BlockWriter {
public:
    // The block starts zero-filled, so every field that is never put reads as 0.
    explicit BlockWriter(int size) : block_(size, '\0') {}
    template <typename T>
    void put(int offset, T value)
    {
        // Writes sizeof(T) bytes at `offset`; the caller keeps offset plus that size within the
        // size given at construction.
        qToLittleEndian<T>(value, block_.data() + offset);
    }
    // Grows the block past its fixed part, as with extradata that follows the header.
    void append(const uint8_t* data, int size) { block_.append(reinterpret_cast<const char*>(data), size); }
    // Moves the bytes out and leaves the writer empty, so it is the last call on a block.
    QByteArray take() { return std::move(block_); }

private:
    QByteArray block_;
};

// Untagged raw video is an uncompressed bitmap (0); a codec the RIFF table has no tag for takes its
// QuickTime one rather than reading as uncompressed.
uint32_t videoTag(AVCodecID codec)
{
    if (codec == AV_CODEC_ID_RAWVIDEO)
        return 0;
    // The tables are searched in order up to the null entry, so the QuickTime tag is used only
    // when the RIFF table has none; with neither the result is 0.
    const AVCodecTag* const tables[] = {avformat_get_riff_video_tags(), avformat_get_mov_video_tags(), nullptr};
    return av_codec_get_tag(tables, codec);
}

uint32_t audioTag(AVCodecID codec)
{
    // Only the RIFF table is searched; a codec it lacks gives 0.
    const AVCodecTag* const tables[] = {avformat_get_riff_audio_tags(), nullptr};
    return av_codec_get_tag(tables, codec);
}

bool endsWithBottomUp(const AVCodecParameters& par)
{
    // sizeof marker counts the terminating NUL, so 9 bytes are compared: the extradata must end in
    // the eight letters followed by a zero byte.
    static constexpr char marker[] = "BottomUp";
    return par.extradata_size >= int(sizeof marker)
        && memcmp(par.extradata + par.extradata_size - sizeof marker, marker, sizeof marker) == 0;
}

// The AVI demuxer turns a top-down bitmap's negative height positive and marks bottom-up ones.
bool isTopDownBitmap(const AVFormatContext& context, const AVCodecParameters& par, uint32_t compression)
{
    // compression is 0 here only when describeVideo found neither a container tag nor a table tag
    // for the raw video.
    return compression == 0 && par.codec_id == AV_CODEC_ID_RAWVIDEO && strcmp(context.iformat->name, "avi") == 0
        && !endsWithBottomUp(par);
}

uint16_t videoBitCount(const AVCodecParameters& par)
{
    // The container's coded bit depth wins; otherwise the pixel format's bits per pixel, and 0
    // when the format has no descriptor.
    if (par.bits_per_coded_sample > 0)
        return uint16_t(par.bits_per_coded_sample);
    const AVPixFmtDescriptor* pixel = av_pix_fmt_desc_get(AVPixelFormat(par.format));
    return pixel ? uint16_t(av_get_bits_per_pixel(pixel)) : 0;
}

QUuid rgbSubType(uint16_t bitCount)
{
    // Any other bit count gives a null QUuid; 16 bits is taken as RGB555.
    switch (bitCount) {
    case 8: return mediaguid::SubRGB8;
    case 16: return mediaguid::SubRGB555;
    case 24: return mediaguid::SubRGB24;
    case 32: return mediaguid::SubRGB32;
    }
    return {};
}

struct VideoDescription {
    uint32_t compression;
    int32_t height;
    uint16_t bitCount;
};

VideoDescription describeVideo(const AVFormatContext& context, const AVCodecParameters& par)
{
    // A tag stored in the container is kept as it stands; only an untagged stream gets one from
    // the tag tables.
    const uint32_t compression = par.codec_tag != 0 ? par.codec_tag : videoTag(par.codec_id);
    // A negative height marks a top-down bitmap: a 640x480 top-down AVI bitmap is written with
    // height -480.
    const int32_t height = isTopDownBitmap(context, par, compression) ? -par.height : par.height;
    return {compression, height, videoBitCount(par)};
}

// Source and target rectangles, bit rate and frame time: the head shared by both video info layouts,
// followed by the bitmap header at `bitmapOffset`.
BlockWriter videoInfoBlock(const AVStream& stream, const VideoDescription& video, int bitmapOffset, int extraSize)
{
    using namespace formatblock;
    const AVCodecParameters& par = *stream.codecpar;
    // The fixed part plus `extraSize` zeroed bytes that the caller fills or appends after.
    BlockWriter block(bitmapOffset + BitmapSize + extraSize);
    for (int rect : {RectSource, RectTarget}) {
        // In each rectangle the fields at 8 and 12 get the frame size, and the first two stay 0.
        block.put<int32_t>(rect + 8, par.width);
        block.put<int32_t>(rect + 12, par.height);
    }
    // The 64-bit bit rate is clamped into the 32-bit field: an unknown or negative rate becomes 0,
    // a larger one saturates.
    block.put<uint32_t>(BitRate, uint32_t(std::clamp<int64_t>(par.bit_rate, 0, UINT32_MAX)));
    const AVRational rate = stream.avg_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        block.put<int64_t>(AvgTimePerFrame, av_rescale(media::kUnitsPerSecond, rate.den, rate.num));
    const int b = bitmapOffset;
    // The bitmap header's first field is its own size.
    block.put<uint32_t>(b, BitmapSize);
    block.put<int32_t>(b + BitmapWidth, par.width);
    block.put<int32_t>(b + BitmapHeight, video.height);
    block.put<uint16_t>(b + BitmapPlanes, 1);
    block.put<uint16_t>(b + BitmapBitCount, video.bitCount);
    block.put<uint32_t>(b + BitmapCompression, video.compression);
    if (video.compression == 0)
        block.put<uint32_t>(b + BitmapSizeImage, uint32_t(par.width) * uint32_t(par.height) * video.bitCount / 8);
    return block;
}

bool hasNonSquarePixels(const AVStream& stream)
{
    const AVRational aspect = stream.codecpar->sample_aspect_ratio;
    // An unset or invalid ratio such as 0/1 counts as square.
    return aspect.num > 0 && aspect.den > 0 && aspect.num != aspect.den;
}

BlockWriter videoInfo2Block(const AVStream& stream, const VideoDescription& video, int extraSize)
{
    using namespace formatblock;
    BlockWriter block = videoInfoBlock(stream, video, VideoInfo2Bitmap, extraSize);
    const AVCodecParameters& par = *stream.codecpar;
    // Picture aspect is frame size times pixel aspect: 720x576 with 16/15 gives 11520/8640,
    // reduced to 4/3.
    AVRational picture = {par.width, par.height};
    if (hasNonSquarePixels(stream))
        picture = av_mul_q(picture, par.sample_aspect_ratio);
    av_reduce(&picture.num, &picture.den, picture.num, picture.den, INT32_MAX);
    block.put<uint32_t>(VideoInfo2AspectX, uint32_t(picture.num));
    block.put<uint32_t>(VideoInfo2AspectY, uint32_t(picture.den));
    return block;
}

// MPEG1VIDEOINFO / MPEG2VIDEOINFO: the video info, the start time code, the sequence header's size
// (and for MPEG-2 profile, level and flags), then the sequence header itself.
QByteArray mpegVideoInfo(const AVStream& stream, const VideoDescription& video, bool mpeg2)
{
    using namespace formatblock;
    const AVCodecParameters& par = *stream.codecpar;
    // Two 32-bit fields for MPEG-1 (8 bytes), five for MPEG-2 (20 bytes), all zero unless written
    // below.
    const int fieldsSize = (mpeg2 ? 5 : 2) * 4;
    // Skips the start time code after the bitmap header; only the sequence header's size is
    // written, so any other of these fields stays 0.
    const int sequenceHeaderSize = (mpeg2 ? VideoInfo2Bitmap : VideoInfoBitmap) + BitmapSize + 4;
    BlockWriter block = mpeg2 ? videoInfo2Block(stream, video, fieldsSize)
                              : videoInfoBlock(stream, video, VideoInfoBitmap, fieldsSize);
    // The size field holds exactly the extradata's length, and the bytes follow right after the
    // fixed fields.
    block.put<uint32_t>(sequenceHeaderSize, uint32_t(par.extradata_size));
    block.append(par.extradata, par.extradata_size);
    return block.take();
}

DetectedMediaType videoType(const AVFormatContext& context, const AVStream& stream)
{
    using namespace mediaguid;
    const AVCodecParameters& par = *stream.codecpar;
    const VideoDescription video = describeVideo(context, par);
    const bool untagged = par.codec_tag == 0;
    // MPEG-1 and MPEG-2 get their own layouts only when the container gave no tag; a tagged MPEG
    // stream goes the general way below.
    if (untagged && par.codec_id == AV_CODEC_ID_MPEG1VIDEO)
        return {MajorVideo, SubMPEG1Payload, FormatMPEGVideo, mpegVideoInfo(stream, video, false)};
    if (untagged && par.codec_id == AV_CODEC_ID_MPEG2VIDEO)
        return {MajorVideo, SubMPEG2Video, FormatMPEG2Video, mpegVideoInfo(stream, video, true)};
    const QUuid subType = video.compression == 0 ? rgbSubType(video.bitCount) : fromTag(video.compression);
    // The second layout is chosen only when it has an aspect ratio to carry.
    if (hasNonSquarePixels(stream))
        return {MajorVideo, subType, FormatVideoInfo2, videoInfo2Block(stream, video, 0).take()};
    return {MajorVideo, subType, FormatVideoInfo,
            videoInfoBlock(stream, video, formatblock::VideoInfoBitmap, 0).take()};
}

uint16_t waveFormatTag(const AVCodecParameters& par)
{
    // A container tag above 0xFFFF does not fit the 16-bit field, so the RIFF table is asked
    // instead.
    if (par.codec_tag != 0 && par.codec_tag <= 0xFFFF)
        return uint16_t(par.codec_tag);
    return uint16_t(audioTag(par.codec_id));
}

DetectedMediaType audioType(const AVStream& stream)
{
    using namespace formatblock;
    const AVCodecParameters& par = *stream.codecpar;
    const uint16_t tag = waveFormatTag(par);
    // Without a coded depth, the codec's fixed bits per sample, which is 0 for codecs without one.
    const int bits = par.bits_per_coded_sample > 0 ? par.bits_per_coded_sample : av_get_bits_per_sample(par.codec_id);
    // Extradata is cut to 65535 bytes to fit the 16-bit size field, and only that many bytes are
    // appended.
    const int extra = std::clamp(par.extradata_size, 0, 0xFFFF);
    BlockWriter block(WaveSize);
    block.put<uint16_t>(WaveTag, tag);
    block.put<uint16_t>(WaveChannels, uint16_t(par.ch_layout.nb_channels));
    block.put<uint32_t>(WaveSamplesPerSec, uint32_t(par.sample_rate));
    block.put<uint32_t>(WaveAvgBytesPerSec, uint32_t(std::clamp<int64_t>(par.bit_rate / 8, 0, UINT32_MAX)));
    block.put<uint16_t>(WaveBlockAlign, uint16_t(par.block_align));
    block.put<uint16_t>(WaveBitsPerSample, uint16_t(bits));
    block.put<uint16_t>(WaveExtraSize, uint16_t(extra));
    block.append(par.extradata, extra);
    // The subtype comes from the 16-bit tag, or from the container's full tag when no 16-bit one
    // exists; with neither it is null.
    const uint32_t subTag = tag != 0 ? tag : par.codec_tag;
    return {mediaguid::MajorAudio, subTag != 0 ? mediaguid::fromTag(subTag) : QUuid(),
            mediaguid::FormatWaveFormatEx, block.take()};
}

DetectedMediaType otherType(const AVStream& stream)
{
    const AVCodecParameters& par = *stream.codecpar;
    // Subtitles get the text major type and other streams a null one; neither gets a format block.
    const QUuid major = par.codec_type == AVMEDIA_TYPE_SUBTITLE ? mediaguid::MajorText : QUuid();
    return {major, par.codec_tag != 0 ? mediaguid::fromTag(par.codec_tag) : QUuid(), mediaguid::FormatNone, {}};
}

// Cover pictures and attached files are not streams a player would render.
bool isOutputStream(const AVStream& stream)
{
    return stream.codecpar->codec_type != AVMEDIA_TYPE_ATTACHMENT
        && !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC);
}

class FFmpegMediaDetector : public MediaDetector {
public:
    ~FFmpegMediaDetector() override
    {
        // Released, not closed: ProbeHandover now owns the context, offered under the last file
        // name given.
        if (context_)
            media::ProbeHandover::offer(fileName_, {context_.release(), deadline_});
    }

    bool setFileName(const QString& fileName) override
    {
        // Cleared before opening, so a failed open leaves no streams or selection from the
        // previous file; assigning context_ closes the previous context.
        streams_.clear();
        current_ = nullptr;
        fileName_ = fileName;
        context_ = open(fileName);
        if (!context_)
            return false;
        // Indices passed to setCurrentStream count kept streams only: with a cover picture at
        // stream 0 and video at stream 1, the video is index 0.
        for (unsigned i = 0; i < context_->nb_streams; ++i) {
            if (isOutputStream(*context_->streams[i]))
                streams_.push_back(context_->streams[i]);
        }
        return true;
    }

    std::optional<int> outputStreams() override
    {
        // No file gives nullopt, unlike a file with no kept streams, which gives 0.
        if (!context_)
            return std::nullopt;
        return int(streams_.size());
    }

    bool setCurrentStream(int index) override
    {
        // An index out of range fails and leaves the previous selection in place.
        if (index < 0 || index >= int(streams_.size()))
            return false;
        current_ = streams_[size_t(index)];
        return true;
    }

    std::optional<double> streamLength() override
    {
        if (!current_)
            return std::nullopt;
        // The stream's own duration is in its time base: 900000 at 1/90000 is 10 seconds;
        // otherwise the container's, which is in microseconds.
        if (current_->duration != AV_NOPTS_VALUE && current_->duration > 0)
            return double(current_->duration) * av_q2d(current_->time_base);
        if (context_->duration != AV_NOPTS_VALUE && context_->duration > 0)
            return double(context_->duration) / AV_TIME_BASE;
        return std::nullopt;
    }

    std::optional<DetectedMediaType> streamMediaType() override
    {
        if (!current_)
            return std::nullopt;
        switch (current_->codecpar->codec_type) {
        case AVMEDIA_TYPE_VIDEO: return videoType(*context_, *current_);
        case AVMEDIA_TYPE_AUDIO: return audioType(*current_);
        default: return otherType(*current_);
        }
    }

private:
    // Local files only: a playlist or reference file must not reach out to the network.
    FormatContextPtr open(const QString& fileName)
    {
        media::ProbedFile probed = media::probeFile(fileName, InspectionTimeLimit);
        // The deadline is kept with the context since both are offered together on destruction.
        deadline_ = std::move(probed.deadline);
        return FormatContextPtr(probed.context);
    }

    std::shared_ptr<media::ReadDeadline> deadline_;
    QString fileName_;
    FormatContextPtr context_;
    std::vector<AVStream*> streams_;
    // Points into context_'s streams, so it is valid only while that context lives.
    AVStream* current_ = nullptr;
};

}  // namespace

std::unique_ptr<MediaDetector> CreateFFmpegMediaDetector()
{
    return std::make_unique<FFmpegMediaDetector>();
}
