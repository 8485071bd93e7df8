/*
 * Lets the user pick a grid size, a placement and an output file, then makes a contact sheet of
 * one video on a separate QThread and shows the result scaled to fit. run stores the source and
 * opens the dialog modally. make checks the name, disables the controls, routes core messages into
 * a GatheredMessages collector and starts the worker, whose makeOnWorker builds its own
 * ThumbnailSession and writes the file. When the thread finishes, sheetMade joins it, enables the
 * controls again, shows the gathered messages and loads the written JPEG. While worker_ is set,
 * closing is refused and the destructor waits for the thread.
 */
#include "app/ContactSheetDialog.h"

#include "batch/ContactSheetFile.h"
#include "batch/uLibBatchMode.h"
#include "core/uLibPivex.h"
#include "platform/Dialogs.h"
#include "session/HeadlessPlayer.h"
#include "session/ThumbnailSession.h"
#include "thumbs/JpegIO.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

namespace app {

// The worker's messages, kept for the window's thread: a box must not go up from the worker.
class GatheredMessages : public core::MessageTarget {
public:
    // May be called on the worker thread, so lines are appended under the mutex; lines() copies
    // them under the same mutex for the window's thread.
    void showMessageText(const QString& text) override
    {
        const QMutexLocker lock(&mutex_);
        lines_ << text;
    }
    QStringList lines()
    {
        const QMutexLocker lock(&mutex_);
        return lines_;
    }

private:
    QMutex mutex_;
    QStringList lines_;
};

namespace {

// Bounds both columns and rows, so a sheet has at most 20×20 = 400 cells.
constexpr int kMaxSide = 20;  // as the command line's -sheet allows

// Puts the sheet beside the video: "/films/trip.part1.mp4" gives "/films/trip.part1_sheet.jpg",
// since completeBaseName drops only the last suffix.
QString sheetNameFor(const QString& video)
{
    const QFileInfo file(video);
    return file.dir().filePath(file.completeBaseName() + QStringLiteral("_sheet.jpg"));
}

// Both grid boxes start at 4, so the default sheet is 4×4.
QSpinBox* newSideBox(QWidget* parent, const QString& name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(1, kMaxSide);
    box->setValue(4);
    return box;
}

}  // namespace

ContactSheetDialog::ContactSheetDialog(QWidget* parent) : QDialog(parent)
{
    createControls();
}

// The worker's lambda captures this and reads source_ and savedFile_, so a running thread is
// joined before those members go.
ContactSheetDialog::~ContactSheetDialog()
{
    if (worker_)
        worker_->wait();
}

void ContactSheetDialog::createControls()
{
    setObjectName(QStringLiteral("ContactSheetDialog"));
    setWindowTitle(QStringLiteral("Contact Sheet"));
    columns_ = newSideBox(this, QStringLiteral("columns"));
    rows_ = newSideBox(this, QStringLiteral("rows"));
    evenly_ = new QRadioButton(QStringLiteral("Evenly spaced"), this);
    evenly_->setObjectName(QStringLiteral("evenly"));
    evenly_->setChecked(true);
    sceneChanges_ = new QRadioButton(QStringLiteral("At scene changes"), this);
    sceneChanges_->setObjectName(QStringLiteral("sceneChanges"));
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName(QStringLiteral("fileName"));
    browse_ = new QPushButton(QStringLiteral("Browse..."), this);
    browse_->setObjectName(QStringLiteral("browse"));
    make_ = new QPushButton(QStringLiteral("Make Sheet"), this);
    make_->setObjectName(QStringLiteral("make"));
    make_->setDefault(true);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("close"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    // Created without a parent; setWidget below makes the scroll area its owner.
    sheet_ = new QLabel;
    sheet_->setObjectName(QStringLiteral("sheet"));
    sheetArea_ = new QScrollArea(this);
    sheetArea_->setWidget(sheet_);
    // Not resizable, so the label keeps the size fitSheet gives it and scrolls only when that is
    // larger than the viewport.
    sheetArea_->setWidgetResizable(false);
    sheetArea_->setMinimumSize(560, 360);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Columns:"), this), 0, 0);
    grid->addWidget(columns_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Rows:"), this), 0, 2);
    grid->addWidget(rows_, 0, 3);
    grid->addWidget(evenly_, 0, 4);
    grid->addWidget(sceneChanges_, 0, 5);
    grid->setColumnStretch(6, 1);
    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("File:"), this));
    file->addWidget(fileName_, 1);
    file->addWidget(browse_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(make_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(file);
    layout->addLayout(buttons);
    layout->addWidget(sheetArea_, 1);

    connect(browse_, &QPushButton::clicked, this, &ContactSheetDialog::browse);
    connect(make_, &QPushButton::clicked, this, &ContactSheetDialog::make);
    // Escape and closing the window also reach the overridden reject, which is why the busy check
    // lives there and not only in the disabled buttons.
    connect(close_, &QPushButton::clicked, this, &ContactSheetDialog::reject);
}

void ContactSheetDialog::run(const SheetSource& source)
{
    // Read later by makeOnWorker on the worker thread.
    source_ = source;
    fileName_->setText(sheetNameFor(source.video));
    status_->clear();
    exec();
}

void ContactSheetDialog::reject()
{
    if (!worker_)  // a sheet in the making is seen to its end
        QDialog::reject();
}

void ContactSheetDialog::browse()
{
    platform::FileDialogOptions options;
    options.title = QStringLiteral("Save Contact Sheet");
    options.filter = QStringLiteral("Jpeg Files (*.jpg)|*.jpg");
    options.defaultExt = QStringLiteral("jpg");
    options.fileName = fileName_->text();
    // Opens in the folder of the current name: "/films/trip_sheet.jpg" starts in "/films".
    options.initialDir = QFileInfo(fileName_->text()).path();
    options.promptOverwrite = true;
    if (const std::optional<QString> chosen = platform::dialogs().saveFile(options))
        fileName_->setText(*chosen);
}

void ContactSheetDialog::make()
{
    // A name of only spaces counts as empty.
    const QString fileName = fileName_->text().trimmed();
    if (fileName.isEmpty()) {
        status_->setText(QStringLiteral("Give the file to write."));
        return;
    }
    // Browse asks before overwriting, but a typed name has had no such check; any answer but Yes
    // cancels the make.
    if (QFileInfo::exists(fileName)
        && platform::dialogs().askYesNo(QStringLiteral("%1 exists. Replace it?").arg(fileName)) != platform::Answer::Yes)
        return;
    setBusy(true);
    status_->setText(QStringLiteral("Making the sheet..."));
    // A fresh collector for each run, so an earlier sheet's messages are not shown again; it is
    // routed before the thread starts, so nothing the worker reports is missed.
    workerMessages_ = std::make_unique<GatheredMessages>();
    core::setMessageRoute(workerMessages_.get());
    // Cleared so that an empty savedFile_ after the run means no file was written.
    savedFile_.clear();
    // The control values are read here on the window's thread and captured by value, so the worker
    // never touches the widgets.
    worker_ = QThread::create([this, fileName, columns = columns_->value(), rows = rows_->value(),
                               scenes = sceneChanges_->isChecked()] { makeOnWorker(fileName, columns, rows, scenes); });
    // finished comes from the worker thread; with this as the context, the slot runs queued on the
    // window's thread.
    connect(worker_, &QThread::finished, this, &ContactSheetDialog::sheetMade);
    worker_->start();
}

void ContactSheetDialog::makeOnWorker(const QString& fileName, int columns, int rows, bool sceneChanges)
{
    // A player of its own, so the worker leaves the main window's playback alone.
    auto player = std::make_unique<session::HeadlessPlayer>();
    player->setDeinterlace(source_.deinterlace);
    session::ThumbnailSession session(std::move(player));
    session.setSettings(source_.settings);
    session.watermark().CopyFrom(*source_.watermark);
    TBatchItem item;
    item.VideoFile = source_.video;
    const batch::SheetRequest request{columns, rows, sceneChanges ? batch::SheetPlacement::SceneChanges : batch::SheetPlacement::Evenly};
    // Set only on success; sheetMade reads it only after the thread has been waited for.
    if (batch::writeContactSheet(session, item, request, source_.style, fileName))
        savedFile_ = fileName;
}

// On the window's thread, once the worker has ended.
void ContactSheetDialog::sheetMade()
{
    worker_->wait();  // finished is sent just before the thread ends
    // This slot runs from the thread's own finished signal, so deletion waits until control
    // returns to the event loop.
    worker_->deleteLater();
    // Cleared so that reject can close the dialog again and the destructor does not wait.
    worker_ = nullptr;
    RestoreMessageRoute();
    setBusy(false);
    // The gathered messages are shown only now, on the window's thread, after the controls are
    // enabled again.
    for (const QString& message : workerMessages_->lines())
        platform::dialogs().message(message);
    if (savedFile_.isEmpty()) {
        status_->setText(QStringLiteral("No sheet was written."));
        return;
    }
    status_->setText(QStringLiteral("Written: ") + savedFile_);
    // If reading fails, the error is shown, and the status still names the file that was written.
    try {
        showSheet(thumbs::readJpeg(savedFile_));
    } catch (const std::exception& error) {
        platform::dialogs().message(QString::fromUtf8(error.what()));
    }
}

void ContactSheetDialog::setBusy(bool busy)
{
    // Every input and all three buttons are covered, so neither a second make nor a close can
    // start while the worker runs; the status and the sheet area stay enabled.
    for (QWidget* control : std::initializer_list<QWidget*>{columns_, rows_, evenly_, sceneChanges_, fileName_, browse_, make_, close_})
        control->setEnabled(!busy);
}

void ContactSheetDialog::showSheet(const QImage& sheet)
{
    shownSheet_ = sheet;
    fitSheet();
}

// Fitted into the area, so the whole grid shows at a glance; the file keeps every pixel.
void ContactSheetDialog::fitSheet()
{
    if (shownSheet_.isNull())
        return;
    // The viewport size without scroll bars, so a fitted image does not make them appear.
    const QSize room = sheetArea_->maximumViewportSize();
    const bool fits = shownSheet_.width() <= room.width() && shownSheet_.height() <= room.height();
    // Only shrinks: a 2000×1000 sheet in 560×360 of room becomes 560×280, while a 400×300 sheet
    // stays as it is.
    const QImage shown = fits ? shownSheet_ : shownSheet_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    sheet_->setPixmap(QPixmap::fromImage(shown));
    sheet_->resize(shown.size());
}

void ContactSheetDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Each refit scales from shownSheet_, the full-size image, so repeated resizes do not blur it.
    fitSheet();
}

}  // namespace app

#include "moc_ContactSheetDialog.cpp"
