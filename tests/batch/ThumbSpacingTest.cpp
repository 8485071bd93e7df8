/*
 * Checks three batch calculations, each fed a TBatchItem built by MakeItem. ComputeThumbSpacing
 * gives a step, a thumbnail total and a flag: a positive Milliseconds drives interval mode and
 * ignores ThumbCount, while zero drives count mode. ThumbFileName numbers output files with
 * padding sized by the total it is given. evenPositions and sheetPositions give the millisecond
 * offsets of a contact sheet's tiles, clamped to an end margin. Table-driven cases use their name
 * field as the gtest case name through the trailing lambda.
 */
#include "batch/SheetTimes.h"
#include "batch/ThumbSpacing.h"
#include "batch/uLibBatchMode.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Fills only the fields these calculations read; skips default to zero, so most cases span the
// whole duration.
TBatchItem MakeItem(int64_t duration, int32_t milliseconds, int32_t thumbCount, int64_t skipFront = 0,
                    int64_t skipBack = 0)
{
    TBatchItem item;
    item.Duration = duration;
    item.Milliseconds = milliseconds;
    item.ThumbCount = thumbCount;
    item.SkipFront = skipFront;
    item.SkipBack = skipBack;
    return item;
}

struct SpacingCase {
    const char* name;
    TBatchItem item;
    batch::ThumbSpacing expected;
};

class ThumbSpacingTest : public ::testing::TestWithParam<SpacingCase> {};

// Needs ThumbSpacing to compare with ==, field by field in the order step, total, flag.
TEST_P(ThumbSpacingTest, GivesStepAndTotal)
{
    EXPECT_EQ(ComputeThumbSpacing(GetParam().item), GetParam().expected);
}

// Interval totals are span divided by step plus one: 9000 / 3000 + 1 = 4, and 600000 / 500 + 1 =
// 1201, raised to at least 2 while some span remains. Count steps are span over count minus one:
// 8000 / 2 = 4000. A span of exactly zero (6000 + 4000 of 10000) still gives two interval
// thumbnails, but a front skip reaching the end, or a negative span, falls to one. Counts of one
// or less and a negative interval are the only cases with the flag set.
INSTANTIATE_TEST_SUITE_P(
    Modes, ThumbSpacingTest,
    ::testing::Values(
        SpacingCase{"IntervalWithSkips", MakeItem(10000, 3000, 0, 500, 500), {3000, 4, false}},
        SpacingCase{"IntervalRaisedToTwo", MakeItem(1000, 5000, 0), {5000, 2, false}},
        SpacingCase{"IntervalSkipsPastEnd", MakeItem(1000, 300, 0, 900, 900), {0, 1, false}},
        SpacingCase{"IntervalFrontSkipAtEnd", MakeItem(10000, 300, 0, 10000, 0), {0, 1, false}},
        SpacingCase{"IntervalSkipsJustFit", MakeItem(10000, 300, 0, 6000, 4000), {300, 2, false}},
        SpacingCase{"IntervalLongVideo", MakeItem(600000, 500, 0), {500, 1201, false}},
        SpacingCase{"IntervalIgnoresCount", MakeItem(10000, 3000, 7), {3000, 4, false}},
        // 2^31 ms at 1 ms would wrap to a negative 32-bit total; it is held at the largest instead.
        SpacingCase{"IntervalTotalClamped", MakeItem(int64_t{1} << 31, 1, 0),
                    {1, std::numeric_limits<int32_t>::max(), false}},
        SpacingCase{"CountSpread", MakeItem(10000, 0, 5), {2500, 5, false}},
        SpacingCase{"CountWithSkips", MakeItem(10000, 0, 3, 1000, 1000), {4000, 3, false}},
        SpacingCase{"CountZeroStep", MakeItem(10000, 0, 3, 5000, 5000), {0, 3, false}},
        SpacingCase{"CountBackSkipPastEnd", MakeItem(10000, 0, 3, 0, 11000), {0, 1, false}},
        SpacingCase{"CountFrontSkipPastEnd", MakeItem(10000, 0, 3, 20000, 0), {0, 1, false}},
        SpacingCase{"CountFrontSkipPastEndNegativeBack", MakeItem(10000, 0, 3, 20000, -15000), {0, 1, false}},
        SpacingCase{"CountSkipsOverlap", MakeItem(10000, 0, 3, 6000, 6000), {0, 1, false}},
        SpacingCase{"CountNegativeSkipsWiden", MakeItem(10000, 0, 3, -1000, -1000), {6000, 3, false}},
        SpacingCase{"CountOne", MakeItem(10000, 0, 1), {0, 1, true}},
        SpacingCase{"CountZero", MakeItem(10000, 0, 0), {0, 1, true}},
        SpacingCase{"CountNegative", MakeItem(10000, 0, -4), {0, 1, true}},
        SpacingCase{"NegativeIntervalNoCount", MakeItem(10000, -5, 0), {0, 1, true}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    const char* destination;
    int32_t number;
    int32_t total;
    const char* expected;
};

class ThumbFileNameTest : public ::testing::TestWithParam<NameCase> {};

// The total controls the padding width, so callers must pass the final total rather than the
// item's ThumbCount.
TEST_P(ThumbFileNameTest, PadsToTheDigitsOfTheTotal)
{
    TBatchItem item;
    item.Destination = QString::fromUtf8(GetParam().destination);
    item.OutputName = QStringLiteral("clip");
    EXPECT_EQ(ThumbFileName(item, GetParam().number, GetParam().total), QString::fromUtf8(GetParam().expected));
}

// Width is the digit count of the total: 1201 has four digits, so 1 becomes 0001, and a total of 1
// drops the number entirely.
INSTANTIATE_TEST_SUITE_P(
    Widths, ThumbFileNameTest,
    ::testing::Values(NameCase{"OneDigitFirst", "/out/", 1, 9, "/out/clip1.jpg"},
                      NameCase{"OneDigitLast", "/out/", 9, 9, "/out/clip9.jpg"},
                      NameCase{"TwoDigitsFirst", "/out/", 1, 10, "/out/clip01.jpg"},
                      NameCase{"TwoDigitsLast", "/out/", 10, 10, "/out/clip10.jpg"},
                      NameCase{"ThreeDigitsFirst", "/out/", 1, 100, "/out/clip001.jpg"},
                      NameCase{"ThreeDigitsLast", "/out/", 100, 100, "/out/clip100.jpg"},
                      NameCase{"FourDigits", "/out/", 1, 1201, "/out/clip0001.jpg"},
                      NameCase{"SingleUnnumbered", "/out/", 1, 1, "/out/clip.jpg"},
                      // A typed folder without its separator gets one.
                      NameCase{"SeparatorAdded", "/out", 3, 12, "/out/clip03.jpg"},
                      // No folder is the current folder, never the file system's root.
                      NameCase{"CurrentFolder", "", 2, 4, "clip2.jpg"},
                      NameCase{"CurrentFolderSingle", "", 1, 1, "clip.jpg"}),
    [](const auto& info) { return std::string(info.param.name); });

// ThumbCount 1 would mean one unnumbered file, but in interval mode the computed total of 4
// decides, so the names carry a number.
TEST(ThumbFileName, IntervalModeWithAStaleCountOfOneStillNumbersEveryFile)
{
    TBatchItem item = MakeItem(10000, 3000, 1);
    item.OutputName = QStringLiteral("clip");
    const batch::ThumbSpacing spacing = ComputeThumbSpacing(item);
    ASSERT_EQ(spacing.TotalThumbs, 4);
    EXPECT_EQ(ThumbFileName(item, 1, spacing.TotalThumbs), QStringLiteral("clip1.jpg"));
    EXPECT_EQ(ThumbFileName(item, 4, spacing.TotalThumbs), QStringLiteral("clip4.jpg"));
}

struct PositionsCase {
    const char* name;
    TBatchItem item;
    std::vector<int64_t> expected;
};

// Where -thumbs N takes its thumbnails, which is where an even sheet's tiles go.
TEST(SheetPositions, EvenTilesLieWhereThumbnailsWould)
{
    // The last position is held 100 ms before the end: 5 over 10000 ms steps by 2500, and its
    // 10000 becomes 9900. For 200 ms, steps of 40 give 120, 160 and 200, which all clamp to 100
    // and collapse into one tile. Positions that repeat are dropped, so a list can be shorter than
    // the tile count.
    const std::vector<PositionsCase> cases = {
        {"five over 10 s: the last held at the end margin", MakeItem(10000, 0, 5), {0, 2500, 5000, 7500, 9900}},
        {"skips at both ends", MakeItem(10000, 0, 4, 500, 500), {500, 3500, 6500, 9500}},
        {"one tile at the front skip", MakeItem(10000, 0, 1, 1200), {1200}},
        {"six tiles of a 200 ms clip end where the margin holds", MakeItem(200, 0, 6), {0, 40, 80, 100}},
        {"more tiles than milliseconds: no tile twice", MakeItem(3, 0, 6), {0}},
        {"skips that leave nothing: one tile where the front skip stops", MakeItem(10000, 0, 4, 8000, 5000), {8000}},
        {"a front skip past the end stops at the margin", MakeItem(10000, 0, 4, 20000), {9900}},
    };
    for (const PositionsCase& c : cases)
        EXPECT_EQ(batch::evenPositions(c.item), c.expected) << c.name;
}

TEST(SheetPositions, ASheetSpreadsItsTilesWhateverTheItemsInterval)
{
    TBatchItem item = MakeItem(10000, 0, 0);
    item.Milliseconds = 300;  // the saved batch interval does not apply to a sheet
    // The 2 by 2 layout asks for four tiles: steps of 3333 over 10000 ms, with the last, 9999,
    // clamped to 9900.
    EXPECT_EQ(batch::sheetPositions(item, {2, 2, batch::SheetPlacement::Evenly}), (std::vector<int64_t>{0, 3333, 6666, 9900}));
}

}  // namespace
