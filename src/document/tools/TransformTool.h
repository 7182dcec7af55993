#pragma once
// TTransformTool: the transform tools (move, copy, copy as Bézier outline,
// mirror, knife, rotate, polar and rectangular array). They take their
// clicks as the figure tool does, with the class's rubber (model/tools) as
// feedback only; the complete rubber becomes a TTransformOp, which the tool
// performs on the drawing's selection through the drawing's own editing
// operation (one undo step each). No figure is created.

#include "document/tools/FigureTool.h"

class TDrawingDocument;

// What a complete transform rubber asks of the selection.
struct TTransformOp {
    enum class TKind { Move, Duplicate, DuplicateAsBezier, Rotate, Mirror, Knife, ArrayPolar, ArrayRect };
    TKind Kind = TKind::Move;
    // Move and the copies: the offset; the rectangular array: the column
    // step (X) and the row step (Y).
    TDoublePoint Offset;
    // Mirror and knife: the line P1–P2; rotate and polar array: P1 the centre.
    TDoublePoint P1;
    TDoublePoint P2;
    // Rotate and polar array, in radians, counter-clockwise positive.
    double Angle = 0;
    int Columns = 1;
    int Rows = 1;
    // Mirror: mirror copies and keep the originals.
    bool Copy = false;
};

// True for the classes of the transform tools.
bool IsTransformClass(const TFigureClass* cls);
// The operation a complete rubber of a transform class describes; none for
// other classes, without a rubber, and for a polar array without an angle
// (both directions on one ray). `copy` is the mirror's Shift.
std::optional<TTransformOp> TransformOpOf(const TFigureClass& cls, const TFigure* rubber, bool copy);
// Performs the operation on the drawing's selection.
void ApplyTransformOp(TDrawingDocument& drawing, const TTransformOp& op);

class TTransformTool : public TFigureTool {
public:
    using TFigureTool::TFigureTool;

    std::optional<double> RotationDegrees() const override;

protected:
    // The mirror tool's axis snaps when the control says so.
    void PrepareRubber(TFigure& rubber) const override;
    // Mirrors copy when Shift was held at the last press.
    std::unique_ptr<TFigure> Commit(const TFigureClass& cls, TFigure& rubber) override;
};
