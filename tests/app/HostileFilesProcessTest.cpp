// The built skorrel on files recorders write and on damaged or hostile ones: exact thumbnails, an
// honest end, and a run that always ends by itself.
#include "CommandLineProcessFixture.h"
#include "fixtures/FramePattern.h"
#include "thumbs/JpegIO.h"

namespace {

const QString kSeekError = QStringLiteral("Unable to seek in file. Make sure video file is seekable.");

class HostileFiles : public CommandLineProcess {
protected:
    // Copies the fixture `clip` into v/ and runs skorrel on it with `args` before it, into out/.
    Outcome runOn(const char* clip, QStringList args)
    {
        const QString copy = path(QStringLiteral("v/") + QString::fromLatin1(clip));
        if (!QFile::exists(copy)) {
            EXPECT_TRUE(QFile::copy(testenv::fixture(QString::fromLatin1(clip)), copy));
        }
        args << copy << path(QStringLiteral("out"));
        return run(args);
    }

    // The frame numbers of the thumbnails in out/, in name order.
    QList<int> framesOut() const
    {
        QList<int> frames;
        for (const QString& name : jpegsIn(path(QStringLiteral("out"))))
            frames << framepattern::readFrameNumber(thumbs::readJpeg(path(QStringLiteral("out/") + name)));
        return frames;
    }
};

TEST_F(HostileFiles, TransportAndProgramStreamsGiveTheFrameOfEachPosition)
{
    for (const char* clip : {"h264_bframes.ts", "h264_opengop.m2ts", "dvd.mpg"}) {
        SCOPED_TRACE(clip);
        QDir(path(QStringLiteral("out"))).removeRecursively();
        QDir().mkpath(path(QStringLiteral("out")));
        const Outcome outcome = runOn(clip, {"-ms", "2000"});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.out.toStdString();
        ASSERT_EQ(outcome.duration(), 10000);
        // Every 2,000 ms from the first frame; the last seek stops 100 ms before the end.
        EXPECT_EQ(framesOut(), (QList<int>{0, 50, 100, 150, 200, 9900 / 40}));
    }
}

struct EndCase {
    const char* clip;
    QStringList args;
    QList<int> frames;  // of the thumbnails made before the real end
    int endMs;          // where the pictures really end
};

class HonestEnd : public HostileFiles, public ::testing::WithParamInterface<EndCase> {};

TEST_P(HonestEnd, PositionsPastTheContentAreErrorsAndTheRunEnds)
{
    const EndCase& test = GetParam();
    const Outcome outcome = runOn(test.clip, test.args);
    EXPECT_EQ(outcome.exitCode, 1);
    const QString end = QStringLiteral(": The video ends at %1 ms; the thumbnails after it were not made.\n").arg(test.endMs);
    EXPECT_EQ(outcome.out.count(end), 1) << "the video ends at its first target past the pictures\n" << outcome.out.toStdString();
    EXPECT_FALSE(outcome.out.contains(kSeekError)) << "the file seeks well; it is shorter than it says";
    EXPECT_EQ(framesOut(), test.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, HonestEnd,
    ::testing::Values(EndCase{"lying_duration.mkv", {"-ms", "60000"}, {0}, 10000},
                      EndCase{"lying_duration.mkv", {"-thumbs", "5"}, {0}, 10000},
                      // The index promises 10 s; the data stops at 3.5 s.
                      EndCase{"cut_faststart.mp4", {"-ms", "1000"}, {0, 25, 50, 75}, 3480}));

TEST_F(HostileFiles, AHugeFrameSizeIsRefusedAtOnce)
{
    const Outcome outcome = runOn("huge_sps.h264", {"-thumbs", "5"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_TRUE(outcome.err.contains(QStringLiteral("huge_sps.h264\" has no playable length"))) << outcome.err.toStdString();
    EXPECT_TRUE(framesOut().isEmpty());
}

}  // namespace
