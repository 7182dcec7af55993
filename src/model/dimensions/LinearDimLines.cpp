/*
 * Implements the four straight dimension kinds on top of TDimLine. Each registers a figure class
 * whose rubber and commit hooks go to the class's own CreateDimensionRubber and CommitDimension.
 * Each measures P1–P2 in its own way and places the dimension-line point P3 from a point the user
 * gives. PointOnBisector and UnitNormal hold the geometry shared by the aligned and diameter
 * kinds. TADimLine also keeps P3 at the same signed distance from P1–P2 when a measured point
 * moves.
 */
#include "model/dimensions/LinearDimLines.h"

#include "model/geometry/Geometry.h"

#include <cmath>

namespace {
// Builds the class record shared by the four kinds; the commit hook passes T::StaticClass(), so
// the committed figure gets T's class.
template <typename T> TFigureClass DimensionClass(const QString& name) {
    TFigureClass c = MakeFigureClass<T>(name, static_cast<int>(TShapeKind::Custom));
    c.CreateRubber = [](const TFigureClass& cls, double x, double y) { return T::CreateDimensionRubber(cls, x, y); };
    c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) {
        return T::CommitDimension(T::StaticClass(), document, layer, rubber);
    };
    return c;
}

// The unit normal of a→b (turned a quarter counter-clockwise); false for a
// segment without length.
bool UnitNormal(const TDoublePoint& a, const TDoublePoint& b, double& nx, double& ny) {
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double length = std::hypot(dx, dy);
    // !(length > 0) also catches NaN, so the division below never runs with a zero or NaN length.
    if (!(length > 0) || !std::isfinite(length)) return false;
    // For a→b = (3, 4) the normal is (−0.8, 0.6).
    nx = -dy / length;
    ny = dx / length;
    return true;
}
} // namespace

TDoublePoint PointOnBisector(const TDoublePoint& a, const TDoublePoint& b, const TDoublePoint& through) {
    double nx = 0, ny = 0;
    if (!UnitNormal(a, b, nx, ny)) return through;
    const TDoublePoint m = MidPoint(a, b);
    // Projects through−m onto the normal, so only the sideways distance is kept and the part along
    // a–b is dropped. Example: a (0,0), b (4,0), through (1,3) give m (2,0), normal (0,1), offset
    // 3 and the result (2,3).
    const double offset = (through.X - m.X) * nx + (through.Y - m.Y) * ny;
    return DoublePoint(m.X + offset * nx, m.Y + offset * ny);
}

// --- THDimLine ---

const TFigureClass& THDimLine::StaticClass() {
    static const TFigureClass cls = DimensionClass<THDimLine>(QStringLiteral("THDimLine"));
    return cls;
}
const TFigureClass& THDimLine::Class() const { return StaticClass(); }
QString THDimLine::GetTypeName() const { return QStringLiteral("HDimLine"); }
// Only the X difference counts; the Y values of the points are ignored.
double THDimLine::MeasuredLength() const { return std::abs(GetPoint(1).X - GetPoint(2).X); }

void THDimLine::PlaceLinePoint(const TDoublePoint& through) {
    // P3's X is fixed at the middle, so only its height follows the pointer.
    SetPoint(3, DoublePoint((GetPoint(1).X + GetPoint(2).X) / 2, through.Y));
}

// --- TVDimLine ---

const TFigureClass& TVDimLine::StaticClass() {
    static const TFigureClass cls = DimensionClass<TVDimLine>(QStringLiteral("TVDimLine"));
    return cls;
}
const TFigureClass& TVDimLine::Class() const { return StaticClass(); }
QString TVDimLine::GetTypeName() const { return QStringLiteral("VDimLine"); }
// Only the Y difference counts; the X values of the points are ignored.
double TVDimLine::MeasuredLength() const { return std::abs(GetPoint(1).Y - GetPoint(2).Y); }

void TVDimLine::PlaceLinePoint(const TDoublePoint& through) {
    // P3's Y is fixed at the middle, so only its X follows the pointer.
    SetPoint(3, DoublePoint(through.X, (GetPoint(1).Y + GetPoint(2).Y) / 2));
}

// --- TADimLine ---

const TFigureClass& TADimLine::StaticClass() {
    static const TFigureClass cls = DimensionClass<TADimLine>(QStringLiteral("TADimLine"));
    return cls;
}
const TFigureClass& TADimLine::Class() const { return StaticClass(); }
QString TADimLine::GetTypeName() const { return QStringLiteral("ADimLine"); }
double TADimLine::MeasuredLength() const { return Distance(GetPoint(1), GetPoint(2), true); }

void TADimLine::PlaceLinePoint(const TDoublePoint& through) {
    SetPoint(3, PointOnBisector(GetPoint(1), GetPoint(2), through));
}

void TADimLine::MovePoint(int index, const TDoublePoint& p) {
    // Moving P3 or any other index keeps TDimLine's behaviour.
    if (index != 1 && index != 2) {
        TDimLine::MovePoint(index, p);
        return;
    }
    // The signed distance of the dimension line from the measured points.
    double nx = 0, ny = 0;
    const TDoublePoint m = MidPoint(GetPoint(1), GetPoint(2));
    const TDoublePoint q = GetPoint(3);
    const bool hadDirection = UnitNormal(GetPoint(1), GetPoint(2), nx, ny);
    // The signed distance of P3 from the middle, measured along the normal before the move; 0 when
    // P1 and P2 coincide.
    const double offset = hadDirection ? (q.X - m.X) * nx + (q.Y - m.Y) * ny : 0;
    SetPoint(index, p);
    double mx = 0, my = 0;
    // After the move, P3 is rebuilt at the same signed distance on the new normal, so the
    // dimension line turns with P1–P2. Example: with offset 6 and points now at (0,0) and (0,4),
    // the normal is (−1,0) and P3 becomes (−6,2).
    if (hadDirection && UnitNormal(GetPoint(1), GetPoint(2), mx, my)) {
        const TDoublePoint middle = MidPoint(GetPoint(1), GetPoint(2));
        SetPoint(3, DoublePoint(middle.X + offset * mx, middle.Y + offset * my));
    } else {
        // When the points coincide before or after the move there is no direction, so P3 is placed
        // from its old position instead.
        PlaceLinePoint(q);
    }
}

// --- TCDimLine ---

const TFigureClass& TCDimLine::StaticClass() {
    static const TFigureClass cls = DimensionClass<TCDimLine>(QStringLiteral("TCDimLine"));
    return cls;
}
const TFigureClass& TCDimLine::Class() const { return StaticClass(); }
QString TCDimLine::GetTypeName() const { return QStringLiteral("CDimLine"); }
double TCDimLine::MeasuredLength() const { return Distance(GetPoint(1), GetPoint(2), true); }

void TCDimLine::Initialize() {
    TDimLine::Initialize();
    // Set after the base call, so these values win over whatever the base set.
    FPointCount = 2;
    // The prefix makes an automatic text read as "Ø" followed by the value.
    FPrefix = QStringLiteral("Ø");
    FAlwaysHorizontal = true;
}

void TCDimLine::PlaceLinePoint(const TDoublePoint& through) {
    SetPoint(3, PointOnBisector(GetPoint(1), GetPoint(2), through));
}

// The dimension line runs through the middle of P1–P2, whatever P3 holds.
TDoublePoint TCDimLine::LinePoint() const { return MidPoint(GetPoint(1), GetPoint(2)); }

bool TCDimLine::RubberClick(int clickNo, double x, double y) {
    const TDoublePoint p = DoublePoint(x, y);
    // The first click sets P1. The second and any later click set both P2 and P3, so P3 lands on
    // P2.
    if (clickNo == 1) {
        SetPoint(1, p);
    } else if (clickNo >= 2) {
        SetPoint(2, p);
        SetPoint(3, p);
    }
    // The old hit region no longer fits the moved points.
    FreeRegion();
    // True from the second click on, which ends the rubber band.
    return clickNo >= 2;
}
