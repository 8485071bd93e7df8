#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace thumbs {

// Decodes a PNG file. A file with transparency (an alpha channel or a transparent colour) gives
// Format_ARGB32 with its alpha kept, any other gives a 24-bit picture (Format_BGR888). Raises platform::AppError
// naming the file when it cannot be read, is not a PNG, or is damaged.
QImage readPng(const QString& path);

// The picture encoded as a PNG, for speed rather than the smallest file: 24-bit when it is opaque,
// with its alpha channel otherwise. Raises platform::AppError when it cannot be encoded.
QByteArray pngBytes(const QImage& picture);

}  // namespace thumbs
