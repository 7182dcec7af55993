#include "document/PrintLayout.h"

#include <cmath>

namespace PrintLayout {

int PaperMillimetres(int dots, double dpi) {
    if (!(dpi > 0) || dots <= 0) return 0;
    return static_cast<int>(std::nearbyint(dots / dpi * 25.4));
}

bool NeedsTiling(double pageWidth, double pageHeight, double paperWidth, double paperHeight) {
    return paperWidth + kOverlap < pageWidth || paperHeight + kOverlap < pageHeight;
}

int TileCount(double page, double paper, double& step) {
    step = 0;
    if (paper >= page) return 1;
    step = paper - kOverlap;
    if (!(step > 0)) {
        step = 0;
        return 0;
    }
    const double count = std::trunc((page + step - 1) / step);
    // Beyond any sensible sheet count; the caller refuses it.
    if (!(count < static_cast<double>(kMaxSheets) + 1)) return kMaxSheets + 1;
    return static_cast<int>(count);
}

std::vector<TTile> TTileGrid::Tiles() const {
    std::vector<TTile> tiles;
    if (Rows <= 0 || Columns <= 0) return tiles;
    tiles.reserve(static_cast<std::size_t>(Rows) * static_cast<std::size_t>(Columns));
    for (int i = 1; i <= Rows; ++i)
        for (int j = 1; j <= Columns; ++j) tiles.push_back({i, j, (j - 1) * ColumnStep, (i - 1) * RowStep});
    return tiles;
}

TTileGrid TileGrid(double pageWidth, double pageHeight, double paperWidth, double paperHeight) {
    TTileGrid grid;
    grid.Rows = TileCount(pageHeight, paperHeight, grid.RowStep);
    grid.Columns = TileCount(pageWidth, paperWidth, grid.ColumnStep);
    return grid;
}

TTileGrid SingleSheet() { return {}; }

} // namespace PrintLayout
