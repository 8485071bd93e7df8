#pragma once

#include "batch/RunObserver.h"
#include "batch/SessionSource.h"
#include "platform/CallQueue.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TBatchItem;

// The progress console of a batch run ("Generating"): current action, a bar for the queue and one
// for the current video, elapsed time, the run's error lines and a Stop/Close button. The run goes
// on the worker's thread; what it reports arrives here as queued calls, so the console and the
// windows behind it stay live while a step seeks or decodes.
//
// Closing it by its frame (or Escape) while the worker runs acts like Stop and closes the console
// once the worker has ended, so the borrowed items outlive the worker.
class TfrmConsole : public QDialog, public batch::RunObserver {
    Q_OBJECT
public:
    explicit TfrmConsole(QWidget* parent = nullptr);
    ~TfrmConsole() override;

    // Runs the items, up to `jobs` at once, through the sessions `sessions` makes and shows the
    // console modally until it is closed. Nothing happens while another run is live.
    void StartBatch(const QList<TBatchItem*>& items, batch::SessionSource& sessions, int jobs = 1);
    // Starts the run without showing the console or waiting; false while another run is live.
    bool BeginBatch(const QList<TBatchItem*>& items, batch::SessionSource& sessions, int jobs = 1);
    // The same with a session lent for the run, which drives it from the worker's thread.
    bool BeginBatch(const QList<TBatchItem*>& items, TfrmMainParent* session);

    QLabel* lblConsoleMessage;
    QProgressBar* ProgressBarBatch;
    QProgressBar* ProgressBarVideo;
    QPushButton* btnStop;
    QLabel* lblTime;
    QPlainTextEdit* txtError;
    QTimer Timer1;

    // What the run reports, from whichever thread drives it.
    void runStarted() override;
    void statusShown(const QString& text, const batch::Progress& progress) override;
    void errorReported(const QString& line, const batch::Progress& progress) override;
    void progressChanged(const batch::Progress& progress) override;
    void videoEnded(const batch::Progress& progress) override;
    void runStopped() override;
    void runEnded() override;

    // Main thread only.
    void SetMessage(const QString& text);
    void AddLine(const QString& text);
    void StartClock();
    void StopClock();
    void RunEnded();
    void ShowProgress(const batch::Progress& progress);
    void showStatus(const QString& text, const batch::Progress& progress);

    void btnStopClick();
    void Timer1Timer();
    void done(int result) override;

private:
    void Stop();
    // In command-line mode every status and error line also goes to standard output.
    void EchoLine(const QString& text);

    // The videos running now, by their place in the run: how far each is and what it does.
    struct RunningVideo {
        batch::Progress progress;
        QString status;
    };

    void showRunningStatus();

    QMap<int32_t, RunningVideo> running_;
    int32_t videosEnded_ = 0;
    QElapsedTimer clock_;
    bool closePending_ = false;
    std::unique_ptr<batch::SessionSource> lentSessions_;  // a lent session's source, for the run
    platform::CallQueue shown_;  // what the run reports, shown on the console's thread
};

// Time of day of an elapsed time, "%.2d:%.2d:%.2d".
QString FormatElapsedTime(int64_t milliseconds);
