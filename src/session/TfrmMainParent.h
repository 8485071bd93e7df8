#pragma once

#include "media/SkipResult.h"
#include "session/SnapshotChoice.h"

#include <QString>
#include <cstdint>

// The batch contract: the seven operations through which a batch run drives one video's player,
// grab and save, and the choice of a better frame near a target. A thumbnail session implements it; the main window keeps the same operations and
// forwards them to its own session. Whoever drives an object through it does so from the thread
// that owns that object.
class TfrmMainParent {
public:
    virtual ~TfrmMainParent() = default;

    virtual bool TakeSnapshot() = 0;
    virtual bool SaveThumb(const QString& fileName) = 0;
    virtual media::SkipResult SkipMilliseconds(int64_t distanceMs, int64_t endMarginMs) = 0;
    virtual void SkipFrames(int32_t frames) = 0;
    virtual int64_t GetDuration() = 0;
    virtual bool OpenVideoFile(const QString& fileName) = 0;
    virtual void PreviousChapter() = 0;

    // Takes the best frame within `windowMs` after the position (not blank, blurred or mid-fade;
    // the nearest such), moving the position no further than `reachMs` to judge. Without a way to
    // judge, the frame at the position.
    virtual SnapshotChoice takeChosenSnapshot(int64_t windowMs, int64_t reachMs)
    {
        static_cast<void>(windowMs);
        static_cast<void>(reachMs);
        return {TakeSnapshot(), 0, 0};
    }
};
