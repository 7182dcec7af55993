#pragma once
// The two-point transform tools. Their rubbers hold P1 and P2 and draw one
// dashed XOR line between them; the mouse tool (document/tools/
// TransformTool.h) performs the operation on the selection, no figure is
// created.
//   TMove               moves the selection by P2 − P1
//   TDuplicate          appends moved copies
//   TDuplicateAsBezier  appends moved Bézier outlines
//   TMirror             mirrors about the axis P1–P2 (copies with Shift held
//                       at the last press); FStraight snaps the axis
//   TKnife              cuts the selection along P1–P2; its rubber is a TMirror

#include "model/figures/DrawObjects.h"

#include <memory>

class TMove : public TFigure {
public:
    using TFigure::TFigure;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    QString GetTypeName() const override;
    void GetBounds(double& maxX, double& maxY, double& minX, double& minY) const override;
    void Draw(TFigureEngine& engine, bool grayed) override;
    bool RubberClick(int clickNo, double x, double y) override;
    void RubberMove(int clickNo, double x, double y) override;

protected:
    // A rubber of the class with P1 and P2 at (x, y).
    static std::unique_ptr<TFigure> CreateMoveRubber(const TFigureClass& cls, double x, double y);
    // Where the rubber's second point goes for the mouse at (x, y).
    virtual TDoublePoint TrackPoint(double x, double y) const;
};

class TDuplicate : public TMove {
public:
    using TMove::TMove;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;
};

class TDuplicateAsBezier : public TMove {
public:
    using TMove::TMove;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;
};

class TMirror : public TMove {
public:
    using TMove::TMove;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    // Snap the axis to horizontal or vertical (the mouse tool copies the
    // control's MirrorStraight setting here for the mirror tool only).
    bool FStraight = false;

protected:
    // With FStraight, (x, P1.Y) when the horizontal distance from P1 is the
    // larger, else (P1.X, y).
    TDoublePoint TrackPoint(double x, double y) const override;
};

class TKnife : public TMove {
public:
    using TMove::TMove;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;
};
