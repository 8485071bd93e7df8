// The about box: its layout and texts, the version from the version resource, the logo or the
// large title, the two links, and closing.
#include "MainWindowFixture.h"

#include "app/ProjectPages.h"
#include "app/ufrmAbout.h"
#include "thumbs/ImageEnView.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the test in `folder` as the current folder, then goes back.
struct CurrentFolder {
    // Saves the current folder before switching, so the destructor can put it back even when a
    // test fails.
    explicit CurrentFolder(const QString& folder) : previous(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(previous); }
    QString previous;
};

class AboutBox : public ::testing::Test {
protected:
    // Each test either writes a logo into `folder` or relies on it having none, so a folder that
    // could not be made stops the test here.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The folder switch lasts only while the box is constructed, because `here` is destroyed on
    // return. The callback records each URL instead of opening it, so link tests read `opened`.
    std::unique_ptr<TAboutBox> create(const app::VersionResource& resource = app::programVersionResource())
    {
        CurrentFolder here(folder.path());
        return std::make_unique<TAboutBox>(nullptr, resource, [this](const QUrl& url) { opened << url; });
    }

    QTemporaryDir folder;
    // Filled by the callback passed in create, in click order.
    QList<QUrl> opened;
};

TEST_F(AboutBox, ShowsTheProgramsVersionFromItsVersionResource)
{
    EXPECT_EQ(create()->lblVersion->text(), "Version 1.1.3.0");
    // These lookups use the same 040904E4 string table that the version label is read from.
    EXPECT_EQ(VerQueryValue(app::programVersionResource(), "StringFileInfo\\040904E4\\FileVersion"), "1.1.3.0");
    EXPECT_EQ(VerQueryValue(app::programVersionResource(), "StringFileInfo\\040904E4\\ProductName"), "Skorrel! Video Screen Capture");
    EXPECT_EQ(VerQueryValue(app::programVersionResource(), "StringFileInfo\\040904E4\\OriginalFilename"), "Skorrel.exe");
}

TEST_F(AboutBox, WithoutTheUsEnglishTableOrItsProductVersionTheLabelKeepsVersion10)
{
    // The first resource lacks the 040904E4 table, the second has the table but no ProductVersion,
    // and the empty one has neither; each gives the same fallback text.
    const app::VersionResource german = {{"040704B0", "ProductVersion", "9.9.9.9"}};
    const app::VersionResource noProductVersion = {{"040904E4", "FileVersion", "9.9.9.9"}};
    EXPECT_EQ(create(german)->lblVersion->text(), "Version 1.0");
    EXPECT_EQ(create(noProductVersion)->lblVersion->text(), "Version 1.0");
    EXPECT_EQ(create({})->lblVersion->text(), "Version 1.0");
}

TEST_F(AboutBox, WithoutTheLogoInTheCurrentFolderTheLargeTitleShows)
{
    auto box = create();
    // isVisibleTo checks against the box without showing it, so no window has to appear on screen.
    EXPECT_TRUE(box->lblSkorrelTitle->isVisibleTo(box.get()));
    EXPECT_EQ(box->lblSkorrelTitle->text(), "Skorrel!");
    EXPECT_EQ(box->lblSkorrelTitle->font().pixelSize(), 32);
    EXPECT_TRUE(box->SkorrelLogoImage->bitmap().isNull());
}

TEST_F(AboutBox, TheLogoInTheCurrentFolderTakesTheTitlesPlace)
{
    // 265 by 121 matches the SkorrelLogoImage geometry checked in the layout test, and the bitmap
    // size below confirms the logo is loaded at its own size.
    QImage logo(265, 121, QImage::Format_ARGB32);
    logo.fill(QColor(200, 40, 40, 128));
    ASSERT_TRUE(logo.save(folder.filePath("skorrellogo.png")));
    auto box = create();
    EXPECT_FALSE(box->lblSkorrelTitle->isVisibleTo(box.get()));
    EXPECT_EQ(box->SkorrelLogoImage->bitmap().size(), logo.size());
}

TEST_F(AboutBox, AnUnreadableLogoCountsAsAbsent)
{
    QFile broken(folder.filePath("skorrellogo.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Only the PNG signature followed by junk, so the file exists and starts like a PNG. The title
    // must still show when decoding fails, not only when the file is missing.
    broken.write("\x89PNG\r\n\x1A\n not a picture");
    broken.close();
    auto box = create();
    EXPECT_TRUE(box->lblSkorrelTitle->isVisibleTo(box.get()));
}

TEST_F(AboutBox, HasTheLayoutAndTextsOfTheDesign)
{
    auto box = create();
    EXPECT_EQ(box->windowTitle(), "About Skorrel!");
    EXPECT_EQ(box->size(), QSize(296, 322));
    EXPECT_EQ(box->Panel1->geometry(), QRect(8, 8, 281, 281));
    struct Expected {
        QLabel* label;
        QPoint at;
        QString text;
    };
    // Positions are relative to Panel1, which the loop checks is each label's parent.
    const Expected labels[] = {
        {box->ProductName, {35, 136}, "Skorrel! Video Thumbnail Maker"},
        {box->lblVersion, {35, 152}, "Version 1.1.3.0"},
        {box->Comments, {35, 201}, pages::Home},
        {box->Label2, {35, 232}, "Please send us your suggestsions / bug reports"},
        {box->Label1, {35, 248}, pages::SupportMail},
    };
    for (const Expected& e : labels) {
        EXPECT_EQ(e.label->parentWidget(), box->Panel1);
        EXPECT_EQ(e.label->pos(), e.at) << e.text.toStdString();
        EXPECT_EQ(e.label->text(), e.text);
    }
    EXPECT_EQ(box->lblNotice->pos(), QPoint(35, 184));
    EXPECT_EQ(box->OKButton->geometry(), QRect(207, 292, 75, 25));
    EXPECT_EQ(box->OKButton->text(), "OK");
    EXPECT_TRUE(box->OKButton->isDefault());
    EXPECT_EQ(box->SkorrelLogoImage->geometry(), QRect(16, 16, 265, 121));
    EXPECT_EQ(box->lblSkorrelTitle->geometry(), QRect(64, 40, 126, 37));
    // Both links share one look: underlined, blue text and a pointing-hand cursor.
    for (QLabel* link : {box->Comments, box->Label1}) {
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_TRUE(box->Comments->wordWrap());
}

// Each label's text, measured at the label's own font, lies whole inside the label, and the
// label inside its parent (the large title at its 32 pixels included).
TEST_F(AboutBox, EveryLabelShowsItsWholeText)
{
    auto box = create();
    // Shown first so that sizes and fonts are measured as they are on screen.
    box->show();
    for (const QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(box.get()))
            continue;
        const QFontMetrics metrics(label->font());
        // TextShowMnemonic measures an ampersand the way the label draws it. Word wrap is added
        // only for wrapping labels, since otherwise long texts would wrap and their width would be
        // under-reported.
        const int flags = Qt::TextShowMnemonic | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // The 10000 height leaves room below the text. Because the width is fixed to the label's,
        // a wrapping text grows in height and is caught by the height check.
        const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 10000), flags, label->text());
        EXPECT_LE(needed.width(), label->contentsRect().width()) << label->text().toStdString();
        EXPECT_LE(needed.height(), label->contentsRect().height()) << label->text().toStdString();
        EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry())) << label->text().toStdString();
    }
}

TEST_F(AboutBox, TheLinksOpenTheWebPageAndTheSupportMailAddress)
{
    auto box = create();
    box->show();
    // The click on the non-link label must add nothing. The expected list holds exactly two URLs
    // in click order, the second prefixed with "mailto:".
    QTest::mouseClick(box->Comments, Qt::LeftButton);
    QTest::mouseClick(box->Label1, Qt::LeftButton);
    QTest::mouseClick(box->Label2, Qt::LeftButton);  // not a link
    EXPECT_EQ(opened, QList<QUrl>({QUrl(pages::Home), QUrl("mailto:" + pages::SupportMail)}));
}

TEST_F(AboutBox, OkEscapeAndEnterCloseItWithTheOkResult)
{
    auto box = create();
    // All three ways must end in Accepted, so Escape closes the box like OK rather than as a
    // rejection.
    const std::function<void(QDialog*)> closers[] = {
        [](QDialog* d) { static_cast<TAboutBox*>(d)->OKButton->click(); },
        [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); },
    };
    for (const auto& close : closers) {
        // Posted with a zero timer because exec blocks in its own event loop, and the timer fires
        // inside it. The same box is reused for each closer, so it must open again after each
        // close.
        QTimer::singleShot(0, [&] { close(box.get()); });
        EXPECT_EQ(box->exec(), QDialog::Accepted);
        EXPECT_FALSE(box->isVisible());
    }
}

class AboutBoxInTheProgram : public MainWindowTest {};

TEST_F(AboutBoxInTheProgram, TheAboutItemShowsTheOneAboutBoxModally)
{
    open();
    const QList<TAboutBox*> boxes = window->findChildren<TAboutBox*>();
    // The box is made once with the main window; triggering the menu item twice must reuse it, as
    // the final count checks.
    ASSERT_EQ(boxes.size(), 1) << "created once, with the main window";
    QAction* about = Find<QAction>(*window, "About1");
    bool shownModally = false;
    for (int time = 0; time < 2; ++time) {
        // Runs inside the modal loop that trigger starts, so visibility and modality are read
        // while the box is up. Clicking OK then lets trigger return.
        QTimer::singleShot(0, [&] {
            shownModally = boxes.front()->isVisible() && boxes.front()->isModal();
            boxes.front()->OKButton->click();
        });
        about->trigger();
        EXPECT_TRUE(shownModally);
    }
    EXPECT_EQ(window->findChildren<TAboutBox*>().size(), 1);
}

}  // namespace
