// A DVD with still pictures played in the graph: a still holds the picture without ending the
// stream, and what follows it plays at its own pace, however long the still lasted.
#include "fixtures/FramePattern.h"
#include "media/DvdPlayback.h"
#include "media/FilterGraph.h"
#include "media/VideoRenderer.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Its menu ends on an endless still; the title's second chapter ends on a still of 1 s, then the
// title calls the menu.
const QString kStillDiscIfo = QStringLiteral("dvd_still/VIDEO_TS/VIDEO_TS.IFO");
const QPoint kButton1Centre(200, 150);  // plays the title's second chapter
constexpr int kMenuFrames = 25;         // one second
constexpr qint64 kMenuIntervalsMs = (kMenuFrames - 1) * 40;

// When each frame was presented, and whether it was the title's (the menu is plain navy).
class RecordingRenderer : public media::VideoRenderer {
public:
    struct Presented {
        qint64 ms;
        bool title;
    };

    RecordingRenderer() { clock_.start(); }
    void present(const QImage& frame) override
    {
        frames.push_back({clock_.elapsed(), framepattern::readFrameNumber(frame) >= 0});
    }
    bool mixing() const override { return false; }
    void releasedByGraph() override {}

    // The menu frames presented after the last title frame.
    std::vector<Presented> menuAfterTitle() const
    {
        std::vector<Presented> menu;
        for (const Presented& frame : frames) {
            if (frame.title)
                menu.clear();
            else
                menu.push_back(frame);
        }
        return menu;
    }

    std::vector<Presented> frames;

private:
    QElapsedTimer clock_;
};

TEST(DvdStills, WhatFollowsAStillPlaysAtItsOwnPaceAndAnEndlessStillKeepsTheGraphPlaying)
{
    RecordingRenderer renderer;
    media::FilterGraph graph;
    graph.setActive(true);
    graph.attachVideoWindow(&renderer);
    QSignalSpy complete(&graph, &media::FilterGraph::graphComplete);
    std::unique_ptr<media::DvdPlayback> dvd;
    ASSERT_TRUE(media::DvdPlayback::render(graph, testenv::fixture(kStillDiscIfo), dvd).empty());
    graph.play();
    auto atMenuStill = [&] { return dvd->location().inMenu() && dvd->location().still; };
    ASSERT_TRUE(testenv::waitUntil(atMenuStill));

    ASSERT_TRUE(dvd->activateButtonAt(kButton1Centre, graph.codedVideoSize()));
    ASSERT_TRUE(testenv::waitUntil([&] { return dvd->location().title == 1; }));
    // The chapter plays, holds its last picture for 1 s and calls the menu, which holds for ever.
    ASSERT_TRUE(testenv::waitUntil(atMenuStill));
    ASSERT_TRUE(testenv::waitUntil([&] { return renderer.menuAfterTitle().size() == size_t(kMenuFrames); }));
    const std::vector<RecordingRenderer::Presented> menu = renderer.menuAfterTitle();
    // The clock went on through the still; the menu's second still takes (about) a second to play.
    EXPECT_GE(menu.back().ms - menu.front().ms, kMenuIntervalsMs / 2);
    EXPECT_EQ(graph.state(), media::GraphState::Playing);
    EXPECT_EQ(complete.count(), 0);
}

}  // namespace
