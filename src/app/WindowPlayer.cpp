#include "app/WindowPlayer.h"

#include "app/ufrmMain.h"
#include "app/ufrmMainPlayback.h"

bool TWindowPlayer::open(const QString& fileName)
{
    if (!window_.OpenAndFollow(fileName))
        return false;
    window_.playback->HoldAtStart();
    return true;
}

int64_t TWindowPlayer::durationMs()
{
    return window_.playback->GetDuration();
}

TSkipResult TWindowPlayer::skipMilliseconds(int64_t distanceMs, int64_t endMarginMs)
{
    return window_.playback->SkipMilliseconds(distanceMs, endMarginMs);
}

void TWindowPlayer::previousChapter()
{
    window_.playback->PreviousChapter();
}

QImage TWindowPlayer::frameOnScreen() const
{
    return window_.playback->FrameOnScreen();
}

// Before any video opens there is nothing to tell apart: only an open sound file has no picture.
bool TWindowPlayer::hasVideo() const
{
    return !window_.openedAudioOnly;
}

QSize TWindowPlayer::videoSize() const
{
    return {window_.state.VideoWidth, window_.state.VideoHeight};
}

QString TWindowPlayer::videoFile() const
{
    return window_.openedVideoFile;
}

int64_t TWindowPlayer::positionMs() const
{
    return window_.playback->PositionMs();
}
