#pragma once

#include <cstdint>
#include <vector>

struct AVDictionary;
struct AVFormatContext;

namespace media {

// Pictures larger than this are refused before any decoder allocates for them: 16384 on a side
// (twice 8K UHD) and 64 M pixels in all, about 100 MB for one 4:2:0 picture.
constexpr int kMaxFrameSide = 16384;
constexpr int64_t kMaxFramePixels = int64_t(64) << 20;

bool frameSizeAllowed(int64_t width, int64_t height);

// Per-stream options for avformat_find_stream_info: the probe's own decoders obey the limit too.
class ProbeOptions {
public:
    explicit ProbeOptions(const AVFormatContext& format);
    ~ProbeOptions();
    ProbeOptions(const ProbeOptions&) = delete;
    ProbeOptions& operator=(const ProbeOptions&) = delete;
    AVDictionary** data() { return dictionaries_.data(); }

private:
    std::vector<AVDictionary*> dictionaries_;
};

}  // namespace media
