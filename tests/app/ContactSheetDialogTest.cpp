// Tools > Contact Sheet... in the real main window: the dialog makes a sheet of the open video with
// the window's settings, shows it, and replaces an existing file only when told to.
#include "MainWindowFixture.h"
#include "app/ContactSheetDialog.h"
#include "fixtures/FramePattern.h"
#include "media/VideoSummary.h"
#include "support/TextFit.h"
#include "session/ContactSheetMaker.h"
#include "thumbs/JpegIO.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Each test opens the real main window through the fixture; these helpers open a clip and work the
// dialog from inside its own event loop.
class ContactSheetDialogTest : public MainWindowTest {
protected:
    // Standard video mode and no render message are set before the clip opens, so the window's
    // state is the same for every test and no message box gets in the way.
    void openClip(const QString& clip)
    {
        open();
        window->SetVideoMode(media::VideoMode::Standard);
        window->SetShowRenderMessage(false);
        ASSERT_TRUE(openThroughDialog(clip));
    }

    // Opens the dialog from the menu; `inside` runs while it is up, and it is closed after.
    void useDialog(const std::function<void(app::ContactSheetDialog&)>& inside)
    {
        // Queued before the menu action fires, so the lambda runs from the event loop once the
        // action has put the dialog up; clicking "close" at the end is what lets the trigger call
        // return.
        QTimer::singleShot(0, window.get(), [&] {
            auto* dialog = window->findChild<app::ContactSheetDialog*>();
            ASSERT_NE(dialog, nullptr);
            inside(*dialog);
            Find<QPushButton>(*dialog, "close")->click();
        });
        Find<QAction>(*window, "contactSheetItem")->trigger();
    }

    // Clicks "Make Sheet" and waits for the run on the other thread to end.
    static QString makeSheet(app::ContactSheetDialog& dialog)
    {
        // The make button is disabled while a run is under way, so the wait for it to be enabled
        // again, for up to 120 s, marks the run's end; the status label then holds its result.
        QTest::mouseClick(Find<QPushButton>(dialog, "make"), Qt::LeftButton);
        auto* make = Find<QPushButton>(dialog, "make");
        EXPECT_TRUE(testenv::waitUntil([&] { return make->isEnabled(); }, std::chrono::seconds(120)));
        return Find<QLabel>(dialog, "status")->text();
    }
};

TEST_F(ContactSheetDialogTest, MakesASheetOfTheOpenVideoAndShowsIt)
{
    // With no video open the menu item must be disabled; the window is then destroyed and built
    // again with a clip open.
    open();
    EXPECT_FALSE(Find<QAction>(*window, "contactSheetItem")->isEnabled()) << "no video open";
    destroy();
    openClip(QStringLiteral("h264.mp4"));
    ASSERT_TRUE(Find<QAction>(*window, "contactSheetItem")->isEnabled());
    window->findChild<QLineEdit*>("txtThumbWidth")->setText(QStringLiteral("400"));
    // The signal is emitted by hand so the window takes the new width as it would when the user
    // leaves the field.
    window->findChild<QLineEdit*>("txtThumbWidth")->editingFinished();
    Find<QCheckBox>(*window, "ckbTrimthumb")->setChecked(false);
    const QString file = dir.filePath(QStringLiteral("sheet.jpg"));
    QImage shown;
    useDialog([&](app::ContactSheetDialog& dialog) {
        auto* name = Find<QLineEdit>(dialog, "fileName");
        EXPECT_TRUE(name->text().endsWith(QStringLiteral("/h264_sheet.jpg"))) << name->text().toStdString();
        name->setText(file);
        Find<QSpinBox>(dialog, "columns")->setValue(3);
        Find<QSpinBox>(dialog, "rows")->setValue(1);
        EXPECT_EQ(makeSheet(dialog), QStringLiteral("Written: ") + file);
        shown = dialog.shownSheet();
        EXPECT_FALSE(Find<QLabel>(dialog, "sheet")->pixmap().isNull());
        const QStringList cut = testsupport::CutTexts(&dialog);
        EXPECT_TRUE(cut.isEmpty()) << "at the program's font: " << cut.join(QStringLiteral("; ")).toStdString();
    });
    ASSERT_FALSE(shown.isNull());
    const QString video = testenv::fixture(QStringLiteral("h264.mp4"));
    // The layout is rebuilt from the same header to find each cell: a 640x480 video at width 400
    // gives 400x300 tiles, three in one row.
    const QStringList header = session::sheetHeader(video, 10000, {640, 480}, media::summarizeVideo(video));
    const thumbs::SheetLayout layout = thumbs::layoutSheet(header, {400, 300}, 3, 1, thumbs::SheetStyle());
    const QImage written = thumbs::readJpeg(file);
    ASSERT_EQ(written.size(), layout.size);
    std::vector<int> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(framepattern::readFrameNumber(written, layout.cellRect(i)));
    EXPECT_EQ(frames, (std::vector<int>{0, 125, 247})) << "as -thumbs 3 takes them";
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(ContactSheetDialogTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    openClip(QStringLiteral("scene_cuts.mkv"));
    const QString file = dir.filePath(QStringLiteral("kept.jpg"));
    {
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("kept");
    }
    useDialog([&](app::ContactSheetDialog& dialog) {
        Find<QLineEdit>(dialog, "fileName")->setText(file);
        Find<QRadioButton>(dialog, "sceneChanges")->click();
        // No answer is queued, so the replace question gets No; the button staying enabled shows
        // that no run began.
        QTest::mouseClick(Find<QPushButton>(dialog, "make"), Qt::LeftButton);  // answered No
        EXPECT_TRUE(Find<QPushButton>(dialog, "make")->isEnabled());
        dialogs.queueAnswer(platform::Answer::Yes);
        EXPECT_EQ(makeSheet(dialog), QStringLiteral("Written: ") + file);
    });
    // One question for each click on "make", the second answered Yes.
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts()[0], file + QStringLiteral(" exists. Replace it?"));
    // The file that held "kept" now reads as a JPEG, so the sheet replaced it.
    EXPECT_FALSE(thumbs::readJpeg(file).isNull());
}

}  // namespace
