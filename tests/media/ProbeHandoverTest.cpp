// A run reads a video's details, then opens it: while a handover lives, the opening takes the file
// the details probed instead of reading and probing it again, but only while it is the same file,
// and nothing stays open once the handover ends.
#include "media/MediaDecoder.h"
#include "media/ProbeHandover.h"
#include "media/uMediaDetails.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

using namespace media;

namespace {

constexpr MediaTime kSecond = kUnitsPerSecond;

int openDescriptors()
{
    // Counts this process's descriptors by listing /proc/self/fd. QDir::System is included so that
    // entries which are not regular files, such as pipes and sockets, are counted too.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// What a decoder shows of a file: its length and the luma of the frames at 0 s and 3 s.
struct Seen {
    MediaTime duration = 0;
    QByteArray first;
    QByteArray later;
    bool operator==(const Seen&) const = default;
};

// Copies the first plane row by row, width bytes each, and drops the linesize padding so that
// frames from separate decoders compare equal. An absent frame gives an empty array.
QByteArray lumaOf(const std::optional<VideoFrame>& frame)
{
    if (!frame)
        return {};
    const AVFrame& f = *frame->frame;
    QByteArray luma;
    for (int y = 0; y < f.height; ++y)
        luma.append(reinterpret_cast<const char*>(f.data[0] + y * f.linesize[0]), f.width);
    return luma;
}

Seen seenThrough(MediaDecoder& decoder)
{
    // The first frame is read before any seek, and only then does the decoder move to 3 s.
    Seen seen{decoder.duration(), lumaOf(decoder.nextVideoFrame()), {}};
    decoder.seek(3 * kSecond);
    seen.later = lumaOf(decoder.nextVideoFrame());
    return seen;
}

Seen seenAfresh(const QString& path)
{
    // The decoder is a temporary that dies at the end of this statement, so its file is closed
    // before the result is returned.
    return seenThrough(*MediaDecoder::open(path, {}, std::nullopt));
}

class ProbeHandoverTest : public ::testing::Test {
protected:
    // Removes any earlier copy with the same name and then copies the fixture. Tests can then
    // rename or overwrite the copy while the fixture itself stays untouched.
    QString copyOf(const QString& fixture, const QString& name = QStringLiteral("clip.mkv"))
    {
        const QString path = folder_.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(testenv::fixture(fixture), path));
        return path;
    }

    QTemporaryDir folder_;
};

TEST_F(ProbeHandoverTest, AnOpeningRightAfterTheDetailsTakesTheProbedFileAndSeesWhatAFreshOpeningSees)
{
    const QString clip = copyOf(QStringLiteral("h264_bframes.mkv"));
    // The baseline is read before any handover exists, and its decoder is already closed when the
    // descriptors are counted.
    const Seen fresh = seenAfresh(clip);
    const int before = openDescriptors();
    // The handover lasts to the end of the test. Only the probe made inside it keeps its file
    // open.
    const ProbeHandover handover;
    ASSERT_GT(GetMediaDetails(clip).Duration, 0);
    EXPECT_EQ(openDescriptors(), before + 1) << "the probed file stays open for the opening";
    std::unique_ptr<MediaDecoder> decoder = MediaDecoder::open(clip, {}, std::nullopt);
    EXPECT_EQ(openDescriptors(), before + 1) << "the opening took the probed file instead of opening it again";
    EXPECT_EQ(seenThrough(*decoder), fresh);
}

// The details are read before a run starts; the file may change before its turn comes.
TEST_F(ProbeHandoverTest, AFileChangedAfterTheDetailsIsOpenedAfresh)
{
    // The other clip is seen on its own first. Whatever each changed clip shows must match that.
    const QString other = copyOf(QStringLiteral("long_gop.mkv"), QStringLiteral("other.mkv"));
    const Seen otherSeen = seenAfresh(other);
    struct Change {
        const char* what;
        std::function<void(const QString& clip)> make;
    };
    const Change changes[] = {
        {"another file renamed into its place",
         [&](const QString& clip) {
             const QString replacement = copyOf(QStringLiteral("long_gop.mkv"), QStringLiteral("replacement.mkv"));
             // rename replaces the directory entry, so the descriptor the probe kept still refers
             // to the file that was probed. Only its path and identity now point elsewhere.
             ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(clip).constData()), 0);
         }},
        {"written over in place",
         [&](const QString& clip) {
             QFile file(clip);
             // Truncating and rewriting keeps the same file, so the kept descriptor now reads the
             // new bytes.
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             QFile source(other);
             ASSERT_TRUE(source.open(QIODevice::ReadOnly));
             file.write(source.readAll());
         }},
    };
    for (const Change& change : changes) {
        const QString clip = copyOf(QStringLiteral("h264_bframes.mkv"));
        const int before = openDescriptors();
        // The handover is declared inside the loop, so it ends with each pass. The next pass then
        // counts its baseline with nothing kept.
        const ProbeHandover handover;
        ASSERT_GT(GetMediaDetails(clip).Duration, 0) << change.what;
        change.make(clip);
        std::unique_ptr<MediaDecoder> decoder = MediaDecoder::open(clip, {}, std::nullopt);
        EXPECT_EQ(openDescriptors(), before + 1) << change.what << ": the stale probe is closed";
        EXPECT_EQ(seenThrough(*decoder), otherSeen) << change.what;
    }
}

TEST_F(ProbeHandoverTest, NothingStaysOpenWithoutAHandoverOrAfterItEnds)
{
    const QString clip = copyOf(QStringLiteral("h264_bframes.mkv"));
    const QString other = copyOf(QStringLiteral("long_gop.mkv"), QStringLiteral("other.mkv"));
    const int before = openDescriptors();
    ASSERT_GT(GetMediaDetails(clip).Duration, 0);
    EXPECT_EQ(openDescriptors(), before) << "no handover, nothing kept";
    {
        const ProbeHandover handover;
        ASSERT_GT(GetMediaDetails(clip).Duration, 0);
        ASSERT_GT(GetMediaDetails(other).Duration, 0);
        EXPECT_EQ(openDescriptors(), before + 1) << "only the last file probed is kept";
        // Both openings are of clip while the file kept is other, which was probed last. The
        // unchanged count afterwards shows that those openings left the kept file open.
        EXPECT_EQ(seenAfresh(clip), seenAfresh(clip)) << "another file's opening leaves the kept one alone";
        EXPECT_EQ(openDescriptors(), before + 1);
    }
    EXPECT_EQ(openDescriptors(), before) << "the handover's end closes what it kept";
}

}  // namespace
