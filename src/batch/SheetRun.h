#pragma once

#include "batch/OutputPlan.h"
#include "batch/RunObserver.h"
#include "batch/SheetTimes.h"
#include "core/uLibPivex.h"
#include "thumbs/ContactSheet.h"

#include <QList>
#include <memory>
#include <vector>

class TBatchItem;

namespace session {
class ThumbnailSession;
}

namespace batch {

// A run that makes one contact sheet per video, <output name>_sheet.jpg, instead of thumbnails,
// on the calling thread. Its files are planned before the first is written, by the rules a
// thumbnail run keeps (OutputPlan), and what it does goes to its observer as a run's lines do; the
// message route points at it while it runs, so the session's problems become counted error lines.
// It stops between videos once the run state asks it to.
class SheetRun : public core::MessageTarget {
public:
    // Everything is borrowed and must outlive the run. Each item's OutputName is the sheet's name
    // without ".jpg".
    SheetRun(RunObserver& observer, const QList<TBatchItem*>& items, session::ThumbnailSession& session,
             const thumbs::SheetStyle& style, const SheetRequest& request);
    ~SheetRun() override;

    void run();
    // After the run: whether the item was left out before anything was written.
    bool wasLeftOut(const TBatchItem* item) const;

    void showMessageText(const QString& text) override;

private:
    void planOutputs();
    void makeSheet(TBatchItem& item);
    Progress progress() const;

    RunObserver& observer_;
    QList<TBatchItem*> items_;
    session::ThumbnailSession& session_;
    thumbs::SheetStyle style_;
    SheetRequest request_;
    std::unique_ptr<OutputPlan> plan_;
    int32_t itemIndex_ = 0;
};

}  // namespace batch
