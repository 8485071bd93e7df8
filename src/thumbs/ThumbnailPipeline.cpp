#include "thumbs/ThumbnailPipeline.h"

#include "platform/AppError.h"
#include "platform/FileIdentity.h"
#include "thumbs/JpegConv.h"
#include "thumbs/LayeredPicture.h"
#include "thumbs/PictureOverlay.h"

void ShapeThumbnail(TLayeredPicture& picture, const TThumbnailSettings& settings)
{
    TrimAndCrop(picture, settings.BoxWidth, settings.BoxHeight, settings.Trim, settings.Crop);
    ResampleToFit(picture.Bitmap(), settings.BoxWidth, settings.BoxHeight, settings.Filter);
}

void SaveThumbnail(const QImage& frame, const TThumbnailSettings& settings, const QString& path)
{
    TLayeredPicture picture;
    picture.Assign(frame);
    ShapeThumbnail(picture, settings);
    SaveFinishedPicture(picture, settings, path);
}

void SaveFinishedPicture(TLayeredPicture& picture, const TThumbnailSettings& settings, const QString& path)
{
    if (!settings.SourceFile.isEmpty() && platform::wouldReplace(path, settings.SourceFile))
        throw platform::AppError(QStringLiteral("\"%1\" is the video being read; it is not replaced.").arg(path));
    if (settings.Watermark)
        settings.Watermark->MergeInto(picture);
    picture.SetJpegQuality(settings.JpegQuality);
    picture.SaveToFileJpeg(path);
}
