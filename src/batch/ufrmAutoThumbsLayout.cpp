// The batch setup dialog's controls at their design places, and their wiring.
#include "batch/ufrmAutoThumbs.h"

#include "platform/AutoSizeLabel.h"
#include "platform/FileFilter.h"
#include "platform/FocusExit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Every edit gets this one height, and every button gets the 75 by 25 size below, so the helpers
// only take a place and, for edits, a width.
constexpr int kEditHeight = 21;
constexpr QSize kButtonSize(75, 25);

// Sets the object name and hands back the same pointer with its own type, so creating, naming and
// placing a control fit in one expression. QObject::findChild and style sheet selectors match on
// this name.
template <class Control>
Control* named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// The rectangle is in the parent's coordinates, like every place given to these helpers.
QGroupBox* group(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    auto* result = named(new QGroupBox(caption, parent), name);
    result->setGeometry(place);
    return result;
}

// Only the width varies, so edits placed on the same row line up.
QLineEdit* edit(QWidget* parent, const char* name, QPoint topLeft, int width)
{
    auto* result = named(new QLineEdit(parent), name);
    result->setGeometry(QRect(topLeft, QSize(width, kEditHeight)));
    return result;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, QPoint topLeft)
{
    auto* result = named(new QPushButton(caption, parent), name);
    result->setGeometry(QRect(topLeft, kButtonSize));
    return result;
}

// Only the top-left is given here; platform::newAutoSizeLabel handles the size.
QLabel* label(QWidget* parent, const char* name, const QString& text, QPoint topLeft)
{
    return named(platform::newAutoSizeLabel(text, parent, topLeft), name);
}

// No width is given, so adjustSize after the move fits the button to its caption.
QRadioButton* radio(QWidget* parent, const char* name, const QString& caption, QPoint topLeft)
{
    auto* result = named(new QRadioButton(caption, parent), name);
    result->move(topLeft);
    result->adjustSize();
    return result;
}

}  // namespace

// ConnectHandlers dereferences every control made here, so this must run first. Controls made
// earlier come earlier in Qt's default Tab order.
void TfrmAutoThumbs::CreateControls()
{
    setWindowTitle(QStringLiteral("Batch Mode"));
    // With only the title and close hints, the window has no minimise or maximise button, in
    // keeping with the fixed size.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // 24 pixels taller than the original design, for the frame choice under the interval.
    setFixedSize(418, 479);
    // The interval group and the skip group share a row at y 146. The check box at y 225 sits
    // under the interval group, which ends at 219, and the queue panel starts below it at 250.
    CreateInputGroup();
    CreateOutputGroup();
    CreateIntervalGroup();
    CreateSkipGroup();
    // Made before the buttons, so Tab reaches it with the other fields of the videos, then Start.
    chkSmartFrames = named(new QCheckBox(QStringLiteral("Avoid blank and blurred frames"), this), "chkSmartFrames");
    chkSmartFrames->move(14, 225);
    chkSmartFrames->adjustSize();
    // Start and Cancel sit under the skip group, which ends at y 190. Because Start is the default
    // button, Return in the dialog presses it; keyPressEvent holds that back after a refused edit.
    btnStart = button(this, "btnStart", QStringLiteral("Start"), {244, 194});
    btnStart->setDefault(true);
    btnCancel = button(this, "btnCancel", QStringLiteral("Cancel"), {330, 194});
    CreateQueuePanel();
    // btnLoadVideoClick passes OpenDialog to the open-files dialog, so only movie files are
    // offered.
    OpenDialog.filter = platform::movieFilesFilter();
}

void TfrmAutoThumbs::CreateInputGroup()
{
    GroupBox3 = group(this, "GroupBox3", QStringLiteral("Current Video File"), {8, 7, 404, 47});
    txtInputFileName = edit(GroupBox3, "txtInputFileName", {14, 22}, 294);
    // A read-only edit without a frame, painted in the window's colour, looks like a label but
    // still lets a long path be scrolled and selected.
    txtInputFileName->setReadOnly(true);
    txtInputFileName->setFrame(false);
    QPalette background = txtInputFileName->palette();
    background.setColor(QPalette::Base, palette().color(QPalette::Window));
    txtInputFileName->setPalette(background);
    btnLoadVideo = button(GroupBox3, "btnLoadVideo", QStringLiteral("Load Video"), {317, 13});
}

void TfrmAutoThumbs::CreateOutputGroup()
{
    GroupBox2 = group(this, "GroupBox2", QStringLiteral("File Output"), {8, 58, 404, 81});
    Label1 = label(GroupBox2, "Label1", QStringLiteral("Destination:"), {14, 21});
    txtOutputFolder = edit(GroupBox2, "txtOutputFolder", {76, 17}, 233);
    btnFindFolder = button(GroupBox2, "btnFindFolder", QStringLiteral("Browse"), {317, 16});
    Label2 = label(GroupBox2, "Label2", QStringLiteral("File Name:"), {14, 49});
    txtOutputFileName = edit(GroupBox2, "txtOutputFileName", {76, 45}, 89);
    // The fixed suffix after the name edit matches the Output column, where RefreshRow appends the
    // same "XX.jpg" to each item's name.
    Label3 = label(GroupBox2, "Label3", QStringLiteral("XX.jpg"), {168, 49});
}

void TfrmAutoThumbs::CreateIntervalGroup()
{
    GroupBox1 = group(this, "GroupBox1", QStringLiteral("Video Interval"), {8, 146, 186, 73});
    rbMilliseconds = radio(GroupBox1, "rbMilliseconds", QStringLiteral("Every"), {8, 20});
    // One radio is checked from the start, so GiveInterval's first videos take the millisecond
    // mode with MsValue or its fallback of 500.
    rbMilliseconds->setChecked(true);
    txtMilliseconds = edit(GroupBox1, "txtMilliseconds", {62, 19}, 48);
    Label4 = label(GroupBox1, "Label4", QStringLiteral("milliseconds"), {114, 23});
    rbThumbCount = radio(GroupBox1, "rbThumbCount", QStringLiteral("Make"), {8, 46});
    txtThumbCount = edit(GroupBox1, "txtThumbCount", {62, 45}, 48);
    Label5 = label(GroupBox1, "Label5", QStringLiteral("thumbs"), {114, 49});
}

void TfrmAutoThumbs::CreateSkipGroup()
{
    GroupBox4 = group(this, "GroupBox4", QStringLiteral("Skip Milliseconds"), {200, 146, 212, 44});
    Label6 = label(GroupBox4, "Label6", QStringLiteral("Front:"), {8, 21});
    txtSkipFront = edit(GroupBox4, "txtSkipFront", {42, 17}, 58);
    Label7 = label(GroupBox4, "Label7", QStringLiteral("Back:"), {110, 21});
    txtSkipBack = edit(GroupBox4, "txtSkipBack", {142, 17}, 58);
}

void TfrmAutoThumbs::CreateQueuePanel()
{
    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setGeometry(8, 250, 404, 222);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    BatchList = named(new QTreeWidget(Panel1), "BatchList");
    BatchList->setGeometry(8, 8, 313, 207);
    BatchList->setRootIsDecorated(false);
    // Extended selection lets several rows be picked. BatchListClick then shows their summary, and
    // ApplyToSelected writes the fields to each of them.
    BatchList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    BatchList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are never edited in place; items change only through the fields and RefreshRow.
    BatchList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BatchList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Destination"), QStringLiteral("Interval"),
                                QStringLiteral("Output")});
    // The dialog keeps its size, so the four columns share the list's width, the name taking what
    // the others leave; long paths keep both ends.
    BatchList->header()->setStretchLastSection(false);
    BatchList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The fixed columns take 200 of the list's 313 pixels, leaving the name column about 113
    // before the frame and any scroll bar.
    const int widths[] = {70, 55, 75};  // Destination, Interval, Output
    // Column 0 is skipped because it stretches.
    for (int column = 1; column < 4; ++column)
        BatchList->setColumnWidth(column, widths[column - 1]);
    BatchList->setTextElideMode(Qt::ElideMiddle);
    btnQueueDelete = button(Panel1, "btnQueueDelete", QStringLiteral("Delete"), {329, 72});
}

// Must run after CreateControls, since every control pointer is used here.
void TfrmAutoThumbs::ConnectHandlers()
{
    connect(btnLoadVideo, &QPushButton::clicked, this, &TfrmAutoThumbs::btnLoadVideoClick);
    // LoadFiles and btnQueueDeleteClick block this signal while they change many rows, then call
    // BatchListClick once themselves.
    connect(BatchList, &QTreeWidget::itemSelectionChanged, this, &TfrmAutoThumbs::BatchListClick);
    connect(txtMilliseconds, &QLineEdit::textChanged, this, &TfrmAutoThumbs::txtMillisecondsChange);
    connect(txtThumbCount, &QLineEdit::textChanged, this, &TfrmAutoThumbs::txtThumbCountChange);
    // clicked comes only from the user, not from setChecked, so ShowItem, ShowSummary and
    // SyncInterval can check radios without starting an apply.
    connect(rbMilliseconds, &QRadioButton::clicked, this, &TfrmAutoThumbs::rbMillisecondsClick);
    connect(rbThumbCount, &QRadioButton::clicked, this, &TfrmAutoThumbs::rbThumbCountClick);
    // Leaving any of these edits applies the fields to the selected rows. The folder edit gets its
    // own handler so that moving to Browse does not apply a half-typed folder first.
    for (QLineEdit* box : {txtMilliseconds, txtThumbCount, txtOutputFileName, txtSkipFront, txtSkipBack})
        platform::connectExitHandler(box, &exitHandlers, [this] { ApplyToSelected(); });
    platform::connectExitHandler(txtOutputFolder, &exitHandlers, [this] { txtOutputFolderExit(); });
    connect(btnFindFolder, &QPushButton::clicked, this, &TfrmAutoThumbs::btnFindFolderClick);
    // As with the radios, clicked keeps ShowItem and ShowSummary's setChecked from writing the
    // choice back to the items.
    connect(chkSmartFrames, &QCheckBox::clicked, this, &TfrmAutoThumbs::chkSmartFramesClick);
    connect(btnQueueDelete, &QPushButton::clicked, this, &TfrmAutoThumbs::btnQueueDeleteClick);
    connect(btnStart, &QPushButton::clicked, this, &TfrmAutoThumbs::btnStartClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmAutoThumbs::btnCancelClick);
}
