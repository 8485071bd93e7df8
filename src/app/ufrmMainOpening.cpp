// The main window's opening of a video: the open dialog, the video mode, the graph for the file and
// what the window shows of it.
#include "app/ufrmMain.h"

#include "app/ufrmMainPlayback.h"
#include "core/uLibPivex.h"
#include "media/MediaError.h"
#include "media/VideoWindow.h"
#include "media/uMediaDetails.h"
#include "media/ufrmVideoMode.h"
#include "thumbs/ImageEnView.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString codecFamily(const QString& fourCC)
{
    static const QStringList divx = {"DIV3", "DIV4", "DIV5", "DIVX", "DX50"};
    if (divx.contains(fourCC))
        return QStringLiteral("DIVX");
    if (fourCC == QLatin1String("WMV2") || fourCC == QLatin1String("WMV3"))
        return QStringLiteral("WMV");
    return fourCC;  // "XVID" is its own family
}

QString familyAdvice(const QString& family)
{
    const QString divxUrl = QStringLiteral("http://www.divx.com/divx/");
    const QString xvidUrl = QStringLiteral("http://www.xvid.org/");
    if (family == QLatin1String("DIVX"))
        return "In order to work properly with DivX Videos" + kCrLf + "Skorrel! requires DivX 4 or higher or XviD installed"
               + kCrLf + kCrLf + "DivX (Recommended):" + kCrLf + divxUrl + kCrLf + kCrLf + "XviD:" + kCrLf + xvidUrl;
    if (family == QLatin1String("XVID"))
        return "In order to work properly with XviD Videos" + kCrLf + "Skorrel! requires an XviD compatible codec installed"
               + kCrLf + kCrLf + "XviD:" + kCrLf + xvidUrl;
    if (family == QLatin1String("WMV"))
        return "In order to work properly with WMV Videos" + kCrLf
               + "Skorrel! Works best with Windows Media Series 9 Codecs Installed" + kCrLf + kCrLf + "Codecs:" + kCrLf
               + "http://www.microsoft.com/windows/windowsmedia/format/codecdownload.aspx" + kCrLf + "Player:" + kCrLf
               + "http://www.microsoft.com/windows/windowsmedia/9series/player.aspx";
    return QStringLiteral("Install compatible codecs to play this file");
}

QString renderFailureMessage(const QString& fourCC, const QString& error)
{
    return "An error occured attempting to play this file." + kCrLf + "Try changing the video mode" + kCrLf
           + "Select \"Change Video Mode\" from the tools Menu." + kCrLf + kCrLf + "Video Type: "
           + GetCodecDescription(fourCC) + kCrLf + error + kCrLf + kCrLf;
}

}  // namespace

void TfrmMain::ConnectOpening()
{
    connect(btnOpen, &QPushButton::clicked, this, &TfrmMain::btnOpenClick);
    connect(Open1, &QAction::triggered, this, &TfrmMain::btnOpenClick);
}

void TfrmMain::btnOpenClick()
{
    const std::optional<QString> chosen = platform::dialogs().openFile(OpenDialog);
    if (!chosen)
        return;
    OpenDialog.fileName = *chosen;
    if (state.VideoMode == TVideoMode::NotChosen)
        frmVideoMode->SelectVideoMode(media::VideoWindow::mixingRendererAvailable(), state.VideoMode);
    OpenAndFollow(*chosen);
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
        platform::dialogs().message("If no video displays, try changing the Video Mode" + kCrLf
                                    + "Select \"Change Video Mode\" from the tools Menu." + kCrLf + kCrLf
                                    + "This message will not be displayed again.");
        state.ShowRenderMessage = false;
    }
    try {
        playback->RenderFile(fileName, state.VideoMode);
    } catch (const media::EMediaError& error) {
        RouteMessage(renderFailureMessage(details.VideoFourCC, error.message()) + familyAdvice(codecFamily(details.VideoFourCC)));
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
