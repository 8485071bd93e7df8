#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class TBatchItem;

namespace batch {

// The thumbnail files of one video as a run names them: a prefix (the folder, as the system
// resolves it, and the output name), then the numbers 1 .. count at a fixed width, or no number for
// a single thumbnail, then ".jpg". Kept as that rule, not as a list: an interval of 1 ms over a
// long film names millions of files.
struct PlannedNames {
    QString prefix;
    int digits = 0;  // 0: one thumbnail, without a number
    int32_t count = 1;

    // `path` in the form resolvedPath() gives.
    bool contains(const QString& path) const;
    QString name(int32_t number) const;
    // The first file both name, if any.
    std::optional<QString> sharedWith(const PlannedNames& other) const;
};

// What the item's thumbnails will be called for its present duration.
PlannedNames plannedNames(const TBatchItem& item);

// `path` with its folder resolved (links, "..", relative parts), so that two names of one file
// compare equal; the name itself is kept, since a write replaces a link rather than following it.
QString resolvedPath(const QString& path);

}  // namespace batch
