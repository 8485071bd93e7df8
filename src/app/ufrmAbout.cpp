/*
 * Builds the about box at fixed pixel positions, then fills it: the constructor creates the
 * controls, reads the product version from the version resource and tries the logo file. The two
 * link labels send their left-button releases through the dialog's event filter to CommentsClick
 * and Label1Click, which hand an address to openUrl_. When no opener is passed, the desktop's
 * default one is used. If the logo file is absent or loading it throws AppError, a text title
 * drawn on the logo view is shown instead. Escape goes through reject, which accepts.
 */
#include "app/ufrmAbout.h"

#include "app/ProjectPages.h"
#include "platform/AppError.h"
#include "platform/AutoSizeLabel.h"
#include "thumbs/ImageEnView.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace {

const QString kLogoFile = QStringLiteral("skorrellogo.png");

}  // namespace

TAboutBox::TAboutBox(QWidget* parent, const app::VersionResource& versionResource, std::function<void(const QUrl&)> openUrl)
    : QDialog(parent), openUrl_(std::move(openUrl))
{
    // An empty function means no opener was passed; the default hands the address to the desktop,
    // so a link click always has something to call.
    if (!openUrl_)
        openUrl_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    // The controls must exist before FormCreate, which writes into lblVersion and the logo view.
    CreateControls();
    FormCreate(versionResource);
}

void TAboutBox::CreateControls()
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Skorrel!"));
    setFixedSize(296, 322);
    // Centres the fixed-size box on its screen's available area; with no screen, placement is left
    // to the window system.
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 281, 281);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    ProductName = platform::newAutoSizeLabel(QStringLiteral("Skorrel! Video Thumbnail Maker"), Panel1, {35, 136});
    ProductName->setObjectName(QStringLiteral("ProductName"));
    lblVersion = platform::newAutoSizeLabel(QStringLiteral("Version 1.0"), Panel1, {35, 152});
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblNotice = platform::newAutoSizeLabel(QStringLiteral("Free software from the Skorrel authors."), Panel1, {35, 184});
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    Comments = NewLink(pages::Home, {35, 201});
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setWordWrap(true);
    // Stretches the home link to 8 pixels short of the panel's right edge, so a wrapped address
    // stays inside the panel; a panel width of 281 and an x of 35 give 238.
    Comments->resize(Panel1->width() - Comments->x() - 8, Comments->height());
    Label2 = platform::newAutoSizeLabel(QStringLiteral("Please send us your suggestsions / bug reports"), Panel1, {35, 232});
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = NewLink(pages::SupportMail, {35, 248});
    Label1->setObjectName(QStringLiteral("Label1"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(207, 292, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    SkorrelLogoImage = new thumbs::ImageEnView(this);
    SkorrelLogoImage->setObjectName(QStringLiteral("SkorrelLogoImage"));
    SkorrelLogoImage->setGeometry(16, 16, 265, 121);
    SkorrelLogoImage->setFrameShape(QFrame::NoFrame);
    // The fallback title sits on the logo view's viewport and stays hidden until FormCreate finds
    // no usable logo.
    lblSkorrelTitle = new QLabel(QStringLiteral("Skorrel!"), SkorrelLogoImage->viewport());
    lblSkorrelTitle->setObjectName(QStringLiteral("lblSkorrelTitle"));
    lblSkorrelTitle->setGeometry(64, 40, 126, 37);
    QFont title = font();
    title.setPixelSize(32);
    lblSkorrelTitle->setFont(title);
    lblSkorrelTitle->hide();
}

// A blue, underlined label with a hand cursor, which opens its address when clicked.
QLabel* TAboutBox::NewLink(const QString& text, QPoint topLeft)
{
    QLabel* link = platform::newAutoSizeLabel(text, Panel1, topLeft);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    link->setPalette(palette);
    link->setCursor(Qt::PointingHandCursor);
    link->adjustSize();
    // Clicks reach the dialog through eventFilter, which tells the two links apart by pointer.
    link->installEventFilter(this);
    return link;
}

void TAboutBox::FormCreate(const app::VersionResource& versionResource)
{
    // When the lookup yields no value, the placeholder "Version 1.0" stays.
    if (const auto version = VerQueryValue(versionResource, QStringLiteral("StringFileInfo\\040904E4\\ProductVersion")))
        platform::setLabelText(lblVersion, QStringLiteral("Version ") + *version);
    // The logo path is relative, so it is resolved against the current working directory.
    if (QFileInfo(kLogoFile).isFile()) {
        try {
            SkorrelLogoImage->loadFromFile(kLogoFile);
            // A loaded logo keeps the fallback title hidden.
            return;
        } catch (const platform::AppError&) {
            // An unreadable logo is shown as if it were absent.
        }
    }
    lblSkorrelTitle->show();
}

// Escape closes the box as OK does.
void TAboutBox::reject()
{
    // Routing Escape to accept makes every way of closing the box end as Accepted.
    accept();
}

void TAboutBox::CommentsClick()
{
    openUrl_(QUrl(pages::Home));
}

void TAboutBox::Label1Click()
{
    openUrl_(QUrl(QStringLiteral("mailto:") + pages::SupportMail));
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release counts as a click; presses and other buttons fall through
    // untouched.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Comments)
            CommentsClick();
        else if (watched == Label1)
            Label1Click();
    }
    // This filter never stops an event by itself; the base class decides.
    return QDialog::eventFilter(watched, event);
}

#include "moc_ufrmAbout.cpp"
