// The main window's opening of a video: the open dialog, the video mode, the graph for the file and
// what the window shows of it.
#include "app/ufrmMain.h"

#include "app/ufrmMainPlayback.h"
#include "core/uLibPivex.h"
#include "media/MediaError.h"
#include "media/VideoWindow.h"
#include "media/uMediaDetails.h"
#include "media/ufrmVideoMode.h"
#include "session/OpenProblems.h"
#include "thumbs/ImageEnView.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

void TfrmMain::ConnectOpening()
{
    connect(btnOpen, &QPushButton::clicked, this, &TfrmMain::btnOpenClick);
    connect(Open1, &QAction::triggered, this, &TfrmMain::btnOpenClick);
}

void TfrmMain::btnOpenClick()
{
    const std::optional<QString> chosen = platform::dialogs().openFile(OpenDialog);
    if (chosen)
        openChosen(*chosen);
}

void TfrmMain::openChosen(const QString& fileName)
{
    OpenDialog.fileName = fileName;
    if (state.VideoMode == TVideoMode::NotChosen)
        frmVideoMode->SelectVideoMode(media::VideoWindow::mixingRendererAvailable(), state.VideoMode);
    OpenAndFollow(fileName);
}

// From the message loop, so any question the opening asks has a window to stand in front of.
void TfrmMain::openWhenShown(const QString& fileName)
{
    QTimer::singleShot(0, this, [this, fileName] { openChosen(fileName); });
}

void TfrmMain::ChangeVideoMode1Click()
{
    const TVideoMode before = state.VideoMode;
    frmVideoMode->SelectVideoMode(media::VideoWindow::mixingRendererAvailable(), state.VideoMode);
    if (state.VideoMode != before && state.VideoOpen)
        OpenAndFollow(OpenDialog.fileName);
}

bool TfrmMain::OpenAndFollow(const QString& fileName)
{
    if (!OpenAndPlay(fileName))
        return false;
    FollowOpenDialog();
    return true;
}

// The dialogs' folders and the proposed save name follow the open dialog's last chosen file, even
// when a batch run opened another; before any choice there is nothing to follow, and the remembered
// folder must survive to be written back.
void TfrmMain::FollowOpenDialog()
{
    const QString chosen = OpenDialog.fileName;
    if (chosen.isEmpty())
        return;
    const QString previousFolder = OpenDialog.initialDir;
    OpenDialog.initialDir = QFileInfo(chosen).absolutePath();
    if (SaveDialog1.initialDir == previousFolder || SaveDialog1.initialDir.isEmpty())
        SaveDialog1.initialDir = OpenDialog.initialDir;
    SaveDialog1.fileName = GetFileNameNoExt(chosen) + QStringLiteral(".jpg");
}

bool TfrmMain::OpenAndPlay(const QString& fileName)
{
    CloseVideo();
    // A DVD opens whatever its build reports (the problems have been shown).
    if (GetFileExtLower(fileName) == QLatin1String("ifo"))
        BuildDvdGraph(fileName);
    else if (!BuildFileGraph(fileName))
        return false;
    if (state.VideoWidth < 1 || state.VideoHeight < 1) {
        const QSize rendered = playback->RenderedVideoSize();
        SetVideoSize(rendered.width(), rendered.height());
    }
    ImageSnapshot->Clear();
    ImageThumb->Clear();
    SetVideoOpen(true);
    openedVideoFile = fileName;
    openedAudioOnly = !playback->HasVideo();
    playback->ShowOpenedVideo(fileName);
    return true;
}

void TfrmMain::CloseVideo()
{
    SetVideoOpen(false);
    openedVideoFile.clear();
    openedAudioOnly = false;
    SetVideoSize(0, 0);
    ImageThumb->Clear();
    playback->CloseVideo();
}

bool TfrmMain::BuildFileGraph(const QString& fileName)
{
    EnumVid details;
    try {
        details = GetMediaDetails(fileName);
    } catch (const AppError& error) {
        RouteMessage(error.message());
    }
    if (state.ShowRenderMessage) {
        platform::dialogs().message(session::videoModeHintText());
        state.ShowRenderMessage = false;
    }
    try {
        playback->RenderFile(fileName, state.VideoMode);
    } catch (const media::EMediaError& error) {
        RouteMessage(session::renderFailureText(details.VideoFourCC, error.message()));
        return false;
    }
    // The size the picture is shown at (upright, square pixels); the details keep the stored one.
    const QSize shown = playback->ShownVideoSize();
    if (shown.isEmpty())
        SetVideoSize(details.Width, details.Height);
    else
        SetVideoSize(shown.width(), shown.height());
    state.DvdMode = false;
    return true;
}
