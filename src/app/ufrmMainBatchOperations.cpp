// The main window's side of the batch contract: its session's operations, on the window's playback.
#include "app/ufrmMain.h"

bool TfrmMain::OpenVideoFile(const QString& fileName)
{
    return session_->OpenVideoFile(fileName);
}

media::SkipResult TfrmMain::SkipMilliseconds(int64_t distanceMs, int64_t endMarginMs)
{
    return session_->SkipMilliseconds(distanceMs, endMarginMs);
}

void TfrmMain::SkipFrames(int32_t frames)
{
    session_->SkipFrames(frames);
}

int64_t TfrmMain::GetDuration()
{
    return session_->GetDuration();
}

void TfrmMain::PreviousChapter()
{
    session_->PreviousChapter();
}
