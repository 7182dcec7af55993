// The selection operations as the transform tools reach them through the
// figures' view of the document.
#include "document/DrawingDocument.h"

// Each Tool* method here forwards its arguments unchanged to the matching selection operation, so
// changing an operation changes what the transform tools do too.
void TDrawingDocument::ToolMoveSelection(double dx, double dy) {
    MoveSelection(dx, dy);
}

void TDrawingDocument::ToolDuplicateSelection(double dx, double dy) {
    DuplicateSelection(dx, dy);
}

void TDrawingDocument::ToolDuplicateSelectionAsBezier(double dx, double dy) {
    DuplicateSelectionAsBezier(dx, dy);
}

void TDrawingDocument::ToolRotateSelection(const TDoublePoint& centre, double angle) {
    RotateSelection(centre, angle);
}

void TDrawingDocument::ToolMirrorSelection(const TDoublePoint& p1, const TDoublePoint& p2, bool copy) {
    MirrorSelection(p1, p2, copy);
}

void TDrawingDocument::ToolKnifeSelection(const TDoublePoint& p1, const TDoublePoint& p2) {
    KnifeSelection(p1, p2);
}

void TDrawingDocument::ToolArrayPolarSelection(const TDoublePoint& centre, double angle) {
    ArrayPolarSelection(centre, angle);
}

// This entry point does no checking of its own on columns, rows or offsets; they reach
// ArrayRectSelection as given.
void TDrawingDocument::ToolArrayRectSelection(int columns, int rows, double dx, double dy) {
    ArrayRectSelection(columns, rows, dx, dy);
}
