#pragma once

#include "media/Deinterlacer.h"
#include "media/PictureConverter.h"
#include "media/PictureGeometry.h"

#include <QImage>
#include <optional>

namespace media {

struct PictureOptions {
    bool deinterlace = true;  // interlaced pictures are deinterlaced
};

// The picture a player shows for a decoded frame: deinterlaced when interlaced, then converted
// (PictureConverter). Runs on the streaming thread, for delivered frames only.
class DisplayPicture {
public:
    DisplayPicture(const StreamPicture& stream, PictureOptions options)
        : stream_(stream), options_(options), converter_(stream.orientation) {}

    // `previous` and `next` are the frames beside `frame` in presentation order, when decoded.
    QImage show(const AVFrame* previous, const AVFrame& frame, const AVFrame* next);
    // Whether the frame after the one shown helps (the last frame shown was deinterlaced).
    bool wantsNextFrame() const { return deinterlacing_; }
    // Whether `frame` is shown from its fields, with the frames beside it.
    bool deinterlaces(const AVFrame& frame) const { return interlacedTopFirst(frame).has_value(); }

private:
    // Top field first, or empty when the frame is progressive (or deinterlacing is off).
    std::optional<bool> interlacedTopFirst(const AVFrame& frame) const;

    StreamPicture stream_;
    PictureOptions options_;
    Deinterlacer deinterlacer_;
    PictureConverter converter_;
    bool deinterlacing_ = false;
};

}  // namespace media
