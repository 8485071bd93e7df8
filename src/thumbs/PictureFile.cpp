/*
 * Picks a decoder by the file's leading bytes rather than its name: the JPEG and PNG signatures go
 * to their own readers, anything else to QImageReader. Results come back as ARGB32 or BGR888.
 */
#include "thumbs/PictureFile.h"

#include "platform/AppError.h"
#include "thumbs/FileBytes.h"
#include "thumbs/JpegIO.h"
#include "thumbs/PngIO.h"

#include <QImageReader>

namespace {

QImage readOther(const QString& path)
{
    QImageReader reader(path);
    // The format is taken from the bytes, not the file suffix.
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw platform::AppError(QStringLiteral("Cannot read picture file \"%1\": %2").arg(path, reader.errorString()));
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_BGR888);
}

}  // namespace

QImage thumbs::readPicture(const QString& path)
{
    // Eight bytes cover the longer of the two signatures checked below.
    const QByteArray head = thumbs::readFileBytes(path, 8);
    if (head.startsWith("\xFF\xD8\xFF"))
        return thumbs::readJpeg(path);
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return thumbs::readPng(path);
    return readOther(path);
}
