/*
 * Opens a local file with libavformat under a time limit. ReadDeadline keeps its end as a
 * steady_clock tick count in an atomic, so the interrupt callback, called during reads, compares
 * it without a lock; probeFile installs that callback before opening and probing. The deadline is
 * shared with ProbedFile so it lives as long as the file's reading can ask it.
 */
#include "media/ProbeFile.h"

#include "media/FrameLimits.h"
#include "platform/PathBytes.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace media {

ReadDeadline::ReadDeadline(std::chrono::steady_clock::duration limit)
    : end_((std::chrono::steady_clock::now() + limit).time_since_epoch().count())
{
}

void ReadDeadline::lift()
{
    // The latest time point, so interrupted never returns 1 again.
    end_ = std::chrono::steady_clock::time_point::max().time_since_epoch().count();
}

int ReadDeadline::interrupted(void* deadline)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return now > static_cast<const ReadDeadline*>(deadline)->end_ ? 1 : 0;
}

ProbedFile probeFile(const QString& path, std::chrono::steady_clock::duration limit)
{
    ProbedFile probed{avformat_alloc_context(), std::make_shared<ReadDeadline>(limit)};
    if (!probed.context)
        return probed;
    // Set before opening, so the opening's reads are bounded too.
    probed.context->interrupt_callback = {&ReadDeadline::interrupted, probed.deadline.get()};
    AVDictionary* options = nullptr;
    // Only the plain file protocol is allowed, for the opening and anything it would open.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const QByteArray url = "file:" + platform::pathBytes(path);
    const int opened = avformat_open_input(&probed.context, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return probed;  // the context is freed and nulled on failure
    ProbeOptions probe(*probed.context);
    if (avformat_find_stream_info(probed.context, probe.data()) < 0)
        avformat_close_input(&probed.context);
    return probed;
}

}  // namespace media
