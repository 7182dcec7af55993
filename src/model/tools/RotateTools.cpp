#include "model/tools/RotateTools.h"

#include "model/geometry/Geometry.h"
#include "model/tools/ToolRubber.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kRotateRubberPoints = 3;

// An angle of [0, 2π) brought into (−π, π].
double Signed(double angle) {
    return angle > std::numbers::pi ? angle - 2 * std::numbers::pi : angle;
}

} // namespace

// --- TRotate ---

std::unique_ptr<TFigure> TRotate::CreateRotateRubber(const TFigureClass& cls, double x, double y) {
    return ToolRubber::Make(cls, x, y, kRotateRubberPoints);
}

const TFigureClass& TRotate::StaticClass() {
    static const TFigureClass cls = [] {
        TFigureClass c =
            MakeFigureClass<TRotate>(QStringLiteral("TRotate"), static_cast<int>(TShapeKind::Custom));
        c.CreateRubber = &TRotate::CreateRotateRubber;
        return c;
    }();
    return cls;
}

const TFigureClass& TRotate::Class() const {
    return StaticClass();
}

double TRotate::AngleBetween(const TDoublePoint& centre, const TDoublePoint& from, const TDoublePoint& to) {
    return Signed(AngleOf(centre, to)) - Signed(AngleOf(centre, from));
}

double TRotate::GetAngle() const {
    return AngleBetween(GetPoint(1), GetPoint(2), GetPoint(3));
}

QString TRotate::GetTypeName() const {
    return FClassName.mid(1);
}

void TRotate::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    PointBounds(1, FPointCount, maxX, maxY, minX, minY);
}

void TRotate::Draw(TFigureEngine& engine, bool) {
    ToolRubber::DrawLine(engine, GetPoint(1), GetPoint(2), TPenStyle::psDash);
    ToolRubber::DrawLine(engine, GetPoint(1), GetPoint(3), TPenStyle::psDash);
}

void TRotate::RubberMove(int clickNo, double x, double y) {
    if (clickNo == 1)
        SetPoint(2, DoublePoint(x, y));
    else if (clickNo == 2)
        SetPoint(3, DoublePoint(x, y));
    else
        return;
    FreeRegion();
}

bool TRotate::RubberClick(int clickNo, double x, double y) {
    if (clickNo == 2)
        SetPoint(2, DoublePoint(x, y));
    else if (clickNo == 3)
        SetPoint(3, DoublePoint(x, y));
    else
        return false;
    FreeRegion();
    return clickNo == 3;
}

// --- TArrayPol ---

const TFigureClass& TArrayPol::StaticClass() {
    static const TFigureClass cls = [] {
        TFigureClass c =
            MakeFigureClass<TArrayPol>(QStringLiteral("TArrayPol"), static_cast<int>(TShapeKind::Custom));
        c.CreateRubber = &TRotate::CreateRotateRubber;
        return c;
    }();
    return cls;
}

const TFigureClass& TArrayPol::Class() const {
    return StaticClass();
}
