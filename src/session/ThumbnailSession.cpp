/*
 * Carries out the batch contract on top of a Player. Opening, seeking and chapter moves each end
 * by emitting frameShown with the player's current frame and position. TakeSnapshot and
 * takeChosenSnapshot store a 24-bit copy of the frame in fullFrame_, which SaveThumb then shapes
 * with thumbnailSettings and writes. A batch therefore opens, moves, snapshots and saves in that
 * order. A failed snapshot or open clears fullFrame_, so an earlier frame is never saved in its
 * place.
 */
#include "session/ThumbnailSession.h"

#include "core/uLibPivex.h"
#include "platform/AppError.h"
#include "session/FrameChooser.h"
#include "session/HeadlessPlayer.h"
#include "session/SaveReport.h"
#include "thumbs/ThumbnailPipeline.h"

namespace session {

namespace {

// Each frame of SkipFrames counts as this many milliseconds, so 4 frames skip 140 ms.
constexpr int kSkipStepMs = 35;

const QString kUnableToGrab = QStringLiteral(
    "Unable to grab a snapshot.\r\n"
    "Try changing the video mode\r\n"
    "Select \"Change Video Mode\" from the tools Menu.\r\n"
    "\r\n"
    "Make sure the video is not corrupt and proper codecs are installed");
const QString kNoVideo = QStringLiteral("Unable to grab a snapshot: the file has no video, only sound.");

}  // namespace

// A null player is replaced by a HeadlessPlayer, so player_ is never null. The watermark starts
// with no type.
ThumbnailSession::ThumbnailSession(std::unique_ptr<Player> player)
    : player_(player ? std::move(player) : std::make_unique<HeadlessPlayer>())
{
    watermark_.WatermarkType = TWatermark::TypeNone;
}

ThumbnailSession::~ThumbnailSession() = default;

bool ThumbnailSession::OpenVideoFile(const QString& fileName)
{
    // Cleared first so that a frame from the previous video is never saved for this one, even when
    // the open fails.
    fullFrame_ = QImage();
    if (!player_->open(fileName))
        return false;
    // Emitted before showFrame, so a listener learns the video's size and length before its first
    // frame arrives.
    emit videoOpened(fileName, player_->videoSize(), player_->durationMs());
    showFrame();
    return true;
}

media::SkipResult ThumbnailSession::SkipMilliseconds(int64_t distanceMs, int64_t endMarginMs)
{
    // The test hook runs before the player moves, so a test can hold a seek open at this point.
    if (beforeSeek_)
        beforeSeek_();
    const media::SkipResult result = player_->skipMilliseconds(distanceMs, endMarginMs);
    showFrame();
    // The result is still returned after the report. The reported time is where the pictures end,
    // or the current position when the player does not know that time.
    if (result == media::SkipResult::PicturesEnded)
        core::routeMessage(QStringLiteral("The video ends at %1 ms; the thumbnails after it were not made.")
                         .arg(player_->picturesEndMs().value_or(player_->positionMs())));
    return result;
}

void ThumbnailSession::SkipFrames(int32_t frames)
{
    // The frame count is widened to 64 bits before the multiplication, so a large count cannot
    // overflow 32 bits.
    SkipMilliseconds(static_cast<int64_t>(frames) * kSkipStepMs, 0);
}

int64_t ThumbnailSession::GetDuration()
{
    return player_->durationMs();
}

void ThumbnailSession::PreviousChapter()
{
    player_->previousChapter();
    showFrame();
}

void ThumbnailSession::showFrame()
{
    emit frameShown(player_->frameOnScreen(), player_->positionMs());
}

bool ThumbnailSession::grabFrame(QImage& frame)
{
    try {
        frame = player_->frameOnScreen();
        // A null or zero-sized frame is reported as a failed grab, worded by whether the file has
        // pictures at all.
        if (frame.width() < 1 || frame.height() < 1) {
            core::routeMessage(player_->hasVideo() ? kUnableToGrab : kNoVideo);
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        core::routeMessage(QStringLiteral("Error taking snapshot: ") + QString::fromUtf8(error.what()));
        return false;
    }
}

bool ThumbnailSession::TakeSnapshot()
{
    QImage frame;
    if (!grabFrame(frame)) {
        fullFrame_ = QImage();
        return false;
    }
    // Converted to 3 bytes per pixel, whatever format the renderer delivered.
    fullFrame_ = frame.convertToFormat(QImage::Format_BGR888);
    emit snapshotTaken(fullFrame_);
    return true;
}

SnapshotChoice ThumbnailSession::takeChosenSnapshot(int64_t windowMs, int64_t reachMs)
{
    QImage frame;
    const SnapshotChoice choice = FrameChooser(*player_).choose(windowMs, reachMs, frame);
    if (!choice.taken)
        return {TakeSnapshot(), 0, 0};  // says why there is no frame
    fullFrame_ = frame.convertToFormat(QImage::Format_BGR888);
    emit snapshotTaken(fullFrame_);
    // frameShown is emitted only when judging moved the position; otherwise the frame on screen is
    // unchanged.
    if (choice.movedMs > 0)
        showFrame();
    return choice;
}

QSize ThumbnailSession::thumbnailBox() const
{
    // The box depends on the open video's size, so the same settings give each video its own
    // limits.
    return settings_.boxFor(player_->videoSize());
}

thumbs::ThumbnailOptions ThumbnailSession::thumbnailSettings() const
{
    thumbs::ThumbnailOptions thumbnail;
    const QSize box = thumbnailBox();
    thumbnail.boxWidth = box.width();
    thumbnail.boxHeight = box.height();
    thumbnail.filter = settings_.filter;
    thumbnail.trim = settings_.trim;
    thumbnail.crop = settings_.crop;
    thumbnail.jpegQuality = settings_.jpegQuality;
    // Points at the session's own watermark, so the options must not outlive the session.
    thumbnail.watermark = &watermark_;
    thumbnail.sourceFile = player_->videoFile();
    return thumbnail;
}

bool ThumbnailSession::SaveThumb(const QString& fileName)
{
    // On failure the message has already been routed, and thumbnailSaved is not emitted.
    if (!saveReportingErrors([&] { thumbs::saveThumbnail(fullFrame_, thumbnailSettings(), fileName); }))
        return false;
    emit thumbnailSaved(fileName);
    return true;
}

}  // namespace session

#include "moc_ThumbnailSession.cpp"
