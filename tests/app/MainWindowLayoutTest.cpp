// The layout reads cleanly: controls at their design places, inside their panels, not covering
// each other, every text fully shown.
#include "MainWindowFixture.h"

#include "platform/FileFilter.h"
#include "support/TabChain.h"
#include "thumbs/ImageEnView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Direct child widgets that are laid out by hand (the tool bars' own parts are theirs).
QList<QWidget*> placedChildren(QWidget* parent)
{
    // Only direct children count, so the parts inside the tool bars are left out. Top-level
    // windows are skipped because their geometry is in screen coordinates. Children hidden
    // relative to the container are skipped because they take no room.
    QList<QWidget*> result;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child->isVisibleTo(parent))
            result << child;
    return result;
}

// Gives failure messages a readable name: a label by its text, a button by its text or by its tool
// tip when the text is empty (icon-only buttons), and anything else by its class name and tool
// tip.
QString nameOf(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return QStringLiteral("label \"%1\"").arg(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return QStringLiteral("button \"%1\"").arg(button->text().isEmpty() ? button->toolTip() : button->text());
    return QString::fromLatin1(w->metaObject()->className()) + " " + w->toolTip();
}

}  // namespace

TEST_F(MainWindowTest, DesignPlacesOfTheFixedControls)
{
    TfrmMain& w = open();
    // Each rectangle is (x, y, width, height) in the coordinates of that control's own parent, so
    // the nested panels are checked against their immediate container, not the window.
    const std::pair<QWidget*, QRect> places[] = {
        {Find<QLineEdit>(w, "txtVideoFileName"), {358, 4, 320, 21}},  {Find<QPushButton>(w, "btnOpen"), {681, 8, 45, 17}},
        {Find<QFrame>(w, "ParentVideoPanel"), {1, 26, 294, 262}},  {Find<QFrame>(w, "VideoPanel"), {3, 2, 288, 256}},
        {Find<QFrame>(w, "pnlVideoControls"), {4, 289, 289, 152}},
        {Find<QSlider>(w, "tbVideoSlider"), {10, 56, 271, 25}},
    };
    for (const auto& [control, place] : places)
        EXPECT_EQ(control->geometry(), place) << nameOf(control).toStdString();
    // rect() of the panel starts at (0, 0), so equality means the video window fills the panel
    // exactly, with no margin on any side.
    EXPECT_EQ(Find<QWidget>(w, "VideoWindow")->geometry(), Find<QFrame>(w, "VideoPanel")->rect());
    // The tool bars are checked by position only; their size follows from the buttons they hold.
    EXPECT_EQ(Find<QToolBar>(w, "ToolBar")->pos(), QPoint(20, 118));
    EXPECT_EQ(Find<QToolBar>(w, "ToolBar1")->pos(), QPoint(185, 118));
}

TEST_F(MainWindowTest, ControlsDoNotOverlapAndStayInsideTheirPanels)
{
    TfrmMain& w = open();
    // The window is shown so the geometries checked are those of a displayed window.
    w.show();
    // The casts give the initializer list a single element type; without them the QMainWindow* and
    // QFrame* entries would not deduce together.
    for (QWidget* container : {w.centralWidget(), static_cast<QWidget*>(Find<QFrame>(w, "pnlVideoControls")),
                               static_cast<QWidget*>(Find<QFrame>(w, "pnlSnapshotControls")), static_cast<QWidget*>(Find<QFrame>(w, "pnlSaveControls"))}) {
        const QList<QWidget*> children = placedChildren(container);
        // Each control is checked against the container, and each unordered pair of controls is
        // compared once because j starts after i.
        for (qsizetype i = 0; i < children.size(); ++i) {
            EXPECT_TRUE(container->rect().contains(children[i]->geometry()))
                << nameOf(children[i]).toStdString() << " leaves its panel";
            for (qsizetype j = i + 1; j < children.size(); ++j) {
                // The position slider lies on its decorative track by design.
                const bool trackPair = (children[i] == Find<QSlider>(w, "TrackBar1")) != (children[j] == Find<QSlider>(w, "TrackBar1")) &&
                                       (children[i] == Find<QSlider>(w, "tbVideoSlider") || children[j] == Find<QSlider>(w, "tbVideoSlider"));
                if (!trackPair) {
                    EXPECT_FALSE(children[i]->geometry().intersects(children[j]->geometry()))
                        << nameOf(children[i]).toStdString() << " overlaps " << nameOf(children[j]).toStdString();
                }
            }
        }
    }
}

TEST_F(MainWindowTest, TextsAreShownInFull)
{
    TfrmMain& w = open();
    w.show();
    // Every label in the window, in any panel, must be at least as wide as it asks to be, so no
    // text is clipped.
    for (QLabel* label : w.findChildren<QLabel*>())
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    for (QCheckBox* box : {Find<QCheckBox>(w, "ckbTrimthumb"), Find<QCheckBox>(w, "ckbCropThumb")})
        EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    // Push buttons are measured against the advance of their text plus 4 pixels, not their size
    // hint, so narrow design widths still pass while clipped text fails.
    for (QPushButton* button : w.findChildren<QPushButton*>())
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 4)
            << button->text().toStdString();
    // The widths above are only meaningful at this font size; a different pixel size changes every
    // text measurement.
    EXPECT_EQ(w.font().pixelSize(), 11);
}

TEST_F(MainWindowTest, TextsAndHintsOfTheControls)
{
    TfrmMain& w = open();
    EXPECT_EQ(w.windowTitle(), "Skorrel! Video Screen Capture");
    for (auto [label, text] : {std::pair{Find<QLabel>(w, "lblVideoDuration"), "00:00:00:0000"}, {Find<QLabel>(w, "lblPosition"), "00:00:00:0000"},
                               {Find<QLabel>(w, "lblWidth"), "0"}, {Find<QLabel>(w, "lblHeight"), "0"}, {Find<QLabel>(w, "lblFileSize"), "0KB"}})
        EXPECT_EQ(label->text(), text);
    EXPECT_EQ(Find<QPushButton>(w, "btnSnapshot")->text(), "Skorrel!");
    EXPECT_EQ(Find<QPushButton>(w, "btnSaveThumb")->text(), "Save Thumbnail");
    for (auto [tool, hint] : {std::pair{Find<QToolButton>(w, "btnPlay"), "Play"}, {Find<QToolButton>(w, "ToolButton3"), "Start"}, {Find<QToolButton>(w, "ToolButton2"), "End"},
                              {Find<QToolButton>(w, "btnBack"), "Skip Backwards"}, {Find<QToolButton>(w, "btnForward"), "Skip Forwards"}})
        EXPECT_EQ(tool->toolTip(), hint);
    EXPECT_TRUE(Find<QLineEdit>(w, "txtVideoFileName")->isReadOnly());
    EXPECT_FALSE(Find<QSlider>(w, "TrackBar1")->isEnabled());
    // The window holds exactly eleven glyph images; the play button's icons are drawn from these
    // by index.
    EXPECT_EQ(w.Glyphs().size(), 11);
    // Without the maximize hint, the design size and the size constraints cannot be bypassed from
    // the title bar.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(MainWindowTest, TheOpenDialogsVideoFilterListsTheContainersFFmpegPlays)
{
    // The filter is in the pipe-separated "description|patterns|description|patterns" form; only
    // its head and tail are checked as raw text.
    const QString filter = open().OpenDialogOptions().filter;
    EXPECT_TRUE(filter.startsWith("Movie files (*.avi,*.mpg,*.mpeg,*.wmv,*.asf,")) << filter.toStdString();
    EXPECT_TRUE(filter.endsWith("|All Files (*.*)|*.*")) << filter.toStdString();
    // After conversion to Qt's ";;"-separated form, the first entry is the movie one.
    const QString movies = platform::toQtNameFilter(filter).section(QStringLiteral(";;"), 0, 0);
    // The code takes everything after the first '(', drops the closing ')' and splits on spaces.
    // For example, "Movie files (*.avi *.mkv)" gives ["*.avi", "*.mkv"], so the converted entry
    // must list its patterns space-separated.
    const QStringList patterns = movies.section(u'(', 1).chopped(1).split(u' ');
    for (const char* type : {"avi", "mpg", "mpeg", "wmv", "asf", "mp4", "mkv", "mov", "webm", "m4v", "ts", "m2ts", "flv", "ogv", "3gp"})
        EXPECT_TRUE(QDir::match(patterns, QStringLiteral("clip.") + type)) << type << " in " << movies.toStdString();
    // A still image must not match, so a catch-all pattern in the movie entry would fail here.
    EXPECT_FALSE(QDir::match(patterns, QStringLiteral("clip.jpg")));
}

// The views show pictures and take no keys: a Tab stop there would show nothing.
TEST_F(MainWindowTest, TabStopsOnlyWhereTheFocusShows)
{
    TfrmMain& w = open();
    w.show();
    w.activateWindow();
    // Focus and the Tab chain are only meaningful once the window is active, so the test stops
    // here if activation never happens.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The chain is gathered starting from btnOpen, the first control in the window's Tab order.
    const QList<QWidget*> chain = testsupport::TabChain(Find<QPushButton>(w, "btnOpen"));
    const qsizetype forward = chain.indexOf(Find<QToolButton>(w, "btnForward"));
    ASSERT_GE(forward, 0);
    // btnForward must have a successor in the chain, so chain[forward + 1] below is in range.
    ASSERT_LT(forward + 1, chain.size());
    // After the last transport button, Tab moves straight into the snapshot panel, skipping the
    // views between them.
    EXPECT_EQ(chain[forward + 1]->parentWidget(), Find<QWidget>(w, "pnlSnapshotControls")) << nameOf(chain[forward + 1]).toStdString();
    // No Tab stop in the whole chain may be one of the picture views.
    for (QWidget* stop : chain)
        EXPECT_EQ(qobject_cast<thumbs::ImageEnView*>(stop), nullptr) << stop->objectName().toStdString();
}
