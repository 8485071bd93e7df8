/*
 * Shows a batch run while a TCreateThumbsThread works through the items: two progress bars, a
 * status label, an error log and an elapsed-time clock. BeginBatch resets the bars, log and flags,
 * then starts the worker. The worker reports through runStarted, statusShown, progressChanged,
 * videoEnded, errorReported and runEnded, and each of these posts its work through shown_ as a
 * lambda holding copies of its arguments. running_, keyed by item index, holds each running
 * video's last progress and status, which drive both bars and the combined status lines. The
 * console and the worker share batch::runState(): closing while ActiveWorker is set requests a
 * stop and defers the close until RunEnded.
 */
#include "batch/ufrmConsole.h"

#include "batch/BatchRunState.h"
#include "batch/CreateThumbsThread.h"
#include "core/uLibPivex.h"
#include "platform/AutoSizeLabel.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr int64_t MsPerDay = 24LL * 60 * 60 * 1000;

QProgressBar* MakeProgressBar(QWidget* parent, int top)
{
    auto* bar = new QProgressBar(parent);
    bar->setGeometry(8, top, 401, 16);
    bar->setTextVisible(false);
    return bar;
}

}  // namespace

QString FormatElapsedTime(int64_t milliseconds)
{
    // The double modulo wraps any value into one day before splitting. For -1000 ms, -1000 %
    // MsPerDay is -1000; adding MsPerDay and taking the modulo again gives 86399000, shown as
    // 23:59:59. 25 hours shows as 01:00:00.
    const core::SplitTime time = SplitMilliseconds(((milliseconds % MsPerDay) + MsPerDay) % MsPerDay);
    // %.2d pads each field to two digits, so 5 seconds shows as 05.
    return QString::asprintf("%.2d:%.2d:%.2d", time.hours, time.minutes, time.seconds);
}

TfrmConsole::TfrmConsole(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Generating"));
    setFixedSize(417, 239);

    lblConsoleMessage = new QLabel(this);
    lblConsoleMessage->setGeometry(8, 8, 409, 41);
    lblConsoleMessage->setWordWrap(true);
    lblConsoleMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ProgressBarBatch = MakeProgressBar(this, 55);
    ProgressBarVideo = MakeProgressBar(this, 72);

    btnStop = new QPushButton(QStringLiteral("Stop"), this);
    btnStop->setGeometry(16, 93, 75, 25);
    // A focused Stop button is not pressed by Return.
    btnStop->setAutoDefault(false);
    connect(btnStop, &QPushButton::clicked, this, &TfrmConsole::btnStopClick);

    lblTime = platform::newAutoSizeLabel(QStringLiteral("00:00:00"), this, {96, 92});

    txtError = new QPlainTextEdit(this);
    txtError->setGeometry(8, 122, 401, 113);
    txtError->setReadOnly(true);

    // Ticks every 10 ms but the label shows whole seconds, so most ticks change nothing visible.
    Timer1.setInterval(10);
    connect(&Timer1, &QTimer::timeout, this, &TfrmConsole::Timer1Timer);
}

TfrmConsole::~TfrmConsole()
{
    // The worker borrows this console and the items: let it finish its step and end first.
    if (batch::runState().ActiveWorker) {
        // The request alone does not end the worker. The loop below handles events until
        // ActiveWorker is cleared, so posted callbacks still run before the members they use are
        // destroyed.
        batch::runState().StopRequested = true;
        while (batch::runState().ActiveWorker)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void TfrmConsole::StartBatch(const QList<TBatchItem*>& items, batch::SessionSource& sessions, int jobs)
{
    // Opens modally only when BeginBatch accepted the run.
    if (BeginBatch(items, sessions, jobs))
        exec();
}

bool TfrmConsole::BeginBatch(const QList<TBatchItem*>& items, TfrmMainParent* session)
{
    // Refuses a second run while a worker is active, and refuses a null session.
    if (batch::runState().ActiveWorker || !session)
        return false;
    // Kept as a member so the borrowed session outlives this call for the worker that holds it by
    // reference. The next run replaces it.
    lentSessions_ = std::make_unique<batch::BorrowedSession>(*session);
    return BeginBatch(items, *lentSessions_);
}

bool TfrmConsole::BeginBatch(const QList<TBatchItem*>& items, batch::SessionSource& sessions, int jobs)
{
    if (batch::runState().ActiveWorker)
        return false;
    sessions.prepareRun();  // before the console shows, so no question hides behind it
    txtError->clear();
    btnStop->setText(QStringLiteral("Stop"));
    closePending_ = false;
    // An empty queue still gets a bar that can fill, not Qt's busy indicator.
    ProgressBarBatch->setMaximum(std::max<qsizetype>(items.size(), 1));
    ProgressBarBatch->setValue(0);
    ProgressBarVideo->setValue(0);
    running_.clear();
    videosEnded_ = 0;
    SetMessage(QStringLiteral("Starting..."));
    // Moves the dialog so its centre lands on the owner's frame centre.
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    (new TCreateThumbsThread(*this, items, sessions, jobs))->Start();
    return true;
}

void TfrmConsole::runStarted()
{
    shown_.post([this] { StartClock(); });
}

void TfrmConsole::statusShown(const QString& text, const batch::Progress& progress)
{
    shown_.post([this, text, progress] { showStatus(text, progress); });
}

void TfrmConsole::errorReported(const QString& line, const batch::Progress& progress)
{
    shown_.post([this, line, progress] {
        AddLine(line);
        ShowProgress(progress);
    });
}

void TfrmConsole::progressChanged(const batch::Progress& progress)
{
    shown_.post([this, progress] { ShowProgress(progress); });
}

void TfrmConsole::videoEnded(const batch::Progress& progress)
{
    shown_.post([this, progress] {
        // A video that ended leaves running_, so its thumbnails no longer weigh on the video bar,
        // and videosEnded_ counts it in the batch bar instead.
        running_.remove(progress.itemIndex);
        ++videosEnded_;
    });
}

void TfrmConsole::runStopped()
{
    shown_.post([this] { StopClock(); });
}

void TfrmConsole::runEnded()
{
    shown_.post([this] { RunEnded(); });
}

// The video bar shows thumbnail n of the total as thumbnail n begins; the batch bar counts a video
// as done once its last planned thumbnail has begun. Videos running side by side share the video
// bar: their thumbnails begun over their totals. What concerns the run as a whole (no video) moves
// neither.
void TfrmConsole::ShowProgress(const batch::Progress& progress)
{
    if (progress.videoFile.isEmpty())
        return;
    // operator[] adds an entry for a video's first report.
    running_[progress.itemIndex].progress = progress;
    int32_t begun = 0;
    int32_t total = 0;
    int32_t lastBegun = 0;
    for (const RunningVideo& video : std::as_const(running_)) {
        // A total of at least 1 lets a video with no planned thumbnails count. For example, videos
        // at 3 of 10 and 5 of 5 give the video bar 8 of 15, and the batch bar videosEnded_ + 1.
        const int32_t videoTotal = std::max(video.progress.totalThumbs, 1);
        const int32_t videoBegun = std::clamp(video.progress.currentThumb, 0, videoTotal);
        begun += videoBegun;
        total += videoTotal;
        lastBegun += videoBegun == videoTotal ? 1 : 0;
    }
    ProgressBarVideo->setMaximum(total);
    ProgressBarVideo->setValue(begun);
    // repaint draws at once instead of waiting for a later update.
    ProgressBarVideo->repaint();
    // Clamped so a late count can never push past the maximum set in BeginBatch.
    ProgressBarBatch->setValue(std::clamp(videosEnded_ + lastBegun, 0, ProgressBarBatch->maximum()));
    ProgressBarBatch->repaint();
}

// One video's status shows as it is; several running at once show one line each, in the run's order.
void TfrmConsole::showStatus(const QString& text, const batch::Progress& progress)
{
    ShowProgress(progress);
    if (!progress.videoFile.isEmpty())
        running_[progress.itemIndex].status = text;
    if (progress.videoFile.isEmpty() || running_.size() < 2) {
        SetMessage(text);
        return;
    }
    EchoLine(text);
    showRunningStatus();
}

void TfrmConsole::showRunningStatus()
{
    const QFontMetrics metrics(lblConsoleMessage->font());
    QStringList lines;
    for (const RunningVideo& video : std::as_const(running_)) {
        if (!video.status.isEmpty())
            lines << metrics.elidedText(video.status, Qt::ElideMiddle, lblConsoleMessage->width());
    }
    // More videos than lines (four cores, four at once): the last line counts the rest.
    const int fitting = std::max(1, lblConsoleMessage->height() / metrics.lineSpacing());
    if (lines.size() > fitting) {
        const qsizetype shown = fitting - 1;
        lines = lines.mid(0, shown) << QStringLiteral("and %1 more videos under way").arg(lines.size() - shown);
    }
    lblConsoleMessage->setText(lines.join(QLatin1Char('\n')));
}

void TfrmConsole::SetMessage(const QString& text)
{
    lblConsoleMessage->setText(text);
    EchoLine(text);
}

void TfrmConsole::AddLine(const QString& text)
{
    txtError->appendPlainText(text);
    EchoLine(text);
}

void TfrmConsole::EchoLine(const QString& text)
{
    if (!batch::runState().CommandLineMode)
        return;
    // Flushed at once so each line appears immediately, even when stdout is a pipe.
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

void TfrmConsole::StartClock()
{
    clock_.start();
    Timer1.start();
}

void TfrmConsole::StopClock()
{
    Timer1.stop();
    Timer1Timer();  // the label keeps the final elapsed time
}

void TfrmConsole::Timer1Timer()
{
    // clock_ is invalid until the first StartClock, so a tick or StopClock before a start leaves
    // the label at 00:00:00.
    if (clock_.isValid())
        platform::setLabelText(lblTime, FormatElapsedTime(clock_.elapsed()));
}

void TfrmConsole::RunEnded()
{
    btnStop->setText(QStringLiteral("Close"));
    // closePending_ is set by done when a close came while the worker was still active, so the
    // close happens now that the run has ended.
    if (batch::runState().CommandLineMode || closePending_) {
        closePending_ = false;
        close();
    }
}

void TfrmConsole::Stop()
{
    AddLine(QStringLiteral("Processing finished."));
    // Only requests the stop; the worker still finishes its current step before RunEnded arrives.
    batch::runState().StopRequested = true;
    btnStop->setText(QStringLiteral("Close"));
}

void TfrmConsole::btnStopClick()
{
    Stop();
    // With a worker still active the dialog stays open. RunEnded then turns the button into Close,
    // and a second click closes it.
    if (!batch::runState().ActiveWorker)
        close();
}

void TfrmConsole::done(int result)
{
    // Escape, the title bar's close and close() all reach done, so a close during a run turns into
    // a stop request here.
    if (batch::runState().ActiveWorker) {
        if (!batch::runState().StopRequested)
            Stop();
        // Makes RunEnded close the dialog once the worker has ended.
        closePending_ = true;
        return;
    }
    QDialog::done(result);
    if (QWidget* owner = parentWidget())
        owner->setEnabled(true);
}

#include "moc_ufrmConsole.cpp"
