#pragma once
// The large drawings of the export benchmarks: 100,000 figures (lines,
// Bézier polylines, circles, arcs and texts, or lines only) on a 1,000 mm
// square page, made of moved clones of a 1,000-figure template built through
// the document's creation operations. KELDRA_BENCH_FIGURES changes the count
// (a multiple of 1,000).
#include "document/VXDrawing.h"
#include "model/figures/Polyline.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <numbers>
#include <random>

namespace benchdrawing {

inline int FigureCount() {
    const int wanted = qEnvironmentVariableIntValue("KELDRA_BENCH_FIGURES");
    return std::max(1'000, wanted > 0 ? wanted : 100'000);
}

constexpr double kPage = 1000.0; // mm, square page
constexpr int kTemplateFigures = 1'000;

struct TMix {
    bool LinesOnly = false;
    // Lines in seven colours instead of black.
    bool ColouredLines = false;
};

// A new drawing, locked while it is filled and sized 1200 × 900 pixels.
inline TVXDrawing* MakeDrawing(TMix mix) {
    auto* target = new TVXDrawing;
    target->SetLocked(true);
    target->SetWorkWidth(kPage);
    target->SetWorkHeight(kPage);
    TVXDrawing& d = *new TVXDrawing; // the template lives as long as the drawing
    d.SetLocked(true);
    d.SetWorkWidth(kPage);
    d.SetWorkHeight(kPage);
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> pos(20, kPage - 20);
    std::uniform_real_distribution<double> size(1, 8);
    for (int i = 0; i < kTemplateFigures; ++i) {
        const double x = pos(random);
        const double y = pos(random);
        const double s = size(random);
        switch (mix.LinesOnly ? 0 : i % 5) {
        case 0:
            d.Line(0, x, y, x + s, y + s / 2, 1, 0, mix.ColouredLines ? static_cast<TColor>(i % 7) * 0x203040 : 0,
                   0, false);
            break;
        case 1: {
            const TDoublePointArr pts{DoublePoint(x, y), DoublePoint(x + s, y - s), DoublePoint(x + 2 * s, y + s),
                                      DoublePoint(x + 3 * s, y)};
            d.AddFigure(TPolyline::CreateBezierPolyline(pts, 1, &d, true, d.LayerAt(0), false, TRowStyle::rsNone, 0,
                                                        1, 0, 0),
                        false, TInsertReason::irCreate, kNoUndoStep);
            break;
        }
        case 2: d.DrawCircle(0, x, y, s, 1, 0, 0, 1, 0, false); break;
        case 3: d.Arc(0, x, y, s, 0, std::numbers::pi / 2, 1, 0, 0, 1, 0, 0, false); break;
        default:
            d.TextOut(0, x, y, 0, 3, 0, QStringLiteral("T%1").arg(i), QStringLiteral("Arial"), 0, 0, false);
            break;
        }
    }
    std::uniform_real_distribution<double> shift(-15, 15);
    for (int copy = 0; copy < FigureCount() / kTemplateFigures; ++copy) {
        const double dx = copy == 0 ? 0.0 : shift(random);
        const double dy = copy == 0 ? 0.0 : shift(random);
        for (int i = 0; i < kTemplateFigures; ++i) {
            std::unique_ptr<TFigure> clone = d.GetFigure(i)->Clone();
            clone->FDrawing = target;
            clone->FLayer = target->LayerAt(0);
            clone->MakeUniqueName();
            clone->Move(dx, dy);
            target->AddFigure(std::move(clone), false, TInsertReason::irCreate, kNoUndoStep);
        }
    }
    target->SetLocked(false);
    target->resize(1200, 900);
    return target;
}

} // namespace benchdrawing
