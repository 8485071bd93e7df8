// A run from the window that takes two videos at once: each gets a session of its own on a thread
// of its own, the console shows each running video, and Stop ends both between thumbnails.
#include "BatchRunFixture.h"
#include "batch/BatchJobs.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <latch>
#include <mutex>

namespace {

// Makes one fake session per video; each save waits until the test lets the run go on, so the test
// sees both videos under way at once.
class HeldSessions : public batch::SessionSource {
public:
    explicit HeldSessions(std::map<QString, int64_t> durations) : durations_(std::move(durations)) {}

    std::unique_ptr<TfrmMainParent> createSession(int decoderThreads) override
    {
        auto session = std::make_unique<HeldSession>(*this);
        session->durations = durations_;
        const std::lock_guard lock(mutex_);
        sessionThreads_ << QThread::currentThread();
        decoderThreads_ << decoderThreads;
        return session;
    }

    QStringList saved() const
    {
        const std::lock_guard lock(mutex_);
        return saved_;
    }
    QSet<QThread*> threads() const
    {
        const std::lock_guard lock(mutex_);
        return sessionThreads_;
    }
    QList<int> decoderThreads() const
    {
        const std::lock_guard lock(mutex_);
        return decoderThreads_;
    }

    std::latch released{1};

private:
    class HeldSession : public FakeMainWindow {
    public:
        explicit HeldSession(HeldSessions& owner) : owner_(owner) {}

        bool SaveThumb(const QString& fileName) override
        {
            owner_.released.wait();
            const std::lock_guard lock(owner_.mutex_);
            owner_.saved_ << fileName;
            return true;
        }

    private:
        HeldSessions& owner_;
    };

    const std::map<QString, int64_t> durations_;
    mutable std::mutex mutex_;
    QStringList saved_;
    QSet<QThread*> sessionThreads_;
    QList<int> decoderThreads_;
};

TEST_F(BatchRun, TwoAtOnceShowEachVideoAndStopTogether)
{
    AddItem(QStringLiteral("a"), 10000, 0, 5);
    AddItem(QStringLiteral("b"), 10000, 0, 5);
    AddItem(QStringLiteral("c"), 10000, 0, 5);
    HeldSessions sessions(main.durations);
    console.show();
    ASSERT_TRUE(console.BeginBatch(ItemList(), sessions, 2));
    const bool bothShown = testenv::waitUntil([&] {
        return console.lblConsoleMessage->text() == QStringLiteral("Creating Thumbnail: /out/a1.jpg\nCreating Thumbnail: /out/b1.jpg");
    });
    EXPECT_TRUE(bothShown) << console.lblConsoleMessage->text().toStdString();
    QTest::mouseClick(console.btnStop, Qt::LeftButton);
    sessions.released.count_down();
    ASSERT_TRUE(testenv::waitUntil([] { return batch::runState().ActiveWorker == nullptr; }));
    // Each finishes the thumbnail in hand; no further thumbnail and no third video is started.
    QStringList saved = sessions.saved();
    saved.sort();
    EXPECT_EQ(saved, (QStringList{"/out/a1.jpg", "/out/b1.jpg"}));
    EXPECT_EQ(sessions.threads().size(), 2);
    EXPECT_FALSE(sessions.threads().contains(QThread::currentThread()));
    // Two decoders share the cores.
    EXPECT_EQ(sessions.decoderThreads(), QList<int>(2, batch::decoderThreadsFor(2)));
    EXPECT_EQ(MemoLines(), QStringList{"Processing finished."});
    EXPECT_EQ(batch::runState().ErrorCount, 0);
    EXPECT_EQ(console.lblConsoleMessage->text(), QStringLiteral("done"));
}

// Four at once (four cores) do not fit the message's lines: those that fit show videos, and the
// last counts the rest.
TEST_F(BatchRun, MoreVideosAtOnceThanLinesAreCounted)
{
    for (const char* name : {"a", "b", "c", "d"})
        AddItem(QString::fromLatin1(name), 10000, 0, 5);
    HeldSessions sessions(main.durations);
    console.show();
    ASSERT_TRUE(console.BeginBatch(ItemList(), sessions, 4));
    const auto lines = [&] { return console.lblConsoleMessage->text().split(QLatin1Char('\n')); };
    const bool counted = testenv::waitUntil([&] {
        const QStringList shown = lines();
        return shown.last() == QStringLiteral("and %1 more videos under way").arg(4 - (shown.size() - 1));
    });
    EXPECT_TRUE(counted) << console.lblConsoleMessage->text().toStdString();
    const QFontMetrics metrics(console.lblConsoleMessage->font());
    EXPECT_LE(lines().size() * metrics.lineSpacing(), console.lblConsoleMessage->height()) << "every line shows whole";
    EXPECT_TRUE(lines().first().startsWith(QStringLiteral("Creating Thumbnail: /out/")));
    QTest::mouseClick(console.btnStop, Qt::LeftButton);
    sessions.released.count_down();
    ASSERT_TRUE(testenv::waitUntil([] { return batch::runState().ActiveWorker == nullptr; }));
}

// A message a video's session reports becomes an error line of that video, whichever thread
// reports it; one video's failure ends only that video.
TEST_F(BatchRun, TwoAtOnceReportEachVideosOwnErrors)
{
    AddItem(QStringLiteral("a"), 10000, 0, 3);
    AddItem(QStringLiteral("missing"), 0, 0, 3);
    AddItem(QStringLiteral("c"), 10000, 0, 3);
    HeldSessions sessions(main.durations);
    sessions.released.count_down();
    console.show();
    ASSERT_TRUE(console.BeginBatch(ItemList(), sessions, 2));
    ASSERT_TRUE(testenv::waitUntil([] { return batch::runState().ActiveWorker == nullptr; }));
    QStringList saved = sessions.saved();
    saved.sort();
    EXPECT_EQ(saved, (QStringList{"/out/a1.jpg", "/out/a2.jpg", "/out/a3.jpg", "/out/c1.jpg", "/out/c2.jpg", "/out/c3.jpg"}));
    EXPECT_EQ(MemoLines(), QStringList{"/v/missing.avi: Unable to open the video."});
    EXPECT_EQ(batch::runState().ErrorCount, 1);
    EXPECT_EQ(console.ProgressBarBatch->value(), 3);
}

}  // namespace
