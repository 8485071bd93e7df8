// A batch started from the window runs beside it: the window's thread is never held by a step.
#include "MainWindowBatchFixture.h"
#include "batch/BatchRunState.h"
#include "batch/CommandLineRun.h"
#include "core/IniFile.h"
#include "batch/uLibBatchMode.h"
#include "core/uLibPivex.h"
#include "fixtures/FramePattern.h"
#include "thumbs/JpegIO.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <atomic>

namespace {

class BatchBesideTheWindow : public MainWindowWithBatchDialog {
protected:
    void SetUp() override
    {
        MainWindowWithBatchDialog::SetUp();
        createWindowsForPatterns();
    }

    void TearDown() override
    {
        releaseSeek();  // never leave the worker waiting
        MainWindowWithBatchDialog::TearDown();
    }

    TBatchItem& addItem(const char* clip, int32_t thumbCount)
    {
        auto item = std::make_unique<TBatchItem>();
        item->VideoFile = testenv::fixture(QString::fromLatin1(clip));
        item->Destination = out.path();
        item->SetOutputName(QStringLiteral("*"));
        item->ThumbCount = thumbCount;
        items.push_back(std::move(item));
        return *items.back();
    }

    QList<TBatchItem*> itemList() const
    {
        QList<TBatchItem*> list;
        for (const auto& item : items)
            list << item.get();
        return list;
    }

    void releaseSeek()
    {
        release = true;
        release.notify_all();
    }

    QStringList jpegs() const { return QDir(out.path()).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name); }

    std::vector<std::unique_ptr<TBatchItem>> items;
    std::atomic<bool> seekHeld{false};
    std::atomic<bool> release{false};
};

// With a seek held open on purpose, the window still handles its events (a timer fires, the console
// repaints its labels) and Stop is honoured: the thumbnail made and its seek finish, nothing after.
TEST_F(BatchBesideTheWindow, AHeldSeekLeavesTheWindowLiveAndStopIsHonoured)
{
    addItem("divx.avi", 5);
    addItem("h264.mp4", 5);
    window->setBeforeBatchSeekForTesting([this] {
        seekHeld = true;
        release.wait(false);  // the test's stand-in for a long seek
    });
    console->show();
    ASSERT_TRUE(console->BeginBatch(itemList(), *window));
    ASSERT_TRUE(testenv::waitUntil([this] { return seekHeld.load(); }));

    bool timerFired = false;
    QTimer::singleShot(0, window.get(), [&] { timerFired = true; });
    EXPECT_TRUE(testenv::waitUntil([&] { return timerFired; }));
    EXPECT_TRUE(testenv::waitUntil([this] { return console->lblConsoleMessage->text().startsWith("Creating Thumbnail: "); }));
    QTest::mouseClick(console->btnStop, Qt::LeftButton);
    EXPECT_TRUE(batch::runState().StopRequested);
    EXPECT_EQ(console->btnStop->text(), QStringLiteral("Close"));
    EXPECT_NE(batch::runState().ActiveWorker, nullptr) << "the held step is still running";

    releaseSeek();
    ASSERT_TRUE(testenv::waitUntil([] { return batch::runState().ActiveWorker == nullptr; }));
    EXPECT_EQ(jpegs(), QStringList{QStringLiteral("divx1.jpg")});
    EXPECT_EQ(console->txtError->toPlainText(), QStringLiteral("Processing finished."));
}

// What the window shows stays: each video in the video area and each grab in the snapshot view, and
// when the run ends the last video is open and playable where the run left it.
TEST_F(BatchBesideTheWindow, TheWindowShowsTheRunAndKeepsTheLastVideoOpen)
{
    addItem("divx.avi", 2);
    addItem("h264.mp4", 3);
    console->show();
    ASSERT_TRUE(console->BeginBatch(itemList(), *window));
    ASSERT_TRUE(testenv::waitUntil([] { return batch::runState().ActiveWorker == nullptr; }));

    EXPECT_EQ(jpegs(), QStringList({"divx1.jpg", "divx2.jpg", "h2641.jpg", "h2642.jpg", "h2643.jpg"}));
    EXPECT_TRUE(window->State().VideoOpen);
    EXPECT_EQ(Find<QLineEdit>(*window, "txtVideoFileName")->text(), items[1]->VideoFile);
    const int64_t last = items[1]->Duration - 100;
    EXPECT_EQ(Find<QLabel>(*window, "lblPosition")->text(), core::formatSplitTime(SplitMilliseconds(last)));
    EXPECT_TRUE(window->SnapshotAvailable());
    EXPECT_EQ(framepattern::readFrameNumber(window->FullFrame()), last * 25 / 1000);
    EXPECT_TRUE(Find<QPushButton>(*window, "btnSaveThumb")->isEnabled());
    // The move there was not waited for; its frame arrives through the event loop.
    EXPECT_TRUE(testenv::waitUntil([&] { return framepattern::readFrameNumber(window->Playback().FrameOnScreen()) == last * 25 / 1000; }));

    // Playable: the play button starts it.
    Find<QToolButton>(*window, "btnPlay")->click();
    EXPECT_EQ(window->Playback().State(), media::GraphState::Playing);
}

// The window's run and the command line make the same thumbnails, byte for byte, from the same
// settings: both drive a headless session.
TEST_F(BatchBesideTheWindow, TheWindowsRunAndTheCommandLineWriteTheSameFiles)
{
    addItem("h264_bframes.mkv", 4);
    ASSERT_TRUE(console->BeginBatch(itemList(), *window));
    ASSERT_TRUE(testenv::waitUntil([] { return batch::runState().ActiveWorker == nullptr; }));
    QTemporaryDir commandLineOut;
    core::IniFile settings(core::settingsFilePath());
    ASSERT_EQ(RunCommandLine({"-thumbs", "4", items[0]->VideoFile, commandLineOut.path()}, settings), 0);
    batch::runState().CommandLineMode = false;
    ASSERT_EQ(jpegs().size(), 4);
    for (const QString& name : jpegs()) {
        QFile fromWindow(QDir(out.path()).filePath(name));
        QFile fromCommandLine(QDir(commandLineOut.path()).filePath(name));
        ASSERT_TRUE(fromWindow.open(QIODevice::ReadOnly) && fromCommandLine.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(fromWindow.readAll(), fromCommandLine.readAll()) << name.toStdString();
    }
}

// The one-time video mode hint comes before the run, in front of the window: the run never waits on it.
TEST_F(BatchBesideTheWindow, TheVideoModeHintComesBeforeTheRun)
{
    window->SetShowRenderMessage(true);
    addItem("divx.avi", 2);
    ASSERT_TRUE(console->BeginBatch(itemList(), *window));
    EXPECT_EQ(dialogs.texts().filter(QStringLiteral("If no video displays")).size(), 1);
    EXPECT_FALSE(window->State().ShowRenderMessage);
    ASSERT_TRUE(testenv::waitUntil([] { return batch::runState().ActiveWorker == nullptr; }));
    EXPECT_EQ(jpegs().size(), 2);
    EXPECT_EQ(dialogs.texts().filter(QStringLiteral("If no video displays")).size(), 1);
}

// The desktop's "Open With": the video opens as File > Open opens it, once the window shows.
TEST_F(BatchBesideTheWindow, OpenWhenShownOpensTheVideo)
{
    window->openWhenShown(testenv::fixture(QStringLiteral("h264.mp4")));
    EXPECT_FALSE(window->State().VideoOpen) << "not before the message loop runs";
    ASSERT_TRUE(testenv::waitUntil([this] { return window->State().VideoOpen; }));
    EXPECT_EQ(Find<QLineEdit>(*window, "txtVideoFileName")->text(), testenv::fixture(QStringLiteral("h264.mp4")));
}

}  // namespace
