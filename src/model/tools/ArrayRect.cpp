#include "model/tools/ArrayRect.h"

#include "model/tools/ToolRubber.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kArrayRubberPoints = 5;

// 1 + steps, kept within the integer range.
int CountOf(double steps) {
    if (!(steps >= 0)) return 1;
    return static_cast<int>(std::min(steps, static_cast<double>(INT_MAX - 1))) + 1;
}

} // namespace

const TFigureClass& TArrayRect::StaticClass() {
    static const TFigureClass cls = [] {
        TFigureClass c =
            MakeFigureClass<TArrayRect>(QStringLiteral("TArrayRect"), static_cast<int>(TShapeKind::Custom));
        c.CreateRubber = [](const TFigureClass& rubberClass, double x, double y) {
            return ToolRubber::Make(rubberClass, x, y, kArrayRubberPoints);
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TArrayRect::Class() const {
    return StaticClass();
}

QString TArrayRect::GetTypeName() const {
    return FClassName.mid(1);
}

double TArrayRect::StepCount(double extent, double step) {
    if (step == 0) return 0;
    // nearbyint rounds in the current mode: to nearest, halves to even.
    return std::nearbyint(std::abs(extent) / std::abs(step));
}

int TArrayRect::Columns() const {
    return CountOf(StepCount(GetPoint(4).X - GetPoint(1).X, ColumnStep()));
}

int TArrayRect::Rows() const {
    return CountOf(StepCount(GetPoint(5).Y - GetPoint(1).Y, RowStep()));
}

void TArrayRect::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    PointBounds(1, FPointCount, maxX, maxY, minX, minY);
    // The ticks reach beyond the points.
    maxX += kTickHalf;
    maxY += kTickHalf;
    minX -= kTickHalf;
    minY -= kTickHalf;
}

void TArrayRect::Draw(TFigureEngine& engine, bool) {
    const TDoublePoint p1 = GetPoint(1);
    const double extentX = GetPoint(4).X;
    const double extentY = GetPoint(5).Y;
    ToolRubber::DrawLine(engine, p1, DoublePoint(extentX, p1.Y), TPenStyle::psSolid);
    ToolRubber::DrawLine(engine, p1, DoublePoint(p1.X, extentY), TPenStyle::psSolid);
    const double dx = ColumnStep();
    if (dx != 0) {
        const double n = std::min(StepCount(extentX - p1.X, dx), static_cast<double>(kMaxFeedbackTicks));
        for (int i = 1; i <= static_cast<int>(n); ++i) {
            const double x = p1.X + i * dx;
            ToolRubber::DrawLine(engine, DoublePoint(x, p1.Y - kTickHalf), DoublePoint(x, p1.Y + kTickHalf),
                                 TPenStyle::psSolid);
        }
    }
    const double dy = RowStep();
    if (dy != 0) {
        const double m = std::min(StepCount(extentY - p1.Y, dy), static_cast<double>(kMaxFeedbackTicks));
        for (int i = 1; i <= static_cast<int>(m); ++i) {
            const double y = p1.Y + i * dy;
            ToolRubber::DrawLine(engine, DoublePoint(p1.X - kTickHalf, y), DoublePoint(p1.X + kTickHalf, y),
                                 TPenStyle::psSolid);
        }
    }
}

void TArrayRect::Track(int clicks, double x, double y) {
    const TDoublePoint p = DoublePoint(x, y);
    switch (clicks) {
    case 1:
        SetPoint(2, p);
        SetPoint(4, p);
        break;
    case 2:
        SetPoint(3, p);
        SetPoint(5, p);
        break;
    case 3:
        SetPoint(4, p);
        break;
    case 4:
        SetPoint(5, p);
        break;
    default:
        return;
    }
    FreeRegion();
}

void TArrayRect::RubberMove(int clickNo, double x, double y) {
    Track(clickNo, x, y);
}

bool TArrayRect::RubberClick(int clickNo, double x, double y) {
    if (clickNo < 2 || clickNo > kArrayRubberPoints) return false;
    // Click n places what the mouse moved after click n − 1.
    Track(clickNo - 1, x, y);
    return clickNo == kArrayRubberPoints;
}
