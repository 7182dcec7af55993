// The dimensions lines, polylines, rectangles, circles and arcs build for
// themselves (CreateDimensions).
#include "model/dimensions/OwnedDimensions.h"
#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/Line.h"
#include "model/figures/Polyline.h"
#include "model/figures/Rectangle.h"

void TLine::CreateDimensions() {
    TFigure::CreateDimensions();
    // One aligned dimension for the line, on the side opposite the sideways shift that
    // MakeSegmentDimension applies.
    FDimensions.push_back(MakeSegmentDimension(FDrawing, GetPoint(1), GetPoint(2)));
}

void TPolyline::CreateDimensions() {
    TFigure::CreateDimensions();
    // Segments are synced first, so Seg(i) matches the current nodes.
    SyncSegments();
    const int drawn = DrawnSegmentCount();
    // The loop stops at the first invalid segment, so later segments get no dimension even when
    // they are flagged.
    for (int i = 1; i <= drawn && ValidSegment(i); ++i)
        if (Seg(i).HasDimension) FDimensions.push_back(MakeSegmentDimension(FDrawing, Node(i), Node(i + 1)));
}

void TRectangle::CreateDimensions() {
    TFigure::CreateDimensions();
    const TDoublePoint p1 = GetCorner1(), p2 = GetCorner2(), p3 = GetCorner3(), p4 = GetCorner4();
    // Each flagged side, measured against the opposite side so that the
    // dimension lies outside.
    if (FDimSide14) FDimensions.push_back(MakeAlignedDimension(FDrawing, p1, p4, p2, p3));
    // Each call passes the opposite side as c–d (side 3–2 against 4–1, for example), which pushes
    // the dimension away from the rectangle.
    if (FDimSide32) FDimensions.push_back(MakeAlignedDimension(FDrawing, p3, p2, p4, p1));
    if (FDimSide12) FDimensions.push_back(MakeAlignedDimension(FDrawing, p1, p2, p4, p3));
    if (FDimSide34) FDimensions.push_back(MakeAlignedDimension(FDrawing, p3, p4, p2, p1));
}

void TCircle::CreateDimensions() {
    TFigure::CreateDimensions();
    // MakeDiameterDimension turns the diameter by −π/4 about the centre.
    FDimensions.push_back(MakeDiameterDimension(FDrawing, Centre(), FRadius));
}

void TArc::CreateDimensions() {
    TFigure::CreateDimensions();
    FDimensions.push_back(MakeAngleDimension(FDrawing, Centre(), FRadius, FStartAngle, FEndAngle));
}
