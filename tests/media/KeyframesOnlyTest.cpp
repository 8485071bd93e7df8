// Decoding keyframes alone, for a quick look at a file: each keyframe is handed over as soon as it
// is decoded, not once the decoder has seen enough of the pictures after it to reorder them.
#include "media/MediaDecoder.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace media;

namespace {

constexpr MediaTime kSecond = kUnitsPerSecond;

// A clip with B-frames and a keyframe every 2 s (4 x 4 pixels, 25 pictures a second, with sound).
// The decoder's reads are counted through the interrupt, which it asks before every packet.
TEST(KeyframesOnly, AKeyframeSoughtComesWithoutReadingOnToTheNext)
{
    std::unique_ptr<MediaDecoder> decoder =
        MediaDecoder::open(testenv::fixture("h264_bframes.mkv"), {}, std::nullopt, DecodeMode::KeyframesOnly);
    int reads = 0;
    decoder->setInterrupt([&reads] {
        ++reads;
        return false;
    });
    for (const MediaTime at : {2 * kSecond, 4 * kSecond, 6 * kSecond}) {
        decoder->seek(at);
        reads = 0;
        const std::optional<VideoFrame> frame = decoder->nextVideoFrame();
        ASSERT_TRUE(frame) << at;
        EXPECT_EQ(frame->time, at);
        // The keyframe's own packet and those of the sound beside it; the next keyframe is two
        // seconds, about 130 packets, further on.
        EXPECT_LT(reads, 30) << "at " << at;
    }
}

}  // namespace

namespace {

// Matroska keeps its index at the end and reads it on the first seek; until then the index holds
// only the keyframes read so far, and cannot say that none lies between them and a later target.
TEST(KeyframesOnly, AnIndexReadOnlyInPartVouchesForNoLaterTarget)
{
    for (const DecodeMode mode : {DecodeMode::KeyframesOnly, DecodeMode::EveryPicture}) {
        std::unique_ptr<MediaDecoder> decoder = MediaDecoder::open(testenv::fixture("h264_bframes.mkv"), {}, std::nullopt, mode);
        EXPECT_FALSE(decoder->sameKeyframe(0, 5 * kSecond)) << "a keyframe every 2 s lies between";
        EXPECT_FALSE(decoder->indexShowsNoKeyframeBetween(0, kSecond + kSecond / 2)) << "nothing read yet that far";
        decoder->seek(6 * kSecond);
        EXPECT_TRUE(decoder->sameKeyframe(6 * kSecond, 7 * kSecond + kSecond / 2)) << "the index read on the seek";
        EXPECT_TRUE(decoder->indexShowsNoKeyframeBetween(0, kSecond + kSecond / 2)) << "the index read on the seek";
        EXPECT_FALSE(decoder->sameKeyframe(6 * kSecond, 9 * kSecond)) << "the keyframe at 8 s lies between";
    }
}

}  // namespace

namespace {

// Past the index's last keyframe lies the last group of pictures. An index a seek read whole from
// the file (Matroska's cues) says no keyframe comes there, so a batch decodes on to its last targets
// instead of going back to that keyframe for each; before that seek it cannot say so.
TEST(KeyframesOnly, AWholeIndexVouchesForTheLastGroupOfPictures)
{
    const MediaTime from = 8 * kSecond + kSecond / 4;
    const MediaTime to = 9 * kSecond + 3 * kSecond / 4;
    std::unique_ptr<MediaDecoder> decoder = MediaDecoder::open(testenv::fixture("h264_bframes.mkv"), {}, std::nullopt);
    EXPECT_FALSE(decoder->sameKeyframe(from, to)) << "no seek has read the index yet";
    decoder->seek(2 * kSecond + kSecond / 4);
    EXPECT_TRUE(decoder->sameKeyframe(from, to));
    EXPECT_FALSE(decoder->sameKeyframe(6 * kSecond + kSecond / 4, to)) << "the keyframe at 8 s lies between";
}

}  // namespace
