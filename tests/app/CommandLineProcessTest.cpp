// The arguments of the built skorrel: count, folder, names, exit status.
#include "CommandLineProcessFixture.h"
#include "fixtures/FramePattern.h"
#include "thumbs/JpegIO.h"

#include <QFileInfo>

namespace {

// One table row for the argument test: the arguments with placeholders, the folder the thumbnails
// should land in, and the exact sorted list of .jpg names expected there.
struct FilesCase {
    const char* name;
    QStringList args;  // "{video}" and "{out}" stand for the clip and the output folder
    const char* folder;  // where the thumbnails are expected: "v" or "out"
    QStringList files;
};

TEST_F(CommandLineProcess, ArgumentsChooseCountFolderAndNames)
{
    // Worked counts on the 10 s clip: -ms 2000 gives 0, 2000, ..., 10000 ms, so six thumbnails;
    // skips of 1000 and 1000 with -ms 4000 give 1000, 5000 and 9000 ms, so three; twelve
    // thumbnails take two digits, clip01.jpg to clip12.jpg.
    const QList<FilesCase> cases = {
        {"thumbs 12 into a folder", {"-thumbs", "12", "{video}", "{out}"}, "out", numbered(12, 2)},
        {"slash switch, any case", {"/THUMBS", "3", "{video}"}, "v", numbered(3, 1)},
        {"usable thumbs beats ms", {"-ms", "1000", "-thumbs", "5", "{video}"}, "v", numbered(5, 1)},
        {"unusable thumbs gives 0, ms applies", {"-thumbs", "x", "-ms", "2000", "{video}"}, "v", numbered(6, 1)},
        {"one thumbnail carries no number", {"-thumbs", "1", "{video}"}, "v", {"clip.jpg"}},
        {"skips narrow the span", {"-skipfront", "1000", "-skipback", "1000", "-ms", "4000", "{video}"}, "v",
         numbered(3, 1)},
    };
    for (const FilesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are emptied before each case, so files left by an earlier case are never
        // counted against this one.
        for (const QString& folder : {QStringLiteral("v"), QStringLiteral("out")})
            for (const QString& name : jpegsIn(path(folder)))
                QFile::remove(path(folder + QLatin1Char('/') + name));
        QStringList args;
        // The placeholders are replaced by paths inside the test's temporary folder, since the
        // table cannot know that folder when it is built.
        for (QString arg : c.args)
            args << arg.replace(QStringLiteral("{video}"), video()).replace(QStringLiteral("{out}"), path(QStringLiteral("out")));
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
        // "v" is the video's own folder, where thumbnails go when no output folder is given.
        EXPECT_EQ(jpegsIn(path(QString::fromLatin1(c.folder))), c.files);
        EXPECT_GT(outcome.duration(), 10000) << outcome.out.toStdString();  // the mp3 track ends a little later
    }
}

TEST_F(CommandLineProcess, EveryConsoleLineIsEchoedAndThePositionsAreExact)
{
    const Outcome outcome = run({"-thumbs", "x", "-ms", "2000", video(), path(QStringLiteral("out"))});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.startsWith(QStringLiteral("Starting...\n"))) << outcome.out.toStdString();
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("Creating Thumbnail: ") + path(QStringLiteral("out/clip6.jpg")) + '\n'));
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("\ndone\nDuration: "))) << outcome.out.toStdString();
    // The one-time video-mode hint went to standard error instead of waiting for an answer.
    EXPECT_TRUE(outcome.err.contains(QStringLiteral("If no video displays, try changing the Video Mode"))) << outcome.err.toStdString();
    // The printed duration is read back rather than assumed, because the last thumbnail's frame
    // depends on it.
    const int64_t duration = outcome.duration();
    ASSERT_GT(duration, 10000);
    // One every 2,000 ms from the first frame; the last seek stops 100 ms before the end.
    const QList<int64_t> frames = {0, 50, 100, 150, 200, (duration - 100) * 25 / 1000};
    // Frames follow time * 25 / 1000, so 2000 ms is frame 50; with a duration of 10040 the sixth
    // lands at 9940 ms, frame 248.
    for (int n = 1; n <= frames.size(); ++n) {
        const QImage thumb = thumbs::readJpeg(path(QStringLiteral("out/clip%1.jpg").arg(n)));
        EXPECT_EQ(framepattern::readFrameNumber(thumb), frames[n - 1]) << "thumbnail " << n;
    }
}

// Skips that leave nothing of the video never run backwards: one thumbnail where the front skip stopped.
TEST_F(CommandLineProcess, SkipsBeyondTheVideoGiveOneThumbnailAtTheClampedFront)
{
    struct Case {
        QStringList args;
        int64_t frame;  // -1: 100 ms before the end
    };
    // In the second and third rows the skips leave no span, and the single thumbnail is expected
    // at the front skip: 6000 ms is frame 150.
    const QList<Case> cases = {
        {{"-thumbs", "3", "-skipfront", "20000"}, -1},
        {{"-thumbs", "3", "-skipfront", "6000", "-skipback", "6000"}, 150},
        {{"-ms", "1000", "-skipfront", "6000", "-skipback", "6000"}, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        for (const QString& name : jpegsIn(path(QStringLiteral("out"))))
            QFile::remove(path(QStringLiteral("out/") + name));
        const Outcome outcome = run(c.args + QStringList{video(), path(QStringLiteral("out"))});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.out.toStdString();
        ASSERT_EQ(jpegsIn(path(QStringLiteral("out"))), QStringList{"clip.jpg"});
        // With -skipfront 20000 the front lies past the end, so the expected frame comes from the
        // clamp to 100 ms before the end.
        const int64_t frame = c.frame >= 0 ? c.frame : (outcome.duration() - 100) * 25 / 1000;
        EXPECT_EQ(framepattern::readFrameNumber(thumbs::readJpeg(path(QStringLiteral("out/clip.jpg")))), frame);
    }
}

TEST_F(CommandLineProcess, TheSavedIntervalAppliesWhenTheArgumentsGiveNone)
{
    struct Case {
        const char* name;
        QByteArray ini;  // empty: no settings file at all
        int count;
    };
    // With no settings, 500 ms steps over 0 to 10000 ms give 21 thumbnails; 2500 ms gives 0, 2500,
    // 5000, 7500 and 10000, so five; the lower-case mode is expected to be read as a count of 4.
    const QList<Case> cases = {
        {"no settings file: every 500 ms", {}, 21},
        {"thumb count 0 gives 10", "[Setup]\nAutoThumbBy=ThumbCount\nAutoThumbByValue=0\n", 10},
        {"saved interval", "[Setup]\nAutoThumbBy=Milliseconds\nAutoThumbByValue=2500\n", 5},
        {"mode compared exactly", "[Setup]\nAutoThumbBy=milliseconds\nAutoThumbByValue=4\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : jpegsIn(path(QStringLiteral("out"))))
            QFile::remove(path(QStringLiteral("out/") + name));
        // The settings file is removed first, because writeSettings is skipped when a row's text
        // is empty and the previous row's file would otherwise remain.
        QFile::remove(ini());
        if (!c.ini.isEmpty())
            writeSettings(c.ini);
        const Outcome outcome = run({video(), path(QStringLiteral("out"))});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
        // Ten or more thumbnails take two-digit numbers in their names, fewer take one.
        EXPECT_EQ(jpegsIn(path(QStringLiteral("out"))), numbered(c.count, c.count >= 10 ? 2 : 1));
    }
}

TEST_F(CommandLineProcess, NoUsableVideoMeansNoRunExitTwoAndAReason)
{
    QFile text(path(QStringLiteral("v/notes.avi")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a video at all");
    text.close();
    // Each row names no usable video: a missing file, a text file named .avi, a folder, or a
    // number standing where the video should be.
    const QList<QStringList> cases = {
        {video(), "-thumbs", "5"},  // the last argument, 5, is taken as the video
        {"-thumbs", "5", path(QStringLiteral("v/missing.avi"))},
        {path(QStringLiteral("out"))},  // a folder alone names no video
        {"-thumbs", "5", path(QStringLiteral("v/notes.avi"))},
        {"-thumbs", "5", path(QStringLiteral("v"))  + "/", path(QStringLiteral("out"))},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_TRUE(outcome.err.contains(QStringLiteral("no run"))) << outcome.err.toStdString();
        // No "Duration" line shows that the run never began, not that it began and failed.
        EXPECT_FALSE(outcome.out.contains(QStringLiteral("Duration")));
        EXPECT_TRUE(jpegsIn(path(QStringLiteral("v"))).isEmpty());
        EXPECT_TRUE(jpegsIn(path(QStringLiteral("out"))).isEmpty());
    }
}

TEST_F(CommandLineProcess, AFailedSaveExitsOneWithTheErrorLineOnStandardOutput)
{
    // A folder where the second thumbnail should go: its save fails and ends the video.
    ASSERT_TRUE(QDir(path(QStringLiteral("out"))).mkpath(QStringLiteral("clip2.jpg")));
    // The folder at clip2.jpg makes the second save fail, so the run is expected to stop that
    // video after clip1.jpg yet still print its duration and exit with 1.
    const Outcome outcome = run({"-thumbs", "3", video(), path(QStringLiteral("out"))});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.out.contains(QLatin1Char('\n') + video() + QStringLiteral(": "))) << outcome.out.toStdString();
    EXPECT_GT(outcome.duration(), 10000);
    EXPECT_EQ(jpegsIn(path(QStringLiteral("out"))), QStringList{"clip1.jpg"});
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("out/clip2.jpg"))).isDir());
}

TEST_F(CommandLineProcess, ABareVideoNameWritesIntoTheCurrentFolder)
{
    // The run's working folder is v, so a bare name resolves there and the thumbnails are written
    // beside it.
    const Outcome outcome = run({"-thumbs", "2", "clip.avi"}, path(QStringLiteral("v")));
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_EQ(jpegsIn(path(QStringLiteral("v"))), numbered(2, 1));
    // A bare name has no folder part; this checks that the empty folder was not taken as the root.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/clip1.jpg")));
}

TEST_F(CommandLineProcess, HelpPrintsTheUsageAndRunsNothing)
{
    // The last row puts -h among other arguments and a real video; help still wins, and nothing is
    // made.
    for (const QStringList& args : QList<QStringList>{{"--help"}, {"-h"}, {"/?"}, {"-thumbs", "3", "-h", video()}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_TRUE(outcome.out.startsWith(QStringLiteral("Usage: skorrel"))) << outcome.out.toStdString();
        EXPECT_TRUE(jpegsIn(path(QStringLiteral("v"))).isEmpty());
    }
}

}  // namespace
