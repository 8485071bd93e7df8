#pragma once

class TLayeredPicture;

// Something laid over a finished thumbnail, such as a watermark, that thumbs/ does not know:
// it merges itself into the picture's layer 0.
class TPictureOverlay {
public:
    virtual ~TPictureOverlay() = default;
    virtual void MergeInto(TLayeredPicture& picture) const = 0;
};
