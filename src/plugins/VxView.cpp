// Painting and the view: vxDraw … vxView3D.
#include "document/Vexal.h"
#include "plugins/PluginHost.h"
#include "render/PaintBoxExt.h"
#include "render/ScreenMapping.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPoint>
#include <QResizeEvent>
#include <QWidget>
#include <cmath>

using namespace PluginHost;

namespace {

// A pixel coordinate given as a double: rounded; false when it is no number
// or far outside any surface.
bool ViewPixel(double value, int& pixel) {
    if (!std::isfinite(value) || std::abs(value) > 1e9) return false;
    pixel = static_cast<int>(std::lround(value));
    return true;
}

// Whether the surface pixel nearest (x, y) lies in one of its areas (a ruler,
// a scroll bar).
unsigned char ViewAreaHit(double x, double y, bool (TVXDrawBox::*inArea)(int, int) const) {
    return Guard<unsigned char>(0, [&](TVexal& c) {
        int px = 0, py = 0;
        return AsBool(ViewPixel(x, px) && ViewPixel(y, py) && (c.*inArea)(px, py));
    });
}

void ViewWriteRect(VXRECT* out, const TDoubleRect& rect) {
    out->Left = rect.Left;
    out->Top = rect.Top;
    out->Right = rect.Right;
    out->Bottom = rect.Bottom;
}

// The window whose pixels the surface's client coordinates are: the custom
// surface when one is set, else the paint box.
QWidget* ViewClientWindow(TVexal& c) {
    if (QWidget* custom = c.CustomSurface()) return custom;
    if (QWidget* box = c.PaintBox()) return box;
    return &c;
}

// A window handle from a plug-in: accepted only when it is one of the
// application's live widgets (the address is compared, never followed).
QWidget* ViewLiveWidget(void* window) {
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets)
        if (static_cast<void*>(widget) == window) return widget;
    return nullptr;
}

} // namespace

extern "C" {

// --- painting ---

void vxDraw(void) {
    Run([](TVexal& c) { c.Draw(); });
}

void vxDrawFigures(int32_t rangeCheck) {
    Run([&](TVexal& c) { c.DrawFigures(rangeCheck != 0); });
}

void vxDrawSelectedFigures(void) {
    Run([](TVexal& c) { c.DrawSelectedFigures(); });
}

void vxDrawSelectionPoints(void) {
    Run([](TVexal& c) { c.DrawSelectionPoints(); });
}

void vxDrawFigureGuides(void) {
    Run([](TVexal& c) { c.DrawFigureGuides(); });
}

void vxManualRefresh(void) {
    Run([](TVexal& c) { c.ManualRefresh(); });
}

void vxRefresh(void) {
    Run([](TVexal& c) { c.Refresh(); });
}

// The working bitmap (what the surface shows, without the tracking cursor)
// as a QImage copy in the host's slot, valid until the next call.
void *vxGetSurfaceBitmapHandle(void) {
    static QImage slot;
    return Guard<void*>(nullptr, [](TVexal& c) -> void* {
        slot = c.WorkBitmap();
        return slot.isNull() ? nullptr : &slot;
    });
}

// --- layout and surface ---

void vxReLocate(void) {
    Run([](TVexal& c) { c.ReLocate(); });
}

// The control handles its size change as when the window system reports one.
void vxDoResize(void) {
    Run([](TVexal& c) {
        QResizeEvent event(c.size(), c.size());
        QCoreApplication::sendEvent(&c, &event);
    });
}

void vxSetSurfaceMargin(int32_t margin) {
    Run([&](TVexal& c) {
        if (margin >= 0) c.SetSurfaceMargin(margin);
    });
}

// The window is a QWidget of this program other than the control and its
// paint box (anything else is ignored); the
// surface paints through the widget itself, so the device handle is not used.
void vxSetCustomSurface(void *window, void * /*dc*/) {
    Run([&](TVexal& c) {
        if (!window) {
            c.SetCustomSurface(nullptr);
            return;
        }
        QWidget* widget = ViewLiveWidget(window);
        if (widget && widget != &c && widget != c.PaintBox()) c.SetCustomSurface(widget);
    });
}

// --- zoom ---

void vxZoomArea(const VXRECT *rect) {
    Run([&](TVexal& c) {
        if (rect) c.ZoomArea(TDoubleRect{rect->Left, rect->Top, rect->Right, rect->Bottom});
    });
}

void vxFitToWindow(void) {
    Run([](TVexal& c) { c.FitToWindow(); });
}

void vxActualSize(void) {
    Run([](TVexal& c) { c.ActualSize(); });
}

int32_t vxSurfaceWidth(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.SurfaceWidth(); });
}

int32_t vxSurfaceHeight(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.SurfaceHeight(); });
}

// --- scrolling (pixels; the surface clamps the positions) ---

void vxSetScrollPositions(int32_t x, int32_t y) {
    Run([&](TVexal& c) { c.SetScrollPositions(x, y); });
}

void vxSetHScrollPosition(int32_t position, int repaint) {
    Run([&](TVexal& c) { c.SetHScrollPosition(position, repaint != 0); });
}

void vxSetVScrollPosition(int32_t position, int repaint) {
    Run([&](TVexal& c) { c.SetVScrollPosition(position, repaint != 0); });
}

// A thumb movement of `delta` pixels (rounded) from where the last thumb drag
// started; `value` non-zero repaints.
void vxSetHScrollDelta(double delta, int32_t value) {
    Run([&](TVexal& c) {
        int pixels = 0;
        if (ViewPixel(delta, pixels)) c.SetHScrollDelta(value != 0, pixels);
    });
}

void vxSetVScrollDelta(double delta, int32_t value) {
    Run([&](TVexal& c) {
        int pixels = 0;
        if (ViewPixel(delta, pixels)) c.SetVScrollDelta(value != 0, pixels);
    });
}

int32_t vxHSCBarPosition(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.HSCBarPosition(); });
}

int32_t vxVSCBarPosition(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.VSCBarPosition(); });
}

// --- hit tests of the surface's areas (surface pixels) ---

unsigned char vxPointInHScroll(double x, double y) { return ViewAreaHit(x, y, &TVXDrawBox::PointInHScroll); }

unsigned char vxPointInVScroll(double x, double y) { return ViewAreaHit(x, y, &TVXDrawBox::PointInVScroll); }

unsigned char vxPointInHRuler(double x, double y) { return ViewAreaHit(x, y, &TVXDrawBox::PointInHRuler); }

unsigned char vxPointInVRuler(double x, double y) { return ViewAreaHit(x, y, &TVXDrawBox::PointInVRuler); }

// --- guide lines: picking one up at a world point, dropping it at a pixel ---

unsigned char vxCheckGuideLine(double x, double y) {
    return Guard<unsigned char>(0, [&](TVexal& c) {
        return AsBool(std::isfinite(x) && std::isfinite(y) && c.CheckGuideLine(x, y));
    });
}

unsigned char vxCheckForGuideDrop(int32_t x, int32_t y) {
    return Guard<unsigned char>(0, [&](TVexal& c) { return AsBool(c.CheckForGuideDrop(x, y)); });
}

// --- rectangles (world) ---

void vxGetSelectionRect(VXRECT *rect) {
    Run([&](TVexal& c) {
        if (rect) ViewWriteRect(rect, c.GetSelectionRect());
    });
}

void vxGetDrawingRect(VXRECT *rect) {
    Run([&](TVexal& c) {
        if (rect) ViewWriteRect(rect, c.GetDrawingRect());
    });
}

void vxGetVisibleRect(VXRECT *rect) {
    Run([&](TVexal& c) {
        if (rect) ViewWriteRect(rect, c.GetVisibleRect());
    });
}

// --- conversions with the page mapping ---

// x and y (world) become the device position, which `device` receives rounded.
void vxConvertXY(double *x, double *y, VXIPOINT *device) {
    Run([&](TVexal& c) {
        if (!x || !y || !device) return;
        const TDoublePoint p = c.WorldToDevice(*x, *y);
        int px = 0, py = 0;
        if (!ViewPixel(p.X, px) || !ViewPixel(p.Y, py)) return;
        *x = p.X;
        *y = p.Y;
        device->X = px;
        device->Y = py;
    });
}

// x and y receive the world position of the device point.
void vxDeConvertXY(double *x, double *y, const VXIPOINT *device) {
    Run([&](TVexal& c) {
        if (!x || !y || !device) return;
        const TDoublePoint p = c.DeviceToWorld(device->X, device->Y);
        *x = p.X;
        *y = p.Y;
    });
}

void vxConvertDim(double *length) {
    Run([&](TVexal& c) {
        if (length) c.PageMapping().ConvertDim(*length);
    });
}

void vxDeConvertDim(double *length) {
    Run([&](TVexal& c) {
        if (length) c.PageMapping().DeConvertDim(*length);
    });
}

void vxClientToScreen(const VXIPOINT *client, VXIPOINT *screen) {
    Run([&](TVexal& c) {
        if (!client || !screen) return;
        const QPoint p = ViewClientWindow(c)->mapToGlobal(QPoint(client->X, client->Y));
        screen->X = p.x();
        screen->Y = p.y();
    });
}

void vxScreenToClient(const VXIPOINT *screen, VXIPOINT *client) {
    Run([&](TVexal& c) {
        if (!screen || !client) return;
        const QPoint p = ViewClientWindow(c)->mapFromGlobal(QPoint(screen->X, screen->Y));
        client->X = p.x();
        client->Y = p.y();
    });
}

// The selection handle (a TModPoint of the drawing) within 3 pixels, or null.
void *vxHitTestModPointInt(double x, double y) {
    return Guard<void*>(nullptr, [&](TVexal& c) -> void* {
        if (!std::isfinite(x) || !std::isfinite(y)) return nullptr;
        return c.HitTestModPointInt(x, y);
    });
}

// --- status and faces ---

void vxPrintMessage(const char *text) {
    Run([&](TVexal& c) {
        c.PrintMessage(FromUtf8(text));
        // The program's message area keeps what plug-ins say.
        Message(FromUtf8(text));
    });
}

void vxCollectFaces(void) {
    Run([](TVexal& c) { c.CollectFaces(); });
}

// There is no 3-D view to show.
void vxView3D(void) {
    Run([](TVexal&) {});
}

} // extern "C"
