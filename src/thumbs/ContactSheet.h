#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

// A contact sheet: a header of text lines over a grid of tiles, each tile a frame with its time
// code on its lower right corner. Pure picture work: the frames and texts come from the caller.
namespace thumbs {

// How a sheet looks. The defaults: light text on a dark background, as sheets are usually shown.
struct SheetStyle {
    QString fontFamily = QStringLiteral("Liberation Sans");
    int headerPixels = 15;  // text height of the header lines
    int timePixels = 13;    // text height of a tile's time code
    QColor background = QColor(24, 24, 24);
    QColor headerColour = QColor(230, 230, 230);
    QColor timeColour = QColor(255, 255, 255);
    QColor outlineColour = QColor(0, 0, 0);  // around the time code, so it reads on any picture
    int margin = 12;  // around the header and the grid
    int gap = 6;      // between two tiles

    bool operator==(const SheetStyle&) const = default;
};

struct SheetTile {
    QImage picture;
    QString timeCode;
};

// Where things go on a sheet.
struct SheetLayout {
    QSize size;         // the whole sheet
    QPoint gridOrigin;  // the first cell's top left
    QSize cell;         // every cell: the largest tile
    int columns = 1;
    int gap = 0;

    // The cell of tile `index` (from 0, row after row).
    QRect cellRect(int index) const;
};

SheetLayout layoutSheet(const QStringList& header, QSize cell, int columns, int rows, const SheetStyle& style);

// The sheet as a 24-bit picture (Format_BGR888): the header lines at the top, then `columns` tiles
// to a row, row after row. Every cell is as large as the largest tile; a smaller tile sits at its
// cell's centre, and cells without a tile (fewer tiles than the grid holds) stay background.
QImage composeSheet(const QStringList& header, const std::vector<SheetTile>& tiles, int columns, int rows,
                    const SheetStyle& style);

}  // namespace thumbs
