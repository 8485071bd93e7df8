#pragma once

#include "media/SkipResult.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace session {

// The player a thumbnail session drives: one video at a time, held on the frame the session grabs.
// Problems are reported through the message route before a call returns.
class Player {
public:
    virtual ~Player() = default;

    // Opens `fileName` and holds it paused on its first frame. False when it did not open.
    virtual bool open(const QString& fileName) = 0;
    virtual int64_t durationMs() = 0;  // 0 without a video
    virtual media::SkipResult skipMilliseconds(int64_t distanceMs, int64_t endMarginMs) = 0;
    virtual void previousChapter() = 0;

    // The frame on screen, as the renderer holds it; null when there is none.
    virtual QImage frameOnScreen() const = 0;
    // Whether the open file has pictures (a sound file has none).
    virtual bool hasVideo() const = 0;
    // The open video's size as shown (upright, square pixels); empty when unknown.
    virtual QSize videoSize() const = 0;
    // The file being read; empty while none is open.
    virtual QString videoFile() const = 0;
    virtual int64_t positionMs() const = 0;
    // Where the pictures end, once decoding has reached that point before the end of the media.
    virtual std::optional<int64_t> picturesEndMs() const = 0;
};

}  // namespace session
