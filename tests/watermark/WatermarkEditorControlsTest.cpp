// The editor's controls: transparency box and track bar with the one-shot redraw, the shadow fields,
// the font and colour dialogs, and the picture dialog.
#include "WatermarkEditorFixture.h"
#include "support/TabChain.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

using Kind = platform::ScriptedDialogs::Kind;

// The colour of the watermark layer's fully opaque pixels, one of them.
QColor opaqueMarkColour(const thumbs::LayeredPicture& picture)
{
    // Layer 1 is made current on a separate picture filled by Assign, not on the picture passed
    // in.
    thumbs::LayeredPicture copy;
    copy.Assign(picture);
    copy.setLayersCurrent(1);
    // Rows are scanned top to bottom, and the first pixel with alpha 255 wins. Partly transparent
    // edge pixels are skipped, since their colour is blended.
    for (int y = 0; y < copy.bitmap().height(); ++y)
        for (int x = 0; x < copy.bitmap().width(); ++x)
            if (copy.alphaChannel().constScanLine(y)[x] == 255)
                return copy.bitmap().pixelColor(x, y);
    // An invalid colour, returned when no pixel is fully opaque; it equals no valid colour in the
    // checks.
    return {};
}

// Types `text` into the box and leaves it for the next control.
void typeAndLeave(QLineEdit* box, const QString& text)
{
    // The box needs focus so that the key clicks reach it, and selectAll makes the typed text
    // replace the old value.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    // Tab takes the focus away, and leaving the box is what makes the editor correct the value.
    QTest::keyClick(box, Qt::Key_Tab);
}

TEST_F(WatermarkEditor, TabAndShiftTabLeaveTheTextBoxAndTypeNothingIntoIt)
{
    edit([&] {
        auto* text = control<QPlainTextEdit>("memText");
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        // Going round the tab chain from OK must meet the text box once and Cancel once, so the
        // chain closes over the whole dialog.
        const QList<QWidget*> chain = testsupport::TabChain(button("OKBtn"));
        EXPECT_EQ(chain.count(text), 1);
        EXPECT_EQ(chain.count(button("CancelBtn")), 1) << "the whole dialog is gone round";
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), button("btnFont"));
        text->setFocus();
        // Shift+Tab lands on the radio button of the current type, here None.
        QTest::keyClick(text, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), control<QRadioButton>("rbWatermarkNone")) << "the type's checked button";
        // Neither key may have put a character into the text or the working lines.
        EXPECT_EQ(text->toPlainText(), "Sample Text");
        EXPECT_EQ(working().Lines, QStringList{"Sample Text"});
    });
}

TEST_F(WatermarkEditor, TransparencyBoxKeepsTheTrackBarsRangeOnLeaving)
{
    struct Case {
        const char* typed;
        const char* shown;
        int transparency;
    };
    // Cases run in order on the same box. "text" comes after a 255 and still shows 128, so a
    // non-number falls back to 128, not to the value before it. Values above 255 become 255 and
    // negatives become 0.
    const Case cases[] = {{"300", "255", 255}, {"256", "255", 255}, {"text", "128", 128}, {"-4", "0", 0}, {"77", "77", 77}};
    edit([&] {
        auto* box = control<QLineEdit>("edTransparency");
        // The transparency box is on the second tab, "Effects", which must be current for the box
        // to take focus.
        control<QTabWidget>("PageControl1")->setCurrentIndex(1);
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor)) << "the focus moves only in the active window";
        for (const Case& c : cases) {
            typeAndLeave(box, QString::fromLatin1(c.typed));
            EXPECT_FALSE(box->hasFocus()) << c.typed;
            EXPECT_EQ(box->text(), c.shown) << c.typed;
            EXPECT_EQ(control<QSlider>("tbTransparency")->value(), c.transparency) << c.typed;
            EXPECT_EQ(working().Transparency, c.transparency) << c.typed;
        }
    });
}

// Moving the track bar only starts the timer; its one render 20 ms later caps the layer's opacity.
TEST_F(WatermarkEditor, TransparencyIsDrawnByTheRedrawTimersOneRender)
{
    // A text watermark, so there is a watermark layer for the timer's render to change.
    user.WatermarkType = TWatermark::TypeText;
    edit([&] {
        auto* timer = editor.findChild<QTimer*>(QStringLiteral("TimerRedrawWatermark"));
        EXPECT_TRUE(timer->isSingleShot());
        EXPECT_EQ(timer->interval(), 20);
        const QImage before = preview()->picture().composed();
        // The edit box follows the slider at once, but the picture waits for the single-shot
        // timer.
        control<QSlider>("tbTransparency")->setValue(200);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(control<QLineEdit>("edTransparency")->text(), "200");
        EXPECT_EQ(preview()->picture().composed(), before) << "nothing is drawn before the timer";
        // redrawn waits until the timer is no longer active, that is, until its one render has
        // run.
        ASSERT_TRUE(redrawn());
        EXPECT_NE(preview()->picture().composed(), before);
        thumbs::LayeredPicture copy;
        copy.Assign(preview()->picture());
        EXPECT_EQ(copy.layersCount(), 2);
        // The cap is 255 minus the transparency: 255 − 200 = 55.
        EXPECT_EQ(working().OpacityCap(), 55);
    });
}

TEST_F(WatermarkEditor, ShadowTickedAtRadiusZeroTakesOneAndUntickedKeepsTheOffsets)
{
    user.WatermarkType = TWatermark::TypeText;
    user.ShadowOffsetX = 4;
    user.ShadowOffsetY = -3;
    edit([&] {
        auto* shadow = control<QCheckBox>("cbShadow");
        auto* fields = control<QGroupBox>("grpShadow");
        auto* radius = control<QSpinBox>("edShadowRadius");
        control<QTabWidget>("PageControl1")->setCurrentIndex(1);
        ASSERT_FALSE(shadow->isChecked());
        EXPECT_FALSE(fields->isEnabled());
        EXPECT_EQ(radius->value(), 0);
        // The mark's bounds without a shadow, compared with the bounds after each click.
        const QRect plain = markBox();

        // Ticking at radius 0 puts 1 into the spin box and the working copy, and draws without
        // waiting for the timer.
        QTest::mouseClick(shadow, Qt::LeftButton);
        EXPECT_TRUE(shadow->isChecked());
        EXPECT_EQ(radius->text(), "1");
        EXPECT_EQ(working().ShadowRadius, 1);
        EXPECT_TRUE(fields->isEnabled());
        EXPECT_NE(markBox(), plain) << "the shadow is drawn at once";

        radius->setValue(6);
        EXPECT_EQ(working().ShadowRadius, 6);
        // Unticking sets the working radius to 0 but keeps both offsets. The spin box keeps its 6,
        // which the next tick takes back.
        QTest::mouseClick(shadow, Qt::LeftButton);
        EXPECT_EQ(working().ShadowRadius, 0);
        EXPECT_EQ(working().ShadowOffsetX, 4);
        EXPECT_EQ(working().ShadowOffsetY, -3);
        EXPECT_FALSE(fields->isEnabled());
        EXPECT_EQ(markBox(), plain);

        QTest::mouseClick(shadow, Qt::LeftButton);
        EXPECT_EQ(working().ShadowRadius, 6) << "a radius above 0 is taken as it is";
    });
}

TEST_F(WatermarkEditor, StoredShadowIsShownAndKept)
{
    struct Case {
        int radius;
        int offsetX;
        int offsetY;
        bool ticked;
    };
    // Radius 0 opens unticked. The radius 150 shows as 100, the top of the spin box, but OK
    // without edits still keeps 150.
    for (const Case c : {Case{5, 3, 3, true}, Case{0, -7, 9, false}, Case{150, 0, 0, true}}) {
        user.ShadowRadius = c.radius;
        user.ShadowOffsetX = c.offsetX;
        user.ShadowOffsetY = c.offsetY;
        edit([&] {
            EXPECT_EQ(control<QCheckBox>("cbShadow")->isChecked(), c.ticked) << c.radius;
            EXPECT_EQ(control<QGroupBox>("grpShadow")->isEnabled(), c.ticked) << c.radius;
            EXPECT_EQ(control<QSpinBox>("edShadowRadius")->value(), std::min(c.radius, 100)) << c.radius;
            EXPECT_EQ(control<QSpinBox>("edShadowOffsetX")->value(), c.offsetX);
            EXPECT_EQ(control<QSpinBox>("edShadowOffsetY")->value(), c.offsetY);
            // OK with no edits; the user's values must come back exactly as stored, even the
            // radius above the spin box's range.
            button("OKBtn")->click();
        });
        EXPECT_EQ(user.ShadowRadius, c.radius);
        EXPECT_EQ(user.ShadowOffsetX, c.offsetX);
        EXPECT_EQ(user.ShadowOffsetY, c.offsetY);
    }
}

// The font dialog chooses face, style and size; the colour stays the one chosen with "Color".
TEST_F(WatermarkEditor, FontChoiceSwitchesToTextInTheColourChosenWithColor)
{
    user.WatermarkType = TWatermark::TypeNone;
    user.FontColor = Qt::blue;
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(30);
    chosen.setBold(true);
    // Answers are used in queue order: the first font, then the colour for "Color", then the
    // second font.
    dialogs.queueFont(chosen);
    dialogs.queueColor(QColor(Qt::green));
    dialogs.queueFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    edit([&] {
        EXPECT_TRUE(control<QRadioButton>("rbWatermarkNone")->isChecked());
        button("btnFont")->click();
        ASSERT_EQ(dialogs.shown().back().kind, Kind::Font);
        // The dialog opens on the working font, 18 pt from the fixture's SetUp.
        EXPECT_EQ(dialogs.shown().back().initialFont.pointSize(), 18);
        EXPECT_TRUE(control<QRadioButton>("rbWatermarkText")->isChecked());
        EXPECT_EQ(working().WatermarkType, TWatermark::TypeText);
        EXPECT_EQ(working().Font.family(), "DejaVu Serif");
        EXPECT_TRUE(working().Font.bold());
        // The font dialog's choice leaves the colour as it was, blue from before.
        EXPECT_EQ(working().FontColor, QColor(Qt::blue));
        EXPECT_EQ(opaqueMarkColour(preview()->picture()), QColor(Qt::blue));
        // The width measured at 30 pt bold, kept to show that the text is measured again at 12 pt.
        const int bigWidth = working().TextWidth;

        button("btnColor")->click();
        EXPECT_EQ(dialogs.shown().back().initialColor, QColor(Qt::blue));
        EXPECT_EQ(working().FontColor, QColor(Qt::green));
        EXPECT_EQ(opaqueMarkColour(preview()->picture()), QColor(Qt::green));

        control<QRadioButton>("rbWatermarkNone")->click();
        // With type None, the preview has fewer than two layers, so markBox is empty.
        EXPECT_EQ(markBox(), QRect()) << "no watermark: the layer is gone";
        // Choosing a font again switches back to text, and the layer returns in the green chosen
        // earlier.
        button("btnFont")->click();
        EXPECT_EQ(working().WatermarkType, TWatermark::TypeText);
        EXPECT_EQ(working().Font.pointSize(), 12);
        EXPECT_LT(working().TextWidth, bigWidth) << "measured again";
        EXPECT_EQ(opaqueMarkColour(preview()->picture()), QColor(Qt::green));
    });
}

TEST_F(WatermarkEditor, CancelledFontAndColourDialogsChangeNothing)
{
    user.WatermarkType = TWatermark::TypeNone;
    user.FontColor = Qt::red;
    // Nothing is queued for either dialog; the checks expect type, colour and radio button to stay
    // as opened.
    edit([&] {
        button("btnFont")->click();
        button("btnColor")->click();
        EXPECT_EQ(working().WatermarkType, TWatermark::TypeNone);
        EXPECT_EQ(working().FontColor, QColor(Qt::red));
        EXPECT_TRUE(control<QRadioButton>("rbWatermarkNone")->isChecked());
    });
}

TEST_F(WatermarkEditor, LoadImageCancelledOnATextWatermarkLeavesText)
{
    user.WatermarkType = TWatermark::TypeText;
    edit([&] {
        const QRect text = markBox();
        // Nothing is queued, so the picture dialog is shown once and gives no file.
        button("btnLoadImage")->click();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, Kind::Picture);
        // The dialog's filter has the same "All graphics|" form that pictureDialogFilter builds.
        EXPECT_TRUE(dialogs.shown()[0].options.filter.startsWith(QStringLiteral("All graphics|")));
        EXPECT_EQ(working().WatermarkType, TWatermark::TypeText);
        EXPECT_TRUE(control<QRadioButton>("rbWatermarkText")->isChecked());
        EXPECT_EQ(control<QLineEdit>("txtImageName")->text(), "No Image Loaded");
        // The text layer keeps its bounds, so the cancelled dialog redrew nothing.
        EXPECT_EQ(markBox(), text);
    });
}

TEST_F(WatermarkEditor, PictureThatCannotBeLoadedIsReportedAndChangesNothing)
{
    user.WatermarkType = TWatermark::TypeText;
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Bytes that cannot be loaded as a picture, under a .png name.
        file.write("\x89PNG\r\n\x1A\nnot a picture");
    }
    dialogs.queuePicture(broken);
    edit([&] {
        button("btnLoadImage")->click();
        // Exactly one message is shown; only its first line and the CR LF after it are checked.
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Unable to load watermark image\r\n")));
        EXPECT_EQ(working().WatermarkType, TWatermark::TypeText);
        // The failed path is not kept as the image name.
        EXPECT_TRUE(working().ImageFileName.isEmpty());
    });
}

TEST_F(WatermarkEditor, LoadedPictureBecomesTheWatermarkAtTheEdgeMargin)
{
    user.WatermarkType = TWatermark::TypeText;
    const QString path = pictureFile(QSize(30, 16), Qt::red);
    dialogs.queuePicture(path);
    edit([&] {
        button("btnLoadImage")->click();
        EXPECT_EQ(working().WatermarkType, TWatermark::TypeImage);
        EXPECT_TRUE(control<QRadioButton>("rbWatermarkImage")->isChecked());
        EXPECT_EQ(control<QLineEdit>("txtImageName")->text(), path);
        EXPECT_EQ(working().ImageFileName, path);
        // Anchored at the bottom right with a margin of 5 on the 351×263 sample, the 30×16 picture
        // starts at 351−5−30 = 316, 263−5−16 = 242.
        EXPECT_EQ(markBox(), QRect(351 - 5 - 30, 263 - 5 - 16, 30, 16));
        EXPECT_EQ(opaqueMarkColour(preview()->picture()), QColor(Qt::red));
    });
}

// "Image" without a picture asks for one; cancelled, an image watermark without a picture remains,
// which draws nothing and opens as no watermark the next time.
TEST_F(WatermarkEditor, ImageChosenWithoutAPictureDrawsNothingAndOpensAsNoneNextTime)
{
    user.WatermarkType = TWatermark::TypeText;
    edit([&] {
        // Choosing Image with no picture opens the picture dialog. Nothing is queued, so no file
        // is given, and the type stays Image with no layer drawn.
        control<QRadioButton>("rbWatermarkImage")->click();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, Kind::Picture);
        EXPECT_EQ(working().WatermarkType, TWatermark::TypeImage);
        EXPECT_TRUE(control<QRadioButton>("rbWatermarkImage")->isChecked());
        EXPECT_EQ(markBox(), QRect());
        button("OKBtn")->click();
    });
    // OK stores the image type even though there is no picture.
    EXPECT_EQ(user.WatermarkType, TWatermark::TypeImage);
    edit([&] {
        // On the next opening, an image type without a picture is shown as None.
        EXPECT_EQ(working().WatermarkType, TWatermark::TypeNone);
        EXPECT_TRUE(control<QRadioButton>("rbWatermarkNone")->isChecked());
    });
}

}  // namespace
