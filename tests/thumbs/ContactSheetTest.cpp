// Composing a contact sheet: where tiles, empty cells and the header go, and a time code that
// reads on black and on white alike; the colour histogram that tells one shot from the next.
#include "thumbs/ColourHistogram.h"
#include "thumbs/ContactSheet.h"
#include "thumbs/TestPictures.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using namespace thumbs;

// Alpha is ignored; a pixel matches only if all three of red, green and blue are within
// `tolerance` of `colour`.
bool sameColour(QRgb pixel, const QColor& colour, int tolerance = 2)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
           && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// How many pixels of `area` are not `colour` (each channel within `tolerance`).
int pixelsOtherThan(const QImage& picture, const QRect& area, const QColor& colour, int tolerance = 2)
{
    // Converting to RGB32 means pixel() reads every sheet the same way, even though composeSheet
    // returns BGR888.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    // QRect's bottom() and right() are the last pixels inside it, so both bounds are inclusive; a
    // rect of height 60 gives rows top to top + 59.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += sameColour(rgb.pixel(x, y), colour, tolerance) ? 0 : 1;
    return count;
}

// Makes `count` tiles of one size and colour, labelled with two-digit, zero-padded seconds; tile 3
// gets "00:00:03".
std::vector<SheetTile> plainTiles(int count, QSize size, const QColor& colour)
{
    std::vector<SheetTile> tiles;
    for (int i = 0; i < count; ++i)
        tiles.push_back({filledPicture(size.width(), size.height(), colour), QStringLiteral("00:00:%1").arg(i, 2, 10, QLatin1Char('0'))});
    return tiles;
}

// Four tiles on a 3 x 2 grid: the first row takes three of them, tile 3 opens the second row, and
// cells 4 and 5 have no tile.
TEST(ContactSheet, TilesFillTheGridRowAfterRowAndCellsWithoutATileStayBackground)
{
    const SheetStyle style;
    const QStringList header{QStringLiteral("clip.mp4"), QStringLiteral("Video: H264")};
    const QColor grey(128, 128, 128);
    const QImage sheet = composeSheet(header, plainTiles(4, {100, 60}, grey), 3, 2, style);
    const SheetLayout layout = layoutSheet(header, {100, 60}, 3, 2, style);
    ASSERT_EQ(sheet.size(), layout.size);
    EXPECT_EQ(sheet.format(), QImage::Format_BGR888);
    // Three 100-pixel columns, a gap between each pair and a margin on either side.
    EXPECT_EQ(layout.size.width(), 3 * 100 + 2 * style.gap + 2 * style.margin);
    EXPECT_GT(layout.gridOrigin.y(), style.margin + 2 * style.headerPixels) << "the header's two lines lie above the grid";
    EXPECT_EQ(layout.cellRect(3).topLeft(), layout.gridOrigin + QPoint(0, 60 + style.gap)) << "the fourth tile starts the second row";
    for (int i = 0; i < 4; ++i) {
        // Away from the lower right, where the time code is.
        const QRect tileTop = layout.cellRect(i).adjusted(0, 0, 0, -25);
        EXPECT_EQ(pixelsOtherThan(sheet, tileTop, grey), 0) << "tile " << i;
    }
    for (int i = 4; i < 6; ++i)
        EXPECT_EQ(pixelsOtherThan(sheet, layout.cellRect(i), style.background), 0) << "empty cell " << i;
    // A 60-pixel-wide strip from the top margin down to the grid must hold more than 20
    // non-background pixels, which is where the header lines are drawn.
    EXPECT_GT(pixelsOtherThan(sheet, QRect(style.margin, style.margin, 60, layout.gridOrigin.y() - 2 * style.margin), style.background), 20)
        << "the header's text";
}

// The digits are light over a dark outline: both show on a white tile and on a black one.
TEST(ContactSheet, TheTimeCodeReadsOnBlackAndOnWhite)
{
    SheetStyle style;
    for (const QColor& tileColour : {QColor(Qt::white), QColor(Qt::black)}) {
        const std::vector<SheetTile> tiles = plainTiles(1, {200, 120}, tileColour);
        const QImage sheet = composeSheet({}, tiles, 1, 1, style);
        // adjusted(120, 90, 0, 0) leaves the lower-right 80 x 30 of the 200 x 120 cell, where the
        // time code goes.
        const QRect corner = layoutSheet({}, {200, 120}, 1, 1, style).cellRect(0).adjusted(120, 90, 0, 0);
        // With tolerance 60, anything far from white counts, so on a white tile only the outline
        // can satisfy this check.
        EXPECT_GT(pixelsOtherThan(sheet, corner, Qt::white, 60), 15) << "dark outline on " << tileColour.name().toStdString();
        EXPECT_GT(pixelsOtherThan(sheet, corner, Qt::black, 60), 15) << "light digits on " << tileColour.name().toStdString();
        // adjusted(0, 0, -100, -60) leaves the upper-left 100 x 60 quarter, which must show the
        // tile's own colour and nothing else.
        const QRect topLeft = layoutSheet({}, {200, 120}, 1, 1, style).cellRect(0).adjusted(0, 0, -100, -60);
        EXPECT_EQ(pixelsOtherThan(sheet, topLeft, tileColour), 0) << "only the lower right corner carries it";
    }
}

// Tiles of different heights (borders trimmed differently) share one cell size, the largest, and a
// smaller one sits in the middle of its cell.
TEST(ContactSheet, EveryCellIsAsLargeAsTheLargestTileAndASmallerOneIsCentred)
{
    const QColor grey(128, 128, 128);
    std::vector<SheetTile> tiles = plainTiles(2, {100, 40}, grey);
    // The second tile is 70 high, so both cells become 100 x 70 and the 40-high first tile is
    // placed (70 - 40) / 2 = 15 rows down.
    tiles[1].picture = filledPicture(100, 70, grey);
    const SheetStyle style;
    const QImage sheet = composeSheet({}, tiles, 2, 1, style);
    EXPECT_EQ(sheet.height(), 70 + 2 * style.margin);
    EXPECT_EQ(sheet.width(), 200 + style.gap + 2 * style.margin);
    // The layout is built from the largest tile size, which matches what composeSheet used for
    // these tiles.
    const QRect cell = layoutSheet({}, {100, 70}, 2, 1, style).cellRect(0);
    EXPECT_EQ(pixelsOtherThan(sheet, QRect(cell.topLeft(), QSize(100, 15)), style.background), 0) << "above the short tile";
    // Rows 15 to 54 of the cell are grey, and rows 55 to 69 below them are background.
    EXPECT_EQ(pixelsOtherThan(sheet, QRect(cell.topLeft() + QPoint(0, 15), QSize(100, 20)), grey), 0) << "the short tile";
    EXPECT_EQ(pixelsOtherThan(sheet, QRect(cell.topLeft() + QPoint(0, 55), QSize(100, 15)), style.background), 0) << "below it";
}

// The distance between the histograms of a and b must lie within [low, high].
struct HistogramCase {
    const char* name;
    QImage a;
    QImage b;
    double low;
    double high;
};

// A 100 x 50 picture: the left 50 columns in `left`, the right 50 in `right`.
QImage halves(const QColor& left, const QColor& right)
{
    QImage picture = filledPicture(100, 50, left);
    QPainter painter(&picture);
    painter.fillRect(50, 0, 50, 50, right);
    return picture;
}

TEST(ColourHistogram, DistanceGrowsWithTheShareOfColoursNotInCommon)
{
    // Swapping the halves keeps the distance at 0 because only colour counts, not position.
    // Swapping half the colours gives about 0.5, and sharing none gives 1. The test expects a
    // 4-level change of shade to leave the distance at 0.
    const std::vector<HistogramCase> cases = {
        {"the same picture", noisyPicture(80, 60), noisyPicture(80, 60), 0.0, 0.0},
        {"the same colours moved around", halves(Qt::red, Qt::blue), halves(Qt::blue, Qt::red), 0.0, 0.0},
        {"half the colours changed", halves(Qt::red, Qt::blue), halves(Qt::red, Qt::green), 0.49, 0.51},
        {"no colour in common", filledPicture(40, 40, Qt::black), filledPicture(40, 40, Qt::white), 1.0, 1.0},
        {"a slight change of shade", filledPicture(40, 40, QColor(100, 100, 100)), filledPicture(40, 40, QColor(104, 104, 104)), 0.0, 0.0},
    };
    for (const HistogramCase& c : cases) {
        const double distance = histogramDistance(histogramOf(c.a), histogramOf(c.b));
        // The 1e-9 slack absorbs floating-point rounding at the exact bounds 0 and 1.
        EXPECT_GE(distance, c.low - 1e-9) << c.name;
        EXPECT_LE(distance, c.high + 1e-9) << c.name;
    }
}

}  // namespace
