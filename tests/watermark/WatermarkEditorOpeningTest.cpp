// Opening and closing the editor: its window and controls, the working copy, OK and Cancel, and
// "Show anchors" kept in the settings file.
#include "WatermarkEditorFixture.h"

#include "platform/AppError.h"
#include "support/TextFit.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

namespace {

const QString kWatermark = QStringLiteral("Watermark");
const QString kShowAnchors = QStringLiteral("ShowAnchors");

// Anchor buttons are found by their tool tip, not by their object names.
QList<QPushButton*> anchorButtons(const QWidget& editor)
{
    QList<QPushButton*> result;
    for (QPushButton* button : editor.findChildren<QPushButton*>())
        if (button->toolTip() == QStringLiteral("Anchor watermark here"))
            result << button;
    return result;
}

// This test never calls EditWatermark, so it checks the editor as constructed, not the user's
// values.
TEST_F(WatermarkEditor, WindowShowsTheWholeSamplePictureWithNineAnchorsOnIt)
{
    EXPECT_EQ(editor.windowTitle(), "Watermark");
    EXPECT_EQ(editor.size(), QSize(385, 500));
    auto* tabs = control<QTabWidget>("PageControl1");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Type");
    EXPECT_EQ(tabs->tabText(1), "Effects");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(preview()->bitmap().size(), kSample);
    EXPECT_EQ(preview()->bitmap().format(), QImage::Format_BGR888);
    editor.show();
    // The viewport has to grow to exactly the sample's size, so the picture shows at 100 % with no
    // scroll bars.
    EXPECT_TRUE(testenv::waitUntil([&] { return preview()->viewport()->size() == kSample; }))
        << "the whole picture at 100 %, no scroll bars";
    const QList<QPushButton*> anchors = anchorButtons(editor);
    ASSERT_EQ(anchors.size(), 9);
    for (const QPushButton* anchor : anchors) {
        EXPECT_EQ(anchor->size(), QSize(17, 17));
        EXPECT_EQ(anchor->parentWidget(), preview());
        // No focus, so the nine anchors stay out of the tab chain.
        EXPECT_EQ(anchor->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(button("btnBottomCenter")->pos(), QPoint(168, 240));
    EXPECT_TRUE(control<QRadioButton>("rbWatermarkNone")->isChecked());
    EXPECT_EQ(control<QPlainTextEdit>("memText")->toPlainText(), "Sample Text");
    // 128 here, though the fixture's user has 0, because the user's watermark is not loaded yet.
    EXPECT_EQ(control<QSlider>("tbTransparency")->value(), 128);
    EXPECT_EQ(control<QSlider>("tbTransparency")->tickInterval(), 20);
    EXPECT_EQ(control<QLineEdit>("edTransparency")->text(), "128");
    EXPECT_TRUE(control<QLineEdit>("txtImageName")->isReadOnly());
    EXPECT_TRUE(button("OKBtn")->isDefault());
    // A fresh working copy stands 5 pixels inside the bottom-right corner.
    EXPECT_EQ(working().OffsetX, -5);
    EXPECT_EQ(working().OffsetY, -5);
}

// Every label, radio button, check box and group title shows its whole text at the window's font,
// on both tabs, also with the anchor in use marked.
TEST_F(WatermarkEditor, EveryTextShowsWholeOnBothTabs)
{
    edit([&] {
        auto* tabs = control<QTabWidget>("PageControl1");
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            // CutTexts lists the texts that do not fit their controls on the current tab.
            const QStringList cut = testsupport::CutTexts(&editor);
            EXPECT_TRUE(cut.isEmpty()) << tabs->tabText(tab).toStdString() << ": "
                                       << cut.join(QStringLiteral("; ")).toStdString();
        }
        tabs->setCurrentIndex(0);
    });
}

TEST_F(WatermarkEditor, OpensOnACopyOfTheUsersWatermark)
{
    user.WatermarkType = TWatermark::TypeText;
    user.Lines = QStringList{QStringLiteral("First"), QStringLiteral("Second")};
    user.Transparency = 90;
    user.MeasureText();
    user.ResetOffsets();
    edit([&] {
        EXPECT_TRUE(control<QRadioButton>("rbWatermarkText")->isChecked());
        EXPECT_EQ(control<QPlainTextEdit>("memText")->toPlainText(), "First\nSecond");
        EXPECT_EQ(control<QSlider>("tbTransparency")->value(), 90);
        EXPECT_EQ(control<QLineEdit>("edTransparency")->text(), "90");
        // The working copy measures on the preview's picture, not on the user's own.
        EXPECT_EQ(working().View, &preview()->picture());
        EXPECT_EQ(working().Lines, user.Lines);
        EXPECT_TRUE(markBox().isValid()) << "the text is drawn on the sample picture";
        // The right edge stays left of 351 − 5 = 346.
        EXPECT_LT(markBox().right(), 351 - 5) << "5 pixels inside the right edge";
    });
}

TEST_F(WatermarkEditor, TypingInTheMemoChangesTheLinesButNotTheType)
{
    user.WatermarkType = TWatermark::TypeNone;
    edit([&] {
        auto* memo = control<QPlainTextEdit>("memText");
        memo->setFocus();
        memo->selectAll();
        QTest::keyClicks(memo, QStringLiteral("One"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("Two"));
        // Each line of the memo becomes one working line; TextHeight is measured again.
        EXPECT_EQ(working().Lines, (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
        EXPECT_EQ(working().WatermarkType, TWatermark::TypeNone);
        EXPECT_GT(working().TextHeight, 0);
    });
}

TEST_F(WatermarkEditor, OkCopiesTheEditsIntoTheUsersWatermark)
{
    // A picture of the user's own; after OK, the user's View must still point to it and not to the
    // preview.
    thumbs::LayeredPicture ownView;
    user.View = &ownView;
    dialogs.queueColor(QColor(Qt::yellow));
    edit([&] {
        button("btnColor")->click();  // makes it text
        button("btnTopLeft")->click();
        control<QSlider>("tbTransparency")->setValue(30);
        button("OKBtn")->click();
    });
    EXPECT_EQ(user.WatermarkType, TWatermark::TypeText);
    EXPECT_EQ(user.FontColor, QColor(Qt::yellow));
    EXPECT_EQ(user.OffsetTypeX, TWatermark::AnchorNear);
    EXPECT_EQ(user.OffsetTypeY, TWatermark::AnchorNear);
    // With the top-left anchor, the offset is half the text width plus the margin; a width of 80
    // gives 45.
    EXPECT_EQ(user.OffsetX, user.TextWidth / 2 + 5);
    EXPECT_EQ(user.Transparency, 30);
    EXPECT_EQ(user.View, &ownView) << "still measured on its own picture";
}

TEST_F(WatermarkEditor, CancelLeavesTheUsersWatermarkButStoresShowAnchors)
{
    user.WatermarkType = TWatermark::TypeText;
    user.OffsetX = -40;
    dialogs.queueColor(QColor(Qt::yellow));
    edit([&] {
        // readBool's default is true here, so the box is ticked when the file has no value.
        EXPECT_TRUE(control<QCheckBox>("cbShowAnchors")->isChecked()) << "shown when the file has no value";
        button("btnColor")->click();
        control<QRadioButton>("rbWatermarkNone")->click();
        button("btnTopLeft")->click();
        control<QSlider>("tbTransparency")->setValue(250);
        QTest::mouseClick(control<QCheckBox>("cbShowAnchors"), Qt::LeftButton);
        for (const QPushButton* anchor : anchorButtons(editor))
            EXPECT_FALSE(anchor->isVisible());
        button("CancelBtn")->click();
    });
    EXPECT_EQ(user.WatermarkType, TWatermark::TypeText);
    // Black is the user's colour as set up, untouched by the yellow chosen in the dialog.
    EXPECT_EQ(user.FontColor, QColor(Qt::black));
    EXPECT_EQ(user.OffsetTypeX, TWatermark::AnchorFar);
    EXPECT_EQ(user.OffsetX, -40);
    EXPECT_EQ(user.Transparency, 0);
    // The default passed is true, so false can only come from the value written at Cancel.
    EXPECT_FALSE(core::IniFile(settingsPath()).readBool(kWatermark, kShowAnchors, true));
}

TEST_F(WatermarkEditor, ShowAnchorsIsReadAtOpeningAndWrittenAtEveryClosing)
{
    // The key is read when the editor opens, so the file is written before edit.
    writeSettings("[Watermark]\r\nShowAnchors=0\r\n");
    edit([&] {
        EXPECT_FALSE(control<QCheckBox>("cbShowAnchors")->isChecked());
        for (const QPushButton* anchor : anchorButtons(editor))
            EXPECT_FALSE(anchor->isVisible());
        control<QCheckBox>("cbShowAnchors")->click();
        for (const QPushButton* anchor : anchorButtons(editor))
            EXPECT_TRUE(anchor->isVisible());
        button("OKBtn")->click();
    });
    EXPECT_TRUE(core::IniFile(settingsPath()).readBool(kWatermark, kShowAnchors, false));
    // Closing with close() goes the way of Cancel, and the value is still written.
    edit([&] { editor.close(); });  // the close box counts as Cancel
    EXPECT_TRUE(core::IniFile(settingsPath()).readBool(kWatermark, kShowAnchors, false));
}

// A settings file that cannot be written is reported to the caller, after OK has taken effect.
TEST_F(WatermarkEditor, ShowAnchorsThatCannotBeWrittenRaisesAfterOkTookEffect)
{
    const QString blocked = dir.filePath(QStringLiteral("folder-where-a-file-should-be"));
    // A folder made where the settings file should be, so writing the file fails.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/Skorrel.ini")));
    core::IniFile unwritable(blocked + QStringLiteral("/Skorrel.ini"));
    user.WatermarkType = TWatermark::TypeNone;
    // Queued before EditWatermark, because that call only returns once the editor closes.
    QTimer::singleShot(0, &editor, [&] {
        control<QRadioButton>("rbWatermarkText")->click();
        button("OKBtn")->click();
    });
    EXPECT_THROW(editor.EditWatermark(unwritable, user), platform::AppError);
    // The change from OK has already reached the user when the error is raised.
    EXPECT_EQ(user.WatermarkType, TWatermark::TypeText);
}

}  // namespace
