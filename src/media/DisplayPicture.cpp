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
    if (frame.interlaced_frame)
        return frame.top_field_first != 0;
    // Containers can say so where the codec does not flag its pictures.
    switch (stream_.fieldOrder) {
    case AV_FIELD_TT:
    case AV_FIELD_TB:
        return true;
    case AV_FIELD_BB:
    case AV_FIELD_BT:
        return false;
    default:
        return std::nullopt;
    }
}

}  // namespace media
