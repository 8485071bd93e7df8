#pragma once

#include "batch/SheetTimes.h"
#include "thumbs/ContactSheet.h"

#include <QString>

class TBatchItem;

namespace session {
class ThumbnailSession;
}

namespace batch {

// Opens the item's video in `session` (its Duration becomes the opened length), places the tiles
// as `request` asks, makes the sheet and writes it to `fileName`. Every problem is reported through
// the message route; true when the sheet was written.
bool writeContactSheet(session::ThumbnailSession& session, TBatchItem& item, const SheetRequest& request,
                       const thumbs::SheetStyle& style, const QString& fileName);

}  // namespace batch
