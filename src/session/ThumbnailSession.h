#pragma once

#include "session/Player.h"
#include "session/TfrmMainParent.h"
#include "session/ThumbnailSettings.h"
#include "watermark/Watermark.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <memory>

namespace thumbs {
struct ThumbnailOptions;
}

namespace session {

// One video's thumbnails, with no window: a player, the grabbed full frame, and the thumbnail
// settings and watermark as values. It carries out the batch contract on the thread that owns it,
// reports problems through the message route, and tells what it did through its signals, so a
// window on another thread can show it.
class ThumbnailSession : public QObject, public TfrmMainParent {
    Q_OBJECT
public:
    // Drives `player`; a headless one when none is given.
    explicit ThumbnailSession(std::unique_ptr<Player> player = nullptr);
    ~ThumbnailSession() override;

    // ---- The batch contract ----
    // Opens the video held on its first frame, so a batch's positions are exact.
    bool OpenVideoFile(const QString& fileName) override;
    media::SkipResult SkipMilliseconds(int64_t distanceMs, int64_t endMarginMs) override;
    void SkipFrames(int32_t frames) override;  // frames x 35 ms
    int64_t GetDuration() override;
    void PreviousChapter() override;
    // The frame on screen into the full frame, 24 bits per pixel.
    bool TakeSnapshot() override;
    // The full frame shaped into the box, watermarked and written as a JPEG, whatever the extension.
    bool SaveThumb(const QString& fileName) override;
    SnapshotChoice takeChosenSnapshot(int64_t windowMs, int64_t reachMs) override;

    // ---- What it holds ----
    Player& player() { return *player_; }
    const Player& player() const { return *player_; }
    const ThumbnailSettings& settings() const { return settings_; }
    void setSettings(const ThumbnailSettings& settings) { settings_ = settings; }
    TWatermark& watermark() { return watermark_; }
    const TWatermark& watermark() const { return watermark_; }
    // The box and quality the next thumbnail of the open video gets.
    QSize thumbnailBox() const;
    // The last grabbed frame at the video's own size; null before a grab.
    const QImage& fullFrame() const { return fullFrame_; }
    // A frame another session grabbed, so a window showing that session's run keeps its last grab.
    void setFullFrame(const QImage& frame) { fullFrame_ = frame; }
    // The frame on screen as the renderer holds it. False (reported) when there is none.
    bool grabFrame(QImage& frame);
    // How the next thumbnail of the open video is shaped and written, watermark included.
    thumbs::ThumbnailOptions thumbnailSettings() const;

    // Runs before each seek, on the session's thread: a test holds a seek open with it.
    void setBeforeSeekForTesting(std::function<void()> hook) { beforeSeek_ = std::move(hook); }

signals:
    void videoOpened(const QString& fileName, QSize videoSize, qint64 durationMs);
    // The frame on screen after an open or a move, and its position.
    void frameShown(const QImage& frame, qint64 positionMs);
    void snapshotTaken(const QImage& fullFrame);
    void thumbnailSaved(const QString& fileName);

private:
    void showFrame();

    std::unique_ptr<Player> player_;
    ThumbnailSettings settings_;
    TWatermark watermark_;
    QImage fullFrame_;
    std::function<void()> beforeSeek_;
};

}  // namespace session
