#pragma once

#include "media/MediaDecoder.h"
#include "media/PictureColour.h"

struct AVFrame;

namespace media {

// What zimg asks of its planes' addresses and strides, with room for the widest vector units.
constexpr int kZimgAlignment = 64;

// The brightest light an HDR picture holds, in multiples of SDR reference white (100 nits): what
// its side data says, else 1000 nits, as ffmpeg's tonemap filter assumes for linear input.
double signalPeak(const AVFrame& frame);

// An HDR picture (PQ or HLG) brought into SDR as ffmpeg's usual chain brings it: linear light with
// 100 nits as white and BT.709 primaries (zimg, the library under zscale), hable's curve applied
// to the brightest channel up to `peak`, then BT.709 YUV in 8 bits (YUV444P, tagged so). `rgb` is
// GBRP16 in full range, still in the stream's transfer and primaries, its planes aligned to
// kZimgAlignment (newFrame). Null when zimg cannot do it.
FramePtr toneMapped(const AVFrame& rgb, const PictureColour& colour, double peak);

// A picture with its planes aligned for zimg; null when out of memory.
FramePtr newFrame(AVPixelFormat format, int width, int height);

}  // namespace media
