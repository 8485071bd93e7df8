// The main window's frame: command enabling, menu wiring, resizing and closing.
#include "MainWindowFixture.h"

#include "app/ufrmMainApplication.h"
#include "platform/AppError.h"
#include "thumbs/ImageEnView.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

struct EnablingCase {
    const char* state;
    bool videoOpen;
    bool snapshot;
};

// Expected enabled state of every command in each column of the table.
void expectColumn(TfrmMain& w, bool videoOpen, bool snapshot)
{
    // Commands that need a video follow videoOpen; the save and copy commands for the snapshot
    // follow snapshot.
    EXPECT_EQ(Find<QAction>(w, "Skorrel1")->isEnabled(), videoOpen);
    EXPECT_EQ(Find<QPushButton>(w, "btnSnapshot")->isEnabled(), videoOpen);
    EXPECT_EQ(Find<QAction>(w, "CopyFullFrame1")->isEnabled(), videoOpen);
    EXPECT_EQ(Find<QAction>(w, "ShowFilters1")->isEnabled(), videoOpen);
    EXPECT_EQ(Find<QAction>(w, "ShowFilterTree1")->isEnabled(), videoOpen);
    EXPECT_EQ(Find<QAction>(w, "Save1")->isEnabled(), snapshot);
    EXPECT_EQ(Find<QAction>(w, "CopySnapShot1")->isEnabled(), snapshot);
    EXPECT_EQ(Find<QPushButton>(w, "btnSaveThumb")->isEnabled(), snapshot);
    // Transport stays enabled in every state.
    EXPECT_TRUE(Find<QToolButton>(w, "btnPlay")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>(w, "btnBack")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>(w, "btnForward")->isEnabled());
}

}  // namespace

TEST_F(MainWindowTest, EnablingFollowsTheState)
{
    TfrmMain& w = open();
    SCOPED_TRACE("no video");
    expectColumn(w, false, false);

    w.SetVideoOpen(true);
    {
        SCOPED_TRACE("video open");
        expectColumn(w, true, false);
    }
    // An 8x8 picture filled red gives the preview a pixel that differs from its background, so the
    // final check can tell it was cleared.
    Find<thumbs::ImageEnView>(w, "ImageSnapshot")->Assign(QImage(8, 8, QImage::Format_BGR888));
    Find<thumbs::ImageEnView>(w, "ImageSnapshot")->picture().bitmap().fill(Qt::red);
    w.SetSnapshotAvailable(true);
    {
        SCOPED_TRACE("snapshot present");
        expectColumn(w, true, true);
    }
    // Opening another video starts from "no video" and clears the preview.
    w.SetVideoOpen(false);
    {
        SCOPED_TRACE("closed again");
        expectColumn(w, false, false);
    }
    EXPECT_FALSE(w.SnapshotAvailable());
    // Pixel (3,3) lies inside the 8x8 picture, so matching the background proves closing the video
    // wiped the preview.
    EXPECT_EQ(Find<thumbs::ImageEnView>(w, "ImageSnapshot")->bitmap().pixelColor(3, 3), Find<thumbs::ImageEnView>(w, "ImageSnapshot")->picture().background());
}

TEST_F(MainWindowTest, MenuItemsClickTheirButtons)
{
    TfrmMain& w = openWithVideo();
    w.SetSnapshotAvailable(true);
    // Each pair is a menu item and the button it must click once; the video is open and a snapshot
    // is available so both items are enabled.
    for (auto [item, button] : {std::pair{Find<QAction>(w, "Save1"), Find<QPushButton>(w, "btnSaveThumb")}, {Find<QAction>(w, "Skorrel1"), Find<QPushButton>(w, "btnSnapshot")}}) {
        QSignalSpy clicked(button, &QPushButton::clicked);
        item->trigger();
        EXPECT_EQ(clicked.count(), 1) << item->text().toStdString();
    }
}

TEST_F(MainWindowTest, ShortcutsOfTheMenu)
{
    TfrmMain& w = open();
    EXPECT_EQ(Find<QAction>(w, "Open1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(Find<QAction>(w, "Save1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(Find<QAction>(w, "Skorrel1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(Find<QAction>(w, "CopySnapShot1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(Find<QAction>(w, "CopyFullFrame1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    EXPECT_TRUE(Find<QAction>(w, "Exit1")->shortcut().isEmpty());
}

// Registered as the https handler so opening a page records the URL instead of starting a browser;
// open must be a slot because setUrlHandler calls it by name.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST_F(MainWindowTest, OnlineSupportOpensTheSupportPageInTheBrowser)
{
    UrlCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    Find<QAction>(open(), "OnlineSupport1")->trigger();
    // Unregistered before the assertions, since a failing ASSERT returns early and would leave the
    // handler pointing at this stack object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_TRUE(browser.opened[0].isValid());
    EXPECT_FALSE(browser.opened[0].host().isEmpty());
}

// ---- Resizing ----

namespace {

// The geometry the resize rules give for a client area of `client`.
struct Expected {
    QRect snapshot, thumb, snapshotControls, saveControls;
};

// With ParentVideoPanel at x 1, width 294, its right edge is 295. For a client width of 820, free
// = 820 - 310 = 510 and width = 255 + 3 = 258. The thumb then starts at 298 + 258 + 3 = 559, and
// each 240-wide control panel is right-aligned under its image. For 1201, free = 891; integer
// division gives 445, so width is 448.
Expected fromRules(const TfrmMain& w, QSize client)
{
    const int free = client.width() - (Find<QFrame>(w, "ParentVideoPanel")->x() + Find<QFrame>(w, "ParentVideoPanel")->width() + 15);
    const int width = free / 2 + 3;
    // The height leaves room for the top offset of 52, the 85-high control panels and a gap of 3
    // below the images.
    const int height = client.height() - (52 + 85 + 3);
    const int panelTop = 52 + height + 3;
    return {QRect(298, 52, width, height), QRect(298 + width + 3, 52, width, height),
            QRect(298 + width - 240, panelTop, 240, 85), QRect(298 + 2 * width + 3 - 240, panelTop, 240, 85)};
}

}  // namespace

TEST_F(MainWindowTest, ResizeRulesPlaceTheImagesAndTheirPanels)
{
    TfrmMain& w = open();
    w.show();
    for (QSize size : {QSize(820, 480), QSize(1201, 520)}) {
        w.resize(size);
        // The window system may apply the resize later, so the test waits until the size is
        // reached.
        ASSERT_TRUE(testenv::waitUntil([&] { return w.size() == size; })) << size.width();
        const QSize client = w.centralWidget()->size();
        const Expected e = fromRules(w, client);
        EXPECT_EQ(Find<thumbs::ImageEnView>(w, "ImageSnapshot")->geometry(), e.snapshot) << size.width();
        EXPECT_EQ(Find<thumbs::ImageEnView>(w, "ImageThumb")->geometry(), e.thumb) << size.width();
        EXPECT_EQ(Find<QFrame>(w, "pnlSnapshotControls")->geometry(), e.snapshotControls) << size.width();
        EXPECT_EQ(Find<QFrame>(w, "pnlSaveControls")->geometry(), e.saveControls) << size.width();
        // The video area and the transport panel keep their design place.
        EXPECT_EQ(Find<QFrame>(w, "ParentVideoPanel")->geometry(), QRect(1, 26, 294, 262));
        EXPECT_EQ(Find<QFrame>(w, "pnlVideoControls")->geometry(), QRect(4, 289, 289, 152));
    }
}

TEST_F(MainWindowTest, ResizeConstraintsFollowThePanels)
{
    TfrmMain& w = open();
    w.show();
    const QSize nonClient = w.size() - w.centralWidget()->size();
    EXPECT_EQ(nonClient.width(), 0);  // no frame of its own on this platform; the menu bar is on top
    // 294 + 240 + 240 + 20 = 794 wide at least. The height runs from 289 + 152 + 5 = 446 at
    // minimum to 446 + 85 = 531 at maximum.
    EXPECT_EQ(w.minimumWidth(), nonClient.width() + 294 + 240 + 240 + 20);
    EXPECT_EQ(w.minimumHeight(), nonClient.height() + 289 + 152 + 5);
    EXPECT_EQ(w.maximumHeight(), nonClient.height() + 289 + 152 + 85 + 5);
    EXPECT_EQ(w.maximumWidth(), QWIDGETSIZE_MAX);

    // Sizes outside the limits are clamped. The width has no upper limit, so 2000 stays while the
    // height stops at the maximum.
    w.resize(300, 100);
    EXPECT_EQ(w.size(), w.minimumSize());
    w.resize(2000, 2000);
    EXPECT_EQ(w.size(), QSize(2000, w.maximumHeight()));
}

// ---- Closing ----

TEST_F(MainWindowTest, CloseBoxRunsTheExitPathAndDestructionWritesTheSettings)
{
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);  // only "E&xit" may end the loop here
    TfrmMain& w = open();
    w.show();
    // Exit code 0 shows the close box ended the loop through the exit path rather than the guard
    // timer, which exits with 1.
    EXPECT_EQ(runMessageLoop([&] { w.close(); }), 0);
    QApplication::setQuitOnLastWindowClosed(quitOnClose);
    EXPECT_FALSE(w.isVisible());
    // Closing writes nothing; the settings appear only when the window is destroyed.
    EXPECT_TRUE(settingsText().isEmpty());

    destroy();
    EXPECT_EQ(setupValue(QStringLiteral("WindowWidth")), "812");
    EXPECT_EQ(setupValue(QStringLiteral("WindowHeight")), "497");
    EXPECT_NE(setupValue(QStringLiteral("VideoMode")), "<absent>");
}

TEST_F(MainWindowTest, ExitItemEndsTheMessageLoop)
{
    TfrmMain& w = open();
    EXPECT_EQ(runMessageLoop([&] { Find<QAction>(w, "Exit1")->trigger(); }), 0);
}

// ---- Errors no handler caught ----

class FailingHandler : public QObject {
public:
    // Counts calls to show the handler keeps being invoked after it has thrown.
    int calls = 0;
    void fail()
    {
        ++calls;
        throw platform::AppError(QStringLiteral("handler failed"));
    }
};

TEST_F(MainWindowTest, ErrorOfAConnectedHandlerIsShownEachTime)
{
    FailingHandler handler;
    QAction action;
    // The guarded connection turns the handler's exception into a dialog text instead of letting
    // it escape the signal emission.
    ConnectGuarded(&action, &QAction::triggered, &handler, &FailingHandler::fail);
    action.trigger();
    action.trigger();
    EXPECT_EQ(handler.calls, 2);
    EXPECT_EQ(dialogs.texts(), QStringList({"handler failed", "handler failed"}));
}

TEST_F(MainWindowTest, ErrorRaisedByAHandlerIsShownAndTheProgramGoesOn)
{
    // Both an AppError and a plain std::exception have their message shown as dialog text, and the
    // guarded call that follows still runs.
    RunGuarded([] { throw platform::AppError(QStringLiteral("Unable to write to /x/Skorrel.ini")); });
    RunGuarded([] { throw std::runtime_error("plain failure"); });
    bool ranAfter = false;
    RunGuarded([&] { ranAfter = true; });
    EXPECT_TRUE(ranAfter);
    EXPECT_EQ(dialogs.texts(), QStringList({"Unable to write to /x/Skorrel.ini", "plain failure"}));
}

#include "MainWindowFrameTest.moc"
