// Grabbing the frame on screen and saving it as a thumbnail through the real main window.
#include "MainWindowFixture.h"
#include "fixtures/FramePattern.h"
#include "app/ufrmMainPlayback.h"
#include "thumbs/ImageEnView.h"
#include "watermark/Watermark.h"
#include "thumbs/JpegIO.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {

// Media time units in one millisecond, so 2,000 ms is 2000 × 10,000 = 20,000,000 units.
constexpr media::MediaTime kMs = 10'000;
// 2,000 ms at 25 frames a second is frame 2 × 25 = 50.
constexpr int kFrameAt2000Ms = 50;  // 25 frames a second
// The text the save error ends with when the target folder cannot be written.
const QString kReadOnlyHint = QStringLiteral("\r\nMake sure the folder or disk is not read only.");

QByteArray fileBytes(const QString& path)
{
    // An unreadable file gives an empty array, so comparisons against it fail instead of erroring.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A fatal assertion here only leaves this helper; the calling test carries on after the
    // failure is recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The size as "%.0n bytes" writes it where the thousands separator is a comma.
QString commaGrouped(qint64 size)
{
    // Commas are inserted from the right every three digits, and the loop stops before position 0,
    // so there is never a leading comma. For example, 1234567 gets a comma at 4 and then at 1,
    // giving "1,234,567".
    QString digits = QString::number(size);
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits + QStringLiteral(" bytes");
}

// The view shows its picture at its own size, whole, every column, and no scroll bar.
void expectShownWhole(thumbs::ImageEnView* view)
{
    const QImage picture = view->bitmap().convertToFormat(QImage::Format_RGB32);
    const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture is centred in the grab, so the offset is half the spare room on each axis. A
    // negative offset means the viewport is smaller than the picture.
    const QPoint origin((shown.width() - picture.width()) / 2, (shown.height() - picture.height()) / 2);
    ASSERT_GE(origin.x(), 0) << view->objectName().toStdString();
    ASSERT_GE(origin.y(), 0) << view->objectName().toStdString();
    // Both images are converted to RGB32 first, so the comparison is of pixels and not of formats.
    EXPECT_EQ(shown.copy(QRect(origin, picture.size())), picture) << view->objectName().toStdString();
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
}

// Scrolled to its far corner, the view shows the picture's last columns and rows at their own size.
void expectFarCornerShownAtTheEnds(thumbs::ImageEnView* view)
{
    const QImage picture = view->bitmap();
    QScrollBar* across = view->horizontalScrollBar();
    QScrollBar* down = view->verticalScrollBar();
    // The bars show or hide once the event loop runs.
    ASSERT_TRUE(testenv::waitUntil([&] { return across->isVisible() && down->isVisible(); })) << view->objectName().toStdString();
    // At actual size the scroll range is the picture size less the viewport size, one pixel per
    // step.
    EXPECT_EQ(across->maximum(), picture.width() - view->viewport()->width());
    EXPECT_EQ(down->maximum(), picture.height() - view->viewport()->height());
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Scrolled fully, the viewport shows the part of the picture starting at the two maximum
    // offsets, with the size of the grab.
    const QRect corner(QPoint(across->maximum(), down->maximum()), shown.size());
    EXPECT_EQ(shown, picture.copy(corner).convertToFormat(QImage::Format_RGB32));
}

class FrameGrabAndSave : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The locale is saved so TearDown can restore it; a test that sets a default locale would
        // otherwise pass it on to later tests.
        previousLocale = QLocale();
        playback = &open().Playback();
    }

    void TearDown() override
    {
        QLocale::setDefault(previousLocale);
        MainWindowTest::TearDown();
    }

    // Opens the clip in `mode`, pauses and moves to 2,000 ms.
    void openAt2000Ms(int mode, const QString& clip = QStringLiteral("divx.avi"))
    {
        // The tests pass modes 1, 2 and 3, which are cast straight to the video mode.
        window->SetVideoMode(static_cast<media::VideoMode>(mode));
        ASSERT_TRUE(openThroughDialog(clip));
        // A large backward skip is clamped to the start, so the forward skip of 2,000 ms lands on
        // exactly 2,000 ms from zero.
        ASSERT_EQ(playback->SkipMilliseconds(-100000, 0), media::SkipResult::Clamped);
        ASSERT_EQ(playback->SkipMilliseconds(2000, 0), media::SkipResult::Moved);
        media::MediaTime position = -1;
        ASSERT_TRUE(playback->Seeking()->getCurrentPosition(position));
        ASSERT_EQ(position, 2000 * kMs);
        // The dialog record is cleared, so later checks see only what the test itself causes.
        dialogs.clearShown();
    }

    // The window shown, the whole frame at 2,000 ms grabbed as a user does and saved.
    void shownGrabbedAndSaved()
    {
        window->show();
        // With trim and crop off, the saved thumbnail keeps the preview's shape.
        setTrimAndCrop(false, false);
        openAt2000Ms(1);
        QTest::mouseClick(Find<QPushButton>(*window, "btnSnapshot"), Qt::LeftButton);
        ASSERT_TRUE(window->SaveThumb(path(QStringLiteral("shown.jpg"))));
    }

    // A snapshot at 2,000 ms in video mode 1.
    void snapshotAt2000Ms()
    {
        openAt2000Ms(1);
        ASSERT_TRUE(window->TakeSnapshot());
    }

    // A snapshot saved once; remembers what the size label and the thumbnail view then show.
    void snapshotSavedOnce()
    {
        snapshotAt2000Ms();
        ASSERT_TRUE(window->SaveThumb(path(QStringLiteral("first.jpg"))));
        // The size label and thumbnail are remembered so that later failed saves can be checked
        // against them.
        savedSizeText = Find<QLabel>(*window, "lblFileSize")->text();
        savedShown = Find<thumbs::ImageEnView>(*window, "ImageThumb")->bitmap();
    }

    void expectLastSaveStillShown() const
    {
        EXPECT_EQ(Find<QLabel>(*window, "lblFileSize")->text(), savedSizeText);
        EXPECT_EQ(Find<thumbs::ImageEnView>(*window, "ImageThumb")->bitmap(), savedShown);
    }

    void setTrimAndCrop(bool trim, bool crop)
    {
        Find<QCheckBox>(*window, "ckbTrimthumb")->setChecked(trim);
        Find<QCheckBox>(*window, "ckbCropThumb")->setChecked(crop);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QLocale previousLocale;
    app::MainPlayback* playback = nullptr;
    QString savedSizeText;
    QImage savedShown;
};

TEST_F(FrameGrabAndSave, SkorrelThenSaveWritesTheFrameAsAThumbnailAndShowsIt)
{
    // US English groups thousands with a comma, which is the form commaGrouped builds.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    openAt2000Ms(1);
    QTest::mouseClick(Find<QPushButton>(*window, "btnSnapshot"), Qt::LeftButton);
    ASSERT_TRUE(window->SnapshotAvailable());
    EXPECT_TRUE(Find<QPushButton>(*window, "btnSaveThumb")->isEnabled());
    EXPECT_TRUE(Find<QAction>(*window, "Save1")->isEnabled());
    EXPECT_EQ(window->FullFrame().size(), QSize(640, 480));
    EXPECT_EQ(window->FullFrame().format(), QImage::Format_BGR888);
    EXPECT_EQ(framepattern::readFrameNumber(window->FullFrame()), kFrameAt2000Ms);
    // The 640 by 480 frame fitted into the default 250-wide box is 250 by 480 × 250 / 640 = 187.5,
    // shown as 188.
    EXPECT_EQ(Find<thumbs::ImageEnView>(*window, "ImageSnapshot")->bitmap().size(), QSize(250, 188));
    EXPECT_EQ(framepattern::readFrameNumber(Find<thumbs::ImageEnView>(*window, "ImageSnapshot")->bitmap()), kFrameAt2000Ms);

    setTrimAndCrop(false, false);
    const QString saved = path(QStringLiteral("thumb.jpg"));
    dialogs.queueSaveFile(saved);
    QTest::mouseClick(Find<QPushButton>(*window, "btnSaveThumb"), Qt::LeftButton);

    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, platform::ScriptedDialogs::Kind::SaveFile);
    // The suggested name is the clip's base name with a .jpg extension.
    EXPECT_EQ(dialogs.shown()[0].options.fileName, QStringLiteral("divx.jpg"));
    const QImage thumbnail = thumbs::readJpeg(saved);
    EXPECT_EQ(thumbnail.size(), QSize(250, 188));
    EXPECT_EQ(framepattern::readFrameNumber(thumbnail), kFrameAt2000Ms);
    const qint64 size = QFileInfo(saved).size();
    ASSERT_GE(size, 1000);  // so the label shows a separator
    EXPECT_EQ(Find<QLabel>(*window, "lblFileSize")->text(), commaGrouped(size));
    EXPECT_EQ(Find<thumbs::ImageEnView>(*window, "ImageThumb")->bitmap(), thumbnail);
    // The next save dialog starts in the folder of the last save.
    EXPECT_EQ(window->SaveDialogOptions().initialDir, QFileInfo(saved).absolutePath());
    EXPECT_TRUE(window->SnapshotAvailable());  // the same frame may be saved again
}

TEST_F(FrameGrabAndSave, AtTheDefaultSizeBothViewsShowTheDefaultThumbnailWhole)
{
    ASSERT_NO_FATAL_FAILURE(shownGrabbedAndSaved());
    for (const char* name : {"ImageSnapshot", "ImageThumb"}) {
        auto* view = Find<thumbs::ImageEnView>(*window, name);
        ASSERT_EQ(view->bitmap().size(), QSize(250, 188)) << name;
        expectShownWhole(view);
    }
    // Opening a video empties both views, which show no bars then either.
    ASSERT_TRUE(openThroughDialog(QStringLiteral("divx.avi")));
    for (const char* name : {"ImageSnapshot", "ImageThumb"}) {
        auto* view = Find<thumbs::ImageEnView>(*window, name);
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << name;
        EXPECT_FALSE(view->verticalScrollBar()->isVisible()) << name;
    }
}

TEST_F(FrameGrabAndSave, PicturesLargerThanTheirViewsShowScaledToFitOrAtActualSizeWithScrollBars)
{
    // A 3840 by 2160 box makes both pictures far larger than their views.
    Find<QLineEdit>(*window, "txtThumbWidth")->setText(QStringLiteral("3840"));
    Find<QLineEdit>(*window, "txtThumbHeight")->setText(QStringLiteral("2160"));
    ASSERT_NO_FATAL_FAILURE(shownGrabbedAndSaved());
    for (const char* name : {"ImageSnapshot", "ImageThumb"}) {
        auto* view = Find<thumbs::ImageEnView>(*window, name);
        // Requiring the picture to be more than twice the view's height makes scaled-to-fit and
        // actual size clearly different.
        ASSERT_GT(view->bitmap().height(), 2 * view->viewport()->height()) << name;
        // Scaled to fit, centred: the whole frame, whose pattern reads from the view as from the frame.
        const QSize room = view->viewport()->size();
        // KeepAspectRatio gives the largest size that fits the room. The area centres it the same
        // way expectShownWhole does.
        const QSize fitted = view->bitmap().size().scaled(room, Qt::KeepAspectRatio);
        const QRect area(QPoint((room.width() - fitted.width()) / 2, (room.height() - fitted.height()) / 2), fitted);
        EXPECT_EQ(framepattern::readFrameNumber(view->viewport()->grab().toImage(), area), kFrameAt2000Ms) << name;
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << name;
        // Its context menu's "Actual Size" shows it at its own size.
        ASSERT_EQ(view->contextMenuPolicy(), Qt::ActionsContextMenu);
        ASSERT_EQ(view->actions().size(), 1);
        EXPECT_EQ(view->actions().front()->text(), "Actual Size");
        // Triggering the action switches the view to actual size, after which both scroll bars
        // must appear.
        view->actions().front()->trigger();
        EXPECT_TRUE(view->actualSize());
        expectFarCornerShownAtTheEnds(view);
    }
}

TEST_F(FrameGrabAndSave, ThePreviewFitsTheWholeFrameIntoTheBoxAsTheGrabFoundIt)
{
    // Each case types a box, grabs, and checks the corrected width box and the preview. For
    // example, 640 by 480 in a 320 by 200 box is limited by the height: 200 × 640 / 480 ≈ 266.7,
    // shown as 267.
    const struct {
        const char* width;
        const char* height;
        const char* widthShown;
        QSize preview;
    } cases[] = {
        {"250", "200", "250", {250, 188}},
        {"abc", "200", "320", {267, 200}},     // half the video width
        {"1000", "1000", "1000", {1000, 750}},  // enlarged
        {"5", "5", "10", {10, 8}},              // the smallest box
    };
    openAt2000Ms(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Find<QLineEdit>(*window, "txtThumbWidth")->setText(QString::fromLatin1(c.width));
        Find<QLineEdit>(*window, "txtThumbHeight")->setText(QString::fromLatin1(c.height));
        // Each grab reads the boxes at that moment, so every case gets its own preview.
        ASSERT_TRUE(window->TakeSnapshot());
        EXPECT_EQ(Find<QLineEdit>(*window, "txtThumbWidth")->text(), QString::fromLatin1(c.widthShown));
        EXPECT_EQ(Find<thumbs::ImageEnView>(*window, "ImageSnapshot")->bitmap().size(), c.preview);
    }

    // Settings changed after the grab wait for the next one.
    const QImage preview = Find<thumbs::ImageEnView>(*window, "ImageSnapshot")->bitmap();
    Find<QLineEdit>(*window, "txtThumbWidth")->setText(QStringLiteral("100"));
    Find<QComboBox>(*window, "cmbResampleFilter")->setCurrentText(QStringLiteral("Nearest"));
    setTrimAndCrop(false, false);
    // The preview is built only at grab time, so later changes to width, filter, trim or crop
    // leave it as it was.
    EXPECT_EQ(Find<thumbs::ImageEnView>(*window, "ImageSnapshot")->bitmap(), preview);
}

TEST_F(FrameGrabAndSave, AllThreeVideoModesGrabTheSameFrameForTheSamePosition)
{
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        openAt2000Ms(mode);
        ASSERT_TRUE(window->TakeSnapshot());
        EXPECT_EQ(window->FullFrame().size(), QSize(640, 480));
        EXPECT_EQ(window->FullFrame().format(), QImage::Format_BGR888);
        EXPECT_EQ(framepattern::readFrameNumber(window->FullFrame()), kFrameAt2000Ms);
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
}

TEST_F(FrameGrabAndSave, AnEmptyGrabSaysSoAndDropsTheSnapshot)
{
    snapshotAt2000Ms();
    playback->CloseVideo();  // the window still shows a video whose renderer holds nothing

    // The failed grab must show the message, drop the snapshot, and disable saving and copying.
    EXPECT_FALSE(window->TakeSnapshot());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
                                   "Unable to grab a snapshot.\r\nTry changing the video mode\r\n"
                                   "Select \"Change Video Mode\" from the tools Menu.\r\n\r\n"
                                   "Make sure the video is not corrupt and proper codecs are installed")});
    EXPECT_FALSE(window->SnapshotAvailable());
    EXPECT_FALSE(Find<QPushButton>(*window, "btnSaveThumb")->isEnabled());
    EXPECT_FALSE(Find<QAction>(*window, "CopySnapShot1")->isEnabled());
    const QImage cleared = Find<thumbs::ImageEnView>(*window, "ImageSnapshot")->bitmap();
    // The cleared view shows no frame pattern (-1), and its centre has the picture's background
    // colour.
    EXPECT_EQ(framepattern::readFrameNumber(cleared), -1);
    EXPECT_EQ(cleared.pixelColor(cleared.width() / 2, cleared.height() / 2), Find<thumbs::ImageEnView>(*window, "ImageSnapshot")->picture().background());
}

TEST_F(FrameGrabAndSave, CopySnapshotCopiesThePreviewAndCopyFullFrameTheFrameAsDelivered)
{
    snapshotAt2000Ms();
    const QImage preview = Find<thumbs::ImageEnView>(*window, "ImageSnapshot")->bitmap();
    setTrimAndCrop(true, true);
    ASSERT_TRUE(window->SaveThumb(path(QStringLiteral("cropped.jpg"))));
    // Trim and crop give 250 by 200, unlike the 250 by 188 preview, so the clipboard check below
    // tells the preview apart from the saved thumbnail.
    ASSERT_EQ(thumbs::readJpeg(path(QStringLiteral("cropped.jpg"))).size(), QSize(250, 200));

    QClipboard* clipboard = QGuiApplication::clipboard();
    Find<QAction>(*window, "CopySnapShot1")->trigger();
    // The clipboard image is converted before comparing, because the clipboard may hand it back in
    // another format.
    EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_BGR888), preview);

    const QImage fullFrame = window->FullFrame();
    // 400 ms at 25 frames a second is ten frames, so the copied frame must read 60.
    playback->SkipMilliseconds(400, 0);  // ten frames on
    Find<QAction>(*window, "CopyFullFrame1")->trigger();
    const QImage copied = clipboard->image();
    EXPECT_EQ(copied.size(), QSize(640, 480));
    EXPECT_EQ(framepattern::readFrameNumber(copied), kFrameAt2000Ms + 10);
    // Copy Full Frame takes the frame now on screen but leaves the stored full frame as it was
    // grabbed.
    EXPECT_EQ(window->FullFrame(), fullFrame);
    EXPECT_TRUE(window->SnapshotAvailable());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(FrameGrabAndSave, APngNameGetsJpegData)
{
    snapshotAt2000Ms();
    const QString saved = path(QStringLiteral("thumb.png"));
    ASSERT_TRUE(window->SaveThumb(saved));
    // JPEG data begins with the bytes FF D8 FF, whatever the file's extension.
    EXPECT_TRUE(fileBytes(saved).startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(framepattern::readFrameNumber(thumbs::readJpeg(saved)), kFrameAt2000Ms);
}

TEST_F(FrameGrabAndSave, QualityBoxIsClampedWhenLeftAndTheTrackBarFollows)
{
    const struct {
        const char* typed;
        int shown;
    } cases[] = {{"0", 1}, {"150", 100}, {"abc", 90}, {"42", 42}, {"", 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Find<QLineEdit>(*window, "txtJPEGQuality")->setText(QString::fromLatin1(c.typed));
        // Pressing Return ends the edit, and that is when the value is clamped and the slider
        // updated.
        QTest::keyClick(Find<QLineEdit>(*window, "txtJPEGQuality"), Qt::Key_Return);
        EXPECT_EQ(Find<QLineEdit>(*window, "txtJPEGQuality")->text(), QString::number(c.shown));
        EXPECT_EQ(Find<QSlider>(*window, "tbJPEGQuality")->value(), c.shown);
    }
}

TEST_F(MainWindowTest, TheQualityBoxShowsTheRememberedQuality)
{
    // The window reads the remembered quality from the settings file when it opens.
    writeSettings("[Setup]\r\nJPEGQuality=37\r\n");
    TfrmMain& w = open();
    EXPECT_EQ(Find<QSlider>(w, "tbJPEGQuality")->value(), 37);
    EXPECT_EQ(Find<QLineEdit>(w, "txtJPEGQuality")->text(), QStringLiteral("37"));
}

TEST_F(FrameGrabAndSave, MovingTheTrackBarChangesOnlyTheQualityBox)
{
    snapshotSavedOnce();
    // Starting at 90 means one Left key step must give 89.
    Find<QSlider>(*window, "tbJPEGQuality")->setValue(90);

    QTest::keyClick(Find<QSlider>(*window, "tbJPEGQuality"), Qt::Key_Left);
    EXPECT_EQ(Find<QLineEdit>(*window, "txtJPEGQuality")->text(), QStringLiteral("89"));
    Find<QSlider>(*window, "tbJPEGQuality")->setValue(7);
    EXPECT_EQ(Find<QLineEdit>(*window, "txtJPEGQuality")->text(), QStringLiteral("7"));
    // Moving the slider saves nothing, so the size label and thumbnail still show the first save.
    expectLastSaveStillShown();
}

TEST_F(FrameGrabAndSave, TheSaveUsesTheTrackBarsQuality)
{
    snapshotAt2000Ms();
    Find<QSlider>(*window, "tbJPEGQuality")->setValue(100);
    ASSERT_TRUE(window->SaveThumb(path(QStringLiteral("best.jpg"))));
    Find<QSlider>(*window, "tbJPEGQuality")->setValue(5);
    ASSERT_TRUE(window->SaveThumb(path(QStringLiteral("worst.jpg"))));
    // At quality 100 the file must be more than twice the size of the one at quality 5.
    EXPECT_GT(QFileInfo(path(QStringLiteral("best.jpg"))).size(), 2 * QFileInfo(path(QStringLiteral("worst.jpg"))).size());
}

TEST_F(FrameGrabAndSave, AFolderThatCannotBeWrittenGivesTheReadOnlyHintAndKeepsTheLastResult)
{
    snapshotSavedOnce();
    // A plain file named blocker makes blocker/thumb.jpg impossible to create.
    writeBytes(path(QStringLiteral("blocker")), "a file where the folder should be");
    const QString target = path(QStringLiteral("blocker/thumb.jpg"));

    EXPECT_FALSE(window->SaveThumb(target));
    ASSERT_EQ(dialogs.texts().size(), 1);
    // The message must name the target, end with the read-only hint, and not use the generic
    // "Error saving file: " form.
    EXPECT_TRUE(dialogs.texts()[0].contains(target)) << dialogs.texts()[0].toStdString();
    EXPECT_TRUE(dialogs.texts()[0].endsWith(kReadOnlyHint));
    EXPECT_FALSE(dialogs.texts()[0].startsWith(QStringLiteral("Error saving file: ")));
    expectLastSaveStillShown();
}

// A write that stops after a few bytes (the file size limit) must not touch the file already there.
TEST_F(FrameGrabAndSave, ASaveThatFailsMidwayLeavesTheExistingFileIntactAndNoLeftovers)
{
    snapshotAt2000Ms();
    const QString target = path(QStringLiteral("thumb.jpg"));
    writeBytes(target, "the earlier thumbnail");
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);

    // With the file size limit set to 100 bytes, writes past it fail. SIGXFSZ is ignored so the
    // process is not killed, and the write returns an error instead. Both the limit and the signal
    // handler are restored before any check runs.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = window->SaveThumb(target);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Error saving file: Cannot write file \"") + target))
        << dialogs.texts()[0].toStdString();
    EXPECT_EQ(fileBytes(target), QByteArray("the earlier thumbnail"));
    // The same file list as before means no partial or temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
}

TEST_F(FrameGrabAndSave, SavingWithoutAFrameReportsTheErrorAndWritesNothing)
{
    // A video size is set but no frame is grabbed, so there is nothing to save, with trim on or
    // off.
    window->SetVideoSize(640, 480);
    const QString target = path(QStringLiteral("thumb.jpg"));
    writeBytes(target, "the earlier thumbnail");
    for (bool trim : {true, false}) {
        SCOPED_TRACE(trim);
        dialogs.clearShown();
        setTrimAndCrop(trim, false);
        EXPECT_FALSE(window->SaveThumb(target));
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Error saving file: ")));
        EXPECT_EQ(fileBytes(target), QByteArray("the earlier thumbnail"));
        // After the failed save, the size label reads 0KB.
        EXPECT_EQ(Find<QLabel>(*window, "lblFileSize")->text(), QStringLiteral("0KB"));
    }
}

TEST_F(FrameGrabAndSave, TheUsersWatermarkIsMergedIntoTheSavedThumbnailOnly)
{
    snapshotAt2000Ms();
    setTrimAndCrop(false, false);
    ASSERT_TRUE(window->SaveThumb(path(QStringLiteral("plain.jpg"))));
    TWatermark& watermark = window->UserWatermark();
    watermark.WatermarkType = TWatermark::TypeText;
    watermark.Lines = {QStringLiteral("WWWW")};
    watermark.Font.setPointSize(20);
    watermark.FontColor = QColor(255, 0, 0);
    watermark.Transparency = 0;
    watermark.OffsetTypeX = TWatermark::AnchorFar;
    watermark.OffsetTypeY = TWatermark::AnchorFar;
    // MeasureText fills TextWidth and TextHeight, which the check below uses to place the text
    // block.
    watermark.MeasureText();
    watermark.ResetOffsets();
    const QImage preview = Find<thumbs::ImageEnView>(*window, "ImageSnapshot")->bitmap();
    ASSERT_TRUE(window->SaveThumb(path(QStringLiteral("marked.jpg"))));

    const QImage plain = thumbs::readJpeg(path(QStringLiteral("plain.jpg"))).convertToFormat(QImage::Format_RGB32);
    const QImage marked = thumbs::readJpeg(path(QStringLiteral("marked.jpg"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(marked.size(), QSize(250, 188));
    // The text is expected in the bottom-right corner of the 250 by 188 thumbnail, 5 pixels in
    // from each far edge.
    const QRect block(250 - 5 - watermark.TextWidth, 188 - 5 - watermark.TextHeight, watermark.TextWidth,
                      watermark.TextHeight);
    int redInside = 0, changedOutside = 0;
    for (int y = 0; y < marked.height(); ++y) {
        for (int x = 0; x < marked.width(); ++x) {
            const QRgb m = marked.pixel(x, y);
            const QRgb p = plain.pixel(x, y);
            if (block.contains(x, y))
                redInside += qRed(m) > 180 && qGreen(m) < 90 && qBlue(m) < 90;
            else if (!block.adjusted(-8, -8, 8, 8).contains(x, y))  // JPEG blocks bleed a little
                changedOutside += std::abs(qRed(m) - qRed(p)) > 24;
        }
    }
    // At least a tenth of the block's pixels must be strongly red.
    EXPECT_GT(redInside, block.width() * block.height() / 10);
    // Outside the block, widened by 8 pixels, no pixel's red may differ from the plain save by
    // more than 24.
    EXPECT_EQ(changedOutside, 0);
    EXPECT_EQ(watermark.View, &Find<thumbs::ImageEnView>(*window, "ImageSnapshot")->picture());  // the save renders onto a picture of its own
    // The preview keeps a single layer and its own picture, so the watermark appears only in the
    // saved file.
    EXPECT_EQ(Find<thumbs::ImageEnView>(*window, "ImageSnapshot")->picture().layersCount(), 1);
    EXPECT_EQ(Find<thumbs::ImageEnView>(*window, "ImageSnapshot")->bitmap(), preview);
}

}  // namespace
