// The selection: selecting, editing and transforming the selected figures,
// binding lines, the bounds of the selection and of the drawing, and the
// attributes of the selection (vxSelectAll … vxGetSlcLineBounded).
#include "document/Vexal.h"
#include "plugins/PluginHost.h"

#include <cstdint>

using namespace PluginHost;

namespace {

// A world point from a plug-in's point record.
template <class TPoint> TDoublePoint VxSelPoint(const TPoint& p) {
    // Only X and Y are read from the plug-in's record; any further member of it is dropped.
    return DoublePoint(p.X, p.Y);
}

// An ordinal a plug-in passes for an enumeration of `count` values.
bool VxSelOrdinal(int32_t value, int count) {
    // Both ends are checked: for count 3, the values 0, 1 and 2 pass while -1 and 3 are refused,
    // so the cast that follows never gets a value outside the enumeration's range.
    return value >= 0 && value < count;
}

// The count is the last enumerator's value plus one, which relies on the pen styles running on
// from 0 without gaps; a value equal to psInsideFrame passes and one above it is refused.
constexpr int kVxSelPenStyles = static_cast<int>(TPenStyle::psInsideFrame) + 1;
// The same rule for brush styles, ending at bsDiagCross.
constexpr int kVxSelBrushStyles = static_cast<int>(TBrushStyle::bsDiagCross) + 1;

// The selection queries read the selection list; a rebuild skipped while
// painting was held back is made up first.
TVexal& VxSelCurrent(TVexal& c) {
    // Each selection query below calls this before reading; the commands that change the selection
    // go straight to the control.
    c.EnsureSelectionCurrent();
    return c;
}

// The four extremes written to the plug-in's doubles; nothing when one is missing.
bool VxSelBoundsOut(double* maxX, double* maxY, double* minX, double* minY) {
    // Only checks the four pointers; both bounds entries return before reading anything when this
    // is false, so a call with one missing pointer changes none of the four.
    return maxX && maxY && minX && minY;
}

} // namespace

extern "C" {

// --- selecting ---

void vxSelectAll(int32_t layer) {
    // layer is passed to SelectAll unchecked.
    Run([&](TVexal& c) { c.SelectAll(layer); });
}

void vxDeselectAll(int32_t layer) {
    Run([&](TVexal& c) { c.DeselectAll(layer); });
}

void vxInvertSelection(void) {
    Run([](TVexal& c) { c.InvertSelection(); });
}

unsigned char vxSelectByPoint(int32_t layer, double x, double y, int add) {
    // add is reduced to a bool, so any non-zero value counts as true; the control takes layer, the
    // flag, then x and y, a different order from this entry's parameters.
    return Guard<unsigned char>(0, [&](TVexal& c) { return AsBool(c.SelectByPoint(layer, add != 0, x, y)); });
}

unsigned char vxSelectWithInArea(int32_t layer, const VXRECT* rect, int add) {
    return Guard<unsigned char>(0, [&](TVexal& c) -> unsigned char {
        // A null rectangle answers 0 without touching the selection.
        if (!rect) return 0;
        // The fields are copied in Left, Top, Right, Bottom order with no reordering, so an
        // inverted rectangle reaches SelectWithInArea as given.
        const TDoubleRect area{rect->Left, rect->Top, rect->Right, rect->Bottom};
        return AsBool(c.SelectWithInArea(layer, area, add != 0));
    });
}

void vxSelectFigure(VXFIGURE figure) {
    Run([&](TVexal& c) {
        // A handle that Figure does not resolve is ignored without any report.
        if (TFigure* f = Figure(figure)) c.SelectFigure(f);
    });
}

void vxDeSelectFigure(VXFIGURE figure) {
    Run([&](TVexal& c) {
        if (TFigure* f = Figure(figure)) c.DeSelectFigure(f);
    });
}

void vxReselect(void) {
    Run([](TVexal& c) { c.Reselect(); });
}

void vxRefreshSelection(void) {
    Run([](TVexal& c) { c.RefreshSelection(); });
}

void vxReDrawSelection(void) {
    Run([](TVexal& c) { c.ReDrawSelection(); });
}

// --- editing the selection ---

VXFIGURE vxGroupSelection(void) {
    // The pointer GroupSelection returns goes back through Figure and HandleOf before the plug-in
    // sees it; nullptr is the value given to Guard for this call.
    return Guard<VXFIGURE>(
        nullptr, [](TVexal& c) { return HandleOf(Figure(reinterpret_cast<VXFIGURE>(c.GroupSelection()))); });
}

void vxUngroupSelection(void) {
    Run([](TVexal& c) { c.UngroupSelection(); });
}

void vxOrderSelection(int32_t order) {
    Run([&](TVexal& c) { c.OrderSelection(order); });
}

void vxRemoveSelection(void) {
    Run([](TVexal& c) { c.RemoveSelection(); });
}

void vxAlignSelection(int32_t vertical, int32_t horizontal) {
    Run([&](TVexal& c) { c.AlignSelection(vertical, horizontal); });
}

void vxMoveSelection(double dx, double dy) {
    Run([&](TVexal& c) { c.MoveSelection(dx, dy); });
}

void vxDuplicateSelection(double dx, double dy) {
    Run([&](TVexal& c) { c.DuplicateSelection(dx, dy); });
}

void vxDuplicateSelectionAsBezier(double dx, double dy) {
    Run([&](TVexal& c) { c.DuplicateSelectionAsBezier(dx, dy); });
}

// --- transformations; a missing point does nothing ---

void vxRotateSelection(double angle, const VXPOINT* centre) {
    Run([&](TVexal& c) {
        // The control takes the centre before the angle, the reverse of this entry's order.
        if (centre) c.RotateSelection(VxSelPoint(*centre), angle);
    });
}

void vxMirrorSelection(const VXPOINT* p1, const VXPOINT* p2, int copy) {
    Run([&](TVexal& c) {
        // Both axis points are needed; with either missing nothing happens, and copy is reduced to
        // a bool.
        if (p1 && p2) c.MirrorSelection(VxSelPoint(*p1), VxSelPoint(*p2), copy != 0);
    });
}

void vxScaleSelection(double sx, double sy, const VXPOINT* centre) {
    Run([&](TVexal& c) {
        // The control takes the centre first, then sx and sy.
        if (centre) c.ScaleSelection(VxSelPoint(*centre), sx, sy);
    });
}

void vxScaleDrawing(double sx, double sy) {
    Run([&](TVexal& c) { c.ScaleDrawing(sx, sy); });
}

void vxArrayRectSelection(double dx, double dy, int32_t columns, int32_t rows) {
    Run([&](TVexal& c) {
        // Negative counts do nothing, while zero passes through; the control takes the counts
        // before the offsets (columns, rows, dx, dy).
        if (columns >= 0 && rows >= 0) c.ArrayRectSelection(columns, rows, dx, dy);
    });
}

void vxArrayPolarSelection(const VXPOINT* centre, double angle) {
    Run([&](TVexal& c) {
        // Without a centre the polar array is not made.
        if (centre) c.ArrayPolarSelection(VxSelPoint(*centre), angle);
    });
}

void vxOffSetSelection(double distance) {
    Run([&](TVexal& c) { c.OffSetSelection(distance); });
}

void vxKnifeSelection(const VXPOINT* p1, const VXPOINT* p2) {
    Run([&](TVexal& c) {
        // The cut needs both points; with either missing the selection is left as it is.
        if (p1 && p2) c.KnifeSelection(VxSelPoint(*p1), VxSelPoint(*p2));
    });
}

void vxInterBreakSelection(void) {
    Run([](TVexal& c) { c.InterBreakSelection(); });
}

void vxLockSelectionToMove(int value) {
    Run([&](TVexal& c) { c.LockSelectionToMove(value != 0); });
}

void vxLockSelectionToModify(int value) {
    Run([&](TVexal& c) { c.LockSelectionToModify(value != 0); });
}

// --- per class: arcs, polylines, pictures ---

void vxInvertArcsOfSelection(void) {
    Run([](TVexal& c) { c.InvertArcsOfSelection(); });
}

void vxArrangeArcStyleOfSelection(int32_t value) {
    Run([&](TVexal& c) {
        // The arc style must lie from 0 to EnumCount minus one; any other value leaves the
        // selection unchanged.
        if (VxSelOrdinal(value, EnumCount<TArcStyle>()))
            c.ArrangeArcStyleOfSelection(static_cast<TArcStyle>(value));
    });
}

void vxCloseSelectedPolyline(void) {
    Run([](TVexal& c) { c.CloseSelectedPolyline(); });
}

void vxOpenSelectedPolyline(void) {
    Run([](TVexal& c) { c.OpenSelectedPolyline(); });
}

void vxConvertPLToBezier(void) {
    Run([](TVexal& c) { c.ConvertPLToBezier(); });
}

void vxConvertPLToPolyline(void) {
    Run([](TVexal& c) { c.ConvertPLToPolyline(); });
}

void vxConvertSelectionToBezier(void) {
    Run([](TVexal& c) { c.ConvertSelectionToBezier(); });
}

void vxFlipImagesOfSelection(int32_t direction) {
    // direction is passed on unchecked, unlike the arc, pen, brush and row styles.
    Run([&](TVexal& c) { c.FlipImagesOfSelection(direction); });
}

void vxsetTransparentOfSelection(int value) {
    Run([&](TVexal& c) { c.setTransparentOfSelection(value != 0); });
}

void vxClipSelBitmapToSelFigure(void) {
    Run([](TVexal& c) { c.ClipSelBitmapToSelFigure(); });
}

void vxUnClipSelBitmap(void) {
    Run([](TVexal& c) { c.UnClipSelBitmap(); });
}

void vxMakeSelectionBlock(const char* fileName) {
    // The file name is converted from UTF-8 by FromUtf8 before MakeSelectionBlock sees it.
    Run([&](TVexal& c) { c.MakeSelectionBlock(FromUtf8(fileName)); });
}

VXFIGURE vxMakeSelectedLinesPolyline(void) {
    return Guard<VXFIGURE>(nullptr, [](TVexal& c) {
        // As with grouping, the new polyline goes through Figure and HandleOf before it is
        // returned.
        return HandleOf(Figure(reinterpret_cast<VXFIGURE>(c.MakeSelectedLinesPolyline())));
    });
}

VXFIGURE vxWeldIntoPolyline(void) {
    return Guard<VXFIGURE>(nullptr, [](TVexal& c) {
        return HandleOf(Figure(reinterpret_cast<VXFIGURE>(c.WeldIntoPolyline())));
    });
}

// --- binding lines to figures ---

void vxBoundSelectedLine(void) {
    Run([](TVexal& c) { c.BoundSelectedLine(); });
}

void vxBoundLineToFigures(VXFIGURE line, int32_t figure1, int32_t figure2) {
    // The figures by their z-order index; an index outside the list binds nothing.
    Run([&](TVexal& c) {
        TFigure* l = Figure(line);
        // The count is read inside the call, so the check uses the drawing's current figure list;
        // with 5 figures, indices 0 to 4 pass, and figure2 = 5 returns before any binding.
        const int count = c.FigureCount();
        if (!l || figure1 < 0 || figure1 >= count || figure2 < 0 || figure2 >= count) return;
        // GetFigure is reached only when the line handle resolved and both indices were in range.
        c.BoundLineToFigures(l, c.GetFigure(figure1), c.GetFigure(figure2));
    });
}

void vxBoundLinePoint(VXFIGURE figure, int32_t index, const VXPOINT2* point) {
    Run([&](TVexal& c) {
        TFigure* f = Figure(figure);
        // index is passed unchecked; only the figure and the point are required.
        if (f && point) c.BoundLinePoint(f, index, VxSelPoint(*point));
    });
}

void vxBoundLineByText(const char* text, int32_t value) {
    // text is converted from UTF-8; value passes unchecked.
    Run([&](TVexal& c) { c.BoundLineByText(FromUtf8(text), value); });
}

void vxBoundPLineByText(const char* text, int32_t value) {
    Run([&](TVexal& c) { c.BoundPLineByText(FromUtf8(text), value); });
}

void vxUnBoundLine(void) {
    Run([](TVexal& c) { c.UnBoundLine(); });
}

// --- queries ---

unsigned char vxIsTextSelected(void) {
    // Read after VxSelCurrent, so a rebuild held back while painting is done before the answer.
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(VxSelCurrent(c).IsTextSelected()); });
}

void vxGetSelectionBoundS(double* maxX, double* maxY, double* minX, double* minY) {
    // Nothing selected: the doubles stay as the plug-in passed them.
    Run([&](TVexal& c) {
        if (!VxSelBoundsOut(maxX, maxY, minX, minY)) return;
        // The results go into locals first, so the plug-in's doubles are written only after a
        // successful read.
        double ax = 0, ay = 0, ix = 0, iy = 0;
        // The control returns the maxima before the minima, the same order as this entry's
        // parameters.
        if (!VxSelCurrent(c).GetSelectionBoundS(ax, ay, ix, iy)) return;
        *maxX = ax;
        *maxY = ay;
        *minX = ix;
        *minY = iy;
    });
}

void vxGetDrawingBounds(double* maxX, double* maxY, double* minX, double* minY) {
    // An empty drawing gives 0 in all four.
    Run([&](TVexal& c) {
        if (!VxSelBoundsOut(maxX, maxY, minX, minY)) return;
        double ax = 0, ay = 0, ix = 0, iy = 0;
        // Unlike the selection bounds, a false result still writes: the four outputs are set to 0
        // here.
        if (!c.GetDrawingBounds(ax, ay, ix, iy)) ax = ay = ix = iy = 0;
        *maxX = ax;
        *maxY = ay;
        *minX = ix;
        *minY = iy;
    });
}

// --- attributes of the selection (the defaults when nothing is selected) ---

void vxModifyFontName(const char* value) {
    // Like the other setters below, value goes to the control unchecked; only the pen, brush and
    // row styles are range-checked.
    Run([&](TVexal& c) { c.ModifyFontName(FromUtf8(value)); });
}

void vxModifyFontBold(int value) {
    Run([&](TVexal& c) { c.ModifyFontBold(value != 0); });
}

void vxModifyFontItalic(int value) {
    Run([&](TVexal& c) { c.ModifyFontItalic(value != 0); });
}

void vxModifyFontUnderline(int value) {
    Run([&](TVexal& c) { c.ModifyFontUnderline(value != 0); });
}

void vxModifyFontStrike(int value) {
    Run([&](TVexal& c) { c.ModifyFontStrike(value != 0); });
}

void vxModifyFontSize(double value) {
    Run([&](TVexal& c) { c.ModifyFontSize(value); });
}

void vxModifyFontCharset(int32_t value) {
    // An index into the charset table, as the command takes it.
    Run([&](TVexal& c) { c.ModifyFontCharset(value); });
}

void vxModifyFontColor(int32_t value) {
    Run([&](TVexal& c) { c.ModifyFontColor(value); });
}

void vxModifyPenColor(int32_t value) {
    Run([&](TVexal& c) { c.ModifyPenColor(value); });
}

void vxModifyBrushColor(int32_t value) {
    Run([&](TVexal& c) { c.ModifyBrushColor(value); });
}

void vxModifyPenStyle(int32_t value) {
    Run([&](TVexal& c) {
        if (VxSelOrdinal(value, kVxSelPenStyles)) c.ModifyPenStyle(static_cast<TPenStyle>(value));
    });
}

void vxModifyBrushStyle(int32_t value) {
    Run([&](TVexal& c) {
        if (VxSelOrdinal(value, kVxSelBrushStyles)) c.ModifyBrushStyle(static_cast<TBrushStyle>(value));
    });
}

void vxModifyRowStyle(int32_t value) {
    Run([&](TVexal& c) {
        // The row-style bound comes from EnumCount rather than from a named last enumerator, as
        // the pen and brush bounds do.
        if (VxSelOrdinal(value, EnumCount<TRowStyle>())) c.ModifyRowStyle(static_cast<TRowStyle>(value));
    });
}

void vxModifyPenWidth(int32_t value) {
    Run([&](TVexal& c) { c.ModifyPenWidth(value); });
}

// The common value of the selected figures the attribute applies to; the
// default where they differ or none applies.

int32_t vxGetSlcPenStyle(void) {
    // The enumeration result becomes an int32_t, so the plug-in reads the same ordinal that
    // vxModifyPenStyle accepts.
    return Guard<int32_t>(0,
                          [](TVexal& c) { return static_cast<int32_t>(VxSelCurrent(c).GetSlcPenStyle()); });
}

int32_t vxGetSlcPenWidth(void) {
    return Guard<int32_t>(0,
                          [](TVexal& c) { return static_cast<int32_t>(VxSelCurrent(c).GetSlcPenWidth()); });
}

int32_t vxGetSlcPenColor(void) {
    return Guard<int32_t>(0,
                          [](TVexal& c) { return static_cast<int32_t>(VxSelCurrent(c).GetSlcPenColor()); });
}

int32_t vxGetSlcRowStyle(void) {
    return Guard<int32_t>(0,
                          [](TVexal& c) { return static_cast<int32_t>(VxSelCurrent(c).GetSlcRowStyle()); });
}

int32_t vxGetSlcBrushStyle(void) {
    return Guard<int32_t>(0,
                          [](TVexal& c) { return static_cast<int32_t>(VxSelCurrent(c).GetSlcBrushStyle()); });
}

int32_t vxGetSlcBrushColor(void) {
    return Guard<int32_t>(0,
                          [](TVexal& c) { return static_cast<int32_t>(VxSelCurrent(c).GetSlcBrushColor()); });
}

int32_t vxGetSlcFontCharset(void) {
    // The charset value itself (not its index in the table).
    return Guard<int32_t>(
        0, [](TVexal& c) { return static_cast<int32_t>(VxSelCurrent(c).GetSlcFont().Charset); });
}

const char* vxGetSlcFontName(void) {
    // slot is function-static, so the pointer returned through Keep can still be read after this
    // call returns; each call reuses the same slot, so text from an earlier call is replaced.
    static std::string slot;
    return Guard<const char*>(nullptr,
                              [](TVexal& c) { return Keep(slot, VxSelCurrent(c).GetSlcFont().Name); });
}

double vxGetSlcFontSize(void) {
    // The size comes from its own getter, not from the font record that the other font queries
    // read.
    return Guard<double>(0, [](TVexal& c) { return VxSelCurrent(c).GetSlcFontSize(); });
}

unsigned char vxGetSlcFontBold(void) {
    // Bold, like italic, underline and strike-out below, is read from the record GetSlcFont
    // returns and passed through AsBool.
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(VxSelCurrent(c).GetSlcFont().Bold); });
}

unsigned char vxGetSlcFontItalic(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(VxSelCurrent(c).GetSlcFont().Italic); });
}

unsigned char vxGetSlcFontUnderline(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(VxSelCurrent(c).GetSlcFont().Underline); });
}

unsigned char vxGetSlcFontStrike(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(VxSelCurrent(c).GetSlcFont().StrikeOut); });
}

unsigned char vxGetSlcFontColor(void) {
    // A byte result: the colour's low byte (its red part).
    return Guard<unsigned char>(
        0, [](TVexal& c) { return static_cast<unsigned char>(VxSelCurrent(c).GetSlcFont().Color & 0xFF); });
}

unsigned char vxGetSlcPolylineClosed(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(VxSelCurrent(c).GetSlcPolylineClosed()); });
}

unsigned char vxGetSlcImageTransparent(void) {
    return Guard<unsigned char>(0,
                                [](TVexal& c) { return AsBool(VxSelCurrent(c).GetSlcImageTransparent()); });
}

unsigned char vxGetSlcImageClipped(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(VxSelCurrent(c).GetSlcImageClipped()); });
}

unsigned char vxGetSlcArcStyle(void) {
    // The arc style is narrowed to a byte rather than passed through AsBool, so the ordinal itself
    // reaches the plug-in.
    return Guard<unsigned char>(
        0, [](TVexal& c) { return static_cast<unsigned char>(VxSelCurrent(c).GetSlcArcStyle()); });
}

unsigned char vxGetSlcLineBounded(void) {
    // Read after VxSelCurrent, like every other selection query.
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(VxSelCurrent(c).GetSlcLineBounded()); });
}

} // extern "C"
