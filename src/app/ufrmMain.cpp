// The main window's frame: creation and destruction with the settings, command enabling, the
// menu items of the frame, and the resize constraints and rules.
#include "app/ufrmMain.h"

#include "app/ufrmAbout.h"
#include "app/ufrmMainApplication.h"
#include "app/WindowPlayer.h"
#include "app/ufrmMainPlayback.h"
#include "batch/ufrmAutoThumbs.h"
#include "core/IniFile.h"
#include "core/uLibPivex.h"
#include "media/VideoWindow.h"
#include "media/ufrmVideoMode.h"
#include "platform/AppError.h"
#include "thumbs/ImageEnView.h"
#include "watermark/Watermark.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSlider>
#include <QUrl>

namespace {

// Every setting this window reads or writes lives in this one section of the settings file.
const QString kSetup = QStringLiteral("Setup");
const QString kSupportUrl = QStringLiteral("https://skorrel.example.org/support.html");

}  // namespace

// Order matters: the controls exist before the playback and the connections, and the session gets
// the controls' defaults before the checks, so it holds consistent settings even when construction
// stops early.
TfrmMain::TfrmMain(QWidget* parent, const app::StartupServices& startup) : QMainWindow(parent)
{
    CreateControls();
    CreatePlayback();
    ConnectFrameControls();
    ConnectOpening();
    ConnectThumbnailShaping();
    ConnectFrameGrabAndOutput();
    SetVideoOpen(false);
    FillResampleFilters();
    storeThumbnailSettings();
    if (!RunStartupChecks(startup))
        return;  // the program is ending
    // Opened only after the checks pass; a null iniFile_ is how WriteSettings knows there is
    // nothing to write.
    iniFile_ = std::make_unique<core::IniFile>(core::settingsFilePath());
    ReadSetupSettings();
    ReadWindowSize();
    CreateWatermark();
    ReadVideoMode();
    AttachWatermark();
    // Selecting the remembered filter last fires currentIndexChanged once, with the file's value,
    // after the watermark is attached.
    SelectRememberedFilter();
}

TfrmMain::~TfrmMain()
{
    // The base class destroys the controls after this: their events must not reach a half-gone window.
    clientArea()->removeEventFilter(this);
    // The graph is released before the settings pass; if WriteSettings already ran, it finds
    // iniFile_ reset and writes nothing.
    playback_->ReleaseGraph();
    WriteSettings();
}

// ---- Creation ----

void TfrmMain::CreatePlayback()
{
    // The playback shares state_ and the transport controls with the window, so both must be
    // constructed before this call.
    playback_ = std::make_unique<app::MainPlayback>(state_, transport_);
    // The session drives the window's own playback through a WindowPlayer bound to this window.
    session_ = std::make_unique<session::ThumbnailSession>(std::make_unique<app::WindowPlayer>(*this));
    session::ThumbnailSettings settings;
    settings.filter = rfNone;  // until the list selects one
    session_->setSettings(settings);
    // Both dialogs are children of the window, so Qt deletes them along with it.
    frmVideoMode = new TfrmVideoMode(this);
    AboutBox = new TAboutBox(this);
}

void TfrmMain::ConnectFrameControls()
{
    // "Same as clicking" the buttons: a disabled button ignores the click. "&Open" is wired with
    // btnOpen in ConnectOpening.
    connect(Save1, &QAction::triggered, btnSaveThumb, &QPushButton::click);
    connect(Skorrel1, &QAction::triggered, btnSnapshot, &QPushButton::click);
    // These run the window's own handlers; the two items above forward to buttons instead, so
    // those buttons' enabled state also governs the menu items.
    ConnectGuarded(Exit1, &QAction::triggered, this, &TfrmMain::Exit1Click);
    ConnectGuarded(BatchMode1, &QAction::triggered, this, &TfrmMain::AutoThumbs1Click);
    ConnectGuarded(Watermark1, &QAction::triggered, this, &TfrmMain::Watermarks1Click);
    ConnectGuarded(ChangeVideoMode1, &QAction::triggered, this, &TfrmMain::ChangeVideoMode1Click);
    ConnectGuarded(ShowFilters1, &QAction::triggered, this, &TfrmMain::ShowFilters1Click);
    ConnectGuarded(ShowFilterTree1, &QAction::triggered, this, &TfrmMain::ShowFilterTree1Click);
    ConnectGuarded(contactSheetItem_, &QAction::triggered, this, &TfrmMain::showContactSheetDialog);
    ConnectGuarded(OnlineSupport1, &QAction::triggered, this, &TfrmMain::OnlineSupport1Click);
    ConnectGuarded(About1, &QAction::triggered, this, &TfrmMain::About1Click);
}

void TfrmMain::FillResampleFilters()
{
    // One row per filter value, from 0 to ResampleFilterCount - 1 in order, so in the empty list a
    // row's index equals its filter value.
    for (int filter = 0; filter < ResampleFilterCount; ++filter)
        cmbResampleFilter->addItem(QString::fromLatin1(thumbs::resampleFilterName(static_cast<TResampleFilter>(filter))));
    cmbResampleFilter->setCurrentIndex(-1);  // the remembered filter is selected last
}

// Each read falls back when its key is absent: a 250 by 200 box, volume 10000, JPEG quality 90,
// seek amount 2, Lanczos3, with trimming, cropping and deinterlacing on.
void TfrmMain::ReadSetupSettings()
{
    txtThumbWidth->setText(iniFile_->readString(kSetup, QStringLiteral("ThumbWidth"), QStringLiteral("250")));
    txtThumbHeight->setText(iniFile_->readString(kSetup, QStringLiteral("ThumbHeight"), QStringLiteral("200")));
    OpenDialog.initialDir = iniFile_->readString(kSetup, QStringLiteral("InitialDir"), QString());
    transport_.tbVolume->setValue(iniFile_->readInteger(kSetup, QStringLiteral("tbVolume"), 10000));
    // Only remembered here; SelectRememberedFilter applies it at the end of construction.
    rememberedResampleFilter_ = iniFile_->readString(kSetup, QStringLiteral("ResampleFilter"), QStringLiteral("Lanczos3"));
    tbJPEGQuality->setValue(iniFile_->readInteger(kSetup, QStringLiteral("JPEGQuality"), 90));
    ckbTrimthumb->setChecked(iniFile_->readBool(kSetup, QStringLiteral("Trimthumb"), true));
    ckbCropThumb->setChecked(iniFile_->readBool(kSetup, QStringLiteral("Cropthumb"), true));
    transport_.tbSeekAmount->setValue(iniFile_->readInteger(kSetup, QStringLiteral("tbSeekAmount"), 2));
    playback_->SetDeinterlace(iniFile_->readBool(kSetup, QStringLiteral("Deinterlace"), true));
    storeThumbnailSettings();  // a box that already showed the value read sent no change
}

void TfrmMain::ReadWindowSize()
{
    layout()->activate();  // places the menu bar and the client area before the window is shown
    // The constraints come first, so the stored size below is clamped between the minimum and
    // maximum sizes.
    FormConstrainedResize();
    // The current size is the fallback when the file holds no size.
    resize(iniFile_->readInteger(kSetup, QStringLiteral("WindowWidth"), width()),
           iniFile_->readInteger(kSetup, QStringLiteral("WindowHeight"), height()));
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
}

void TfrmMain::ReadVideoMode()
{
    state_.ShowRenderMessage = iniFile_->readBool(kSetup, QStringLiteral("ShowRenderMessage"), true);
    // Only the low byte is kept, so a stored 259 becomes 3; any value above MixingRenderer becomes
    // NotChosen.
    const int stored = iniFile_->readInteger(kSetup, QStringLiteral("VideoMode"), 3) & 0xFF;
    state_.VideoMode = stored <= int(media::VideoMode::MixingRenderer) ? static_cast<media::VideoMode>(stored) : media::VideoMode::NotChosen;
    // A remembered mixing renderer that this system lacks falls back to Standard.
    if (state_.VideoMode == media::VideoMode::MixingRenderer && !media::VideoWindow::mixingRendererAvailable())
        state_.VideoMode = media::VideoMode::Standard;
}

void TfrmMain::SelectRememberedFilter()
{
    // findText returns -1 when no row matches, which leaves the list with no selection;
    // MatchFixedString compares without regard to case.
    cmbResampleFilter->setCurrentIndex(cmbResampleFilter->findText(rememberedResampleFilter_, Qt::MatchFixedString));
}

// ---- Destruction ----

// One write of the whole file, not one per key.
bool TfrmMain::WriteSettings()
{
    // Null when the start-up checks failed or this pass already ran; either way there is nothing
    // to write, and that counts as success.
    if (!iniFile_)
        return true;
    bool written = true;
    try {
        iniFile_->beginUpdate();
        // The setup values are written only while a video is open; otherwise those keys are not
        // written in this pass.
        if (state_.VideoOpen)
            WriteSetupSettings();
        WriteWatermarkSettings();
        WriteWindowSettings();
        // An exception before this point skips endUpdate; the failure is shown through the dialogs
        // and the pass returns false.
        iniFile_->endUpdate();
    } catch (const platform::AppError& error) {
        platform::dialogs().message(error.message());
        written = false;
    }
    // Reset even after a failure, so the destructor's later call writes nothing.
    iniFile_.reset();
    return written;
}

void TfrmMain::WriteSetupSettings()
{
    iniFile_->writeInteger(kSetup, QStringLiteral("tbVolume"), transport_.tbVolume->value());
    // GetThumbWidth also writes the width it returns back into its box.
    iniFile_->writeInteger(kSetup, QStringLiteral("ThumbWidth"), GetThumbWidth());
    iniFile_->writeInteger(kSetup, QStringLiteral("ThumbHeight"), GetThumbHeight());
    iniFile_->writeInteger(kSetup, QStringLiteral("JPEGQuality"), tbJPEGQuality->value());
    iniFile_->writeBool(kSetup, QStringLiteral("Trimthumb"), ckbTrimthumb->isChecked());
    iniFile_->writeBool(kSetup, QStringLiteral("Cropthumb"), ckbCropThumb->isChecked());
    iniFile_->writeInteger(kSetup, QStringLiteral("tbSeekAmount"), transport_.tbSeekAmount->value());
    iniFile_->writeString(kSetup, QStringLiteral("InitialDir"), OpenDialog.initialDir);
    iniFile_->writeBool(kSetup, QStringLiteral("ShowRenderMessage"), state_.ShowRenderMessage);
}

void TfrmMain::WriteWindowSettings()
{
    iniFile_->writeInteger(kSetup, QStringLiteral("WindowWidth"), width());
    iniFile_->writeInteger(kSetup, QStringLiteral("WindowHeight"), height());
    // Stored as its integer value, which ReadVideoMode masks to a byte and range-checks.
    iniFile_->writeInteger(kSetup, QStringLiteral("VideoMode"), static_cast<int>(state_.VideoMode));
}

// ---- Command enabling ----

void TfrmMain::SetVideoOpen(bool open)
{
    // Each command that needs a video follows the open state, and the snapshot state is always
    // reset, so a fresh open starts with nothing to save.
    state_.VideoOpen = open;
    for (QAction* command : {Skorrel1, CopyFullFrame1, ShowFilters1, ShowFilterTree1, contactSheetItem_})
        command->setEnabled(open);
    btnSnapshot->setEnabled(open);
    SetSnapshotAvailable(false);
}

void TfrmMain::SetVideoSize(int32_t width, int32_t height)
{
    state_.VideoWidth = width;
    state_.VideoHeight = height;
}

void TfrmMain::SetSnapshotAvailable(bool available)
{
    snapshotAvailable_ = available;
    // Only false clears the picture; true leaves whatever the grab put there.
    if (!available)
        ImageSnapshot->clear();
    Save1->setEnabled(available);
    CopySnapShot1->setEnabled(available);
    btnSaveThumb->setEnabled(available);
}

// ---- Thumbnail settings ----

int TfrmMain::GetThumbWidth()
{
    // The width comes from the session's thumbnail box, not from the text; the box's text is
    // overwritten with it.
    const int width = session_->thumbnailBox().width();
    txtThumbWidth->setText(QString::number(width));
    return width;
}

int TfrmMain::GetThumbHeight()
{
    const int height = session_->thumbnailBox().height();
    txtThumbHeight->setText(QString::number(height));
    return height;
}

int TfrmMain::GetJPEGQuality()
{
    return ClampEditInt(txtJPEGQuality, 1, 100, 90);
}

// ---- Menu items of the frame ----

void TfrmMain::Exit1Click()
{
    playback_->ReleaseGraph();
    QCoreApplication::quit();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // The close box takes the same exit path, and the close is accepted whatever Exit1Click does.
    RunGuarded([this] { Exit1Click(); });
    event->accept();
}

void TfrmMain::OnlineSupport1Click()
{
    QDesktopServices::openUrl(QUrl(kSupportUrl));
}

// After the dialog (and any run it started) the messages go to message boxes again.
void TfrmMain::AutoThumbs1Click()
{
    if (!playback_->GraphActive())
        playback_->ActivateGraph();
    // Created here only when SetAutoThumbs supplied none; only a dialog created here is given the
    // console.
    if (!autoThumbs_) {
        autoThumbs_ = new TfrmAutoThumbs(this);
        autoThumbs_->SetConsole(console_);
    }
    // The guard restores the message route on every exit from this method, including an exception
    // out of RunDialog.
    const auto restoreRoute = qScopeGuard([] { RestoreMessageRoute(); });
    // Relies on iniFile_ being open, which holds from a successful construction until
    // WriteSettings runs.
    autoThumbs_->RunDialog(*iniFile_, this);
    playback_->EndStills();
}

// ---- Resizing ----

QWidget* TfrmMain::clientArea() const
{
    return centralWidget();
}

// What the window has around its client area (the menu bar here; a window manager's frame lies
// outside the window's own size and cancels out).
QSize TfrmMain::nonClientSize() const
{
    return size() - clientArea()->size();
}

void TfrmMain::FormConstrainedResize()
{
    // A 20-pixel menu bar, say, makes this 0 by 20.
    const QSize nonClient = nonClientSize();
    const int videoControlsBottom = pnlVideoControls->y() + pnlVideoControls->height();
    // The minimum width fits the video panel and both control panels plus 20 pixels; the minimum
    // height ends 5 pixels below the video controls.
    setMinimumSize(nonClient.width() + transport_.ParentVideoPanel->width() + pnlSnapshotControls->width() +
                       pnlSaveControls->width() + 20,
                   nonClient.height() + videoControlsBottom + 5);
    // The client area can be at most one snapshot-panel height taller than at the minimum.
    setMaximumHeight(nonClient.height() + videoControlsBottom + pnlSnapshotControls->height() + 5);
}

void TfrmMain::FormResize()
{
    const QSize client = clientArea()->size();
    // The width left to the right of the video panel, less a 15-pixel margin; a client 900 wide
    // with the panel ending at 400 leaves 485.
    const int free = client.width() - (transport_.ParentVideoPanel->x() + transport_.ParentVideoPanel->width() + 15);
    // Each picture gets half of that plus 3 pixels, so 485 gives 245.
    const int imageWidth = free / 2 + 3;
    // The pictures fill the height, leaving room for the snapshot panel and a 3-pixel gap.
    const int imageHeight = client.height() - (ImageSnapshot->y() + pnlSnapshotControls->height() + 3);
    ImageSnapshot->resize(imageWidth, imageHeight);
    // The thumbnail sits 3 pixels right of the snapshot, with the same top and size.
    ImageThumb->setGeometry(ImageSnapshot->x() + imageWidth + 3, ImageSnapshot->y(), imageWidth, imageHeight);
    const int panelTop = ImageSnapshot->y() + imageHeight + 3;
    // Each panel is right-aligned under its own picture, 3 pixels below it.
    pnlSnapshotControls->move(ImageSnapshot->x() + imageWidth - pnlSnapshotControls->width(), panelTop);
    pnlSaveControls->move(ImageThumb->x() + imageWidth - pnlSaveControls->width(), panelTop);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Each client resize recomputes the constraints first, then lays out the pictures and panels
    // for the new size.
    if (watched == clientArea() && event->type() == QEvent::Resize) {
        FormConstrainedResize();
        FormResize();
    }
    // This filter never stops an event by itself; the base class decides.
    return QMainWindow::eventFilter(watched, event);
}

#include "moc_ufrmMain.cpp"
