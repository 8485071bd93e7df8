#pragma once

#include "media/SkipResult.h"

#include <QString>
#include <cstdint>

// The batch contract: the seven operations through which a batch run drives one video's player,
// grab and save. A thumbnail session implements it; the main window keeps the same operations and
// forwards them to its own session. Whoever drives an object through it does so from the thread
// that owns that object.
class TfrmMainParent {
public:
    virtual ~TfrmMainParent() = default;

    virtual bool TakeSnapshot() = 0;
    virtual bool SaveThumb(const QString& fileName) = 0;
    virtual TSkipResult SkipMilliseconds(int64_t distanceMs, int64_t endMarginMs) = 0;
    virtual void SkipFrames(int32_t frames) = 0;
    virtual int64_t GetDuration() = 0;
    virtual bool OpenVideoFile(const QString& fileName) = 0;
    virtual void PreviousChapter() = 0;
};
