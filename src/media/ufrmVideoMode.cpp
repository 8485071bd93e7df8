/*
 * Builds the video mode dialog at fixed positions and sizes, with three radio buttons each
 * followed by a label or a borderless read-only text block. SelectVideoMode checks the button for
 * the caller's mode and keeps a pointer to that mode while the dialog runs modally. OK copies the
 * checked button's mode through that pointer before the dialog closes. Every control also gets its
 * object name, so it can be looked up by name.
 */
#include "media/ufrmVideoMode.h"

#include "platform/AutoSizeLabel.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextDocument>

#include <utility>

namespace {

// The design's platform greys out a disabled panel's controls but not the texts on it.
void keepTextColourWhenDisabled(QWidget* control)
{
    // Copies the active colours into the disabled group, so disabled text is drawn like enabled
    // text.
    QPalette palette = control->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    control->setPalette(palette);
}

}  // namespace

TfrmVideoMode::TfrmVideoMode(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select a Video Mode"));
    setFixedSize(313, 368);
    // Without a parent the application font stays.
    if (parent)
        setFont(parent->font());

    Bevel1 = new QFrame(this);
    Bevel1->setGeometry(8, 8, 297, 313);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    // 6 pixels wider than designed, up to the frame: the first line runs that much wider here.
    Memo3 = addMemo(this, QRect(16, 16, 287, 73),
                    {QStringLiteral("Please select the video mode used to get screen captures."),
                     QStringLiteral("Not every method works on all systems."), QString(),
                     QStringLiteral("You may change this option in the future by selecting"),
                     QStringLiteral("\"Change Video Mode\" from the Tools menu."), QString()});

    rbStandard = new QRadioButton(QStringLiteral("Standard Renderer"), this);
    rbStandard->setGeometry(24, 120, 273, 17);
    Label1 = platform::newAutoSizeLabel(QStringLiteral("Works with most videos on most systems."), this, {40, 138});

    rbColorSpaceConverter = new QRadioButton(QStringLiteral("Standard Renderer with Color Space Converter"), this);
    rbColorSpaceConverter->setGeometry(24, 173, 265, 17);
    Panel2 = new QFrame(this);
    Panel2->setGeometry(42, 191, 201, 44);
    Memo1 = addMemo(Panel2, Panel2->rect(),
                    {QStringLiteral("Works with even more videos."), QStringLiteral("May be slower on some systems")});

    rbVMR = new QRadioButton(QStringLiteral("Video Mixing Render 9 (Default, Recommended)"), this);
    rbVMR->setGeometry(24, 243, 273, 17);
    rbVMR->setChecked(true);
    Panel1 = new QFrame(this);
    Panel1->setGeometry(43, 261, 246, 52);
    // The whole panel is disabled; Memo2 on it keeps its text colour through the call below.
    Panel1->setEnabled(false);
    Memo2 = addMemo(Panel1, Panel1->rect(),
                    {QStringLiteral("Works on almost every video."),
                     QStringLiteral("Requires DirectX 9 and updated video drivers."),
                     QStringLiteral("May be slower on some systems.")});
    keepTextColourWhenDisabled(Memo2);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setGeometry(79, 332, 75, 25);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(159, 332, 75, 25);
    // btnOKClick must run before accept: exec is still running, so videoMode_ still points at the
    // caller's mode.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        btnOKClick();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Named last, after every control exists.
    nameControls();
}

// Each control is found by its name, as a user's tools and the tests find it.
void TfrmVideoMode::nameControls()
{
    const std::pair<QObject*, const char*> names[] = {
        {Bevel1, "Bevel1"}, {Memo3, "Memo3"}, {rbStandard, "rbStandard"}, {Label1, "Label1"},
        {rbColorSpaceConverter, "rbColorSpaceConverter"}, {Panel2, "Panel2"}, {Memo1, "Memo1"}, {rbVMR, "rbVMR"},
        {Panel1, "Panel1"}, {Memo2, "Memo2"}, {btnOK, "btnOK"}, {btnCancel, "btnCancel"},
    };
    for (const auto& [control, name] : names)
        control->setObjectName(QString::fromLatin1(name));
}

QPlainTextEdit* TfrmVideoMode::addMemo(QWidget* parent, const QRect& geometry, const QStringList& lines)
{
    // Each list entry becomes one line; an empty entry gives a blank line.
    auto* memo = new QPlainTextEdit(lines.join(QLatin1Char('\n')), parent);
    memo->setGeometry(geometry);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);  // it reads as a label: a Tab stop there would show nothing
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->document()->setDocumentMargin(0);  // a borderless memo's text starts at its edge, as designed
    QPalette palette = memo->palette();
    // The base is painted in the window colour, so the text block blends into the dialog.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    memo->setPalette(palette);
    return memo;
}

void TfrmVideoMode::SelectVideoMode(bool vmr9Available, media::VideoMode& videoMode)
{
    if (!vmr9Available) {
        rbVMR->setEnabled(false);
        if (videoMode == media::VideoMode::MixingRenderer)
            videoMode = media::VideoMode::Standard;  // stands even if the dialog is cancelled
        // A greyed-out choice left checked would hand back a mode that cannot play.
        if (rbVMR->isChecked())
            rbStandard->setChecked(true);
    }
    // NotChosen has no button, so the buttons keep whatever state they had from the last showing.
    if (QRadioButton* choice = buttonFor(videoMode))
        choice->setChecked(true);
    // The pointer is valid only while exec runs; it is cleared afterwards so a later btnOKClick
    // writes nothing.
    videoMode_ = &videoMode;
    centreOnScreen();
    exec();
    videoMode_ = nullptr;
}

QRadioButton* TfrmVideoMode::buttonFor(media::VideoMode mode) const
{
    switch (mode) {
    case media::VideoMode::Standard: return rbStandard;
    case media::VideoMode::ColorSpaceConverter: return rbColorSpaceConverter;
    case media::VideoMode::MixingRenderer: return rbVMR;
    case media::VideoMode::NotChosen: break;
    }
    return nullptr;
}

void TfrmVideoMode::btnOKClick()
{
    if (!videoMode_)
        return;
    // The three buttons share one parent and so exclude each other: at most one is checked, and
    // with none checked the caller's mode stays as it was.
    for (media::VideoMode mode : {media::VideoMode::Standard, media::VideoMode::ColorSpaceConverter, media::VideoMode::MixingRenderer})
        if (buttonFor(mode)->isChecked())
            *videoMode_ = mode;
}

void TfrmVideoMode::centreOnScreen()
{
    // Puts the dialog's centre on the centre of the screen's available area; with no screen it
    // stays where it is.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

#include "moc_ufrmVideoMode.cpp"
