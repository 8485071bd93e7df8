// Rendering a DVD into the graph: what went wrong, in the order it is told, and whether the DVD plays.
#include "fixtures/NotDvds.h"
#include "media/DvdPlayback.h"
#include "media/FilterGraph.h"
#include "media/MediaDecoder.h"
#include "support/TestEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

using Problem = media::DvdPlayback::Problem;

// A path relative to the fixtures folder, resolved by testenv::fixture.
const QString kDiscIfo = QStringLiteral("dvd/VIDEO_TS/VIDEO_TS.IFO");

// The class ids of every decoder of `id`, as the graph's refused list takes them.
QStringList decodersOf(AVCodecID id)
{
    // av_codec_iterate walks every registered codec, using opaque as its cursor from null;
    // encoders sharing the id are skipped.
    QStringList ids;
    void* opaque = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&opaque)) {
        if (codec->id == id && av_codec_is_decoder(codec))
            ids << media::decoderClassId(codec);
    }
    return ids;
}

TEST(DvdRender, EachOutcomeGivesItsProblemsAndPlaysOnlyWhatCouldBeRendered)
{
    QTemporaryDir dir;
    const QString text = notdvds::textFile(dir.path());
    const QString folder = notdvds::folder(dir.path());
    ASSERT_FALSE(text.isEmpty() || folder.isEmpty());
    const QString disc = testenv::fixture(kDiscIfo);
    // The path rendered, the decoders refused, the problems expected in order, and whether the DVD
    // should play.
    struct Case {
        const char* what;
        QString path;
        QStringList refused;
        std::vector<Problem> problems;
        bool plays;
    };
    // Refusing the sound decoder still plays with StreamsFailed, while refusing the picture
    // decoder reports DecodersMissing and nothing plays.
    const Case cases[] = {
        {"whole", disc, {}, {}, true},
        {"no sound decoder", disc, decodersOf(AV_CODEC_ID_AC3), {Problem::StreamsFailed}, true},
        {"no picture decoder", disc, decodersOf(AV_CODEC_ID_MPEG2VIDEO), {Problem::DecodersMissing}, false},
        {"missing", dir.filePath(QStringLiteral("VIDEO_TS.IFO")), {}, {Problem::VolumeInvalid}, false},
        {"no DVD", text, {}, {Problem::VolumeUnknown}, false},
        {"a folder", folder, {}, {Problem::InvalidArgument}, false},
        {"no path", QString(), {}, {Problem::InvalidArgument}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh graph per case, so that neither the refused list nor rendered filters carry over
        // between cases.
        media::FilterGraph graph;
        graph.setActive(true);
        graph.setRefusedClassIds(c.refused);
        std::unique_ptr<media::DvdPlayback> dvd;
        EXPECT_EQ(media::DvdPlayback::render(graph, c.path, dvd), c.problems);
        // Playing is checked three ways: a DvdPlayback handed back, a non-empty video size and
        // filters in the graph's description.
        EXPECT_EQ(dvd != nullptr, c.plays);
        EXPECT_EQ(!graph.videoSize().isEmpty(), c.plays);
        EXPECT_EQ(graph.description().filters().empty(), !c.plays);
    }
}

}  // namespace
