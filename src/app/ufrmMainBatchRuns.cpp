// Batch runs started from the window's batch dialog: each drives a headless session of its own on
// the worker's thread, so the window stays live; the window shows what that session does as it
// arrives, and leaves the last video open where the run left it.
#include "app/ufrmMain.h"

#include "app/ufrmMainPlayback.h"
#include "session/HeadlessSession.h"
#include "session/OpenProblems.h"
#include "thumbs/ImageEnView.h"

void TfrmMain::prepareRun()
{
    // Asked now, in front of the window: a run never waits on it.
    if (state_.ShowRenderMessage) {
        platform::dialogs().message(session::videoModeHintText());
        state_.ShowRenderMessage = false;
    }
    auto watermark = std::make_shared<TWatermark>();
    watermark->CopyFrom(UserWatermark());
    watermark->View = nullptr;  // the snapshot view belongs to this thread
    batchRun_ = {session_->settings(), std::move(watermark), playback_->Deinterlace(), {}, 0, {}, nullptr};
    CloseVideo();  // the run's session reads the videos now
}

std::unique_ptr<TfrmMainParent> TfrmMain::createSession(int decoderThreads)
{
    std::unique_ptr<session::ThumbnailSession> batchSession =
        session::headlessSession(batchRun_.settings, *batchRun_.watermark, batchRun_.deinterlace, decoderThreads);
    batchSession->setBeforeSeekForTesting(beforeBatchSeek_);
    connectBatchSession(*batchSession);
    return batchSession;
}

// What the run's session does is shown on this thread, between its steps: each signal, on the
// worker's thread, posts the showing here with copies of what it carries. When several sessions run
// at once, the window follows the one that opened a video last.
void TfrmMain::connectBatchSession(session::ThumbnailSession& batchSession)
{
    using Session = session::ThumbnailSession;
    const auto onWorker = Qt::DirectConnection;
    const Session* source = &batchSession;
    connect(&batchSession, &Session::videoOpened, &batchSession, [this, source](const QString& fileName, QSize size, qint64 durationMs) {
        batchShown_.post([this, source, fileName, size, durationMs] {
            batchRun_.followed = source;
            showBatchVideo(fileName, size, durationMs);
        });
    }, onWorker);
    connect(&batchSession, &Session::frameShown, &batchSession, [this, source](const QImage& frame, qint64 positionMs) {
        batchShown_.post([this, source, frame, positionMs] {
            if (batchRun_.followed == source)
                showBatchFrame(frame, positionMs);
        });
    }, onWorker);
    connect(&batchSession, &Session::snapshotTaken, &batchSession, [this, source](const QImage& fullFrame) {
        batchShown_.post([this, source, fullFrame] {
            if (batchRun_.followed == source)
                showSnapshot(fullFrame);
        });
    }, onWorker);
    connect(&batchSession, &Session::thumbnailSaved, &batchSession, [this, source](const QString& fileName) {
        batchShown_.post([this, source, fileName] {
            if (batchRun_.followed != source)
                return;
            batchRun_.lastThumbnail = fileName;
            showSavedThumbnail(fileName);
        });
    }, onWorker);
}

void TfrmMain::showBatchVideo(const QString& fileName, QSize videoSize, qint64 durationMs)
{
    SetSnapshotAvailable(false);
    ImageThumb->clear();
    SetVideoSize(videoSize.width(), videoSize.height());
    playback_->ShowOtherVideo(fileName, durationMs);
    batchRun_.lastVideo = fileName;
    batchRun_.lastPositionMs = 0;
}

void TfrmMain::showBatchFrame(const QImage& frame, qint64 positionMs)
{
    playback_->ShowOtherFrame(frame, positionMs);
    batchRun_.lastPositionMs = positionMs;
}

void TfrmMain::runEnded()
{
    reopenAfterRun();
}

// The last video of the run stays open and playable, paused where the run left it, with its last
// grab and thumbnail shown. The move there is not waited for: the frame shows when it is decoded.
void TfrmMain::reopenAfterRun()
{
    const BatchRunView run = batchRun_;
    const QImage lastGrab = session_->fullFrame();
    if (run.lastVideo.isEmpty() || !OpenAndFollow(run.lastVideo))
        return;
    playback_->CueAt(run.lastPositionMs);
    if (!lastGrab.isNull())
        showSnapshot(lastGrab);
    if (!run.lastThumbnail.isEmpty())
        showSavedThumbnail(run.lastThumbnail);
}
