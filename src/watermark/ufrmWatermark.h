#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;
namespace core {
class IniFile;
}
namespace thumbs {
class ImageEnView;
}
class TWatermark;

// The watermark editor: type, text, font, colour or picture, opacity, shadow and position of a
// working copy of a watermark, drawn live by the watermark itself on a built-in sample picture.
// Created once; the working copy and the controls keep their state between openings. Every control
// carries its name as its object name, which is how tests and tools find them.
class TfrmWatermark : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWatermark(QWidget* parent = nullptr);
    ~TfrmWatermark() override;

    // Shows the editor modally on a copy of `watermark`; OK copies the copy back, Cancel leaves
    // `watermark` alone. "Show anchors" is read from `settings` and written back at every closing
    // (a refused write raises the file's error after OK has taken effect).
    void EditWatermark(core::IniFile& settings, TWatermark& watermark);
    // Anchors the working copy at (ax, ay); a new anchor resets the offsets to the edge margin.
    void SetAnchor(uint8_t ax, uint8_t ay);
    const TWatermark& WorkingWatermark() const { return *workingWatermark; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TAnchorButton {
        QPushButton* button = nullptr;
        uint8_t offsetTypeX = 0;
        uint8_t offsetTypeY = 0;
    };

    // ---- Layout (ufrmWatermarkLayout.cpp) ----
    void CreateControls();
    QWidget* CreateTypeTab();
    QWidget* CreateEffectsTab();
    void CreateShadowFields(QWidget* effects);
    void CreatePreview();
    void CreateAnchorButtons();
    void NameControls();
    void ConnectHandlers();
    void ShowSamplePicture();

    // ---- Opening and closing ----
    void LoadWatermark(TWatermark& watermark);
    void LoadImageName();
    void LoadShadowFields();
    QRadioButton* TypeRadio() const;  // the radio button of the working copy's type
    void CheckTypeRadio();
    void CentreOnScreen();

    // ---- Handlers ----
    void rbWatermarkNoneClick();
    void rbWatermarkTextClick();
    void rbWatermarkImageClick();
    void memTextChange();
    void btnFontClick();
    void btnColorClick();
    void btnLoadImageClick();
    void cbShadowClick();
    void tbTransparencyChange();
    void edTransparencyExit();
    void edShadowRadiusChange();
    void edShadowOffsetXChange();
    void edShadowOffsetYChange();
    void cbShowAnchorsClick();
    void ImagePreviewMouseMove(QPoint position);
    bool ImagePreviewKeyDown(int key);
    void TimerRedrawWatermarkTimer();
    // The chosen font with the colour chosen with "Color" becomes the working copy's, as text.
    void TakeDialogFont();
    void RenderPreview();

    // ---- Controls ----
    QTabWidget* PageControl1 = nullptr;
    QGroupBox* grpWatermarkType = nullptr;
    QRadioButton* rbWatermarkNone = nullptr;
    QRadioButton* rbWatermarkText = nullptr;
    QPlainTextEdit* memText = nullptr;
    QPushButton* btnFont = nullptr;
    QPushButton* btnColor = nullptr;
    QRadioButton* rbWatermarkImage = nullptr;
    QLineEdit* txtImageName = nullptr;
    QPushButton* btnLoadImage = nullptr;
    QGroupBox* grpEffects = nullptr;
    QLabel* lblTransparency = nullptr;
    QSlider* tbTransparency = nullptr;
    QLineEdit* edTransparency = nullptr;
    QCheckBox* cbShadow = nullptr;
    QGroupBox* grpShadow = nullptr;
    QLabel* lblShadowRadius = nullptr;
    QSpinBox* edShadowRadius = nullptr;  // the box with its up-down
    QLabel* lblShadowOffsetX = nullptr;
    QSpinBox* edShadowOffsetX = nullptr;
    QLabel* lblShadowOffsetY = nullptr;
    QSpinBox* edShadowOffsetY = nullptr;
    QGroupBox* grpAnchors = nullptr;
    thumbs::ImageEnView* ImagePreview = nullptr;
    std::array<TAnchorButton, 9> anchorButtons;
    QCheckBox* cbShowAnchors = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QTimer* TimerRedrawWatermark = nullptr;

    // ---- State ----
    std::unique_ptr<TWatermark> workingWatermark;
    QFont FontDialog1;          // the font dialog's font, kept between choices
    QColor ColorDialog1;        // the colour dialog's colour, which the font takes
    // The boxes' exit handlers run only while this lives. Declared last, so it goes first when the
    // window is destroyed.
    QObject exitHandlers;
};
