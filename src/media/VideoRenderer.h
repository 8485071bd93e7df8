#pragma once

class QImage;

namespace media {

// Where a graph presents its frames: the video window, in either renderer mode. The graph knows it
// only through this, so a graph that takes stills needs no window code at all.
class VideoRenderer {
public:
    virtual ~VideoRenderer() = default;

    virtual void present(const QImage& frame) = 0;
    // The mixing renderer (video mode 3), which keeps the image it shows and hands it out.
    virtual bool mixing() const = 0;
    // The graph it was attached to lets it go (another renderer took its place, or the graph ends).
    virtual void releasedByGraph() = 0;
};

}  // namespace media
