#pragma once

namespace thumbs {

class LayeredPicture;

// Something laid over a finished thumbnail, such as a watermark, that thumbs/ does not know:
// it merges itself into the picture's layer 0.
class PictureOverlay {
public:
    virtual ~PictureOverlay() = default;
    virtual void mergeInto(LayeredPicture& picture) const = 0;
};

}  // namespace thumbs
