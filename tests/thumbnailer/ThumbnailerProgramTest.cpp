// The installed thumbnailer as a file manager runs it: a separate process, no display, a PNG out.
#include "fixtures/Combing.h"
#include "fixtures/FramePattern.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct ProgramRun {
    int status = -1;
    QString errors;
};

// Without DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM: the program must need none of them.
ProgramRun runThumbnailer(const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(SKORREL_THUMBNAILER), args);
    if (!process.waitForFinished(120'000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Share of pixels that are dark (all channels under 60) and bright (one over 200).
std::pair<double, double> darkAndBright(const QImage& picture)
{
    int dark = 0;
    int bright = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            dark += qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
            bright += qMax(qRed(p), qMax(qGreen(p), qBlue(p))) > 200;
        }
    const double n = double(picture.width()) * picture.height();
    return {dark / n, bright / n};
}

double rowBrightness(const QImage& picture, int y)
{
    double sum = 0;
    for (int x = 0; x < picture.width(); ++x)
        sum += qGray(picture.pixel(x, y));
    return sum / picture.width();
}

struct ClipCase {
    const char* clip;
    int size;
    QSize expected;
};

class ThumbnailerOnClips : public ::testing::TestWithParam<ClipCase> {};

// Every clip shows the test scene (colour bars, a moving gradient) in 16:9 once its opening is
// past: the thumbnail is that scene, trimmed to it, at its shape. The trim takes one line more
// than the bars on each side it cuts, so the letterboxed 320 x 180 scene keeps 320 x 178.
TEST_P(ThumbnailerOnClips, WritesTheTrimmedSceneAtItsShape)
{
    const ClipCase& c = GetParam();
    QTemporaryDir dir;
    const QString out = dir.filePath("thumb.png");
    const ProgramRun run = runThumbnailer({"-s", QString::number(c.size), testenv::fixture(c.clip), out});
    ASSERT_EQ(run.status, 0) << qPrintable(run.errors);
    QImage thumbnail(out, "PNG");
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.size(), c.expected);
    const auto [dark, bright] = darkAndBright(thumbnail);
    EXPECT_LT(dark, 0.6) << "mostly black";
    EXPECT_GT(bright, 0.05) << "no bright colour";
    EXPECT_GT(rowBrightness(thumbnail, 0), 30) << "a black bar is left at the top";
    EXPECT_GT(rowBrightness(thumbnail, thumbnail.height() - 1), 30) << "a black bar is left at the bottom";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"thumb.png"}) << "a temporary file is left";
}

// The same 20 s stream, keyframes every second, in each container: the thumbnail is the keyframe a
// tenth of the way in (frame 50), whether the container keeps its index up front, at the end (read on
// the first seek) or not at all. A transport stream has no index: its seek by timestamps may land on
// the next keyframe, a second on, never on the first picture.
TEST(ThumbnailerProgram, TakesTheKeyframeATenthOfTheWayInInEveryContainer)
{
    const struct {
        const char* clip;
        QList<int> frames;
    } cases[] = {{"poster.mkv", {50}}, {"poster_unindexed.mkv", {50}}, {"poster.webm", {50}},
                 {"poster.mp4", {50}}, {"poster.avi", {50}}, {"poster.ts", {50, 75}}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString out = dir.filePath("thumb.png");
        const ProgramRun run = runThumbnailer({"-s", "320", testenv::fixture(c.clip), out});
        ASSERT_EQ(run.status, 0) << c.clip << ": " << qPrintable(run.errors);
        const int frame = framepattern::readFrameNumber(QImage(out, "PNG"));
        EXPECT_TRUE(c.frames.contains(frame)) << c.clip << " shows frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ThumbnailerOnClips,
                         ::testing::Values(ClipCase{"thumb_letterbox.mkv", 256, {256, 142}},
                                           ClipCase{"thumb_black_start.mp4", 128, {128, 72}},
                                           ClipCase{"thumb_white_start.mp4", 256, {256, 144}}));

QRgb meanColour(const QImage& picture, const QRect& area)
{
    long r = 0, g = 0, b = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    const long n = long(area.width()) * area.height();
    return qRgb(int(r / n), int(g / n), int(b / n));
}

int largestDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// A phone's portrait clip, stored turned with a display matrix, comes out upright: its quadrants
// red, green / blue, white as recorded.
TEST(ThumbnailerProgram, TurnsAPhoneClipUpright)
{
    for (const char* clip : {"rotate_90.mp4", "rotate_180.mp4", "rotate_270.mp4"}) {
        QTemporaryDir dir;
        const QString out = dir.filePath("thumb.png");
        const ProgramRun run = runThumbnailer({"-s", "256", testenv::fixture(clip), out});
        ASSERT_EQ(run.status, 0) << clip << ": " << qPrintable(run.errors);
        const QImage thumbnail(out, "PNG");
        ASSERT_EQ(thumbnail.size(), QSize(144, 256)) << clip;
        const struct {
            QRect area;
            QRgb colour;
        } quadrants[] = {{QRect(20, 30, 40, 70), qRgb(255, 0, 0)},
                         {QRect(90, 30, 40, 70), qRgb(0, 255, 0)},
                         {QRect(20, 160, 40, 70), qRgb(0, 0, 255)},
                         {QRect(90, 160, 40, 70), qRgb(255, 255, 255)}};
        for (const auto& quadrant : quadrants) {
            const QRgb got = meanColour(thumbnail, quadrant.area);
            EXPECT_LE(largestDifference(got, quadrant.colour), 12)
                << clip << " at " << quadrant.area.x() << "," << quadrant.area.y();
        }
    }
}

// Anamorphic PAL and NTSC (16:9 in 720 x 576 and 720 x 480) keep their display shape.
TEST(ThumbnailerProgram, KeepsTheDisplayAspectOfNonSquarePixels)
{
    for (const char* clip : {"sar_64_45.mkv", "sar_32_27.mkv"}) {
        QTemporaryDir dir;
        const QString out = dir.filePath("thumb.png");
        const ProgramRun run = runThumbnailer({"-s", "256", testenv::fixture(clip), out});
        ASSERT_EQ(run.status, 0) << clip << ": " << qPrintable(run.errors);
        EXPECT_EQ(QImage(out, "PNG").size(), QSize(256, 144)) << clip;
    }
}

QImage thumbnailOf(const char* clip, int size)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("thumb.png");
    const ProgramRun run = runThumbnailer({"-s", QString::number(size), testenv::fixture(clip), out});
    EXPECT_EQ(run.status, 0) << clip << ": " << qPrintable(run.errors);
    return QImage(out, "PNG");
}

// The middle of patch `index` of the three the colour clips hold side by side.
QRect patchMiddle(const QImage& picture, int index)
{
    const int width = picture.width() / 3;
    return QRect(index * width + width / 4, picture.height() / 4, width / 2, picture.height() / 2);
}

// Patches made in RGB and stored with each matrix and range come back as they were made.
TEST(ThumbnailerProgram, ShowsTheColoursOfEveryMatrixAndRange)
{
    constexpr int kTolerance = 3;
    const QRgb patches[] = {qRgb(200, 40, 40), qRgb(40, 200, 40), qRgb(40, 40, 200)};
    for (const char* clip : {"colour_bt709_720p.mp4", "colour_untagged_720p.mkv", "colour_bt601_480p.mkv",
                             "colour_mjpeg_full.avi", "colour_bt709_10bit.mkv"}) {
        const QImage thumbnail = thumbnailOf(clip, 256);
        ASSERT_FALSE(thumbnail.isNull()) << clip;
        for (int index = 0; index < 3; ++index) {
            const QRgb got = meanColour(thumbnail, patchMiddle(thumbnail, index));
            EXPECT_LE(largestDifference(got, patches[index]), kTolerance)
                << clip << " patch " << index << ": " << qRed(got) << "," << qGreen(got) << "," << qBlue(got);
        }
    }
}

// PQ and HLG patches look as ffmpeg's zscale + tonemap chain shows them (its picture is the
// reference), not as the washed-out or clipped colours of the signal read as SDR.
TEST(ThumbnailerProgram, ToneMapsHdrAsFfmpegsChainDoes)
{
    constexpr int kTolerance = 6;
    for (const char* name : {"hdr_pq", "hdr_hlg"}) {
        const QImage thumbnail = thumbnailOf((std::string(name) + ".mkv").c_str(), 256);
        ASSERT_EQ(thumbnail.size(), QSize(256, 144)) << name;
        const QImage reference(testenv::fixture(QString::fromLatin1(name) + "_reference.png"));
        ASSERT_FALSE(reference.isNull()) << name;
        for (int index = 0; index < 3; ++index) {
            const QRgb got = meanColour(thumbnail, patchMiddle(thumbnail, index));
            const QRgb expected = meanColour(reference, patchMiddle(reference, index));
            EXPECT_LE(largestDifference(got, expected), kTolerance)
                << name << " patch " << index << ": " << qRed(got) << "," << qGreen(got) << "," << qBlue(got) << " against "
                << qRed(expected) << "," << qGreen(expected) << "," << qBlue(expected);
        }
    }
}

// Moving stripes woven into interlaced frames comb; the thumbnail, even at full size, does not
// comb more than the progressive source does.
TEST(ThumbnailerProgram, ShowsInterlacedVideoWithoutCombing)
{
    const QImage progressive = thumbnailOf("interlaced_progressive.mkv", 720);
    const QImage interlaced = thumbnailOf("interlaced_tff.mkv", 720);
    ASSERT_EQ(progressive.size(), QSize(720, 576));
    ASSERT_EQ(interlaced.size(), QSize(720, 576));
    const double source = picturemeasure::combing(progressive);
    EXPECT_LT(picturemeasure::combing(interlaced), 2 * source + 1) << "source " << source;
}

TEST(ThumbnailerProgram, TakesAFileUriWithSpacesAndAccents)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("My Videos"));
    const QString video = dir.filePath(QString::fromUtf8("My Videos/vid\xc3\xa9o #1.mkv"));
    ASSERT_TRUE(QFile::copy(testenv::fixture("thumb_letterbox.mkv"), video));
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(video).toEncoded());
    ASSERT_TRUE(uri.contains("%20")) << qPrintable(uri);
    const QString out = dir.filePath("thumb.png");
    const ProgramRun run = runThumbnailer({"-s", "256", uri, out});
    ASSERT_EQ(run.status, 0) << qPrintable(run.errors);
    EXPECT_EQ(QImage(out, "PNG").size(), QSize(256, 142));
}

struct FailureCase {
    const char* input;  // a fixture; a name in the temporary folder when it starts with '/'; a URI as it is
    const char* output; // in the temporary folder
    int status;
    const char* reason;  // part of the message on standard error
};

class ThumbnailerFailure : public ::testing::TestWithParam<FailureCase> {};

// Whatever goes wrong, nothing is written and the status says so, with a reason on stderr.
TEST_P(ThumbnailerFailure, WritesNothing)
{
    const FailureCase& c = GetParam();
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file-not-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.mkv")).constData(), 0600), 0);  // no writer ever comes
    const QString name = QString::fromUtf8(c.input);
    const QString input = name.startsWith('/') ? dir.path() + name : name.contains("://") ? name : testenv::fixture(name);
    const ProgramRun run = runThumbnailer({"-s", "256", input, dir.filePath(c.output)});
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.reason))) << qPrintable(run.errors);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), (QStringList{"file-not-folder", "pipe.mkv"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ThumbnailerFailure,
                         ::testing::Values(FailureCase{"corrupt.avi", "t.png", 1, ""},
                                           FailureCase{"empty.avi", "t.png", 1, ""},
                                           FailureCase{"truncated.mp4", "t.png", 1, ""},
                                           FailureCase{"audio.wav", "t.png", 1, "has no video"},
                                           FailureCase{"subtitles_only.mkv", "t.png", 1, "has no video"},
                                           FailureCase{"/missing.mp4", "t.png", 1, ""},
                                           FailureCase{"/pipe.mkv", "t.png", 1, "is not a file"},
                                           FailureCase{"h264.mp4", "file-not-folder/t.png", 1, ""},
                                           FailureCase{"http://example.org/a.mp4", "t.png", 2, ""}));

TEST(ThumbnailerProgram, NeverReplacesTheVideoItReads)
{
    QTemporaryDir dir;
    const QString video = dir.filePath("clip.mkv");
    ASSERT_TRUE(QFile::copy(testenv::fixture("thumb_letterbox.mkv"), video));
    const qint64 size = QFileInfo(video).size();
    const ProgramRun run = runThumbnailer({"-s", "256", video, video});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(QFileInfo(video).size(), size);
}

}  // namespace
