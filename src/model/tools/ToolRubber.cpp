#include "model/tools/ToolRubber.h"

#include "model/figures/FigureEngine.h"

namespace ToolRubber {

std::unique_ptr<TFigure> Make(const TFigureClass& cls, double x, double y, int points) {
    std::unique_ptr<TFigure> rubber = NewFigure(cls, nullptr, nullptr, false);
    if (!rubber) return nullptr;
    rubber->SetPointCount(points);
    for (int i = 1; i <= points; ++i)
        rubber->SetPoint(i, DoublePoint(x, y));
    rubber->FPenWidth = 1;
    rubber->FPenColor = kGreen;
    rubber->FPenStyle = static_cast<int>(TPenStyle::psDash);
    rubber->FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
    rubber->FRowStyle = static_cast<std::uint8_t>(TRowStyle::rsNone);
    return rubber;
}

void DrawLine(TFigureEngine& engine, const TDoublePoint& a, const TDoublePoint& b, TPenStyle style) {
    engine.SetPenMode(TPenMode::pmXor);
    engine.DrawRowEnds(kGreen, 1, 0, 0, TRowStyle::rsNone, style, b, a);
}

TDoublePoint Offset(const TFigure& rubber) {
    const TDoublePoint a = rubber.GetPoint(1);
    const TDoublePoint b = rubber.GetPoint(2);
    return DoublePoint(b.X - a.X, b.Y - a.Y);
}

} // namespace ToolRubber
