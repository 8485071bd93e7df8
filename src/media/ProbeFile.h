#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <memory>

struct AVFormatContext;

namespace media {

// The time limit a probe's reads run under. FFmpeg's reading of the file keeps asking it for as
// long as the file is open, so it lives with the file, and is lifted when an opening takes the
// file over.
class ReadDeadline {
public:
    explicit ReadDeadline(std::chrono::steady_clock::duration limit);
    void lift();
    static int interrupted(void* deadline);  // an AVIOInterruptCB callback: 1 once the time is up

private:
    std::atomic<std::chrono::steady_clock::rep> end_;
};

// A probed file handed over: the context, and the deadline its reading still asks.
struct ProbedFile {
    AVFormatContext* context = nullptr;
    std::shared_ptr<ReadDeadline> deadline;
};

// Opens a file (never a protocol, nor anything a playlist in it names) and probes its streams, the
// probe's decoders held to the frame size limits, reading for at most `limit`. Null context when
// it cannot be opened or probed.
ProbedFile probeFile(const QString& path, std::chrono::steady_clock::duration limit);

}  // namespace media
