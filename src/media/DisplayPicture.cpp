#include "media/DisplayPicture.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace media {

QImage DisplayPicture::show(const AVFrame* previous, const AVFrame& frame, const AVFrame* next)
{
    const AVRational aspect = displaySampleAspect(stream_.sampleAspect, frame.sample_aspect_ratio);
    const std::optional<bool> topFirst = interlacedTopFirst(frame);
    deinterlacing_ = topFirst.has_value();
    if (topFirst) {
        // A picture the deinterlacer cannot take is shown as it is rather than not at all.
        if (FramePtr progressive = deinterlacer_.deinterlace(previous, frame, next, *topFirst))
            return converter_.convert(*progressive, aspect);
    }
    return converter_.convert(frame, aspect);
}

std::optional<bool> DisplayPicture::interlacedTopFirst(const AVFrame& frame) const
{
    if (!options_.deinterlace)
        return std::nullopt;
    return topFieldFirst(frame, stream_.fieldOrder);
}

}  // namespace media
