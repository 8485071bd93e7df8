// The main window's playback: its graph for the chosen video mode, what opening shows, and the frame
// on screen.
#include "app/ufrmMainPlayback.h"

#include "app/ClickToPositionStyle.h"
#include "core/uLibPivex.h"
#include "media/AudioRenderer.h"
#include "media/MediaSeeking.h"
#include "media/VideoWindow.h"
#include "platform/AutoSizeLabel.h"
#include "session/GraphSeeking.h"
#include "session/RefusedFilters.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <cmath>

namespace {

// The slider timer's period while the graph plays: sliderTick follows the position on the slider
// and label about 33 times a second.
constexpr int kSliderIntervalMs = 30;


}  // namespace

// Keeps references to the window's state and controls, so they must outlive the playback. The
// renderer is made as a child of the video area and sized to it. The graph starts active with its
// refused filters and sound output, so a file can be rendered without ActivateGraph.
app::MainPlayback::MainPlayback(const app::MainWindowState& window, const app::PlaybackControls& controls)
    : window_(window), controls_(controls)
{
    VideoWindow = new media::VideoWindow(controls_.VideoWindow);
    VideoWindow->setGeometry(controls_.VideoWindow->rect());
    controls_.VideoWindow->installEventFilter(this);  // the renderer follows the video area's size
    FilterGraph.setActive(true);
    FilterGraph.setRefusedClassIds(session::refusedFilterIds());
    FilterGraph.setSoundOutput(&media::deviceSoundOutput());
    sliderTimer_.setInterval(kSliderIntervalMs);
    connect(&sliderTimer_, &QTimer::timeout, this, &app::MainPlayback::sliderTick);
    connect(&FilterGraph, &media::FilterGraph::graphComplete, this, &app::MainPlayback::FilterGraphGraphComplete);
    connect(VideoWindow, &media::VideoWindow::mouseMoved, this, &app::MainPlayback::VideoWindowMouseMove);
    connect(VideoWindow, &media::VideoWindow::mouseReleased, this, &app::MainPlayback::VideoWindowMouseUp);
    connectControls();
}

// Only clears the graph; ReleaseGraph also stops and deactivates it.
app::MainPlayback::~MainPlayback()
{
    FilterGraph.clearGraph();
}

// The timer stops first, so no tick reads the position during teardown, and the seeking is dropped
// before the graph it came from is cleared. The graph then stays inactive until ActivateGraph.
void app::MainPlayback::ReleaseGraph()
{
    sliderTimer_.stop();
    MediaSeeking.reset();
    if (FilterGraph.active())
        FilterGraph.stop();
    FilterGraph.clearGraph();
    FilterGraph.setActive(false);
}

void app::MainPlayback::ActivateGraph()
{
    FilterGraph.setActive(true);
}

void app::MainPlayback::connectControls()
{
    connect(controls_.btnPlay, &QToolButton::clicked, this, &app::MainPlayback::btnPlayClick);
    connect(controls_.ToolButton3, &QToolButton::clicked, this, &app::MainPlayback::ToolButton3Click);
    connect(controls_.ToolButton2, &QToolButton::clicked, this, &app::MainPlayback::ToolButton2Click);
    connect(controls_.btnBack, &QToolButton::clicked, this, &app::MainPlayback::btnBackClick);
    connect(controls_.btnForward, &QToolButton::clicked, this, &app::MainPlayback::btnForwardClick);
    connect(controls_.tbVolume, &QSlider::valueChanged, this, &app::MainPlayback::tbVolumeChange);
    // Moving the seek amount hands focus back to the position slider, whose arrow keys eventFilter
    // turns into skips of that amount.
    connect(controls_.tbSeekAmount, &QSlider::valueChanged, this, [this] {
        if (window_.VideoOpen)
            controls_.tbVideoSlider->setFocus();
    });
    // setStyle takes no ownership of the style; parented to the slider, it is deleted with it.
    auto* clickToPosition = new ClickToPositionStyle;
    clickToPosition->setParent(controls_.tbVideoSlider);
    controls_.tbVideoSlider->setStyle(clickToPosition);
    connect(controls_.tbVideoSlider, &QSlider::valueChanged, this, &app::MainPlayback::ShowCurrentPosition);
    // Groove presses, drags and wheel turns arrive as actions; releasing a dragged handle seeks to
    // the exact frame.
    connect(controls_.tbVideoSlider, &QSlider::actionTriggered, this, &app::MainPlayback::tbVideoSliderAction);
    connect(controls_.tbVideoSlider, &QSlider::sliderReleased, this, &app::MainPlayback::seekFromSlider);
    controls_.tbVideoSlider->installEventFilter(this);
}

// ---- Opening ----

void app::MainPlayback::CloseVideo()
{
    // Unlike ReleaseGraph, this leaves the graph active for the next render. The labels go back to
    // a zero time and a 0 x 0 size, and the renderer is detached from the graph last.
    sliderTimer_.stop();
    FilterGraph.clearGraph();
    MediaSeeking.reset();
    dvd_.reset();
    VideoWindow->clearImage();
    SampleGrabber.clear();
    controls_.tbVideoSlider->setValue(0);
    const QString zero = core::formatSplitTime(SplitMilliseconds(0));
    platform::setLabelText(controls_.lblVideoDuration, zero);
    platform::setLabelText(controls_.lblPosition, zero);
    controls_.txtVideoFileName->clear();
    platform::setLabelText(controls_.lblHeight, QStringLiteral("0"));
    platform::setLabelText(controls_.lblWidth, QStringLiteral("0"));
    VideoWindow->setFilterGraph(nullptr);
}

void app::MainPlayback::RenderFile(const QString& fileName, media::VideoMode mode)
{
    // The renderers join a fresh graph before the file is rendered, and the seeking is looked up
    // only afterwards, from the built graph. An error from renderFile leaves before play and
    // before the seeking lookup.
    attachRenderers(mode);
    FilterGraph.setMode(media::FilterGraph::Mode::Normal);
    FilterGraph.setBlockFilters(true);
    FilterGraph.renderFile(fileName);
    FilterGraph.play();
    FilterGraph.pause();
    reportSeeking();
    VideoWindow->update();
}

// A fresh graph with the renderer and the components of the video mode attached.
void app::MainPlayback::attachRenderers(media::VideoMode mode)
{
    // Deactivating and reactivating gives the fresh graph. It is then stopped and cleared, and the
    // slider goes back to its start.
    FilterGraph.setActive(false);
    FilterGraph.setActive(true);
    FilterGraph.stop();
    FilterGraph.clearGraph();
    controls_.tbVideoSlider->setValue(controls_.tbVideoSlider->minimum());

    VideoWindow->setFilterGraph(&FilterGraph);
    // Both components are detached first, so only the mode's own ones remain. Standard gives the
    // normal renderer with the grabber, ColorSpaceConverter adds the converter, and MixingRenderer
    // gives the VMR renderer without a grabber. NotChosen keeps the renderer's previous mode,
    // which alone then decides on the grabber.
    FilterColorSpaceConverter.setFilterGraph(nullptr);
    SampleGrabber.setFilterGraph(nullptr);
    if (mode == media::VideoMode::Standard || mode == media::VideoMode::ColorSpaceConverter)
        VideoWindow->setMode(media::VideoWindow::Mode::Normal);
    if (mode == media::VideoMode::ColorSpaceConverter)
        FilterColorSpaceConverter.setFilterGraph(&FilterGraph);
    if (mode == media::VideoMode::MixingRenderer)
        VideoWindow->setMode(media::VideoWindow::Mode::VMR);
    if (VideoWindow->mode() == media::VideoWindow::Mode::Normal)
        SampleGrabber.setFilterGraph(&FilterGraph);
}

void app::MainPlayback::reportSeeking()
{
    // Reset first, so a failed lookup leaves no seeking from the last file. The duration label
    // changes only when the seeking accepts media time and reports a duration; otherwise it keeps
    // the zero that CloseVideo wrote.
    MediaSeeking.reset();
    MediaSeeking = session::reportedSeeking(FilterGraph);
    media::MediaTime duration = 0;
    if (MediaSeeking && MediaSeeking->setTimeFormatMediaTime() && MediaSeeking->getDuration(duration))
        showDuration(media::ToMilliseconds(duration));
}

void app::MainPlayback::showDuration(int64_t milliseconds)
{
    platform::setLabelText(controls_.lblVideoDuration, core::formatSplitTime(SplitMilliseconds(milliseconds)));
}

bool app::MainPlayback::HasVideo() const
{
    // An empty size from the graph means no video stream, as in an audio file.
    return !FilterGraph.videoSize().isEmpty();
}

QSize app::MainPlayback::RenderedVideoSize() const
{
    // The native size counts only in mixing renderer mode and only when both sides are at least 1.
    // A 0 x 0 report falls back to the graph's size.
    const QSize native = UsesMixingRenderer() ? VideoWindow->nativeVideoSize() : QSize();
    return native.width() >= 1 && native.height() >= 1 ? native : FilterGraph.videoSize();
}

void app::MainPlayback::ShowOpenedVideo(const QString& fileName)
{
    // The window has already set its size from the render, so the labels and the panel use it.
    // Playing, waiting up to 2 s for the state, then pausing settles the graph before it is shown
    // at position 0. The second play starts playback, and each state change is followed by a
    // button update so the glyph and the slider timer match.
    platform::setLabelText(controls_.lblWidth, QString::number(window_.VideoWidth));
    platform::setLabelText(controls_.lblHeight, QString::number(window_.VideoHeight));
    sizeVideoPanel();
    FilterGraph.setVolume(GetVolumeLevel());
    controls_.tbVideoSlider->setValue(controls_.tbVideoSlider->minimum());
    VideoWindow->update();

    FilterGraph.play();
    WaitForGraphState();
    FilterGraph.pause();
    ShowPosition(0);
    SyncSlider();
    UpdatePlayButton();

    controls_.txtVideoFileName->setText(fileName);
    FilterGraph.play();
    UpdatePlayButton();
    controls_.tbVideoSlider->setFocus();
}

// Fits the video into 288 x 256 keeping its aspect (small videos at 1:1), centred in its parent.
void app::MainPlayback::sizeVideoPanel()
{
    // Worked example: 640 x 480 has an aspect of 1.33, above 288/256 = 1.125, so it becomes 288 x
    // 216; 200 x 400 (aspect 0.5) becomes 128 x 256; 200 x 150 stays as it is. With an unknown
    // size nothing is resized, but the panel is still centred, at a negative offset when it is
    // larger than its parent.
    const int width = window_.VideoWidth;
    const int height = window_.VideoHeight;
    if (width > 0 && height > 0) {
        QSize size(width, height);
        if (width >= 288 || height >= 256) {
            const double aspect = static_cast<double>(width) / height;
            size = 288.0 / 256.0 >= aspect ? QSize(static_cast<int>(std::lround(256 * aspect)), 256)
                                           : QSize(288, static_cast<int>(std::lround(288 / aspect)));
        }
        controls_.VideoPanel->resize(size);
        controls_.VideoWindow->resize(size);
        VideoWindow->resize(size);  // hidden windows get their resize events only when shown
    }
    const QSize parent = controls_.ParentVideoPanel->size();
    const QSize video = controls_.VideoWindow->size();
    controls_.VideoPanel->move((parent.width() - video.width()) / 2, (parent.height() - video.height()) / 2);
}

// The playback that opening starts would move on while a batch's next step waits in the message
// loop; held at the first frame, thumbnail k lies exactly at max(SkipFront, 0) + (k - 1) x StepMs.
void app::MainPlayback::HoldAtStart()
{
    // The seeking may be null here. Afterwards the label, slider and button follow whatever
    // position and state pauseAtStart left.
    session::pauseAtStart(FilterGraph, MediaSeeking.get());
    FollowPosition();
    UpdatePlayButton();
}

void app::MainPlayback::CueAt(int64_t milliseconds)
{
    // Without seeking, the graph is only paused.
    FilterGraph.pause();
    if (MediaSeeking)
        MediaSeeking->requestPosition(media::FromMilliseconds(milliseconds));
    FollowPosition();
    UpdatePlayButton();
}

void app::MainPlayback::EndStills()
{
    // Skipped after ReleaseGraph, when the graph is inactive.
    if (GraphActive())
        FilterGraph.setTakingStills(false);
}

// ---- What the graph shows and holds ----

// The mixing renderer hands out the image it holds; the standard renderer has the grabber behind it.
QImage app::MainPlayback::FrameOnScreen() const
{
    // attachRenderers attaches the grabber only in the renderer's Normal mode.
    return UsesMixingRenderer() ? VideoWindow->currentImage() : SampleGrabber.lastSample();
}

bool app::MainPlayback::UsesMixingRenderer() const
{
    return VideoWindow->mode() == media::VideoWindow::Mode::VMR;
}

QSize app::MainPlayback::RendererSize() const
{
    // Follows the video area through eventFilter's resize handling and sizeVideoPanel.
    return VideoWindow->size();
}

// ---- Showing another player's video ----

void app::MainPlayback::ShowOtherVideo(const QString& fileName, int64_t durationMs)
{
    // Like ShowOpenedVideo, but the graph is left alone and nothing plays.
    platform::setLabelText(controls_.lblWidth, QString::number(window_.VideoWidth));
    platform::setLabelText(controls_.lblHeight, QString::number(window_.VideoHeight));
    sizeVideoPanel();
    showDuration(durationMs);
    controls_.txtVideoFileName->setText(fileName);
}

void app::MainPlayback::ShowOtherFrame(const QImage& frame, int64_t positionMs)
{
    // The frame goes straight to the renderer; the position slider is not moved.
    VideoWindow->present(frame);
    platform::setLabelText(controls_.lblPosition, core::formatSplitTime(SplitMilliseconds(positionMs)));
}

#include "moc_ufrmMainPlayback.cpp"
