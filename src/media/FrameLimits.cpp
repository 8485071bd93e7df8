/*
 * Enforces a ceiling on picture size: `frameSizeAllowed` checks each side and the area, and
 * ProbeOptions holds one dictionary per stream setting max_pixels for probing.
 */
#include "media/FrameLimits.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace media {

bool frameSizeAllowed(int64_t width, int64_t height)
{
    // 16384x4096 is exactly 64<<20 pixels and passes, while 16384x4097 fails on the area.
    return width <= kMaxFrameSide && height <= kMaxFrameSide && width * height <= kMaxFramePixels;
}

ProbeOptions::ProbeOptions(const AVFormatContext& format) : dictionaries_(format.nb_streams, nullptr)
{
    // One dictionary per stream, counted when the options are constructed.
    for (AVDictionary*& options : dictionaries_)
        av_dict_set_int(&options, "max_pixels", kMaxFramePixels, 0);
}

ProbeOptions::~ProbeOptions()
{
    for (AVDictionary*& options : dictionaries_)
        av_dict_free(&options);
}

}  // namespace media
