// The selection operations as the transform tools reach them through the
// figures' view of the document.
#include "document/VXDrawing.h"

// Each Tool method hands its arguments unchanged to the document's selection operation of the same
// kind.
void TVXDrawing::ToolMoveSelection(double dx, double dy) {
    MoveSelection(dx, dy);
}

void TVXDrawing::ToolDuplicateSelection(double dx, double dy) {
    DuplicateSelection(dx, dy);
}

void TVXDrawing::ToolDuplicateSelectionAsBezier(double dx, double dy) {
    DuplicateSelectionAsBezier(dx, dy);
}

void TVXDrawing::ToolRotateSelection(const TDoublePoint& centre, double angle) {
    RotateSelection(centre, angle);
}

void TVXDrawing::ToolMirrorSelection(const TDoublePoint& p1, const TDoublePoint& p2, bool copy) {
    MirrorSelection(p1, p2, copy);
}

void TVXDrawing::ToolKnifeSelection(const TDoublePoint& p1, const TDoublePoint& p2) {
    KnifeSelection(p1, p2);
}

void TVXDrawing::ToolArrayPolarSelection(const TDoublePoint& centre, double angle) {
    ArrayPolarSelection(centre, angle);
}

// Columns, rows and offsets are passed on as given; no count is checked here.
void TVXDrawing::ToolArrayRectSelection(int columns, int rows, double dx, double dy) {
    ArrayRectSelection(columns, rows, dx, dy);
}
