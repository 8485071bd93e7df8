/*
 * Folds the selected batch items into one item that holds only the values all of them share.
 */
#include "batch/BatchSelectionSummary.h"

namespace {

template <class Value>
void BlankIfDiffers(Value& shared, const Value& other, const Value& blank)
{
    // A blanked field stays blank, since each later comparison either matches the blank or resets
    // the field to it.
    if (shared != other)
        shared = blank;
}

}  // namespace

TBatchItem SummariseSelection(const QList<const TBatchItem*>& items)
{
    TBatchItem summary;
    summary.Assign(*items.first());
    // A one-item selection gives an empty slice, so the summary is that item's copy.
    for (const TBatchItem* item : items.sliced(1)) {
        BlankIfDiffers(summary.Destination, item->Destination, QString());
        BlankIfDiffers(summary.OutputName, item->OutputName, QString());
        BlankIfDiffers(summary.Milliseconds, item->Milliseconds, 0);
        BlankIfDiffers(summary.ThumbCount, item->ThumbCount, 0);
        BlankIfDiffers(summary.SkipFront, item->SkipFront, kMixedSkip);
        BlankIfDiffers(summary.SkipBack, item->SkipBack, kMixedSkip);
        BlankIfDiffers(summary.SmartFrames, item->SmartFrames, false);
    }
    return summary;
}
