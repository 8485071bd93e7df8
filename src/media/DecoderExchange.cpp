/*
 * Wraps the two FFmpeg decode calls so that every return code becomes a DecodeStep. Real errors
 * are logged with the stream, the codec's name and the timestamp, and the caller goes on with the
 * next packet.
 */
#include "media/DecoderExchange.h"

#include "platform/DevLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
}

namespace media {

namespace {

QString avText(int error)
{
    // Zeroed so the text ends in a terminating zero even if av_strerror writes nothing.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return QString::fromUtf8(text);
}

DecodeStep stepOf(int result, const char* call, const AVCodecContext* codec, int stream, int64_t position)
{
    // Any non-negative result counts as success.
    if (result >= 0)
        return DecodeStep::Done;
    if (result == AVERROR(EAGAIN))
        return DecodeStep::Again;
    if (result == AVERROR_EOF)
        return DecodeStep::EndOfStream;
    // A damaged packet is skipped, as a player skips it; the developers' log says where. (Users
    // hear of a damaged file through what it then fails to show.)
    const QString at = position == AV_NOPTS_VALUE ? QStringLiteral("an unknown time") : QStringLiteral("timestamp %1").arg(position);
    qCDebug(lcSkorrel).noquote() << call << "failed on stream" << stream << QStringLiteral("(%1)").arg(QString::fromUtf8(avcodec_get_name(codec->codec_id)))
                                 << "at" << at << "-" << avText(result);
    return DecodeStep::Failed;
}

}  // namespace

DecodeStep sendPacket(AVCodecContext* codec, const AVPacket* packet, int stream)
{
    // The presentation time when known, else the decoding time; a null packet, which ends the
    // stream, has neither.
    const int64_t position = packet ? (packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts) : AV_NOPTS_VALUE;
    return stepOf(avcodec_send_packet(codec, packet), "Sending a packet", codec, stream, position);
}

DecodeStep receiveFrame(AVCodecContext* codec, AVFrame* frame, int stream)
{
    const int result = avcodec_receive_frame(codec, frame);
    // The frame holds a timestamp only when one was returned, so a failure is logged without a
    // position.
    return stepOf(result, "Decoding", codec, stream, result >= 0 ? frame->best_effort_timestamp : AV_NOPTS_VALUE);
}

}  // namespace media
