#include "model/dimensions/OwnedDimensions.h"

#include "model/dimensions/ArcDimLine.h"
#include "model/dimensions/LinearDimLines.h"
#include "model/figures/FigureConstants.h"
#include "model/geometry/Geometry.h"

#include <cmath>
#include <numbers>

using namespace FigureValues;

namespace {
// How far an owned dimension line lies from what it measures.
constexpr double kDimensionOffset = 6;
// How far a line's construction segment is moved sideways.
constexpr double kSideShift = 5;
// An arc's angle dimension lies outside the arc by this much; its guides.
constexpr double kArcOffset = 6;
constexpr double kArcGuideLength = 5.5;
} // namespace

std::unique_ptr<TFigure> MakeAlignedDimension(TFigureDocument* document, const TDoublePoint& a,
                                              const TDoublePoint& b, const TDoublePoint& c, const TDoublePoint& d) {
    std::unique_ptr<TADimLine> dimension = As<TADimLine>(NewFigure(TADimLine::StaticClass(), nullptr, document, true));
    const TDoublePoint middle = MidPoint(a, b);
    const TDoublePoint away = MidPoint(c, d);
    TDoublePoint line = PointAtDistance(middle, away, true, -kDimensionOffset);
    if (SamePoint(middle, away)) {
        // No side to stay away from (a side of a rectangle without width):
        // the left of a→b, or above a point.
        const double length = std::hypot(b.X - a.X, b.Y - a.Y);
        if (length > 0 && std::isfinite(length))
            line = DoublePoint(middle.X - (b.Y - a.Y) / length * kDimensionOffset,
                               middle.Y + (b.X - a.X) / length * kDimensionOffset);
        else
            line = DoublePoint(middle.X, middle.Y + kDimensionOffset);
    }
    dimension->SetPoint(1, a);
    dimension->SetPoint(2, b);
    dimension->SetPoint(3, line);
    dimension->FOrgPoints = dimension->FPoints;
    return dimension;
}

std::unique_ptr<TFigure> MakeSegmentDimension(TFigureDocument* document, const TDoublePoint& a,
                                              const TDoublePoint& b) {
    // b turned about a onto the horizontal, both shifted by +5 in Y, turned back.
    const double angle = AngleOf(a, b);
    const TDoublePoint shift = RotatePoint(DoublePoint(0, 0), DoublePoint(0, kSideShift), angle);
    return MakeAlignedDimension(document, a, b, OffsetXY(a, shift.X, shift.Y), OffsetXY(b, shift.X, shift.Y));
}

std::unique_ptr<TFigure> MakeDiameterDimension(TFigureDocument* document, const TDoublePoint& centre, double radius) {
    std::unique_ptr<TCDimLine> dimension = As<TCDimLine>(NewFigure(TCDimLine::StaticClass(), nullptr, document, true));
    const double r = std::abs(radius);
    const double turn = -std::numbers::pi / 4;
    dimension->SetPoint(1, RotatePoint(centre, DoublePoint(centre.X - r, centre.Y), turn));
    dimension->SetPoint(2, RotatePoint(centre, DoublePoint(centre.X + r, centre.Y), turn));
    dimension->SetPoint(3, centre);
    dimension->FOrgPoints = dimension->FPoints;
    dimension->FAlwaysHorizontal = false;
    return dimension;
}

std::unique_ptr<TFigure> MakeAngleDimension(TFigureDocument* document, const TDoublePoint& centre, double radius,
                                            double startAngle, double endAngle) {
    std::unique_ptr<TArcDimLine> dimension =
        As<TArcDimLine>(NewFigure(TArcDimLine::StaticClass(), nullptr, document, true));
    dimension->SetArc(centre, std::abs(radius) + kArcOffset, startAngle, endAngle);
    dimension->FOrgPoints = dimension->FPoints;
    dimension->FGuideLength = kArcGuideLength;
    return dimension;
}

QString DimensionTextOf(const TFigure& figure) {
    if (const auto* line = dynamic_cast<const TDimLine*>(&figure)) return line->DimensionText();
    if (const auto* arc = dynamic_cast<const TArcDimLine*>(&figure)) return arc->DimensionText();
    return QString();
}
