/*
 * Lays out and paints a contact sheet. layoutSheet works out the sheet's size and the grid's
 * origin from the header's height, the cell size, the column and row counts and the style's
 * margins and gap. composeSheet sizes every cell to the largest tile, so all tiles are measured
 * before anything is painted. It then fills the background, draws the header lines, and draws each
 * tile centred in its cell with its time code.
 */
#include "thumbs/ContactSheet.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace thumbs {

namespace {

QFont fontOf(const SheetStyle& style, int pixels)
{
    QFont font(style.fontFamily);
    font.setPixelSize(std::max(1, pixels));
    return font;
}

QSize cellSize(const std::vector<SheetTile>& tiles)
{
    // Starting at 1 x 1 keeps the cell from being empty when there are no tiles or only null
    // pictures.
    QSize cell(1, 1);
    for (const SheetTile& tile : tiles)
        cell = cell.expandedTo(tile.picture.size());
    return cell;
}

// The header's height: its lines, and a margin under them when there are any.
int headerHeight(const QStringList& header, const SheetStyle& style)
{
    if (header.isEmpty())
        return 0;
    // For example, 3 lines at a line spacing of 18 with margin 12 give 66 pixels.
    return int(header.size()) * QFontMetrics(fontOf(style, style.headerPixels)).lineSpacing() + style.margin;
}

// Lines wider than the sheet lose their middle, so a long file name keeps its start and its end.
void drawHeader(QPainter& painter, const QStringList& header, int width, const SheetStyle& style)
{
    const QFont font = fontOf(style, style.headerPixels);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(style.headerColour);
    // The first baseline sits one ascent below the top margin, so the first line's tops start at
    // the margin.
    int baseline = style.margin + metrics.ascent();
    for (const QString& line : header) {
        painter.drawText(style.margin, baseline, metrics.elidedText(line, Qt::ElideMiddle, width));
        baseline += metrics.lineSpacing();
    }
}

// Filled over an outline of the outline colour, so the digits read on white and on black.
void drawTimeCode(QPainter& painter, const QRect& tile, const QString& text, const SheetStyle& style)
{
    const QFont font = fontOf(style, style.timePixels);
    const QFontMetrics metrics(font);
    const int inset = std::max(2, style.timePixels / 3);
    QPainterPath path;
    // The text is right- and bottom-aligned inside the tile, inset from its corner. addText places
    // the text by the left end of its baseline, which is why the descent is subtracted.
    path.addText(tile.right() + 1 - inset - metrics.horizontalAdvance(text), tile.bottom() + 1 - inset - metrics.descent(),
                 font, text);
    const qreal outline = std::max(2.0, style.timePixels / 5.0);
    // The outline is stroked first and the fill painted over it, so the fill covers the stroke's
    // inner half and the digits keep their shape.
    painter.strokePath(path, QPen(style.outlineColour, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, style.timeColour);
}

}  // namespace

QRect SheetLayout::cellRect(int index) const
{
    // For example, with 4 columns, index 5 is column 1 of row 1.
    return QRect(gridOrigin + QPoint((index % columns) * (cell.width() + gap), (index / columns) * (cell.height() + gap)), cell);
}

SheetLayout layoutSheet(const QStringList& header, QSize cell, int columns, int rows, const SheetStyle& style)
{
    SheetLayout layout;
    layout.columns = std::max(1, columns);
    rows = std::max(1, rows);
    layout.cell = cell;
    layout.gap = style.gap;
    layout.gridOrigin = QPoint(style.margin, style.margin + headerHeight(header, style));
    // For example, 4 columns of 160 pixels with gap 6 give 640 + 18 = 658; the two margins make
    // the sheet 682 wide.
    const int gridWidth = layout.columns * cell.width() + (layout.columns - 1) * style.gap;
    const int gridHeight = rows * cell.height() + (rows - 1) * style.gap;
    layout.size = QSize(gridWidth + 2 * style.margin, layout.gridOrigin.y() + gridHeight + style.margin);
    return layout;
}

QImage composeSheet(const QStringList& header, const std::vector<SheetTile>& tiles, int columns, int rows,
                    const SheetStyle& style)
{
    const SheetLayout layout = layoutSheet(header, cellSize(tiles), columns, rows, style);
    QImage sheet(layout.size, QImage::Format_RGB32);
    sheet.fill(style.background);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawHeader(painter, header, layout.size.width() - 2 * style.margin, style);
    // Tiles beyond what the grid holds are not drawn.
    const int count = std::min<int>(int(tiles.size()), layout.columns * std::max(1, rows));
    for (int i = 0; i < count; ++i) {
        const SheetTile& tile = tiles[size_t(i)];
        const QRect cell = layout.cellRect(i);
        // Centred, so tiles trimmed to other shapes still line up in rows and columns.
        const QRect area(cell.topLeft() + QPoint(cell.width() - tile.picture.width(), cell.height() - tile.picture.height()) / 2,
                         tile.picture.size());
        painter.drawImage(area.topLeft(), tile.picture);
        drawTimeCode(painter, area, tile.timeCode, style);
    }
    painter.end();
    return sheet.convertToFormat(QImage::Format_BGR888);
}

}  // namespace thumbs
