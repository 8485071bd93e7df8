// The main window's controls at their design places, its glyphs, menus and dialog options.
#include "app/ufrmMain.h"

#include "app/ufrmMainPlayback.h"
#include "platform/AutoSizeLabel.h"
#include "platform/FileFilter.h"
#include "thumbs/ImageEnView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// The design's width, and enough more that each view shows the default 250 x 200 thumbnail whole,
// at its own size, inside its frame.
constexpr int kDesignWidth = 812;
// The height that goes with kDesignWidth; CreateControls resizes the window to both once every
// control exists.
constexpr int kDesignHeight = 497;

// Only a top-left point is passed: the label's size comes from newAutoSizeLabel, not from this
// helper.
QLabel* label(QWidget* parent, const QString& text, int left, int top)
{
    return platform::newAutoSizeLabel(text, parent, {left, top});
}

// Plain gives a container with no border (QFrame::NoFrame), while Raised or Sunken draws a Panel
// frame with that shadow, such as the sunken border around the video at 1,26.
QFrame* panel(QWidget* parent, const QRect& place, QFrame::Shadow shadow)
{
    auto* result = new QFrame(parent);
    result->setGeometry(place);
    result->setFrameShape(shadow == QFrame::Plain ? QFrame::NoFrame : QFrame::Panel);
    result->setFrameShadow(shadow);
    return result;
}

// A tickInterval of zero or less draws no ticks, so volume (0) has none while JPEG quality
// (1..100, 25) shows a tick every 25; setRange clamps QSlider's initial 0 into the range, so a
// slider from 1 starts at 1.
QSlider* trackBar(QWidget* parent, const QRect& place, int minimum, int maximum, int tickInterval)
{
    auto* result = new QSlider(Qt::Horizontal, parent);
    result->setGeometry(place);
    result->setRange(minimum, maximum);
    if (tickInterval > 0) {
        result->setTickPosition(QSlider::TicksBelow);
        result->setTickInterval(tickInterval);
    }
    return result;
}

// Used both for display and for typed input; an empty hint leaves the field without a tooltip.
QLineEdit* edit(QWidget* parent, const QRect& place, const QString& text, const QString& hint)
{
    auto* result = new QLineEdit(text, parent);
    result->setGeometry(place);
    result->setToolTip(hint);
    return result;
}

// The hint defaults to empty, which leaves the button without a tooltip, as with Open.
QPushButton* button(QWidget* parent, const QRect& place, const QString& text, const QString& hint = {})
{
    auto* result = new QPushButton(text, parent);
    result->setGeometry(place);
    result->setToolTip(hint);
    return result;
}

// Each button is appended to the bar, so call order is left-to-right order; autoRaise keeps it
// flat until the pointer is over it.
QToolButton* toolButton(QToolBar* bar, const QIcon& glyph, const QString& hint)
{
    auto* result = new QToolButton(bar);
    result->setIcon(glyph);
    result->setToolTip(hint);
    result->setAutoRaise(true);
    bar->addWidget(result);
    return result;
}

// The bar is a plain child at a fixed point of its panel, not in a main-window toolbar area, so it
// is made immovable and unfloatable, and callers size it with adjustSize after adding its buttons.
QToolBar* toolBar(QWidget* parent, int left, int top)
{
    auto* result = new QToolBar(parent);
    result->setIconSize(QSize(16, 16));
    result->setMovable(false);
    result->setFloatable(false);
    result->move(left, top);
    return result;
}

// An empty shortcut sets none; a menu action's shortcut works across the whole window while that
// window is active.
QAction* menuItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut = {})
{
    QAction* result = menu->addAction(caption);
    result->setShortcut(shortcut);
    return result;
}

}  // namespace

// Builds every control by hand at pixel positions, with no layouts; the order matters because the
// glyphs must exist before the toolbars use them, and naming and the event filter need every
// control already made.
void TfrmMain::CreateControls()
{
    setWindowTitle(QStringLiteral("Skorrel! Video Screen Capture"));
    // The flag set leaves out the maximize button, so the window gets only a title, a system menu,
    // minimize and close.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Parent of all placed controls: their coordinates are relative to this central widget, below
    // the menu bar.
    auto* client = new QWidget(this);
    setCentralWidget(client);

    // Comes before CreateVideoControls because the toolbar buttons index ImageList1, which stays
    // empty until this fills it.
    CreateGlyphs();
    Label2 = label(client, QStringLiteral("Video File:"), 301, 8);
    transport_.txtVideoFileName = edit(client, {358, 4, 320, 21}, {}, {});
    // The user cannot type a path here; it only shows text that code puts there.
    transport_.txtVideoFileName->setReadOnly(true);
    btnOpen = button(client, {681, 8, 45, 17}, QStringLiteral("Open"));
    Label1 = label(client,
                   QStringLiteral("Find a movie, find your frame, skorrel a snapshot. If it looks ok, save your thumbnail."),
                   301, 32);
    CreateVideoArea(client);
    CreateVideoControls(client);

    // Both views end above y 355, where the snapshot and save panels start: 52 + 300 = 352 and 52
    // + 301 = 353.
    ImageSnapshot = new thumbs::ImageEnView(client);
    ImageSnapshot->setGeometry(298, 52, 238, 300);
    ImageSnapshot->addActualSizeItem();
    ImageThumb = new thumbs::ImageEnView(client);
    ImageThumb->setGeometry(587, 52, 182, 301);
    ImageThumb->addActualSizeItem();
    CreateSnapshotControls(client);
    CreateSaveControls(client);

    CreateMenus();
    CreateDialogOptions();
    // Runs after every member and menu action exists, because the naming dereferences each
    // pointer.
    NameControls();
    client->installEventFilter(this);  // the resize rules, once every control they move exists
    resize(kDesignWidth, kDesignHeight);
}

void TfrmMain::CreateVideoArea(QWidget* client)
{
    // Nested frames: the sunken panel is 294 x 262 and the plain panel inside it sits at 3,2 at
    // 288 x 256, leaving 3 pixels of border at each side and 2 above.
    transport_.ParentVideoPanel = panel(client, {1, 26, 294, 262}, QFrame::Sunken);
    transport_.VideoPanel = panel(transport_.ParentVideoPanel, {3, 2, 288, 256}, QFrame::Plain);
    transport_.VideoWindow = new QWidget(transport_.VideoPanel);
    // Set once from the panel's rect (288 x 256); with no layout, it does not follow later size
    // changes of VideoPanel by itself.
    transport_.VideoWindow->setGeometry(transport_.VideoPanel->rect());
    // With autoFill and a black Window colour, the area shows black wherever nothing is drawn over
    // it.
    transport_.VideoWindow->setAutoFillBackground(true);
    QPalette black = transport_.VideoWindow->palette();
    black.setColor(QPalette::Window, Qt::black);
    transport_.VideoWindow->setPalette(black);
}

void TfrmMain::CreateVideoControls(QWidget* client)
{
    pnlVideoControls = panel(client, {4, 289, 289, 152}, QFrame::Raised);
    QWidget* p = pnlVideoControls;

    // "Skip Amount:" runs a little wider than in the design font: its slider sits a little further
    // right, and two sliders end a little higher, so nothing overlaps.
    Label11 = label(p, QStringLiteral("Volume:"), 14, 3);
    transport_.tbVolume = trackBar(p, {71, 1, 136, 24}, 0, 100, 0);
    Label10 = label(p, QStringLiteral("Duration:"), 12, 25);
    transport_.lblVideoDuration = label(p, QStringLiteral("00:00:00:0000"), 62, 25);
    Label12 = label(p, QStringLiteral("Position:"), 12, 42);
    transport_.lblPosition = label(p, QStringLiteral("00:00:00:0000"), 62, 42);
    Label6 = label(p, QStringLiteral("Width:"), 155, 25);
    transport_.lblWidth = label(p, QStringLiteral("0"), 213, 25);
    Label7 = label(p, QStringLiteral("Height:"), 154, 42);
    transport_.lblHeight = label(p, QStringLiteral("0"), 213, 42);

    // Drawn behind tbVideoSlider: it is made first, so the slider, a later sibling, stacks on top
    // of it at nearly the same rectangle (13,57 against 10,56); it is disabled and unfocusable, so
    // it never takes input itself.
    TrackBar1 = trackBar(p, {13, 57, 268, 28}, 0, 10, 0);
    TrackBar1->setEnabled(false);
    TrackBar1->setFocusPolicy(Qt::NoFocus);
    // Only the track shows: the position slider in front carries the handle.
    TrackBar1->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 2px; margin: 0 4px; border: 1px solid palette(mid); }"
        "QSlider::handle:horizontal { width: 0px; border: none; background: transparent; }"));
    // Starts with the empty range 0..0, so its handle cannot move until a range is set;
    // StrongFocus lets both Tab and a click give it the keys.
    transport_.tbVideoSlider = trackBar(p, {10, 56, 271, 25}, 0, 0, 0);
    transport_.tbVideoSlider->setFocusPolicy(Qt::StrongFocus);

    Label3 = label(p, QStringLiteral("Skip Amount:"), 9, 91);
    // Range 1..35 with a tick at each step; the value starts at 1 because setRange clamps the
    // slider's initial 0 into that range.
    transport_.tbSeekAmount = trackBar(p, {86, 85, 136, 33}, 1, 35, 1);
    transport_.tbSeekAmount->setToolTip(QStringLiteral("Change the milliseconds to skip when the skip buttons are pressed"));

    // Holds Play, a separator, then Start and End, in that order; adjustSize fits the bar to its
    // buttons because no layout sizes it.
    ToolBar = toolBar(p, 20, 118);
    transport_.btnPlay = toolButton(ToolBar, transport_.ImageList1[app::GlyphPlay], QStringLiteral("Play"));
    ToolBar->addSeparator();
    transport_.ToolButton3 = toolButton(ToolBar, transport_.ImageList1[app::GlyphStart], QStringLiteral("Start"));
    transport_.ToolButton2 = toolButton(ToolBar, transport_.ImageList1[app::GlyphEnd], QStringLiteral("End"));
    ToolBar->adjustSize();

    Label8 = label(p, QStringLiteral("Skip:"), 155, 122);
    // Placed at x 185, just right of the "Skip:" label at 155, on the same row as the first bar.
    ToolBar1 = toolBar(p, 185, 118);
    transport_.btnBack = toolButton(ToolBar1, transport_.ImageList1[app::GlyphSkipBack], QStringLiteral("Skip Backwards"));
    transport_.btnForward = toolButton(ToolBar1, transport_.ImageList1[app::GlyphSkipForward], QStringLiteral("Skip Forwards"));
    ToolBar1->adjustSize();
}

void TfrmMain::CreateSnapshotControls(QWidget* client)
{
    pnlSnapshotControls = panel(client, {298, 355, 240, 85}, QFrame::Plain);
    QWidget* p = pnlSnapshotControls;

    Label4 = label(p, QStringLiteral("Thumb Width:"), 4, 7);
    txtThumbWidth = edit(p, {88, 3, 49, 21}, QStringLiteral("250"), QStringLiteral("Maximum width of the thumbnail"));
    Label5 = label(p, QStringLiteral("Thumb Height:"), 4, 33);
    txtThumbHeight = edit(p, {88, 29, 49, 21}, QStringLiteral("200"), QStringLiteral("Maximum height of the thumbnail"));
    Label9 = label(p, QStringLiteral("Resample Filter:"), 4, 61);
    cmbResampleFilter = new QComboBox(p);
    cmbResampleFilter->setGeometry(100, 57, 136, 22);
    cmbResampleFilter->setToolTip(
        QStringLiteral("Different filters will output different quailty (Default: Lanzos3)"));
    btnSnapshot = button(p, {144, 3, 92, 47}, QStringLiteral("Skorrel!"), QStringLiteral("Take a snapshot from the video"));
}

void TfrmMain::CreateSaveControls(QWidget* client)
{
    pnlSaveControls = panel(client, {546, 355, 240, 85}, QFrame::Plain);
    QWidget* p = pnlSaveControls;
    const QString qualityHint = QStringLiteral("Higher image quality creates a larger file size");

    Label13 = label(p, QStringLiteral("JPEG Quality:"), 4, 7);
    // The slider and the edit both start at 90, and nothing in this function ties them together,
    // so change both defaults together.
    tbJPEGQuality = trackBar(p, {80, 1, 118, 28}, 1, 100, 25);
    tbJPEGQuality->setValue(90);
    tbJPEGQuality->setToolTip(qualityHint);
    txtJPEGQuality = edit(p, {202, 3, 34, 21}, QStringLiteral("90"), qualityHint);
    Label14 = label(p, QStringLiteral("File Size:"), 4, 31);
    // Left of its design place (80), so a size of up to seven digits ends before "Save Thumbnail".
    lblFileSize = label(p, QStringLiteral("0KB"), 54, 31);
    ckbTrimthumb = new QCheckBox(QStringLiteral("Trim Black Borders"), p);
    ckbTrimthumb->setGeometry(4, 47, 128, 17);
    ckbTrimthumb->setToolTip(QStringLiteral("Automatically crop black borders around thumbnail"));
    ckbTrimthumb->setChecked(true);
    ckbCropThumb = new QCheckBox(QStringLiteral("Crop To Exact Size"), p);
    ckbCropThumb->setGeometry(4, 65, 128, 17);
    ckbCropThumb->setToolTip(QStringLiteral(
        "Crop it to be exactly thumb width and height settings, unchecked retains original aspect ratio"));
    ckbCropThumb->setChecked(true);
    btnSaveThumb = button(p, {138, 35, 98, 47}, QStringLiteral("Save Thumbnail"));
}

void TfrmMain::CreateGlyphs()
{
    const QStyle* s = style();
    // The array order becomes the ImageList1 order: the number in each comment is that icon's
    // index, and removing or moving an entry shifts every later index that the glyph constants
    // refer to.
    const QStyle::StandardPixmap glyphs[] = {
        QStyle::SP_MediaSkipBackward,  // 0 start
        QStyle::SP_ArrowLeft,          // 1 spare
        QStyle::SP_MediaPause,         // 2 pause (the play button while playing)
        QStyle::SP_MediaPlay,          // 3 play
        QStyle::SP_ArrowRight,         // 4 spare
        QStyle::SP_MediaStop,          // 5 spare
        QStyle::SP_MediaSkipForward,   // 6 end
        QStyle::SP_MediaVolume,        // 7 spare
        QStyle::SP_MediaVolumeMuted,   // 8 spare
        QStyle::SP_MediaSeekBackward,  // 9 skip backwards
        QStyle::SP_MediaSeekForward,   // 10 skip forwards
    };
    for (QStyle::StandardPixmap glyph : glyphs)
        transport_.ImageList1.append(s->standardIcon(glyph));
}

void TfrmMain::CreateMenus()
{
    // Within each menu, items appear in call order; the Tools caption has no &, so it gets no Alt
    // mnemonic.
    QMenuBar* bar = menuBar();
    File1 = bar->addMenu(QStringLiteral("&File"));
    Open1 = menuItem(File1, QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    Save1 = menuItem(File1, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    Exit1 = menuItem(File1, QStringLiteral("E&xit"));

    Edit1 = bar->addMenu(QStringLiteral("&Edit"));
    Skorrel1 = menuItem(Edit1, QStringLiteral("Sk&orrel!"), QKeySequence(Qt::CTRL | Qt::Key_A));
    CopySnapShot1 = menuItem(Edit1, QStringLiteral("&Copy Snapshot"), QKeySequence(Qt::CTRL | Qt::Key_C));
    CopyFullFrame1 = menuItem(Edit1, QStringLiteral("Copy Full Frame"), QKeySequence(Qt::CTRL | Qt::Key_X));

    Tools1 = bar->addMenu(QStringLiteral("Tools"));
    BatchMode1 = menuItem(Tools1, QStringLiteral("Batch Mode"));
    Watermark1 = menuItem(Tools1, QStringLiteral("Watermark"));
    // Added to Tools1 like the others, but NameControls names it by hand because its member name
    // ends in an underscore.
    contactSheetItem_ = menuItem(Tools1, QStringLiteral("Contact Sheet..."));
    Tools1->addSeparator();
    ChangeVideoMode1 = menuItem(Tools1, QStringLiteral("Change Video Mode"));
    ShowFilters1 = menuItem(Tools1, QStringLiteral("Show Filters"));
    ShowFilterTree1 = menuItem(Tools1, QStringLiteral("Show Filter Tree"));

    Help1 = bar->addMenu(QStringLiteral("&Help"));
    OnlineSupport1 = menuItem(Help1, QStringLiteral("Online Support"));
    Help1->addSeparator();
    About1 = menuItem(Help1, QStringLiteral("About"));
}

void TfrmMain::CreateDialogOptions()
{
    // Filters are written as description|pattern pairs, as the JPEG save filter shows.
    OpenDialog.filter = platform::movieFilesFilter();
    SaveDialog1.filter = QStringLiteral("Jpeg Files (*.jpg)|*.jpg");
    SaveDialog1.defaultExt = QStringLiteral("jpg");
    SaveDialog1.promptOverwrite = true;
}

// Each control is found by its name, as a user's tools and the tests find it.
void TfrmMain::NameControls()
{
// #control turns the argument into a string exactly as written, so SKORREL_NAME(btnOpen) names the
// object "btnOpen", and renaming a member renames the object that tools and tests look up.
#define SKORREL_NAME(control) control->setObjectName(QStringLiteral(#control))
// The group is dropped: SKORREL_NAME_IN(transport_, tbVolume) gives "tbVolume", not
// "transport_.tbVolume", so grouped and ungrouped controls share one flat set of names.
#define SKORREL_NAME_IN(group, control) group.control->setObjectName(QStringLiteral(#control))
    // Every pointer named here is dereferenced, so each must already have been made by the
    // creators; a control that has no line here keeps an empty object name.
    SKORREL_NAME(Label2); SKORREL_NAME_IN(transport_, txtVideoFileName); SKORREL_NAME(btnOpen); SKORREL_NAME(Label1);
    SKORREL_NAME_IN(transport_, ParentVideoPanel); SKORREL_NAME_IN(transport_, VideoPanel); SKORREL_NAME_IN(transport_, VideoWindow);
    SKORREL_NAME(pnlVideoControls); SKORREL_NAME(Label11); SKORREL_NAME_IN(transport_, tbVolume); SKORREL_NAME(Label10);
    SKORREL_NAME_IN(transport_, lblVideoDuration); SKORREL_NAME(Label12); SKORREL_NAME_IN(transport_, lblPosition); SKORREL_NAME(Label6);
    SKORREL_NAME_IN(transport_, lblWidth); SKORREL_NAME(Label7); SKORREL_NAME_IN(transport_, lblHeight); SKORREL_NAME(TrackBar1);
    SKORREL_NAME_IN(transport_, tbVideoSlider); SKORREL_NAME(Label3); SKORREL_NAME_IN(transport_, tbSeekAmount); SKORREL_NAME(ToolBar);
    SKORREL_NAME_IN(transport_, btnPlay); SKORREL_NAME_IN(transport_, ToolButton3); SKORREL_NAME_IN(transport_, ToolButton2); SKORREL_NAME(Label8);
    SKORREL_NAME(ToolBar1); SKORREL_NAME_IN(transport_, btnBack); SKORREL_NAME_IN(transport_, btnForward);
    SKORREL_NAME(ImageSnapshot); SKORREL_NAME(ImageThumb);
    SKORREL_NAME(pnlSnapshotControls); SKORREL_NAME(Label4); SKORREL_NAME(txtThumbWidth); SKORREL_NAME(Label5);
    SKORREL_NAME(txtThumbHeight); SKORREL_NAME(Label9); SKORREL_NAME(cmbResampleFilter); SKORREL_NAME(btnSnapshot);
    SKORREL_NAME(pnlSaveControls); SKORREL_NAME(Label13); SKORREL_NAME(tbJPEGQuality); SKORREL_NAME(txtJPEGQuality);
    SKORREL_NAME(Label14); SKORREL_NAME(lblFileSize); SKORREL_NAME(ckbTrimthumb); SKORREL_NAME(ckbCropThumb);
    SKORREL_NAME(btnSaveThumb);
    SKORREL_NAME(File1); SKORREL_NAME(Open1); SKORREL_NAME(Save1); SKORREL_NAME(Exit1);
    SKORREL_NAME(Edit1); SKORREL_NAME(Skorrel1); SKORREL_NAME(CopySnapShot1); SKORREL_NAME(CopyFullFrame1);
    SKORREL_NAME(Tools1); SKORREL_NAME(BatchMode1); SKORREL_NAME(Watermark1); SKORREL_NAME(ChangeVideoMode1);
    SKORREL_NAME(ShowFilters1); SKORREL_NAME(ShowFilterTree1);
    // Set by hand because the macro would give "contactSheetItem_", with the underscore.
    contactSheetItem_->setObjectName(QStringLiteral("contactSheetItem"));
    SKORREL_NAME(Help1); SKORREL_NAME(OnlineSupport1); SKORREL_NAME(About1);
#undef SKORREL_NAME_IN
#undef SKORREL_NAME
}
