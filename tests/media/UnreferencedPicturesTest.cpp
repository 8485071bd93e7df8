// Which H.264 packets hold only pictures nothing refers to, read from their NAL unit headers.
#include "support/TestEnv.h"
#include "media/UnreferencedPictures.h"

#include <gtest/gtest.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

using Bytes = std::vector<uint8_t>;

// NAL unit headers: nal_ref_idc in bits 5-6, the type in bits 0-4.
constexpr uint8_t kUnreferencedSlice = 0x01;
// Each constant packs nal_ref_idc above the five type bits. For example, 0x41 splits into
// nal_ref_idc 2 and type 1.
constexpr uint8_t kReferencedSlice = 0x41;
constexpr uint8_t kIdrSlice = 0x65;
constexpr uint8_t kSei = 0x06;
constexpr uint8_t kDelimiter = 0x09;
constexpr uint8_t kExtensionSlice = 0x14;

// Owns one AVCodecParameters. The extradata is allocated with zeroed padding after it, and
// avcodec_parameters_free releases both.
struct Parameters {
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    Parameters(AVCodecID codec, Bytes extradata)
    {
        parameters->codec_id = codec;
        // Empty extradata still gets a padded buffer but a size of 0. The inspector then has no
        // avcC record and must read start codes.
        parameters->extradata = static_cast<uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        std::copy(extradata.begin(), extradata.end(), parameters->extradata);
        parameters->extradata_size = static_cast<int>(extradata.size());
    }
    ~Parameters() { avcodec_parameters_free(&parameters); }
};

// An avcC record whose units carry `lengthSize`-byte lengths.
Bytes avcC(int lengthSize)
{
    // The fifth byte stores lengthSize − 1 in its low two bits, under six set reserved bits. The
    // last byte declares no sequence parameter sets, so the record carries nothing but the length
    // size.
    return {1, 0x64, 0, 0x28, static_cast<uint8_t>(0xfc | (lengthSize - 1)), 0xe0};
}

// Each unit is its header byte plus three filler bytes, preceded by its size, 4, written
// big-endian in lengthSize bytes. For example, a lengthSize of 2 writes 00 04.
Bytes lengthPrefixed(const std::vector<uint8_t>& headers, int lengthSize)
{
    Bytes out;
    for (uint8_t header : headers) {
        const Bytes unit = {header, 0x88, 0x84, 0x21};
        for (int i = lengthSize - 1; i >= 0; --i)
            out.push_back(static_cast<uint8_t>(unit.size() >> (8 * i)));
        out.insert(out.end(), unit.begin(), unit.end());
    }
    return out;
}

Bytes startCodes(const std::vector<uint8_t>& headers)
{
    Bytes out;
    for (uint8_t header : headers)
        out.insert(out.end(), {0, 0, 0, 1, header, 0x88, 0x84, 0x21});
    return out;
}

// The vector gains padding that lies beyond packet->size, so reads a little past the end stay
// inside the buffer. The packet only points into the vector and owns no buffer, so av_packet_free
// leaves the data alone.
bool judge(const Parameters& parameters, Bytes data)
{
    const media::UnreferencedPictures inspector(*parameters.parameters);
    data.resize(data.size() + AV_INPUT_BUFFER_PADDING_SIZE);
    AVPacket* packet = av_packet_alloc();
    packet->data = data.data();
    packet->size = static_cast<int>(data.size() - AV_INPUT_BUFFER_PADDING_SIZE);
    const bool verdict = inspector.holdsOnlyUnreferenced(*packet);
    av_packet_free(&packet);
    return verdict;
}

struct UnitsCase {
    const char* name;
    std::vector<uint8_t> headers;
    bool unreferenced;
};

class NalUnits : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(NalUnits, OnlyPacketsWhoseEverySliceIsUnreferencedAreLeftOut)
{
    const UnitsCase& c = GetParam();
    // The same headers must get the same verdict under 1-, 2- and 4-byte lengths, and, without
    // extradata, under start codes.
    for (int lengthSize : {1, 2, 4}) {
        EXPECT_EQ(judge(Parameters(AV_CODEC_ID_H264, avcC(lengthSize)), lengthPrefixed(c.headers, lengthSize)), c.unreferenced)
            << lengthSize << "-byte lengths";
    }
    EXPECT_EQ(judge(Parameters(AV_CODEC_ID_H264, {}), startCodes(c.headers)), c.unreferenced) << "start codes";
}

// Delimiter and SEI units do not spoil an unreferenced verdict. A single referenced slice does. A
// packet with no slice at all counts as referenced, and so does one with a scalable-extension unit
// (type 20).
INSTANTIATE_TEST_SUITE_P(
    Packets, NalUnits,
    ::testing::Values(UnitsCase{"UnreferencedSlice", {kUnreferencedSlice}, true},
                      UnitsCase{"DelimiterSeiAndUnreferencedSlices", {kDelimiter, kSei, kUnreferencedSlice, kUnreferencedSlice}, true},
                      UnitsCase{"ReferencedSlice", {kReferencedSlice}, false},
                      UnitsCase{"KeyframeSlice", {kIdrSlice}, false},
                      UnitsCase{"OneReferencedSliceAmongUnreferenced", {kUnreferencedSlice, kReferencedSlice}, false},
                      UnitsCase{"NoPicture", {kDelimiter, kSei}, false},
                      UnitsCase{"ScalableExtension", {kUnreferencedSlice, kExtensionSlice}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnreferencedPictures, DamagedOrForeignPacketsAreNeverLeftOut)
{
    const Parameters avc(AV_CODEC_ID_H264, avcC(4));
    // The length prefix claims 9 bytes, but only three follow it.
    EXPECT_FALSE(judge(avc, {0, 0, 0, 9, kUnreferencedSlice, 1, 2}))
        << "a length past the packet's end";
    // Only two of the four length bytes are present.
    EXPECT_FALSE(judge(avc, {0, 0})) << "a cut length";
    EXPECT_FALSE(judge(avc, {})) << "empty";
    // The same bytes under HEVC or MPEG-2 must never be judged unreferenced.
    EXPECT_FALSE(judge(Parameters(AV_CODEC_ID_HEVC, {}), startCodes({kUnreferencedSlice}))) << "another codec";
    EXPECT_FALSE(judge(Parameters(AV_CODEC_ID_MPEG2VIDEO, {}), startCodes({kUnreferencedSlice}))) << "another codec";
}

// On real streams from x264 with B-frames: some packets are left out, never a keyframe, and at
// most half of them (the B-frames between two pictures that are kept).
class EncodedClip : public ::testing::TestWithParam<const char*> {};

TEST_P(EncodedClip, BFramesAreLeftOutAndKeyframesNever)
{
    AVFormatContext* format = nullptr;
    ASSERT_EQ(avformat_open_input(&format, testenv::fixture(GetParam()).toUtf8().constData(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(format, nullptr), 0);
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    ASSERT_GE(video, 0);
    const media::UnreferencedPictures inspector(*format->streams[video]->codecpar);
    AVPacket* packet = av_packet_alloc();
    int unreferenced = 0;
    int pictures = 0;
    // Reads every packet of the best video stream and counts those judged unreferenced. None of
    // them may carry the keyframe flag.
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == video) {
            ++pictures;
            const bool leftOut = inspector.holdsOnlyUnreferenced(*packet);
            // The bool adds 0 or 1 to the count.
            unreferenced += leftOut;
            EXPECT_FALSE(leftOut && (packet->flags & AV_PKT_FLAG_KEY)) << "a keyframe at packet " << pictures;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    // Together these bounds demand more than a tenth and at most half of the packets. With 250
    // packets, for example, that means 26 to 125.
    EXPECT_GT(unreferenced, pictures / 10);
    EXPECT_LT(unreferenced, pictures / 2 + 1);
}

// Each instance is named after the file's extension, mkv or ts.
INSTANTIATE_TEST_SUITE_P(Containers, EncodedClip, ::testing::Values("h264_bframes.mkv", "h264_bframes.ts"),
                         [](const auto& info) { return std::string(info.param).substr(std::string(info.param).find('.') + 1); });

}  // namespace
