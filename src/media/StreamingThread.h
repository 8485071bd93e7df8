#pragma once

#include "media/DisplayPicture.h"
#include "media/MediaDecoder.h"

#include <QImage>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace media {

// What the streaming thread hands to the renderers, in order.
struct StreamOutput {
    enum class Kind { Frame, EndOfStream };
    Kind kind = Kind::Frame;
    uint64_t epoch = 0;    // the seek it belongs to; older ones are stale
    MediaTime time = 0;
    QImage image;          // 32-bit RGB
    bool preroll = false;  // the frame on screen at a seek's target
    bool afterHold = false;  // the first frame after the input held: the clock starts again from it
};

// The one thread per open graph that demultiplexes and decodes. It owns the MediaDecoder; the GUI
// thread talks to it only through the command queue and the bounded output queues.
class StreamingThread {
public:
    // Stills: only single frames are wanted (a batch taking thumbnails), so nothing is kept for
    // playing or for backward steps, until Viewing or Run. SeekKeyframe: a seek that shows the
    // keyframe at or before its time, decoded alone (a quick look).
    enum class Command { Run, Pause, Stop, Seek, SeekKeyframe, Stills, Viewing, Quit };

    StreamingThread(std::unique_ptr<MediaDecoder> decoder, PictureOptions options);
    ~StreamingThread();
    StreamingThread(const StreamingThread&) = delete;
    StreamingThread& operator=(const StreamingThread&) = delete;

    // Queues a command; returns its serial number (a seek's serial is its epoch).
    uint64_t post(Command command, MediaTime time = 0);
    // Waits until every command up to `serial` is done; false when `timeout` passes first.
    bool waitDone(uint64_t serial, std::chrono::milliseconds timeout);
    bool done(uint64_t serial);
    // Whether the seek with this serial found no frame to show: past the last decodable frame,
    // over its time limit, or stopped.
    bool seekFailed(uint64_t serial);
    // Where the last picture ends, once decoding has run out of pictures; none before.
    std::optional<MediaTime> picturesEnd();

    // The oldest output, without taking it; then take it.
    std::optional<StreamOutput> peek();
    void pop();
    // Audio ready to play (taken whole).
    std::deque<AudioChunk> takeAudio(uint64_t epoch);
    // How often the demultiplexer was moved (for diagnostics and tests of the seek strategy).
    int demuxerSeeks() const { return demuxerSeeks_.load(); }

private:
    struct Pending {
        Command command;
        MediaTime time;
        uint64_t serial;
    };
    struct Decoded {
        FramePtr frame;
        MediaTime time;
        bool first;
        bool afterHold;
    };
    using Clock = std::chrono::steady_clock;

    void run();
    void waitForWork(std::unique_lock<std::mutex>& lock);
    bool wantsToProduce() const;  // under the lock
    bool holding() const;         // under the lock
    void handle(const Pending& pending);
    void enterStills();
    void leaveStills();
    void dropAudioBefore(MediaTime time);
    bool lastSeekFailed();
    void seekTo(MediaTime target);
    void seekKeyframe(MediaTime target);
    void failSeek();
    size_t frameAt(MediaTime target);
    size_t findFrame(MediaTime target);
    size_t lastAtOrBefore(MediaTime target) const;
    size_t decodeForwardTo(MediaTime target);
    bool decodeOne();
    void sizeHistory(const AVFrame& newest);
    void seekAndDecode(MediaTime target, bool toTarget = true);
    bool pastLastPicture(size_t index, MediaTime target) const;
    bool aborting() const;
    void produce();
    void deliver(StreamOutput output);
    QImage toImage(size_t index);
    void moveAudio();

    std::unique_ptr<MediaDecoder> decoder_;

    // Streaming-thread state.
    std::deque<Decoded> history_;  // recent frames in presentation order; the last is the decoder's newest
    size_t cursor_ = 0;            // next history frame to hand out
    MediaTime audioFrom_ = 0;      // audio before this (a seek's target) is dropped
    bool atEnd_ = false;           // the decoder has given its last picture
    bool stills_ = false;
    DisplayPicture picture_;
    size_t historyLimit_;  // frames kept, for the frame size on hand
    std::optional<Clock::time_point> holdEnds_;  // the input holds until then (a DVD's still picture)
    uint64_t holdsEndedBefore_ = 0;               // holdsEnded_ when the hold was found

    // Shared, under mutex_.
    std::mutex mutex_;
    std::condition_variable workerWake_;
    std::condition_variable doneWake_;
    std::deque<Pending> commands_;
    std::deque<StreamOutput> outputs_;
    std::deque<AudioChunk> audioOut_;
    uint64_t nextSerial_ = 1;
    uint64_t doneSerial_ = 0;
    bool running_ = false;
    bool ended_ = false;
    uint64_t epoch_ = 0;
    uint64_t failedSeek_ = 0;
    std::optional<MediaTime> picturesEnd_;
    uint64_t holdsEnded_ = 0;  // holds the input ended before their time

    std::atomic<int> demuxerSeeks_{0};
    std::atomic<int> stopsPending_{0};               // queued stops and quits: decoding gives way
    std::atomic<int64_t> seekDeadline_{INT64_MAX};   // steady-clock nanoseconds
    std::thread thread_;
};

}  // namespace media
