/*
 * Fits the main window to the session::Player interface: each method forwards to the window's
 * playback object or reads the window's fields, so a thumbnail session drives what the window
 * shows.
 */
#include "app/WindowPlayer.h"

#include "app/ufrmMain.h"
#include "app/ufrmMainPlayback.h"
#include "session/GraphSeeking.h"

bool app::WindowPlayer::open(const QString& fileName)
{
    if (!window_.OpenAndFollow(fileName))
        return false;
    // Only after a successful open; a failed open returns false and leaves playback untouched.
    window_.playback_->HoldAtStart();
    return true;
}

int64_t app::WindowPlayer::durationMs()
{
    return window_.playback_->GetDuration();
}

media::SkipResult app::WindowPlayer::skipMilliseconds(int64_t distanceMs, int64_t endMarginMs)
{
    return window_.playback_->SkipMilliseconds(distanceMs, endMarginMs);
}

void app::WindowPlayer::previousChapter()
{
    window_.playback_->PreviousChapter();
}

QImage app::WindowPlayer::frameOnScreen() const
{
    return window_.playback_->FrameOnScreen();
}

// Before any video opens there is nothing to tell apart: only an open sound file has no picture.
bool app::WindowPlayer::hasVideo() const
{
    return !window_.openedAudioOnly_;
}

QSize app::WindowPlayer::videoSize() const
{
    // The window's state as it stands, whether or not a video is open.
    return {window_.state_.VideoWidth, window_.state_.VideoHeight};
}

QString app::WindowPlayer::videoFile() const
{
    return window_.openedVideoFile_;
}

std::optional<int64_t> app::WindowPlayer::picturesEndMs() const
{
    // Handed the raw seeking object; the result is empty when session::picturesEndMs finds no end.
    return session::picturesEndMs(window_.playback_->Seeking().get());
}

int64_t app::WindowPlayer::positionMs() const
{
    return window_.playback_->PositionMs();
}
