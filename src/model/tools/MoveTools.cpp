#include "model/tools/MoveTools.h"

#include "model/tools/ToolRubber.h"

#include <cmath>

namespace {

constexpr int kMoveRubberPoints = 2;

// The class entry of a two-point tool with its rubber. The tools have no
// commit of their own: the mouse tool performs their operation.
template <typename T>
TFigureClass MoveToolClass(const char* name, TFigureClass::TCreateRubber createRubber) {
    TFigureClass c = MakeFigureClass<T>(QString::fromLatin1(name), static_cast<int>(TShapeKind::Custom));
    c.CreateRubber = createRubber;
    return c;
}

} // namespace

// --- TMove ---

std::unique_ptr<TFigure> TMove::CreateMoveRubber(const TFigureClass& cls, double x, double y) {
    return ToolRubber::Make(cls, x, y, kMoveRubberPoints);
}

const TFigureClass& TMove::StaticClass() {
    static const TFigureClass cls = MoveToolClass<TMove>("TMove", &TMove::CreateMoveRubber);
    return cls;
}

const TFigureClass& TMove::Class() const {
    return StaticClass();
}

QString TMove::GetTypeName() const {
    return FClassName.mid(1);
}

void TMove::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    PointBounds(1, FPointCount, maxX, maxY, minX, minY);
}

void TMove::Draw(TFigureEngine& engine, bool) {
    ToolRubber::DrawLine(engine, GetPoint(1), GetPoint(2), TPenStyle::psDash);
}

TDoublePoint TMove::TrackPoint(double x, double y) const {
    return DoublePoint(x, y);
}

void TMove::RubberMove(int clickNo, double x, double y) {
    if (clickNo != 1) return;
    SetPoint(2, TrackPoint(x, y));
    FreeRegion();
}

bool TMove::RubberClick(int clickNo, double x, double y) {
    if (clickNo != 2) return false;
    SetPoint(2, TrackPoint(x, y));
    FreeRegion();
    return true;
}

// --- TDuplicate, TDuplicateAsBezier ---

const TFigureClass& TDuplicate::StaticClass() {
    static const TFigureClass cls = MoveToolClass<TDuplicate>("TDuplicate", &TMove::CreateMoveRubber);
    return cls;
}

const TFigureClass& TDuplicate::Class() const {
    return StaticClass();
}

const TFigureClass& TDuplicateAsBezier::StaticClass() {
    static const TFigureClass cls = MoveToolClass<TDuplicateAsBezier>("TDuplicateAsBezier", &TMove::CreateMoveRubber);
    return cls;
}

const TFigureClass& TDuplicateAsBezier::Class() const {
    return StaticClass();
}

// --- TMirror ---

const TFigureClass& TMirror::StaticClass() {
    static const TFigureClass cls = MoveToolClass<TMirror>("TMirror", &TMove::CreateMoveRubber);
    return cls;
}

const TFigureClass& TMirror::Class() const {
    return StaticClass();
}

TDoublePoint TMirror::TrackPoint(double x, double y) const {
    if (!FStraight) return DoublePoint(x, y);
    const TDoublePoint p1 = GetPoint(1);
    if (std::abs(x - p1.X) > std::abs(y - p1.Y)) return DoublePoint(x, p1.Y);
    return DoublePoint(p1.X, y);
}

// --- TKnife ---

const TFigureClass& TKnife::StaticClass() {
    static const TFigureClass cls = MoveToolClass<TKnife>(
        "TKnife",
        // The cutting line is given with a mirror rubber.
        [](const TFigureClass&, double x, double y) {
            return ToolRubber::Make(TMirror::StaticClass(), x, y, kMoveRubberPoints);
        });
    return cls;
}

const TFigureClass& TKnife::Class() const {
    return StaticClass();
}
