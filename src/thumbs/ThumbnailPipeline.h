#pragma once

#include "thumbs/Resampler.h"

#include <QImage>
#include <QString>

namespace thumbs {

class LayeredPicture;
class PictureOverlay;

// How a frame becomes a thumbnail.
struct ThumbnailOptions {
    int boxWidth = 250;
    int boxHeight = 200;
    TResampleFilter filter = rfLanczos3;
    bool trim = true;   // cut the black borders away
    bool crop = true;   // cut to the box's proportions
    int jpegQuality = 90;
    const PictureOverlay* watermark = nullptr;  // none when null; not owned
    QString sourceFile;  // the video the frame comes from: never replaced by the thumbnail
};

// The picture trimmed and cropped as the settings say, then fitted into the box. The watermark,
// quality and source file are not used here.
void shapeThumbnail(LayeredPicture& picture, const ThumbnailOptions& settings);

// The frame trimmed and cropped as the settings say, fitted into the box, the watermark merged,
// written to `path` as a JPEG. The file is written beside its target and renamed into place.
// Raises FileCreateError when the file cannot be created, platform::AppError on other failures (a frame
// without pixels to trim, for one, or a path that names the source file, under any of its names).
void saveThumbnail(const QImage& frame, const ThumbnailOptions& settings, const QString& path);

// A picture already at its size (a contact sheet) saved as a thumbnail is: the watermark merged,
// written at the quality, never over the source file. The box, filter, trim and crop are not used.
void saveFinishedPicture(LayeredPicture& picture, const ThumbnailOptions& settings, const QString& path);

}  // namespace thumbs
