// skorrel -sheet as a script runs it: one contact sheet per video, its tiles the frames -thumbs would
// take (or the scene changes), written by the rules thumbnails keep.
#include "CommandLineProcessFixture.h"
#include "fixtures/FramePattern.h"
#include "media/VideoSummary.h"
#include "session/ContactSheetMaker.h"
#include "thumbs/JpegIO.h"

#include <QFileInfo>
#include <memory>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tiles 400 pixels wide and untrimmed, so the frame numbers stay clear of the time codes.
constexpr int kTileWidth = 400;

class CommandLineSheet : public CommandLineProcess {
protected:
    void SetUp() override
    {
        CommandLineProcess::SetUp();
        writeSettings("[Setup]\nTrimthumb=0\nThumbWidth=400\nShowRenderMessage=0\n");
    }

    QString copyClip(const char* fixture, const QString& name)
    {
        const QString copy = path(name);
        EXPECT_TRUE(QFile::copy(testenv::fixture(QString::fromLatin1(fixture)), copy)) << name.toStdString();
        return copy;
    }

    // The frame number of every cell of the sheet `file` of `video` (shown at `videoSize`), row after
    // row, read in `patternShare` of the tile's width and height from its top left; -1 for a cell
    // without a tile.
    static std::vector<int> tileNumbers(const QString& file, const QString& video, int64_t durationMs, QSize videoSize,
                                        int columns, int rows, double patternShare = 1.0)
    {
        const QImage sheet = thumbs::readJpeg(file);
        const QSize tile(kTileWidth, kTileWidth * videoSize.height() / videoSize.width());
        const QStringList header = session::sheetHeader(video, durationMs, videoSize, media::summarizeVideo(video));
        const thumbs::SheetLayout layout = thumbs::layoutSheet(header, tile, columns, rows, thumbs::SheetStyle());
        EXPECT_EQ(sheet.size(), layout.size) << file.toStdString();
        std::vector<int> numbers;
        const QSize pattern(qRound(tile.width() * patternShare), qRound(tile.height() * patternShare));
        for (int i = 0; i < columns * rows; ++i)
            numbers.push_back(framepattern::readFrameNumber(sheet, QRect(layout.cellRect(i).topLeft(), pattern)));
        return numbers;
    }
};

TEST_F(CommandLineSheet, TheTilesAreTheFramesThumbsWouldTake)
{
    const Outcome outcome = run({"-sheet", "3x2", video(), path("out")});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out.toStdString() << outcome.err.toStdString();
    const QString sheet = path("out/clip_sheet.jpg");
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("Creating Contact Sheet: ") + sheet)) << outcome.out.toStdString();
    EXPECT_EQ(jpegsIn(path("out")), QStringList{"clip_sheet.jpg"});
    // -thumbs 6 over the video: every 2 s, the last 100 ms before the end (its sound runs a little longer).
    const int last = int((outcome.duration() - 100) * 25 / 1000);
    EXPECT_EQ(tileNumbers(sheet, video(), outcome.duration(), {640, 480}, 3, 2), (std::vector<int>{0, 50, 100, 150, 200, last}));
}

struct ClipCase {
    const char* clip;
    QStringList options;
    QSize videoSize;
    int columns;
    int rows;
    double patternShare;  // of the picture, from its top left
    std::vector<int> frames;
};

TEST_F(CommandLineSheet, ShortClipsSceneChangesAndASingleKeyframe)
{
    const std::vector<ClipCase> cases = {
        // 200 ms: tiles at 0, 40, 80 and the end margin's 100 ms, as -thumbs 6 takes them.
        {"five_frames.mkv", {"-sheet", "3x2"}, {320, 240}, 3, 2, 1.0, {0, 1, 2, 2, -1, -1}},
        // Cuts at 3.0, 7.0 and 9.6 s among keyframes every second.
        {"scene_cuts.mkv", {"-sheet", "2x2", "-scenes"}, {320, 240}, 2, 2, 0.25, {0, 75, 175, 240}},
        // No keyframe after the first: the even positions fill the sheet.
        {"one_keyframe.mkv", {"-scenes", "-sheet", "2x2"}, {320, 240}, 2, 2, 0.25, {0, 33, 66, 97}},
    };
    for (const ClipCase& c : cases) {
        const QString video = copyClip(c.clip, QStringLiteral("v/") + QString::fromLatin1(c.clip));
        const Outcome outcome = run(c.options + QStringList{video, path("out")});
        ASSERT_EQ(outcome.exitCode, 0) << c.clip << outcome.out.toStdString() << outcome.err.toStdString();
        const QString sheet = path("out/") + QFileInfo(video).completeBaseName() + QStringLiteral("_sheet.jpg");
        EXPECT_EQ(tileNumbers(sheet, video, outcome.duration(), c.videoSize, c.columns, c.rows, c.patternShare), c.frames) << c.clip;
    }
}

// A name with characters a shell or a template would read otherwise is the sheet's name as it is.
TEST_F(CommandLineSheet, AnOddNameIsKeptAsItIs)
{
    const QString odd = path(QStringLiteral("v/a *?\\b [1].avi"));
    ASSERT_TRUE(QFile::rename(video(), odd));
    const Outcome outcome = run({"-sheet", "1x1", odd});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out.toStdString() << outcome.err.toStdString();
    EXPECT_EQ(framepattern::readFrameNumber(thumbs::readJpeg(path(QStringLiteral("v/a *?\\b [1]_sheet.jpg")))), 0);
}

// The sheet's name is a video of the run: that video's sheet is left out, the file stays as it was,
// the other video's sheet is made.
TEST_F(CommandLineSheet, ASheetNeverReplacesAVideoOfTheRun)
{
    const QString other = copyClip("divx.avi", QStringLiteral("v/clip_sheet.jpg"));
    const QByteArray bytes = [&] { QFile f(other); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const Outcome outcome = run({"-sheet", "2x2", video(), other});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.out.contains(video() + QStringLiteral(": left out: "))) << outcome.out.toStdString();
    QFile after(other);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    EXPECT_TRUE(QFileInfo::exists(path("v/clip_sheet_sheet.jpg")));
}

// A link at the sheet's name that leads to the video is replaced, not followed: the video stays whole.
TEST_F(CommandLineSheet, ALinkAtTheSheetsNameIsReplacedNotFollowed)
{
    const qint64 size = QFileInfo(video()).size();
    ASSERT_EQ(::symlink("clip.avi", QFile::encodeName(path("v/clip_sheet.jpg")).constData()), 0);
    const Outcome outcome = run({"-sheet", "2x1", video()});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out.toStdString();
    EXPECT_EQ(QFileInfo(video()).size(), size);
    EXPECT_FALSE(QFileInfo(path("v/clip_sheet.jpg")).isSymLink());
    EXPECT_EQ(thumbs::readJpeg(path("v/clip_sheet.jpg")).isNull(), false);
}

// For a user who may not write it, an existing read-only sheet is not replaced (root could; so the
// run is an ordinary user's).
TEST_F(CommandLineSheet, AReadOnlySheetIsNotReplacedForAnOrdinaryUser)
{
    for (const QString& folder : {dir.path(), path("v"), path("out")})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    QFile kept(path("out/clip_sheet.jpg"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();
    ASSERT_EQ(::chmod(QFile::encodeName(kept.fileName()).constData(), 0444), 0);
    const QStringList asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups", testenv::skorrelBinary()};
    const Outcome outcome = runProgram(QStringLiteral("setpriv"), asNobody + QStringList{"-sheet", "2x2", video(), path("out")});
    EXPECT_EQ(outcome.exitCode, 1) << outcome.out.toStdString() << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("left out: Unable to write to"))) << outcome.out.toStdString();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
}

// A file cut in half whose index promises 10 s: the pictures end at 3.48 s, the error line says so,
// and the tiles before the cut make the sheet.
TEST_F(CommandLineSheet, ACutFileGivesTheTilesBeforeTheCut)
{
    const QString cut = copyClip("cut_faststart.mp4", QStringLiteral("v/cut.mp4"));
    const Outcome outcome = run({"-sheet", "3x2", cut, path("out")});
    EXPECT_EQ(outcome.exitCode, 1) << outcome.out.toStdString() << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.contains(cut + QStringLiteral(": The video ends at 3480 ms"))) << outcome.out.toStdString();
    EXPECT_EQ(tileNumbers(path("out/cut_sheet.jpg"), cut, outcome.duration(), {320, 240}, 3, 2),
              (std::vector<int>{0, 50, -1, -1, -1, -1}));
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"cut_sheet.jpg"}) << "no temporary file";
}

// A disk that fills up while the sheet is written: an error line, and the sheet already there (its
// planned name, so it would be replaced) stays whole, with nothing left beside it.
TEST_F(CommandLineSheet, AFullDiskLosesNothing)
{
    const QString full = path(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(full));
    if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", full}) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::unique_ptr<const QString, void (*)(const QString*)> mounted(
        &full, [](const QString* folder) { QProcess::execute(QStringLiteral("umount"), {*folder}); });
    {
        QFile old(full + QStringLiteral("/clip_sheet.jpg"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the sheet of an earlier run");
        old.close();  // on the disk before the filler takes the rest
        QFile filler(full + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        while (filler.write(QByteArray(4096, 'x')) == 4096 && filler.flush()) {
        }
    }
    const Outcome outcome = run({"-sheet", "3x3", video(), full});
    QFile old(full + QStringLiteral("/clip_sheet.jpg"));
    EXPECT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray kept = old.readAll();
    const QStringList left = QDir(full).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.out.toStdString();
    EXPECT_TRUE(outcome.out.contains(video() + QStringLiteral(": Error saving file: "))) << outcome.out.toStdString();
    EXPECT_EQ(kept, QByteArray("the sheet of an earlier run"));
    EXPECT_EQ(left, (QStringList{"clip_sheet.jpg", "filler"}));
}

// A signal ends the run between two sheets: the status says which, every sheet written is whole and
// no temporary file is left.
TEST_F(CommandLineSheet, ASignalStopsTheRunBetweenSheets)
{
    constexpr int kVideos = 30;
    QStringList args{"-sheet", "3x3"};
    for (int i = 0; i < kVideos; ++i)
        args << copyClip("divx.avi", QStringLiteral("v/clip%1.avi").arg(i, 2, 10, QLatin1Char('0')));
    args << path("out");
    QProcess process;
    ASSERT_TRUE(startUntil(process, args, "Creating Contact Sheet"));
    ASSERT_EQ(::kill(pid_t(process.processId()), SIGTERM), 0);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 128 + SIGTERM);
    const QStringList left = QDir(path("out")).entryList(QDir::Files | QDir::Hidden);
    EXPECT_LT(left.size(), kVideos);
    for (const QString& name : left) {
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << "a temporary file is left: " << name.toStdString();
        EXPECT_FALSE(thumbs::readJpeg(path("out/") + name).isNull()) << name.toStdString();
    }
}

}  // namespace
