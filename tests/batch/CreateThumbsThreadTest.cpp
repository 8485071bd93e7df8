/*
 * Checks the run that makes each queued video's thumbnails against a FakeMainWindow: where each
 * snapshot is seeked, how files are numbered, which error line ends a video while the next one
 * still runs, and how progress bars, the message route, Stop, a second BeginBatch, an empty queue
 * and command-line mode behave. Parameterised suites feed tables of cases through AddItem and Run,
 * then compare the fake's recorded saves and calls and the memo's lines with the table.
 */
#include "BatchRunFixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <tuple>

namespace {

using Saved = FakeMainWindow::Saved;

// The error line expected when a seek cannot move the playback position at all.
const QString SeekLine =
    QStringLiteral("/v/clip.avi: Unable to seek in file. Make sure video file is seekable.");

// One spacing case: milliseconds is the gap between thumbnails, thumbCount the count, skipFront
// and skipBack the margins, expected the files and positions saved, and lines the memo's error
// lines.
struct PositionCase {
    const char* name;
    int64_t duration;
    int32_t milliseconds;
    int32_t thumbCount;
    int64_t skipFront;
    int64_t skipBack;
    std::vector<Saved> expected;
    QStringList lines;
};

class ThumbPositions : public BatchRun, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(ThumbPositions, EachThumbnailLiesWhereTheSpacingPutsIt)
{
    const PositionCase& c = GetParam();
    AddItem(QStringLiteral("clip"), c.duration, c.milliseconds, c.thumbCount, c.skipFront, c.skipBack);
    Run();
    // The fake clamps each seek to the duration less at least 100 ms, so the last of five
    // thumbnails in 10000 ms lands at 9900 rather than 10000.
    EXPECT_EQ(main.saved, c.expected);
    EXPECT_EQ(MemoLines(), c.lines);
    EXPECT_EQ(batch::runState().ErrorCount, c.lines.size());
    // The run stores the duration it read back into the item.
    EXPECT_EQ(items[0]->Duration, c.duration);
}

// Worked cases: a 3000 ms interval with 500 ms skips gives 500, 3500, 6500 and 9500; five over
// 10000 ms step 2500 ms; twelve thumbnails take two-digit numbers and 100000 take six; one
// thumbnail, or neither count nor interval, gives an unnumbered clip.jpg at the front skip; an
// interval overrides a count of one; skips of 5000 each leave 0 ms, so after the first thumbnail
// the video ends with the reason line.
INSTANTIATE_TEST_SUITE_P(
    Spacing, ThumbPositions,
    ::testing::Values(
        PositionCase{"IntervalWithSkips", 10000, 3000, 0, 500, 500,
                     {{"/out/clip1.jpg", 500}, {"/out/clip2.jpg", 3500}, {"/out/clip3.jpg", 6500},
                      {"/out/clip4.jpg", 9500}}, {}},
        PositionCase{"CountLastClampedAtTheEndMargin", 10000, 0, 5, 0, 0,
                     {{"/out/clip1.jpg", 0}, {"/out/clip2.jpg", 2500}, {"/out/clip3.jpg", 5000},
                      {"/out/clip4.jpg", 7500}, {"/out/clip5.jpg", 9900}}, {}},
        PositionCase{"ShortVideoRaisedToTwo", 1000, 5000, 0, 0, 0,
                     {{"/out/clip1.jpg", 0}, {"/out/clip2.jpg", 900}}, {}},
        PositionCase{"TwelveNumberedWithTwoDigits", 12000, 0, 12, 0, 1000,
                     {{"/out/clip01.jpg", 0}, {"/out/clip02.jpg", 1000}, {"/out/clip03.jpg", 2000},
                      {"/out/clip04.jpg", 3000}, {"/out/clip05.jpg", 4000}, {"/out/clip06.jpg", 5000},
                      {"/out/clip07.jpg", 6000}, {"/out/clip08.jpg", 7000}, {"/out/clip09.jpg", 8000},
                      {"/out/clip10.jpg", 9000}, {"/out/clip11.jpg", 10000}, {"/out/clip12.jpg", 11000}}, {}},
        PositionCase{"SingleAtTheFrontSkip", 10000, 0, 1, 700, 0, {{"/out/clip.jpg", 700}}, {}},
        PositionCase{"NoIntervalAtAllIsOne", 10000, 0, 0, 700, 0, {{"/out/clip.jpg", 700}}, {}},
        PositionCase{"NegativeFrontSkipMeansNone", 10000, 0, 1, -300, 0, {{"/out/clip.jpg", 0}}, {}},
        PositionCase{"IntervalWithStaleCountOfOne", 10000, 3000, 1, 0, 0,
                     {{"/out/clip1.jpg", 0}, {"/out/clip2.jpg", 3000}, {"/out/clip3.jpg", 6000},
                      {"/out/clip4.jpg", 9000}}, {}},
        PositionCase{"CountZeroStepEndsWithTheReason", 10000, 0, 3, 5000, 5000, {{"/out/clip1.jpg", 5000}},
                     {"/v/clip.avi: 3 thumbnails do not fit in 0 ms: they would lie less than 1 ms apart."}},
        // The front skip stops at the end margin, so the next seek cannot move.
        PositionCase{"SeekThatCannotMoveEndsWithSeekLine", 10000, 0, 3, 9950, -5000, {{"/out/clip1.jpg", 9900}},
                     {SeekLine}},
        PositionCase{"CountTooCloseEndsWithTheReason", 10000, 0, 100000, 0, 0, {{"/out/clip000001.jpg", 0}},
                     {"/v/clip.avi: 100000 thumbnails do not fit in 10000 ms: they would lie less than 1 ms apart."}},
        // Skips that leave nothing of the video give one thumbnail where the front skip stopped.
        PositionCase{"BackSkipPastTheEndIsOneAtTheFront", 10000, 0, 3, 0, 11000, {{"/out/clip.jpg", 0}}, {}},
        PositionCase{"FrontSkipPastTheEndIsOneAtTheClampedFront", 10000, 0, 3, 20000, 0, {{"/out/clip.jpg", 9900}}, {}},
        PositionCase{"OverlappingSkipsInIntervalModeAreOne", 10000, 1000, 0, 6000, 6000, {{"/out/clip.jpg", 6000}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchRun, ASingleThumbnailSetsTheCountToOneAndSeeksNoFurther)
{
    // A count of -4 acts like one: one unnumbered thumbnail at the 700 ms front skip, the item's
    // count rewritten to 1, and no seek after the snapshot.
    AddItem(QStringLiteral("clip"), 10000, 0, -4, 700);
    Run();
    EXPECT_EQ(items[0]->ThumbCount, 1);
    EXPECT_EQ(main.calls, (QStringList{"open /v/clip.avi", "duration", "skip 700 0", "snapshot", "save /out/clip.jpg"}));
}

TEST_F(BatchRun, ProgressBarsCountThumbnailsAndVideos)
{
    AddItem(QStringLiteral("a"), 10000, 0, 2);
    AddItem(QStringLiteral("b"), 10000, 0, 2);
    std::vector<std::tuple<int, int, int>> bars;  // video position, video maximum, batch position
    std::vector<bool> routedToWorker;
    main.onSave = [&](int) {
        bars.emplace_back(console.ProgressBarVideo->value(), console.ProgressBarVideo->maximum(),
                          console.ProgressBarBatch->value());
        routedToWorker.push_back(batch::runState().ActiveWorker && core::currentMessageRoute() == batch::runState().ActiveWorker);
    };
    Run();
    // The video bar counts the thumbnail being saved, and the batch bar rises once a video's last
    // thumbnail is reached, before its save: a2 already shows batch 1, and b1 restarts the video
    // bar at 1.
    EXPECT_EQ(bars, (std::vector<std::tuple<int, int, int>>{{1, 2, 0}, {2, 2, 1}, {1, 2, 1}, {2, 2, 2}}));
    // During every save the message route points at the active worker, and it is cleared once the
    // run ends.
    EXPECT_EQ(routedToWorker, std::vector<bool>(4, true));
    EXPECT_EQ(core::currentMessageRoute(), nullptr);
    EXPECT_EQ(console.ProgressBarBatch->value(), console.ProgressBarBatch->maximum());
    // A finished run leaves the console open, showing done, with the timer stopped and Stop
    // relabelled Close.
    EXPECT_EQ(console.lblConsoleMessage->text(), QStringLiteral("done"));
    EXPECT_EQ(console.btnStop->text(), QStringLiteral("Close"));
    EXPECT_FALSE(console.Timer1.isActive());
    EXPECT_TRUE(console.isVisible());
}

struct QueuedVideo {
    const char* name;
    int64_t duration;  // 0: fails to open
};

struct FailureCase {
    const char* name;
    std::vector<QueuedVideo> videos;  // two thumbnails each
    // 1-based numbers of SaveThumb calls across the whole run, so 3 is the second video's first
    // save.
    QSet<int> failingSaves;
    std::vector<Saved> expected;
    QStringList lines;
};

class RunAfterFailure : public BatchRun, public ::testing::WithParamInterface<FailureCase> {};

// A failure ends only its own video; the run goes on with the next one.
TEST_P(RunAfterFailure, TheOtherVideosAreMadeWhole)
{
    const FailureCase& c = GetParam();
    QStringList opens;
    for (const QueuedVideo& video : c.videos) {
        AddItem(QString::fromUtf8(video.name), video.duration, 0, 2);
        opens << QStringLiteral("open /v/%1.avi").arg(QString::fromUtf8(video.name));
    }
    main.failingSaves = c.failingSaves;
    Run();
    EXPECT_EQ(main.saved, c.expected);
    // Every video is still opened, in queue order, after an earlier one fails.
    EXPECT_EQ(main.calls.filter(QStringLiteral("open ")), opens);
    EXPECT_EQ(MemoLines(), c.lines);
    EXPECT_EQ(batch::runState().ErrorCount, c.lines.size());
}

// In MiddleOfThreeFailsToSave, save 3 is b1; its failure ends b, so b2 is never tried and saves 4
// and 5 go to c.
INSTANTIATE_TEST_SUITE_P(
    Failures, RunAfterFailure,
    ::testing::Values(
        FailureCase{"FirstFailsToOpen", {{"a", 0}, {"b", 10000}}, {},
                    {{"/out/b1.jpg", 0}, {"/out/b2.jpg", 9900}}, {"/v/a.avi: Unable to open the video."}},
        FailureCase{"MiddleOfThreeFailsToOpen", {{"a", 10000}, {"b", 0}, {"c", 10000}}, {},
                    {{"/out/a1.jpg", 0}, {"/out/a2.jpg", 9900}, {"/out/c1.jpg", 0}, {"/out/c2.jpg", 9900}},
                    {"/v/b.avi: Unable to open the video."}},
        FailureCase{"MiddleOfThreeFailsToSave", {{"a", 10000}, {"b", 10000}, {"c", 10000}}, {3},
                    {{"/out/a1.jpg", 0}, {"/out/a2.jpg", 9900}, {"/out/c1.jpg", 0}, {"/out/c2.jpg", 9900}},
                    {"/v/b.avi: Unable to save the thumbnail."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchRun, StopDuringASaveFinishesThatThumbnailAndItsSeekOnly)
{
    AddItem(QStringLiteral("a"), 10000, 3000, 0);
    AddItem(QStringLiteral("b"), 10000, 3000, 0);
    main.onSave = [&](int number) {
        // The second save is a2 at 3000 ms; clicking Stop inside it lets a2 finish and the seek
        // toward the next position run, but no further snapshot is taken and b is never opened.
        if (number == 2)
            QTest::mouseClick(console.btnStop, Qt::LeftButton);
    };
    Run();
    EXPECT_EQ(main.saved, (std::vector<Saved>{{"/out/a1.jpg", 0}, {"/out/a2.jpg", 3000}}));
    EXPECT_EQ(main.calls.last(), QStringLiteral("skip 3000 0"));
    EXPECT_EQ(main.calls.count(QStringLiteral("snapshot")), 2);
    EXPECT_FALSE(main.calls.contains(QStringLiteral("open /v/b.avi")));
    EXPECT_EQ(MemoLines(), QStringList{"Processing finished."});
    EXPECT_EQ(batch::runState().ErrorCount, 0);  // the closing line does not count
    EXPECT_EQ(console.btnStop->text(), QStringLiteral("Close"));
    EXPECT_TRUE(console.isVisible());

    // The second click, now on Close, hides the console and writes another closing line.
    QTest::mouseClick(console.btnStop, Qt::LeftButton);
    EXPECT_FALSE(console.isVisible());
    EXPECT_EQ(MemoLines(), (QStringList{"Processing finished.", "Processing finished."}));
}

TEST_F(BatchRun, NoSecondRunStartsWhileOneIsLive)
{
    AddItem(QStringLiteral("a"), 10000, 0, 2);
    // Starts true so the check fails if the hook never ran.
    bool secondStarted = true;
    main.onSave = [&](int number) {
        if (number == 1)
            secondStarted = console.BeginBatch(ItemList(), &main);
    };
    Run();
    EXPECT_FALSE(secondStarted);
    EXPECT_EQ(main.saved.size(), 2u);
}

TEST_F(BatchRun, AnEmptyQueueEndsAtOnce)
{
    // With nothing queued the session is never called and the console goes straight to done.
    Run();
    EXPECT_TRUE(main.calls.isEmpty());
    EXPECT_EQ(console.lblConsoleMessage->text(), QStringLiteral("done"));
    EXPECT_EQ(batch::runState().ErrorCount, 0);
}

TEST_F(BatchRun, CommandLineModeClosesByItselfAndEchoesEveryLine)
{
    batch::runState().CommandLineMode = true;
    AddItem(QStringLiteral("a"), 10000, 0, 2);
    // The second save, a2, fails, so the echoed lines include its error line and ErrorCount ends
    // at 1.
    main.failingSaves = {2};
    ::testing::internal::CaptureStdout();
    batch::BorrowedSession sessions(main);
    console.StartBatch(ItemList(), sessions);  // modal; returns once the console has closed itself
    const QString out = QString::fromStdString(::testing::internal::GetCapturedStdout());
    EXPECT_EQ(batch::runState().ActiveWorker, nullptr);
    EXPECT_FALSE(console.isVisible());
    EXPECT_EQ(batch::runState().ErrorCount, 1);
    EXPECT_EQ(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"Starting...", "Creating Thumbnail: /out/a1.jpg", "Creating Thumbnail: /out/a2.jpg",
                           "/v/a.avi: Unable to save the thumbnail.", "done"}));
}

}  // namespace
