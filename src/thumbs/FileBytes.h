#pragma once

#include <QByteArray>
#include <QString>

namespace thumbs {

// The whole content of a file; raises platform::AppError naming the file when it cannot be opened.
QByteArray readFileBytes(const QString& path, qint64 maxBytes = -1);

}  // namespace thumbs
