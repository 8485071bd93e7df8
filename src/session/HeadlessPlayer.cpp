/*
 * Plays a file or a DVD in a graph with no window, for taking stills. open closes what was open,
 * renders the file (or a DVD for an .ifo name) and parks the graph paused on its first frame;
 * seeking_ and videoSize_ come from that render. Skips and positions go through the shared
 * graph-seeking helpers and read 0 when there is no seeking.
 */
#include "session/HeadlessPlayer.h"

#include "core/MediaTime.h"
#include "core/uLibPivex.h"
#include "media/MediaError.h"
#include "media/MediaSeeking.h"
#include "media/uMediaDetails.h"
#include "platform/AppError.h"
#include "session/GraphSeeking.h"
#include "session/OpenProblems.h"
#include "session/RefusedFilters.h"

namespace session {

HeadlessPlayer::HeadlessPlayer()
{
    graph_.setActive(true);
    graph_.setRefusedClassIds(refusedFilterIds());
    graph_.setDecoderThreads({0, true});
    // The grabber is tied to this graph for the player's life; the destructor detaches it after
    // close.
    grabber_.setFilterGraph(&graph_);
}

HeadlessPlayer::~HeadlessPlayer()
{
    close();
    grabber_.setFilterGraph(nullptr);
}

void HeadlessPlayer::close()
{
    seeking_.reset();
    dvd_.reset();
    graph_.clearGraph();
    grabber_.clear();
    file_.clear();
    videoSize_ = QSize();
}

bool HeadlessPlayer::open(const QString& fileName)
{
    // Closing first leaves nothing open and file_ empty when the render fails.
    close();
    // An .ifo name always opens; its problems are only reported.
    if (GetFileExtLower(fileName) == QLatin1String("ifo")) {
        renderDvd(fileName);
        pauseAtStart(graph_, seeking_.get());
    } else if (renderFile(fileName)) {
        holdFirstFrame();
    } else {
        return false;
    }
    file_ = fileName;
    return true;
}

// A file just rendered prerolls its first frame by itself: holding it there needs no seek of its own.
void HeadlessPlayer::holdFirstFrame()
{
    constexpr std::chrono::seconds kPrerollWait{30};  // longer than the streaming thread's own limit
    graph_.pause();
    graph_.setTakingStills(true);
    media::GraphState state;
    graph_.getState(kPrerollWait, state);
}

// The graph shows the size it presents the video at; the media details name the codec when the graph
// cannot be built.
bool HeadlessPlayer::renderFile(const QString& fileName)
{
    try {
        graph_.setMode(media::FilterGraph::Mode::Normal);
        graph_.setBlockFilters(true);
        graph_.renderFile(fileName);
    } catch (const media::EMediaError& error) {
        QString fourCC;
        try {
            // A failure to read the details is reported too, and the render message then goes out
            // with an empty code.
            fourCC = GetMediaDetails(fileName).VideoFourCC;
        } catch (const platform::AppError& detailsError) {
            core::routeMessage(detailsError.message());
        }
        core::routeMessage(renderFailureText(fourCC, error.message()));
        return false;
    }
    seeking_ = reportedSeeking(graph_);
    videoSize_ = graph_.videoSize();
    return true;
}

// A DVD opens whatever its build reports; its problems are reported.
void HeadlessPlayer::renderDvd(const QString& fileName)
{
    graph_.setMode(media::FilterGraph::Mode::Dvd);
    for (const media::DvdPlayback::Problem problem : media::DvdPlayback::render(graph_, fileName, dvd_))
        core::routeMessage(dvdProblemText(problem));
    // Played rather than paused here; open then pauses it at the start.
    graph_.play();
    videoSize_ = graph_.videoSize();
}

int64_t HeadlessPlayer::durationMs()
{
    media::MediaTime current = 0, stop = 0;
    if (!seeking_ || !seeking_->getPositions(current, stop))
        return 0;
    // The stop position stands for the length, and 0 is returned when it is unknown.
    return media::ToMilliseconds(stop);
}

media::SkipResult HeadlessPlayer::skipMilliseconds(int64_t distanceMs, int64_t endMarginMs)
{
    return session::skipMilliseconds(graph_, seeking_.get(), distanceMs, endMarginMs);
}

void HeadlessPlayer::previousChapter()
{
    // A DVD steps back a chapter; any other file goes back to its first frame.
    if (dvd_) {
        dvd_->previousChapter();
        return;
    }
    pauseAtStart(graph_, seeking_.get());
}

int64_t HeadlessPlayer::positionMs() const
{
    media::MediaTime current = 0;
    if (!seeking_ || !seeking_->getCurrentPosition(current))
        return 0;
    return media::ToMilliseconds(current);
}

}  // namespace session
