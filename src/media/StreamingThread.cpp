#include "media/StreamingThread.h"

#include <algorithm>
#include <chrono>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

namespace media {

namespace {

constexpr size_t kMaxQueuedFrames = 6;
// Recent frames kept so that backward steps skip the seek: as many as fit in this budget.
constexpr size_t kHistoryBytes = size_t(96) << 20;
constexpr size_t kMinHistoryFrames = 24;
constexpr size_t kMaxHistoryFrames = 125;
// Taking stills keeps the frame shown and the one after it (which tells where it ends), and for
// the deinterlacer the one before it too.
constexpr size_t kStillsFrames = 2;
constexpr size_t kInterlacedStillsFrames = 3;
constexpr size_t kNone = static_cast<size_t>(-1);
constexpr int kSeekAttempts = 8;
// A seek that has found no picture to start from this far past its target has landed after the
// last keyframe before it (decoder threads and B-frames hold back well under a second).
constexpr MediaTime kStartSlack = kUnitsPerSecond;
// One seek may take this long (a long group of pictures at 4K on a loaded machine stays well
// under it); past it the seek fails instead of holding the caller.
constexpr std::chrono::seconds kSeekTimeLimit{20};

int64_t steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool stopsDecoding(StreamingThread::Command command)
{
    return command == StreamingThread::Command::Stop || command == StreamingThread::Command::Quit;
}

bool seeks(StreamingThread::Command command)
{
    return command == StreamingThread::Command::Seek || command == StreamingThread::Command::SeekKeyframe;
}

}  // namespace

StreamingThread::StreamingThread(std::unique_ptr<MediaDecoder> decoder, PictureOptions options)
    : decoder_(std::move(decoder)),
      picture_(StreamPicture::of(decoder_->videoStream()), options),
      historyLimit_(kMinHistoryFrames)
{
    decoder_->setInterrupt([this] { return aborting(); });
    decoder_->setHoldEndedCallback([this] {
        {
            std::lock_guard lock(mutex_);
            ++holdsEnded_;
        }
        workerWake_.notify_one();
    });
    thread_ = std::thread([this] { run(); });
}

StreamingThread::~StreamingThread()
{
    post(Command::Quit);
    thread_.join();
    decoder_->setHoldEndedCallback(nullptr);
    history_.clear();
}

uint64_t StreamingThread::post(Command command, MediaTime time)
{
    uint64_t serial;
    {
        std::lock_guard lock(mutex_);
        serial = nextSerial_++;
        commands_.push_back({command, time, serial});
        if (stopsDecoding(command))
            ++stopsPending_;
    }
    workerWake_.notify_one();
    return serial;
}

bool StreamingThread::waitDone(uint64_t serial, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return doneWake_.wait_for(lock, timeout, [&] { return doneSerial_ >= serial; });
}

bool StreamingThread::done(uint64_t serial)
{
    std::lock_guard lock(mutex_);
    return doneSerial_ >= serial;
}

bool StreamingThread::seekFailed(uint64_t serial)
{
    std::lock_guard lock(mutex_);
    return failedSeek_ == serial;
}

std::optional<MediaTime> StreamingThread::picturesEnd()
{
    std::lock_guard lock(mutex_);
    return picturesEnd_;
}

bool StreamingThread::aborting() const
{
    return stopsPending_.load() > 0 || steadyNow() > seekDeadline_.load();
}

std::optional<StreamOutput> StreamingThread::peek()
{
    std::lock_guard lock(mutex_);
    if (outputs_.empty())
        return std::nullopt;
    return outputs_.front();
}

void StreamingThread::pop()
{
    {
        std::lock_guard lock(mutex_);
        if (!outputs_.empty())
            outputs_.pop_front();
    }
    workerWake_.notify_one();
}

std::deque<AudioChunk> StreamingThread::takeAudio(uint64_t epoch)
{
    std::deque<AudioChunk> taken;
    {
        std::lock_guard lock(mutex_);
        if (epoch != epoch_)
            return taken;
        taken.swap(audioOut_);
    }
    workerWake_.notify_one();
    return taken;
}

bool StreamingThread::wantsToProduce() const
{
    constexpr size_t kMaxQueuedAudioChunks = 64;
    return running_ && !ended_ && !holding() && outputs_.size() < kMaxQueuedFrames
           && audioOut_.size() < kMaxQueuedAudioChunks;
}

bool StreamingThread::holding() const
{
    return holdEnds_ && holdsEnded_ == holdsEndedBefore_ && Clock::now() < *holdEnds_;
}

// A hold with an end wakes the thread when it ends; an endless one when the input ends it.
void StreamingThread::waitForWork(std::unique_lock<std::mutex>& lock)
{
    const auto ready = [&] { return !commands_.empty() || wantsToProduce(); };
    if (holding() && *holdEnds_ != Clock::time_point::max())
        workerWake_.wait_until(lock, *holdEnds_, ready);
    else
        workerWake_.wait(lock, ready);
}

void StreamingThread::run()
{
    for (;;) {
        std::optional<Pending> pending;
        bool superseded = false;
        {
            std::unique_lock lock(mutex_);
            waitForWork(lock);
            if (!commands_.empty()) {
                pending = commands_.front();
                commands_.pop_front();
                if (stopsDecoding(pending->command))
                    --stopsPending_;
                // A seek with another queued behind it would only be replaced (a slider dragged).
                superseded = seeks(pending->command) && !commands_.empty() && seeks(commands_.front().command);
            } else {
                holdsEndedBefore_ = holdsEnded_;  // a hold found from here on is not over yet
            }
        }
        if (!pending) {
            produce();
            continue;
        }
        if (pending->command == Command::Quit)
            return;
        if (!superseded)
            handle(*pending);
        {
            std::lock_guard lock(mutex_);
            doneSerial_ = pending->serial;
        }
        doneWake_.notify_all();
    }
}

void StreamingThread::handle(const Pending& pending)
{
    if (seeks(pending.command)) {
        {
            std::lock_guard lock(mutex_);
            outputs_.clear();
            audioOut_.clear();
            epoch_ = pending.serial;
            ended_ = false;
        }
        holdEnds_.reset();
        seekDeadline_ = steadyNow() + std::chrono::nanoseconds(kSeekTimeLimit).count();
        if (pending.command == Command::Seek)
            seekTo(pending.time);
        else
            seekKeyframe(pending.time);
        seekDeadline_ = INT64_MAX;
        return;
    }
    if (pending.command == Command::Stills) {
        enterStills();
        return;
    }
    if ((pending.command == Command::Viewing || pending.command == Command::Run) && stills_)
        leaveStills();
    if (pending.command == Command::Viewing)
        return;
    std::lock_guard lock(mutex_);
    running_ = pending.command == Command::Run;
}

// A file without pictures has no stills to take: its sound stays.
void StreamingThread::enterStills()
{
    if (!decoder_->hasVideo())
        return;
    stills_ = true;
    decoder_->setAudioWanted(false);
    historyLimit_ = kInterlacedStillsFrames;
    while (history_.size() > historyLimit_ && cursor_ > 1) {
        history_.pop_front();
        --cursor_;
    }
}

// Playing needs the sound from the position on and the frames behind it for backward steps:
// they are decoded again from the last seek's target.
void StreamingThread::leaveStills()
{
    stills_ = false;
    decoder_->setAudioWanted(true);
    historyLimit_ = kMinHistoryFrames;
    if (history_.empty() || cursor_ == 0 || lastSeekFailed())
        return;
    seekAndDecode(audioFrom_);
    if (history_.empty())
        return;
    cursor_ = lastAtOrBefore(audioFrom_) + 1;
    dropAudioBefore(audioFrom_);
}

bool StreamingThread::lastSeekFailed()
{
    std::lock_guard lock(mutex_);
    return failedSeek_ == epoch_;
}

void StreamingThread::dropAudioBefore(MediaTime time)
{
    auto& chunks = decoder_->audioChunks();
    while (!chunks.empty() && chunks.front().time < time)
        chunks.pop_front();
}

void StreamingThread::seekTo(MediaTime target)
{
    audioFrom_ = target;
    if (!decoder_->hasVideo()) {
        decoder_->seek(target);
        ++demuxerSeeks_;
        return;
    }
    const size_t index = frameAt(target);
    if (index == kNone || aborting() || pastLastPicture(index, target)) {
        failSeek();
        return;
    }
    cursor_ = index + 1;
    deliver({StreamOutput::Kind::Frame, 0, history_[index].time, toImage(index), true});
    dropAudioBefore(target);
}

// The keyframe at or before `target`, decoded alone; playing goes on from it.
void StreamingThread::seekKeyframe(MediaTime target)
{
    if (!decoder_->hasVideo()) {
        seekTo(target);
        return;
    }
    seekAndDecode(target, false);
    if (history_.empty() || aborting()) {
        failSeek();
        return;
    }
    if (picture_.deinterlaces(*history_.front().frame))
        decodeOne();  // the deinterlacer's next field
    audioFrom_ = history_.front().time;
    cursor_ = 1;
    deliver({StreamOutput::Kind::Frame, 0, history_.front().time, toImage(0), true});
    dropAudioBefore(audioFrom_);
}

void StreamingThread::failSeek()
{
    std::lock_guard lock(mutex_);
    ended_ = true;
    failedSeek_ = epoch_;
}

// The real end of a file that is shorter than its header says (cut, still being written, a lying
// duration) is where decoding ran out: a target past the last decoded picture's interval has no
// frame. The stop position itself still shows the last picture.
bool StreamingThread::pastLastPicture(size_t index, MediaTime target) const
{
    const MediaTime end = history_[index].time + decoder_->frameDuration();
    return atEnd_ && index + 1 == history_.size() && target >= end && target < decoder_->duration();
}

// Index in history_ of the frame on screen at `target`: from what is decoded already, by decoding
// on within the group of pictures, or by a seek.
size_t StreamingThread::frameAt(MediaTime target)
{
    // What could not stay in the history is not worth decoding, unless other pictures need it.
    const MediaTime keptFrom = target - static_cast<MediaTime>(historyLimit_) * decoder_->frameDuration();
    decoder_->skipUnreferencedBefore(keptFrom);
    const size_t index = findFrame(target);
    decoder_->skipUnreferencedBefore(std::nullopt);
    return index;
}

size_t StreamingThread::findFrame(MediaTime target)
{
    if (!history_.empty() && (history_.front().time <= target || history_.front().first)) {
        const size_t index = lastAtOrBefore(target);
        if (index + 1 < history_.size())
            return index;
        if (decoder_->sameKeyframe(history_.back().time, target))
            return decodeForwardTo(target);
    }
    seekAndDecode(target);
    return history_.empty() ? kNone : lastAtOrBefore(target);
}

// The last decoded frame whose start is not after `target` (the first one if all start later).
size_t StreamingThread::lastAtOrBefore(MediaTime target) const
{
    size_t index = 0;
    while (index + 1 < history_.size() && history_[index + 1].time <= target)
        ++index;
    return index;
}

size_t StreamingThread::decodeForwardTo(MediaTime target)
{
    for (;;) {
        // A frame that starts at the target is its frame: the next one need not be decoded to tell,
        // unless the picture is made from its fields and the next frame's.
        if (!history_.empty() && history_.back().time == target && !picture_.deinterlaces(*history_.back().frame))
            return history_.size() - 1;
        if (!decodeOne())
            return history_.empty() ? kNone : history_.size() - 1;
        if (history_.back().time > target)
            return history_.size() >= 2 ? history_.size() - 2 : 0;
    }
}

bool StreamingThread::decodeOne()
{
    std::optional<VideoFrame> frame = decoder_->nextVideoFrame();
    if (!frame) {
        atEnd_ = !decoder_->startMissed() && !aborting() && !decoder_->heldUntil();
        if (atEnd_ && !history_.empty()) {
            std::lock_guard lock(mutex_);
            picturesEnd_ = history_.back().time + decoder_->frameDuration();
        }
        return false;
    }
    sizeHistory(*frame->frame);
    history_.push_back({std::move(frame->frame), frame->time, frame->first, frame->afterHold});
    // Frames before a skipped picture would answer for it in a backward step.
    while (history_.size() > historyLimit_ || (history_.size() > 1 && history_.front().time < decoder_->completeFrom())) {
        history_.pop_front();
        if (cursor_ > 0)
            --cursor_;
    }
    return true;
}

// How many frames the history keeps, for the size and kind of the newest one.
void StreamingThread::sizeHistory(const AVFrame& newest)
{
    if (stills_) {
        historyLimit_ = picture_.deinterlaces(newest) ? kInterlacedStillsFrames : kStillsFrames;
        return;
    }
    const int bytes = av_image_get_buffer_size(static_cast<AVPixelFormat>(newest.format), newest.width, newest.height, 1);
    historyLimit_ = std::clamp(kHistoryBytes / std::max(bytes, 1), kMinHistoryFrames, kMaxHistoryFrames);
}

// Seeks to a keyframe before `target` and decodes up to it (or only that keyframe). Containers
// without an index can land after the target: then it seeks further back, down to the start.
void StreamingThread::seekAndDecode(MediaTime target, bool toTarget)
{
    MediaTime backoff = 0;
    for (int attempt = 0; attempt < kSeekAttempts; ++attempt) {
        const MediaTime from = target - backoff;
        backoff = backoff ? backoff * 2 : kUnitsPerSecond;
        // A decoder just opened stands at the start already: its first pictures need no second decoding.
        if (from > 0 || !decoder_->untouched()) {
            if (from > 0)
                decoder_->seek(from, target + kStartSlack);
            else
                decoder_->seek(0);
            ++demuxerSeeks_;
        }
        history_.clear();
        cursor_ = 0;
        atEnd_ = false;
        if (!decodeOne()) {
            if (from <= 0 || aborting())
                return;
            continue;
        }
        if (history_.front().time > target && !history_.front().first && from > 0)
            continue;
        if (toTarget)
            decodeForwardTo(target);
        return;
    }
}

void StreamingThread::produce()
{
    if (!decoder_->hasVideo()) {
        const bool more = decoder_->readAudio();
        moveAudio();
        if (!more)
            deliver({StreamOutput::Kind::EndOfStream, 0, decoder_->duration(), {}, false});
        return;
    }
    if (cursor_ >= history_.size() && decodeOne())
        cursor_ = history_.size() - 1;
    if (aborting())
        return;  // a stop is queued: it decides what comes next
    if (cursor_ + 1 == history_.size() && picture_.wantsNextFrame())
        decodeOne();
    moveAudio();
    if (cursor_ < history_.size()) {
        const size_t index = cursor_++;
        deliver({StreamOutput::Kind::Frame, 0, history_[index].time, toImage(index), false, history_[index].afterHold});
        return;
    }
    // Held, the stream has not ended: it waits, with the last picture on screen.
    holdEnds_ = decoder_->heldUntil();
    if (!holdEnds_)
        deliver({StreamOutput::Kind::EndOfStream, 0, decoder_->duration(), {}, false});
}

void StreamingThread::deliver(StreamOutput output)
{
    {
        std::lock_guard lock(mutex_);
        output.epoch = epoch_;
        if (output.kind == StreamOutput::Kind::EndOfStream)
            ended_ = true;
        outputs_.push_back(std::move(output));
    }
}

void StreamingThread::moveAudio()
{
    auto& chunks = decoder_->audioChunks();
    std::lock_guard lock(mutex_);
    while (!chunks.empty()) {
        if (chunks.front().time >= audioFrom_)
            audioOut_.push_back(std::move(chunks.front()));
        chunks.pop_front();
    }
}

// The picture shown for history_[index], with its neighbours for the deinterlacer.
QImage StreamingThread::toImage(size_t index)
{
    const AVFrame* previous = index > 0 ? history_[index - 1].frame.get() : nullptr;
    const AVFrame* next = index + 1 < history_.size() ? history_[index + 1].frame.get() : nullptr;
    return picture_.show(previous, *history_[index].frame, next);
}

}  // namespace media
