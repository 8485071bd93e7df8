// The decoder's answers kept apart: a state to wait out (EAGAIN), the end of the stream, a real error.
#include "media/DecoderExchange.h"

#include <gtest/gtest.h>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

using media::DecodeStep;

// These deleters let unique_ptr free the context and the frame through FFmpeg's free functions,
// which take a pointer to the pointer.
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

// Either a failed allocation or a failed open yields an empty pointer, which the test rejects with
// ASSERT_TRUE.
std::unique_ptr<AVCodecContext, CodecDeleter> openDecoder(AVCodecID id)
{
    const AVCodec* codec = avcodec_find_decoder(id);
    std::unique_ptr<AVCodecContext, CodecDeleter> context(avcodec_alloc_context3(codec));
    if (context && avcodec_open2(context.get(), codec, nullptr) < 0)
        context.reset();
    return context;
}

TEST(DecoderExchange, TellsWaitingAndTheEndFromAnError)
{
    const auto decoder = openDecoder(AV_CODEC_ID_MJPEG);
    ASSERT_TRUE(decoder);
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    EXPECT_EQ(media::receiveFrame(decoder.get(), frame.get(), 0), DecodeStep::Again) << "nothing sent yet";

    // FFmpeg requires AV_INPUT_BUFFER_PADDING_SIZE bytes past the packet's end; the rest of the
    // array is zero-initialised.
    uint8_t garbage[64 + AV_INPUT_BUFFER_PADDING_SIZE] = {0x12, 0x34, 0x56};
    AVPacket* packet = av_packet_alloc();
    packet->data = garbage;
    packet->size = 64;
    packet->pts = 4000;
    const DecodeStep sent = media::sendPacket(decoder.get(), packet, 0);
    // The error may surface when sending or when receiving, so receiving happens only if sending
    // was accepted.
    const DecodeStep received = sent == DecodeStep::Done ? media::receiveFrame(decoder.get(), frame.get(), 0) : sent;
    EXPECT_EQ(received, DecodeStep::Failed) << "a packet that is no picture";
    av_packet_free(&packet);

    // A null packet starts draining: afterwards receiving reports the end, and a second null
    // packet is told apart as the end, not as an error.
    EXPECT_EQ(media::sendPacket(decoder.get(), nullptr, 0), DecodeStep::Done);
    EXPECT_EQ(media::receiveFrame(decoder.get(), frame.get(), 0), DecodeStep::EndOfStream);
    EXPECT_EQ(media::sendPacket(decoder.get(), nullptr, 0), DecodeStep::EndOfStream) << "the end sent twice";
}

}  // namespace
