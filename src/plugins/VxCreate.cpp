// Creating figures: vxLine … vxInsertBlockwithFileName. Each forwards to the
// document's creation operation (which puts a layer number out of range on
// layer 0) and returns the new figure's handle, or null when nothing was made.
#include "document/Vexal.h"
#include "model/PictureFeatures.h"
#include "plugins/PluginHost.h"

#include <cstdint>
#include <vector>

using namespace PluginHost;

namespace {

// The handle a creation operation returned (the figure's address, or 0 / −1
// for none) as plug-ins see it: checked like every handle.
VXFIGURE VxCreateHandle(std::intptr_t made) {
    // 0 stops at Figure's null check. −1, like any address that is not a live figure of the bound
    // drawing, yields null as well, so plug-ins only ever get null or a checked handle.
    return HandleOf(Figure(reinterpret_cast<VXFIGURE>(made)));
}

} // namespace

extern "C" {

VXFIGURE vxLine(int32_t layer, double x1, double y1, double x2, double y2, int32_t penWidth, int32_t penStyle,
                int32_t penColor, int32_t rowStyle, int select) {
    // Guard returns null when no control is bound or the operation throws; select is true for any
    // non-zero value.
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) {
        return VxCreateHandle(
            c.Line(layer, x1, y1, x2, y2, penWidth, penStyle, penColor, rowStyle, select != 0));
    });
}

VXFIGURE vxVertex(int32_t layer, double x, double y, int select) {
    return Guard<VXFIGURE>(nullptr,
                           [&](TVexal& c) { return VxCreateHandle(c.Vertex(layer, x, y, select != 0)); });
}

VXFIGURE vxPolyLine(int32_t layer, const double* points, int32_t count, int32_t penWidth, int32_t penStyle,
                    int32_t penColor, int32_t rowStyle, int32_t brushStyle, int32_t brushColor, int closed,
                    int select) {
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) -> VXFIGURE {
        // A null array or fewer than two points is refused before the document is called.
        if (!points || count < 2) return nullptr;
        std::vector<TDoublePoint> nodes;
        nodes.reserve(static_cast<std::size_t>(count));
        // The array holds count x,y pairs: count 3 reads points[0]..points[5] as (points[0],
        // points[1]), (points[2], points[3]), (points[4], points[5]).
        for (int32_t i = 0; i < count; ++i)
            nodes.push_back(DoublePoint(points[2 * i], points[2 * i + 1]));
        return VxCreateHandle(c.PolyLine(layer, nodes, penWidth, penStyle, penColor, rowStyle, brushStyle,
                                         brushColor, closed != 0, select != 0));
    });
}

VXFIGURE vxRectangle(int32_t layer, double x1, double y1, double x2, double y2, int32_t penWidth,
                     int32_t penStyle, int32_t penColor, int32_t brushStyle, int32_t brushColor, int select) {
    // The two corners reach the document as given, and their order is left to it.
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) {
        return VxCreateHandle(c.Rectangle(layer, x1, y1, x2, y2, penWidth, penStyle, penColor, brushStyle,
                                          brushColor, select != 0));
    });
}

VXFIGURE vxDrawCircle(int32_t layer, double cx, double cy, double radius, int32_t penWidth, int32_t penStyle,
                      int32_t penColor, int32_t brushStyle, int32_t brushColor, int select) {
    // The radius is passed on unchecked, so a zero or negative value is for the document to
    // handle.
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) {
        return VxCreateHandle(c.DrawCircle(layer, cx, cy, radius, penWidth, penStyle, penColor, brushStyle,
                                           brushColor, select != 0));
    });
}

VXFIGURE vxEllipse(int32_t layer, double cx, double cy, double a, double b, double angle, int32_t penWidth,
                   int32_t penStyle, int32_t penColor, int32_t brushStyle, int32_t brushColor, int select) {
    // a, b and angle go through unchanged, the same as for vxElpArc.
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) {
        return VxCreateHandle(c.Ellipse(layer, cx, cy, a, b, angle, penWidth, penStyle, penColor, brushStyle,
                                        brushColor, select != 0));
    });
}

VXFIGURE vxArc(int32_t layer, double cx, double cy, double radius, double sAngle, double fAngle,
               int32_t penWidth, int32_t penStyle, int32_t penColor, int32_t brushStyle, int32_t brushColor,
               int32_t arcStyle, int select) {
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) {
        return VxCreateHandle(c.Arc(layer, cx, cy, radius, sAngle, fAngle, penWidth, penStyle, penColor,
                                    brushStyle, brushColor, arcStyle, select != 0));
    });
}

VXFIGURE vxElpArc(int32_t layer, double cx, double cy, double a, double b, double angle, double sAngle,
                  double fAngle, int32_t penWidth, int32_t penStyle, int32_t penColor, int32_t brushStyle,
                  int32_t brushColor, int32_t arcStyle, int select) {
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) {
        return VxCreateHandle(c.ElpArc(layer, cx, cy, a, b, angle, sAngle, fAngle, penWidth, penStyle,
                                       penColor, brushStyle, brushColor, arcStyle, select != 0));
    });
}

VXFIGURE vxTextOut(int32_t layer, double x, double y, double angle, double height, double ratio,
                   const char* text, const char* fontName, int32_t charset, int32_t color, int select) {
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) {
        // A null text or font name reaches the document as an empty string.
        return VxCreateHandle(c.TextOut(layer, x, y, angle, height, ratio, FromUtf8(text), FromUtf8(fontName),
                                        charset, color, select != 0));
    });
}

// Pictures, metafiles and blocks from files: a file that cannot be read has
// shown its message and gives null.
VXFIGURE vxInsertBitmap(int32_t layer, double x, double y, const char* fileName, int transparent,
                        int select) {
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) -> VXFIGURE {
        // This call returns the figure itself rather than an address value, so the handle check is
        // done at the end with Figure.
        TFigure* figure = c.InsertBitmapFigure(layer, FromUtf8(fileName), select != 0, x, y, kNoUndoStep);
        // A picture the document could not make gives null here, before any transparency is
        // touched.
        if (!figure) return nullptr;
        // The document inserts pictures opaque; the transparent one is switched at once.
        auto* picture = dynamic_cast<TPictureFeatures*>(figure);
        // Only a picture figure that is not already transparent is switched; other figures, or
        // transparent 0, stay as inserted.
        if (picture && transparent != 0 && !picture->Transparent()) {
            picture->SetTransparent(true);
            // After the switch, the figure's region is freed and the control refreshed before the
            // handle is returned.
            figure->FreeRegion();
            c.Refresh();
        }
        // Even a figure just made goes through Figure, so it comes back null if it is not live in
        // the bound drawing.
        return HandleOf(Figure(figure));
    });
}

VXFIGURE vxInsertWMF(int32_t layer, double x, double y, const char* fileName, int select) {
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) {
        return HandleOf(Figure(c.InsertWMFFigure(layer, FromUtf8(fileName), select != 0, x, y, kNoUndoStep)));
    });
}

// Unlike vxInsertWMF, the import takes no position and no kNoUndoStep; its result is checked the
// same way.
VXFIGURE vxImportWMF(int32_t layer, const char* fileName, int select) {
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) {
        return HandleOf(Figure(c.ImportWMF(layer, FromUtf8(fileName), select != 0)));
    });
}

VXFIGURE vxInsertBlockwithFileName(int32_t layer, const char* fileName, double x, double y) {
    // No select flag is passed for a block; the layer, file name and position go through with
    // kNoUndoStep.
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) {
        return HandleOf(Figure(c.InsertBlockwithFileName(layer, FromUtf8(fileName), x, y, kNoUndoStep)));
    });
}

} // extern "C"
