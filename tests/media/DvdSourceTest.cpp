// The DVD source below the window: the navigator's volumes, its program stream, and the frame times
// the decoder gives across the navigator's jumps.
#include "media/DvdInput.h"
#include "media/DvdNavigator.h"
#include "media/MediaDecoder.h"
#include "media/PictureGeometry.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

const QString kDiscIfo = QStringLiteral("dvd/VIDEO_TS/VIDEO_TS.IFO");
const QPoint kButton2Centre(500, 350);  // plays the title from its first chapter
constexpr media::MediaTime kFrame = 400'000;  // 25 frames a second

// Whether a decoded picture is the title's: its pattern's white marker cell (13) where the menu is navy.
bool showsTheTitle(const AVFrame* picture)
{
    const int x = 3 * picture->width / 8;
    const int y = 7 * picture->height / 8;
    return picture->data[0][y * picture->linesize[0] + x] > 200;
}

std::shared_ptr<media::DvdNavigator> openDisc()
{
    media::DvdNavigator::OpenResult result;
    std::shared_ptr<media::DvdNavigator> navigator = media::DvdNavigator::open(testenv::fixture(kDiscIfo), result);
    EXPECT_EQ(result, media::DvdNavigator::OpenResult::Opened);
    return navigator;
}

TEST(DvdSource, OpeningTellsAMissingVolumeFromOneThatIsNoDvdOrIsDamaged)
{
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("notes.ifo")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a DVD\n");
    text.close();
    // A VIDEO_TS.IFO whose header promises more sectors than the file holds.
    const QString cut = dir.filePath(QStringLiteral("cut/VIDEO_TS.IFO"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("cut")));
    QFile::copy(testenv::fixture(kDiscIfo), cut);
    QFile(cut).resize(2048);

    using Result = media::DvdNavigator::OpenResult;
    const std::pair<QString, Result> cases[] = {
        {dir.filePath(QStringLiteral("VIDEO_TS.IFO")), Result::VolumeMissing},
        {dir.path(), Result::VolumeMissing},  // a folder is no .ifo file
        {text.fileName(), Result::NotADvd},
        {cut, Result::Damaged},
    };
    for (const auto& [path, expected] : cases) {
        Result result = Result::Opened;
        EXPECT_EQ(media::DvdNavigator::open(path, result), nullptr) << path.toStdString();
        EXPECT_EQ(result, expected) << path.toStdString();
    }
}

TEST(DvdSource, TheNavigatorDeliversProgramStreamPacksAndStartsInTheMenu)
{
    const auto navigator = openDisc();
    ASSERT_NE(navigator, nullptr);
    uint8_t block[media::DvdNavigator::kBlockSize];
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(navigator->readBlock(block));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(block), 4), QByteArray("\x00\x00\x01\xBA", 4)) << i;
    }
    EXPECT_TRUE(navigator->location().inMenu());
    ASSERT_TRUE(navigator->highlight().has_value());
    EXPECT_EQ(navigator->highlight()->area, QRect(QPoint(100, 100), QPoint(300, 200)));  // the first button
    EXPECT_FALSE(navigator->selectButtonAt(QPoint(10, 10)));
    EXPECT_TRUE(navigator->selectButtonAt(kButton2Centre));
    EXPECT_EQ(navigator->highlight()->area, QRect(QPoint(400, 300), QPoint(600, 400)));
}

// Every jump moves the stream's own timestamps; the frames still follow one another a frame apart,
// so playback neither waits for the clock to catch up nor shows pictures out of order.
TEST(DvdSource, FramesFollowOneAnotherAcrossTheNavigatorsJumps)
{
    const auto navigator = openDisc();
    ASSERT_NE(navigator, nullptr);
    QSignalSpy timeCodes(navigator.get(), &media::DvdNavigator::timeCodeChanged);
    std::unique_ptr<media::MediaDecoder> decoder =
        media::MediaDecoder::open(std::make_shared<media::DvdInput>(navigator), {}, std::nullopt);
    ASSERT_EQ(media::StreamPicture::of(decoder->videoStream()).stored, QSize(720, 576));
    std::vector<media::MediaTime> times;
    bool title = false;
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            std::optional<media::VideoFrame> frame = decoder->nextVideoFrame();
            ASSERT_TRUE(frame.has_value());
            times.push_back(frame->time);
            title = showsTheTitle(frame->frame.get());
        }
    };
    ASSERT_NO_FATAL_FAILURE(play(10));
    EXPECT_FALSE(title);
    ASSERT_TRUE(navigator->activateButtonAt(kButton2Centre));  // menu -> title, chapter 1
    ASSERT_NO_FATAL_FAILURE(play(20));
    // What the demultiplexer read ahead while probing is played by now.
    EXPECT_TRUE(title);
    EXPECT_EQ(navigator->location().title, 1);
    EXPECT_EQ(navigator->location().chapter, 1);
    ASSERT_TRUE(navigator->nextChapter());  // 0.8 s into a 2 s chapter -> 2 s on
    ASSERT_NO_FATAL_FAILURE(play(30));
    EXPECT_EQ(navigator->location().chapter, 2);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_EQ(times[i] - times[i - 1], kFrame) << "frame " << i;
    // The title's time code reached its second second, in chapter 2.
    ASSERT_FALSE(timeCodes.isEmpty());
    EXPECT_GE(timeCodes.last().at(0).value<media::DvdTimeCode>().seconds, 2);
}

}  // namespace
