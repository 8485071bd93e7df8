// Opening a video in the main window and moving through it with the transport controls.
#include "MainWindowFixture.h"
#include "fixtures/FramePattern.h"
#include "app/ufrmMainPlayback.h"
#include "core/uLibPivex.h"
#include "media/ufrmVideoMode.h"
#include "platform/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

// Media times count 10,000 units per millisecond, so dividing a position by kMs gives the
// milliseconds that the labels show and the position slider holds; 2000 ms is 20,000,000 units.
constexpr media::MediaTime kMs = 10'000;

// Where the slider's handle is drawn, as the style hit-tests a press.
QPoint handleCentre(const QSlider* slider)
{
    // The option copies the slider's current orientation, range and position, so the style works
    // out the same handle rectangle it hit-tests on a press; a press at its centre grabs the
    // handle instead of jumping along the groove.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

// Each test on a settings file of its own, so the one-time hint and the remembered controls do not
// carry over from one test to the next when the program runs them all.
class OpeningAndTransport : public MainWindowTest {
protected:
    // ASSERT_NO_FATAL_FAILURE stops here if the base setup failed, so playback is never read from
    // a window that was not created. Standard mode is set so every test starts on the same
    // renderer; the video-mode test depends on Standard being the mode in use.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        playback = &open().Playback();
        window->SetVideoMode(media::VideoMode::Standard);
    }

    bool openClip(const QString& name)
    {
        return openThroughDialog(name);
    }

    media::MediaTime position() const
    {
        // Starts at -1 so that a failed read shows up as a negative position and cannot pass for
        // the start.
        media::MediaTime current = -1;
        playback->Seeking()->getCurrentPosition(current);
        return current;
    }

    // Formats the current position from whole milliseconds, as the position label does, so label
    // text can be compared with it.
    QString positionText() const { return core::formatSplitTime(SplitMilliseconds(position() / kMs)); }

    // Reads the frame number that the test clips draw into each picture from the frame now on
    // screen.
    int frameInGrabber() const { return framepattern::readFrameNumber(playback->FrameOnScreen()); }

    app::MainPlayback* playback = nullptr;
};

TEST_F(OpeningAndTransport, OpeningShowsTheVideoSizedIntoTheAreaAndPlays)
{
    ASSERT_TRUE(openClip("h264_bframes.mkv"));
    EXPECT_TRUE(window->State().VideoOpen);
    EXPECT_TRUE(Find<QAction>(*window, "Skorrel1")->isEnabled());
    EXPECT_EQ(Find<QLabel>(*window, "lblWidth")->text(), "640");
    EXPECT_EQ(Find<QLabel>(*window, "lblHeight")->text(), "480");
    // A 640x480 video is scaled to 288x216, which keeps 4:3 (640 × 0.45 = 288, 480 × 0.45 = 216),
    // and the panel is centred in its parent.
    EXPECT_EQ(Find<QFrame>(*window, "VideoPanel")->size(), QSize(288, 216));
    EXPECT_EQ(Find<QFrame>(*window, "VideoPanel")->pos(), QPoint((Find<QFrame>(*window, "ParentVideoPanel")->width() - 288) / 2,
                                                (Find<QFrame>(*window, "ParentVideoPanel")->height() - 216) / 2));
    EXPECT_EQ(Find<QLabel>(*window, "lblVideoDuration")->text(), "00:00:10.000");
    EXPECT_EQ(Find<QLineEdit>(*window, "txtVideoFileName")->text(), testenv::fixture("h264_bframes.mkv"));
    EXPECT_EQ(window->SaveDialogOptions().fileName, "h264_bframes.jpg");
    EXPECT_EQ(playback->State(), media::GraphState::Playing);
    EXPECT_EQ(Find<QToolButton>(*window, "btnPlay")->toolTip(), "Pause");
    // The one-time hint, then never again.
    EXPECT_EQ(dialogs.texts().count(), 1);
    EXPECT_TRUE(dialogs.texts().value(0).startsWith("If no video displays, try changing the Video Mode\r\n"));
    ASSERT_TRUE(openClip("divx.avi"));
    EXPECT_EQ(dialogs.texts().count(), 1);
}

TEST_F(OpeningAndTransport, TheVideoAreaFitsLargeVideosAndShowsSmallOnesAtTheirSize)
{
    // Turning the render message off keeps the hint out of the dialogs this test would otherwise
    // collect.
    window->SetShowRenderMessage(false);
    const std::pair<const char*, QSize> cases[] = {
        {"size_320x240.avi", {288, 216}}, {"size_720x576.avi", {288, 230}}, {"size_200x150.avi", {200, 150}}};
    for (const auto& [clip, area] : cases) {
        ASSERT_TRUE(openClip(clip)) << clip;
        EXPECT_EQ(Find<QFrame>(*window, "VideoPanel")->size(), area) << clip;
        EXPECT_EQ(playback->RendererSize(), area) << clip;
    }
}

TEST_F(OpeningAndTransport, ChangingTheVideoModeReopensTheVideoOnlyWhenTheModeChanges)
{
    window->SetShowRenderMessage(false);
    ASSERT_TRUE(openClip("divx.avi"));
    // Moving to 2 s first makes a reopen visible, because a reopened video plays again from the
    // start and its position drops below 2000 ms.
    ASSERT_EQ(playback->SkipMilliseconds(2000, 0), media::SkipResult::Moved);
    auto* dialog = window->findChild<TfrmVideoMode*>();
    ASSERT_NE(dialog, nullptr);
    auto choose = [&](QRadioButton* choice) {
        // ChangeVideoMode1Click runs the dialog modally, so this zero-delay timer, queued before
        // the call, fires inside the dialog's own loop and picks the choice and OK.
        QTimer::singleShot(0, dialog, [dialog, choice] {
            choice->click();
            dialog->btnOK->click();
        });
        window->ChangeVideoMode1Click();
    };
    choose(dialog->rbStandard);  // the mode in use: nothing reopens
    EXPECT_EQ(position(), 2000 * kMs);
    choose(dialog->rbVMR);
    EXPECT_EQ(window->State().VideoMode, media::VideoMode::MixingRenderer);
    EXPECT_EQ(playback->UsesMixingRenderer(), true);
    EXPECT_EQ(playback->State(), media::GraphState::Playing);
    EXPECT_LT(position(), 2000 * kMs) << "reopened from the start";
    // With the mixing renderer the built graph holds no sample grabber.
    EXPECT_EQ(playback->Description().findByClassId(media::clsid::SampleGrabber), nullptr);
}

TEST_F(OpeningAndTransport, ArrowKeysSkipTheSeekAmountInStepsOf35Ms)
{
    ASSERT_TRUE(openClip("xvid_bframes.avi"));
    // A seek amount of 10 gives skips of 10 × 35 = 350 ms.
    Find<QSlider>(*window, "tbSeekAmount")->setValue(10);
    // The first press pauses playback; the position is read only afterwards, since playing moved
    // it before the press.
    QTest::keyClick(Find<QSlider>(*window, "tbVideoSlider"), Qt::Key_Right);
    EXPECT_EQ(playback->State(), media::GraphState::Paused);
    const media::MediaTime after = position();
    QTest::keyClick(Find<QSlider>(*window, "tbVideoSlider"), Qt::Key_Right);
    EXPECT_EQ(position(), after + 350 * kMs);
    // Frames in this clip are 40 ms apart, so the frame on screen is the position divided by 40
    // ms.
    EXPECT_EQ(frameInGrabber(), (after + 350 * kMs) / (40 * kMs));
    QTest::keyClick(Find<QSlider>(*window, "tbVideoSlider"), Qt::Key_Left);
    EXPECT_EQ(position(), after);
    // Up on the position slider raises the seek amount by one and leaves the position alone.
    QTest::keyClick(Find<QSlider>(*window, "tbVideoSlider"), Qt::Key_Up);
    EXPECT_EQ(Find<QSlider>(*window, "tbSeekAmount")->value(), 11);
    EXPECT_EQ(Find<QToolButton>(*window, "btnPlay")->toolTip(), "Play");
}

TEST_F(OpeningAndTransport, SkipsClampAtBothEndsAndAZeroSkipFails)
{
    ASSERT_TRUE(openClip("divx.avi"));
    media::MediaTime stop = 0;
    ASSERT_TRUE(playback->Seeking()->getStopPosition(stop));
    // A skip past either end is clamped: back to 0, or forward to 100 ms before the stop position
    // rather than the stop itself.
    EXPECT_EQ(playback->SkipMilliseconds(-100000, 0), media::SkipResult::Clamped);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(playback->SkipMilliseconds(100000, 0), media::SkipResult::Clamped);
    EXPECT_EQ(position(), stop - 100 * kMs);
    // Clearing the recorded messages shows that a second clamp at the end reports nothing.
    dialogs.clearShown();
    EXPECT_EQ(playback->SkipMilliseconds(100000, 0), media::SkipResult::Clamped);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // Moving back 5000 ms from the clamped end succeeds; a zero skip then fails and shows the seek
    // message.
    EXPECT_EQ(playback->SkipMilliseconds(-5000, 0), media::SkipResult::Moved);
    EXPECT_EQ(playback->SkipMilliseconds(0, 0), media::SkipResult::Failed);
    EXPECT_EQ(dialogs.texts(), QStringList{"A problem was encountered trying to seek.\r\nThis file may not be seekable."});
}

TEST_F(OpeningAndTransport, StartAndEndButtons)
{
    ASSERT_TRUE(openClip("wmv2.asf"));
    // ToolButton3 is Start and ToolButton2 is End; Start keeps the play state it finds.
    Find<QToolButton>(*window, "ToolButton3")->click();  // while playing: plays on from 0
    EXPECT_EQ(playback->State(), media::GraphState::Playing);
    playback->btnPlayClick();
    Find<QToolButton>(*window, "ToolButton3")->click();  // while paused: stays paused at 0
    EXPECT_EQ(playback->State(), media::GraphState::Paused);
    EXPECT_EQ(position(), 0);

    // The spy counts graphComplete, so the wait ends when End completes the graph; the count at
    // the end shows that the later pause emits no second completion.
    QSignalSpy complete(playback, &app::MainPlayback::graphComplete);
    Find<QToolButton>(*window, "ToolButton2")->click();
    ASSERT_TRUE(testenv::waitUntil([&] { return complete.count() > 0; }));
    EXPECT_EQ(Find<QToolButton>(*window, "btnPlay")->toolTip(), "Play");
    // The slider's next tick finds the position at the stop position and pauses the graph.
    ASSERT_TRUE(testenv::waitUntil([&] { return playback->State() == media::GraphState::Paused; }));
    EXPECT_EQ(Find<QToolButton>(*window, "btnPlay")->toolTip(), "Play");
    EXPECT_EQ(complete.count(), 1);
}

TEST_F(OpeningAndTransport, ThePositionLabelFollowsEveryMove)
{
    ASSERT_TRUE(openClip("h264_bframes.mkv"));
    window->show();
    // btnPlayClick toggles, so the playing clip becomes paused here.
    playback->btnPlayClick();  // paused: only the moves below change the position
    auto* slider = Find<QSlider>(*window, "tbVideoSlider");
    auto* label = Find<QLabel>(*window, "lblPosition");
    // Each move is named for the failure output, and each lands somewhere other than the last: a
    // skip, then 0, then about 9 s, then three quarters along, then the end, so every label change
    // can be checked.
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"skip", [&] { Find<QToolButton>(*window, "btnForward")->click(); }},
        {"Start", [&] { Find<QToolButton>(*window, "ToolButton3")->click(); }},
        {"groove click: the point clicked", [&] {
             // A click at 9/10 of the width of this 10 s clip lands near 9000 ms; 500 ms of
             // tolerance covers the groove margins. The exact match with the slider value shows
             // that the seek went to the slider's value.
             QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 9 / 10, slider->height() / 2));
             EXPECT_NEAR(position(), 9000 * kMs, 500 * kMs);
             EXPECT_EQ(position(), slider->value() * kMs);
         }},
        {"handle dragged and released", [&] {
             // Pressing on the handle's centre grabs it; it is dragged to three quarters of the
             // width and released there.
             const QPoint from = handleCentre(slider);
             const QPoint to(slider->width() * 3 / 4, from.y());
             QTest::mousePress(slider, Qt::LeftButton, {}, from);
             QTest::mouseMove(slider, to);
             QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
             EXPECT_EQ(position(), slider->value() * kMs);
         }},
        {"End", [&] {
             Find<QToolButton>(*window, "ToolButton2")->click();
             EXPECT_EQ(label->text(), Find<QLabel>(*window, "lblVideoDuration")->text());
         }},
    };
    for (const auto& [name, move] : moves) {
        // The label text from before each move shows that every move changed it.
        const QString before = label->text();
        move();
        EXPECT_EQ(label->text(), positionText()) << name;
        EXPECT_NE(label->text(), before) << name;
        EXPECT_EQ(slider->value(), position() / kMs) << name;
    }
}

// Keyframes every 2 s: each decodes at once, so the drag never waits for a long group of pictures.
TEST_F(OpeningAndTransport, DraggingTheHandleShowsTheKeyframesOnTheWayAndThePositionBeforeItIsLetGo)
{
    // Worked example: at 7500 ms the last keyframe is 7500 / 2000 × 2000 = 6000 ms, which is frame
    // 6000 / 40 = 150.
    constexpr int kKeyframeMs = 2000;
    constexpr int kFrameMs = 40;
    ASSERT_TRUE(openClip("divx.avi"));
    window->show();
    playback->btnPlayClick();
    ASSERT_NE(playback->State(), media::GraphState::Playing);
    auto* slider = Find<QSlider>(*window, "tbVideoSlider");
    auto* label = Find<QLabel>(*window, "lblPosition");
    const QPoint from = handleCentre(slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    // The button stays down through both moves, so the label must follow the slider position
    // before release, while the picture shows the keyframe at or before it.
    for (const int quarter : {3, 1}) {  // forwards, then back
        QTest::mouseMove(slider, QPoint(slider->width() * quarter / 4, from.y()));
        ASSERT_TRUE(slider->isSliderDown());
        const int ms = slider->sliderPosition();
        EXPECT_EQ(label->text(), core::formatSplitTime(SplitMilliseconds(ms))) << quarter;
        const int keyframe = ms / kKeyframeMs * kKeyframeMs / kFrameMs;
        EXPECT_TRUE(testenv::waitUntil([&] { return frameInGrabber() == keyframe; })) << quarter << ": " << frameInGrabber();
    }
    // After release the position takes the slider's value, and the exact frame follows, not only
    // the keyframe.
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() / 4, from.y()));
    EXPECT_EQ(position(), slider->value() * kMs);
    EXPECT_TRUE(testenv::waitUntil([&] { return frameInGrabber() == slider->value() / kFrameMs; })) << "the exact frame once let go";
    // Dragging and releasing must not restart playback.
    EXPECT_NE(playback->State(), media::GraphState::Playing);
}

TEST_F(OpeningAndTransport, TabMovesTheFocusOnFromThePositionSlider)
{
    ASSERT_TRUE(openClip("h264_bframes.mkv"));
    playback->btnPlayClick();
    window->show();
    window->activateWindow();
    // Keyboard focus can be set and checked only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* slider = Find<QSlider>(*window, "tbVideoSlider");
    const media::MediaTime paused = position();
    // Tab moves on to tbSeekAmount, and Backtab, sent with Shift, moves back to tbVolume.
    const std::pair<Qt::Key, const char*> cases[] = {{Qt::Key_Tab, "tbSeekAmount"}, {Qt::Key_Backtab, "tbVolume"}};
    for (const auto& [key, next] : cases) {
        slider->setFocus();
        ASSERT_TRUE(slider->hasFocus());
        QTest::keyClick(slider, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(*window, next)) << next;
    }
    EXPECT_EQ(position(), paused) << "the keys moved the focus, nothing else";
    // The seek amount keeps its value, so the Tab keys did not reach it either.
    EXPECT_EQ(Find<QSlider>(*window, "tbSeekAmount")->value(), 2);
}

TEST_F(OpeningAndTransport, AFailedBuildReportsTheAdviceAndLeavesNoVideo)
{
    window->SetShowRenderMessage(false);
    // corrupt.avi fails to build: no video, the menu action stays disabled and one message is
    // shown.
    EXPECT_FALSE(openClip("corrupt.avi"));
    EXPECT_FALSE(window->State().VideoOpen);
    EXPECT_FALSE(Find<QAction>(*window, "Skorrel1")->isEnabled());
    ASSERT_EQ(dialogs.texts().count(), 1);
    const QString message = dialogs.texts().first();
    EXPECT_TRUE(message.startsWith("An error occured attempting to play this file.\r\nTry changing the video mode\r\n"));
    EXPECT_TRUE(message.endsWith("\r\n\r\nInstall compatible codecs to play this file")) << message.toStdString();
    // With no graph the duration is 0 and any skip returns Failed.
    EXPECT_EQ(playback->GetDuration(), 0);
    EXPECT_EQ(playback->SkipMilliseconds(35, 0), media::SkipResult::Failed) << "no video: the skip fails, nothing crashes";
}

// A pipe chosen to open (from --open, say) is refused at once rather than waited on.
TEST_F(OpeningAndTransport, APipeIsRefusedNotWaitedOn)
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath("pipe.mkv");
    // mkfifo makes a named pipe, which reading would block on until a writer appears; the test
    // checks that it is refused with a message quoting its path.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The scripted open dialog answers with the pipe when btnOpen asks for a file.
    dialogs.queueOpenFile(fifo);
    Find<QPushButton>(*window, "btnOpen")->click();
    EXPECT_FALSE(window->State().VideoOpen);
    EXPECT_EQ(dialogs.texts(), QStringList{"\"" + fifo + "\" is not a file."});
}

TEST_F(OpeningAndTransport, AnAudioOnlyFileOpensWithUnknownSize)
{
    window->SetShowRenderMessage(false);
    // The panel size before opening shows that an audio-only file leaves the panel as it was.
    const QSize before = Find<QFrame>(*window, "VideoPanel")->size();
    ASSERT_TRUE(openClip("audio.mp3"));
    // An unknown video size shows as zero or less in the width and height labels.
    EXPECT_LE(Find<QLabel>(*window, "lblWidth")->text().toInt(), 0);
    EXPECT_LE(Find<QLabel>(*window, "lblHeight")->text().toInt(), 0);
    EXPECT_EQ(Find<QFrame>(*window, "VideoPanel")->size(), before);
}

TEST_F(OpeningAndTransport, VolumeLevelsFollowTheSlider)
{
    // Slider positions 0 to 100 map to levels 0 to 10000 on no straight line: 1 gives 0, 10 gives
    // 5000, 50 gives 8495. The getter and the graph must agree.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {10, 5000}, {50, 8495}, {100, 10000}};
    for (const auto& [position, level] : cases) {
        Find<QSlider>(*window, "tbVolume")->setValue(position);
        EXPECT_EQ(playback->GetVolumeLevel(), level) << position;
        EXPECT_EQ(playback->GraphVolume(), level) << position;
    }
}

}  // namespace
