// Several videos in one command-line batch, warnings about arguments, and the exit status.
#include "CommandLineProcessFixture.h"

#include <QFileInfo>

namespace {

class CommandLineBatch : public CommandLineProcess {
protected:
    void SetUp() override
    {
        CommandLineProcess::SetUp();
        ASSERT_TRUE(QFile::copy(testenv::fixture(QStringLiteral("h264.mp4")), other()));
    }

    QString other() const { return path(QStringLiteral("v/other.mp4")); }
    QString out() const { return path(QStringLiteral("out")); }

    void emptyOut()
    {
        for (const QString& name : jpegsIn(out()))
            QFile::remove(out() + QLatin1Char('/') + name);
    }

    static int durationLines(const Outcome& outcome)
    {
        return int(outcome.out.count(QRegularExpression(QStringLiteral("(^|\\n)Duration: \\d+ ms\\n"))));
    }
};

TEST_F(CommandLineBatch, SeveralVideosBeforeTheFolderAreOneBatch)
{
    const Outcome outcome = run({"-thumbs", "2", video(), other(), out()});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out.toStdString() << outcome.err.toStdString();
    EXPECT_EQ(jpegsIn(out()), (QStringList{"clip1.jpg", "clip2.jpg", "other1.jpg", "other2.jpg"}));
    EXPECT_EQ(durationLines(outcome), 2) << outcome.out.toStdString();
}

// One video's error line makes the status 1; the other videos are still made.
TEST_F(CommandLineBatch, AnErrorLineInAnyItemExitsOne)
{
    ASSERT_TRUE(QDir(out()).mkpath(QStringLiteral("clip2.jpg")));
    const Outcome outcome = run({"-thumbs", "2", video(), other(), out()});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.out.contains(QLatin1Char('\n') + video() + QStringLiteral(": "))) << outcome.out.toStdString();
    EXPECT_EQ(jpegsIn(out()), (QStringList{"clip1.jpg", "other1.jpg", "other2.jpg"}));
}

struct WarningCase {
    QStringList args;      // before the video and the folder
    QString warning;       // expected on standard error
    int exitCode = 0;      // a video left out makes the status 1
};

// Each warns on standard error and falls back: the saved interval (500 ms, 21 thumbnails).
TEST_F(CommandLineBatch, UnusableArgumentsWarnAndKeepTheFallback)
{
    const QString missing = path(QStringLiteral("v/missing.avi"));
    const QList<WarningCase> cases = {
        {{"-thumbs", "0"}, "skorrel: warning: -thumbs gives no number of thumbnails (0); the interval decides"},
        {{"-thumbs", "abc"}, "skorrel: warning: -thumbs: \"abc\" is not a whole number"},
        {{"-thumbs", "2.5"}, "skorrel: warning: -thumbs: \"2.5\" is not a whole number"},
        {{"-thumbs"}, "skorrel: warning: -thumbs has no value"},
        {{"-frobnicate", "7"}, "skorrel: warning: unknown option -frobnicate 7 ignored"},
        {{"--thumbs", "3"}, "skorrel: warning: unknown option --thumbs 3 ignored"},
        {{missing}, "skorrel: warning: \"" + missing + "\" is neither an existing video file nor an existing folder; ignored", 1},
    };
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        emptyOut();
        const Outcome outcome = run(c.args + QStringList{video(), out()});
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_TRUE(outcome.err.contains(c.warning + QLatin1Char('\n'))) << outcome.err.toStdString();
        EXPECT_EQ(jpegsIn(out()), numbered(21, 2));
    }
}

// Two videos of one name would write the same thumbnails: the second is left out, the first's are kept.
TEST_F(CommandLineBatch, AVideoWhoseThumbnailsWouldOverwriteAnotherIsLeftOut)
{
    const QString twin = path(QStringLiteral("w/clip.mp4"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(twin).path()));
    ASSERT_TRUE(QFile::copy(testenv::fixture(QStringLiteral("h264.mp4")), twin));
    const Outcome outcome = run({"-thumbs", "2", video(), twin, out()});
    EXPECT_EQ(outcome.exitCode, 1);
    const QString shared = QDir(out()).canonicalPath() + QStringLiteral("/clip1.jpg");
    EXPECT_TRUE(outcome.out.contains(twin + ": left out: its thumbnail \"" + shared + "\" would also be one of \"" + video() + "\"\n"))
        << outcome.out.toStdString();
    EXPECT_EQ(jpegsIn(out()), (QStringList{"clip1.jpg", "clip2.jpg"}));
    EXPECT_EQ(durationLines(outcome), 1);
}

// Far more thumbnails than milliseconds: the error line says so, not that the file cannot seek.
TEST_F(CommandLineBatch, ThumbnailsCloserThanAMillisecondSayWhy)
{
    const Outcome outcome = run({"-thumbs", "100000", video(), out()});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("100000 thumbnails do not fit in "))) << outcome.out.toStdString();
    EXPECT_FALSE(outcome.out.contains(QStringLiteral("seekable")));
    EXPECT_EQ(jpegsIn(out()), QStringList{"clip000001.jpg"});
}

// A sound file has a length but no picture: the error line says so instead of blaming the video mode.
TEST_F(CommandLineBatch, ASoundFileSaysItHasNoVideo)
{
    const Outcome outcome = run({"-thumbs", "2", testenv::fixture(QStringLiteral("audio.mp3")), out()});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("the file has no video, only sound."))) << outcome.out.toStdString();
    EXPECT_FALSE(outcome.out.contains(QStringLiteral("video mode")));
    EXPECT_TRUE(jpegsIn(out()).isEmpty());
}

}  // namespace
