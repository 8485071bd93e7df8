/*
 * Compares files by device and inode, using lstat and stat on the byte form of each path, so two
 * names for one file compare equal.
 */
#include "platform/FileIdentity.h"

#include "platform/PathBytes.h"

#include <sys/stat.h>

namespace {

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool platform::wouldReplace(const QString& target, const QString& source)
{
    const QByteArray targetName = platform::pathBytes(target);
    const QByteArray sourceName = platform::pathBytes(source);
    struct stat entry {}, sourceEntry {}, sourceFile {};
    if (::lstat(targetName.constData(), &entry) != 0)
        return false;
    // The source matches either as an entry of its own (the same name or a hard link) or, when it
    // is a link, through the file it points at, which may be the target's.
    return (::lstat(sourceName.constData(), &sourceEntry) == 0 && sameFile(entry, sourceEntry))
           || (::stat(sourceName.constData(), &sourceFile) == 0 && sameFile(entry, sourceFile));
}

std::optional<platform::FileId> platform::entryId(const QString& path)
{
    struct stat st {};
    if (::lstat(platform::pathBytes(path).constData(), &st) != 0)
        return std::nullopt;
    return platform::FileId{st.st_dev, st.st_ino};
}

std::optional<platform::FileId> platform::targetId(const QString& path)
{
    struct stat st {};
    if (::stat(platform::pathBytes(path).constData(), &st) != 0)
        return std::nullopt;
    return platform::FileId{st.st_dev, st.st_ino};
}
