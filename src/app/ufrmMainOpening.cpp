// The main window's opening of a video: the open dialog, the video mode, the graph for the file and
// what the window shows of it.
#include "app/ufrmMain.h"

#include "app/ufrmMainPlayback.h"
#include "core/uLibPivex.h"
#include "media/MediaError.h"
#include "media/VideoWindow.h"
#include "media/uMediaDetails.h"
#include "media/ufrmVideoMode.h"
#include "platform/PathBytes.h"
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
    // A pipe or a device would be read until a writer comes, which may be never.
    if (platform::kindOfPath(fileName) == platform::PathKind::Other) {
        platform::dialogs().message(QStringLiteral("\"%1\" is not a file.").arg(fileName));
        return;
    }
    OpenDialog.fileName = fileName;
    if (state_.VideoMode == media::VideoMode::NotChosen)
        frmVideoMode->SelectVideoMode(media::VideoWindow::mixingRendererAvailable(), state_.VideoMode);
    OpenAndFollow(fileName);
}

// From the message loop, so any question the opening asks has a window to stand in front of.
void TfrmMain::openWhenShown(const QString& fileName)
{
    QTimer::singleShot(0, this, [this, fileName] { openChosen(fileName); });
}

void TfrmMain::ChangeVideoMode1Click()
{
    const media::VideoMode before = state_.VideoMode;
    frmVideoMode->SelectVideoMode(media::VideoWindow::mixingRendererAvailable(), state_.VideoMode);
    if (state_.VideoMode != before && state_.VideoOpen)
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
    if (state_.VideoWidth < 1 || state_.VideoHeight < 1) {
        const QSize rendered = playback_->RenderedVideoSize();
        SetVideoSize(rendered.width(), rendered.height());
    }
    ImageSnapshot->clear();
    ImageThumb->clear();
    SetVideoOpen(true);
    openedVideoFile_ = fileName;
    openedAudioOnly_ = !playback_->HasVideo();
    playback_->ShowOpenedVideo(fileName);
    return true;
}

void TfrmMain::CloseVideo()
{
    SetVideoOpen(false);
    openedVideoFile_.clear();
    openedAudioOnly_ = false;
    SetVideoSize(0, 0);
    ImageThumb->clear();
    playback_->CloseVideo();
}

bool TfrmMain::BuildFileGraph(const QString& fileName)
{
    EnumVid details;
    try {
        details = GetMediaDetails(fileName);
    } catch (const platform::AppError& error) {
        core::routeMessage(error.message());
    }
    if (state_.ShowRenderMessage) {
        platform::dialogs().message(session::videoModeHintText());
        state_.ShowRenderMessage = false;
    }
    try {
        playback_->RenderFile(fileName, state_.VideoMode);
    } catch (const media::EMediaError& error) {
        core::routeMessage(session::renderFailureText(details.VideoFourCC, error.message()));
        return false;
    }
    // The size the picture is shown at (upright, square pixels); the details keep the stored one.
    const QSize shown = playback_->ShownVideoSize();
    if (shown.isEmpty())
        SetVideoSize(details.Width, details.Height);
    else
        SetVideoSize(shown.width(), shown.height());
    state_.DvdMode = false;
    return true;
}
