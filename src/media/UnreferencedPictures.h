#pragma once

struct AVCodecParameters;
struct AVPacket;

namespace media {

// Tells from an H.264 packet's NAL unit headers, without decoding, whether it holds only pictures
// that no other picture refers to (nal_ref_idc 0). Such a packet can be left out before it reaches
// the decoder, which with frame threads costs a hand-off between threads even when the decoder
// would skip it. Other codecs are never judged unreferenced here.
class UnreferencedPictures {
public:
    explicit UnreferencedPictures(const AVCodecParameters& parameters);
    bool holdsOnlyUnreferenced(const AVPacket& packet) const;

private:
    enum class Framing { None, StartCodes, LengthPrefixed };
    Framing framing_ = Framing::None;
    int lengthSize_ = 0;  // bytes before each NAL unit, when length-prefixed
};

}  // namespace media
