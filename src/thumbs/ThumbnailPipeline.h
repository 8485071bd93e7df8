#pragma once

#include "thumbs/Resampler.h"

#include <QImage>
#include <QString>

class TLayeredPicture;
class TPictureOverlay;

// How a frame becomes a thumbnail.
struct TThumbnailSettings {
    int BoxWidth = 250;
    int BoxHeight = 200;
    TResampleFilter Filter = rfLanczos3;
    bool Trim = true;   // cut the black borders away
    bool Crop = true;   // cut to the box's proportions
    int JpegQuality = 90;
    const TPictureOverlay* Watermark = nullptr;  // none when null; not owned
    QString SourceFile;  // the video the frame comes from: never replaced by the thumbnail
};

// The picture trimmed and cropped as the settings say, then fitted into the box. The watermark,
// quality and source file are not used here.
void ShapeThumbnail(TLayeredPicture& picture, const TThumbnailSettings& settings);

// The frame trimmed and cropped as the settings say, fitted into the box, the watermark merged,
// written to `path` as a JPEG. The file is written beside its target and renamed into place.
// Raises FileCreateError when the file cannot be created, platform::AppError on other failures (a frame
// without pixels to trim, for one, or a path that names the source file, under any of its names).
void SaveThumbnail(const QImage& frame, const TThumbnailSettings& settings, const QString& path);

// A picture already at its size (a contact sheet) saved as a thumbnail is: the watermark merged,
// written at the quality, never over the source file. The box, filter, trim and crop are not used.
void SaveFinishedPicture(TLayeredPicture& picture, const TThumbnailSettings& settings, const QString& path);
