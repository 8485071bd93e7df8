// Building the graph: broken files fail clearly and quickly, refused components are skipped, the
// filters that play are described and registered, seeking capabilities are honest.
#include "Player.h"

#include "media/MediaDecoder.h"
#include "media/MediaError.h"
#include "platform/ComponentRegistry.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
}

using namespace mediatest;

namespace {

// Renders `path` and returns the error it raised; fails if it raised none.
media::EMediaError renderError(media::FilterGraph& graph, const QString& path)
{
    // Only an EMediaError thrown by renderFile is caught and returned; an exception of any other
    // type passes on to the test.
    try {
        graph.renderFile(path);
    } catch (const media::EMediaError& error) {
        return error;
    }
    // Reached only when renderFile returns normally: the failure is recorded and a placeholder
    // error with code 0 and an empty message is returned, so the caller's checks on it fail as
    // well.
    ADD_FAILURE() << "no error for " << path.toStdString();
    return media::EMediaError(0, QString());
}

// Six inputs that must all be refused: an empty file, a corrupt one, a truncated one, a stream
// with an oversized parameter set, a directory and a path that does not exist.
TEST(GraphBuild, BrokenFilesFailWithAClearErrorWithinBoundedTime)
{
    QTemporaryDir folder;
    const QString cases[] = {testenv::fixture("empty.avi"), testenv::fixture("corrupt.avi"),
                             testenv::fixture("truncated.mp4"), testenv::fixture("huge_sps.h264"), folder.path(),
                             folder.filePath("missing.avi")};
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        // The decoder's open alone, on a thread of its own, so that a hang fails instead of hanging.
        auto opened = std::make_shared<std::promise<QString>>();
        // Detached rather than joined, so that an open that never returns cannot block the test;
        // in that case the thread is simply left running.
        std::thread([opened, path] {
            try {
                media::MediaDecoder::open(path, {}, std::nullopt);
                // An open that succeeds yields an empty message, which the check below treats as a
                // failure: the decoder must reject every case on its own.
                opened->set_value(QString());
            } catch (const media::EMediaError& error) {
                opened->set_value(error.message());
            }
        }).detach();
        auto result = opened->get_future();
        // After 20 s without a result the assertion ends this test case at once; the remaining
        // paths are not tried.
        ASSERT_EQ(result.wait_for(20s), std::future_status::ready) << "open hangs";
        EXPECT_FALSE(result.get().isEmpty());

        media::FilterGraph graph;
        graph.setActive(true);
        const media::EMediaError error = renderError(graph, path);
        // The message must start with a non-space character and end in a space, "($", one to eight
        // lowercase hex digits and ")."; for example "Invalid data found when processing input
        // ($bebbb1b7)." from the next test.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\S.* \\(\\$[0-9a-f]{1,8}\\)\\.$")).match(error.message()).hasMatch())
            << error.message().toStdString();
        // A failed render must leave the graph without a seeking interface.
        EXPECT_EQ(graph.querySeeking(), nullptr);
    }
}

TEST(GraphBuild, ErrorMessagesCarryFFmpegsTextAndTheCode)
{
    // AVERROR_INVALIDDATA is a negative int; the error keeps its 32-bit pattern as an unsigned
    // code, and the message prints that same pattern in lowercase hex.
    const media::EMediaError invalid = media::EMediaError::fromAv(AVERROR_INVALIDDATA);
    EXPECT_EQ(invalid.message(), QStringLiteral("Invalid data found when processing input ($bebbb1b7)."));
    EXPECT_EQ(invalid.code(), 0xbebbb1b7u);
    // A named error code gets its own fixed text with the same "($hex)." suffix.
    EXPECT_EQ(media::EMediaError::fromCode(media::VFW_E_CANNOT_RENDER).message(),
              QStringLiteral("No combination of filters could be found to render the stream ($80040218)."));
}

TEST(GraphBuild, ATruncatedFilePlaysWhatItHasToTheEnd)
{
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open("truncated.avi"));
    QSignalSpy complete(&player.graph, &media::FilterGraph::graphComplete);
    // The seek target lies past the data that is left, yet a picture must still be on screen; the
    // seek back then lands exactly on 1000 ms / 40 ms = frame 25.
    ASSERT_NO_FATAL_FAILURE(player.seek(9000 * kMs));  // beyond the data that is left
    EXPECT_FALSE(player.window.currentImage().isNull());
    ASSERT_NO_FATAL_FAILURE(player.seek(1000 * kMs));
    EXPECT_EQ(player.frameOnScreen(), 25);
    player.graph.play();
    // Playing on must still end with graphComplete, within 60 s, rather than stall where the data
    // runs out.
    ASSERT_TRUE(testenv::waitUntil([&] { return complete.count() > 0; }, 60s));
}

TEST(GraphBuild, ARefusedDecoderIsSkippedForTheNextCandidate)
{
    // Class ids of two FFmpeg decoders that can both decode the MPEG-2 clip; the first is the one
    // picked by default.
    const QString mpeg2video = media::decoderClassId(avcodec_find_decoder_by_name("mpeg2video"));
    const QString mpegvideo = media::decoderClassId(avcodec_find_decoder_by_name("mpegvideo"));
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open("mpeg2.mpg"));
    EXPECT_NE(player.graph.description().findByClassId(mpeg2video), nullptr);

    // Once mpeg2video is refused by its lower-cased id, the build must fall back to mpegvideo,
    // which still seeks exactly: 3500 ms / 40 ms = 87.5, truncated to frame 87.
    player.graph.setRefusedClassIds({mpeg2video.toLower()});
    ASSERT_NO_FATAL_FAILURE(player.open("mpeg2.mpg"));
    EXPECT_EQ(player.graph.description().findByClassId(mpeg2video), nullptr);
    EXPECT_NE(player.graph.description().findByClassId(mpegvideo), nullptr);
    ASSERT_NO_FATAL_FAILURE(player.seek(3500 * kMs));
    EXPECT_EQ(player.frameOnScreen(), 87);

    // With the filter block off, the list is not consulted.
    player.graph.setBlockFilters(false);
    // The refused list is still set here; only turning the block off lets mpeg2video back in.
    ASSERT_NO_FATAL_FAILURE(player.open("mpeg2.mpg"));
    EXPECT_NE(player.graph.description().findByClassId(mpeg2video), nullptr);
}

TEST(GraphBuild, RefusingTheOnlyVideoDecoderFailsTheRender)
{
    media::FilterGraph graph;
    graph.setActive(true);
    // mpeg4 is the only decoder this Xvid clip can use, so refusing it must fail the whole render
    // with VFW_E_CANNOT_RENDER rather than build a graph without video.
    graph.setRefusedClassIds({media::decoderClassId(avcodec_find_decoder_by_name("mpeg4"))});
    EXPECT_EQ(renderError(graph, testenv::fixture("xvid_bframes.avi")).code(), media::VFW_E_CANNOT_RENDER);
}

TEST(GraphBuild, TheDescriptionShowsTheFiltersThatPlayAndTheRegistryKnowsThem)
{
    Player player;
    media::FilterColorSpaceConverter converter;
    // Joined to the graph before the file is opened, which is what puts "Color Space Converter"
    // into the build listed below.
    converter.setFilterGraph(&player.graph);
    ASSERT_NO_FATAL_FAILURE(player.open("divx.avi"));
    QStringList names;
    for (const auto& filter : player.graph.description().filters()) {
        names << filter->name;
        // Every filter in the description must be found in the component registry under its class
        // id, with a library path, and every one of its pins must be connected.
        const auto registered = platform::ComponentRegistry::instance().find(filter->classId);
        ASSERT_TRUE(registered.has_value()) << filter->name.toStdString();
        EXPECT_FALSE(registered->libraryPath.isEmpty());
        for (const auto& pin : filter->pins)
            EXPECT_NE(pin->connectedTo, nullptr) << filter->name.toStdString() << " " << pin->name.toStdString();
    }
    // The expected names in graph order: the file source is named after the file, and decoders and
    // the demultiplexer carry the FFmpeg component name in brackets.
    EXPECT_EQ(names, (QStringList{"divx.avi", "FFmpeg Demultiplexer (avi)", "FFmpeg Video Decoder (mpeg4)",
                                  "Color Space Converter", "SampleGrabber", "Video Mixing Renderer 9",
                                  "FFmpeg Audio Decoder (mp3float)", "Audio Renderer"}));
    const auto* decoder = player.graph.description().findByClassId(
        media::decoderClassId(avcodec_find_decoder_by_name("mpeg4")));
    ASSERT_NE(decoder, nullptr);
    EXPECT_TRUE(decoder->libraryPath.contains("libavcodec")) << decoder->libraryPath.toStdString();

    // Out of the graph, the grabber and converter are left out of the next build.
    player.grabber.setFilterGraph(nullptr);
    converter.setFilterGraph(nullptr);
    player.window.setMode(media::VideoWindow::Mode::Normal);
    ASSERT_NO_FATAL_FAILURE(player.open("div3.avi"));
    names.clear();
    for (const auto& filter : player.graph.description().filters())
        names << filter->name;
    EXPECT_EQ(names, (QStringList{"div3.avi", "FFmpeg Demultiplexer (avi)", "FFmpeg Video Decoder (msmpeg4)",
                                  "Video Renderer"}));
    EXPECT_TRUE(player.window.currentImage().isNull()) << "the standard renderer hands out no image";
}

TEST(GraphBuild, SeekingIsReportedHonestly)
{
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open("h264.mp4"));
    // The mask checks only these four bits; any other capability the graph reports is ignored.
    const uint32_t all = media::CanSeekAbsolute | media::CanSeekForwards | media::CanSeekBackwards | media::CanGetDuration;
    EXPECT_EQ(player.graph.seekCapabilities() & all, all);
    EXPECT_NEAR(static_cast<double>(player.duration()), 10'000.0 * kMs, 30.0 * kMs);
    media::MediaTime current = -1, stop = -1;
    ASSERT_TRUE(player.graph.querySeeking()->getPositions(current, stop));
    EXPECT_EQ(stop, player.duration()) << "the stop position is the duration";

    // A pipe plays but cannot seek.
    std::signal(SIGPIPE, SIG_IGN);
    QTemporaryDir folder;
    const QString fifo = folder.filePath("pipe.mpg");
    // Opening a fifo for writing blocks until a reader opens it, so the writer runs on its own
    // thread and is released once renderFile opens the pipe.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    std::thread writer([&] {
        std::ifstream in(testenv::fixture("mpeg2.mpg").toStdString(), std::ios::binary);
        std::ofstream out(fifo.toStdString(), std::ios::binary);
        out << in.rdbuf();
    });
    player.graph.renderFile(fifo);
    EXPECT_EQ(player.graph.seekCapabilities() & (media::CanSeekAbsolute | media::CanSeekBackwards), 0u);
    EXPECT_FALSE(player.graph.querySeeking()->setPositions(1000 * kMs, media::Positioning::Absolute));
    // Clearing the graph closes the read end, so the writer either has written everything or fails
    // against the closed pipe; either way join returns.
    player.graph.clearGraph();
    writer.join();
}

TEST(GraphBuild, ASeekingInterfaceOfAClearedGraphFailsInsteadOfReachingTheNextFile)
{
    Player player;
    ASSERT_NO_FATAL_FAILURE(player.open("divx.avi"));
    // A seeking interface kept from the first file's graph; once the second file is open it must
    // refuse every call instead of acting on the new graph.
    const auto old = player.graph.querySeeking();
    ASSERT_NO_FATAL_FAILURE(player.open("wmv2.asf"));
    media::MediaTime current;
    EXPECT_FALSE(old->getCurrentPosition(current));
    EXPECT_FALSE(old->setPositions(0, media::Positioning::Absolute));
    player.graph.clearGraph();
    EXPECT_EQ(player.graph.querySeeking(), nullptr);
    // A default-constructed graph has not been set active, so renderFile must throw.
    EXPECT_THROW(media::FilterGraph().renderFile(testenv::fixture("divx.avi")), media::EMediaError)
        << "an inactive graph renders nothing";
}

TEST(GraphBuild, MixingRendererAvailabilityCanBeInjected)
{
    // Available by default here; false overrides it, and nullopt removes the override and restores
    // the default.
    EXPECT_TRUE(media::VideoWindow::mixingRendererAvailable());
    media::VideoWindow::setMixingRendererAvailableForTesting(false);
    EXPECT_FALSE(media::VideoWindow::mixingRendererAvailable());
    media::VideoWindow::setMixingRendererAvailableForTesting(std::nullopt);
    EXPECT_TRUE(media::VideoWindow::mixingRendererAvailable());
}

}  // namespace
