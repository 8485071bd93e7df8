#pragma once

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace media {

// What the decoder made of a packet, or had ready.
enum class DecodeStep {
    Done,        // accepted (send) or a frame is in `frame` (receive)
    Again,       // it needs its output read first (send) or more input (receive): no error
    EndOfStream, // drained after the end was sent
    Failed,      // a real error, logged with the stream and position; the stream goes on
};

// avcodec_send_packet and avcodec_receive_frame with every result looked at: EAGAIN and the end of
// the stream apart from real errors. `packet` null sends the end of the stream. `stream` names the
// stream in the log.
DecodeStep sendPacket(AVCodecContext* codec, const AVPacket* packet, int stream);
DecodeStep receiveFrame(AVCodecContext* codec, AVFrame* frame, int stream);

}  // namespace media
