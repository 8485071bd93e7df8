// The thumbnail session on its own: a headless player under a QGuiApplication, the grabbed frame and
// the thumbnail settings as a value, with no widget anywhere.
#include "ReportedMessages.h"
#include "core/uLibPivex.h"
#include "fixtures/FramePattern.h"
#include "fixtures/NotDvds.h"
#include "session/OpenProblems.h"
#include "session/ThumbnailSession.h"
#include "support/TestEnv.h"
#include "thumbs/JpegIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A box the picture keeps whole: no trim, no crop.
session::ThumbnailSettings wholePicture()
{
    // Only trim and crop change; every other setting keeps its default.
    session::ThumbnailSettings settings;
    settings.trim = false;
    settings.crop = false;
    return settings;
}

// Members are built in order: `messages` takes the message route before the session exists and is
// destroyed after it, so it catches everything the session reports.
class ThumbnailSessionTest : public ::testing::Test {
protected:
    // A test cannot go on without its output folder, so failing to create it stops the test here.
    void SetUp() override { ASSERT_TRUE(out.isValid()); }
    QString outFile(const QString& name) const { return out.filePath(name); }

    ReportedMessages messages;
    session::ThumbnailSession thumbnails;
    QTemporaryDir out;
};

TEST_F(ThumbnailSessionTest, RunsWithoutAnyWidget)
{
    // The application object is a QGuiApplication, so the session runs here with no QApplication
    // behind it.
    EXPECT_STREQ(QCoreApplication::instance()->metaObject()->className(), "QGuiApplication");
    thumbnails.setSettings(wholePicture());
    ASSERT_TRUE(thumbnails.OpenVideoFile(testenv::fixture(QStringLiteral("h264.mp4"))));
    ASSERT_TRUE(thumbnails.TakeSnapshot());
    ASSERT_TRUE(thumbnails.SaveThumb(outFile(QStringLiteral("one.jpg"))));
    EXPECT_EQ(framepattern::readFrameNumber(thumbs::readJpeg(outFile(QStringLiteral("one.jpg")))), 0);
    EXPECT_TRUE(messages.lines.isEmpty()) << messages.lines.join('\n').toStdString();
}

struct ExactCase {
    const char* clip;
    int64_t skipMs;  // from the start; the frame is the one whose 40 ms interval holds it
};

// Every move lands on the exact frame, forward within a group of pictures, across groups and back.
TEST_F(ThumbnailSessionTest, EachSkipShowsTheFrameItsTimeSays)
{
    for (const ExactCase& c : {ExactCase{"divx.avi", 1300}, ExactCase{"h264_bframes.mkv", 4210},
                               ExactCase{"mpeg2.mpg", 7020}, ExactCase{"wmv2.asf", 2500}, ExactCase{"h264_bframes.ts", 6000}}) {
        SCOPED_TRACE(c.clip);
        ASSERT_TRUE(thumbnails.OpenVideoFile(testenv::fixture(QString::fromLatin1(c.clip))));
        int64_t at = 0;
        // Forward by skipMs, then 35 ms more, then back half of skipMs; for divx.avi `at` reaches
        // 1300, 1335 and 685 ms, so the expected frames are 32, 33 and 17 after truncation.
        for (const int64_t move : {c.skipMs, int64_t(35), -c.skipMs / 2}) {
            // Any outcome but Failed is accepted; the second argument is 0 throughout.
            ASSERT_NE(thumbnails.SkipMilliseconds(move, 0), media::SkipResult::Failed);
            // The test expects each skip to count from where the last one left off, so `at` sums
            // the moves.
            at += move;
            ASSERT_TRUE(thumbnails.TakeSnapshot());
            EXPECT_EQ(framepattern::readFrameNumber(thumbnails.fullFrame()), at * 25 / 1000) << "at " << at << " ms";
            EXPECT_EQ(thumbnails.fullFrame().format(), QImage::Format_BGR888);
        }
    }
}

TEST_F(ThumbnailSessionTest, ItsSignalsTellAWindowWhatItDid)
{
    QSignalSpy opened(&thumbnails, &session::ThumbnailSession::videoOpened);
    QSignalSpy shown(&thumbnails, &session::ThumbnailSession::frameShown);
    QSignalSpy saved(&thumbnails, &session::ThumbnailSession::thumbnailSaved);
    ASSERT_TRUE(thumbnails.OpenVideoFile(testenv::fixture(QStringLiteral("divx.avi"))));
    ASSERT_EQ(opened.count(), 1);
    // videoOpened carries the video size as argument 1 and the duration as argument 2.
    EXPECT_EQ(opened[0][1].toSize(), thumbnails.player().videoSize());
    EXPECT_EQ(opened[0][2].toLongLong(), thumbnails.GetDuration());
    ASSERT_EQ(thumbnails.SkipMilliseconds(2000, 0), media::SkipResult::Moved);
    ASSERT_EQ(shown.count(), 2);  // the first frame, then the one at 2 s
    EXPECT_EQ(shown[1][1].toLongLong(), 2000);
    // 2000 ms at 25 frames a second is frame 50.
    EXPECT_EQ(framepattern::readFrameNumber(shown[1][0].value<QImage>()), 50);
    ASSERT_TRUE(thumbnails.TakeSnapshot());
    ASSERT_TRUE(thumbnails.SaveThumb(outFile(QStringLiteral("two.jpg"))));
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved[0][0].toString(), outFile(QStringLiteral("two.jpg")));
}

struct BoxCase {
    // Empty means no width was given.
    std::optional<int> width;
    QSize video;
    int expected;
};

// The box is kept as given and limited by each video it is used on, as the edit boxes limit it.
TEST(ThumbnailSettingsTest, TheBoxFitsEachVideo)
{
    // Expected widths: 250 stays; on a 640-wide video 5000 is limited to 1280 and 5 is raised to
    // 10; with no width a 641-wide video gives 320; on an empty size 20000 gives 10000 and no
    // width gives 10.
    for (const BoxCase& c : {BoxCase{250, {640, 360}, 250}, BoxCase{5000, {640, 360}, 1280}, BoxCase{5, {640, 360}, 10},
                             BoxCase{std::nullopt, {641, 480}, 320}, BoxCase{20000, {}, 10000},
                             BoxCase{std::nullopt, {}, 10}}) {
        session::ThumbnailSettings settings;
        settings.boxWidth = c.width;
        // Only the width of the box is checked; a failure names the width given, -1 for none, and
        // the video's width.
        EXPECT_EQ(settings.boxFor(c.video).width(), c.expected) << c.width.value_or(-1) << " on " << c.video.width();
    }
}

// The settings are a value: the next thumbnail takes the box, filter, shaping and quality set now.
TEST_F(ThumbnailSessionTest, TheSettingsValueShapesTheNextThumbnail)
{
    ASSERT_TRUE(thumbnails.OpenVideoFile(testenv::fixture(QStringLiteral("size_320x240.avi"))));
    // One snapshot is taken; each save below shapes it again with the settings set just before.
    ASSERT_TRUE(thumbnails.TakeSnapshot());
    session::ThumbnailSettings settings = wholePicture();
    settings.boxWidth = 100;
    settings.boxHeight = 100;
    settings.crop = true;
    settings.jpegQuality = 95;
    thumbnails.setSettings(settings);
    // Same box and picture, quality 95 here and 20 next, so only the JPEG quality separates the
    // two file sizes compared below.
    ASSERT_TRUE(thumbnails.SaveThumb(outFile(QStringLiteral("fine.jpg"))));
    settings.jpegQuality = 20;
    thumbnails.setSettings(settings);
    ASSERT_TRUE(thumbnails.SaveThumb(outFile(QStringLiteral("coarse.jpg"))));
    settings.boxWidth = 5000;  // limited to twice the video's width
    settings.crop = false;
    thumbnails.setSettings(settings);
    ASSERT_TRUE(thumbnails.SaveThumb(outFile(QStringLiteral("wide.jpg"))));

    EXPECT_EQ(thumbs::readJpeg(outFile(QStringLiteral("fine.jpg"))).size(), QSize(100, 100));
    EXPECT_GT(QFileInfo(outFile(QStringLiteral("fine.jpg"))).size(), QFileInfo(outFile(QStringLiteral("coarse.jpg"))).size());
    // 5000 becomes 640 for this 320-pixel-wide video, and the height stays 100.
    EXPECT_EQ(thumbnails.thumbnailBox(), QSize(640, 100));
    // Without crop the 320 x 240 picture fits the 640 x 100 box by its height: 100 * 320 / 240 =
    // 133.3, so 133 x 100.
    EXPECT_EQ(thumbs::readJpeg(outFile(QStringLiteral("wide.jpg"))).size(), QSize(133, 100));
}

TEST_F(ThumbnailSessionTest, ATextWatermarkIsDrawnWithoutAWindow)
{
    thumbnails.setSettings(wholePicture());
    ASSERT_TRUE(thumbnails.OpenVideoFile(testenv::fixture(QStringLiteral("size_320x240.avi"))));
    ASSERT_TRUE(thumbnails.TakeSnapshot());
    ASSERT_TRUE(thumbnails.SaveThumb(outFile(QStringLiteral("plain.jpg"))));
    // The watermark is changed in place through the returned reference, and the next save draws it
    // over the same snapshot.
    TWatermark& mark = thumbnails.watermark();
    mark.WatermarkType = TWatermark::TypeText;
    mark.Lines = {QStringLiteral("MARK")};
    mark.FontColor = Qt::white;
    mark.Transparency = 0;
    mark.Font.setPointSize(30);
    mark.MeasureText();
    mark.ResetOffsets();
    ASSERT_TRUE(thumbnails.SaveThumb(outFile(QStringLiteral("marked.jpg"))));
    const QImage plain = thumbs::readJpeg(outFile(QStringLiteral("plain.jpg")));
    const QImage marked = thumbs::readJpeg(outFile(QStringLiteral("marked.jpg")));
    // Both files come from the same snapshot and settings, so the difference the test expects is
    // the mark.
    ASSERT_EQ(plain.size(), marked.size());
    EXPECT_NE(plain, marked);
    EXPECT_GT(mark.TextWidth, 0);
}

// Each failure says why through the message route and returns false; nothing half-written remains.
TEST_F(ThumbnailSessionTest, FailuresAreReportedAndLeaveNothingBehind)
{
    EXPECT_FALSE(thumbnails.OpenVideoFile(outFile(QStringLiteral("missing.avi"))));
    EXPECT_TRUE(messages.lines.join('\n').contains(QStringLiteral("Install compatible codecs"))) << messages.lines.join('\n').toStdString();

    // The lines are cleared before each part, so each check sees only that part's messages.
    messages.lines.clear();
    // A sound-only file opens, but grabbing a frame from it fails and leaves the full frame empty.
    ASSERT_TRUE(thumbnails.OpenVideoFile(testenv::fixture(QStringLiteral("audio.wav"))));
    EXPECT_FALSE(thumbnails.TakeSnapshot());
    EXPECT_EQ(messages.lines, QStringList{QStringLiteral("Unable to grab a snapshot: the file has no video, only sound.")});
    EXPECT_TRUE(thumbnails.fullFrame().isNull());

    messages.lines.clear();
    ASSERT_TRUE(thumbnails.OpenVideoFile(testenv::fixture(QStringLiteral("divx.avi"))));
    ASSERT_TRUE(thumbnails.TakeSnapshot());
    // A plain file named blocker makes blocker/thumb.jpg unwritable, since its folder would be a
    // file.
    QFile blocker(outFile(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(thumbnails.SaveThumb(outFile(QStringLiteral("blocker/thumb.jpg"))));
    ASSERT_EQ(messages.lines.size(), 1);
    EXPECT_TRUE(messages.lines[0].endsWith(QStringLiteral("Make sure the folder or disk is not read only."))) << messages.lines[0].toStdString();
    // Hidden files are listed too, so a leftover temporary file beside blocker would fail the
    // check.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("blocker")});
}

TEST(DvdProblemsTest, EachProblemHasItsOwnText)
{
    using Problem = media::DvdPlayback::Problem;
    // The comparison is exact, so the carriage returns in the RenderFailed text must match too.
    const std::pair<Problem, QString> texts[] = {
        {Problem::VolumeInvalid, "The specified DVD volume to be played does not exist."},
        {Problem::VolumeUnknown, "No DVD volume is specified or isn't found."},
        {Problem::StreamsFailed, "Can't render one or more stream."},
        {Problem::RenderFailed, "Some basic error occurred in building the graph.\r"
                                "Possibilities include the DVD Navigator filter or the video or audio renderer not instantiating,\r"
                                "a trivial connection or pin enumeration failing, or none of the streams rendering."},
        {Problem::DecodersMissing, "There isn't enough hardware or software decoders to decode all streams."},
        {Problem::InvalidArgument, "Invalid Argument."},
    };
    for (const auto& [problem, text] : texts)
        EXPECT_EQ(session::dvdProblemText(problem), text);
}

// A DVD that cannot play opens (as the design has it) and tells why.
TEST_F(ThumbnailSessionTest, ADvdThatCannotPlayIsReportedThroughTheMessageRoute)
{
    using Problem = media::DvdPlayback::Problem;
    // The VIDEO_TS.IFO path names a file that is never created.
    const std::pair<QString, Problem> cases[] = {
        {notdvds::folder(out.path()), Problem::InvalidArgument},
        {outFile(QStringLiteral("VIDEO_TS.IFO")), Problem::VolumeInvalid},
        {notdvds::textFile(out.path()), Problem::VolumeUnknown},
    };
    for (const auto& [path, problem] : cases) {
        // The fixture's messages serve every case, so they are cleared before each open.
        messages.lines.clear();
        // Whether the open returns true is not checked, only the single line it reports.
        thumbnails.OpenVideoFile(path);
        EXPECT_EQ(messages.lines, QStringList{session::dvdProblemText(problem)}) << path.toStdString();
    }
}

}  // namespace
