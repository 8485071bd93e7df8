// The watermark editor's controls at their design places, their names and their wiring.
#include "watermark/ufrmWatermark.h"

#include "platform/AutoSizeLabel.h"
#include "platform/FocusExit.h"
#include "thumbs/ImageEnView.h"
#include "watermark/Watermark.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <utility>

namespace {

// Interval of the single-shot redraw timer. Every slider change, drag step or key press restarts
// it, so the preview renders 20 ms after the last one.
constexpr int kRedrawMs = 20;
// Side length in pixels of each square anchor button.
constexpr int kAnchorButtonSize = 17;
// The compiled-in resource holding the sample picture.
const QString kSamplePicture = QStringLiteral(":/watermark/SamplePicture.png");

// Sets a control's geometry and returns the control with its own type, so creating and placing a
// control fit in one expression.
template <class Control>
Control* placed(Control* control, const QRect& geometry)
{
    control->setGeometry(geometry);
    return control;
}

QPushButton* button(const QString& text, QWidget* parent, const QRect& geometry)
{
    return placed(new QPushButton(text, parent), geometry);
}

// Creates a spin box with the given range; the shadow radius uses 0..100 and the shadow offsets
// use -100..100.
QSpinBox* upDownBox(QWidget* parent, const QRect& geometry, int minimum, int maximum)
{
    auto* box = placed(new QSpinBox(parent), geometry);
    box->setRange(minimum, maximum);
    return box;
}

}  // namespace

void TfrmWatermark::CreateControls()
{
    setWindowTitle(QStringLiteral("Watermark"));
    // Fixed size, because every control sits at absolute design coordinates.
    setFixedSize(385, 500);
    // Takes the parent's font so the dialog matches its parent. Without a parent the default font
    // stays.
    if (parentWidget())
        setFont(parentWidget()->font());
    PageControl1 = placed(new QTabWidget(this), QRect(8, 8, 369, 164));
    PageControl1->addTab(CreateTypeTab(), QStringLiteral("Type"));
    PageControl1->addTab(CreateEffectsTab(), QStringLiteral("Effects"));
    CreatePreview();
    cbShowAnchors = placed(new QCheckBox(QStringLiteral("Show anchors"), this), QRect(12, 473, 120, 17));
    // Checked at first; EditWatermark replaces this with the stored value each time the dialog
    // opens.
    cbShowAnchors->setChecked(true);
    OKBtn = button(QStringLiteral("OK"), this, QRect(221, 469, 75, 25));
    // OK is the default button, so Enter accepts the dialog.
    OKBtn->setDefault(true);
    CancelBtn = button(QStringLiteral("Cancel"), this, QRect(302, 469, 75, 25));
    TimerRedrawWatermark = new QTimer(this);
    // Single-shot, so each restart pushes the redraw back and a burst of changes leads to one
    // render.
    TimerRedrawWatermark->setSingleShot(true);
    TimerRedrawWatermark->setInterval(kRedrawMs);
    // Naming comes last because it needs every control, including the nine anchor buttons, to
    // exist already.
    NameControls();
}

QWidget* TfrmWatermark::CreateTypeTab()
{
    auto* page = new QWidget;
    grpWatermarkType = placed(new QGroupBox(QStringLiteral("Watermark Type"), page), QRect(6, 4, 351, 126));
    rbWatermarkNone = placed(new QRadioButton(QStringLiteral("No watermark"), grpWatermarkType), QRect(10, 20, 120, 17));
    // Checked before ConnectHandlers runs, so no handler fires for this starting state.
    rbWatermarkNone->setChecked(true);
    rbWatermarkText = placed(new QRadioButton(QStringLiteral("Text"), grpWatermarkType), QRect(10, 44, 56, 17));
    memText = placed(new QPlainTextEdit(QStringLiteral("Sample Text"), grpWatermarkType), QRect(72, 42, 186, 46));
    memText->setTabChangesFocus(true);  // as in any other box of the dialog; a tab is no part of a watermark
    btnFont = button(QStringLiteral("Font"), grpWatermarkType, QRect(266, 42, 75, 22));
    btnColor = button(QStringLiteral("Color"), grpWatermarkType, QRect(266, 66, 75, 22));
    rbWatermarkImage = placed(new QRadioButton(QStringLiteral("Image"), grpWatermarkType), QRect(10, 98, 56, 17));
    // Read-only, so the name changes only through code, on loading a picture or opening a
    // watermark.
    txtImageName = placed(new QLineEdit(QStringLiteral("No Image Loaded"), grpWatermarkType), QRect(72, 96, 186, 21));
    txtImageName->setReadOnly(true);
    btnLoadImage = button(QStringLiteral("Load Image"), grpWatermarkType, QRect(266, 95, 75, 22));
    return page;
}

QWidget* TfrmWatermark::CreateEffectsTab()
{
    auto* page = new QWidget;
    grpEffects = placed(new QGroupBox(QStringLiteral("Effects"), page), QRect(6, 4, 351, 126));
    lblTransparency = platform::newAutoSizeLabel(QStringLiteral("Transparency"), grpEffects, {10, 26});
    tbTransparency = placed(new QSlider(Qt::Horizontal, grpEffects), QRect(84, 18, 200, 30));
    // The slider's range is 0..255, and QSlider clamps any value set outside it, including a
    // stored transparency.
    tbTransparency->setRange(0, 255);
    tbTransparency->setTickInterval(20);
    tbTransparency->setTickPosition(QSlider::TicksBelow);
    // Set before the handlers are connected, so tbTransparencyChange does not run for this value.
    tbTransparency->setValue(128);
    edTransparency = placed(new QLineEdit(QStringLiteral("128"), grpEffects), QRect(292, 22, 45, 21));
    cbShadow = placed(new QCheckBox(QStringLiteral("Shadow"), grpEffects), QRect(10, 56, 80, 17));
    CreateShadowFields(grpEffects);
    return page;
}

void TfrmWatermark::CreateShadowFields(QWidget* effects)
{
    grpShadow = placed(new QGroupBox(effects), QRect(10, 76, 331, 42));
    // Disabled until the shadow box is checked; cbShadowClick and LoadShadowFields keep it in step
    // with that box.
    grpShadow->setEnabled(false);
    lblShadowRadius = platform::newAutoSizeLabel(QStringLiteral("Radius:"), grpShadow, {8, 15});
    edShadowRadius = upDownBox(grpShadow, QRect(52, 11, 54, 21), 0, 100);
    lblShadowOffsetX = platform::newAutoSizeLabel(QStringLiteral("X offset:"), grpShadow, {114, 15});
    edShadowOffsetX = upDownBox(grpShadow, QRect(164, 11, 54, 21), -100, 100);
    lblShadowOffsetY = platform::newAutoSizeLabel(QStringLiteral("Y offset:"), grpShadow, {224, 15});
    edShadowOffsetY = upDownBox(grpShadow, QRect(272, 11, 54, 21), -100, 100);
}

// The preview shows the whole sample picture at 100 % inside its frame; the nine anchor buttons lie
// on it.
void TfrmWatermark::CreatePreview()
{
    grpAnchors = placed(new QGroupBox(QStringLiteral("Anchors and positioning"), this), QRect(8, 176, 369, 290));
    // The view gets no geometry here; ShowSamplePicture sizes it once the picture's size is known.
    ImagePreview = new thumbs::ImageEnView(grpAnchors);
    ImagePreview->setFocusPolicy(Qt::StrongFocus);
    // With mouse tracking, the viewport reports moves even when no button is held; eventFilter
    // acts on them only while the left button is down.
    ImagePreview->viewport()->setMouseTracking(true);
    ShowSamplePicture();
    // The anchor buttons come after the view because they are created as its children.
    CreateAnchorButtons();
}

void TfrmWatermark::ShowSamplePicture()
{
    const QImage sample = QImage(kSamplePicture).convertToFormat(QImage::Format_BGR888);
    const int frame = ImagePreview->frameWidth();
    // The view is the picture plus its frame on every side, centred horizontally in the group box
    // 18 pixels below its top. A 351 x 263 picture with a 2-pixel frame gives 355 x 267, placed at
    // x 7 in the 369-wide box.
    const QSize ideal = sample.size() + QSize(2 * frame, 2 * frame);
    ImagePreview->setGeometry(QRect(QPoint((grpAnchors->width() - ideal.width()) / 2, 18), ideal));
    ImagePreview->Assign(sample);
}

void TfrmWatermark::CreateAnchorButtons()
{
    // Left edges of the three columns and top edges of the three rows, in the view's coordinates.
    const int lefts[] = {8, 168, 328};
    const int tops[] = {8, 125, 240};
    const uint8_t horizontal[] = {TWatermark::AnchorNear, TWatermark::AnchorCentre, TWatermark::AnchorFar};
    const uint8_t vertical[] = {TWatermark::AnchorNear, TWatermark::AnchorCentre, TWatermark::AnchorFar};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            QPushButton* anchor = button(QString(), ImagePreview,
                                         QRect(lefts[column], tops[row], kAnchorButtonSize, kAnchorButtonSize));
            anchor->setToolTip(QStringLiteral("Anchor watermark here"));
            // NoFocus keeps keyboard focus on the preview, where the arrow keys move the
            // watermark.
            anchor->setFocusPolicy(Qt::NoFocus);
            // Index 3 * row + column orders the buttons row by row from the top left, as the names
            // in NameControls expect. For example, row 1, column 2 is index 5, btnCenterRight,
            // anchored far horizontally and centred vertically.
            anchorButtons[size_t(3 * row + column)] = {anchor, horizontal[column], vertical[row]};
        }
}

void TfrmWatermark::NameControls()
{
    const std::pair<QObject*, const char*> names[] = {
        {PageControl1, "PageControl1"}, {grpWatermarkType, "grpWatermarkType"},
        {rbWatermarkNone, "rbWatermarkNone"}, {rbWatermarkText, "rbWatermarkText"}, {memText, "memText"},
        {btnFont, "btnFont"}, {btnColor, "btnColor"}, {rbWatermarkImage, "rbWatermarkImage"},
        {txtImageName, "txtImageName"}, {btnLoadImage, "btnLoadImage"}, {grpEffects, "grpEffects"},
        {lblTransparency, "lblTransparency"}, {tbTransparency, "tbTransparency"}, {edTransparency, "edTransparency"},
        {cbShadow, "cbShadow"}, {grpShadow, "grpShadow"}, {lblShadowRadius, "lblShadowRadius"},
        {edShadowRadius, "edShadowRadius"}, {lblShadowOffsetX, "lblShadowOffsetX"},
        {edShadowOffsetX, "edShadowOffsetX"}, {lblShadowOffsetY, "lblShadowOffsetY"},
        {edShadowOffsetY, "edShadowOffsetY"}, {grpAnchors, "grpAnchors"}, {ImagePreview, "ImagePreview"},
        {cbShowAnchors, "cbShowAnchors"}, {OKBtn, "OKBtn"}, {CancelBtn, "CancelBtn"},
        {TimerRedrawWatermark, "TimerRedrawWatermark"},
    };
    for (const auto& [control, name] : names)
        control->setObjectName(QString::fromLatin1(name));
    const char* anchorNames[] = {"btnTopLeft",    "btnTopCenter",    "btnTopRight",
                                 "btnCenterLeft", "btnCenterCenter", "btnCenterRight",
                                 "btnBottomLeft", "btnBottomCenter", "btnBottomRight"};
    for (size_t i = 0; i < anchorButtons.size(); ++i)
        anchorButtons[i].button->setObjectName(QString::fromLatin1(anchorNames[i]));
}

// Radio buttons and check boxes run their handler when they become checked, whether by the user or
// by the editor itself, as the design's controls do.
void TfrmWatermark::ConnectHandlers()
{
    // toggled fires for both buttons of a switch, the one checked and the one unchecked; the
    // checked test lets only the newly checked one run its handler.
    const std::pair<QRadioButton*, void (TfrmWatermark::*)()> radios[] = {
        {rbWatermarkNone, &TfrmWatermark::rbWatermarkNoneClick},
        {rbWatermarkText, &TfrmWatermark::rbWatermarkTextClick},
        {rbWatermarkImage, &TfrmWatermark::rbWatermarkImageClick},
    };
    for (const auto& [radio, handler] : radios)
        connect(radio, &QRadioButton::toggled, this, [this, handler = handler](bool checked) {
            if (checked)
                (this->*handler)();
        });
    connect(memText, &QPlainTextEdit::textChanged, this, &TfrmWatermark::memTextChange);
    connect(btnFont, &QPushButton::clicked, this, &TfrmWatermark::btnFontClick);
    connect(btnColor, &QPushButton::clicked, this, &TfrmWatermark::btnColorClick);
    connect(btnLoadImage, &QPushButton::clicked, this, &TfrmWatermark::btnLoadImageClick);
    // Connected to toggled, so the handler also runs when code calls setChecked, except in
    // LoadShadowFields, which blocks the signal.
    connect(cbShadow, &QCheckBox::toggled, this, &TfrmWatermark::cbShadowClick);
    connect(tbTransparency, &QSlider::valueChanged, this, &TfrmWatermark::tbTransparencyChange);
    platform::connectExitHandler(edTransparency, &exitHandlers, [this] { edTransparencyExit(); });
    connect(edShadowRadius, &QSpinBox::valueChanged, this, &TfrmWatermark::edShadowRadiusChange);
    connect(edShadowOffsetX, &QSpinBox::valueChanged, this, &TfrmWatermark::edShadowOffsetXChange);
    connect(edShadowOffsetY, &QSpinBox::valueChanged, this, &TfrmWatermark::edShadowOffsetYChange);
    // Each lambda captures its anchor entry by value, so it keeps its own pair of anchor values.
    for (const TAnchorButton& anchor : anchorButtons)
        connect(anchor.button, &QPushButton::clicked, this,
                [this, anchor] { SetAnchor(anchor.offsetTypeX, anchor.offsetTypeY); });
    connect(cbShowAnchors, &QCheckBox::toggled, this, &TfrmWatermark::cbShowAnchorsClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(TimerRedrawWatermark, &QTimer::timeout, this, &TfrmWatermark::TimerRedrawWatermarkTimer);
    // Both the viewport and the view are filtered: the viewport for mouse moves and the view for
    // key presses.
    ImagePreview->viewport()->installEventFilter(this);
    ImagePreview->installEventFilter(this);
}
