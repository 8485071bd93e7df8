#include "platform/ReplaceFile.h"

#include "platform/PathBytes.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The umask is read from /proc so that no other thread sees it change.
mode_t newFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:"))
                return mode_t(0666) & ~mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return 0644;
}

// A regular file keeps its permissions; anything else (a link, nothing) gets those of a new file.
mode_t modeFor(const QByteArray& target)
{
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 0777;  // never carry set-id bits over to new contents
    return newFileMode();
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The rename itself reaches the disk only with its folder; a crash then leaves the old file or the
// new one, never neither. A folder that cannot be synced loses nothing but that promise.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// The rename would replace a file its owner marked read-only, which writing it in place would not
// be allowed to: such a file is refused as a direct write would be. A link is the folder's to replace.
bool platform::mayReplace(const QString& path)
{
    const QByteArray target = platform::pathBytes(path);
    struct stat st {};
    return ::lstat(target.constData(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(target.constData(), W_OK) == 0;
}

std::optional<platform::FileReplaceFailure> platform::replaceFile(const QString& path, const QByteArray& bytes, platform::Durability durability)
{
    const bool synced = durability == platform::Durability::SyncedToDisk;
    const QByteArray target = platform::pathBytes(path);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : target.left(slash + 1);
    // The name is shortened so that the temporary name stays within the system's limit.
    if (!mayReplace(path))
        return platform::FileReplaceFailure{platform::FileReplaceFailure::Create, systemText(EACCES)};
    QByteArray pattern = folder + (slash < 0 ? "/." : ".") + target.mid(slash + 1).left(200) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return platform::FileReplaceFailure{platform::FileReplaceFailure::Create, systemText(errno)};
    const bool written = ::fchmod(fd, modeFor(target)) == 0 && writeAll(fd, bytes) && (!synced || ::fsync(fd) == 0);
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = !written ? writeError : errno;
        ::unlink(pattern.constData());
        return platform::FileReplaceFailure{platform::FileReplaceFailure::Write, systemText(error)};
    }
    if (::rename(pattern.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(pattern.constData());
        return platform::FileReplaceFailure{platform::FileReplaceFailure::Create, systemText(error)};  // a folder at the name, say
    }
    if (synced)
        syncFolder(folder);
    return std::nullopt;
}
