#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// File names are bytes on Linux and need not be valid UTF-8 (lat\xe9.mp4 from an old disk). These
// carry them through QString without loss: valid UTF-8 decodes as usual, and every byte that is
// not part of a valid sequence becomes the lone surrogate U+DC00 + byte, which turns back into that
// byte. Use them wherever a path meets the system (arguments in, open/stat/rename out).
QString pathFromBytes(const QByteArray& bytes);
QByteArray pathBytes(const QString& path);

// What a path names, links followed.
enum class PathKind { Missing, File, Folder, Other };
PathKind kindOfPath(const QString& path);

// Creates the folder `path` with any missing parent folders. True when it is a folder afterwards.
bool makeFolders(const QString& path);

}  // namespace platform
