#pragma once

#include "media/VideoMode.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The video mode dialog: standard renderer, standard renderer with the colour space converter, or
// the mixing renderer. Created once; its radio buttons keep their state between showings.
class TfrmVideoMode : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVideoMode(QWidget* parent = nullptr);

    // Prepares the choices from `videoMode` (the mixing renderer becomes the standard one when it
    // is not available) and shows the dialog modally; OK writes the choice back into `videoMode`.
    void SelectVideoMode(bool vmr9Available, media::VideoMode& videoMode);
    void btnOKClick();

    QFrame* Bevel1 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QRadioButton* rbStandard = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* rbColorSpaceConverter = nullptr;
    QFrame* Panel2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QRadioButton* rbVMR = nullptr;
    QFrame* Panel1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QPlainTextEdit* addMemo(QWidget* parent, const QRect& geometry, const QStringList& lines);
    void centreOnScreen();
    void nameControls();

    QRadioButton* buttonFor(media::VideoMode mode) const;

    media::VideoMode* videoMode_ = nullptr;
};
