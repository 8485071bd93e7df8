#pragma once

#include "app/ufrmMainState.h"
#include "core/MediaTime.h"
#include "media/DvdPlayback.h"
#include "media/FilterGraph.h"
#include "media/SampleGrabber.h"
#include "media/SkipResult.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;
class QWidget;

namespace media {
class MediaSeeking;
class VideoWindow;
}

namespace app {

// The tool-bar glyphs by their index in the window's image list.
enum PlaybackGlyph : int {
    GlyphStart = 0,
    GlyphPause = 2,
    GlyphPlay = 3,
    GlyphEnd = 6,
    GlyphSkipBack = 9,
    GlyphSkipForward = 10,
};

// The main window's video area and transport controls, which the playback drives.
struct PlaybackControls {
    QWidget* VideoWindow = nullptr;  // the frames are presented into a renderer filling it
    QFrame* VideoPanel = nullptr;
    QFrame* ParentVideoPanel = nullptr;
    QLineEdit* txtVideoFileName = nullptr;
    QLabel* lblVideoDuration = nullptr;
    QLabel* lblPosition = nullptr;
    QLabel* lblWidth = nullptr;
    QLabel* lblHeight = nullptr;
    QSlider* tbVideoSlider = nullptr;
    QSlider* tbSeekAmount = nullptr;
    QSlider* tbVolume = nullptr;
    QToolButton* btnPlay = nullptr;
    QToolButton* ToolButton3 = nullptr;  // start
    QToolButton* ToolButton2 = nullptr;  // end
    QToolButton* btnBack = nullptr;
    QToolButton* btnForward = nullptr;
    QList<QIcon> ImageList1;  // the tool-bar glyphs by PlaybackGlyph index
};

// The main window's playback: the graph with its renderer, grabber and seeking, and the transport
// controls. The window owns it from its construction; the window and the batch operations reach the
// graph only through the operations below.
class MainPlayback : public QObject {
    Q_OBJECT
public:
    // `window` and `controls` belong to the window the playback is part of, which outlives it.
    MainPlayback(const app::MainWindowState& window, const PlaybackControls& controls);
    ~MainPlayback() override;

    // ---- Opening ----
    // Clears the graph, the frames it holds and the labels the playback shows.
    void CloseVideo();
    // Renders `fileName` for the video mode, leaving the graph paused on its first frame; raises
    // EMediaError when the graph cannot be built. A missing or restricted seeking is reported.
    void RenderFile(const QString& fileName, media::VideoMode mode);
    // Renders the DVD of the .ifo file `fileName` and plays it; gives its problems in order (the
    // graph is empty unless the DVD rendered whole or in part).
    std::vector<media::DvdPlayback::Problem> RenderDvd(const QString& fileName, media::VideoMode mode);
    // The video size as the renderer reports it (the mixing renderer's native size in that mode).
    // Whether the file rendered now has a video stream (an audio file has none).
    bool HasVideo() const;
    QSize RenderedVideoSize() const;
    // The size the graph shows the video at; empty without video.
    QSize ShownVideoSize() const { return FilterGraph.videoSize(); }
    // Shows the opened video's size and duration, sizes the video area and starts playing.
    void ShowOpenedVideo(const QString& fileName);
    // Pauses on position 0, so a batch's positions are exact, and takes stills until the next play.
    void HoldAtStart();
    // The video left open after a batch plays with its sound and steps back quickly again.
    void EndStills();
    // Pauses and moves to `milliseconds` without waiting: the frame there shows once it is decoded,
    // so a long jump never holds the window.
    void CueAt(int64_t milliseconds);
    // "E&xit" and the window's destruction: stops, clears and deactivates the graph (its streaming
    // thread ends here).
    void ReleaseGraph();
    // A fresh, empty graph after ReleaseGraph.
    void ActivateGraph();
    // Whether videos opened from now on deinterlace their interlaced pictures.
    void SetDeinterlace(bool deinterlace) { FilterGraph.setDeinterlace(deinterlace); }
    bool Deinterlace() const { return FilterGraph.deinterlace(); }

    // ---- Showing another player's video (a batch run's, while the window's own graph is empty) ----
    // Its name, size (the window's state) and duration, with the video area sized to it.
    void ShowOtherVideo(const QString& fileName, int64_t durationMs);
    // Its frame on screen and position.
    void ShowOtherFrame(const QImage& frame, int64_t positionMs);

    // ---- Transport and seeking ----
    media::SkipResult SkipMilliseconds(int64_t distanceMs, int64_t endMarginMs);
    void SkipFrames(int32_t count);  // count x 35 ms
    int64_t GetDuration();           // milliseconds; 0 without a video
    int64_t PositionMs() const;      // milliseconds; 0 without a video
    void PreviousChapter();
    void NextChapter();
    media::GraphState State() const { return FilterGraph.state(); }
    bool GraphActive() const { return FilterGraph.active(); }
    // The open file's seeking, to read positions from; null without one.
    std::shared_ptr<const media::MediaSeeking> Seeking() const { return MediaSeeking; }
    int GetVolumeLevel() const;  // from the volume slider
    // Where the DVD plays; nothing without one.
    std::optional<media::DvdLocation> DvdLocation() const;
    int GraphVolume() const { return FilterGraph.volume(); }

    // ---- What the graph shows and holds ----
    // The frame on screen: the mixing renderer's own image, or the grabber's last sample.
    QImage FrameOnScreen() const;
    bool UsesMixingRenderer() const;
    QSize RendererSize() const;
    const media::GraphDescription& Description() const { return FilterGraph.description(); }

    // ---- Handlers of the transport controls ----
    void btnPlayClick();
    void ToolButton3Click();
    void ToolButton2Click();
    void btnBackClick();
    void btnForwardClick();
    void tbVolumeChange();

signals:
    void graphComplete();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void attachRenderers(media::VideoMode mode);
    void reportSeeking();
    void showDuration(int64_t milliseconds);
    void sizeVideoPanel();
    void UpdatePlayButton(media::GraphState state = media::GraphState::Uninitialised);
    void ShowPosition(int64_t milliseconds);
    void ShowCurrentPosition();
    void FollowPosition();
    void SyncSlider();
    void WaitForGraphState();
    void sliderTick();
    void tbVideoSliderAction(int action);
    void seekFromSlider();
    void FilterGraphGraphComplete();
    void FilterGraphDVDCurrentHMSFTime(media::DvdTimeCode time);
    void VideoWindowMouseMove(QPoint position);
    void VideoWindowMouseUp(QPoint position);

    const app::MainWindowState& window_;
    const PlaybackControls& controls_;
    media::FilterGraph FilterGraph;
    media::VideoWindow* VideoWindow = nullptr;  // fills the window's video area
    media::SampleGrabber SampleGrabber;
    media::FilterColorSpaceConverter FilterColorSpaceConverter;
    std::shared_ptr<media::MediaSeeking> MediaSeeking;  // none in DVD mode
    std::unique_ptr<media::DvdPlayback> dvd_;            // the DVD rendered now
    QTimer sliderTimer_;
};

}  // namespace app
