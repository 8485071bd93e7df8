// The main window's DVD playback: building the DVD graph from an .ifo file, its problems, the time
// code in the position label and the menu buttons under the pointer.
//
// A DVD graph has no MediaSeeking: positions read through it show 0, skips report that the source
// cannot be sought and the slider stays at its start; the label shows the DVD's own time code.
#include "app/ufrmMain.h"

#include "app/ufrmMainPlayback.h"
#include "media/VideoWindow.h"
#include "platform/AutoSizeLabel.h"
#include "platform/Dialogs.h"
#include "session/OpenProblems.h"

#include <QLabel>


void TfrmMain::BuildDvdGraph(const QString& fileName)
{
    for (const media::DvdPlayback::Problem problem : playback_->RenderDvd(fileName, state_.VideoMode))
        platform::dialogs().message(session::dvdProblemText(problem), QStringLiteral("Error"));
    state_.DvdMode = true;
}

std::vector<media::DvdPlayback::Problem> app::MainPlayback::RenderDvd(const QString& fileName, media::VideoMode mode)
{
    attachRenderers(mode);
    FilterGraph.setMode(media::FilterGraph::Mode::Dvd);
    const std::vector<media::DvdPlayback::Problem> problems = media::DvdPlayback::render(FilterGraph, fileName, dvd_);
    if (dvd_)
        connect(dvd_.get(), &media::DvdPlayback::timeCodeChanged, this, &app::MainPlayback::FilterGraphDVDCurrentHMSFTime);
    FilterGraph.play();
    VideoWindow->update();
    return problems;
}

std::optional<media::DvdLocation> app::MainPlayback::DvdLocation() const
{
    if (!dvd_)
        return std::nullopt;
    return dvd_->location();
}

void app::MainPlayback::FilterGraphDVDCurrentHMSFTime(media::DvdTimeCode time)
{
    if (!window_.VideoOpen || !window_.DvdMode)
        return;
    platform::setLabelText(controls_.lblPosition,
                           QString::asprintf("%.2d:%.2d:%.2d", time.hours, time.minutes, time.seconds));
}

void app::MainPlayback::VideoWindowMouseMove(QPoint position)
{
    if (FilterGraph.active() && dvd_)
        dvd_->selectButtonAt(position, VideoWindow->size());
}

void app::MainPlayback::VideoWindowMouseUp(QPoint position)
{
    if (FilterGraph.active() && dvd_)
        dvd_->activateButtonAt(position, VideoWindow->size());
}
