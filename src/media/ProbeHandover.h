#pragma once

#include "media/ProbeFile.h"

#include <QString>
#include <optional>

namespace media {

// While a ProbeHandover lives, the media details do not close the last file they probed: the next
// decoder that opens the same file, unchanged on disk, takes it as it stands, its head read and its
// streams probed, instead of reading and probing it again. A run that looks at its videos and then
// opens them pays for one probe per video it opens last. Only one file is kept; when no handover
// lives, nothing is.
class ProbeHandover {
public:
    ProbeHandover();
    ~ProbeHandover();  // closes what is still kept
    ProbeHandover(const ProbeHandover&) = delete;
    ProbeHandover& operator=(const ProbeHandover&) = delete;

    // Takes the file (probed with avformat_find_stream_info, nothing read since) when a handover
    // lives, replacing what was kept; otherwise closes it.
    static void offer(const QString& path, ProbedFile probed);
    // The kept file, its deadline lifted, when it is `path`'s and has not changed since; none
    // otherwise. The caller owns it and sets its own interrupt callback.
    static std::optional<ProbedFile> take(const QString& path);
};

}  // namespace media
