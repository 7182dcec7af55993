// Operations on one figure by handle, vxFigureTestPoint …
// vxFigureLoadBitmapFromFile, and the device positions vxGetDCPoint and
// vxGetDCLen.
//
// An operation that changes a figure runs as one modify step of the drawing
// (kept only when the figure's record changed), and the drawing repaints.
#include "document/Vexal.h"
#include "model/figures/Arc.h"
#include "model/figures/Polyline.h"
#include "model/pictures/BMPObject.h"
#include "plugins/PluginHost.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace PluginHost;

// Shared with the getters and setters (VxFigures.cpp).
namespace VxFigureEdit {
bool Change(TVexal& c, TFigure* figure, const std::function<void()>& change, bool notify);
std::int32_t Pixel(double value);
} // namespace VxFigureEdit

namespace {

TDoublePoint VxOpsPoint(const VXPOINT& p) { return DoublePoint(p.X, p.Y); }

// The common frame of an operation: a live figure of class T, then the change
// as one modify step.
template <class T, class F> void VxOpsChange(VXFIGURE handle, F&& change) {
    Run([&](TVexal& c) {
        T* figure = FigureAs<T>(handle);
        if (!figure) return;
        VxFigureEdit::Change(c, figure, [&] { change(*figure); }, false);
    });
}

bool VxOpsFinite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

} // namespace

extern "C" {

// --- tests ---

unsigned char vxFigureTestPoint(VXFIGURE figure, const VXPOINT2 *point) {
    if (!point) return 0;
    return Guard<unsigned char>(0, [&](TVexal&) {
        TFigure* f = Figure(figure);
        return AsBool(f && f->HitTest(point->X, point->Y));
    });
}

// Whether the figure's bounds lie wholly inside the rectangle (the test of
// selecting by area).
unsigned char vxFigureTestRect(VXFIGURE figure, const VXRECT *rect) {
    if (!rect) return 0;
    return Guard<unsigned char>(0, [&](TVexal&) {
        const TFigure* f = Figure(figure);
        return AsBool(f && f->TouchesRectStrict(TDoubleRect{rect->Left, rect->Top, rect->Right, rect->Bottom}));
    });
}

// --- selection and editing: figures of the drawing's list only ---

void vxFigureSelect(VXFIGURE figure) {
    Run([&](TVexal& c) {
        if (TFigure* f = Figure(figure)) c.SelectFigure(f);
    });
}

void vxFigureSelectAsRotate(VXFIGURE figure) {
    Run([&](TVexal& c) {
        TFigure* f = Figure(figure);
        if (f && c.IndexOfFigure(f) >= 0) f->SelectAsRotate();
    });
}

void vxFigureDeSelect(VXFIGURE figure) {
    Run([&](TVexal& c) {
        if (TFigure* f = Figure(figure)) c.DeSelectFigure(f);
    });
}

// The figure's own editing (a text asks for its text, a rich text opens its
// editor); OnFigureEdit fires.
void vxFigureEdit(VXFIGURE figure) {
    VxOpsChange<TFigure>(figure, [](TFigure& f) { f.Edit(); });
}

// --- transformations (angles in radians) ---

// A figure locked against moving stays, as it does when the selection moves.
void vxFigureMove(VXFIGURE figure, double dx, double dy) {
    if (!VxOpsFinite(dx, dy)) return;
    VxOpsChange<TFigure>(figure, [&](TFigure& f) {
        if (!f.FLockMove) f.Move(dx, dy);
    });
}

void vxFigureRotate(VXFIGURE figure, double angle) {
    if (!std::isfinite(angle)) return;
    VxOpsChange<TFigure>(figure, [&](TFigure& f) { f.Rotate(f.GetCentre(), angle); });
}

void vxFigureRotateByPoint(VXFIGURE figure, double angle, const VXPOINT *centre) {
    if (!centre || !std::isfinite(angle)) return;
    const TDoublePoint c = VxOpsPoint(*centre);
    VxOpsChange<TFigure>(figure, [&](TFigure& f) { f.Rotate(c, angle); });
}

void vxFigureMirror(VXFIGURE figure, const VXPOINT *p1, const VXPOINT *p2) {
    if (!p1 || !p2) return;
    const TDoublePoint a = VxOpsPoint(*p1);
    const TDoublePoint b = VxOpsPoint(*p2);
    // Two equal points give no axis.
    if (a.X == b.X && a.Y == b.Y) return;
    VxOpsChange<TFigure>(figure, [&](TFigure& f) { f.Mirror(a, b); });
}

void vxFigureScale(VXFIGURE figure, double sx, double sy) {
    if (!VxOpsFinite(sx, sy)) return;
    VxOpsChange<TFigure>(figure, [&](TFigure& f) { f.Scale(f.GetCentre(), sx, sy); });
}

void vxFigureScaleByPoint(VXFIGURE figure, double sx, double sy, const VXPOINT *centre) {
    if (!centre || !VxOpsFinite(sx, sy)) return;
    const TDoublePoint c = VxOpsPoint(*centre);
    VxOpsChange<TFigure>(figure, [&](TFigure& f) { f.Scale(c, sx, sy); });
}

// --- polylines and arcs ---

void vxFigureInvertArcSegment(VXFIGURE figure, int32_t index) {
    VxOpsChange<TPolyline>(figure, [&](TPolyline& p) {
        if (index >= 1 && index <= p.NodeCount()) p.InvertArcSegment(index);
    });
}

void vxFigureConvertPLBezier(VXFIGURE figure) {
    VxOpsChange<TPolyline>(figure, [](TPolyline& p) { p.AllBezier(); });
}

void vxFigureConvertPLPolyline(VXFIGURE figure) {
    VxOpsChange<TPolyline>(figure, [](TPolyline& p) { p.AllStraight(); });
}

void vxFigureInvertArc(VXFIGURE figure) {
    VxOpsChange<TRoundArc>(figure, [](TRoundArc& a) { a.InvertArc(); });
}

// --- raster pictures ---

void vxFigureFlipHorz(VXFIGURE figure) {
    VxOpsChange<TBMPObject>(figure, [](TBMPObject& b) { b.FlipHorizontal(); });
}

void vxFigureFlipVert(VXFIGURE figure) {
    VxOpsChange<TBMPObject>(figure, [](TBMPObject& b) { b.FlipVertical(); });
}

// Free-corner mode: the corners move independently and distort the picture.
void vxFigureSkewBitmap(VXFIGURE figure) {
    VxOpsChange<TBMPObject>(figure, [](TBMPObject& b) { b.SetSkew(true); });
}

// The picture's pixels as a bitmap file; a file that cannot be written is left as it was.
void vxFigureSaveBitmapToFile(VXFIGURE figure, const char *fileName) {
    const QString name = FromUtf8(fileName);
    if (name.isEmpty()) return;
    Run([&](TVexal&) {
        if (const TBMPObject* picture = FigureAs<TBMPObject>(figure)) picture->SaveBitmapToFile(name);
    });
}

// New pixels in the same box; a file that is no picture changes nothing.
void vxFigureLoadBitmapFromFile(VXFIGURE figure, const char *fileName) {
    const QString name = FromUtf8(fileName);
    if (name.isEmpty()) return;
    VxOpsChange<TBMPObject>(figure, [&](TBMPObject& b) { b.LoadBitmapFromFile(name); });
}

// --- device positions in the surface's page mapping ---

VXPOINT vxGetDCPoint(const VXPOINT *world) {
    if (!world) return VXPOINT{};
    return Guard<VXPOINT>(VXPOINT{}, [&](TVexal& c) {
        const TDoublePoint d = c.WorldToDevice(world->X, world->Y);
        return VXPOINT{d.X, d.Y, 0};
    });
}

int32_t vxGetDCLen(double length) {
    return Guard<int32_t>(0, [&](TVexal& c) {
        double d = length;
        c.PageMapping().ConvertDim(d);
        return VxFigureEdit::Pixel(d);
    });
}

} // extern "C"
