#include "metafile/MetafileRecorder.h"

#include "metafile/Dib.h"
#include "metafile/RegionRects.h"
#include "metafile/TextAdvances.h"

#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>

using namespace Emf;

namespace {


std::uint32_t PenStyleValue(TPenStyle style) {
    switch (style) {
    case TPenStyle::psSolid: return PS_SOLID;
    case TPenStyle::psDash: return PS_DASH;
    case TPenStyle::psDot: return PS_DOT;
    case TPenStyle::psDashDot: return PS_DASHDOT;
    case TPenStyle::psDashDotDot: return PS_DASHDOTDOT;
    case TPenStyle::psClear: return PS_NULL;
    case TPenStyle::psInsideFrame: return PS_INSIDEFRAME;
    }
    return PS_SOLID;
}

std::uint32_t Rop2Value(TPenMode mode) {
    switch (mode) {
    case TPenMode::pmXor: return R2_XORPEN;
    case TPenMode::pmNotXor: return R2_NOTXORPEN;
    case TPenMode::pmCopy: break;
    }
    return R2_COPYPEN;
}

bool SamePen(const TPenSpec& a, const TPenSpec& b) {
    if (a.Style == TPenStyle::psClear || b.Style == TPenStyle::psClear) return a.Style == b.Style;
    return a == b;
}

bool SameBrush(const TBrushSpec& a, const TBrushSpec& b) {
    if (a.Style == TBrushStyle::bsClear || b.Style == TBrushStyle::bsClear) return a.Style == b.Style;
    return a == b;
}

TFontSpec FontKey(TFontSpec font) {
    font.Color = 0;
    return font;
}

// Pixel positions of a box shape: the right and bottom edge lie outside.
QRectF BoxExtent(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return QRectF(QPointF(left, top), QPointF(std::max(left, right - 1), std::max(top, bottom - 1)));
}

QRectF PointExtent(std::span<const QPoint> points) {
    QPolygonF polygon;
    for (const QPoint& p : points) polygon << QPointF(p);
    return polygon.boundingRect();
}

std::uint32_t ColorRef(TColor color) { return static_cast<std::uint32_t>(color) & 0x00FFFFFFu; }

} // namespace

TMetafileRecorder::TMetafileRecorder(int width, int height, double dotsPerInch, const QString& description)
    : FWidth(std::max(0, width)), FHeight(std::max(0, height)), FReferenceImage(1, 1, QImage::Format_RGB32) {
    SetReferenceDevice(FFields, dotsPerInch);
    FFields.Description = description;
    const double dpi = (dotsPerInch > 0 && std::isfinite(dotsPerInch)) ? dotsPerInch : 96.0;
    FFields.Frame = {0, 0, static_cast<std::int32_t>(std::nearbyint(std::min(FWidth * 2540.0 / dpi, 2e9))),
                     static_cast<std::int32_t>(std::nearbyint(std::min(FHeight * 2540.0 / dpi, 2e9)))};
    FReferenceImage.fill(Qt::white);
    FReference = std::make_unique<TQtCanvas>(&FReferenceImage);
    // A player starts with an identity world transform of its own.
    FDc.World = TXForm{};
}

TMetafileRecorder::~TMetafileRecorder() = default;

std::vector<std::uint8_t> TMetafileRecorder::FinishBytes() {
    if (FFinished) return {};
    FFinished = true;
    FFields.Bounds = FWholePicture && FWidth > 0 && FHeight > 0 ? TRect32{0, 0, FWidth - 1, FHeight - 1} : FBounds.Rect();
    return FBuilder.Finish(FFields);
}

TMetafile TMetafileRecorder::Finish() {
    TMetafile metafile;
    metafile.LoadFromBytes(FinishBytes());
    return metafile;
}

// ---------------------------------------------------------------------------
// Objects and state records

void TMetafileRecorder::SelectObject(std::optional<std::uint32_t>& slot, std::uint32_t object) {
    FBuilder.U32Record(EMR_SELECTOBJECT, object);
    slot = object;
}

// Deletes the objects that neither the device context nor a saved state selects.
void TMetafileRecorder::CollectObjects() {
    auto used = [&](std::uint32_t index) {
        auto in = [index](const TDcState& dc) {
            return dc.PenObject == index || dc.BrushObject == index || dc.FontObject == index;
        };
        if (in(FDc)) return true;
        return std::any_of(FSaved.begin(), FSaved.end(), [&](const auto& saved) { return in(saved.second); });
    };
    for (auto it = FLiveObjects.begin(); it != FLiveObjects.end();) {
        if (used(*it)) {
            ++it;
            continue;
        }
        FBuilder.U32Record(EMR_DELETEOBJECT, *it);
        FBuilder.FreeObject(*it);
        it = FLiveObjects.erase(it);
    }
}

void TMetafileRecorder::SyncPen() {
    if (FDc.Pen && SamePen(*FDc.Pen, FState.Pen)) return;
    if (FState.Pen.Style == TPenStyle::psClear) {
        SelectObject(FDc.PenObject, kStockObject | NULL_PEN);
    } else {
        const std::uint32_t index = FBuilder.AllocateObject();
        FBuilder.Begin(EMR_CREATEPEN);
        TByteWriter& out = FBuilder.Out();
        out.U32(index);
        out.U32(PenStyleValue(FState.Pen.Style));
        out.I32(std::max(0, FState.Pen.Width));
        out.I32(0);
        out.U32(ColorRef(FState.Pen.Color));
        FBuilder.End();
        FLiveObjects.push_back(index);
        SelectObject(FDc.PenObject, index);
    }
    FDc.Pen = FState.Pen;
    CollectObjects();
}

void TMetafileRecorder::SyncBrush() {
    if (FDc.Brush && SameBrush(*FDc.Brush, FState.Brush)) return;
    if (FState.Brush.Style == TBrushStyle::bsClear) {
        SelectObject(FDc.BrushObject, kStockObject | NULL_BRUSH);
    } else {
        const std::uint32_t index = FBuilder.AllocateObject();
        FBuilder.Begin(EMR_CREATEBRUSHINDIRECT);
        TByteWriter& out = FBuilder.Out();
        out.U32(index);
        const bool solid = FState.Brush.Style == TBrushStyle::bsSolid;
        out.U32(solid ? BS_SOLID : BS_HATCHED);
        out.U32(ColorRef(FState.Brush.Color));
        // The hatch styles follow the solid and clear styles in the same order as HS_HORIZONTAL … HS_DIAGCROSS.
        out.U32(solid ? 0 : static_cast<std::uint32_t>(FState.Brush.Style) - static_cast<std::uint32_t>(TBrushStyle::bsHorizontal));
        FBuilder.End();
        FLiveObjects.push_back(index);
        SelectObject(FDc.BrushObject, index);
    }
    FDc.Brush = FState.Brush;
    CollectObjects();
}

void TMetafileRecorder::SyncFont() {
    const TFontSpec key = FontKey(FState.Font);
    if (!FDc.Font || *FDc.Font != key) {
        const std::uint32_t index = FBuilder.AllocateObject();
        FBuilder.Begin(EMR_EXTCREATEFONTINDIRECTW);
        TByteWriter& out = FBuilder.Out();
        out.U32(index);
        out.I32(key.Height);
        out.I32(key.Width);
        out.I32(key.Escapement);
        out.I32(key.Escapement); // orientation
        out.I32(key.Bold ? 700 : 400);
        out.U8(key.Italic ? 1 : 0);
        out.U8(key.Underline ? 1 : 0);
        out.U8(key.StrikeOut ? 1 : 0);
        out.U8(key.Charset);
        out.U8(0); // default output precision
        out.U8(0); // default clip precision
        out.U8(0); // default quality
        out.U8(0); // default pitch and family
        const QString face = key.Name.left(31);
        out.Utf16(face);
        out.Zeros(static_cast<std::size_t>(32 - face.size()) * 2);
        // The rest of the fixed-size panose form: full name, style, version … panose.
        out.Zeros(kLogFontPanoseSize - kLogFontSize);
        FBuilder.End();
        FLiveObjects.push_back(index);
        SelectObject(FDc.FontObject, index);
        FDc.Font = key;
        CollectObjects();
    }
    if (FDc.TextColor != FState.Font.Color) {
        FBuilder.U32Record(EMR_SETTEXTCOLOR, ColorRef(FState.Font.Color));
        FDc.TextColor = FState.Font.Color;
    }
}

void TMetafileRecorder::SyncModes() {
    if (FDc.Mode != FState.Mode) {
        FBuilder.U32Record(EMR_SETROP2, Rop2Value(FState.Mode));
        FDc.Mode = FState.Mode;
    }
    if (FDc.Transparent != FState.Transparent) {
        FBuilder.U32Record(EMR_SETBKMODE, FState.Transparent ? TRANSPARENT : OPAQUE);
        FDc.Transparent = FState.Transparent;
    }
    if (FDc.Background != FState.Background) {
        FBuilder.U32Record(EMR_SETBKCOLOR, ColorRef(FState.Background));
        FDc.Background = FState.Background;
    }
}

void TMetafileRecorder::SyncWorld() {
    if (FDc.World == FState.World) return;
    FBuilder.Begin(EMR_SETWORLDTRANSFORM);
    TByteWriter& out = FBuilder.Out();
    const TXForm& x = FState.World;
    for (const double v : {x.M11, x.M12, x.M21, x.M22, x.Dx, x.Dy}) out.F32(static_cast<float>(v));
    FBuilder.End();
    FDc.World = FState.World;
}

void TMetafileRecorder::SyncForDrawing() {
    SyncWorld();
    SyncPen();
    SyncBrush();
    SyncModes();
    FlushMove();
}

// ---------------------------------------------------------------------------
// Bounds

// The device pixels reached by a shape whose pixel positions span the logical
// extent (a wide pen adds half its width beyond them).
QRect TMetafileRecorder::DeviceBounds(const QRectF& logical, bool withPen) const {
    const QTransform world = ToQTransform(FState.World);
    QRectF device = world.mapRect(logical);
    double margin = 0;
    if (withPen && FState.Pen.Style != TPenStyle::psClear && FState.Pen.Width > 1)
        margin = (FState.Pen.Width - 1) * std::sqrt(std::abs(world.determinant())) / 2;
    const double limit = 1e9;
    const double left = std::clamp(std::floor(device.left() - margin), -limit, limit);
    const double top = std::clamp(std::floor(device.top() - margin), -limit, limit);
    const double right = std::clamp(std::ceil(device.right() + margin), -limit, limit);
    const double bottom = std::clamp(std::ceil(device.bottom() + margin), -limit, limit);
    if (!(left <= right) || !(top <= bottom)) return {};
    return QRect(QPoint(static_cast<int>(left), static_cast<int>(top)), QPoint(static_cast<int>(right), static_cast<int>(bottom)));
}

void TMetafileRecorder::AddBounds(const QRect& device) {
    if (!FPathOpen) FBounds.Add(device);
}

TRect32 TMetafileRecorder::RecordBounds(const QRectF& logical, bool withPen) {
    const QRect device = DeviceBounds(logical, withPen);
    if (FPathOpen) {
        FPathBounds |= device;
        return ToRect32(device);
    }
    AddBounds(device);
    return ToRect32(device);
}

// ---------------------------------------------------------------------------
// State calls

void TMetafileRecorder::SetFont(const TFontSpec& font) {
    FState.Font = font;
    FReference->SetFont(font);
}

void TMetafileRecorder::SetTextCharacterExtra(int pixels) {
    FState.CharExtra = pixels;
    FReference->SetTextCharacterExtra(pixels);
}

void TMetafileRecorder::SetWorldTransform(const TXForm& xform) {
    // The reference canvas refuses what a device refuses (singular transforms).
    FReference->SetWorldTransform(xform);
    FState.World = FReference->WorldTransform();
}

void TMetafileRecorder::ResetWorldTransform() {
    FReference->ResetWorldTransform();
    FState.World = TXForm{};
}

void TMetafileRecorder::SaveState() {
    if (!Active()) return;
    FlushMove();
    FBuilder.Simple(EMR_SAVEDC);
    FSaved.emplace_back(FState, FDc);
    FReference->SaveState();
}

void TMetafileRecorder::RestoreState() {
    if (!Active() || FSaved.empty()) return;
    FBuilder.U32Record(EMR_RESTOREDC, static_cast<std::uint32_t>(-1));
    FMovePending = false; // the saved state's position was written before it was saved
    FState = FSaved.back().first;
    FDc = FSaved.back().second;
    FSaved.pop_back();
    FReference->RestoreState();
    CollectObjects();
}

// ---------------------------------------------------------------------------
// Drawing

// The move is written just before the record that starts at the new
// position, after the object and state records of that one: some readers
// end a figure at every object record and would lose a line started before.
void TMetafileRecorder::MoveTo(int x, int y) {
    FState.Position = QPoint(x, y);
    if (FPathOpen) FReference->MoveTo(x, y);
    FMovePending = true;
}

void TMetafileRecorder::FlushMove() {
    if (!FMovePending || !Active()) return;
    FMovePending = false;
    SyncWorld();
    FBuilder.PointRecord(EMR_MOVETOEX, FState.Position.x(), FState.Position.y());
}

void TMetafileRecorder::LineTo(int x, int y) {
    if (FPathOpen) FReference->LineTo(x, y);
    if (Active()) SyncForDrawing(); // writes a pending move to the line's start
    const QPoint from = FState.Position;
    FState.Position = QPoint(x, y);
    if (!Active()) return;
    RecordBounds(QRectF(QPointF(from), QPointF(x, y)).normalized(), true);
    FBuilder.PointRecord(EMR_LINETO, x, y);
}

void TMetafileRecorder::Polyline(std::span<const QPoint> points) {
    if (FPathOpen) FReference->Polyline(points);
    if (!Active() || points.empty()) return;
    SyncForDrawing();
    const TRect32 bounds = RecordBounds(PointExtent(points), true);
    FBuilder.Points(EMR_POLYLINE, EMR_POLYLINE16, bounds, points);
}

void TMetafileRecorder::Polygon(std::span<const QPoint> points, TPolyFillMode mode) {
    if (FPathOpen) FReference->Polygon(points, mode);
    if (!Active() || points.empty()) return;
    SyncForDrawing();
    const std::uint32_t fill = mode == TPolyFillMode::Winding ? WINDING : ALTERNATE;
    if (FDc.PolyFill != fill) {
        FBuilder.U32Record(EMR_SETPOLYFILLMODE, fill);
        FDc.PolyFill = fill;
    }
    const TRect32 bounds = RecordBounds(PointExtent(points), true);
    FBuilder.Points(EMR_POLYGON, EMR_POLYGON16, bounds, points);
}

void TMetafileRecorder::PolyBezier(std::span<const QPoint> points) {
    if (FPathOpen) FReference->PolyBezier(points);
    if (!Active() || points.empty()) return;
    SyncForDrawing();
    const TRect32 bounds = RecordBounds(PointExtent(points), true);
    FBuilder.Points(EMR_POLYBEZIER, EMR_POLYBEZIER16, bounds, points);
}

void TMetafileRecorder::BoxRecord(std::uint32_t type, int left, int top, int right, int bottom) {
    SyncForDrawing();
    RecordBounds(BoxExtent(left, top, right, bottom), true);
    FBuilder.RectRecord(type, {left, top, right, bottom});
}

void TMetafileRecorder::Rectangle(int left, int top, int right, int bottom) {
    if (FPathOpen) FReference->Rectangle(left, top, right, bottom);
    if (Active()) BoxRecord(EMR_RECTANGLE, left, top, right, bottom);
}

void TMetafileRecorder::Ellipse(int left, int top, int right, int bottom) {
    if (FPathOpen) FReference->Ellipse(left, top, right, bottom);
    if (Active()) BoxRecord(EMR_ELLIPSE, left, top, right, bottom);
}

void TMetafileRecorder::ArcRecord(std::uint32_t type, int left, int top, int right, int bottom, int xStart, int yStart,
                                  int xEnd, int yEnd) {
    if (!Active()) return;
    SyncForDrawing();
    RecordBounds(BoxExtent(left, top, right, bottom), true);
    FBuilder.ArcRecord(type, {left, top, right, bottom}, QPoint(xStart, yStart), QPoint(xEnd, yEnd));
}

void TMetafileRecorder::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    if (FPathOpen) FReference->Arc(left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    ArcRecord(EMR_ARC, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

void TMetafileRecorder::Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    if (FPathOpen) FReference->Chord(left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    ArcRecord(EMR_CHORD, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

void TMetafileRecorder::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    if (FPathOpen) FReference->Pie(left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    ArcRecord(EMR_PIE, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

// Recorded as a rectangle without a pen, in copy mode: GDI fills such a
// rectangle one pixel short of its right and bottom edge, so the box is
// widened by one pixel to cover exactly the rectangle's pixels.
void TMetafileRecorder::FillRect(const TDeviceRect& rect, const TBrushSpec& brush) {
    if (!Active() || rect.IsEmpty() || brush.Style == TBrushStyle::bsClear || FPathOpen) return;
    const TState kept = FState;
    FState.Brush = brush;
    FState.Pen.Style = TPenStyle::psClear;
    FState.Mode = TPenMode::pmCopy;
    SyncForDrawing();
    RecordBounds(BoxExtent(rect.Left, rect.Top, rect.Right, rect.Bottom), false);
    FBuilder.RectRecord(EMR_RECTANGLE, {rect.Left, rect.Top, rect.Right + 1, rect.Bottom + 1});
    FState = kept;
}

void TMetafileRecorder::TextOut(int x, int y, const QString& text) {
    if (FPathOpen) FReference->TextOut(x, y, text);
    if (!Active() || text.isEmpty()) return;
    SyncForDrawing();
    SyncFont();
    // Advances of the characters, each with the extra spacing.
    const TTextAdvances advances = MeasureAdvances(*FReference, text, FState.CharExtra);
    const std::vector<std::int32_t>& dx = advances.Dx;
    const int previous = advances.Natural;
    const TTextMetrics metrics = FReference->TextMetrics();
    const double width = previous + static_cast<double>(FState.CharExtra) * static_cast<double>(text.size());
    QTransform toLogical;
    toLogical.translate(x, y);
    toLogical.rotate(-FState.Font.Escapement / 10.0);
    const QRectF cell = toLogical.mapRect(QRectF(0, 0, std::max(0.0, width - 1), std::max(0, metrics.Height - 1)));
    const TRect32 bounds = RecordBounds(cell, false);

    FBuilder.Begin(EMR_EXTTEXTOUTW);
    TByteWriter& out = FBuilder.Out();
    FBuilder.Rect32(bounds);
    out.U32(GM_ADVANCED);
    out.F32(0);
    out.F32(0);
    out.I32(x);
    out.I32(y);
    const auto chars = static_cast<std::uint32_t>(text.size());
    const std::uint32_t stringOffset = 76;
    const std::uint32_t dxOffset = stringOffset + (chars * 2 + 3) / 4 * 4;
    out.U32(chars);
    out.U32(stringOffset);
    out.U32(0); // no options
    FBuilder.Rect32({0, 0, -1, -1});
    out.U32(dxOffset);
    out.Utf16(text);
    out.PadTo4();
    for (const std::int32_t d : dx) out.I32(d);
    FBuilder.End();
}

QSize TMetafileRecorder::TextExtent(const QString& text) { return FReference->TextExtent(text); }

TTextMetrics TMetafileRecorder::TextMetrics() { return FReference->TextMetrics(); }

// ---------------------------------------------------------------------------
// Paths

void TMetafileRecorder::BeginPath() {
    if (!Active()) return;
    SyncWorld();
    FlushMove();
    FBuilder.Simple(EMR_BEGINPATH);
    FReference->MoveTo(FState.Position.x(), FState.Position.y());
    FReference->BeginPath();
    FPathOpen = true;
    FPathBounds = QRect();
}

void TMetafileRecorder::EndPath() {
    if (!Active() || !FPathOpen) return;
    FBuilder.Simple(EMR_ENDPATH);
    FReference->EndPath();
    FPathOpen = false;
}

void TMetafileRecorder::AbortPath() {
    if (!Active()) return;
    FBuilder.Simple(EMR_ABORTPATH);
    FReference->AbortPath();
    FPathOpen = false;
    FPathBounds = QRect();
}

void TMetafileRecorder::PathRecord(std::uint32_t type, bool stroke, bool fill) {
    if (!Active() || FPathOpen) return;
    SyncForDrawing();
    // The shapes added their pen's reach when they were drawn into the path.
    const QRect device = FPathBounds;
    if (!device.isEmpty() && (stroke || fill)) FBounds.Add(device);
    FBuilder.RectRecord(type, device.isEmpty() ? TRect32{0, 0, -1, -1} : ToRect32(device));
    FPathBounds = QRect();
    FReference->AbortPath();
}

void TMetafileRecorder::StrokePath() { PathRecord(EMR_STROKEPATH, true, false); }
void TMetafileRecorder::FillPath() { PathRecord(EMR_FILLPATH, false, true); }
void TMetafileRecorder::StrokeAndFillPath() { PathRecord(EMR_STROKEANDFILLPATH, true, true); }

// The region is worked out here; the device context only drops its path.
TDeviceRegion TMetafileRecorder::PathToRegion() {
    if (!Active() || FPathOpen) return {};
    TDeviceRegion region = FReference->PathToRegion();
    FBuilder.Simple(EMR_ABORTPATH);
    FPathBounds = QRect();
    return region;
}

// ---------------------------------------------------------------------------
// Clipping

void TMetafileRecorder::SelectClipRegion(const TDeviceRegion* region) {
    if (!Active()) return;
    FBuilder.Begin(EMR_EXTSELECTCLIPRGN);
    TByteWriter& out = FBuilder.Out();
    if (!region) {
        out.U32(0);
        out.U32(RGN_COPY);
        FBuilder.End();
        return;
    }
    const std::vector<QRect> rects = PathToRects(region->Path());
    const auto count = static_cast<std::uint32_t>(rects.size());
    out.U32(32 + count * 16);
    out.U32(RGN_COPY);
    out.U32(32); // region data header size
    out.U32(1);  // rectangles
    out.U32(count);
    out.U32(count * 16);
    QRect bound;
    for (const QRect& r : rects) bound |= r;
    FBuilder.Rect32(rects.empty() ? TRect32{} : TRect32{bound.left(), bound.top(), bound.right() + 1, bound.bottom() + 1});
    for (const QRect& r : rects) FBuilder.Rect32({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    FBuilder.End();
}

void TMetafileRecorder::IntersectClipRect(const TDeviceRect& rect) {
    if (!Active()) return;
    SyncWorld();
    FBuilder.RectRecord(EMR_INTERSECTCLIPRECT, {rect.Left, rect.Top, rect.Right, rect.Bottom});
}

// ---------------------------------------------------------------------------
// Bitmaps: opaque pictures as stretched device-independent bits, pictures with
// transparent pixels as alpha blends.

void TMetafileRecorder::Bitmap(const TDeviceRect& dest, const QImage& image) {
    if (!Active() || image.isNull() || FPathOpen) return;
    SyncWorld();
    SyncModes();
    const bool alpha = image.hasAlphaChannel();
    const Dib::TEncoded dib = Dib::Encode(image, alpha ? Dib::TAlpha::Premultiplied : Dib::TAlpha::Ignore);
    const TRect32 bounds = RecordBounds(BoxExtent(dest.Left, dest.Top, dest.Right, dest.Bottom), false);
    const auto infoSize = static_cast<std::uint32_t>(dib.Info.size());
    const auto bitsSize = static_cast<std::uint32_t>(dib.Bits.size());
    TByteWriter& out = FBuilder.Out();
    if (!alpha) {
        FBuilder.Begin(EMR_STRETCHDIBITS);
        FBuilder.Rect32(bounds);
        out.I32(dest.Left);
        out.I32(dest.Top);
        out.I32(0);
        out.I32(0);
        out.I32(image.width());
        out.I32(image.height());
        out.U32(80);
        out.U32(infoSize);
        out.U32(80 + infoSize);
        out.U32(bitsSize);
        out.U32(0); // colours given as RGB
        out.U32(SRCCOPY);
        out.I32(dest.Right - dest.Left);
        out.I32(dest.Bottom - dest.Top);
    } else {
        FBuilder.Begin(EMR_ALPHABLEND);
        FBuilder.Rect32(bounds);
        out.I32(dest.Left);
        out.I32(dest.Top);
        out.I32(dest.Right - dest.Left);
        out.I32(dest.Bottom - dest.Top);
        out.U32(0x01FF0000u); // source-over, constant alpha 255, per-pixel alpha
        out.I32(0);
        out.I32(0);
        for (const float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) out.F32(v);
        out.U32(0);
        out.U32(0);
        out.U32(108);
        out.U32(infoSize);
        out.U32(108 + infoSize);
        out.U32(bitsSize);
        out.I32(image.width());
        out.I32(image.height());
    }
    out.Bytes(dib.Info);
    out.Bytes(dib.Bits);
    FBuilder.End();
}

void TMetafileRecorder::DrawBitmap(int x, int y, const QImage& image) {
    Bitmap({x, y, x + image.width(), y + image.height()}, image);
}

void TMetafileRecorder::StretchBitmap(const TDeviceRect& dest, const QImage& image) {
    if (dest.Left == dest.Right || dest.Top == dest.Bottom) return;
    Bitmap(dest, image);
}
