// Saves a PNG of every window the program creates, as the X server shows it once a video has been
// opened, grabbed and saved as a thumbnail through the main window, three videos have been queued
// in the batch setup dialog with the middle one selected, and of the graph information window of the
// playing video: <class name>.png in the output folder. The open and save dialogs are answered by
// script. The watermark editor is shown as "Tools" > "Watermark" opens it, with a text watermark
// with a shadow at the bottom-right anchor, and the contact sheet dialog with a sheet it made. Given a DVD, the main window is shot last playing it, 10 s
// after it opened on its menu, with the pointer over the menu's second button (TfrmMain-dvd.png).
// scripts/screenshot runs it under Xvfb.
// Usage: skorrel_window_shots <video> <output folder> [<DVD's .ifo file>]
#include "app/BatchWindows.h"
#include "app/ContactSheetDialog.h"
#include "app/ufrmMain.h"
#include "batch/BatchRunState.h"
#include "batch/uLibBatchMode.h"
#include "batch/ufrmAutoThumbs.h"
#include "batch/ufrmConsole.h"
#include "media/GraphDescription.h"
#include "media/VideoWindow.h"
#include "media/graphtreeunit.h"
#include "platform/DesignFont.h"
#include "platform/ScriptedDialogs.h"
#include "watermark/Watermark.h"
#include "watermark/ufrmWatermark.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <latch>
#include <memory>
#include <vector>

namespace {

constexpr int kWaitMs = 30000;

bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(kWaitMs);
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(20);
    return condition();
}

// The window alone on the screen, grabbed once two grabs in a row agree (its last paint has landed).
QImage settledShot(QWidget* window)
{
    window->show();
    window->raise();
    if (!QTest::qWaitForWindowExposed(window, kWaitMs))
        return {};
    QImage previous;
    QImage current;
    waitFor([&] {
        previous = current;
        current = window->screen()->grabWindow(window->winId()).toImage();
        return !current.isNull() && current == previous;
    });
    return current;
}

QList<QWidget*> programWindows()
{
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip)
            windows << window;
    return windows;
}

// Opens `video` as a user does, grabs the frame on screen and saves it as a thumbnail.
bool openGrabAndSave(TfrmMain& main, platform::ScriptedDialogs& dialogs, const QString& video, const QString& thumbnail)
{
    main.SetVideoMode(media::VideoMode::Standard);
    main.SetShowRenderMessage(false);
    dialogs.queueOpenFile(video);
    main.findChild<QPushButton*>(QStringLiteral("btnOpen"))->click();
    if (!main.State().VideoOpen)
        return false;
    main.findChild<QPushButton*>(QStringLiteral("btnSnapshot"))->click();
    dialogs.queueSaveFile(thumbnail);
    main.findChild<QPushButton*>(QStringLiteral("btnSaveThumb"))->click();
    return QFileInfo::exists(thumbnail);
}

// The video and two other test clips beside it (the video again where they are missing), queued in
// the batch dialog through its open dialog; the middle one is selected.
void queueThreeVideos(TfrmAutoThumbs& autoThumbs, platform::ScriptedDialogs& dialogs, const QString& video)
{
    QStringList videos = {video};
    for (const char* sibling : {"divx.avi", "h264.mp4"}) {
        const QString path = QFileInfo(video).dir().filePath(QString::fromLatin1(sibling));
        videos << (QFileInfo::exists(path) ? path : video);
    }
    dialogs.queueOpenFiles(videos);
    autoThumbs.btnLoadVideo->click();
    autoThumbs.BatchList->clearSelection();
    if (QTreeWidgetItem* middle = autoThumbs.BatchList->topLevelItem(1))
        middle->setSelected(true);
}

// The user's watermark as text with a shadow at the bottom-right anchor, then the editor opened on
// it from the menu and saved as a picture of each tab while it is up.
bool shootWatermarkEditor(TfrmMain& main, const QDir& out)
{
    TWatermark& watermark = main.UserWatermark();
    watermark.WatermarkType = TWatermark::TypeText;
    watermark.Lines = QStringList{QStringLiteral("Skorrel!"), QStringLiteral("Sample Text")};
    watermark.Font.setPointSize(20);
    watermark.Font.setBold(true);
    watermark.FontColor = QColor(255, 230, 0);
    watermark.Transparency = 40;
    watermark.ShadowRadius = 3;
    watermark.ShadowOffsetX = 2;
    watermark.ShadowOffsetY = 2;
    watermark.OffsetTypeX = TWatermark::AnchorFar;
    watermark.OffsetTypeY = TWatermark::AnchorFar;
    watermark.MeasureText();
    watermark.ResetOffsets();
    auto* editor = main.findChild<TfrmWatermark*>();
    bool saved = false;
    QTimer::singleShot(0, editor, [&] {
        auto* tabs = editor->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        saved = settledShot(editor).save(out.filePath(QStringLiteral("TfrmWatermark.png")));
        tabs->setCurrentIndex(1);
        saved = saved && settledShot(editor).save(out.filePath(QStringLiteral("TfrmWatermark-effects.png")));
        tabs->setCurrentIndex(0);
        editor->reject();
    });
    main.findChild<QAction*>(QStringLiteral("Watermark1"))->trigger();
    return saved;
}

// Tools > Contact Sheet... on the open video: a 4 x 3 sheet made (contact-sheet.jpg) and the dialog
// shot showing it.
bool shootContactSheet(TfrmMain& main, const QDir& out)
{
    const QString sheet = out.filePath(QStringLiteral("contact-sheet.jpg"));
    QFile::remove(sheet);
    bool saved = false;
    QTimer::singleShot(0, &main, [&] {
        auto* dialog = main.findChild<app::ContactSheetDialog*>();
        dialog->findChild<QLineEdit*>(QStringLiteral("fileName"))->setText(sheet);
        dialog->findChild<QSpinBox*>(QStringLiteral("columns"))->setValue(4);
        dialog->findChild<QSpinBox*>(QStringLiteral("rows"))->setValue(3);
        auto* make = dialog->findChild<QPushButton*>(QStringLiteral("make"));
        make->click();
        saved = waitFor([&] { return make->isEnabled(); }) && !dialog->shownSheet().isNull()
                && settledShot(dialog).save(out.filePath(QStringLiteral("ContactSheetDialog.png")));
        dialog->reject();
    });
    main.findChild<QAction*>(QStringLiteral("contactSheetItem"))->trigger();
    return saved;
}

// The console while a run takes two videos at once, both held at their first seek once their first
// thumbnail is under way (TfrmConsole-two-videos.png); the run then goes on to its end.
bool shootConsoleWithTwoVideos(TfrmMain& main, app::BatchWindows& windows, const QString& video, const QDir& out)
{
    std::vector<std::unique_ptr<TBatchItem>> items;
    QList<TBatchItem*> queue;
    for (int copy = 0; copy < 3; ++copy) {
        std::unique_ptr<TBatchItem> item = TBatchItem::CreateFromFile(video);
        if (!item)
            return false;
        item->Destination = out.path();
        item->OutputName = QStringLiteral("run%1-").arg(copy + 1);
        item->ThumbCount = 3;
        queue << item.get();
        items.push_back(std::move(item));
    }
    std::latch released(1);
    main.setBeforeBatchSeekForTesting([&released] { released.wait(); });
    TfrmConsole& console = windows.Console();
    const bool started = console.BeginBatch(queue, main, 2);
    console.show();
    const bool bothShown = started && waitFor([&] { return console.lblConsoleMessage->text().count(QLatin1Char('\n')) == 1; });
    const bool saved = bothShown && settledShot(&console).save(out.filePath(QStringLiteral("TfrmConsole-two-videos.png")));
    released.count_down();
    waitFor([] { return batch::runState().ActiveWorker == nullptr; });
    main.setBeforeBatchSeekForTesting({});
    console.hide();
    return saved;
}

// The main window alone, 10 s after `ifo` opened on its menu, as a user who waited sees it, with the
// pointer over the menu's second button.
bool shootDvdMenu(TfrmMain& main, platform::ScriptedDialogs& dialogs, const QString& ifo, const QDir& out)
{
    constexpr int kMenuWaitMs = 10000;
    const QPoint kButton2Centre(500, 350);  // of the test disc's 720 x 576 pictures
    for (QWidget* window : programWindows())
        if (window != &main)
            window->hide();
    dialogs.queueOpenFile(ifo);
    main.findChild<QPushButton*>(QStringLiteral("btnOpen"))->click();
    if (!main.State().DvdMode)
        return false;
    main.show();
    QTest::qWait(kMenuWaitMs);
    auto* video = main.findChild<media::VideoWindow*>();
    QTest::mouseMove(video, QPoint(kButton2Centre.x() * video->width() / 720, kButton2Centre.y() * video->height() / 576));
    return settledShot(&main).save(out.filePath(QStringLiteral("TfrmMain-dvd.png")));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::useDesignFont();
    if (argc != 3 && argc != 4) {
        std::fputs("usage: skorrel_window_shots <video> <output folder> [<DVD's .ifo file>]\n", stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    media::registerGraphComponents();
    platform::ScopedScriptedDialogs dialogs;
    TfrmMain main;
    app::BatchWindows batchWindows(main);
    main.show();
    if (!openGrabAndSave(main, dialogs, QString::fromLocal8Bit(argv[1]), out.filePath(QStringLiteral("thumbnail.jpg")))) {
        std::fputs("the video could not be opened, grabbed and saved\n", stderr);
        return 1;
    }
    queueThreeVideos(batchWindows.AutoThumbs(), dialogs, QString::fromLocal8Bit(argv[1]));
    if (!shootWatermarkEditor(main, out)) {
        std::fputs("no picture of the watermark editor\n", stderr);
        return 1;
    }
    std::printf("saved %s and its second tab\n", qPrintable(out.filePath(QStringLiteral("TfrmWatermark.png"))));
    if (!shootContactSheet(main, out)) {
        std::fputs("no picture of the contact sheet dialog\n", stderr);
        return 1;
    }
    std::printf("saved %s\n", qPrintable(out.filePath(QStringLiteral("ContactSheetDialog.png"))));
    if (!shootConsoleWithTwoVideos(main, batchWindows, QString::fromLocal8Bit(argv[1]), out)) {
        std::fputs("no picture of the console with two videos under way\n", stderr);
        return 1;
    }
    std::printf("saved %s\n", qPrintable(out.filePath(QStringLiteral("TfrmConsole-two-videos.png"))));
    // The graph information window of the playing clip, its first two filters opened out.
    TGraphTreeForm* graphTree = CreateGraphTree(main.Playback().Description());
    for (int filter = 0; filter < 2 && filter < graphTree->GraphTree->topLevelItemCount(); ++filter)
        graphTree->GraphTree->expandRecursively(graphTree->GraphTree->model()->index(filter, 0));
    const QList<QWidget*> windows = programWindows();
    for (QWidget* window : windows) {
        if (qobject_cast<TfrmWatermark*>(window) || qobject_cast<app::ContactSheetDialog*>(window))
            continue;  // shot open above
        for (QWidget* other : windows)
            if (other != window)
                other->hide();
        const QString file = out.filePath(QString::fromLatin1(window->metaObject()->className()) + ".png");
        if (!settledShot(window).save(file)) {
            std::fprintf(stderr, "no picture of %s\n", window->metaObject()->className());
            return 1;
        }
        std::printf("saved %s\n", qPrintable(file));
    }
    if (argc == 4) {
        if (!shootDvdMenu(main, dialogs, QString::fromLocal8Bit(argv[3]), out)) {
            std::fputs("no picture of the DVD's menu\n", stderr);
            return 1;
        }
        std::printf("saved %s\n", qPrintable(out.filePath(QStringLiteral("TfrmMain-dvd.png"))));
    }
    return 0;
}
