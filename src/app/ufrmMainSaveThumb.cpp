// The main window's thumbnail output: shaping, watermark and JPEG file, the quality controls, and
// the two clipboard commands.
#include "app/ufrmMain.h"

#include "core/uLibPivex.h"
#include "platform/AutoSizeLabel.h"
#include "platform/FocusExit.h"
#include "thumbs/ImageEnView.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>

namespace {

// "%.0n bytes": the size with the user's thousands separator and no decimals.
QString FileSizeText(int32_t size)
{
    return QLocale().toString(static_cast<double>(size), 'f', 0) + QStringLiteral(" bytes");
}

void PutOnClipboard(const QImage& picture)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(picture);
}

}  // namespace

void TfrmMain::ConnectFrameGrabAndOutput()
{
    // Unique connections: connecting twice must not run a handler twice.
    const auto unique = Qt::UniqueConnection;
    connect(btnSnapshot, &QPushButton::clicked, this, &TfrmMain::btnSnapshotClick, unique);
    connect(btnSaveThumb, &QPushButton::clicked, this, &TfrmMain::btnSaveThumbClick, unique);
    connect(tbJPEGQuality, &QSlider::valueChanged, this, &TfrmMain::tbJPEGQualityChange, unique);
    connect(CopySnapShot1, &QAction::triggered, this, &TfrmMain::CopySnapShot1Click, unique);
    connect(CopyFullFrame1, &QAction::triggered, this, &TfrmMain::CopyFullFrame1Click, unique);
    connect(session_.get(), &session::ThumbnailSession::snapshotTaken, this, &TfrmMain::showSnapshot, unique);
    connect(session_.get(), &session::ThumbnailSession::thumbnailSaved, this, &TfrmMain::showSavedThumbnail, unique);
    platform::connectExitHandler(txtJPEGQuality, &exitHandlers_, [this] { txtJPEGQualityExit(); });
    tbJPEGQualityChange();
}

bool TfrmMain::SaveThumb(const QString& fileName)
{
    // The boxes show the box the session uses.
    GetThumbWidth();
    GetThumbHeight();
    return session_->SaveThumb(fileName);  // shown by showSavedThumbnail
}

void TfrmMain::showSavedThumbnail(const QString& fileName)
{
    if (QFileInfo::exists(fileName)) {
        platform::setLabelText(lblFileSize, FileSizeText(FileSizeOf(fileName)));
        ImageThumb->loadFromFile(fileName);
    } else {
        ImageThumb->clear();
    }
}

void TfrmMain::btnSaveThumbClick()
{
    const std::optional<QString> fileName = platform::dialogs().saveFile(SaveDialog1);
    if (!fileName)
        return;
    SaveThumb(*fileName);
    const QFileInfo saved(*fileName);
    SaveDialog1.initialDir = saved.absolutePath();
    SaveDialog1.fileName = saved.fileName();
}

void TfrmMain::tbJPEGQualityChange()
{
    txtJPEGQuality->setText(QString::number(tbJPEGQuality->value()));
}

void TfrmMain::txtJPEGQualityExit()
{
    tbJPEGQuality->setValue(GetJPEGQuality());
    txtJPEGQuality->setText(QString::number(tbJPEGQuality->value()));
}

void TfrmMain::CopySnapShot1Click()
{
    PutOnClipboard(QImage(ImageSnapshot->bitmap()));
}

// The frame as the renderer delivered it: own size and pixel format, nothing shaped.
void TfrmMain::CopyFullFrame1Click()
{
    QImage frame;
    GrabFrame(frame);
    PutOnClipboard(frame);
}
