#pragma once

#include "batch/PlannedNames.h"
#include "platform/FileIdentity.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TBatchItem;

namespace batch {

// Every file a run writes, planned before it writes one, so that nothing is replaced that the run
// did not mean to replace: no thumbnail of one video under another's name, none over a video of
// the run (a later one included), none over an existing file the user may not write.
class OutputPlan {
public:
    // The videos of the run, whether or not their thumbnails can be claimed.
    explicit OutputPlan(const QList<TBatchItem*>& items);

    // Claims the item's thumbnails for its present duration, or says why the video is left out.
    std::optional<QString> claim(const TBatchItem& item);
    // Why thumbnail `path` of a claimed item may not be written, if so. The opened video may be
    // longer or shorter than its details said, and so name files the plan did not.
    std::optional<QString> refusal(const TBatchItem& item, const QString& path) const;
    // Whether the item's thumbnails were claimed: false for a video left out, or not yet planned.
    bool claimed(const TBatchItem* item) const;

private:
    struct Claim {
        const TBatchItem* item;
        PlannedNames names;
    };

    std::optional<QString> clashWithClaims(const PlannedNames& names) const;
    std::optional<QString> clashWithFiles(const TBatchItem& item, const PlannedNames& names);
    std::optional<QString> inputAt(const QString& path, const TBatchItem& item) const;
    const QStringList& filesIn(const QString& folder);

    std::vector<platform::FileId> inputs_;
    std::vector<Claim> claims_;
    QHash<QString, QStringList> folderFiles_;  // each folder listed once, as it was before the run
};

}  // namespace batch
