// The DVD source below the window: the navigator's volumes, its program stream and its still
// pictures, and the frames the decoder gives across the navigator's jumps and stills.
#include "fixtures/NotDvds.h"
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

using namespace std::chrono_literals;
using ReadResult = media::DvdNavigator::ReadResult;
using Clock = media::DvdNavigator::Clock;

const QString kDiscIfo = QStringLiteral("dvd/VIDEO_TS/VIDEO_TS.IFO");
// Its menu ends on an endless still; the title's second chapter ends on a still of 1 s.
const QString kStillDiscIfo = QStringLiteral("dvd_still/VIDEO_TS/VIDEO_TS.IFO");
const QPoint kButton1Centre(200, 150);  // plays the title's second chapter
const QPoint kButton2Centre(500, 350);  // plays the title from its first chapter
constexpr media::MediaTime kFrame = 400'000;  // 25 frames a second
constexpr int kMenuFrames = 25;               // one second

// Whether a decoded picture is the title's: its pattern's white marker cell (13) where the menu is navy.
bool showsTheTitle(const AVFrame* picture)
{
    const int x = 3 * picture->width / 8;
    const int y = 7 * picture->height / 8;
    return picture->data[0][y * picture->linesize[0] + x] > 200;
}

std::shared_ptr<media::DvdNavigator> openDisc(const QString& ifo = kDiscIfo)
{
    media::DvdNavigator::OpenResult result;
    std::shared_ptr<media::DvdNavigator> navigator = media::DvdNavigator::open(testenv::fixture(ifo), result);
    EXPECT_EQ(result, media::DvdNavigator::OpenResult::Opened);
    return navigator;
}

// Reads the program stream until it holds or ends.
ReadResult readUntilHeld(media::DvdNavigator& navigator)
{
    uint8_t block[media::DvdNavigator::kBlockSize];
    ReadResult result;
    while ((result = navigator.readBlock(block)) == ReadResult::Block) {
    }
    return result;
}

TEST(DvdSource, OpeningTellsAMissingVolumeFromOneThatIsNoDvdOrIsDamagedOrNoFile)
{
    QTemporaryDir dir;
    const QString text = notdvds::textFile(dir.path());
    ASSERT_FALSE(text.isEmpty());
    // A VIDEO_TS.IFO whose header promises more sectors than the file holds.
    const QString cut = dir.filePath(QStringLiteral("cut/VIDEO_TS.IFO"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("cut")));
    QFile::copy(testenv::fixture(kDiscIfo), cut);
    QFile(cut).resize(2048);

    using Result = media::DvdNavigator::OpenResult;
    const std::pair<QString, Result> cases[] = {
        {dir.filePath(QStringLiteral("VIDEO_TS.IFO")), Result::VolumeMissing},
        {dir.path(), Result::NotAFile},
        {QString(), Result::NotAFile},
        {text, Result::NotADvd},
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
        ASSERT_EQ(navigator->readBlock(block), ReadResult::Block);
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

TEST(DvdSource, AnEndlessStillHoldsTheStreamUntilAButtonMovesTheNavigatorOn)
{
    const auto navigator = openDisc(kStillDiscIfo);
    ASSERT_NE(navigator, nullptr);
    int ended = 0;
    navigator->setStillEndedCallback([&] { ++ended; });
    ASSERT_EQ(readUntilHeld(*navigator), ReadResult::Held);
    EXPECT_TRUE(navigator->location().inMenu());
    EXPECT_TRUE(navigator->location().still);
    EXPECT_EQ(navigator->stillEnd(), Clock::time_point::max());
    uint8_t block[media::DvdNavigator::kBlockSize];
    EXPECT_EQ(navigator->readBlock(block), ReadResult::Held) << "however often it is read";
    // The pointer selects over the still without ending it; a button that jumps ends it.
    EXPECT_TRUE(navigator->selectButtonAt(kButton2Centre));
    EXPECT_EQ(navigator->highlight()->area, QRect(QPoint(400, 300), QPoint(600, 400)));
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(navigator->activateButtonAt(kButton2Centre));
    EXPECT_EQ(ended, 1);
    EXPECT_LE(navigator->stillEnd(), Clock::now());
    EXPECT_EQ(navigator->readBlock(block), ReadResult::Block);
    EXPECT_EQ(navigator->location().title, 1);
    EXPECT_FALSE(navigator->location().still);
}

TEST(DvdSource, ATimedStillHoldsTheStreamForItsTimeThenGoesOn)
{
    const auto navigator = openDisc(kStillDiscIfo);
    ASSERT_NE(navigator, nullptr);
    ASSERT_EQ(readUntilHeld(*navigator), ReadResult::Held);
    ASSERT_TRUE(navigator->activateButtonAt(kButton1Centre));
    const Clock::time_point before = Clock::now();
    ASSERT_EQ(readUntilHeld(*navigator), ReadResult::Held);
    const Clock::time_point after = Clock::now();
    EXPECT_EQ(navigator->location().chapter, 2);
    const Clock::time_point end = navigator->stillEnd();
    EXPECT_GE(end, before + 1s);
    EXPECT_LE(end, after + 1s);
    uint8_t block[media::DvdNavigator::kBlockSize];
    ASSERT_TRUE(testenv::waitUntil([&] { return navigator->readBlock(block) != ReadResult::Held; }));
    EXPECT_GE(Clock::now(), end);
    EXPECT_TRUE(navigator->location().inMenu()) << "the title calls the menu when it ends";
}

// At a still the decoder gives out every picture, the one it would hold back for the next too; what
// follows the still goes on from the last frame's time.
TEST(DvdSource, TheDecoderGivesOutTheWholeStillPictureAndGoesOnAfterIt)
{
    const auto navigator = openDisc(kStillDiscIfo);
    ASSERT_NE(navigator, nullptr);
    std::unique_ptr<media::MediaDecoder> decoder =
        media::MediaDecoder::open(std::make_shared<media::DvdInput>(navigator), {}, std::nullopt);
    int menuFrames = 0;
    media::MediaTime last = 0;
    while (std::optional<media::VideoFrame> frame = decoder->nextVideoFrame()) {
        EXPECT_FALSE(showsTheTitle(frame->frame.get()));
        EXPECT_FALSE(frame->afterHold);
        ++menuFrames;
        last = frame->time;
    }
    EXPECT_EQ(menuFrames, kMenuFrames);
    ASSERT_TRUE(decoder->heldUntil().has_value());
    EXPECT_EQ(*decoder->heldUntil(), Clock::time_point::max());
    EXPECT_FALSE(decoder->nextVideoFrame().has_value()) << "still held";

    bool woken = false;
    decoder->setHoldEndedCallback([&] { woken = true; });
    ASSERT_TRUE(navigator->activateButtonAt(kButton2Centre));
    EXPECT_TRUE(woken);
    std::optional<media::VideoFrame> first = decoder->nextVideoFrame();
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(decoder->heldUntil().has_value());
    EXPECT_TRUE(first->afterHold);
    EXPECT_EQ(first->time, last + kFrame);
    bool title = showsTheTitle(first->frame.get());
    for (int i = 0; i < 5; ++i) {
        std::optional<media::VideoFrame> frame = decoder->nextVideoFrame();
        ASSERT_TRUE(frame.has_value());
        EXPECT_FALSE(frame->afterHold);
        title = showsTheTitle(frame->frame.get());
    }
    EXPECT_TRUE(title);
}

}  // namespace
