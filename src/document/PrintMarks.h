#pragma once
// Marks for putting tiled sheets together: the overlap bands a sheet shares
// with its neighbours, tinted before the figures are drawn, and short crop
// marks at the sheet's edges (drawn after the figures) where the sheets are
// to be cut (the middle of each band) and where the page itself ends.

#include "document/PrintLayout.h"

#include <QRect>

class TCanvas;
struct TOutputMapping;

namespace PrintMarks {

// The tint of the overlap bands.
inline constexpr int kBandColor = 0xE8E8E8;
// The length of a crop mark, in millimetres.
inline constexpr double kMarkLength = 5.0;

// The paper size in millimetres that the tiles of `grid` step over.
struct TSheetPaper {
    double Width = 0;
    double Height = 0;
};

void DrawBands(TCanvas& canvas, const TOutputMapping& mapping, const QRect& sheet,
               const PrintLayout::TTileGrid& grid, const PrintLayout::TTile& tile, const TSheetPaper& paper);
void DrawCropMarks(TCanvas& canvas, const TOutputMapping& mapping, const QRect& sheet,
                   const PrintLayout::TTileGrid& grid, const PrintLayout::TTile& tile);

} // namespace PrintMarks
