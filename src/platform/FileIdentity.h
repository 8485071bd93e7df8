#pragma once

#include <QString>
#include <optional>
#include <sys/types.h>

namespace platform {

// Whether writing a file under `target` would replace `source` or the file it links to: the entry
// at `target` is the same file (same device and inode). A link at `target` is not followed, since
// a write replaces the link itself. False when either name does not exist.
bool wouldReplace(const QString& target, const QString& source);

// A file as the system knows it, whatever name it goes by.
struct FileId {
    dev_t device;
    ino_t inode;

    bool operator==(const FileId&) const = default;
};

// The entry at `path` itself (a link is not followed); none when nothing is there.
std::optional<FileId> entryId(const QString& path);
// The file `path` names, through any link; none when nothing is there.
std::optional<FileId> targetId(const QString& path);

}  // namespace platform
