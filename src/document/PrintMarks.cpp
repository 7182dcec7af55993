#include "document/PrintMarks.h"

#include "platform/Canvas.h"
#include "render/ScreenMapping.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace PrintMarks {
namespace {

using PrintLayout::kOverlap;

// Page coordinates (from the page's top-left corner, unaffected by the zero
// corner) to device pixels.
int DeviceX(const TOutputMapping& m, double x) {
    return static_cast<int>(std::nearbyint(m.Scale * (x - m.WorldX) + m.DeviceX));
}
int DeviceY(const TOutputMapping& m, double y) {
    return static_cast<int>(std::nearbyint(m.Scale * (y - m.WorldY) + m.DeviceY));
}

// The sheet's share of the page, in page coordinates.
struct TSpan {
    double Low = 0;
    double High = 0;
};
TSpan Covered(double offset, double paper, double page) {
    return {std::max(0.0, offset), std::min(page, offset + paper)};
}

void FillBand(TCanvas& canvas, const QRect& sheet, int left, int top, int right, int bottom) {
    TDeviceRect rect{std::max(left, sheet.left()), std::max(top, sheet.top()),
                     std::min(right, sheet.right() + 1), std::min(bottom, sheet.bottom() + 1)};
    if (!rect.IsEmpty()) canvas.FillRect(rect, TBrushSpec{kBandColor, TBrushStyle::bsSolid});
}

void Tick(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

} // namespace

void DrawBands(TCanvas& canvas, const TOutputMapping& mapping, const QRect& sheet,
               const PrintLayout::TTileGrid& grid, const PrintLayout::TTile& tile, const TSheetPaper& paper) {
    const TSpan across = Covered(tile.WorldX, paper.Width, mapping.WorkWidth);
    const TSpan down = Covered(tile.WorldY, paper.Height, mapping.WorkHeight);
    const int top = DeviceY(mapping, down.Low);
    const int bottom = DeviceY(mapping, down.High);
    const int left = DeviceX(mapping, across.Low);
    const int right = DeviceX(mapping, across.High);
    if (grid.HasLeft(tile))
        FillBand(canvas, sheet, DeviceX(mapping, tile.WorldX), top, DeviceX(mapping, tile.WorldX + kOverlap), bottom);
    if (grid.HasRight(tile)) {
        const double band = tile.WorldX + grid.ColumnStep;
        FillBand(canvas, sheet, DeviceX(mapping, band), top, DeviceX(mapping, band + kOverlap), bottom);
    }
    if (grid.HasAbove(tile))
        FillBand(canvas, sheet, left, DeviceY(mapping, tile.WorldY), right, DeviceY(mapping, tile.WorldY + kOverlap));
    if (grid.HasBelow(tile)) {
        const double band = tile.WorldY + grid.RowStep;
        FillBand(canvas, sheet, left, DeviceY(mapping, band), right, DeviceY(mapping, band + kOverlap));
    }
}

void DrawCropMarks(TCanvas& canvas, const TOutputMapping& mapping, const QRect& sheet,
                   const PrintLayout::TTileGrid& grid, const PrintLayout::TTile& tile) {
    // Cut lines run through the middle of the bands; the page's own edges are marked too.
    std::vector<double> columns{0.0, mapping.WorkWidth};
    std::vector<double> rows{0.0, mapping.WorkHeight};
    if (grid.HasLeft(tile)) columns.push_back(tile.WorldX + kOverlap / 2);
    if (grid.HasRight(tile)) columns.push_back(tile.WorldX + grid.ColumnStep + kOverlap / 2);
    if (grid.HasAbove(tile)) rows.push_back(tile.WorldY + kOverlap / 2);
    if (grid.HasBelow(tile)) rows.push_back(tile.WorldY + grid.RowStep + kOverlap / 2);

    const int length = std::max(1, static_cast<int>(std::nearbyint(kMarkLength * mapping.Scale)));
    canvas.SaveState();
    canvas.SetPenMode(TPenMode::pmCopy);
    canvas.SetPen(TPenSpec{0, 1, TPenStyle::psSolid});
    const int sheetRight = sheet.right() + 1;
    const int sheetBottom = sheet.bottom() + 1;
    for (const double column : columns) {
        const int x = DeviceX(mapping, column);
        if (x <= sheet.left() || x >= sheetRight) continue;
        Tick(canvas, x, sheet.top(), x, sheet.top() + length);
        Tick(canvas, x, sheetBottom - length, x, sheetBottom);
    }
    for (const double row : rows) {
        const int y = DeviceY(mapping, row);
        if (y <= sheet.top() || y >= sheetBottom) continue;
        Tick(canvas, sheet.left(), y, sheet.left() + length, y);
        Tick(canvas, sheetRight - length, y, sheetRight, y);
    }
    canvas.RestoreState();
}

} // namespace PrintMarks
