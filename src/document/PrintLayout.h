#pragma once
// How a page is laid out on printer paper: the paper size in whole
// millimetres from the printer's dots, whether the page needs several
// sheets, and the grid of tiles (rows and columns, each step the paper less
// the 2 mm by which neighbouring sheets overlap).

#include <vector>

namespace PrintLayout {

// Neighbouring tiles share this many millimetres.
inline constexpr double kOverlap = 2.0;
// More sheets than this are refused: a page that large is a mistake.
inline constexpr int kMaxSheets = 10000;

// nearest(dots / dpi × 25.4) millimetres (halves to even); 0 for no resolution.
int PaperMillimetres(int dots, double dpi);

// True when the paper plus the overlap is smaller than the page in either direction.
bool NeedsTiling(double pageWidth, double pageHeight, double paperWidth, double paperHeight);

// Rows or columns along one direction: 1 when the paper covers the page,
// otherwise trunc((page + step − 1) / step) with step = paper − overlap;
// `step` receives the step (0 for one tile). 0 tiles when the paper is no
// larger than the overlap and the page does not fit.
int TileCount(double page, double paper, double& step);

struct TTile {
    int Row = 1;    // from 1
    int Column = 1; // from 1
    // The world offset of the tile's top-left corner, in millimetres.
    double WorldX = 0;
    double WorldY = 0;
};

struct TTileGrid {
    int Rows = 1;
    int Columns = 1;
    double RowStep = 0;    // millimetres
    double ColumnStep = 0; // millimetres
    // Row by row, each from the first column.
    std::vector<TTile> Tiles() const;
    int Sheets() const { return Rows * Columns; }
    // The tile has a neighbour on that side.
    bool HasLeft(const TTile& tile) const { return tile.Column > 1; }
    bool HasRight(const TTile& tile) const { return tile.Column < Columns; }
    bool HasAbove(const TTile& tile) const { return tile.Row > 1; }
    bool HasBelow(const TTile& tile) const { return tile.Row < Rows; }
};

// The grid of a page of pageWidth × pageHeight on paper of paperWidth ×
// paperHeight (all millimetres). Rows or Columns are 0 when the paper is
// too small to step over the page.
TTileGrid TileGrid(double pageWidth, double pageHeight, double paperWidth, double paperHeight);

// One tile covering the page from its top-left corner.
TTileGrid SingleSheet();

} // namespace PrintLayout
