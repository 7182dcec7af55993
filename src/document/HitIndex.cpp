/*
 * Finds which figures may lie under a point by filing each figure's grown world-space box in a
 * uniform grid. Build computes every box through Envelope and sizes the grid to about four figures
 * per cell. It stores each cell's figure indices contiguously, with FCellStart giving each cell's
 * start offset into FCellItems. Figures whose box is not finite or covers too many cells go to
 * FAlways and are tested on every query. Update re-boxes figures whose change stamps are newer
 * than the last synced epoch, and figures appended since, keeping them on FPending until enough
 * pile up to force a rebuild; Candidates reads whatever state the latest Build or Update left.
 */
#include "document/HitIndex.h"

#include "model/figures/DrawObjects.h"
#include "model/figures/Group.h"
#include "model/figures/Line.h"

#include <algorithm>
#include <cmath>

namespace {

// World slack every figure gets: the Bézier sample tolerance, the point mark
// and a default arrowhead.
constexpr double kWorldSlack = 0.3 + 1.0 + 3.5;
// Ring tests accept |p − c|² / r² up to 1.1, so up to 5 % of a radius beyond
// the curve: a tenth of the figure's size covers it.
constexpr double kShareOfSize = 0.1;
// A figure spanning more cells than this is tested for every point.
constexpr long kMaxCellsPerFigure = 256;

// True only when all four values are finite and the box is not inverted; a NaN fails every
// comparison, so it also gives false.
bool Finite(double minX, double minY, double maxX, double maxY) {
    return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY) &&
           minX <= maxX && minY <= maxY;
}

} // namespace

// Recurses through nested groups, so a group counts as changed when any member at any depth
// changed, even if its own stamp did not.
std::uint64_t TFigureHitIndex::LatestChange(const TFigure& figure) {
    std::uint64_t latest = figure.FChangeStamp;
    if (const auto* group = dynamic_cast<const TFigureGrp*>(&figure))
        for (int i = 0; i < group->Count(); ++i) latest = std::max(latest, LatestChange(*group->Member(i)));
    return latest;
}

// Grows the figure's bounds by the fixed slack, the larger arrow dimension and a tenth of the
// larger side. For example, a line spanning 0..10 by 0..4 with arrow length 2 grows by 4.8 + 2 + 1
// = 7.8, giving −7.8..17.8 by −7.8..11.8; region bounds and member envelopes then widen the box
// further.
TFigureHitIndex::TBox TFigureHitIndex::Envelope(TFigure& figure) {
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    // GetBounds takes its arguments in the order max X, max Y, min X, min Y.
    figure.GetBounds(maxX, maxY, minX, minY);
    double arrow = 0;
    if (const auto* line = dynamic_cast<const TLine*>(&figure))
        arrow = std::max(std::abs(line->FArrowWidth), std::abs(line->FArrowLength));
    const double size = std::max(maxX - minX, maxY - minY);
    const double grow = kWorldSlack + arrow + kShareOfSize * std::abs(size);
    TBox box{minX - grow, minY - grow, maxX + grow, maxY + grow};
    double rMaxX = 0, rMaxY = 0, rMinX = 0, rMinY = 0;
    // A figure's region can reach past its grown outline, so the two boxes are united rather than
    // one replacing the other.
    if (figure.GetRegionBounds(rMaxX, rMaxY, rMinX, rMinY)) {
        box.MinX = std::min(box.MinX, rMinX);
        box.MinY = std::min(box.MinY, rMinY);
        box.MaxX = std::max(box.MaxX, rMaxX);
        box.MaxY = std::max(box.MaxY, rMaxY);
    }
    // Members are hit with their own tolerances and regions.
    if (auto* group = dynamic_cast<TFigureGrp*>(&figure)) {
        for (int i = 0; i < group->Count(); ++i) {
            const TBox member = Envelope(*group->Member(i));
            box.MinX = std::min(box.MinX, member.MinX);
            box.MinY = std::min(box.MinY, member.MinY);
            box.MaxX = std::max(box.MaxX, member.MaxX);
            box.MaxY = std::max(box.MaxY, member.MaxY);
        }
    }
    // An infinite or NaN box becomes the whole plane, which Build then files in FAlways instead of
    // the grid.
    if (!Finite(box.MinX, box.MinY, box.MaxX, box.MaxY)) {
        const double inf = std::numeric_limits<double>::infinity();
        box = {-inf, -inf, inf, inf}; // holds every point
    }
    return box;
}

// Rebuilds every array from scratch, so after it no figure is pending.
void TFigureHitIndex::Build(const TFigureList& figures) {
    FBuilt = true;
    FSyncedEpoch = FigureChangeEpoch();
    FBoxes.clear();
    FPenWidths.clear();
    FAlways.clear();
    FPending.clear();
    FGroups.clear();
    // One pending flag per figure, all cleared; Update grows this array as figures are appended.
    FIsPending.assign(figures.size(), false);
    FCellStart.clear();
    FCellItems.clear();
    FMaxPenWidth = 0;
    FBoxes.reserve(figures.size());
    FPenWidths.reserve(figures.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        TFigure& figure = *figures[i];
        FBoxes.push_back(Envelope(figure));
        // Negative pen widths count as 0; FMaxPenWidth feeds the pixel slack in Candidates.
        FPenWidths.push_back(std::max(0, figure.FPenWidth));
        FMaxPenWidth = std::max(FMaxPenWidth, FPenWidths.back());
        // Groups are remembered so that Update can look through them for members changed after the
        // last sync.
        if (dynamic_cast<const TFigureGrp*>(&figure)) FGroups.push_back(static_cast<int>(i));
    }

    // The grid spans the union of the finite boxes only; if there are none, `any` stays false and
    // every figure lands in FAlways.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (const TBox& b : FBoxes) {
        if (!std::isfinite(b.MinX) || !std::isfinite(b.MaxX) || !std::isfinite(b.MinY) || !std::isfinite(b.MaxY))
            continue;
        minX = any ? std::min(minX, b.MinX) : b.MinX;
        minY = any ? std::min(minY, b.MinY) : b.MinY;
        maxX = any ? std::max(maxX, b.MaxX) : b.MaxX;
        maxY = any ? std::max(maxY, b.MaxY) : b.MaxY;
        any = true;
    }
    // The 1e-6 floor keeps the divisions below from dividing by zero when the union has no extent.
    const double width = std::max(maxX - minX, 1e-6);
    const double height = std::max(maxY - minY, 1e-6);
    // About four figures per cell, at most 1024 cells a side.
    const double cells = std::max(1.0, static_cast<double>(FBoxes.size()) / 4.0);
    // For example, 100 figures over 200 by 100 give 25 cells and sqrt(20000 / 25) ≈ 28.28, so
    // there are 8 columns and 4 rows. The second term stops a side from needing more than 1024
    // cells.
    FCellSize = std::max(std::sqrt(width * height / cells), std::max(width, height) / 1024.0);
    FOriginX = minX;
    FOriginY = minY;
    FColumns = std::clamp(static_cast<int>(std::ceil(width / FCellSize)), 1, 1024);
    FRows = std::clamp(static_cast<int>(std::ceil(height / FCellSize)), 1, 1024);

    struct TSpan {
        // The default span is empty (X1 < X0), so figures filed in FAlways are skipped by the fill
        // loop.
        int X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
    };
    std::vector<TSpan> spans(FBoxes.size());
    // The clamp folds the maximum edge into the last column; that edge floors to FColumns when the
    // width is an exact multiple of the cell size.
    const auto column = [&](double x) {
        return std::clamp(static_cast<int>(std::floor((x - FOriginX) / FCellSize)), 0, FColumns - 1);
    };
    const auto row = [&](double y) {
        return std::clamp(static_cast<int>(std::floor((y - FOriginY) / FCellSize)), 0, FRows - 1);
    };
    const std::size_t cellCount = static_cast<std::size_t>(FColumns) * static_cast<std::size_t>(FRows);
    // Cell c's count is kept at c + 1. After the prefix sum, counts[c] is where cell c starts and
    // counts[cellCount] is the total.
    std::vector<std::uint32_t> counts(cellCount + 1, 0);
    for (std::size_t i = 0; i < FBoxes.size(); ++i) {
        const TBox& b = FBoxes[i];
        if (!any || !std::isfinite(b.MinX) || !std::isfinite(b.MaxX) || !std::isfinite(b.MinY) ||
            !std::isfinite(b.MaxY)) {
            FAlways.push_back(static_cast<int>(i));
            continue;
        }
        const TSpan span{column(b.MinX), row(b.MinY), column(b.MaxX), row(b.MaxY)};
        // Computed in long to avoid int overflow. For example, a span of 17 by 16 cells covers 272
        // > 256 cells, so the figure goes to FAlways.
        const long area = static_cast<long>(span.X1 - span.X0 + 1) * (span.Y1 - span.Y0 + 1);
        if (area > kMaxCellsPerFigure) {
            FAlways.push_back(static_cast<int>(i));
            continue;
        }
        spans[i] = span;
        for (int y = span.Y0; y <= span.Y1; ++y)
            for (int x = span.X0; x <= span.X1; ++x)
                ++counts[static_cast<std::size_t>(y) * static_cast<std::size_t>(FColumns) +
                         static_cast<std::size_t>(x) + 1];
    }
    for (std::size_t c = 1; c <= cellCount; ++c) counts[c] += counts[c - 1];
    // FCellStart takes the start offsets before the fill loop reuses counts as write cursors;
    // within each cell, indices end up in ascending order.
    FCellStart = counts;
    FCellItems.resize(counts[cellCount]);
    for (std::size_t i = 0; i < FBoxes.size(); ++i) {
        const TSpan& span = spans[i];
        for (int y = span.Y0; y <= span.Y1; ++y)
            for (int x = span.X0; x <= span.X1; ++x)
                FCellItems[counts[static_cast<std::size_t>(y) * static_cast<std::size_t>(FColumns) +
                                  static_cast<std::size_t>(x)]++] = static_cast<int>(i);
    }
}

// Anything but an append-only change rebuilds everything. That covers a never-built index, a
// different list version, or a shorter list.
void TFigureHitIndex::Update(const TFigureList& figures, std::uint64_t listVersion) {
    if (!FBuilt || listVersion != FListVersion || figures.size() < FBoxes.size()) {
        FListVersion = listVersion;
        Build(figures);
        return;
    }
    const std::uint64_t epoch = FigureChangeEpoch();
    // Returns early when no stamp can be newer and no figure was appended.
    if (epoch == FSyncedEpoch && figures.size() == FBoxes.size()) return;
    // Recomputes the box and pen width and queues the figure once. The figure's old grid entries
    // stay; Candidates skips them through FIsPending. FMaxPenWidth only grows here, so a thinner
    // pen keeps the old maximum until the next Build.
    const auto pend = [&](std::size_t i) {
        TFigure& figure = *figures[i];
        FBoxes[i] = Envelope(figure);
        FPenWidths[i] = std::max(0, figure.FPenWidth);
        FMaxPenWidth = std::max(FMaxPenWidth, FPenWidths[i]);
        if (!FIsPending[i]) {
            FIsPending[i] = true;
            FPending.push_back(static_cast<int>(i));
        }
    };
    if (epoch != FSyncedEpoch) {
        for (std::size_t i = 0; i < FBoxes.size(); ++i)
            if (figures[i]->FChangeStamp > FSyncedEpoch) pend(i);
        // A group's own stamp can be old while a member changed, so groups are checked through
        // LatestChange.
        for (int g : FGroups) {
            const auto i = static_cast<std::size_t>(g);
            if (LatestChange(*figures[i]) > FSyncedEpoch) pend(i);
        }
    }
    // Each appended figure gets placeholder slots and is then pended, so it is tested linearly
    // until a rebuild.
    for (std::size_t i = FBoxes.size(); i < figures.size(); ++i) {
        FBoxes.emplace_back();
        FPenWidths.push_back(0);
        FIsPending.push_back(false);
        if (dynamic_cast<const TFigureGrp*>(figures[i].get())) FGroups.push_back(static_cast<int>(i));
        pend(i);
    }
    FSyncedEpoch = epoch;
    // A long list of figures tested one by one costs more than a new grid.
    if (FPending.size() > std::max<std::size_t>(512, figures.size() / 16)) Build(figures);
}

// The test is inclusive on every side; an infinite box holds every point.
bool TFigureHitIndex::Holds(int index, double x, double y, double grow) const {
    const TBox& b = FBoxes[static_cast<std::size_t>(index)];
    return x >= b.MinX - grow && x <= b.MaxX + grow && y >= b.MinY - grow && y <= b.MaxY + grow;
}

// Returns figure indices in descending order, without duplicates, whose box grown by the pixel
// slack contains the point.
void TFigureHitIndex::Candidates(double x, double y, double pixelsPerMm, std::vector<int>& out) const {
    out.clear();
    // Pixel tolerances, as world lengths at the current scale.
    const double grow = (kSlackPixels + 2.0 * FMaxPenWidth) / std::max(pixelsPerMm, 1e-9);
    // Pending entries are skipped here because the FPending loop tests them with their fresh
    // boxes.
    for (int i : FAlways)
        if (!FIsPending[static_cast<std::size_t>(i)] && Holds(i, x, y, grow)) out.push_back(i);
    for (int i : FPending)
        if (Holds(i, x, y, grow)) out.push_back(i);
    // Skips the grid when it has never been built.
    if (FColumns > 0) {
        // Every cell the grown point touches.
        const auto column = [&](double v) {
            // Clamping to −1..FColumns lets a point wholly outside the grid give an empty range.
            // For example, x + grow left of the origin gives x1 = −1 while x0 = 0, so the loop
            // does not run.
            return std::clamp(static_cast<int>(std::floor((v - FOriginX) / FCellSize)), -1, FColumns);
        };
        const auto row = [&](double v) {
            return std::clamp(static_cast<int>(std::floor((v - FOriginY) / FCellSize)), -1, FRows);
        };
        const int x0 = std::max(column(x - grow), 0), x1 = std::min(column(x + grow), FColumns - 1);
        const int y0 = std::max(row(y - grow), 0), y1 = std::min(row(y + grow), FRows - 1);
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) {
                const std::size_t cell =
                    static_cast<std::size_t>(cy) * static_cast<std::size_t>(FColumns) + static_cast<std::size_t>(cx);
                for (std::uint32_t k = FCellStart[cell]; k < FCellStart[cell + 1]; ++k) {
                    const int i = FCellItems[k];
                    if (!FIsPending[static_cast<std::size_t>(i)] && Holds(i, x, y, grow)) out.push_back(i);
                }
            }
    }
    // A figure spanning several touched cells is found once per cell, so the list is sorted and
    // then reduced by unique.
    std::sort(out.begin(), out.end(), std::greater<>());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
