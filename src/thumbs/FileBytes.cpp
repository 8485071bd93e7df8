/*
 * Reads a file into memory, whole or up to a byte limit, and raises an AppError naming the file
 * when it cannot be opened.
 */
#include "thumbs/FileBytes.h"

#include "platform/AppError.h"

#include <QFile>

QByteArray thumbs::readFileBytes(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::AppError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    // A negative maxBytes, the default, reads to the end of the file.
    return maxBytes < 0 ? file.readAll() : file.read(maxBytes);
}
