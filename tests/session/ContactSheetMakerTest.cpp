// Contact sheets of a session's video: every tile is the exact frame at its time, the header says
// what the file holds, the sheet is written as a thumbnail is; and the scene changes found from
// keyframes alone.
#include "ReportedMessages.h"
#include "core/uLibPivex.h"
#include "fixtures/FramePattern.h"
#include "session/ContactSheetMaker.h"
#include "session/SceneTimes.h"
#include "session/ThumbnailSession.h"
#include "support/TestEnv.h"
#include "thumbs/JpegIO.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tiles 400 pixels wide, untrimmed: the pattern's cells stay clear of the time code.
constexpr int kTileWidth = 400;

// Each test opens one video in a ThumbnailSession set to untrimmed 400-pixel boxes;
// ReportedMessages gathers the message lines reported meanwhile, so a test can require none or
// read the last one.
class ContactSheetMakerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary output folder must exist before any sheet is saved into it.
        ASSERT_TRUE(out.isValid());
        session::ThumbnailSettings settings;
        settings.boxWidth = kTileWidth;
        settings.trim = false;
        thumbnails.setSettings(settings);
    }

    // The frame number each tile of `sheet` shows in `pattern` at its top left (the whole tile when
    // empty), row after row; -1 for an empty cell.
    std::vector<int> tileNumbers(const QImage& sheet, const QString& video, QSize tile, int columns, int rows,
                                 QSize pattern = QSize())
    {
        // Rebuilds the header the maker draws from the open video, so layoutSheet gives the same
        // cell rectangles; a header of another height would shift every cell.
        const QStringList header = session::sheetHeader(video, thumbnails.player().durationMs(), thumbnails.player().videoSize(),
                                                        media::summarizeVideo(video));
        const thumbs::SheetLayout layout = thumbs::layoutSheet(header, tile, columns, rows, style);
        // A sheet of another size means the layout differs, and the cell positions read below
        // would be wrong.
        EXPECT_EQ(sheet.size(), layout.size);
        std::vector<int> numbers;
        for (int i = 0; i < columns * rows; ++i)
            numbers.push_back(framepattern::readFrameNumber(sheet, QRect(layout.cellRect(i).topLeft(), pattern.isEmpty() ? tile : pattern)));
        return numbers;
    }

    ReportedMessages messages;
    session::ThumbnailSession thumbnails;
    thumbs::SheetStyle style;
    QTemporaryDir out;
};

TEST_F(ContactSheetMakerTest, EachTileIsTheExactFrameAtItsTime)
{
    const QString video = testenv::fixture(QStringLiteral("h264_bframes.mkv"));  // 640 x 480, 25 a second, B-frames
    ASSERT_TRUE(thumbnails.OpenVideoFile(video));
    session::ContactSheetMaker maker(thumbnails, style);
    // Times in milliseconds for a 3 x 2 grid. At 25 frames a second a frame lasts 40 ms: 4040 ms
    // is frame 101, 6480 ms frame 162, and 9900 ms falls within frame 247 (9900 / 40 = 247.5).
    const QImage sheet = maker.make({0, 1000, 4040, 6480, 7000, 9900}, 3, 2);
    ASSERT_FALSE(sheet.isNull()) << messages.lines.join('\n').toStdString();
    // Tiles are 400 x 300, the 640 x 480 picture scaled to the box width.
    EXPECT_EQ(tileNumbers(sheet, video, {kTileWidth, 300}, 3, 2), (std::vector<int>{0, 25, 101, 162, 175, 247}));

    const QString file = out.filePath(QStringLiteral("clip_sheet.jpg"));
    ASSERT_TRUE(maker.save(sheet, file));
    // Read back from the saved JPEG, every tile still shows the same frame number.
    EXPECT_EQ(tileNumbers(thumbs::readJpeg(file), video, {kTileWidth, 300}, 3, 2), (std::vector<int>{0, 25, 101, 162, 175, 247}));
    // The save leaves no temporary file next to the sheet.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("clip_sheet.jpg")}) << "nothing left beside it";
    EXPECT_TRUE(messages.lines.isEmpty()) << messages.lines.join('\n').toStdString();
}

// At 30000/1001 frames a second a keyframe starts between two whole milliseconds: its tile is the
// keyframe, not the frame before it (the last of the shot before the cut).
TEST_F(ContactSheetMakerTest, AKeyframeBetweenWholeMillisecondsIsTheTile)
{
    const QString video = testenv::fixture(QStringLiteral("scene_cut_ntsc.mp4"));  // cut at frame 50, 1668.3 ms
    // Two picks, at least 500 ms apart, from the keyframes up to 3900 ms. The cut at frame 50
    // starts at 50 x 1001 / 30 = 1668.33 ms, so it appears as 1669, the first whole millisecond
    // not before the keyframe.
    const std::vector<int64_t> positions = session::pickSceneChanges(session::keyframeChanges(video, 0, 3900), 2, 500, {});
    EXPECT_EQ(positions, (std::vector<int64_t>{0, 1669}));
    ASSERT_TRUE(thumbnails.OpenVideoFile(video));
    session::ContactSheetMaker maker(thumbnails, style);
    const QImage sheet = maker.make(positions, 2, 1);
    // Only a 100 x 75 region at each tile's top left is read.
    EXPECT_EQ(tileNumbers(sheet, video, {kTileWidth, 300}, 2, 1, {kTileWidth / 4, 75}), (std::vector<int>{0, 50}));
}

// A video whose pictures end before its sound: the tiles up to there make the sheet, and the
// message says where the pictures end.
TEST_F(ContactSheetMakerTest, PicturesThatEndEarlyGiveTheTilesBeforeTheEnd)
{
    const QString video = testenv::fixture(QStringLiteral("short_video_track.mp4"));
    ASSERT_TRUE(thumbnails.OpenVideoFile(video));
    const int64_t duration = thumbnails.GetDuration();
    session::ContactSheetMaker maker(thumbnails, style);
    // The last time is 200 ms before the end of the whole file, after the pictures stop; the sheet
    // is still made, and a message is reported.
    const QImage sheet = maker.make({0, duration / 3, duration - 200}, 3, 1);
    ASSERT_FALSE(sheet.isNull());
    ASSERT_FALSE(messages.lines.isEmpty());
    EXPECT_TRUE(messages.lines.last().startsWith(QStringLiteral("The video ends at "))) << messages.lines.last().toStdString();
}

TEST_F(ContactSheetMakerTest, TheSheetNeverReplacesTheVideoBeingRead)
{
    // A copy, so that a wrong save could not harm the fixture.
    QFile::copy(testenv::fixture(QStringLiteral("h264.mp4")), out.filePath(QStringLiteral("clip.mp4")));
    const QString video = out.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(thumbnails.OpenVideoFile(video));
    session::ContactSheetMaker maker(thumbnails, style);
    const QImage sheet = maker.make({0}, 1, 1);
    const qint64 size = QFileInfo(video).size();
    // The save is refused: false, the video's size unchanged, and exactly one message.
    EXPECT_FALSE(maker.save(sheet, video));
    EXPECT_EQ(QFileInfo(video).size(), size);
    ASSERT_EQ(messages.lines.size(), 1);
    EXPECT_TRUE(messages.lines[0].contains(QStringLiteral("is the video being read"))) << messages.lines[0].toStdString();
}

TEST_F(ContactSheetMakerTest, TheWatermarkLiesOnTheWholeSheet)
{
    const QString video = testenv::fixture(QStringLiteral("h264.mp4"));
    ASSERT_TRUE(thumbnails.OpenVideoFile(video));
    session::ContactSheetMaker maker(thumbnails, style);
    const QImage sheet = maker.make({0, 2000}, 2, 1);
    const QString plain = out.filePath(QStringLiteral("plain.jpg"));
    ASSERT_TRUE(maker.save(sheet, plain));
    TWatermark& mark = thumbnails.watermark();
    // An opaque red text mark anchored at the near edge on both axes.
    mark.WatermarkType = TWatermark::TypeText;
    mark.Lines = QStringList{QStringLiteral("MARKED")};
    mark.FontColor = Qt::red;
    mark.Transparency = 0;
    mark.OffsetTypeX = TWatermark::AnchorNear;  // the top left, over the header
    mark.OffsetTypeY = TWatermark::AnchorNear;
    // Measuring sets TextWidth and TextHeight, which size the area checked below.
    mark.MeasureText();
    mark.ResetOffsets();
    const QString marked = out.filePath(QStringLiteral("marked.jpg"));
    ASSERT_TRUE(maker.save(sheet, marked));
    const QImage withMark = thumbs::readJpeg(marked).convertToFormat(QImage::Format_RGB32);
    const QImage without = thumbs::readJpeg(plain).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(withMark.size(), sheet.size()) << "the sheet's own size, not a thumbnail box";
    int reddened = 0;
    // Counts pixels in a text-sized box starting at (5, 5) whose red is more than 80 above the
    // unmarked save; more than 50 means the mark was drawn over the header.
    for (int y = 5; y < 5 + mark.TextHeight; ++y)
        for (int x = 5; x < 5 + mark.TextWidth; ++x)
            reddened += qRed(withMark.pixel(x, y)) > qRed(without.pixel(x, y)) + 80 ? 1 : 0;
    EXPECT_GT(reddened, 50);
}

struct HeaderCase {
    const char* clip;
    QStringList expected;  // the lines after the name and size
};

TEST_F(ContactSheetMakerTest, TheHeaderSaysWhatTheFileHolds)
{
    const std::vector<HeaderCase> cases = {
        {"h264_bframes.mkv", {QStringLiteral("Video: H264 (High), 640 x 480, 25 fps"), QStringLiteral("Audio: AAC (LC), 1 channel")}},
        {"sar_64_45.mkv", {QStringLiteral("Video: H264 (High), 1024 x 576 (stored 720 x 576), 25 fps"), QStringLiteral("Audio: none")}},
        {"divx.avi", {QStringLiteral("Video: MPEG4 (Simple Profile), 640 x 480, 25 fps"), QStringLiteral("Audio: MP3, 1 channel")}},
    };
    for (const HeaderCase& c : cases) {
        const QString video = testenv::fixture(QString::fromLatin1(c.clip));
        ASSERT_TRUE(thumbnails.OpenVideoFile(video)) << c.clip;
        const QStringList header = session::sheetHeader(video, thumbnails.GetDuration(), thumbnails.player().videoSize(),
                                                        media::summarizeVideo(video));
        // Four lines: the name, the size, then the video and audio lines compared below.
        ASSERT_EQ(header.size(), 4) << c.clip;
        EXPECT_EQ(header[0], QString::fromLatin1(c.clip));
        // The byte count grouped English-style, as 16,744 for 16744.
        const QString bytes = QLocale(QLocale::English).toString(QFileInfo(video).size());
        EXPECT_TRUE(header[1].startsWith(QStringLiteral("Size: "))) << header[1].toStdString();
        EXPECT_TRUE(header[1].contains(QStringLiteral("(%1 bytes)").arg(bytes))) << header[1].toStdString();
        EXPECT_EQ(header.mid(2), c.expected) << c.clip;
    }
    const QString ten = testenv::fixture(QStringLiteral("h264_bframes.mkv"));
    // Given 10000 ms, the size line ends with the duration 00:00:10.
    EXPECT_TRUE(session::sheetHeader(ten, 10000, {640, 480}, media::summarizeVideo(ten))[1].endsWith(QStringLiteral("duration 00:00:10")));
}

TEST(TileTimeCode, MillisecondsShowOnlyWhenTilesLieUnderASecondApart)
{
    // 3723456 ms is 1 h, 2 min, 3 s and 456 ms: the milliseconds appear only when asked for.
    EXPECT_EQ(session::tileTimeCode(3723456, false), QStringLiteral("01:02:03"));
    EXPECT_EQ(session::tileTimeCode(3723456, true), QStringLiteral("01:02:03.456"));
    EXPECT_FALSE(session::tilesNeedMilliseconds({0, 1000, 2000}));
    // 1999 is only 999 ms after 1000, under a second, so milliseconds are needed; a single tile
    // has no gap at all.
    EXPECT_TRUE(session::tilesNeedMilliseconds({0, 1000, 1999}));
    EXPECT_FALSE(session::tilesNeedMilliseconds({500}));
}

// One pickSceneChanges call: the keyframes with their change values, how many positions to return,
// the least gap in milliseconds, the positions that may fill places left over, and the result
// expected.
struct PickCase {
    const char* name;
    std::vector<session::KeyframeChange> keyframes;
    int count;
    int64_t minGapMs;
    std::vector<int64_t> fill;
    std::vector<int64_t> expected;
};

TEST(SceneChanges, TheLargestChangesAtLeastTheGapApartInTimeOrder)
{
    using K = session::KeyframeChange;
    // The first keyframe has no change value; the others run from 0.02 to 0.9.
    const std::vector<K> steady = {{0, {}}, {1000, 0.05}, {2000, 0.9}, {3000, 0.1}, {4000, 0.6}, {5000, 0.7}, {6000, 0.02}};
    // Traced for the second case: 0 and the largest changes, 0.9 at 2000 and 0.7 at 5000, are
    // taken; 0.6 at 4000 lies within 1500 ms of 5000, and every other keyframe lies within 1500 ms
    // of a pick, so only three remain. In the fifth case the keyframe at 500 is under 1000 ms from
    // 0, so all four places come from the fill.
    const std::vector<PickCase> cases = {
        {"the opening and the largest changes", steady, 3, 500, {}, {0, 2000, 5000}},
        {"a change too near a larger one gives way", steady, 4, 1500, {}, {0, 2000, 5000}},
        {"places the changes leave are filled, nearer than the gap when nothing else is free", steady, 4, 1500,
         {0, 3000, 6000}, {0, 2000, 3000, 5000}},
        {"more tiles than keyframes: the even positions fill in", {{0, {}}}, 3, 1000, {0, 2000, 4000}, {0, 2000, 4000}},
        {"fill positions keep the gap first, then any that is free", {{0, {}}, {500, 0.8}}, 4, 1000, {0, 1000, 2000, 3000},
         {0, 1000, 2000, 3000}},
        {"no keyframe at all", {}, 2, 1000, {0, 3000}, {0, 3000}},
    };
    // Positions come back sorted by time whatever order they were picked in.
    for (const PickCase& c : cases)
        EXPECT_EQ(session::pickSceneChanges(c.keyframes, c.count, c.minGapMs, c.fill), c.expected) << c.name;
}

// The clip cuts at 3.0, 7.0 and 9.6 s to shots that share no colours; it has a keyframe every second too.
TEST(SceneChanges, KeyframesAloneFindKnownCuts)
{
    const std::vector<session::KeyframeChange> keyframes =
        session::keyframeChanges(testenv::fixture(QStringLiteral("scene_cuts.mkv")), 0, 11900);
    // At least twelve keyframes: one each second from 0 through 11 s, besides those at the cuts.
    ASSERT_GE(keyframes.size(), 12u);
    EXPECT_EQ(keyframes.front().positionMs, 0);
    // Four picks at least a second apart: the opening and the three cuts, in milliseconds.
    EXPECT_EQ(session::pickSceneChanges(keyframes, 4, 1000, {}), (std::vector<int64_t>{0, 3000, 7000, 9600}));
}

}  // namespace
