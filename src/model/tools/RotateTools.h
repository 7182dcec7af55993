#pragma once
// The three-point transform tools: P1 the centre, P2 the reference direction,
// P3 the target direction. The rubber draws two dashed XOR lines, P1–P2 and
// P1–P3. The tools turn the selection (TRotate) or append turned copies
// round the full circle (TArrayPol) by GetAngle; the mouse tool
// (document/tools/TransformTool.h) performs that.

#include "model/figures/DrawObjects.h"

#include <memory>

class TRotate : public TFigure {
public:
    using TFigure::TFigure;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    // The angle from the direction P1→P2 to P1→P3 in radians, counter-clockwise
    // positive: both directions are taken in (−π, π] before subtracting.
    virtual double GetAngle() const;
    static double AngleBetween(const TDoublePoint& centre, const TDoublePoint& from, const TDoublePoint& to);

    QString GetTypeName() const override;
    void GetBounds(double& maxX, double& maxY, double& minX, double& minY) const override;
    void Draw(TFigureEngine& engine, bool grayed) override;
    bool RubberClick(int clickNo, double x, double y) override;
    void RubberMove(int clickNo, double x, double y) override;

protected:
    static std::unique_ptr<TFigure> CreateRotateRubber(const TFigureClass& cls, double x, double y);
};

class TArrayPol : public TRotate {
public:
    using TRotate::TRotate;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;
};
