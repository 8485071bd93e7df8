#include "media/UnreferencedPictures.h"

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace media {

namespace {

// What one NAL unit header says about the picture it belongs to.
enum class NalVerdict { NotPicture, Unreferenced, Referenced };

NalVerdict verdictOf(uint8_t header)
{
    const int type = header & 0x1f;
    const int refIdc = (header >> 5) & 3;
    constexpr int kSlice = 1, kIdrSlice = 5, kPrefix = 14, kSubsetSps = 15, kExtensionSlice = 20, kDepthSlice = 21;
    if (type >= kSlice && type <= kIdrSlice)
        return refIdc == 0 ? NalVerdict::Unreferenced : NalVerdict::Referenced;
    // Scalable and multiview extensions refer across layers in ways not read here: keep them.
    if (type == kPrefix || type == kSubsetSps || type == kExtensionSlice || type == kDepthSlice)
        return NalVerdict::Referenced;
    return NalVerdict::NotPicture;
}

// Folds the verdicts of a packet's units: unreferenced only when it has pictures and all are.
struct Tally {
    bool picture = false;
    bool referenced = false;

    void add(NalVerdict verdict)
    {
        picture = picture || verdict != NalVerdict::NotPicture;
        referenced = referenced || verdict == NalVerdict::Referenced;
    }
    bool onlyUnreferenced() const { return picture && !referenced; }
};

bool scanLengthPrefixed(const uint8_t* data, int size, int lengthSize, Tally& tally)
{
    int at = 0;
    while (at < size) {
        if (size - at < lengthSize)
            return false;
        uint32_t length = 0;
        for (int i = 0; i < lengthSize; ++i)
            length = (length << 8) | data[at + i];
        at += lengthSize;
        if (length == 0 || length > static_cast<uint32_t>(size - at))
            return false;
        tally.add(verdictOf(data[at]));
        at += static_cast<int>(length);
    }
    return true;
}

bool scanStartCodes(const uint8_t* data, int size, Tally& tally)
{
    for (int at = 0; at + 3 < size; ++at) {
        if (data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1) {
            tally.add(verdictOf(data[at + 3]));
            at += 2;
        }
    }
    return true;
}

}  // namespace

UnreferencedPictures::UnreferencedPictures(const AVCodecParameters& parameters)
{
    if (parameters.codec_id != AV_CODEC_ID_H264)
        return;
    // An avcC record (version 1) means length-prefixed units; anything else is an Annex B stream.
    constexpr int kAvcCLengthByte = 4;
    if (parameters.extradata_size > kAvcCLengthByte && parameters.extradata[0] == 1) {
        framing_ = Framing::LengthPrefixed;
        lengthSize_ = (parameters.extradata[kAvcCLengthByte] & 3) + 1;
    } else {
        framing_ = Framing::StartCodes;
    }
}

bool UnreferencedPictures::holdsOnlyUnreferenced(const AVPacket& packet) const
{
    if (framing_ == Framing::None || !packet.data || packet.size <= 0)
        return false;
    Tally tally;
    const bool whole = framing_ == Framing::LengthPrefixed ? scanLengthPrefixed(packet.data, packet.size, lengthSize_, tally)
                                                           : scanStartCodes(packet.data, packet.size, tally);
    return whole && tally.onlyUnreferenced();
}

}  // namespace media
