// The watermark editor's behaviour: opening on a working copy, the handlers, and the live preview,
// which the working copy draws itself onto the sample picture.
#include "watermark/ufrmWatermark.h"

#include "core/IniFile.h"
#include "core/uLibPivex.h"
#include "platform/Dialogs.h"
#include "thumbs/ImageEnView.h"
#include "watermark/PictureDialogFilter.h"
#include "watermark/Watermark.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace {

// The same section name as in WatermarkSettings.cpp, so the show-anchors flag is stored beside the
// watermark keys.
const QString kSection = QStringLiteral("Watermark");
const QString kShowAnchors = QStringLiteral("ShowAnchors");
const QString kNoImage = QStringLiteral("No Image Loaded");

}  // namespace

// The controls are built and wired first, so every handler is connected before any state is set;
// the new working copy then starts with reset offsets.
TfrmWatermark::TfrmWatermark(QWidget* parent) : QDialog(parent), workingWatermark(std::make_unique<TWatermark>())
{
    CreateControls();
    ConnectHandlers();
    PageControl1->setCurrentIndex(0);
    workingWatermark->ResetOffsets();
}

TfrmWatermark::~TfrmWatermark() = default;

// ---- Opening and closing ----

void TfrmWatermark::EditWatermark(core::IniFile& settings, TWatermark& watermark)
{
    // The watermark is loaded before the check box and the preview are set, so the first render
    // draws the copied watermark.
    LoadWatermark(watermark);
    cbShowAnchors->setChecked(settings.readBool(kSection, kShowAnchors, true));
    RenderPreview();
    CentreOnScreen();
    // exec blocks until OK or Cancel closes the dialog; only Accepted copies the working copy
    // back.
    if (exec() == QDialog::Accepted) {
        // The user's watermark stays measured on its own picture, not on the editor's preview.
        thumbs::LayeredPicture* view = watermark.View;
        watermark.CopyFrom(*workingWatermark);
        watermark.View = view;
    }
    // This is written however the dialog closed, so the check box's state is kept even after
    // Cancel.
    settings.writeBool(kSection, kShowAnchors, cbShowAnchors->isChecked());
}

void TfrmWatermark::LoadWatermark(TWatermark& watermark)
{
    TWatermark& working = *workingWatermark;
    // CopyFrom overwrites the whole working copy including View, so View is pointed back at the
    // preview's picture right afterwards.
    working.CopyFrom(watermark);
    working.View = &ImagePreview->picture();
    // The anchor passed in always equals the working copy's just-copied anchor, so SetAnchor
    // resets nothing and the copied offsets survive; it still marks the matching anchor button and
    // renders.
    SetAnchor(working.OffsetTypeX, working.OffsetTypeY);
    tbTransparency->setValue(working.Transparency);
    // setPlainText emits textChanged, which runs memTextChange to remeasure and render.
    memText->setPlainText(working.Lines.join(QLatin1Char('\n')));
    // The font and colour dialogs start from the working copy's values.
    FontDialog1 = working.Font;
    ColorDialog1 = working.FontColor;
    // Lines are rebuilt from what the box now holds, so the working copy and the box agree.
    working.Lines = watermark::linesFromText(memText->toPlainText());
    LoadImageName();
    // An image type with no file name has no picture to show, so it opens as no watermark.
    if (working.WatermarkType == TWatermark::TypeImage && working.ImageFileName.isEmpty())
        working.WatermarkType = TWatermark::TypeNone;
    CheckTypeRadio();
    LoadShadowFields();
}

void TfrmWatermark::LoadImageName()
{
    TWatermark& working = *workingWatermark;
    // With no file name the name box is left as it is.
    if (working.ImageFileName.isEmpty())
        return;
    // A failed load clears the name only for an image watermark; a text watermark or no watermark
    // keeps its stored file name.
    if (working.LoadImage(working.ImageFileName)) {
        txtImageName->setText(working.ImageFileName);
    } else if (working.WatermarkType == TWatermark::TypeImage) {
        working.WatermarkType = TWatermark::TypeNone;
        working.ImageFileName.clear();
    }
}

// The fields show the stored values; their handlers stay quiet, so the working copy keeps them even
// where a field's range is narrower.
void TfrmWatermark::LoadShadowFields()
{
    const TWatermark& working = *workingWatermark;
    const QSignalBlocker blockShadow(cbShadow);
    const QSignalBlocker blockRadius(edShadowRadius);
    const QSignalBlocker blockX(edShadowOffsetX);
    const QSignalBlocker blockY(edShadowOffsetY);
    // The check box is derived from the radius: a radius of 0 means no shadow.
    cbShadow->setChecked(working.ShadowRadius > 0);
    grpShadow->setEnabled(cbShadow->isChecked());
    edShadowRadius->setValue(working.ShadowRadius);
    edShadowOffsetX->setValue(working.ShadowOffsetX);
    edShadowOffsetY->setValue(working.ShadowOffsetY);
}

QRadioButton* TfrmWatermark::TypeRadio() const
{
    switch (workingWatermark->WatermarkType) {
    case TWatermark::TypeText: return rbWatermarkText;
    case TWatermark::TypeImage: return rbWatermarkImage;
    default: return rbWatermarkNone;
    }
}

// A radio button that was not checked yet runs its handler.
void TfrmWatermark::CheckTypeRadio()
{
    TypeRadio()->setChecked(true);
}

void TfrmWatermark::CentreOnScreen()
{
    // screen() can be null, in which case the dialog keeps its position. Otherwise the window's
    // own centre is moved onto the centre of the available area.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmWatermark::SetAnchor(uint8_t ax, uint8_t ay)
{
    TWatermark& working = *workingWatermark;
    // Only a real change of anchor resets the offsets, so clicking the current anchor keeps a
    // dragged position.
    if (ax != working.OffsetTypeX || ay != working.OffsetTypeY) {
        working.OffsetTypeX = ax;
        working.OffsetTypeY = ay;
        working.ResetOffsets();
    }
    RenderPreview();
    // The button for the chosen anchor shows X and the other eight are blank.
    for (const TAnchorButton& anchor : anchorButtons)
        anchor.button->setText(anchor.offsetTypeX == ax && anchor.offsetTypeY == ay ? QStringLiteral("X") : QString());
}

void TfrmWatermark::RenderPreview()
{
    workingWatermark->Render(false);
    ImagePreview->Refresh();
}

// ---- Type and text ----

void TfrmWatermark::rbWatermarkNoneClick()
{
    workingWatermark->WatermarkType = TWatermark::TypeNone;
    RenderPreview();
}

void TfrmWatermark::rbWatermarkTextClick()
{
    workingWatermark->WatermarkType = TWatermark::TypeText;
    // Text is measured before it is rendered, so the preview places it with its current size.
    workingWatermark->MeasureText();
    RenderPreview();
}

void TfrmWatermark::rbWatermarkImageClick()
{
    workingWatermark->WatermarkType = TWatermark::TypeImage;
    RenderPreview();
    // Choosing Image while no picture is loaded opens the file dialog at once.
    if (workingWatermark->Image->bitmap().isNull())
        btnLoadImageClick();
}

void TfrmWatermark::memTextChange()
{
    workingWatermark->Lines = watermark::linesFromText(memText->toPlainText());
    workingWatermark->MeasureText();
    RenderPreview();
}

void TfrmWatermark::TakeDialogFont()
{
    // If Text was not checked, checking it here runs rbWatermarkTextClick, so choosing a font or
    // colour also switches the type to text.
    rbWatermarkText->setChecked(true);
    workingWatermark->Font = FontDialog1;
    workingWatermark->FontColor = ColorDialog1;
    workingWatermark->MeasureText();
    RenderPreview();
}

// The font dialog chooses face, style and size; the colour is the one chosen with "Color".
void TfrmWatermark::btnFontClick()
{
    // A cancelled dialog returns no value and changes nothing.
    if (const std::optional<QFont> font = platform::dialogs().chooseFont(FontDialog1)) {
        FontDialog1 = *font;
        TakeDialogFont();
    }
}

void TfrmWatermark::btnColorClick()
{
    if (const std::optional<QColor> colour = platform::dialogs().chooseColor(ColorDialog1)) {
        ColorDialog1 = *colour;
        TakeDialogFont();
    }
    RenderPreview();
}

void TfrmWatermark::btnLoadImageClick()
{
    platform::FileDialogOptions options;
    options.filter = watermark::pictureDialogFilter();
    const std::optional<QString> path = platform::dialogs().openPicture(options);
    TWatermark& working = *workingWatermark;
    // On a cancelled dialog or a failed load, the radio button is set back to match the working
    // copy's type, which is unchanged here.
    if (!path || !working.LoadImage(*path)) {
        CheckTypeRadio();
        return;
    }
    // The type is set before the radio button is checked, so the radio's handler sees TypeImage if
    // it runs. The offsets are reset for the new picture.
    working.WatermarkType = TWatermark::TypeImage;
    rbWatermarkImage->setChecked(true);
    txtImageName->setText(*path);
    working.ImageFileName = *path;
    working.ResetOffsets();
    RenderPreview();
}

// ---- Effects ----

void TfrmWatermark::cbShadowClick()
{
    if (cbShadow->isChecked()) {
        // A checked shadow with radius 0 would still draw no shadow, so the radius is raised to 1.
        // That setValue also fires edShadowRadiusChange.
        if (edShadowRadius->value() <= 0)
            edShadowRadius->setValue(1);
        workingWatermark->ShadowRadius = edShadowRadius->value();
    } else {
        workingWatermark->ShadowRadius = 0;
    }
    grpShadow->setEnabled(cbShadow->isChecked());
    RenderPreview();
}

void TfrmWatermark::tbTransparencyChange()
{
    workingWatermark->Transparency = tbTransparency->value();
    edTransparency->setText(QString::number(tbTransparency->value()));
    // Each slider change restarts the single-shot timer, so while dragging, the preview renders
    // only once the value has been still for the timer's interval.
    TimerRedrawWatermark->start();
}

// 256 is let through and the track bar keeps it within 0..255.
void TfrmWatermark::edTransparencyExit()
{
    tbTransparency->setValue(ClampEditInt(edTransparency, 0, 256, 128));
    edTransparency->setText(QString::number(tbTransparency->value()));
}

void TfrmWatermark::edShadowRadiusChange()
{
    workingWatermark->ShadowRadius = edShadowRadius->value();
    RenderPreview();
}

void TfrmWatermark::edShadowOffsetXChange()
{
    workingWatermark->ShadowOffsetX = edShadowOffsetX->value();
    RenderPreview();
}

void TfrmWatermark::edShadowOffsetYChange()
{
    workingWatermark->ShadowOffsetY = edShadowOffsetY->value();
    RenderPreview();
}

// ---- Position ----

void TfrmWatermark::cbShowAnchorsClick()
{
    for (const TAnchorButton& anchor : anchorButtons)
        anchor.button->setVisible(cbShowAnchors->isChecked());
}

// The watermark's centre follows the pointer while the left button is held.
void TfrmWatermark::ImagePreviewMouseMove(QPoint position)
{
    TWatermark& working = *workingWatermark;
    // The position is in ImagePreview's coordinates. Half the difference between the view's size
    // and the picture's size is the frame width, so subtracting it gives picture coordinates; with
    // a 2-pixel frame, (100, 50) becomes (98, 48).
    const QSize picture = ImagePreview->bitmap().size();
    const int frame = ImagePreview->frameWidth();
    const QSize ideal = picture + QSize(2 * frame, 2 * frame);
    const int x = position.x() - (ideal.width() - picture.width()) / 2;
    const int y = position.y() - (ideal.height() - picture.height()) / 2;
    // The offset is the pointer's distance from the position watermarkPosition gives for the
    // anchor with zero offsets.
    working.OffsetX = x - watermark::watermarkPosition(picture.width(), working.OffsetTypeX, 0, 0);
    working.OffsetY = y - watermark::watermarkPosition(picture.height(), working.OffsetTypeY, 0, 0);
    TimerRedrawWatermark->start();
}

// Returns whether the key was an arrow, which moves the watermark instead of scrolling the view.
bool TfrmWatermark::ImagePreviewKeyDown(int key)
{
    TWatermark& working = *workingWatermark;
    bool arrow = true;
    switch (key) {
    case Qt::Key_Left: --working.OffsetX; break;
    case Qt::Key_Right: ++working.OffsetX; break;
    case Qt::Key_Up: --working.OffsetY; break;
    case Qt::Key_Down: ++working.OffsetY; break;
    default: arrow = false; break;
    }
    // Any key restarts the redraw timer, not only the arrows.
    TimerRedrawWatermark->start();
    return arrow;
}

void TfrmWatermark::TimerRedrawWatermarkTimer()
{
    RenderPreview();
    TimerRedrawWatermark->stop();
}

bool TfrmWatermark::eventFilter(QObject* watched, QEvent* event)
{
    // Mouse moves reach the viewport and key presses reach the view itself, which is why both have
    // this filter installed.
    if (watched == ImagePreview->viewport() && event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton)
            ImagePreviewMouseMove(ImagePreview->viewport()->mapTo(ImagePreview, mouse->position().toPoint()));
    } else if (watched == ImagePreview && event->type() == QEvent::KeyPress) {
        // An arrow key is consumed here so the view does not scroll. Every other event goes on to
        // the default filter.
        if (ImagePreviewKeyDown(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_ufrmWatermark.cpp"
