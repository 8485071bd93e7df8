/*
 * Checks the batch console window: its fixed layout and captions when built, the elapsed-time
 * text, and what a run started with BeginBatch shows and how it ends when closed, stopped or
 * destroyed mid-run. Fixture tests queue items with AddItem, start a run, and wait until
 * batch::runState().ActiveWorker is null. main.onSave runs on the main thread inside each
 * SaveThumb while the worker waits, so it reads the console in the middle of a run.
 */
#include "BatchRunFixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <utility>

namespace {

TEST(Console, LayoutAndCaptionsAtLoad)
{
    TfrmConsole console;
    EXPECT_EQ(console.windowTitle(), QStringLiteral("Generating"));
    EXPECT_EQ(console.size(), QSize(417, 239));
    EXPECT_TRUE(console.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(console.lblConsoleMessage->geometry(), QRect(8, 8, 409, 41));
    EXPECT_TRUE(console.lblConsoleMessage->wordWrap());
    EXPECT_EQ(console.ProgressBarBatch->geometry(), QRect(8, 55, 401, 16));
    EXPECT_EQ(console.ProgressBarVideo->geometry(), QRect(8, 72, 401, 16));
    EXPECT_EQ(console.btnStop->geometry(), QRect(16, 93, 75, 25));
    EXPECT_EQ(console.btnStop->text(), QStringLiteral("Stop"));
    EXPECT_EQ(console.lblTime->pos(), QPoint(96, 92));
    EXPECT_EQ(console.lblTime->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(console.txtError->geometry(), QRect(8, 122, 401, 113));
    // The timer is set to a 10 ms interval but must stay stopped until a run begins.
    EXPECT_EQ(console.Timer1.interval(), 10);
    EXPECT_FALSE(console.Timer1.isActive());
}

TEST(Console, ElapsedTimeShowsTheTimeOfDay)
{
    // Milliseconds are cut to whole seconds and shown as a time of day: 3723004 ms is 3723 s, so
    // 01:02:03; 999 ms is still 00:00:00; and 25 hours wraps past midnight to 01:00:00.
    EXPECT_EQ(FormatElapsedTime(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(FormatElapsedTime(999), QStringLiteral("00:00:00"));
    EXPECT_EQ(FormatElapsedTime(3723004), QStringLiteral("01:02:03"));
    EXPECT_EQ(FormatElapsedTime(25LL * 3600 * 1000), QStringLiteral("01:00:00"));
}

TEST_F(BatchRun, StartShowsStartingAndStopCaption)
{
    AddItem(QStringLiteral("a"), 10000, 0, 2);
    QString messageAtOpen;
    QString captionAtOpen;
    bool timerAtOpen = false;
    main.onSave = [&](int number) {
        if (number == 1) {
            captionAtOpen = console.btnStop->text();
            timerAtOpen = console.Timer1.isActive();
            messageAtOpen = console.lblConsoleMessage->text();
        }
    };
    // Stale error text must be cleared by BeginBatch, as the check right after it shows.
    console.txtError->setPlainText(QStringLiteral("left over from an earlier run"));
    console.show();
    ASSERT_TRUE(console.BeginBatch(ItemList(), &main));
    EXPECT_EQ(console.lblConsoleMessage->text(), QStringLiteral("Starting..."));
    EXPECT_TRUE(console.txtError->toPlainText().isEmpty());
    ASSERT_TRUE(testenv::waitUntil([] { return batch::runState().ActiveWorker == nullptr; }));
    EXPECT_EQ(captionAtOpen, QStringLiteral("Stop"));
    EXPECT_TRUE(timerAtOpen);
    EXPECT_EQ(messageAtOpen, QStringLiteral("Creating Thumbnail: /out/a1.jpg"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(console.lblTime->text()).hasMatch());
}

TEST_F(BatchRun, ElapsedTimeRunsWhileAStepWaits)
{
    AddItem(QStringLiteral("a"), 10000, 0, 2);
    bool timeAdvanced = false;
    main.onSave = [&](int number) {
        // The worker is held inside SaveThumb during this wait, so the label can change only
        // through the console's own timer.
        if (number == 1)
            timeAdvanced = testenv::waitUntil([&] { return console.lblTime->text() != QStringLiteral("00:00:00"); });
    };
    Run();
    EXPECT_TRUE(timeAdvanced);
}

// Closing by the frame or by Escape while the worker runs acts like Stop; the console closes
// once the worker has ended, so the borrowed items are never freed under it.
TEST_F(BatchRun, ClosingWhileRunningStopsAndClosesWhenTheWorkerHasEnded)
{
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "frame");
        items.clear();
        main.calls.clear();
        // A 3000 ms interval over 10000 ms leaves several thumbnails still to make when the close
        // comes at the first save.
        AddItem(QStringLiteral("a"), 10000, 3000, 0);
        bool visibleAfterClose = false;
        bool closed = false;
        main.onSave = [&](int) {
            // std::exchange makes the hook act on the first save only.
            if (std::exchange(closed, true))
                return;
            if (byEscape)
                QTest::keyClick(&console, Qt::Key_Escape);
            else
                console.close();
            // The worker is still inside SaveThumb here, so the close must wait and the window
            // stays visible.
            visibleAfterClose = console.isVisible();
        };
        Run();
        EXPECT_TRUE(visibleAfterClose);
        EXPECT_FALSE(console.isVisible());
        // One snapshot means the stop took effect before a second thumbnail was begun.
        EXPECT_EQ(main.calls.count(QStringLiteral("snapshot")), 1);
        EXPECT_EQ(MemoLines(), QStringList{"Processing finished."});
    }
}

TEST(ConsoleLifetime, DestroyingTheConsoleMidRunLetsTheWorkerEndFirst)
{
    TBatchItem item;
    item.VideoFile = QStringLiteral("/v/a.avi");
    item.ThumbCount = 5;
    FakeMainWindow main;
    main.durations[item.VideoFile] = 10000;
    {
        // The console leaves scope while its worker runs, so its destructor has to end the worker
        // before the item and main it borrows go away.
        TfrmConsole console;
        ASSERT_TRUE(console.BeginBatch({&item}, &main));
    }
    EXPECT_EQ(batch::runState().ActiveWorker, nullptr);
    EXPECT_EQ(core::currentMessageRoute(), nullptr);
    // The worker runs beside the window: at most the thumbnail in progress when the stop came is made.
    EXPECT_LE(main.calls.count(QStringLiteral("snapshot")), 1);
}

}  // namespace
