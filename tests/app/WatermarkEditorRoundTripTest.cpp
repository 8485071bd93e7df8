// The watermark editor as the program uses it: created with the main window, opened from "Tools" >
// "Watermark" on the user's watermark. After OK the next saved thumbnail carries the edit, and the
// settings file brings it back when the program starts again.
#include "MainWindowFixture.h"

#include "watermark/Watermark.h"
#include "watermark/ufrmWatermark.h"

#include <QAction>
#include <QImage>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <cstdlib>

namespace {

// The thresholds leave room for JPEG compression, which shifts the pure red (255, 0, 0) the test
// picks as the text colour.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 170 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// QRect's right() and bottom() are inclusive, so a QRect(5, 5, 10, 4) scans x 5..14 and y 5..8.
// The area should lie inside the picture.
int redPixels(const QImage& picture, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += isRed(picture.pixel(x, y)) ? 1 : 0;
    return count;
}

// The largest difference of any channel between the two pictures outside `skip`.
int largestDifferenceOutside(const QImage& a, const QImage& b, const QRect& skip)
{
    // Walks a's size, so b must be at least as large. For example, p = (200, 10, 10) and q = (190,
    // 30, 10) give 20 for that pixel.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!skip.contains(x, y)) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            }
    return largest;
}

class WatermarkEditorRoundTrip : public MainWindowTest {
protected:
    // Saves a thumbnail of the frame grabbed last under `name` and reads it back.
    QImage saveThumbnail(const char* name)
    {
        // The path is queued before the click so that the scripted save dialog answers with it.
        // Both reads convert to RGB32 so the channel comparisons see one format.
        const QString path = dir.filePath(QString::fromLatin1(name));
        dialogs.queueSaveFile(path);
        Find<QPushButton>(*window, "btnSaveThumb")->click();
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    // Opens the editor from the menu; `inside` runs while it is up and closes it.
    void editFromMenu(const std::function<void(TfrmWatermark&)>& inside)
    {
        // The editor is looked up before the menu is triggered. The zero-delay timer fires from
        // whatever event loop the opened editor runs, so `inside` acts on the shown dialog. Any
        // editor that `inside` leaves open is rejected, so the trigger returns.
        auto* editor = window->findChild<TfrmWatermark*>();
        ASSERT_NE(editor, nullptr);
        QTimer::singleShot(0, editor, [&] {
            inside(*editor);
            if (editor->isVisible())
                editor->reject();
        });
        Find<QAction>(*window, "Watermark1")->trigger();
    }
};

TEST_F(WatermarkEditorRoundTrip, OkReachesTheNextThumbnailAndTheSettingsFileBringsItBack)
{
    open();
    ASSERT_NE(window->findChild<TfrmWatermark*>(), nullptr) << "created with the main window";
    window->SetVideoMode(media::VideoMode::Standard);
    window->SetShowRenderMessage(false);
    ASSERT_TRUE(openThroughDialog(QStringLiteral("size_320x240.avi")));
    Find<QPushButton>(*window, "btnSnapshot")->click();
    // The frame before any watermark is the baseline for both pixel checks.
    const QImage plain = saveThumbnail("plain.jpg");
    ASSERT_FALSE(plain.isNull());

    // The colour answer is queued before the editor opens; btnColor's click consumes it.
    dialogs.queueColor(QColor(255, 0, 0));
    editFromMenu([](TfrmWatermark& editor) {
        Find<QPlainTextEdit>(editor, "memText")->setPlainText(QStringLiteral("MARK"));
        Find<QPushButton>(editor, "btnColor")->click();
        Find<QPushButton>(editor, "btnTopLeft")->click();
        Find<QSlider>(editor, "tbTransparency")->setValue(0);
        Find<QPushButton>(editor, "OKBtn")->click();
    });
    const TWatermark& mark = window->UserWatermark();
    ASSERT_EQ(mark.WatermarkType, TWatermark::TypeText);
    ASSERT_EQ(mark.Lines, QStringList{QStringLiteral("MARK")});

    const QImage marked = saveThumbnail("marked.jpg");
    ASSERT_EQ(marked.size(), plain.size());
    // The text's own measured size, placed 5 pixels in from the top left corner, where the
    // top-left anchor puts it.
    const QRect block(5, 5, mark.TextWidth, mark.TextHeight);
    // The margin of 40 keeps a few reddish pixels of the frame itself from passing the check.
    EXPECT_GT(redPixels(marked, block), redPixels(plain, block) + 40) << "red text 5 pixels inside the top left";
    // The block is grown by 3 on each side because JPEG blurs colour edges into neighbouring
    // pixels. Outside it, only compression noise under 24 is allowed.
    EXPECT_LT(largestDifferenceOutside(marked, plain, block.adjusted(-3, -3, 3, 3)), 24)
        << "the rest of the thumbnail is the frame";

    // Copied now because `mark` refers into the window that destroy() removes. OffsetX is half the
    // text width plus 5; a width of 40 gives 25.
    const int offsetX = mark.OffsetX;
    ASSERT_EQ(offsetX, mark.TextWidth / 2 + 5);
    destroy();
    // The new window reads its watermark back from the settings file the first one wrote.
    open();
    const TWatermark& restored = window->UserWatermark();
    EXPECT_EQ(restored.WatermarkType, TWatermark::TypeText);
    EXPECT_EQ(restored.Lines, QStringList{QStringLiteral("MARK")});
    EXPECT_EQ(restored.FontColor, QColor(255, 0, 0));
    EXPECT_EQ(restored.OffsetTypeX, TWatermark::AnchorNear);
    EXPECT_EQ(restored.OffsetTypeY, TWatermark::AnchorNear);
    EXPECT_EQ(restored.OffsetX, offsetX);
    EXPECT_EQ(restored.Transparency, 0);
    // Only checks the reopened editor's fields; no OK is clicked, so editFromMenu rejects it.
    editFromMenu([](TfrmWatermark& editor) {
        EXPECT_EQ(Find<QPlainTextEdit>(editor, "memText")->toPlainText(), "MARK");
        EXPECT_TRUE(Find<QRadioButton>(editor, "rbWatermarkText")->isChecked());
        EXPECT_EQ(Find<QSlider>(editor, "tbTransparency")->value(), 0);
    });
}

}  // namespace
