/*
 * Reads and encodes PNG through libpng's simplified png_image calls, whose failures come back in
 * image.message and are thrown as platform::AppError. PngImage pairs the version setup with
 * png_image_free, so libpng's state is released on every throw. readPng decodes the file's bytes
 * straight into a QImage whose memory layout matches the format it asks for; pngBytes encodes into
 * a buffer of the largest possible size and then trims it.
 */
#include "thumbs/PngIO.h"

#include "platform/AppError.h"
#include "thumbs/FileBytes.h"

#include <png.h>

namespace {

[[noreturn]] void fail(const QString& path, const char* reason)
{
    throw platform::AppError(QStringLiteral("Cannot read PNG file \"%1\": %2").arg(path, QString::fromLocal8Bit(reason)));
}

// libpng's simplified reader and writer keep their own error handling (no longjmp through our
// frames).
struct PngImage {
    png_image image{};
    // The version must be set before any begin-read or write call.
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
};

}  // namespace

QImage thumbs::readPng(const QString& path)
{
    const QByteArray data = thumbs::readFileBytes(path);

    PngImage reader;
    if (!png_image_begin_read_from_memory(&reader.image, data.constData(), size_t(data.size())))
        fail(path, reader.image.message);
    const bool alpha = (reader.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "Format_ARGB32 is read as BGRA bytes");
    // On a little-endian machine ARGB32 is stored as B, G, R, A bytes, so libpng can fill the
    // QImage directly; the assert above guards that.
    reader.image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    QImage picture(int(reader.image.width), int(reader.image.height),
                   alpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
    if (picture.isNull())
        fail(path, "picture too large");
    // Passing bytesPerLine respects QImage's row padding: three BGR888 pixels take 9 bytes, but
    // the row is 12.
    if (!png_image_finish_read(&reader.image, nullptr, picture.bits(), png_int_32(picture.bytesPerLine()), nullptr))
        fail(path, reader.image.message);
    return picture;
}

QByteArray thumbs::pngBytes(const QImage& picture)
{
    const bool alpha = picture.hasAlphaChannel();
    // RGB888 and RGBA8888 hold their bytes in the order PNG_FORMAT_RGB and RGBA expect.
    const QImage pixels = picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    PngImage writer;
    writer.image.width = png_uint_32(pixels.width());
    writer.image.height = png_uint_32(pixels.height());
    writer.image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    writer.image.flags = PNG_IMAGE_FLAG_FAST;
    // This bound on the encoded size lets a single write succeed without growing the buffer.
    QByteArray bytes(qsizetype(PNG_IMAGE_PNG_SIZE_MAX(writer.image)), Qt::Uninitialized);
    png_alloc_size_t size = png_alloc_size_t(bytes.size());
    if (pixels.isNull() || bytes.isEmpty() ||
        !png_image_write_to_memory(&writer.image, bytes.data(), &size, 0, pixels.constBits(), png_int_32(pixels.bytesPerLine()), nullptr))
        throw platform::AppError(QStringLiteral("The picture could not be encoded as a PNG: %1").arg(QString::fromLocal8Bit(writer.image.message)));
    // libpng has set size to the length actually written.
    bytes.truncate(qsizetype(size));
    return bytes;
}
