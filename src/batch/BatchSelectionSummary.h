#pragma once

#include "batch/uLibBatchMode.h"

#include <QList>
#include <cstdint>

// A skip the selected items do not share.
constexpr int64_t kMixedSkip = -1;

// What several selected items share: a copy of the first, with every value in which a later one
// differs blanked: folders and output names to empty texts, intervals to 0, skips to kMixedSkip,
// the frame choice to off.
// Folders and names compare exactly, letter case included, since /videos/A and /videos/a are two
// folders here. `items` is not empty.
TBatchItem SummariseSelection(const QList<const TBatchItem*>& items);
