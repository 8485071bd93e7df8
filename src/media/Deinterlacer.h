#pragma once

#include "media/FilterChain.h"

#include <cstdint>
#include <memory>

namespace media {

// Turns one interlaced picture into a progressive one with libavfilter's bwdif, which weaves what
// does not move and interpolates what does; it needs the pictures on either side for that. The
// chain is built once per picture format and kept: pictures handed in one after the other (as
// playback does) cost one filter pass each, others three.
class Deinterlacer {
public:
    // The picture is interlaced with its top field first when `topFirst`. `previous` and `next` may
    // be null (the first or last picture). Null when the filter fails.
    FramePtr deinterlace(const AVFrame* previous, const AVFrame& frame, const AVFrame* next, bool topFirst);

private:
    struct Format {
        int width = 0;
        int height = 0;
        int pixelFormat = -1;
        bool topFirst = true;
        bool operator==(const Format&) const = default;
    };

    bool prepare(const Format& format, const AVFrame& frame);
    bool feed(const AVFrame& frame);

    Format format_;
    std::unique_ptr<FilterChain> chain_;
    FramePtr output_;
    // What the chain holds now: the timestamps of the last two pictures fed.
    int64_t heldBefore_ = 0;
    int64_t heldLast_ = 0;
    int held_ = 0;
};

}  // namespace media
