/*
 * Makes one contact sheet for a batch item: the video is opened in the given session, the tile
 * positions come from the request, and the maker renders and saves the sheet; any failure ends the
 * call with false.
 */
#include "batch/ContactSheetFile.h"

#include "batch/uLibBatchMode.h"
#include "core/uLibPivex.h"
#include "session/ContactSheetMaker.h"
#include "session/ThumbnailSession.h"

namespace batch {

bool writeContactSheet(session::ThumbnailSession& session, TBatchItem& item, const SheetRequest& request,
                       const thumbs::SheetStyle& style, const QString& fileName)
{
    if (!session.OpenVideoFile(item.VideoFile))
        return false;  // the session has said why
    item.Duration = session.GetDuration();
    std::vector<int64_t> positions;
    try {
        positions = sheetPositions(item, request);
    } catch (const std::exception& error) {
        core::routeMessage(QStringLiteral("Unable to find the scene changes: ") + QString::fromUtf8(error.what()));
        return false;
    }
    session::ContactSheetMaker maker(session, style);
    const QImage sheet = maker.make(positions, request.columns, request.rows);
    return !sheet.isNull() && maker.save(sheet, fileName);
}

}  // namespace batch
