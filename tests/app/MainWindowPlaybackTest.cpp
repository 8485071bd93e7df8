// The main window's own items and operations reaching the playback: "E&xit", the close box and
// destruction releasing the graph, the video mode at creation and from the menu, the commands that
// follow an open video, the batch operations and the slider's keys.
#include "MainWindowFixture.h"
#include "fixtures/FramePattern.h"
#include "media/VideoWindow.h"
#include "app/ufrmMainPlayback.h"
#include "media/ufrmVideoMode.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

// MediaTime counts 10,000 units per millisecond (100 ns units), so 2000 * kMs is two seconds and
// 40 * kMs is one 40 ms frame.
constexpr media::MediaTime kMs = 10'000;

class MainWindowPlayback : public MainWindowTest {
protected:
    // Goes through the fixture's current window, so it is only valid between open() and destroy().
    app::MainPlayback& playback() { return window->Playback(); }

    // A window in video mode 1 with `clip` open through the playback, the one-time hint already seen.
    TfrmMain& openClip(const QString& clip)
    {
        // Setting the mode before the open keeps the video mode dialog from appearing. Turning off
        // the render message keeps the hint from appearing. Either one would block the open.
        TfrmMain& w = open();
        w.SetVideoMode(media::VideoMode::Standard);
        w.SetShowRenderMessage(false);
        EXPECT_TRUE(openThroughDialog(clip)) << clip.toStdString();
        return w;
    }

    media::MediaTime position()
    {
        // The success flag of getCurrentPosition is ignored; -1 is returned if the call leaves
        // current untouched.
        media::MediaTime current = -1;
        playback().Seeking()->getCurrentPosition(current);
        return current;
    }

    // Answers the video mode dialog, once it is shown, with `choice` and OK.
    void answerVideoMode(QRadioButton* TfrmVideoMode::*choice)
    {
        // The dialog is looked up now, so it must already exist as a child of the window when this
        // is called. Call this before triggering the action that runs the dialog; the zero timer
        // then fires inside the dialog's own event loop and answers it. The timer uses the dialog
        // as its context, so it is dropped if the dialog is destroyed first.
        auto* dialog = window->findChild<TfrmVideoMode*>();
        QTimer::singleShot(0, dialog, [dialog, choice] {
            (dialog->*choice)->click();
            dialog->btnOK->click();
        });
    }
};

TEST_F(MainWindowPlayback, ExitCloseBoxAndDestructionReleaseTheGraphAndTheSettingsAreWritten)
{
    // The application-wide flag is saved here and restored after the loop, so other tests keep the
    // default behaviour.
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);  // only "E&xit" may end the loop here
    // The three ways the window can go away. The first two run a message loop that must end with
    // exit code 0; the third does nothing before destroy().
    const std::pair<const char*, std::function<void(TfrmMain&)>> cases[] = {
        {"E&xit", [](TfrmMain& w) { EXPECT_EQ(runMessageLoop([&] { Find<QAction>(w, "Exit1")->trigger(); }), 0); }},
        {"close box", [](TfrmMain& w) {
             w.show();
             EXPECT_EQ(runMessageLoop([&] { w.close(); }), 0);
         }},
        {"destruction alone", [](TfrmMain&) {}},
    };
    for (const auto& [path, leave] : cases) {
        // Each case starts from a fresh window and a freshly opened clip, because the previous
        // case destroyed its window.
        TfrmMain& w = openClip("h264_bframes.mkv");
        Find<QSlider>(w, "tbSeekAmount")->setValue(7);
        // The shared pointer keeps the seeking object alive past the window, so after destroy() it
        // can show that the graph behind it has stopped answering.
        const std::shared_ptr<const media::MediaSeeking> seeking = playback().Seeking();
        ASSERT_NE(seeking, nullptr);
        leave(w);
        // Destruction alone has no step before destroy(), so the released state can only be
        // checked after Exit and the close box.
        if (std::string(path) != "destruction alone") {
            EXPECT_EQ(playback().State(), media::GraphState::Uninitialised) << path;
            EXPECT_FALSE(playback().GraphActive()) << path;
            EXPECT_EQ(playback().Seeking(), nullptr) << path;
            // The graph is released, but VideoOpen stays true so the destruction still writes the
            // keys that are only written with a video open.
            EXPECT_TRUE(w.State().VideoOpen) << path << ": the settings of an open video are still written";
        }
        destroy();
        media::MediaTime current = 0;
        EXPECT_FALSE(seeking->getCurrentPosition(current)) << path << ": the graph and its streaming thread are gone";
        // All three paths write the settings: the seek amount set above, and mode 1 from the
        // Standard mode that openClip chose.
        EXPECT_EQ(setupValue(QStringLiteral("tbSeekAmount")), "7") << path;
        EXPECT_EQ(setupValue(QStringLiteral("VideoMode")), "1") << path;
    }
    QApplication::setQuitOnLastWindowClosed(quitOnClose);
}

TEST_F(MainWindowPlayback, AStoredMixingRendererModeFallsBackWhenTheRendererIsMissing)
{
    // A stored mode 3 is kept when the renderer is reported available, and falls back to 1 when it
    // is not.
    const std::pair<bool, int> cases[] = {{true, 3}, {false, 1}};
    for (const auto& [available, mode] : cases) {
        writeSettings("[Setup]\nVideoMode=3\n");
        // answer stays in scope through open() and destroy(), covering the whole life of this
        // iteration's window.
        MixingRendererAnswer answer(available);
        EXPECT_EQ(static_cast<int>(open().State().VideoMode), mode) << available;
        destroy();
    }
}

TEST_F(MainWindowPlayback, ChangeVideoModeItemReopensTheVideoInTheNewMode)
{
    TfrmMain& w = openClip("divx.avi");
    // Moving two seconds in first makes the reopen visible: a position under 2000 ms afterwards
    // shows the video started over.
    ASSERT_EQ(playback().SkipMilliseconds(2000, 0), media::SkipResult::Moved);
    // Queued before the trigger so the timer answers the dialog that the menu item opens.
    answerVideoMode(&TfrmVideoMode::rbColorSpaceConverter);
    Find<QAction>(w, "ChangeVideoMode1")->trigger();
    EXPECT_EQ(w.State().VideoMode, media::VideoMode::ColorSpaceConverter);
    EXPECT_TRUE(w.State().VideoOpen);
    EXPECT_EQ(playback().State(), media::GraphState::Playing);
    EXPECT_LT(position(), 2000 * kMs) << "reopened from the start";
    // The rebuilt graph must actually contain a colour space converter filter, not just report the
    // new mode.
    EXPECT_NE(playback().Description().findByClassId(media::clsid::ColorSpaceConverter), nullptr);
}

TEST_F(MainWindowPlayback, OpenItemAsksForAVideoModeFirstAndShowsTheHintOnce)
{
    // Mode 0 is NotChosen, so the first open has to ask for a mode.
    writeSettings("[Setup]\nVideoMode=0\n");
    TfrmMain& w = open();
    ASSERT_EQ(w.State().VideoMode, media::VideoMode::NotChosen);
    for (const char* clip : {"divx.avi", "wmv2.asf"}) {
        // The open dialog is answered with this clip when the menu item runs it.
        dialogs.queueOpenFile(testenv::fixture(clip));
        // Only the first pass needs an answer: once Standard is chosen, the second open asks
        // nothing, and an unanswered dialog would block.
        if (w.State().VideoMode == media::VideoMode::NotChosen)
            answerVideoMode(&TfrmVideoMode::rbStandard);
        Find<QAction>(w, "Open1")->trigger();
        EXPECT_TRUE(w.State().VideoOpen) << clip;
        EXPECT_EQ(w.State().VideoMode, media::VideoMode::Standard) << clip;
    }
    // Two opens, but the "no video" hint must appear only on the first, so exactly one message
    // text is recorded.
    const QStringList texts = dialogs.texts();
    ASSERT_EQ(texts.count(), 1);
    EXPECT_TRUE(texts.first().startsWith("If no video displays, try changing the Video Mode\r\n"));
}

TEST_F(MainWindowPlayback, VideoCommandsFollowTheOpenVideo)
{
    TfrmMain& w = openClip("divx.avi");
    // With a video open, the capture, copy and filter-display commands are enabled.
    for (QAction* command : {Find<QAction>(w, "Skorrel1"), Find<QAction>(w, "CopyFullFrame1"), Find<QAction>(w, "ShowFilters1"), Find<QAction>(w, "ShowFilterTree1")})
        EXPECT_TRUE(command->isEnabled()) << command->text().toStdString();
    // A failed open leaves no video, and the same four commands must be disabled again.
    EXPECT_FALSE(openThroughDialog("corrupt.avi"));
    for (QAction* command : {Find<QAction>(w, "Skorrel1"), Find<QAction>(w, "CopyFullFrame1"), Find<QAction>(w, "ShowFilters1"), Find<QAction>(w, "ShowFilterTree1")})
        EXPECT_FALSE(command->isEnabled()) << command->text().toStdString();
}

TEST_F(MainWindowPlayback, BatchOperationsMoveThroughTheOpenVideo)
{
    TfrmMain& w = open();
    w.SetVideoMode(media::VideoMode::Standard);
    w.SetShowRenderMessage(false);
    // The batch operations are reached through the parent interface, without any dialog.
    TfrmMainParent& parent = w;
    ASSERT_TRUE(parent.OpenVideoFile(testenv::fixture("h264_bframes.mkv")));
    EXPECT_EQ(position(), 0) << "held at the first frame";
    EXPECT_EQ(parent.GetDuration(), 10000);
    // The steps add up from the current position: 0 + 3 frames = 105 ms, then −1 frame = 70 ms,
    // then +40 frames = 1470 ms, which is 35 ms per frame step. The frame drawn is the position
    // divided by 40 ms, rounded down: 105/40 = 2, 70/40 = 1, 1470/40 = 36.
    const std::pair<int32_t, media::MediaTime> steps[] = {{3, 105 * kMs}, {-1, 70 * kMs}, {40, 1470 * kMs}};
    for (const auto& [frames, expected] : steps) {
        parent.SkipFrames(frames);
        EXPECT_EQ(position(), expected) << frames;
        EXPECT_EQ(framepattern::readFrameNumber(playback().FrameOnScreen()), expected / (40 * kMs)) << frames;
        // Skipping frames must leave the graph paused, not playing.
        EXPECT_EQ(playback().State(), media::GraphState::Paused) << frames;
    }
    // From 1470 ms, the previous chapter goes back to the start of the clip.
    parent.PreviousChapter();
    EXPECT_EQ(position(), 0);
}

// A batch open shows the video it opened and a paused graph; the dialogs keep following the user's
// last choice.
TEST_F(MainWindowPlayback, ABatchOpenShowsItsVideoPausedAndTheDialogsFollowTheLastChoice)
{
    TfrmMain& w = openClip("divx.avi");
    TfrmMainParent& parent = w;
    // The batch open happens after a dialog open of divx.avi, so the dialogs can be seen to keep
    // that earlier choice.
    ASSERT_TRUE(parent.OpenVideoFile(testenv::fixture("h264_bframes.mkv")));
    EXPECT_EQ(Find<QLineEdit>(w, "txtVideoFileName")->text(), testenv::fixture("h264_bframes.mkv"));
    // The suggested snapshot name still comes from the clip chosen in the dialog, not the
    // batch-opened one.
    EXPECT_EQ(w.SaveDialogOptions().fileName, "divx.jpg");
    EXPECT_EQ(w.OpenDialogOptions().initialDir, QFileInfo(testenv::fixture("divx.avi")).absolutePath());
    EXPECT_EQ(playback().State(), media::GraphState::Paused);
    // The play button shows "Play" because the batch open leaves the graph paused.
    EXPECT_EQ(Find<QToolButton>(w, "btnPlay")->toolTip(), "Play");
}

// A command-line run opens before any dialog was used: the remembered folder is written back as it was.
TEST_F(MainWindowPlayback, AnOpenBeforeAnyDialogChoiceKeepsTheRememberedFolder)
{
    // The folder only has to be a path; it is compared as text and never opened.
    const QString remembered = dir.filePath(QStringLiteral("videos"));
    writeSettings("[Setup]\nInitialDir=" + remembered.toUtf8() + "\n");
    TfrmMain& w = open();
    w.SetVideoMode(media::VideoMode::Standard);
    w.SetShowRenderMessage(false);
    TfrmMainParent& parent = w;
    ASSERT_TRUE(parent.OpenVideoFile(testenv::fixture("h264_bframes.mkv")));
    EXPECT_EQ(Find<QLineEdit>(w, "txtVideoFileName")->text(), testenv::fixture("h264_bframes.mkv"));
    EXPECT_EQ(w.OpenDialogOptions().initialDir, remembered);
    // No dialog choice has been made yet, so there is no suggested snapshot name.
    EXPECT_TRUE(w.SaveDialogOptions().fileName.isEmpty());
    destroy();
    // The remembered folder is written back unchanged, not replaced by the batch clip's folder.
    EXPECT_EQ(setupValue(QStringLiteral("InitialDir")), remembered);
}

TEST_F(MainWindowPlayback, SliderKeysPlayAndChangeTheAmountAndNeverMoveTheSlider)
{
    TfrmMain& w = openClip("divx.avi");
    Find<QSlider>(w, "tbSeekAmount")->setValue(5);
    // openClip leaves the clip playing, so the first Space pauses and the play button shows the
    // Play glyph.
    QTest::keyClick(Find<QSlider>(w, "tbVideoSlider"), Qt::Key_Space);
    EXPECT_EQ(playback().State(), media::GraphState::Paused);
    EXPECT_EQ(Find<QToolButton>(w, "btnPlay")->toolTip(), "Play");
    EXPECT_EQ(Find<QToolButton>(w, "btnPlay")->icon().cacheKey(), w.Glyphs()[app::GlyphPlay].cacheKey());
    QTest::keyClick(Find<QSlider>(w, "tbVideoSlider"), Qt::Key_Space);
    EXPECT_EQ(playback().State(), media::GraphState::Playing);
    EXPECT_EQ(Find<QToolButton>(w, "btnPlay")->toolTip(), "Pause");
    EXPECT_EQ(Find<QToolButton>(w, "btnPlay")->icon().cacheKey(), w.Glyphs()[app::GlyphPause].cacheKey());

    // A third Space pauses again, so the position stays still while the keys below are checked.
    QTest::keyClick(Find<QSlider>(w, "tbVideoSlider"), Qt::Key_Space);
    const int slider = Find<QSlider>(w, "tbVideoSlider")->value();
    const media::MediaTime paused = position();
    // These keys would normally move a slider; here none of them may move the slider or seek.
    for (Qt::Key key : {Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown})
        QTest::keyClick(Find<QSlider>(w, "tbVideoSlider"), key);
    EXPECT_EQ(Find<QSlider>(w, "tbVideoSlider")->value(), slider);
    EXPECT_EQ(position(), paused);
    // Down lowers the seek amount by one, from 5 to 4, instead of moving the position slider.
    QTest::keyClick(Find<QSlider>(w, "tbVideoSlider"), Qt::Key_Down);
    EXPECT_EQ(Find<QSlider>(w, "tbSeekAmount")->value(), 4);
    Find<QSlider>(w, "tbSeekAmount")->setValue(1);
    // At the lower bound of 1, Down leaves the amount at 1.
    QTest::keyClick(Find<QSlider>(w, "tbVideoSlider"), Qt::Key_Down);
    EXPECT_EQ(Find<QSlider>(w, "tbSeekAmount")->value(), 1) << "the amount stays within 1..35";
}

}  // namespace
