// A batch started from "Tools" / "Batch Mode" through the real main window, dialog and console.
#include "MainWindowBatchFixture.h"
#include "batch/BatchRunState.h"
#include "batch/uLibBatchMode.h"
#include "core/uLibPivex.h"
#include "fixtures/FramePattern.h"
#include "thumbs/JpegIO.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class BatchDialogRun : public MainWindowWithBatchDialog {
protected:
    void SetUp() override
    {
        MainWindowWithBatchDialog::SetUp();
        createWindowsForPatterns();
    }

    // Types `text` into `box` and leaves it for the queue, as a user does.
    void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
        autoThumbs->BatchList->setFocus();
    }

    // Presses the console's button once the run has ended, as a user reading "done" does.
    void closeConsoleAfterRun()
    {
        auto* poll = new QTimer(console);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll] {
            if (!console->isVisible() || batch::runState().ActiveWorker)
                return;
            poll->deleteLater();
            console->btnStop->click();
        });
        poll->start(10);
    }

};

struct DialogState {
    bool graphActive = false;
    bool visibleAfterRun = false;
    int rowsAfterRun = 0;
    bool routeEmptyAfterRun = false;
    QStringList errors;
};

// Three clips at three thumbnails each: every file is written with the frame its time says, the
// dialog stays open with the queue as the run left it, and the message route is back afterwards.
TEST_F(BatchDialogRun, ThreeClipsFromTheDialogWriteEveryThumbnailAndTheDialogStaysOpen)
{
    const QStringList clips = {testenv::fixture("divx.avi"), testenv::fixture("h264.mp4"), testenv::fixture("mpeg1.mpg")};
    window->Playback().ReleaseGraph();  // as after a closed video: the menu item makes a new graph
    dialogs.queueOpenFiles(clips);
    DialogState state;
    QTimer::singleShot(0, autoThumbs, [&] {
        TfrmAutoThumbs& d = *autoThumbs;
        state.graphActive = window->Playback().GraphActive();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        d.btnLoadVideo->click();
        type(d.txtOutputFolder, out.path());
        type(d.txtThumbCount, QStringLiteral("3"));
        closeConsoleAfterRun();
        QTest::mouseClick(d.btnStart, Qt::LeftButton);
        state.visibleAfterRun = d.isVisible();
        state.rowsAfterRun = d.QueueCount();
        state.routeEmptyAfterRun = core::currentMessageRoute() == nullptr;
        state.errors = console->txtError->toPlainText().split(u'\n', Qt::SkipEmptyParts);
        d.btnCancel->click();
    });
    Find<QAction>(*window, "BatchMode1")->trigger();

    EXPECT_TRUE(state.graphActive);
    EXPECT_TRUE(state.visibleAfterRun);
    EXPECT_EQ(state.rowsAfterRun, 3);
    EXPECT_TRUE(state.routeEmptyAfterRun);
    EXPECT_EQ(state.errors, QStringList{QStringLiteral("Processing finished.")});
    EXPECT_EQ(batch::runState().ErrorCount, 0);
    EXPECT_NE(core::currentMessageRoute(), nullptr) << "restored when the dialog returned";
    EXPECT_FALSE(autoThumbs->isVisible());
    ASSERT_EQ(autoThumbs->QueueCount(), 3) << "kept for the next opening";

    QStringList expected;
    for (const char* name : {"divx", "h264", "mpeg1"})
        for (int k = 1; k <= 3; ++k)
            expected << QStringLiteral("%1%2.jpg").arg(QString::fromLatin1(name)).arg(k);
    expected.sort();
    EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name), expected);

    // Thumbnail k lies at (k - 1) x Duration / 2, at most 100 ms before the end; the frame on screen
    // there is the one whose 40 ms interval holds that time.
    for (int row = 0; row < 3; ++row) {
        const TBatchItem& item = *autoThumbs->QueueItem(row);
        SCOPED_TRACE(item.VideoFile.toStdString());
        EXPECT_EQ(item.Destination, out.path());
        EXPECT_EQ(item.ThumbCount, 3);
        ASSERT_GT(item.Duration, 9000) << "written back by the run";
        EXPECT_EQ(autoThumbs->BatchList->topLevelItem(row)->text(2), QStringLiteral("3 thumbs"));
        for (int k = 1; k <= 3; ++k) {
            const int64_t at = std::min((k - 1) * (item.Duration / 2), item.Duration - 100);
            const QString file = QDir(out.path()).filePath(QStringLiteral("%1%2.jpg").arg(item.OutputName).arg(k));
            EXPECT_EQ(framepattern::readFrameNumber(thumbs::readJpeg(file)), at * 25 / 1000) << "thumbnail " << k;
        }
    }
}

}  // namespace
