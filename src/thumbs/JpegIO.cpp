/*
 * Reads and writes JPEG files through libjpeg, turning its fatal errors into platform::AppError.
 * Each public call attaches an ErrorManager whose error_exit longjmps back into a small helper
 * that called setjmp; the helper returns false, and the caller destroys the libjpeg struct and
 * throws with the formatted message. readJpeg reads the whole file into memory, reads the header,
 * allocates a BGR888 picture of the output size and decodes scanlines straight into it. writeJpeg
 * encodes into a buffer owned by Encoded, then hands the bytes to platform::replaceFile, raising
 * FileCreateError apart from other write failures.
 */
#include "thumbs/JpegIO.h"

#include "platform/ReplaceFile.h"
#include "thumbs/FileBytes.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the caller.
struct ErrorManager {
    // Must stay the first member: libjpeg holds a pointer to it, and the handlers cast that
    // pointer back to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The message is formatted before jumping, so the caller can still quote it after the decompress
// or compress struct has been destroyed.
void onError(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, err->message);
    std::longjmp(err->jump, 1);
}

// A file that ends early is only a warning to libjpeg (it pads with grey); here it is an error.
void onMessage(j_common_ptr info, int level)
{
    // A negative level is a warning; every other warning and trace message is dropped, and onError
    // never returns.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        onError(info);
}

void installErrors(ErrorManager& err)
{
    // jpeg_std_error fills in every default handler, so the two overrides must come after it or
    // they would be reset.
    jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.emit_message = onMessage;
    // The message starts empty, so it is a terminated string even when no libjpeg error wrote it.
    err.message[0] = '\0';
}

// The steps that may jump keep no C++ objects with destructors in their frames.
bool readHeader(jpeg_decompress_struct* info, const QByteArray* data)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    // setjmp returns nonzero only when onError jumps back here, and the step then reports failure.
    if (setjmp(err->jump))
        return false;
    // libjpeg reads straight from these bytes, so readJpeg keeps them alive until the struct is
    // destroyed.
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(data->constData()), (unsigned long)data->size());
    jpeg_read_header(info, TRUE);
    // Set after the header is read and before decompression starts, so each output pixel is three
    // bytes in B, G, R order, the layout of Format_BGR888.
    info->out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(info);
    return true;
}

bool readPixels(jpeg_decompress_struct* info, uchar* bits, qsizetype bytesPerLine)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    if (setjmp(err->jump))
        return false;
    while (info->output_scanline < info->output_height) {
        // Each scanline lands directly in its QImage row; bytesPerLine accounts for any padding at
        // the end of a row.
        JSAMPROW row = bits + bytesPerLine * info->output_scanline;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

// Owns the output buffer that jpeg_mem_dest allocates, and frees it on every way out of writeJpeg,
// the throws included.
struct Encoded {
    unsigned char* data = nullptr;
    unsigned long size = 0;
    ~Encoded() { std::free(data); }
};

bool encode(jpeg_compress_struct* info, const QImage* bgr, int quality, Encoded* out)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    if (setjmp(err->jump))
        return false;
    jpeg_mem_dest(info, &out->data, &out->size);
    info->image_width = JDIMENSION(bgr->width());
    info->image_height = JDIMENSION(bgr->height());
    info->input_components = 3;
    info->in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    info->optimize_coding = TRUE;
    // Set after jpeg_set_defaults, which would reset it. Quality 95 gives factor 1, so luma and
    // chroma are sampled alike; quality 80 gives 2, so luma has twice the chroma resolution in
    // each direction.
    const int chroma = quality >= 90 ? 1 : 2;  // luma sampling factor: 1 = 4:4:4, 2 = 4:2:0
    info->comp_info[0].h_samp_factor = chroma;
    info->comp_info[0].v_samp_factor = chroma;
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height) {
        // The row type libjpeg takes is non-const, hence the cast.
        auto row = const_cast<JSAMPROW>(bgr->constScanLine(int(info->next_scanline)));
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

}  // namespace

QImage thumbs::readJpeg(const QString& path)
{
    const QByteArray data = thumbs::readFileBytes(path);

    ErrorManager err;
    jpeg_decompress_struct info;
    // The error manager is attached before jpeg_create_decompress, as libjpeg requires.
    info.err = &err.base;
    installErrors(err);
    jpeg_create_decompress(&info);
    QImage picture;
    bool ok = readHeader(&info, &data);
    if (ok) {
        picture = QImage(int(info.output_width), int(info.output_height), QImage::Format_BGR888);
        // When the QImage cannot be allocated, readPixels is skipped by the short circuit and the
        // message below is used instead.
        ok = !picture.isNull() && readPixels(&info, picture.bits(), picture.bytesPerLine());
        if (picture.isNull())
            qstrncpy(err.message, "Picture too large", sizeof err.message);
    }
    // Destroyed on the failing path too, before the throw, so libjpeg's memory is released either
    // way.
    jpeg_destroy_decompress(&info);
    if (!ok)
        throw platform::AppError(QStringLiteral("Cannot read JPEG file \"%1\": %2").arg(path, QString::fromLocal8Bit(err.message)));
    return picture;
}

void thumbs::writeJpeg(const QImage& picture, const QString& path, int quality)
{
    if (picture.isNull())
        throw platform::AppError(QStringLiteral("Cannot write an empty picture to \"%1\"").arg(path));
    const QImage bgr = picture.convertToFormat(QImage::Format_BGR888);

    ErrorManager err;
    jpeg_compress_struct info;
    info.err = &err.base;
    installErrors(err);
    jpeg_create_compress(&info);
    Encoded encoded;
    // Clamped to jpeg_set_quality's range: 0 becomes 1, 150 becomes 100.
    const bool ok = encode(&info, &bgr, std::clamp(quality, 1, 100), &encoded);
    jpeg_destroy_compress(&info);
    if (!ok)
        throw platform::AppError(QStringLiteral("Cannot encode JPEG file \"%1\": %2").arg(path, QString::fromLocal8Bit(err.message)));

    // fromRawData does not copy the bytes, so encoded must outlive bytes; both last until the
    // function returns.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(encoded.data), qsizetype(encoded.size));
    const std::optional<platform::FileReplaceFailure> failure = platform::replaceFile(path, bytes);
    if (failure && failure->stage == platform::FileReplaceFailure::Create)
        throw thumbs::FileCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, failure->reason));
    if (failure)
        throw platform::AppError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, failure->reason));
}
