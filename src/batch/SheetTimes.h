#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class TBatchItem;

namespace batch {

// Where a contact sheet's tiles go.
enum class SheetPlacement { Evenly, SceneChanges };

// What a contact sheet is made of: `columns` x `rows` tiles, placed as asked.
struct SheetRequest {
    int columns = 4;
    int rows = 4;
    SheetPlacement placement = SheetPlacement::Evenly;

    int tiles() const { return columns * rows; }
};

// The positions `-thumbs N` takes its thumbnails at for the item's duration and skips (N its
// ThumbCount): the front skip, then a step each, the last no later than the end margin. Like the
// run, it stops at the first that the margin holds back, and positions that would not move on
// (more thumbnails than milliseconds) are left out.
std::vector<int64_t> evenPositions(const TBatchItem& item);

// The tile positions of a sheet of the item: `request.tiles()` positions spread as `-thumbs` spreads
// thumbnails, or at the largest scene changes between the skips (keyframes at least half a step
// apart, filled up with the even positions when the video has too few). Raises what the media layer
// raises when scene changes are asked for and the file cannot be read.
std::vector<int64_t> sheetPositions(const TBatchItem& item, const SheetRequest& request);

}  // namespace batch
