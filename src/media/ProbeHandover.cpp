#include "media/ProbeHandover.h"

#include "platform/PathBytes.h"

#include <mutex>
#include <sys/stat.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace media {

namespace {

// What tells that a file is still the one probed: a file put in its place, or written to, differs.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileState& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

bool readState(const QString& path, FileState& state)
{
    struct stat st {};
    if (::stat(platform::pathBytes(path).constData(), &st) != 0)
        return false;
    state = {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    return true;
}

struct Kept {
    QString path;
    FileState state;
    ProbedFile probed;
};

std::mutex lock;
int handovers = 0;  // how many ProbeHandover objects live
Kept kept;

// The deadline goes after the file, whose reading asks it to the end.
void close(ProbedFile& probed)
{
    if (probed.context)
        avformat_close_input(&probed.context);
    probed.deadline.reset();
}

}  // namespace

ProbeHandover::ProbeHandover()
{
    const std::lock_guard guard(lock);
    ++handovers;
}

ProbeHandover::~ProbeHandover()
{
    const std::lock_guard guard(lock);
    if (--handovers == 0)
        close(kept.probed);
}

void ProbeHandover::offer(const QString& path, ProbedFile probed)
{
    FileState state;
    const std::lock_guard guard(lock);
    close(kept.probed);
    if (handovers == 0 || !readState(path, state)) {
        close(probed);
        return;
    }
    kept = {path, state, std::move(probed)};
}

std::optional<ProbedFile> ProbeHandover::take(const QString& path)
{
    FileState state;
    const std::lock_guard guard(lock);
    if (!kept.probed.context || kept.path != path)
        return std::nullopt;
    ProbedFile probed = std::move(kept.probed);
    kept.probed = {};
    if (!readState(path, state) || !(state == kept.state)) {
        close(probed);
        return std::nullopt;
    }
    probed.deadline->lift();
    return probed;
}

}  // namespace media
