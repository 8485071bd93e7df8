/*
 * Decides, before a run writes anything, which thumbnail files each video may take. The
 * constructor records the file identities of every video of the run. claim() tests an item's
 * planned names against the names already claimed, then against files already in the folder, and
 * records the claim only when both pass. refusal() later checks one concrete path against the same
 * videos and claims while the run writes. Folder listings are kept, so each folder is read once
 * per plan.
 */
#include "batch/OutputPlan.h"

#include "batch/uLibBatchMode.h"
#include "platform/ReplaceFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace batch {

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

OutputPlan::OutputPlan(const QList<TBatchItem*>& items)
{
    for (const TBatchItem* item : items) {
        // Both the identity of the path itself and that of its target are kept, so a thumbnail
        // path matching either one counts as a video of the run; an identity that cannot be read
        // is skipped.
        for (const std::optional<platform::FileId> id : {platform::entryId(item->VideoFile), platform::targetId(item->VideoFile)}) {
            if (id)
                inputs_.push_back(*id);
        }
    }
}

std::optional<QString> OutputPlan::claim(const TBatchItem& item)
{
    const PlannedNames names = plannedNames(item);
    // The folder is listed only when no claim is shared, and an item that fails is not recorded,
    // so it never blocks a later item.
    std::optional<QString> problem = clashWithClaims(names);
    if (!problem)
        problem = clashWithFiles(item, names);
    if (problem)
        return QStringLiteral("left out: ") + *problem;
    claims_.push_back({&item, names});
    return std::nullopt;
}

bool OutputPlan::claimed(const TBatchItem* item) const
{
    return std::any_of(claims_.begin(), claims_.end(), [&](const Claim& c) { return c.item == item; });
}

std::optional<QString> OutputPlan::refusal(const TBatchItem& item, const QString& path) const
{
    const QString resolved = resolvedPath(path);
    if (const std::optional<QString> input = inputAt(resolved, item))
        return input;
    const QString unable = QStringLiteral("Unable to write to ") + resolved;
    const auto own = std::find_if(claims_.begin(), claims_.end(), [&](const Claim& c) { return c.item == &item; });
    // A path the item planned itself passes even when the file exists, since claim() already found
    // that file replaceable.
    if (own != claims_.end() && own->names.contains(resolved))
        return std::nullopt;
    for (const Claim& other : claims_) {
        if (other.names.contains(resolved))
            return unable + QStringLiteral(": it is a thumbnail of ") + quoted(other.item->VideoFile);
    }
    // A path outside every plan is refused only when something exists there; a new name, for
    // example thumbnail 11 of a video that opened longer than its planned 10, may be written.
    if (platform::entryId(resolved))
        return unable + QStringLiteral(": the file exists and was not planned for this video");
    return std::nullopt;
}

std::optional<QString> OutputPlan::clashWithClaims(const PlannedNames& names) const
{
    for (const Claim& other : claims_) {
        if (const std::optional<QString> shared = names.sharedWith(other.names))
            return QStringLiteral("its thumbnail %1 would also be one of %2").arg(quoted(*shared), quoted(other.item->VideoFile));
    }
    return std::nullopt;
}

// The existing files among the names: none may be a video of the run, each must be writable.
std::optional<QString> OutputPlan::clashWithFiles(const TBatchItem& item, const PlannedNames& names)
{
    const QString folder = QFileInfo(names.prefix).path();
    // The folder's existing entries are walked and matched against the rule, instead of every
    // planned name, which may run into millions.
    for (const QString& file : filesIn(folder)) {
        const QString path = folder + QLatin1Char('/') + file;
        if (!names.contains(path))
            continue;
        if (const std::optional<QString> input = inputAt(path, item))
            return *input;
        if (!platform::mayReplace(path))
            return QStringLiteral("Unable to write to ") + path;
    }
    return std::nullopt;
}

// Why `path` may not be written when it is, under any name, a video of the run.
std::optional<QString> OutputPlan::inputAt(const QString& path, const TBatchItem& item) const
{
    const std::optional<platform::FileId> id = platform::entryId(path);
    if (!id || std::find(inputs_.begin(), inputs_.end(), *id) == inputs_.end())
        return std::nullopt;
    // The message says whether the path is the item's own video or another video of the run.
    const QString which = platform::wouldReplace(path, item.VideoFile) ? QStringLiteral("the video being read")
                                                              : QStringLiteral("a video of this run");
    return QStringLiteral("%1 is %2; it is not replaced.").arg(quoted(path), which);
}

const QStringList& OutputPlan::filesIn(const QString& folder)
{
    auto it = folderFiles_.find(folder);
    if (it == folderFiles_.end())
        it = folderFiles_.insert(folder, QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    return *it;
}

}  // namespace batch
