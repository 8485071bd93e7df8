/*
 * Describes a file's first video and audio streams from their headers alone, for a contact sheet's
 * header. The file is opened through probeFile with a time limit, and the format context it
 * returns is owned here and closed on every return. Each stream's codec text comes from its codec
 * descriptor and profile, and the frame rate is read from the stream's rates.
 */
#include "media/VideoSummary.h"

#include "media/ProbeFile.h"

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace media {

namespace {

// However a file is damaged, describing it ends.
constexpr auto kProbeTimeLimit = std::chrono::seconds(30);

// Takes the pointer by value so avformat_close_input can clear its own copy while freeing the
// context.
struct FormatContextCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

// The codec's short name, with its profile when the stream names one.
QString codecText(const AVCodecParameters& parameters)
{
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(parameters.codec_id);
    if (!descriptor)
        return QStringLiteral("unknown");
    QString text = QString::fromLatin1(descriptor->name).toUpper();
    if (const char* profile = avcodec_profile_name(parameters.codec_id, parameters.profile))
        text += QStringLiteral(" (%1)").arg(QString::fromLatin1(profile));
    return text;
}

// Prefers the average rate and falls back to the base rate when the average has no numerator. For
// example, 30000/1001 gives about 29.97, and 0/0 in both gives 0.
double rateOf(const AVStream& stream)
{
    const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

}  // namespace

VideoSummary summarizeVideo(const QString& path)
{
    VideoSummary summary;
    // The deadline goes after the file, whose reading asks it to the end.
    const ProbedFile probed = probeFile(path, kProbeTimeLimit);
    if (!probed.context)
        return summary;
    // The summary is filled only after this point, so a probe without a context returns every
    // field at its default.
    const std::unique_ptr<AVFormatContext, FormatContextCloser> format(probed.context);
    // A negative index means the file has no such stream, and those fields stay empty or 0.
    if (const int video = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0); video >= 0) {
        const AVStream& stream = *format->streams[video];
        summary.storedSize = QSize(stream.codecpar->width, stream.codecpar->height);
        summary.videoCodec = codecText(*stream.codecpar);
        summary.framesPerSecond = rateOf(stream);
    }
    if (const int audio = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0); audio >= 0) {
        const AVCodecParameters& parameters = *format->streams[audio]->codecpar;
        summary.audioCodec = codecText(parameters);
        summary.audioChannels = parameters.ch_layout.nb_channels;
    }
    return summary;
}

}  // namespace media
