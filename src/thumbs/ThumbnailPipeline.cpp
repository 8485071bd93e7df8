/*
 * Turns a frame into a saved JPEG thumbnail in two stages. shapeThumbnail trims and crops, then
 * resamples into the box. saveFinishedPicture refuses a path that would replace the source video,
 * merges any watermark and writes the JPEG at the chosen quality. saveThumbnail wraps a QImage in
 * a LayeredPicture and runs both stages.
 */
#include "thumbs/ThumbnailPipeline.h"

#include "platform/AppError.h"
#include "platform/FileIdentity.h"
#include "thumbs/JpegConv.h"
#include "thumbs/LayeredPicture.h"
#include "thumbs/PictureOverlay.h"

void thumbs::shapeThumbnail(thumbs::LayeredPicture& picture, const thumbs::ThumbnailOptions& settings)
{
    // Trimming and cropping come first, so the resample works on the final proportions.
    TrimAndCrop(picture, settings.boxWidth, settings.boxHeight, settings.trim, settings.crop);
    ResampleToFit(picture.bitmap(), settings.boxWidth, settings.boxHeight, settings.filter);
}

void thumbs::saveThumbnail(const QImage& frame, const thumbs::ThumbnailOptions& settings, const QString& path)
{
    thumbs::LayeredPicture picture;
    picture.Assign(frame);
    thumbs::shapeThumbnail(picture, settings);
    thumbs::saveFinishedPicture(picture, settings, path);
}

void thumbs::saveFinishedPicture(thumbs::LayeredPicture& picture, const thumbs::ThumbnailOptions& settings, const QString& path)
{
    // Checked before the watermark is merged, so a refused path leaves the picture untouched.
    if (!settings.sourceFile.isEmpty() && platform::wouldReplace(path, settings.sourceFile))
        throw platform::AppError(QStringLiteral("\"%1\" is the video being read; it is not replaced.").arg(path));
    // A null watermark means none is merged.
    if (settings.watermark)
        settings.watermark->mergeInto(picture);
    picture.setJpegQuality(settings.jpegQuality);
    picture.saveToFileJpeg(path);
}
