// Playing a DVD from its .ifo file in the main window: the menu and its buttons under the pointer,
// still pictures, chapters, the time code in the position label, grabbing, and the problems of
// volumes that cannot play.
#include "MainWindowFixture.h"
#include "fixtures/FramePattern.h"
#include "fixtures/NotDvds.h"
#include "app/ufrmMainPlayback.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QString kDiscIfo = QStringLiteral("dvd/VIDEO_TS/VIDEO_TS.IFO");
// The same disc, whose menu ends on an endless still picture, as most discs' menus do.
const QString kStillDiscIfo = QStringLiteral("dvd_still/VIDEO_TS/VIDEO_TS.IFO");
const QSize kDvdVideo(720, 576);
// The 4:3 disc as a player shows it: square pixels.
const QSize kDvdDisplayed(768, 576);
// The menu's buttons as authored, in the picture's coordinates: b1 plays chapter 2, b2 the title.
const QRect kButton1(100, 100, 200, 100);
const QRect kButton2(400, 300, 200, 100);
const QColor kMenuBackground(0, 0, 128);  // navy

bool near(const QColor& a, const QColor& b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

class DvdPlayback : public MainWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        playback = &open().Playback();
        window->SetVideoMode(media::VideoMode::Standard);
        window->show();
        videoWindow = window->findChild<media::VideoWindow*>();
        ASSERT_NE(videoWindow, nullptr);
    }

    bool openPath(const QString& path)
    {
        dialogs.queueOpenFile(path);
        Find<QPushButton>(*window, "btnOpen")->click();
        return window->State().VideoOpen;
    }

    media::DvdLocation location() const { return playback->DvdLocation().value_or(media::DvdLocation{-1, -1}); }

    bool reaches(int title, int chapter)
    {
        return testenv::waitUntil([&] { return location().title == title && location().chapter == chapter; });
    }

    // The centre of a picture area in the video window's coordinates.
    QPoint inWindow(const QRect& videoArea) const
    {
        const QPoint centre = videoArea.center();
        return QPoint(centre.x() * videoWindow->width() / kDvdVideo.width(),
                      centre.y() * videoWindow->height() / kDvdVideo.height());
    }

    QColor onScreen(const QRect& videoArea) const
    {
        const QImage frame = playback->FrameOnScreen();
        return frame.isNull() ? QColor() : frame.pixelColor(videoArea.center());
    }

    // The selected button is painted over the menu; the other keeps the background.
    bool selected(const QRect& button, const QRect& other) const
    {
        return testenv::waitUntil([&] { return !near(onScreen(button), kMenuBackground) && near(onScreen(other), kMenuBackground); });
    }

    QString position() const { return Find<QLabel>(*window, "lblPosition")->text(); }

    app::MainPlayback* playback = nullptr;
    media::VideoWindow* videoWindow = nullptr;
};

TEST_F(DvdPlayback, OpensOnItsMenuAndPlays)
{
    ASSERT_TRUE(openPath(testenv::fixture(kDiscIfo)));
    EXPECT_TRUE(window->State().DvdMode);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(Find<QLabel>(*window, "lblWidth")->text(), "768");
    EXPECT_EQ(Find<QLabel>(*window, "lblHeight")->text(), "576");
    EXPECT_EQ(Find<QToolButton>(*window, "btnPlay")->toolTip(), "Pause");
    EXPECT_TRUE(location().inMenu());
    // The menu shows with its first button selected.
    EXPECT_TRUE(testenv::waitUntil([&] { return !near(onScreen(kButton1), kMenuBackground) && near(onScreen(kButton2), kMenuBackground); }));
    // Without seeking in DVD mode, position reads and skips fail softly; a skip leaves it paused.
    EXPECT_EQ(playback->Seeking(), nullptr);
    EXPECT_EQ(playback->GetDuration(), 0);
    EXPECT_EQ(playback->SkipMilliseconds(350, 0), media::SkipResult::Failed);
    EXPECT_EQ(dialogs.texts(), QStringList{"A problem was encountered trying to seek.\r\nThis file may not be seekable."});
    EXPECT_EQ(Find<QToolButton>(*window, "btnPlay")->toolTip(), "Play");
    Find<QToolButton>(*window, "btnPlay")->click();
    ASSERT_EQ(Find<QToolButton>(*window, "btnPlay")->toolTip(), "Pause");
    Find<QToolButton>(*window, "btnForward")->click();
    EXPECT_EQ(Find<QToolButton>(*window, "btnPlay")->toolTip(), "Play");
    EXPECT_NE(playback->State(), media::GraphState::Playing);
}

TEST_F(DvdPlayback, ThePointerSelectsAndAClickActivatesTheMenuButtonUnderIt)
{
    ASSERT_TRUE(openPath(testenv::fixture(kDiscIfo)));
    QTest::mouseMove(videoWindow, inWindow(kButton2));
    EXPECT_TRUE(selected(kButton2, kButton1));
    QTest::mouseMove(videoWindow, inWindow(kButton1));
    EXPECT_TRUE(selected(kButton1, kButton2));
    EXPECT_TRUE(location().inMenu());
    QTest::mouseClick(videoWindow, Qt::LeftButton, {}, inWindow(kButton1));
    EXPECT_TRUE(reaches(1, 2));
    // The title's own pictures follow, without the highlight.
    EXPECT_TRUE(testenv::waitUntil([&] { return framepattern::readFrameNumber(playback->FrameOnScreen()) >= 0; }));
}

TEST_F(DvdPlayback, ChaptersTimeCodesAndGrabbing)
{
    ASSERT_TRUE(openPath(testenv::fixture(kDiscIfo)));
    QTest::mouseClick(videoWindow, Qt::LeftButton, {}, inWindow(kButton2));
    ASSERT_TRUE(reaches(1, 1));
    const QRegularExpression timeCode(QStringLiteral("^00:00:0[1-3]$"));
    EXPECT_TRUE(testenv::waitUntil([&] { return timeCode.match(position()).hasMatch(); })) << position().toStdString();

    Find<QToolButton>(*window, "ToolButton2")->click();  // End: the next chapter
    EXPECT_TRUE(reaches(1, 2));
    Find<QToolButton>(*window, "ToolButton3")->click();  // Start: the previous chapter
    EXPECT_TRUE(reaches(1, 1));

    ASSERT_TRUE(testenv::waitUntil([&] { return framepattern::readFrameNumber(playback->FrameOnScreen()) >= 0; }));
    ASSERT_TRUE(window->TakeSnapshot());
    EXPECT_EQ(window->FullFrame().size(), kDvdDisplayed);
    EXPECT_GE(framepattern::readFrameNumber(window->FullFrame()), 0);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

TEST_F(DvdPlayback, AnEndlessStillMenuKeepsAnsweringThePointerClicksPlayAndChapters)
{
    ASSERT_TRUE(openPath(testenv::fixture(kStillDiscIfo)));
    ASSERT_TRUE(testenv::waitUntil([&] { return location().inMenu() && location().still; }));
    auto* play = Find<QToolButton>(*window, "btnPlay");
    EXPECT_EQ(play->toolTip(), "Pause");
    // No new picture comes: the still one shows the button under the pointer.
    QTest::mouseMove(videoWindow, inWindow(kButton2));
    EXPECT_TRUE(selected(kButton2, kButton1));
    play->click();
    EXPECT_EQ(play->toolTip(), "Play");
    QTest::mouseMove(videoWindow, inWindow(kButton1));
    EXPECT_TRUE(selected(kButton1, kButton2)) << "paused";
    play->click();
    EXPECT_EQ(play->toolTip(), "Pause");

    QTest::mouseClick(videoWindow, Qt::LeftButton, {}, inWindow(kButton2));
    EXPECT_TRUE(reaches(1, 1));
    EXPECT_TRUE(testenv::waitUntil([&] { return framepattern::readFrameNumber(playback->FrameOnScreen()) >= 0; }));
    Find<QToolButton>(*window, "ToolButton2")->click();  // End: the next chapter
    EXPECT_TRUE(reaches(1, 2));
    Find<QToolButton>(*window, "ToolButton3")->click();  // Start: the previous chapter
    EXPECT_TRUE(reaches(1, 1));
    EXPECT_EQ(play->toolTip(), "Pause");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

// A copy of the test disc's VIDEO_TS folder in `into` whose files `names` are cut to `keep` of their size.
QString discWithCut(const QTemporaryDir& into, const QStringList& names, double keep)
{
    const QDir source(QFileInfo(testenv::fixture(kDiscIfo)).absolutePath());
    for (const QString& file : source.entryList(QDir::Files)) {
        QFile::copy(source.filePath(file), into.filePath(file));
        if (names.contains(file)) {
            QFile cut(into.filePath(file));
            cut.resize(static_cast<qint64>(cut.size() * keep));
        }
    }
    return into.filePath(QStringLiteral("VIDEO_TS.IFO"));
}

TEST_F(DvdPlayback, VolumesThatCannotPlayGiveTheirMessageAndLeaveTheProgramUsable)
{
    const QString renderFailed = QStringLiteral(
        "Some basic error occurred in building the graph.\r"
        "Possibilities include the DVD Navigator filter or the video or audio renderer not instantiating,\r"
        "a trivial connection or pin enumeration failing, or none of the streams rendering.");
    QTemporaryDir notADvd, mainCut, titleSetCut, menuCut;
    const QString text = notdvds::textFile(notADvd.path());
    const QString folder = notdvds::folder(notADvd.path());
    ASSERT_FALSE(text.isEmpty() || folder.isEmpty());
    struct Case {
        QString path;
        QString message;
    };
    const Case cases[] = {
        {notADvd.filePath(QStringLiteral("VIDEO_TS.IFO")), "The specified DVD volume to be played does not exist."},
        {text, "No DVD volume is specified or isn't found."},
        {folder, "Invalid Argument."},
        {discWithCut(mainCut, {"VIDEO_TS.IFO", "VIDEO_TS.BUP"}, 0.25), renderFailed},
        {discWithCut(titleSetCut, {"VTS_01_0.IFO", "VTS_01_0.BUP"}, 0.25), renderFailed},
        // Information files whole, but the menu the disc starts with is empty: nothing to demultiplex.
        {discWithCut(menuCut, {"VTS_01_0.VOB"}, 0.0), renderFailed},
    };
    for (const Case& c : cases) {
        dialogs.clearShown();
        openPath(c.path);
        ASSERT_EQ(dialogs.texts(), QStringList{c.message}) << c.path.toStdString();
        EXPECT_EQ(dialogs.shown().back().caption, "Error");
        EXPECT_TRUE(window->State().DvdMode);
        // Nothing plays, and the commands that read the graph do nothing harmful.
        Find<QToolButton>(*window, "btnPlay")->click();
        Find<QToolButton>(*window, "ToolButton2")->click();
        QTest::mouseClick(videoWindow, Qt::LeftButton, {}, QPoint(10, 10));
        window->TakeSnapshot();
        EXPECT_FALSE(playback->DvdLocation().has_value());
    }
    dialogs.clearShown();
    window->SetShowRenderMessage(false);
    ASSERT_TRUE(openPath(testenv::fixture(QStringLiteral("h264.mp4"))));
    EXPECT_FALSE(window->State().DvdMode);
    EXPECT_EQ(Find<QLabel>(*window, "lblWidth")->text(), "640");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

}  // namespace
