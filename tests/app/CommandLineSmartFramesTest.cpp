// -smart: each thumbnail may move a little after its target to a frame worth showing. The clip has,
// at each 2 s mark after the first, a black gap, a fade in from black, a one-colour card, a blur,
// and black to its end; its top-left quarter shows each frame's number.
#include "CommandLineProcessFixture.h"
#include "fixtures/FramePattern.h"
#include "thumbs/JpegIO.h"

namespace {

class CommandLineSmartFrames : public CommandLineProcess {
protected:
    void SetUp() override
    {
        CommandLineProcess::SetUp();
        writeSettings("[Setup]\nTrimthumb=0\nCropthumb=0\nShowRenderMessage=0\n");
        ASSERT_TRUE(QFile::copy(testenv::fixture(QStringLiteral("smart_frames.mkv")), path(QStringLiteral("v/smart.mkv"))));
    }

    // The frame number each thumbnail shows, in order; -1 where none can be read (a black frame).
    QList<int> framesOut() const
    {
        QList<int> frames;
        for (const QString& name : jpegsIn(path(QStringLiteral("out")))) {
            const QImage thumbnail = thumbs::readJpeg(path(QStringLiteral("out/") + name));
            frames << framepattern::readFrameNumber(thumbnail, QRect(0, 0, thumbnail.width() / 4, thumbnail.height() / 4));
        }
        return frames;
    }

    static double meanBrightness(const QImage& picture)
    {
        double sum = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                sum += qGray(picture.pixel(x, y));
        return sum / (double(picture.width()) * picture.height());
    }
};

TEST_F(CommandLineSmartFrames, EachThumbnailMovesToTheNearestGoodFrameAfterItsTarget)
{
    const Outcome outcome = run({"-smart", "-ms", "2000", path(QStringLiteral("v/smart.mkv")), path(QStringLiteral("out"))});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out.toStdString();
    // 0 s is good; past the black gap (to 2.4 s) the sample at 2.48 s; past the fade (to 4.8 s)
    // 4.84 s; past the card (to 6.5 s) 6.6 s; past the blur (to 8.55 s) 8.6 s. From 10 s every frame
    // within reach is black: the targets themselves are kept.
    EXPECT_EQ(framesOut(), (QList<int>{0, 62, 121, 165, 215, -1, -1}));
    for (const char* line : {"smart3.jpg at 00:00:04.840 (target 00:00:04.000)\n", "smart5.jpg at 00:00:08.600 (target 00:00:08.000)\n"})
        EXPECT_TRUE(outcome.out.contains(QString::fromLatin1(line))) << line << "\n" << outcome.out.toStdString();
    EXPECT_EQ(outcome.out.count(QStringLiteral(" at 00:")), 4) << "only moved thumbnails say where they were taken";
    EXPECT_LT(meanBrightness(thumbs::readJpeg(path(QStringLiteral("out/smart6.jpg")))), 5.0) << "the black target is kept";
}

// Without it, every thumbnail is the frame at its target, whatever it shows: the run as it always was.
TEST_F(CommandLineSmartFrames, WithoutItEveryTargetIsTheExactFrame)
{
    const Outcome outcome = run({"-ms", "2000", path(QStringLiteral("v/smart.mkv")), path(QStringLiteral("out"))});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out.toStdString();
    EXPECT_FALSE(outcome.out.contains(QStringLiteral(" at 00:")));
    EXPECT_EQ(framesOut().first(), 0);
    EXPECT_LT(meanBrightness(thumbs::readJpeg(path(QStringLiteral("out/smart2.jpg")))), 5.0) << "the black gap at 2 s";
}

// The setting turns it on for runs that do not say -smart.
TEST_F(CommandLineSmartFrames, TheSettingTurnsItOn)
{
    writeSettings("[Setup]\nTrimthumb=0\nCropthumb=0\nShowRenderMessage=0\nSmartFrames=1\n");
    const Outcome outcome = run({"-thumbs", "1", "-skipfront", "2000", path(QStringLiteral("v/smart.mkv")), path(QStringLiteral("out"))});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out.toStdString();
    EXPECT_EQ(framesOut(), QList<int>{62});
}

}  // namespace
