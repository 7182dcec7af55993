#pragma once
// TArrayRect: the rectangular array tool. The rubber holds P1 the base, P2
// the column step (its X), P3 the row step (its Y), P4 the horizontal extent
// (its X) and P5 the vertical extent (its Y). It draws the two extent lines
// from P1 with a tick at every column and row. The mouse tool appends the
// moved copies of the selection (document/tools/TransformTool.h).

#include "model/figures/DrawObjects.h"

#include <memory>

class TArrayRect : public TFigure {
public:
    using TFigure::TFigure;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    // How many steps of `step` fit into `extent` (both signs ignored), rounded
    // to nearest with halves to even; 0 for a step of 0.
    static double StepCount(double extent, double step);
    // The array the rubber describes: 1 + the column steps, 1 + the row steps.
    int Columns() const;
    int Rows() const;
    double ColumnStep() const { return GetPoint(2).X - GetPoint(1).X; }
    double RowStep() const { return GetPoint(3).Y - GetPoint(1).Y; }

    // Feedback draws at most this many ticks along each extent line.
    static constexpr int kMaxFeedbackTicks = 10000;
    // Half the length of a tick, in millimetres.
    static constexpr double kTickHalf = 3.0;

    QString GetTypeName() const override;
    void GetBounds(double& maxX, double& maxY, double& minX, double& minY) const override;
    void Draw(TFigureEngine& engine, bool grayed) override;
    bool RubberClick(int clickNo, double x, double y) override;
    void RubberMove(int clickNo, double x, double y) override;

private:
    // Points the mouse at (x, y) sets after `clicks` clicks.
    void Track(int clicks, double x, double y);
};
