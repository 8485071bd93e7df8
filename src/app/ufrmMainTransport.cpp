// The main window's playback: transport, seeking, the position shown on the slider and label, and
// the handlers of the transport controls.
#include "app/ufrmMainPlayback.h"

#include "core/uLibPivex.h"
#include "media/MediaSeeking.h"
#include "media/VideoWindow.h"
#include "platform/AutoSizeLabel.h"
#include "session/GraphSeeking.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kSkipStepMs = 35;

}  // namespace

// ---- Transport and seeking ----

media::SkipResult app::MainPlayback::SkipMilliseconds(int64_t distanceMs, int64_t endMarginMs)
{
    const media::SkipResult result = session::skipMilliseconds(FilterGraph, MediaSeeking.get(), distanceMs, endMarginMs);
    FollowPosition();
    UpdatePlayButton();
    QCoreApplication::processEvents();
    return result;
}

void app::MainPlayback::SkipFrames(int32_t count)
{
    SkipMilliseconds(static_cast<int64_t>(count) * kSkipStepMs, 0);
}

int64_t app::MainPlayback::PositionMs() const
{
    media::MediaTime current = 0;
    if (!MediaSeeking || !MediaSeeking->getCurrentPosition(current))
        return 0;
    return media::ToMilliseconds(current);
}

int64_t app::MainPlayback::GetDuration()
{
    media::MediaTime current = 0, stop = 0;
    if (!MediaSeeking || !MediaSeeking->getPositions(current, stop))
        return 0;
    return media::ToMilliseconds(stop);
}

void app::MainPlayback::PreviousChapter()
{
    if (window_.VideoOpen && window_.DvdMode) {
        if (dvd_)
            dvd_->previousChapter();
        return;
    }
    if (!window_.VideoOpen || !MediaSeeking)
        return;
    FilterGraph.pause();
    MediaSeeking->setPositions(0, media::Positioning::Absolute);
    FollowPosition();
    WaitForGraphState();
    UpdatePlayButton();
}

void app::MainPlayback::NextChapter()
{
    if (window_.VideoOpen && window_.DvdMode) {
        if (dvd_)
            dvd_->nextChapter();
        return;
    }
    if (!window_.VideoOpen || !MediaSeeking)
        return;
    FilterGraph.pause();
    media::MediaTime current = 0, stop = 0;
    MediaSeeking->getPositions(current, stop);
    MediaSeeking->setPositions(stop, media::Positioning::Absolute);
    FollowPosition();
    FilterGraph.play();
    WaitForGraphState();
    UpdatePlayButton();
}

void app::MainPlayback::UpdatePlayButton(media::GraphState state)
{
    if (state == media::GraphState::Uninitialised)
        state = FilterGraph.state();
    const bool playing = state == media::GraphState::Playing;
    controls_.btnPlay->setToolTip(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    controls_.btnPlay->setIcon(controls_.ImageList1.value(playing ? GlyphPause : GlyphPlay));
    // The slider follows the graph itself: after graph complete the button shows "Play" while the
    // graph still plays, and the next tick pauses it at the stop position.
    if (FilterGraph.state() == media::GraphState::Playing)
        sliderTimer_.start();
    else
        sliderTimer_.stop();
}

void app::MainPlayback::ShowPosition(int64_t milliseconds)
{
    if (!window_.VideoOpen)
        return;
    platform::setLabelText(controls_.lblPosition, core::formatSplitTime(SplitMilliseconds(milliseconds)));
    controls_.lblPosition->repaint();
}

void app::MainPlayback::ShowCurrentPosition()
{
    media::MediaTime current = 0;
    if (MediaSeeking)
        MediaSeeking->getCurrentPosition(current);
    ShowPosition(media::ToMilliseconds(current));
}

// Every move of the position, whoever made it, ends here: the label and the slider show it.
void app::MainPlayback::FollowPosition()
{
    ShowCurrentPosition();
    SyncSlider();
}

// The position slider counts milliseconds of the media, whoever moved it last.
void app::MainPlayback::SyncSlider()
{
    media::MediaTime duration = 0, current = 0;
    if (!MediaSeeking || !MediaSeeking->getDuration(duration) || !MediaSeeking->getCurrentPosition(current))
        return;
    const QSignalBlocker quiet(controls_.tbVideoSlider);
    const int durationMs = static_cast<int>(media::ToMilliseconds(duration));
    controls_.tbVideoSlider->setRange(0, durationMs);
    // A wheel turned with Ctrl held moves a tenth of the video, whatever its length.
    controls_.tbVideoSlider->setPageStep(std::max(1, durationMs / 10));
    controls_.tbVideoSlider->setValue(static_cast<int>(media::ToMilliseconds(current)));
}

void app::MainPlayback::WaitForGraphState()
{
    media::GraphState state;
    FilterGraph.getState(std::chrono::milliseconds(2000), state);
}

int app::MainPlayback::GetVolumeLevel() const
{
    const int position = controls_.tbVolume->value();
    if (position <= 0)
        return 0;
    return static_cast<int>(std::lround(std::log10(position / 100.0) * 5000)) + 10000;
}

// While playing, every 30 ms unless the user holds the slider's handle.
void app::MainPlayback::sliderTick()
{
    media::MediaTime duration = 0, current = 0;
    if (controls_.tbVideoSlider->isSliderDown() || !MediaSeeking || !MediaSeeking->getDuration(duration) ||
        !MediaSeeking->getCurrentPosition(current))
        return;
    FollowPosition();
    if (current == duration) {
        FilterGraph.pause();
        UpdatePlayButton();
    }
}

// A press on the groove and a drag of the handle show the keyframes on the way, each once it is
// decoded, so the drag never waits, and the label shows where the handle is; letting go shows the
// exact frame there. A wheel turn seeks to the exact frame at once.
void app::MainPlayback::tbVideoSliderAction(int action)
{
    if (action != QAbstractSlider::SliderMove) {
        seekFromSlider();
        return;
    }
    if (MediaSeeking)
        MediaSeeking->requestKeyframe(media::FromMilliseconds(controls_.tbVideoSlider->sliderPosition()));
}

// The slider's position is read, as an action's new value is not yet its value.
void app::MainPlayback::seekFromSlider()
{
    const QSlider* slider = controls_.tbVideoSlider;
    media::MediaTime duration = 0;
    if (slider->isSliderDown() || !MediaSeeking || !MediaSeeking->getDuration(duration) || slider->maximum() <= 0)
        return;
    MediaSeeking->setPositions(std::min(media::FromMilliseconds(slider->sliderPosition()), duration),
                               media::Positioning::Absolute);
    FollowPosition();
}

// ---- Handlers ----

void app::MainPlayback::btnPlayClick()
{
    if (!window_.VideoOpen)
        return;
    if (FilterGraph.state() != media::GraphState::Playing)
        FilterGraph.play();
    else
        FilterGraph.pause();
    UpdatePlayButton();
    controls_.tbVideoSlider->setFocus();
}

void app::MainPlayback::ToolButton3Click()
{
    if (window_.VideoOpen) {
        const bool playing = FilterGraph.state() == media::GraphState::Playing;
        PreviousChapter();
        if (playing)
            FilterGraph.play();
        UpdatePlayButton();
    }
    controls_.tbVideoSlider->setFocus();
}

void app::MainPlayback::ToolButton2Click()
{
    if (window_.VideoOpen)
        NextChapter();
    controls_.tbVideoSlider->setFocus();
}

void app::MainPlayback::btnBackClick()
{
    if (window_.VideoOpen)
        SkipFrames(-controls_.tbSeekAmount->value());
    controls_.tbVideoSlider->setFocus();
}

void app::MainPlayback::btnForwardClick()
{
    if (window_.VideoOpen)
        SkipFrames(controls_.tbSeekAmount->value());
    controls_.tbVideoSlider->setFocus();
}

void app::MainPlayback::tbVolumeChange()
{
    FilterGraph.setVolume(GetVolumeLevel());
}

void app::MainPlayback::FilterGraphGraphComplete()
{
    UpdatePlayButton(media::GraphState::Paused);
    emit graphComplete();
}

bool app::MainPlayback::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == controls_.VideoWindow && event->type() == QEvent::Resize) {
        VideoWindow->setGeometry(controls_.VideoWindow->rect());
        return false;
    }
    if (watched != controls_.tbVideoSlider)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return false;  // the focus moves on, as from any control
        switch (key) {
        case Qt::Key_Left: controls_.btnBack->click(); break;
        case Qt::Key_Right: controls_.btnForward->click(); break;
        case Qt::Key_Up: controls_.tbSeekAmount->setValue(controls_.tbSeekAmount->value() + 1); break;
        case Qt::Key_Down: controls_.tbSeekAmount->setValue(controls_.tbSeekAmount->value() - 1); break;
        case Qt::Key_Space: controls_.btnPlay->click(); break;
        default: break;
        }
        return true;  // the slider never moves by keyboard
    }
    return false;
}
