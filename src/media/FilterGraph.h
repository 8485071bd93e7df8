#pragma once

#include "media/GraphDescription.h"
#include "media/MediaSeeking.h"
#include "media/PlaybackSession.h"
#include "media/SampleGrabber.h"

#include <QObject>
#include <QSize>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace media {

class InputStream;
class VideoRenderer;

// The playback graph: file source -> demultiplexer -> decoders -> [colour space converter] ->
// [sample grabber] -> video renderer; audio decoder -> audio renderer. Lives on the GUI thread.
// Failing calls throw EMediaError.
class FilterGraph : public QObject {
    Q_OBJECT
public:
    enum class Mode { Normal, Dvd };

    explicit FilterGraph(QObject* parent = nullptr);
    ~FilterGraph() override;

    // On: a fresh, empty graph. Off: the graph and everything rendered into it are released.
    void setActive(bool active);
    bool active() const { return active_; }
    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }

    // Class ids ("{...}", any case) of components the graph builder must not use while BlockFilters is on.
    void setRefusedClassIds(const QStringList& ids) { refused_ = ids; }
    void setBlockFilters(bool block) { blockFilters_ = block; }
    // Whether the next file rendered deinterlaces its interlaced pictures (on by default).
    void setDeinterlace(bool deinterlace) { pictureOptions_.deinterlace = deinterlace; }
    bool deinterlace() const { return pictureOptions_.deinterlace; }
    // Threads the next file's video decoder uses (see DecoderThreads): one per core from the
    // start by default; several graphs decoding at once share the cores out.
    void setDecoderThreads(DecoderThreads threads) { decoderThreads_ = threads; }
    // Where files rendered from now on play their sound; none (the default) leaves them silent, and
    // the graph then asks for no sound device at all.
    void setSoundOutput(const SoundOutput* output) { sound_ = output; }

    // Builds the graph that plays `path` with the window and components attached now.
    void renderFile(const QString& path);
    // Builds the graph that plays what `input` delivers (a DVD's navigator); `sourceName` names its
    // source filter, `sourcePath` is the file it was opened from.
    void renderInput(std::shared_ptr<InputStream> input, const QString& sourceName, const QString& sourcePath);
    // Composes onto each presented frame before the grabber and the window see it (a DVD's menu
    // highlight); cleared with the graph.
    void setFrameOverlay(std::function<void(QImage&)> overlay) { overlay_ = std::move(overlay); }
    // Presents the last frame again with the overlay as it is now (a menu button selected over a
    // still picture, which no new frame would show).
    void refreshOverlay();
    void play();
    void pause();
    // Only single frames are wanted until this is turned off or the graph plays (a batch taking
    // thumbnails): the sound and the frames kept for backward steps are left undecoded.
    void setTakingStills(bool stills);
    void stop();
    GraphState state() const;
    // The state, once a pending change (or seek) completes; false when the time-out passes first.
    bool getState(std::chrono::milliseconds timeout, GraphState& state);

    // 0..10000; the audio renderer gets level - 10000 hundredths of a decibel.
    void setVolume(int volume);
    int volume() const { return volume_; }
    uint32_t seekCapabilities() const;
    // Stops and removes every filter rendered; the attached window and components stay attached.
    void clearGraph();

    // The seeking interface of the file rendered now; null when there is none.
    std::shared_ptr<MediaSeeking> querySeeking() const;
    // The native video size (IBasicVideo) as shown: square pixels, upright; empty without video.
    QSize videoSize() const { return videoSize_; }
    // The size the stream stores its pictures at (a DVD's button coordinates are in it).
    QSize codedVideoSize() const { return codedVideoSize_; }
    const GraphDescription& description() const { return description_; }
    // Whether the file rendered now plays without one of its streams, which nothing could decode.
    bool streamLeftOut() const { return streamLeftOut_; }
    // How often the demultiplexer was moved since the file was rendered (diagnostics, tests).
    int demuxerSeekCount() const { return session_ ? session_->demuxerSeeks() : 0; }

    // Called by the attached parts themselves.
    void attachVideoWindow(VideoRenderer* window);
    void detachVideoWindow(VideoRenderer* window);
    void attachComponent(GraphComponent* component);
    void detachComponent(GraphComponent* component);

signals:
    // The end of the stream was presented (EC_COMPLETE).
    void graphComplete();

private:
    void requireActive() const;
    GraphComponent* component(GraphComponent::Kind kind) const;
    void startSession(std::unique_ptr<MediaDecoder> decoder, const QString& sourceName, const QString& sourcePath);
    void describe(const MediaDecoder& decoder, const QString& sourceName, const QString& sourcePath);
    void present(const QImage& frame);
    std::optional<AudioFormat> soundFormat() const;

    bool active_ = false;
    Mode mode_ = Mode::Normal;
    bool blockFilters_ = true;
    const SoundOutput* sound_ = nullptr;
    QStringList refused_;
    PictureOptions pictureOptions_;
    DecoderThreads decoderThreads_;
    int volume_ = 10000;
    QSize videoSize_;
    QSize codedVideoSize_;
    bool streamLeftOut_ = false;
    VideoRenderer* window_ = nullptr;
    std::vector<GraphComponent*> components_;
    GraphDescription description_;
    std::shared_ptr<PlaybackSession> session_;
    std::function<void(QImage&)> overlay_;
    QImage lastFrame_;  // as decoded, without the overlay
};

}  // namespace media
