#include "thumbnailer/VideoThumbnail.h"

#include "media/PosterFrame.h"
#include "platform/AppError.h"
#include "platform/FileIdentity.h"
#include "platform/PathBytes.h"
#include "platform/ReplaceFile.h"
#include "thumbs/FrameUniformity.h"
#include "thumbs/LayeredPicture.h"
#include "thumbs/PngIO.h"
#include "thumbs/ThumbnailPipeline.h"

void WriteVideoThumbnail(const QString& input, int size, const QString& output)
{
    // A pipe or a device would be read until a writer comes, which may be never.
    if (platform::kindOfPath(input) == platform::PathKind::Other)
        throw platform::AppError(QStringLiteral("\"%1\" is not a file.").arg(input));
    if (platform::wouldReplace(output, input))
        throw platform::AppError(QStringLiteral("\"%1\" is the video being read; it is not replaced.").arg(output));
    // Twice the thumbnail's size leaves the trim and the final resampling enough detail.
    const QSize bound(2 * size, 2 * size);
    const QImage frame = media::FindPosterFrame(input, bound, [](const QImage& candidate) { return !thumbs::isNearlyUniform(candidate); });
    thumbs::LayeredPicture picture;
    picture.Assign(frame);
    thumbs::ThumbnailOptions settings;
    settings.boxWidth = size;
    settings.boxHeight = size;
    settings.crop = false;  // the whole picture, at its own shape
    thumbs::shapeThumbnail(picture, settings);
    // A thumbnail in a file manager's cache is made again when it is lost: not worth a wait for the disk.
    if (const std::optional<platform::FileReplaceFailure> failure = platform::replaceFile(output, thumbs::pngBytes(picture.bitmap()), platform::Durability::Unsynced))
        throw platform::AppError(QStringLiteral("Unable to write %1: %2").arg(output, failure->reason));
}
