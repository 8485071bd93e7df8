#pragma once

#include "thumbs/Resampler.h"

#include <QImage>

namespace thumbs {

class LayeredPicture;

// A rectangle in picture coordinates; as a selection its right column and bottom row are included.
struct PictureRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PictureRect&) const = default;
};

}  // namespace thumbs

// A line is dark when at most 5 of its n brightness values exceed 40.
bool LineIsDark(const unsigned char* values, int n);

// The part of the picture inside its black borders; always inside the picture.
// Raises platform::AppError for a picture without pixels.
thumbs::PictureRect FindBlackBorders(const thumbs::LayeredPicture& picture);

// Shrinks the rectangle symmetrically to the proportions tw : th.
void CropToAspect(int tw, int th, thumbs::PictureRect& rect);

// Trims the black borders and/or crops to the box's proportions, as the flags say.
void TrimAndCrop(thumbs::LayeredPicture& picture, int boxWidth, int boxHeight, bool trim, bool crop);

// Resamples the bitmap to fit the box, keeping its proportions; errors leave it as it was.
void ResampleToFit(QImage& bitmap, int maxWidth, int maxHeight, TResampleFilter filter);
