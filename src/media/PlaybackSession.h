#pragma once

#include "media/SoundOutput.h"
#include "media/MediaDecoder.h"
#include "media/StreamingThread.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace media {

enum class GraphState { Uninitialised, Stopped, Paused, Playing };

// The GUI-thread side of one rendered file: it commands the streaming thread and presents the
// frames it delivers against the clock. Presenting a frame is what moves the current position.
class PlaybackSession : public QObject {
    Q_OBJECT
public:
    using Presenter = std::function<void(const QImage&)>;

    // Plays the sound on `sound` when there is one.
    PlaybackSession(std::unique_ptr<MediaDecoder> decoder, Presenter presenter, PictureOptions options,
                    const SoundOutput* sound);
    ~PlaybackSession() override;

    void run();
    void pause();
    void stop();
    // See FilterGraph::setTakingStills.
    void setTakingStills(bool stills) { command(stills ? StreamingThread::Command::Stills : StreamingThread::Command::Viewing); }
    GraphState state() const { return state_; }
    // Waits for the pending state change or seek; false when `timeout` passes first.
    bool waitForState(std::chrono::milliseconds timeout);

    MediaTime position() const { return position_; }
    void setPosition(MediaTime target);
    // Starts the move to `target` and returns at once: the frame there is presented once the
    // streaming thread has it, from the event loop. The position reads `target` from now on.
    void requestPosition(MediaTime target) { move(StreamingThread::Command::Seek, target); }
    // The same, showing the keyframe at or before `target`, which decodes at once.
    void requestKeyframe(MediaTime target) { move(StreamingThread::Command::SeekKeyframe, target); }
    MediaTime duration() const { return duration_; }
    bool seekable() const { return seekable_; }
    std::optional<MediaTime> picturesEnd() const;
    bool hasVideo() const { return hasVideo_; }
    void setGain(double gain) { gain_ = gain; }
    int demuxerSeeks() const { return worker_->demuxerSeeks(); }

signals:
    void complete();

private:
    uint64_t command(StreamingThread::Command command, MediaTime time = 0);
    void move(StreamingThread::Command seek, MediaTime target);
    void drain();
    bool presentNext();
    void feedAudio();
    void anchorClock(MediaTime at);
    MediaTime clock() const;
    void finish();

    MediaTime duration_;
    bool seekable_;
    bool hasVideo_;
    Presenter presenter_;
    std::unique_ptr<SoundSink> audio_;
    std::unique_ptr<StreamingThread> worker_;  // last: stopped first
    GraphState state_ = GraphState::Stopped;
    MediaTime position_ = 0;
    uint64_t epoch_ = 0;
    uint64_t lastCommand_ = 0;
    bool completed_ = false;
    double gain_ = 1.0;
    MediaTime anchor_ = 0;
    QElapsedTimer clock_;
    QTimer ticker_;
};

}  // namespace media
