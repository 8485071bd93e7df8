#pragma once

#include "media/VideoSummary.h"
#include "thumbs/ContactSheet.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace session {

class ThumbnailSession;

// A tile's time: hh:mm:ss, or hh:mm:ss.mmm when the tiles lie under a second apart.
QString tileTimeCode(int64_t positionMs, bool withMilliseconds);
// Whether two neighbouring times of `positionsMs` (in order) lie under a second apart.
bool tilesNeedMilliseconds(const std::vector<int64_t>& positionsMs);

// The header of a sheet of `video`: its name; its size and duration; the displayed picture's size
// (and the stored one when that differs), video codec and frame rate; the sound's codec and channels.
QStringList sheetHeader(const QString& video, int64_t durationMs, QSize displaySize, const media::VideoSummary& summary);

// Contact sheets of the video open in a thumbnail session. Each tile is the exact frame at its
// position as the player shows it, shaped as the session's thumbnails are but never cropped:
// borders trimmed when the settings say so, then resampled with their filter to the box's width
// at the picture's own shape. Problems are reported through the message route.
class ContactSheetMaker {
public:
    ContactSheetMaker(ThumbnailSession& session, const thumbs::SheetStyle& style) : session_(session), style_(style) {}

    // The sheet of the open video with tiles at `positionsMs` (in time order), `columns` to a row.
    // When the pictures end early or a seek fails, the tiles taken so far make the sheet; null when
    // none could be taken.
    QImage make(const std::vector<int64_t>& positionsMs, int columns, int rows);
    // Written as a thumbnail is (watermark, quality, never over the video, never half written).
    bool save(const QImage& sheet, const QString& fileName);

private:
    bool moveTo(int64_t positionMs);
    QImage tileOf(const QImage& frame) const;

    ThumbnailSession& session_;
    thumbs::SheetStyle style_;
};

}  // namespace session
