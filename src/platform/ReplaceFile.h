#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Why a file could not be replaced: the file could not be created (a missing or read-only folder, a
// folder at the name), or it could not be written (disk full, size limit).
struct FileReplaceFailure {
    enum Stage { Create, Write } stage;
    QString reason;  // the system's text
};

// Whether a replaced file is on the disk before the call returns. A file that is cheap to make
// again (a file manager's cached thumbnail) need not wait for the disk; it is still replaced whole.
enum class Durability { SyncedToDisk, Unsynced };

// Puts `bytes` under `path`: written to a temporary file in the same folder, flushed to disk (as
// `durability` says) and renamed onto `path`. A symbolic link at `path` is replaced, never followed; a regular file there
// keeps its permissions, and one the user may not write is refused ("Permission denied"), as a write
// in place would be. On failure `path` is as it was and no temporary file is left.
// Whether replaceFile may put new bytes under `path`: nothing there, a link, or a regular file the
// user may write.
bool mayReplace(const QString& path);

std::optional<FileReplaceFailure> replaceFile(const QString& path, const QByteArray& bytes,
                                              Durability durability = Durability::SyncedToDisk);

}  // namespace platform
