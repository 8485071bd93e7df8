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

#include <QLabel>

namespace {

QString dvdProblemText(media::DvdPlayback::Problem problem)
{
    using Problem = media::DvdPlayback::Problem;
    switch (problem) {
    case Problem::VolumeInvalid: return QStringLiteral("The specified DVD volume to be played does not exist.");
    case Problem::VolumeUnknown: return QStringLiteral("No DVD volume is specified or isn't found.");
    case Problem::RenderFailed:
        return QStringLiteral("Some basic error occurred in building the graph.\r"
                              "Possibilities include the DVD Navigator filter or the video or audio renderer not instantiating,\r"
                              "a trivial connection or pin enumeration failing, or none of the streams rendering.");
    case Problem::None: break;
    }
    return QString();
}

}  // namespace

void TfrmMain::BuildDvdGraph(const QString& fileName)
{
    const media::DvdPlayback::Problem problem = playback->RenderDvd(fileName, state.VideoMode);
    if (problem != media::DvdPlayback::Problem::None)
        platform::dialogs().message(dvdProblemText(problem), QStringLiteral("Error"));
    state.DvdMode = true;
}

media::DvdPlayback::Problem TMainPlayback::RenderDvd(const QString& fileName, TVideoMode mode)
{
    attachRenderers(mode);
    FilterGraph.setMode(media::FilterGraph::Mode::Dvd);
    const media::DvdPlayback::Problem problem = media::DvdPlayback::render(FilterGraph, fileName, Dvd);
    if (Dvd)
        connect(Dvd.get(), &media::DvdPlayback::timeCodeChanged, this, &TMainPlayback::FilterGraphDVDCurrentHMSFTime);
    FilterGraph.play();
    VideoWindow->update();
    return problem;
}

std::optional<media::DvdLocation> TMainPlayback::DvdLocation() const
{
    if (!Dvd)
        return std::nullopt;
    return Dvd->location();
}

void TMainPlayback::FilterGraphDVDCurrentHMSFTime(media::DvdTimeCode time)
{
    if (!window_.VideoOpen || !window_.DvdMode)
        return;
    platform::SetLabelText(controls_.lblPosition,
                           QString::asprintf("%.2d:%.2d:%.2d", time.hours, time.minutes, time.seconds));
}

void TMainPlayback::VideoWindowMouseMove(QPoint position)
{
    if (FilterGraph.active() && Dvd)
        Dvd->selectButtonAt(position, VideoWindow->size());
}

void TMainPlayback::VideoWindowMouseUp(QPoint position)
{
    if (FilterGraph.active() && Dvd)
        Dvd->activateButtonAt(position, VideoWindow->size());
}
