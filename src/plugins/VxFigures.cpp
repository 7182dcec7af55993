// Figures by handle: enumeration (vxFigureGetHandle, vxGetSelectedHandle,
// vxFindFigureByName) and the figure getters and setters, vxFigureGetName …
// vxFigureBlockGetBlockname.
//
// A getter on a figure of a class without the value gives 0, "" or false; a
// setter on one does nothing. A setter that changes a figure makes one modify
// step of the drawing, kept only when the figure's record changed; the
// figure lays itself out anew, OnFigureModify fires, and the drawing repaints.
#include "document/Vexal.h"
#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/Ellipse.h"
#include "model/figures/ElpArc.h"
#include "model/figures/Group.h"
#include "model/figures/Line.h"
#include "model/figures/LiveFigures.h"
#include "model/figures/Polyline.h"
#include "model/figures/Text.h"
#include "model/figures/UnknownFigure.h"
#include "model/pictures/BMPObject.h"
#include "model/pictures/RichText.h"
#include "model/pictures/WMFObject.h"
#include "plugins/PluginHost.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace PluginHost;

// What the figure functions share (the operations in VxFigureOps.cpp use it too).
namespace VxFigureEdit {

namespace {
// Finds `figure` inside `holder` (group members at any depth, a picture's clip
// figure); the groups passed on the way are appended to `groups`, innermost last.
bool VxFigFindInside(TFigure* holder, const TFigure* figure, std::vector<TFigureGrp*>& groups) {
    if (auto* picture = dynamic_cast<TBMPObject*>(holder)) {
        TFigure* clip = picture->ClipFigure();
        return clip && (clip == figure || VxFigFindInside(clip, figure, groups));
    }
    auto* group = dynamic_cast<TFigureGrp*>(holder);
    if (!group) return false;
    groups.push_back(group);
    for (int i = 0; i < group->Count(); ++i) {
        TFigure* member = group->Member(i);
        if (member == figure || VxFigFindInside(member, figure, groups)) return true;
    }
    groups.pop_back();
    return false;
}
} // namespace

// The figure of the drawing's list that holds `figure` (itself, or the group
// or picture it belongs to); null when none does. `groups` receives the
// groups that hold it, outermost first.
TFigure* ListedOwner(TVexal& c, TFigure* figure, std::vector<TFigureGrp*>& groups) {
    groups.clear();
    if (!figure) return nullptr;
    if (c.IndexOfFigure(figure) >= 0) return figure;
    for (int i = 0; i < c.FigureCount(); ++i) {
        TFigure* top = c.GetFigure(i);
        if (VxFigFindInside(top, figure, groups)) return top;
        groups.clear();
    }
    return nullptr;
}

// Runs a change of one figure as a modify step of its drawing; with `notify`
// the figure reports the change (OnFigureModify, dimensions rebuilt). True
// when the figure's record changed; the drawing is repainted then.
bool Change(TVexal& c, TFigure* figure, const std::function<void()>& change, bool notify) {
    std::vector<TFigureGrp*> groups;
    TFigure* owner = ListedOwner(c, figure, groups);
    if (!owner) return false;
    const bool changed = c.ModifyFigureIfChanged(owner, [&] {
        change();
        // The change may have taken the figure out of the drawing (a circle
        // scaled unevenly is replaced by an ellipse).
        if (!LiveFigures::Contains(figure) || figure->FDeleted) return;
        figure->FreeRegion();
        if (figure->FSelected) figure->RefreshHandles();
        if (notify) figure->Modified();
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
            (*it)->RecalcBounds();
            (*it)->FreeRegion();
        }
        if (owner != figure) {
            owner->FreeRegion();
            if (owner->FSelected) owner->RefreshHandles();
        }
    });
    // A figure the change replaced has left the list: the drawing shows the new one.
    if (changed || c.IndexOfFigure(owner) < 0) {
        c.RefreshSelection();
        c.Refresh();
    }
    return changed;
}

// A device coordinate as whole pixels (nearest, halves to even; NaN gives 0).
std::int32_t Pixel(double value) {
    constexpr double kLimit = 1 << 30;
    if (std::isnan(value)) return 0;
    return static_cast<std::int32_t>(std::nearbyint(std::clamp(value, -kLimit, kLimit)));
}

} // namespace VxFigureEdit

namespace {

VXPOINT VxFigPoint(const TDoublePoint& p) { return VXPOINT{p.X, p.Y, p.Z}; }

bool VxFigEnumValue(int32_t value, int count) { return value >= 0 && value < count; }

// The common frame of a setter: a live figure of class T, then the change as
// one modify step.
template <class T, class F> void VxFigSet(VXFIGURE handle, F&& change) {
    Run([&](TVexal& c) {
        T* figure = FigureAs<T>(handle);
        if (!figure) return;
        VxFigureEdit::Change(c, figure, [&] { change(*figure); }, true);
    });
}

template <class T, class R, class F> R VxFigGet(VXFIGURE handle, R empty, F&& read) {
    return Guard<R>(empty, [&](TVexal&) -> R {
        const T* figure = FigureAs<T>(handle);
        return figure ? static_cast<R>(read(*figure)) : empty;
    });
}

// Str getters: null only while no control is bound or when anything fails;
// a bad handle or another class gives "".
template <class T, class F> const char* VxFigText(std::string& slot, VXFIGURE handle, F&& read) {
    return Guard<const char*>(nullptr, [&](TVexal&) {
        const T* figure = FigureAs<T>(handle);
        return Keep(slot, figure ? read(*figure) : QString());
    });
}

void VxFigSetFont(VXFIGURE handle, int kind, const QString& text, bool flag, int value, double size) {
    VxFigSet<TText>(handle, [&](TText& t) { t.SetFontAttribute(kind, text, flag, value, size); });
}

void VxFigSetAttribute(VXFIGURE handle, int kind, int32_t value) {
    VxFigSet<TFigure>(handle, [&](TFigure& f) { f.SetAttribute(kind, value); });
}

QString VxFigClassName(const TFigure& f) {
    if (const auto* unknown = dynamic_cast<const TUnknownFigure*>(&f)) return unknown->StoredClassName();
    return f.Class().Name;
}

} // namespace

extern "C" {

// --- enumeration ---

VXFIGURE vxFigureGetHandle(int32_t index) {
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) { return HandleOf(c.GetFigure(index)); });
}

VXFIGURE vxGetSelectedHandle(int32_t index) {
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) { return HandleOf(c.GetSelectedHandle(index)); });
}

VXFIGURE vxFindFigureByName(const char *name) {
    return Guard<VXFIGURE>(nullptr, [&](TVexal& c) { return HandleOf(c.FindFigureByName(FromUtf8(name))); });
}

// --- identity, points and bounds ---

const char *vxFigureGetName(VXFIGURE figure) {
    static std::string slot;
    return VxFigText<TFigure>(slot, figure, [](const TFigure& f) { return f.FName; });
}

const char *vxFigureGetClass(VXFIGURE figure) {
    static std::string slot;
    return VxFigText<TFigure>(slot, figure, VxFigClassName);
}

int32_t vxFigureGetPointCount(VXFIGURE figure) {
    return VxFigGet<TFigure, int32_t>(figure, 0, [](const TFigure& f) { return f.PointCount(); });
}

VXPOINT vxFigureGetPoint(VXFIGURE figure, int32_t index) {
    return VxFigGet<TFigure, VXPOINT>(figure, VXPOINT{}, [&](const TFigure& f) {
        return index >= 1 && index <= f.PointCount() ? VxFigPoint(f.GetPoint(index)) : VXPOINT{};
    });
}

void vxFigureSetPoint(VXFIGURE figure, int32_t index, const VXPOINT *point) {
    if (!point) return;
    const TDoublePoint p = DoublePoint(point->X, point->Y);
    Run([&](TVexal& c) {
        TFigure* f = Figure(figure);
        if (!f || index < 1 || index > f->PointCount()) return;
        VxFigureEdit::Change(c, f, [&] {
            f->SetPoint(index, p);
            f->FChanged = true;
        }, true);
    });
}

VXIPOINT vxFigureGetDCPoint(VXFIGURE figure, int32_t index) {
    return Guard<VXIPOINT>(VXIPOINT{}, [&](TVexal& c) {
        const TFigure* f = Figure(figure);
        if (!f || index < 1 || index > f->PointCount()) return VXIPOINT{};
        const TDoublePoint p = f->GetPoint(index);
        const TDoublePoint d = c.WorldToDevice(p.X, p.Y);
        return VXIPOINT{VxFigureEdit::Pixel(d.X), VxFigureEdit::Pixel(d.Y)};
    });
}

VXPOINT vxFigureGetCenter(VXFIGURE figure) {
    return VxFigGet<TFigure, VXPOINT>(figure, VXPOINT{}, [](const TFigure& f) { return VxFigPoint(f.GetCentre()); });
}

VXRECT vxFigureGetRect(VXFIGURE figure) {
    return VxFigGet<TFigure, VXRECT>(figure, VXRECT{}, [](const TFigure& f) {
        const TDoubleRect r = f.GetBoundsRect();
        return VXRECT{r.Left, r.Top, r.Right, r.Bottom};
    });
}

double vxFigureGetRadius(VXFIGURE figure) {
    return Guard<double>(0, [&](TVexal&) {
        if (const auto* circle = FigureAs<TCircle>(figure)) return circle->Radius();
        if (const auto* arc = FigureAs<TArc>(figure)) return arc->Radius();
        return 0.0;
    });
}

// --- fonts of texts ---

const char *vxFigureGetFontName(VXFIGURE figure) {
    static std::string slot;
    return VxFigText<TText>(slot, figure, [](const TText& t) { return t.FFont.Name; });
}

void vxFigureSetFontName(VXFIGURE figure, const char *value) { VxFigSetFont(figure, 7, FromUtf8(value), false, 0, 0); }

unsigned char vxFigureGetFontBold(VXFIGURE figure) {
    return VxFigGet<TText, unsigned char>(figure, 0, [](const TText& t) { return AsBool(t.FFont.Bold); });
}

void vxFigureSetFontBold(VXFIGURE figure, int value) { VxFigSetFont(figure, 12, QString(), value != 0, 0, 0); }

unsigned char vxFigureGetFontItalic(VXFIGURE figure) {
    return VxFigGet<TText, unsigned char>(figure, 0, [](const TText& t) { return AsBool(t.FFont.Italic); });
}

void vxFigureSetFontItalic(VXFIGURE figure, int value) { VxFigSetFont(figure, 13, QString(), value != 0, 0, 0); }

unsigned char vxFigureGetFontUnderline(VXFIGURE figure) {
    return VxFigGet<TText, unsigned char>(figure, 0, [](const TText& t) { return AsBool(t.FFont.Underline); });
}

void vxFigureSetFontUnderline(VXFIGURE figure, int value) { VxFigSetFont(figure, 14, QString(), value != 0, 0, 0); }

unsigned char vxFigureGetFontStrike(VXFIGURE figure) {
    return VxFigGet<TText, unsigned char>(figure, 0, [](const TText& t) { return AsBool(t.FFont.StrikeOut); });
}

void vxFigureSetFontStrike(VXFIGURE figure, int value) { VxFigSetFont(figure, 15, QString(), value != 0, 0, 0); }

double vxFigureGetFontSize(VXFIGURE figure) {
    return VxFigGet<TText, double>(figure, 0, [](const TText& t) { return t.FHeight; });
}

// The text refuses a height that cannot be drawn.
void vxFigureSetFontSize(VXFIGURE figure, double value) { VxFigSetFont(figure, 8, QString(), false, 0, value); }

int32_t vxFigureGetFontCharset(VXFIGURE figure) {
    return VxFigGet<TText, int32_t>(figure, 0, [](const TText& t) { return t.FFont.Charset; });
}

// The character set is the Windows value (0 … 255), not an index of the list.
void vxFigureSetFontCharset(VXFIGURE figure, int32_t value) {
    if (value < 0 || value > 255) return;
    VxFigSetFont(figure, 9, QString(), false, value, value);
}

int32_t vxFigureGetFontColor(VXFIGURE figure) {
    return VxFigGet<TText, int32_t>(figure, 0, [](const TText& t) { return t.FFont.Color; });
}

void vxFigureSetFontColor(VXFIGURE figure, int32_t value) { VxFigSetFont(figure, 10, QString(), false, value, value); }

// --- pen and brush: the figure's attribute kinds 0 … 5 ---

int32_t vxFigureGetPenColor(VXFIGURE figure) {
    return VxFigGet<TFigure, int32_t>(figure, 0, [](const TFigure& f) { return f.FPenColor; });
}

void vxFigureSetPenColor(VXFIGURE figure, int32_t value) { VxFigSetAttribute(figure, 0, value); }

int32_t vxFigureGetBrushColor(VXFIGURE figure) {
    return VxFigGet<TFigure, int32_t>(figure, 0, [](const TFigure& f) { return f.FBrushColor; });
}

void vxFigureSetBrushColor(VXFIGURE figure, int32_t value) { VxFigSetAttribute(figure, 2, value); }

// Styles read as stored: −1 where the figure has none.
int32_t vxFigureGetPenStyle(VXFIGURE figure) {
    return VxFigGet<TFigure, int32_t>(figure, 0, [](const TFigure& f) { return f.FPenStyle; });
}

void vxFigureSetPenStyle(VXFIGURE figure, int32_t value) {
    if (VxFigEnumValue(value, static_cast<int>(TPenStyle::psInsideFrame) + 1)) VxFigSetAttribute(figure, 3, value);
}

int32_t vxFigureGetBrushStyle(VXFIGURE figure) {
    return VxFigGet<TFigure, int32_t>(figure, 0, [](const TFigure& f) { return f.FBrushStyle; });
}

void vxFigureSetBrushStyle(VXFIGURE figure, int32_t value) {
    if (VxFigEnumValue(value, static_cast<int>(TBrushStyle::bsDiagCross) + 1)) VxFigSetAttribute(figure, 4, value);
}

int32_t vxFigureGetRowStyle(VXFIGURE figure) {
    return VxFigGet<TFigure, int32_t>(figure, 0, [](const TFigure& f) {
        return f.FRowStyle < EnumCount<TRowStyle>() ? static_cast<int32_t>(f.FRowStyle) : -1;
    });
}

void vxFigureSetRowStyle(VXFIGURE figure, int32_t value) {
    if (VxFigEnumValue(value, EnumCount<TRowStyle>())) VxFigSetAttribute(figure, 5, value);
}

int32_t vxFigureGetPenWidth(VXFIGURE figure) {
    return VxFigGet<TFigure, int32_t>(figure, 0, [](const TFigure& f) { return f.FPenWidth; });
}

void vxFigureSetPenWidth(VXFIGURE figure, int32_t value) {
    if (value >= 0) VxFigSetAttribute(figure, 1, value);
}

// --- info, angle, layer and flags ---

const char *vxFigureGetInfo(VXFIGURE figure) {
    static std::string slot;
    return VxFigText<TFigure>(slot, figure, [](const TFigure& f) { return f.FInfo; });
}

void vxFigureSetInfo(VXFIGURE figure, const char *value) {
    const QString text = FromUtf8(value);
    VxFigSet<TFigure>(figure, [&](TFigure& f) { f.FInfo = text; });
}

double vxFigureGetAngle(VXFIGURE figure) {
    return VxFigGet<TFigure, double>(figure, 0, [](const TFigure& f) { return f.FAngle; });
}

// Radians. Ellipses take the angle from their axis point, so they are turned
// through their own geometry.
void vxFigureSetAngle(VXFIGURE figure, double value) {
    if (!std::isfinite(value)) return;
    VxFigSet<TFigure>(figure, [&](TFigure& f) {
        if (auto* ellipse = dynamic_cast<TEllipse*>(&f)) {
            ellipse->SetEllipse(ellipse->Centre(), ellipse->FRadiusA, ellipse->FRadiusB, value);
        } else if (auto* arc = dynamic_cast<TElpArc*>(&f)) {
            arc->SetElpArc(arc->Centre(), arc->FRadiusA, arc->FRadiusB, value, arc->StartAngle(), arc->EndAngle());
        } else {
            f.FAngle = value;
            f.FChanged = true;
        }
    });
}

VXLAYER vxFigureGetLayerHandle(VXFIGURE figure) {
    return Guard<VXLAYER>(nullptr, [&](TVexal&) -> VXLAYER {
        const TFigure* f = Figure(figure);
        return f ? Layer(f->FLayer) : nullptr;
    });
}

void vxFigureSetLayerHandle(VXFIGURE figure, VXLAYER value) {
    Run([&](TVexal&) {
        if (TLayer* layer = Layer(value)) VxFigSet<TFigure>(figure, [&](TFigure& f) { f.FLayer = layer; });
    });
}

unsigned char vxFigureGetDiagonal(VXFIGURE figure) {
    return VxFigGet<TFigure, unsigned char>(figure, 0, [](const TFigure& f) { return AsBool(f.FDiagonal); });
}

void vxFigureSetDiagonal(VXFIGURE figure, int value) {
    VxFigSet<TFigure>(figure, [&](TFigure& f) { f.FDiagonal = value != 0; });
}

unsigned char vxFigureGetLockMove(VXFIGURE figure) {
    return VxFigGet<TFigure, unsigned char>(figure, 0, [](const TFigure& f) { return AsBool(f.FLockMove); });
}

void vxFigureSetLockMove(VXFIGURE figure, int value) {
    VxFigSet<TFigure>(figure, [&](TFigure& f) { f.FLockMove = value != 0; });
}

unsigned char vxFigureGetLockModify(VXFIGURE figure) {
    return VxFigGet<TFigure, unsigned char>(figure, 0, [](const TFigure& f) { return AsBool(f.FLockModify); });
}

void vxFigureSetLockModify(VXFIGURE figure, int value) {
    VxFigSet<TFigure>(figure, [&](TFigure& f) { f.FLockModify = value != 0; });
}

unsigned char vxFigureGetSelected(VXFIGURE figure) {
    return VxFigGet<TFigure, unsigned char>(figure, 0, [](const TFigure& f) { return AsBool(f.FSelected); });
}

// The region the figure was last drawn with: the host's object, valid until
// the figure is drawn again or its region is freed.
void *vxFigureGetRgnHandle(VXFIGURE figure) {
    return Guard<void*>(nullptr, [&](TVexal&) -> void* {
        const TFigure* f = Figure(figure);
        return f ? static_cast<void*>(f->FRegion.get()) : nullptr;
    });
}

// Regions are the host's own, made by drawing: a region from outside is not taken.
void vxFigureSetRgnHandle(VXFIGURE figure, void *region) {
    (void)figure;
    (void)region;
}

// --- texts and rich texts ---

const char *vxFigureGetText(VXFIGURE figure) {
    static std::string slot;
    return VxFigText<TText>(slot, figure, [](const TText& t) { return t.FText; });
}

void vxFigureSetText(VXFIGURE figure, const char *value) { VxFigSetFont(figure, 6, FromUtf8(value), false, 0, 0); }

// The formatted text is the RTF the figure stores, byte for byte.
const char *vxFigureGetRichText(VXFIGURE figure) {
    static std::string slot;
    return Guard<const char*>(nullptr, [&](TVexal&) {
        const TRichText* rich = FigureAs<TRichText>(figure);
        if (rich) {
            const std::vector<std::uint8_t>& bytes = rich->RtfBytes();
            slot.assign(bytes.begin(), bytes.end());
        } else {
            slot.clear();
        }
        return slot.c_str();
    });
}

void vxFigureSetRichText(VXFIGURE figure, const char *value) {
    if (!value) return;
    const std::string text(value);
    VxFigSet<TRichText>(figure, [&](TRichText& r) { r.LoadRtf(std::vector<std::uint8_t>(text.begin(), text.end())); });
}

// --- pictures ---

const char *vxFigureGetPictureName(VXFIGURE figure) {
    static std::string slot;
    return Guard<const char*>(nullptr, [&](TVexal&) {
        if (const auto* bitmap = FigureAs<TBMPObject>(figure)) return Keep(slot, bitmap->FileName());
        if (const auto* metafile = FigureAs<TWMFObject>(figure)) return Keep(slot, metafile->FileName());
        return Keep(slot, QString());
    });
}

unsigned char vxFigureGetTransparent(VXFIGURE figure) {
    return VxFigGet<TBMPObject, unsigned char>(figure, 0, [](const TBMPObject& b) { return AsBool(b.Transparent()); });
}

void vxFigureSetTransparent(VXFIGURE figure, int value) {
    VxFigSet<TBMPObject>(figure, [&](TBMPObject& b) { b.SetTransparent(value != 0); });
}

// --- polylines ---

unsigned char vxFigureGetClosed(VXFIGURE figure) {
    return VxFigGet<TPolyline, unsigned char>(figure, 0, [](const TPolyline& p) { return AsBool(p.Closed()); });
}

void vxFigureSetClosed(VXFIGURE figure, int value) {
    VxFigSet<TPolyline>(figure, [&](TPolyline& p) { p.SetClosed(value != 0); });
}

// Segment kinds: 0 straight, 1 Bézier, 2 arc; segment i runs from node i.
int32_t vxFigureGetSegmentType(VXFIGURE figure, int32_t index) {
    return VxFigGet<TPolyline, int32_t>(figure, 0, [&](const TPolyline& p) { return p.GetSegmentKind(index); });
}

void vxFigureSetSegmentType(VXFIGURE figure, int32_t index, int32_t type) {
    if (type < SegmentKind::Straight || type > SegmentKind::Arc) return;
    VxFigSet<TPolyline>(figure, [&](TPolyline& p) {
        if (index >= 1 && index <= p.NodeCount()) p.SetSegmentKind(index, type);
    });
}

VXPOINT vxFigureGetControlPoint(VXFIGURE figure, int32_t index, int32_t which) {
    return VxFigGet<TPolyline, VXPOINT>(figure, VXPOINT{}, [&](const TPolyline& p) {
        const TPlSegment* segment = p.Segment(index);
        if (!segment || !segment->IsBezier() || (which != 1 && which != 2)) return VXPOINT{};
        return VxFigPoint(which == 1 ? segment->Ctrl1 : segment->Ctrl2);
    });
}

void vxFigureSetControlPoints(VXFIGURE figure, int32_t index, const VXPOINT *p1, const VXPOINT *p2) {
    if (!p1 || !p2) return;
    const TDoublePoint c1 = DoublePoint(p1->X, p1->Y);
    const TDoublePoint c2 = DoublePoint(p2->X, p2->Y);
    VxFigSet<TPolyline>(figure, [&](TPolyline& p) {
        const TPlSegment* segment = p.Segment(index);
        if (segment && segment->IsBezier()) p.SetSegmentControls(index, c1, c2);
    });
}

// --- joins of lines (and polylines) ---

VXFIGURE vxFigureGetJoin1(VXFIGURE figure) {
    return Guard<VXFIGURE>(nullptr, [&](TVexal&) -> VXFIGURE {
        const TLine* line = FigureAs<TLine>(figure);
        return line ? HandleOf(Figure(HandleOf(line->FJoin1))) : nullptr;
    });
}

VXFIGURE vxFigureGetJoin2(VXFIGURE figure) {
    return Guard<VXFIGURE>(nullptr, [&](TVexal&) -> VXFIGURE {
        const TLine* line = FigureAs<TLine>(figure);
        return line ? HandleOf(Figure(HandleOf(line->FJoin2))) : nullptr;
    });
}

// Binding goes through the drawing's own operation, which binds figures of
// its list only; a null target releases the end, a bad one changes nothing.
void vxFigureSetJoin1(VXFIGURE figure, VXFIGURE target) {
    Run([&](TVexal& c) {
        TLine* line = FigureAs<TLine>(figure);
        TFigure* to = Figure(target);
        if (!line || (target && !to)) return;
        c.BoundLineToFigures(line, to, line->FJoin2);
    });
}

void vxFigureSetJoin2(VXFIGURE figure, VXFIGURE target) {
    Run([&](TVexal& c) {
        TLine* line = FigureAs<TLine>(figure);
        TFigure* to = Figure(target);
        if (!line || (target && !to)) return;
        c.BoundLineToFigures(line, line->FJoin1, to);
    });
}

// --- ellipses and arcs ---

double vxFigureGetElpALen(VXFIGURE figure) {
    return Guard<double>(0, [&](TVexal&) {
        if (const auto* ellipse = FigureAs<TEllipse>(figure)) return ellipse->FRadiusA;
        if (const auto* arc = FigureAs<TElpArc>(figure)) return arc->FRadiusA;
        return 0.0;
    });
}

double vxFigureGetElpBLen(VXFIGURE figure) {
    return Guard<double>(0, [&](TVexal&) {
        if (const auto* ellipse = FigureAs<TEllipse>(figure)) return ellipse->FRadiusB;
        if (const auto* arc = FigureAs<TElpArc>(figure)) return arc->FRadiusB;
        return 0.0;
    });
}

int32_t vxFigureGetArcStyle(VXFIGURE figure) {
    return VxFigGet<TRoundArc, int32_t>(figure, 0, [](const TRoundArc& a) { return static_cast<int32_t>(a.ArcStyle()); });
}

void vxFigureSetArcStyle(VXFIGURE figure, int32_t value) {
    if (!VxFigEnumValue(value, EnumCount<TArcStyle>())) return;
    VxFigSet<TRoundArc>(figure, [&](TRoundArc& a) { a.SetArcStyle(static_cast<TArcStyle>(value)); });
}

double vxFigureGetArcSAngle(VXFIGURE figure) {
    return VxFigGet<TRoundArc, double>(figure, 0, [](const TRoundArc& a) { return a.StartAngle(); });
}

double vxFigureGetArcFAngle(VXFIGURE figure) {
    return VxFigGet<TRoundArc, double>(figure, 0, [](const TRoundArc& a) { return a.EndAngle(); });
}

void vxFigureSetArcAngles(VXFIGURE figure, double sAngle, double fAngle) {
    if (!std::isfinite(sAngle) || !std::isfinite(fAngle)) return;
    VxFigSet<TRoundArc>(figure, [&](TRoundArc& a) { a.SetArcAngles(sAngle, fAngle); });
}

// --- groups and blocks; members count from 0 ---

int32_t vxFigureGrpGetFigureCount(VXFIGURE figure) {
    return VxFigGet<TFigureGrp, int32_t>(figure, 0, [](const TFigureGrp& g) { return g.Count(); });
}

VXFIGURE vxFigureGrpGetFigureHandle(VXFIGURE figure, int32_t index) {
    return Guard<VXFIGURE>(nullptr, [&](TVexal&) -> VXFIGURE {
        const TFigureGrp* group = FigureAs<TFigureGrp>(figure);
        return group && index >= 0 && index < group->Count() ? HandleOf(group->Member(index)) : nullptr;
    });
}

unsigned char vxFigureGrpGetCombined(VXFIGURE figure) {
    return VxFigGet<TFigureGrp, unsigned char>(figure, 0, [](const TFigureGrp& g) { return AsBool(g.Combined()); });
}

void vxFigureGrpSetCombined(VXFIGURE figure, int value) {
    VxFigSet<TFigureGrp>(figure, [&](TFigureGrp& g) { g.SetCombined(value != 0); });
}

// The drawing dissolves a group of its list (one undo step, members
// selected); a group inside another group is left as it is.
void vxFigureGrpUngroup(VXFIGURE figure) {
    Run([&](TVexal& c) {
        if (TFigureGrp* group = FigureAs<TFigureGrp>(figure)) c.DissolveGroup(group);
    });
}

const char *vxFigureBlockGetBlockname(VXFIGURE figure) {
    static std::string slot;
    return VxFigText<TBlock>(slot, figure, [](const TBlock& b) { return b.BlockName(); });
}

} // extern "C"
