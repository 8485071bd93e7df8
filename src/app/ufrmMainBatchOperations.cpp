// The main window's side of the batch contract: opening and transport are the playback's.
#include "app/ufrmMain.h"

#include "app/ufrmMainPlayback.h"

bool TfrmMain::OpenVideoFile(const QString& fileName)
{
    if (!OpenAndFollow(fileName))
        return false;
    playback->HoldAtStart();
    return true;
}

TSkipResult TfrmMain::SkipMilliseconds(int64_t distanceMs, int64_t endMarginMs)
{
    return playback->SkipMilliseconds(distanceMs, endMarginMs);
}

void TfrmMain::SkipFrames(int32_t frames)
{
    playback->SkipFrames(frames);
}

int64_t TfrmMain::GetDuration()
{
    return playback->GetDuration();
}

void TfrmMain::PreviousChapter()
{
    playback->PreviousChapter();
}
