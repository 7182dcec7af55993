#include "metafile/WmfRecorder.h"

#include "metafile/RangeClip.h"
#include "metafile/RegionRects.h"
#include "metafile/TextAdvances.h"
#include "platform/Bmp.h"
#include "platform/Cp1252.h"

#include <QRegion>
#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Wmf;

namespace {

// Pen styles, brush styles and modes with the values of the file format.
constexpr std::uint16_t PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
                        PS_INSIDEFRAME = 6;
constexpr std::uint16_t BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2;
constexpr std::uint16_t R2_XORPEN = 7, R2_NOTXORPEN = 10, R2_COPYPEN = 13;
constexpr std::uint16_t TRANSPARENT = 1, OPAQUE = 2;
constexpr std::uint16_t ALTERNATE = 1, WINDING = 2;

// Most points one record takes (its count is a signed 16-bit field).
constexpr std::size_t kMaxPoints = kMaxInt16;
// Most characters one text record takes.
constexpr qsizetype kMaxChars = 4096;

// The coordinates a record can hold.
const QRectF kRange(QPointF(-kMaxInt16, -kMaxInt16), QPointF(kMaxInt16, kMaxInt16));

std::int16_t Word(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int16_t>(std::clamp(std::nearbyint(v), double{kMinInt16}, double{kMaxInt16}));
}

QPoint Rounded(const QPointF& p) { return {Word(p.x()), Word(p.y())}; }

std::uint16_t PenStyleValue(TPenStyle style) {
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

std::uint32_t ColorRef(TColor color) { return static_cast<std::uint32_t>(color) & 0x00FFFFFFu; }

// A size scaled by the transform, never turned into 0 when it was not 0.
int ScaledSize(int value, double scale) {
    if (value == 0) return 0;
    const double v = std::nearbyint(value * scale);
    const int result = static_cast<int>(std::clamp(v, -double{kMaxInt16}, double{kMaxInt16}));
    return result != 0 ? result : (value > 0 ? 1 : -1);
}

void AppendWord(std::vector<std::uint8_t>& bytes, std::int16_t v) {
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v)));
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
}

std::vector<std::int16_t> PointWords(const std::vector<QPoint>& points) {
    std::vector<std::int16_t> words;
    words.reserve(points.size() * 2 + 1);
    words.push_back(static_cast<std::int16_t>(points.size()));
    for (const QPoint& p : points) {
        words.push_back(static_cast<std::int16_t>(p.x()));
        words.push_back(static_cast<std::int16_t>(p.y()));
    }
    return words;
}

std::vector<QPoint> RoundedPoints(const QPolygonF& polygon) {
    std::vector<QPoint> points;
    points.reserve(static_cast<std::size_t>(polygon.size()));
    for (const QPointF& p : polygon) points.push_back(Rounded(p));
    return points;
}

// A polygon with more points than a record holds keeps every n-th point.
std::vector<QPoint> Thinned(std::vector<QPoint> points) {
    if (points.size() <= kMaxPoints) return points;
    const std::size_t step = (points.size() + kMaxPoints - 1) / kMaxPoints;
    std::vector<QPoint> kept;
    for (std::size_t i = 0; i < points.size(); i += step) kept.push_back(points[i]);
    return kept;
}

} // namespace

TWmfRecorder::TWmfRecorder(int width, int height)
    : FWidth(std::clamp(width, 1, kMaxInt16)), FHeight(std::clamp(height, 1, kMaxInt16)),
      FReferenceImage(1, 1, QImage::Format_RGB32) {
    FReferenceImage.fill(Qt::white);
    FReference = std::make_unique<TQtCanvas>(&FReferenceImage);
    FBuilder.Record(META_SETWINDOWORG, {0, 0});
    FBuilder.Record(META_SETWINDOWEXT, {FHeight, FWidth});
}

TWmfRecorder::~TWmfRecorder() = default;

std::vector<std::uint8_t> TWmfRecorder::Finish(const QRect& box, std::uint16_t unitsPerInch) {
    if (FFinished) return {};
    FFinished = true;
    return FBuilder.Finish(box, unitsPerInch);
}

QTransform TWmfRecorder::World() const { return ToQTransform(FState.World); }

bool TWmfRecorder::Axial() const { return FState.World.M12 == 0 && FState.World.M21 == 0; }

double TWmfRecorder::LengthScale() const { return std::sqrt(std::abs(World().determinant())); }

bool TWmfRecorder::InRange(const QPointF& p) const {
    return p.x() >= kRange.left() && p.x() <= kRange.right() && p.y() >= kRange.top() && p.y() <= kRange.bottom();
}

// ---------------------------------------------------------------------------
// Objects and state records

void TWmfRecorder::SelectSlot(std::optional<std::uint16_t>& current, std::uint16_t slot) {
    FBuilder.Record(META_SELECTOBJECT, {slot});
    current = slot;
}

// Deletes the objects that neither the device context nor a saved state selects.
void TWmfRecorder::CollectObjects() {
    auto used = [&](std::uint16_t slot) {
        auto in = [slot](const TDcState& dc) {
            return dc.PenSlot == slot || dc.BrushSlot == slot || dc.FontSlot == slot;
        };
        if (in(FDc)) return true;
        return std::any_of(FSaved.begin(), FSaved.end(), [&](const TSaved& saved) { return in(saved.Dc); });
    };
    for (auto it = FLiveObjects.begin(); it != FLiveObjects.end();) {
        if (used(*it)) {
            ++it;
            continue;
        }
        FBuilder.DeleteObject(*it);
        it = FLiveObjects.erase(it);
    }
}

void TWmfRecorder::SyncPen() {
    TFilePen pen;
    if (FState.Pen.Style == TPenStyle::psClear) {
        pen.Style = PS_NULL;
    } else {
        pen.Style = PenStyleValue(FState.Pen.Style);
        const int width = std::max(0, FState.Pen.Width);
        pen.Width = width > 1 ? std::max(1, ScaledSize(width, LengthScale())) : width;
        pen.Color = FState.Pen.Color;
    }
    if (FDc.Pen == pen) return;
    const std::uint32_t color = ColorRef(pen.Color);
    const std::uint16_t slot = FBuilder.CreateObject(
        META_CREATEPENINDIRECT, {static_cast<std::int16_t>(pen.Style), static_cast<std::int16_t>(pen.Width), 0,
                                 static_cast<std::int16_t>(ColorWordLow(color)),
                                 static_cast<std::int16_t>(ColorWordHigh(color))});
    FLiveObjects.push_back(slot);
    SelectSlot(FDc.PenSlot, slot);
    FDc.Pen = pen;
    CollectObjects();
}

void TWmfRecorder::SyncBrush() {
    TBrushSpec brush = FState.Brush;
    if (brush.Style == TBrushStyle::bsClear) brush.Color = 0;
    if (FDc.Brush == brush) return;
    std::uint16_t style = BS_SOLID, hatch = 0;
    if (brush.Style == TBrushStyle::bsClear) {
        style = BS_NULL;
    } else if (brush.Style != TBrushStyle::bsSolid) {
        style = BS_HATCHED;
        // The hatch styles follow the solid and clear styles in the order HS_HORIZONTAL … HS_DIAGCROSS.
        hatch = static_cast<std::uint16_t>(static_cast<int>(brush.Style) - static_cast<int>(TBrushStyle::bsHorizontal));
    }
    const std::uint32_t color = ColorRef(brush.Color);
    const std::uint16_t slot = FBuilder.CreateObject(
        META_CREATEBRUSHINDIRECT,
        {static_cast<std::int16_t>(style), static_cast<std::int16_t>(ColorWordLow(color)),
         static_cast<std::int16_t>(ColorWordHigh(color)), static_cast<std::int16_t>(hatch)});
    FLiveObjects.push_back(slot);
    SelectSlot(FDc.BrushSlot, slot);
    FDc.Brush = brush;
    CollectObjects();
}

void TWmfRecorder::SyncFont(const TFontSpec& wanted) {
    TFontSpec key = wanted;
    key.Color = 0;
    if (FDc.Font != key) {
        const std::vector<std::int16_t> words{Word(key.Height), Word(key.Width), Word(key.Escapement),
                                              Word(key.Escapement), static_cast<std::int16_t>(key.Bold ? 700 : 400)};
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(key.Italic ? 1 : 0),
                                        static_cast<std::uint8_t>(key.Underline ? 1 : 0),
                                        static_cast<std::uint8_t>(key.StrikeOut ? 1 : 0),
                                        key.Charset,
                                        0, // default output precision
                                        0, // default clip precision
                                        0, // default quality
                                        0}; // default pitch and family
        const std::string face = Cp1252::Encode(key.Name.left(31));
        bytes.insert(bytes.end(), face.begin(), face.end());
        bytes.resize(bytes.size() + 32 - face.size(), 0);
        const std::uint16_t slot = FBuilder.CreateObject(META_CREATEFONTINDIRECT, words, bytes);
        FLiveObjects.push_back(slot);
        SelectSlot(FDc.FontSlot, slot);
        FDc.Font = key;
        CollectObjects();
    }
    if (FDc.TextColor != wanted.Color) {
        const std::uint32_t color = ColorRef(wanted.Color);
        FBuilder.Record(META_SETTEXTCOLOR, {ColorWordLow(color), ColorWordHigh(color)});
        FDc.TextColor = wanted.Color;
    }
}

void TWmfRecorder::SyncModes() {
    if (FDc.Mode != FState.Mode) {
        const std::uint16_t rop = FState.Mode == TPenMode::pmXor      ? R2_XORPEN
                                  : FState.Mode == TPenMode::pmNotXor ? R2_NOTXORPEN
                                                                      : R2_COPYPEN;
        FBuilder.Record(META_SETROP2, {rop, 0});
        FDc.Mode = FState.Mode;
    }
    if (FDc.Transparent != FState.Transparent) {
        FBuilder.Record(META_SETBKMODE, {FState.Transparent ? TRANSPARENT : OPAQUE, 0});
        FDc.Transparent = FState.Transparent;
    }
    if (FDc.Background != FState.Background) {
        const std::uint32_t color = ColorRef(FState.Background);
        FBuilder.Record(META_SETBKCOLOR, {ColorWordLow(color), ColorWordHigh(color)});
        FDc.Background = FState.Background;
    }
}

void TWmfRecorder::SyncPolyFill(std::uint16_t mode) {
    if (FDc.PolyFill == mode) return;
    FBuilder.Record(META_SETPOLYFILLMODE, {mode, 0});
    FDc.PolyFill = mode;
}

void TWmfRecorder::SyncForDrawing() {
    SyncPen();
    SyncBrush();
    SyncModes();
}

// ---------------------------------------------------------------------------
// Point records, in device units

void TWmfRecorder::EmitPolyline(const QPolygonF& device) {
    for (const QPolygonF& piece : ClipPolyline(device, kRange)) {
        const std::vector<QPoint> points = RoundedPoints(piece);
        // Long lines go in pieces that share their end points.
        for (std::size_t start = 0; start + 1 < points.size(); start += kMaxPoints - 1) {
            const std::size_t end = std::min(points.size(), start + kMaxPoints);
            FBuilder.Record(META_POLYLINE,
                            PointWords(std::vector<QPoint>(points.begin() + static_cast<std::ptrdiff_t>(start),
                                                           points.begin() + static_cast<std::ptrdiff_t>(end))));
        }
    }
}

void TWmfRecorder::EmitPolygon(const QPolygonF& device) {
    const std::vector<QPoint> points = Thinned(RoundedPoints(ClipPolygon(device, kRange)));
    if (points.size() < 2) return;
    FBuilder.Record(META_POLYGON, PointWords(points));
}

void TWmfRecorder::EmitPolyPolygon(const std::vector<QPolygonF>& device) {
    std::vector<std::vector<QPoint>> polygons;
    for (const QPolygonF& polygon : device) {
        std::vector<QPoint> points = Thinned(RoundedPoints(ClipPolygon(polygon, kRange)));
        if (points.size() >= 2) polygons.push_back(std::move(points));
    }
    if (polygons.empty()) return;
    if (polygons.size() == 1) {
        FBuilder.Record(META_POLYGON, PointWords(polygons.front()));
        return;
    }
    std::vector<std::int16_t> words;
    words.push_back(static_cast<std::int16_t>(std::min<std::size_t>(polygons.size(), 0xFFFF)));
    const std::size_t count = std::min<std::size_t>(polygons.size(), 0xFFFF);
    for (std::size_t i = 0; i < count; ++i) words.push_back(static_cast<std::int16_t>(polygons[i].size()));
    for (std::size_t i = 0; i < count; ++i)
        for (const QPoint& p : polygons[i]) {
            words.push_back(static_cast<std::int16_t>(p.x()));
            words.push_back(static_cast<std::int16_t>(p.y()));
        }
    FBuilder.Record(META_POLYPOLYGON, words);
}

void TWmfRecorder::EmitPath(const QPainterPath& device, TShapeKind kind) {
    const QList<QPolygonF> polygons = device.toSubpathPolygons();
    if (kind == TShapeKind::Open) {
        for (const QPolygonF& polygon : polygons) EmitPolyline(polygon);
        return;
    }
    SyncPolyFill(device.fillRule() == Qt::WindingFill ? WINDING : ALTERNATE);
    EmitPolyPolygon(std::vector<QPolygonF>(polygons.begin(), polygons.end()));
}

QPainterPath TWmfRecorder::ShapePath(const std::function<void(TCanvas&)>& draw) {
    FReference->BeginPath();
    draw(*FReference);
    FReference->EndPath();
    return FReference->PathToRegion().Path();
}

// ---------------------------------------------------------------------------
// State calls

void TWmfRecorder::SetFont(const TFontSpec& font) {
    FState.Font = font;
    FReference->SetFont(font);
}

void TWmfRecorder::SetTextCharacterExtra(int pixels) {
    FState.CharExtra = pixels;
    FReference->SetTextCharacterExtra(pixels);
}

void TWmfRecorder::SetWorldTransform(const TXForm& xform) {
    // The reference canvas refuses what a device refuses (singular transforms).
    FReference->SetWorldTransform(xform);
    FState.World = FReference->WorldTransform();
}

void TWmfRecorder::ResetWorldTransform() {
    FReference->ResetWorldTransform();
    FState.World = TXForm{};
}

void TWmfRecorder::SaveState() {
    if (!Active()) return;
    FBuilder.Simple(META_SAVEDC);
    FSaved.push_back({FState, FDc, false});
    FReference->SaveState();
}

// Pops the top saved state of the playing device context.
void TWmfRecorder::PopSaved() {
    FBuilder.Record(META_RESTOREDC, {-1});
    FDc = FSaved.back().Dc;
    FSaved.pop_back();
}

void TWmfRecorder::RestoreState() {
    if (!Active()) return;
    const bool any = std::any_of(FSaved.begin(), FSaved.end(), [](const TSaved& s) { return !s.ForClip; });
    if (!any) return;
    while (FSaved.back().ForClip) PopSaved();
    const TState state = FSaved.back().State;
    PopSaved();
    FState = state;
    FReference->RestoreState();
    CollectObjects();
}

// ---------------------------------------------------------------------------
// Lines and shapes

void TWmfRecorder::MoveTo(int x, int y) {
    FState.Position = QPoint(x, y);
    if (FPathOpen) FReference->MoveTo(x, y);
}

void TWmfRecorder::LineTo(int x, int y) {
    const QPoint from = FState.Position;
    FState.Position = QPoint(x, y);
    if (FPathOpen) {
        FReference->LineTo(x, y);
        return;
    }
    if (!Active()) return;
    SyncPen();
    SyncModes();
    QPointF a = World().map(QPointF(from));
    QPointF b = World().map(QPointF(x, y));
    const std::vector<QPolygonF> pieces = ClipPolyline(QPolygonF({a, b}), kRange);
    if (pieces.empty()) return;
    // The move is written just before the line, after the object and state
    // records: some readers end a figure at every object record.
    const QPoint start = Rounded(pieces.front().front());
    const QPoint end = Rounded(pieces.front().back());
    if (FDc.Position != start) FBuilder.Record(META_MOVETO, {start.y(), start.x()});
    FBuilder.Record(META_LINETO, {end.y(), end.x()});
    FDc.Position = end;
}

void TWmfRecorder::Polyline(std::span<const QPoint> points) {
    if (FPathOpen) {
        FReference->Polyline(points);
        return;
    }
    if (!Active() || points.size() < 2) return;
    SyncPen();
    SyncModes();
    QPolygonF polygon;
    for (const QPoint& p : points) polygon << QPointF(p);
    EmitPolyline(World().map(polygon));
}

void TWmfRecorder::Polygon(std::span<const QPoint> points, TPolyFillMode mode) {
    if (FPathOpen) {
        FReference->Polygon(points, mode);
        return;
    }
    if (!Active() || points.empty()) return;
    SyncForDrawing();
    SyncPolyFill(mode == TPolyFillMode::Winding ? WINDING : ALTERNATE);
    QPolygonF polygon;
    for (const QPoint& p : points) polygon << QPointF(p);
    EmitPolygon(World().map(polygon));
}

// The old format has no curves: the curve's outline as a polyline.
void TWmfRecorder::PolyBezier(std::span<const QPoint> points) {
    if (FPathOpen) {
        FReference->PolyBezier(points);
        return;
    }
    if (!Active() || points.empty()) return;
    SyncPen();
    SyncModes();
    EmitPath(ShapePath([&](TCanvas& c) { c.PolyBezier(points); }), TShapeKind::Open);
}

// A box shape as its own record when the transform keeps it upright, else as
// the polygon of its outline.
void TWmfRecorder::Box(std::uint16_t function, int left, int top, int right, int bottom,
                       const std::function<void(TCanvas&)>& draw) {
    if (FPathOpen) {
        draw(*FReference);
        return;
    }
    if (!Active()) return;
    SyncForDrawing();
    const QPointF a = World().map(QPointF(left, top));
    const QPointF b = World().map(QPointF(right, bottom));
    if (Axial() && InRange(a) && InRange(b)) {
        const QPoint p = Rounded(a), q = Rounded(b);
        FBuilder.Record(function, {q.y(), q.x(), p.y(), p.x()});
        return;
    }
    EmitPath(ShapePath(draw), TShapeKind::Closed);
}

void TWmfRecorder::Rectangle(int left, int top, int right, int bottom) {
    Box(META_RECTANGLE, left, top, right, bottom, [=](TCanvas& c) { c.Rectangle(left, top, right, bottom); });
}

void TWmfRecorder::Ellipse(int left, int top, int right, int bottom) {
    Box(META_ELLIPSE, left, top, right, bottom, [=](TCanvas& c) { c.Ellipse(left, top, right, bottom); });
}

void TWmfRecorder::ArcShape(std::uint16_t function, int left, int top, int right, int bottom, int xStart, int yStart,
                            int xEnd, int yEnd, const std::function<void(TCanvas&)>& draw, TShapeKind kind) {
    if (FPathOpen) {
        draw(*FReference);
        return;
    }
    if (!Active()) return;
    if (kind == TShapeKind::Open) {
        SyncPen();
        SyncModes();
    } else {
        SyncForDrawing();
    }
    const QTransform world = World();
    const QPointF a = world.map(QPointF(left, top));
    const QPointF b = world.map(QPointF(right, bottom));
    QPointF start = world.map(QPointF(xStart, yStart));
    QPointF end = world.map(QPointF(xEnd, yEnd));
    if (Axial() && InRange(a) && InRange(b) && InRange(start) && InRange(end)) {
        // A mirroring transform turns the arc's direction round.
        if (world.determinant() < 0) std::swap(start, end);
        const QPoint p = Rounded(a), q = Rounded(b), s = Rounded(start), e = Rounded(end);
        FBuilder.Record(function, {e.y(), e.x(), s.y(), s.x(), q.y(), q.x(), p.y(), p.x()});
        return;
    }
    EmitPath(ShapePath(draw), kind);
}

void TWmfRecorder::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    ArcShape(META_ARC, left, top, right, bottom, xStart, yStart, xEnd, yEnd,
             [=](TCanvas& c) { c.Arc(left, top, right, bottom, xStart, yStart, xEnd, yEnd); }, TShapeKind::Open);
}

void TWmfRecorder::Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    ArcShape(META_CHORD, left, top, right, bottom, xStart, yStart, xEnd, yEnd,
             [=](TCanvas& c) { c.Chord(left, top, right, bottom, xStart, yStart, xEnd, yEnd); }, TShapeKind::Closed);
}

void TWmfRecorder::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    ArcShape(META_PIE, left, top, right, bottom, xStart, yStart, xEnd, yEnd,
             [=](TCanvas& c) { c.Pie(left, top, right, bottom, xStart, yStart, xEnd, yEnd); }, TShapeKind::Closed);
}

// Recorded as a rectangle without a pen, in copy mode: a player fills such a
// rectangle one pixel short of its right and bottom edge, so the box is
// widened by one pixel to cover exactly the rectangle's pixels.
void TWmfRecorder::FillRect(const TDeviceRect& rect, const TBrushSpec& brush) {
    if (!Active() || rect.IsEmpty() || brush.Style == TBrushStyle::bsClear || FPathOpen) return;
    const TState kept = FState;
    FState.Brush = brush;
    FState.Pen.Style = TPenStyle::psClear;
    FState.Mode = TPenMode::pmCopy;
    Rectangle(rect.Left, rect.Top, rect.Right + 1, rect.Bottom + 1);
    FState = kept;
}

// ---------------------------------------------------------------------------
// Text

void TWmfRecorder::TextOut(int x, int y, const QString& text) {
    if (FPathOpen) {
        FReference->TextOut(x, y, text);
        return;
    }
    if (!Active() || text.isEmpty()) return;
    SyncModes();
    const TTextAdvances advances = MeasureAdvances(*FReference, text, FState.CharExtra);
    // The base line and the cell's height through the transform: the text
    // keeps its place, turn and size (a mirror cannot be written, so the
    // text stays readable).
    const QTransform world = World();
    const double e = FState.Font.Escapement / 10.0 * std::numbers::pi / 180.0;
    const QPointF origin = world.map(QPointF(0, 0));
    const QPointF along = world.map(QPointF(std::cos(e), -std::sin(e))) - origin;
    const QPointF down = world.map(QPointF(std::sin(e), std::cos(e))) - origin;
    const double alongScale = std::hypot(along.x(), along.y());
    const double downScale = std::hypot(down.x(), down.y());
    const double angle = std::atan2(-along.y(), along.x());
    TFontSpec font = FState.Font;
    int tenths = static_cast<int>(std::nearbyint(angle * 1800.0 / std::numbers::pi)) % 3600;
    if (tenths < 0) tenths += 3600;
    font.Escapement = tenths;
    font.Height = ScaledSize(font.Height, downScale);
    font.Width = ScaledSize(font.Width, alongScale);
    std::vector<double> offsets{0.0};
    offsets.reserve(advances.Dx.size() + 1);
    for (const std::int32_t d : advances.Dx) offsets.push_back(offsets.back() + d * alongScale);
    TextRun(world.map(QPointF(x, y)), text, offsets, font, angle);
}

// Writes the text in records of at most kMaxChars characters, each starting
// where the characters before it end.
void TWmfRecorder::TextRun(QPointF anchor, const QString& text, const std::vector<double>& offsets,
                           const TFontSpec& font, double angle) {
    const QPointF direction(std::cos(angle), -std::sin(angle));
    for (qsizetype start = 0; start < text.size(); start += kMaxChars) {
        const qsizetype end = std::min(text.size(), start + kMaxChars);
        const double base = offsets[static_cast<std::size_t>(start)];
        const QPointF at = anchor + direction * base;
        if (!InRange(at)) continue;
        SyncFont(font);
        std::vector<std::uint8_t> bytes;
        bytes.reserve(static_cast<std::size_t>(end - start) * 3 + 1);
        for (qsizetype i = start; i < end; ++i) bytes.push_back(Cp1252::FromUnicode(text[i].unicode()));
        if (bytes.size() % 2 != 0) bytes.push_back(0);
        for (qsizetype i = start; i < end; ++i) {
            const double from = std::nearbyint(offsets[static_cast<std::size_t>(i)] - base);
            const double to = std::nearbyint(offsets[static_cast<std::size_t>(i) + 1] - base);
            AppendWord(bytes, static_cast<std::int16_t>(std::clamp(to - from, double{kMinInt16}, double{kMaxInt16})));
        }
        const QPoint p = Rounded(at);
        FBuilder.Record(META_EXTTEXTOUT,
                        {static_cast<std::int16_t>(p.y()), static_cast<std::int16_t>(p.x()),
                         static_cast<std::int16_t>(end - start), 0},
                        bytes);
    }
}

QSize TWmfRecorder::TextExtent(const QString& text) { return FReference->TextExtent(text); }

TTextMetrics TWmfRecorder::TextMetrics() { return FReference->TextMetrics(); }

// ---------------------------------------------------------------------------
// Paths: the old format has none, so the reference canvas keeps the path and
// its outline is written as polygons or polylines.

void TWmfRecorder::BeginPath() {
    if (!Active()) return;
    FReference->MoveTo(FState.Position.x(), FState.Position.y());
    FReference->BeginPath();
    FPathOpen = true;
}

void TWmfRecorder::EndPath() {
    if (!Active() || !FPathOpen) return;
    FReference->EndPath();
    FPathOpen = false;
}

void TWmfRecorder::AbortPath() {
    if (!Active()) return;
    FReference->AbortPath();
    FPathOpen = false;
}

void TWmfRecorder::DrawPath(bool stroke, bool fill) {
    if (!Active() || FPathOpen) return;
    const QPainterPath path = FReference->PathToRegion().Path();
    if (path.isEmpty()) return;
    const TState kept = FState;
    if (!stroke) FState.Pen.Style = TPenStyle::psClear;
    if (fill) {
        SyncForDrawing();
        EmitPath(path, TShapeKind::Closed);
    } else {
        SyncPen();
        SyncModes();
        EmitPath(path, TShapeKind::Open);
    }
    FState = kept;
}

void TWmfRecorder::StrokePath() { DrawPath(true, false); }
void TWmfRecorder::FillPath() { DrawPath(false, true); }
void TWmfRecorder::StrokeAndFillPath() { DrawPath(true, true); }

TDeviceRegion TWmfRecorder::PathToRegion() {
    if (!Active() || FPathOpen) return {};
    return FReference->PathToRegion();
}

// ---------------------------------------------------------------------------
// Clipping: the old format only narrows the clip (intersect, exclude), so a
// clip is set inside a saved state of its own, which is restored to remove it.

void TWmfRecorder::OpenClipState() {
    if (!FSaved.empty() && FSaved.back().ForClip) return;
    FBuilder.Simple(META_SAVEDC);
    FSaved.push_back({FState, FDc, true});
}

void TWmfRecorder::DropClipState() {
    if (FSaved.empty() || !FSaved.back().ForClip) return;
    PopSaved();
    CollectObjects();
}

// Narrows the clip to the region: the rectangle around it, less the
// rectangles of that box outside it.
void TWmfRecorder::ClipTo(QRegion inside) {
    const QRect range(QPoint(-kMaxInt16, -kMaxInt16), QPoint(kMaxInt16 - 1, kMaxInt16 - 1));
    inside &= range;
    if (inside.isEmpty()) {
        FBuilder.Record(META_INTERSECTCLIPRECT, {0, 0, 0, 0});
        return;
    }
    const QRect bound = inside.boundingRect();
    FBuilder.Record(META_INTERSECTCLIPRECT, {bound.bottom() + 1, bound.right() + 1, bound.top(), bound.left()});
    for (const QRect& hole : QRegion(bound).subtracted(inside))
        FBuilder.Record(META_EXCLUDECLIPRECT, {hole.bottom() + 1, hole.right() + 1, hole.top(), hole.left()});
}

void TWmfRecorder::SelectClipRegion(const TDeviceRegion* region) {
    if (!Active()) return;
    DropClipState();
    if (!region) return;
    OpenClipState();
    const std::vector<QRect> rects = Emf::PathToRects(region->Path());
    QRegion inside;
    inside.setRects(rects.data(), static_cast<int>(rects.size()));
    ClipTo(inside);
}

void TWmfRecorder::IntersectClipRect(const TDeviceRect& rect) {
    if (!Active()) return;
    const QRectF box = World().mapRect(QRectF(QPointF(rect.Left, rect.Top), QPointF(rect.Right, rect.Bottom)).normalized());
    OpenClipState();
    const QPoint p = Rounded(box.topLeft()), q = Rounded(box.bottomRight());
    FBuilder.Record(META_INTERSECTCLIPRECT, {q.y(), q.x(), p.y(), p.x()});
}

// ---------------------------------------------------------------------------
// Bitmaps

void TWmfRecorder::StretchDib(const QRect& dest, const QImage& image, std::uint32_t rop) {
    std::vector<std::uint8_t> dib = Bmp::Encode(image);
    if (dib.size() <= 14) return;
    dib.erase(dib.begin(), dib.begin() + 14); // the file header: the record holds the bitmap alone
    FBuilder.Record(META_STRETCHDIB,
                    {static_cast<std::int16_t>(rop & 0xFFFF), static_cast<std::int16_t>(rop >> 16),
                     0, // colours given as RGB
                     static_cast<std::int16_t>(image.height()), static_cast<std::int16_t>(image.width()), 0, 0,
                     static_cast<std::int16_t>(dest.height()), static_cast<std::int16_t>(dest.width()),
                     static_cast<std::int16_t>(dest.top()), static_cast<std::int16_t>(dest.left())},
                    dib);
}

void TWmfRecorder::Bitmap(const TDeviceRect& dest, const QImage& image) {
    if (!Active() || image.isNull() || FPathOpen) return;
    const QTransform world = World();
    const QPointF a = world.map(QPointF(dest.Left, dest.Top));
    const QPointF b = world.map(QPointF(dest.Right, dest.Bottom));
    // The picture lands in the upright box around its corners, mirrored
    // where the corners say so.
    QRectF box = world.mapRect(QRectF(QPointF(dest.Left, dest.Top), QPointF(dest.Right, dest.Bottom)).normalized());
    QImage picture = image.mirrored(b.x() < a.x(), b.y() < a.y());
    // The record gives the picture's width and height in 16 bits as well:
    // the part around the window that such a box can hold.
    const int marginX = (kMaxInt16 - FWidth) / 2, marginY = (kMaxInt16 - FHeight) / 2;
    const QRectF range(QPointF(-marginX, -marginY), QPointF(FWidth + marginX, FHeight + marginY));
    const QRectF visible = box & range;
    if (visible.isEmpty()) return;
    if (visible != box) {
        // Only the part of the picture inside the range is written, cut at
        // whole pixels of the picture so that its scale stays.
        const double fx = picture.width() / box.width();
        const double fy = picture.height() / box.height();
        int sx0 = std::clamp(static_cast<int>(std::floor((visible.left() - box.left()) * fx)), 0, picture.width() - 1);
        int sy0 = std::clamp(static_cast<int>(std::floor((visible.top() - box.top()) * fy)), 0, picture.height() - 1);
        int sx1 = std::clamp(static_cast<int>(std::ceil((visible.right() - box.left()) * fx)), sx0 + 1, picture.width());
        int sy1 = std::clamp(static_cast<int>(std::ceil((visible.bottom() - box.top()) * fy)), sy0 + 1, picture.height());
        const auto x = [&](int sx) { return box.left() + sx / fx; };
        const auto y = [&](int sy) { return box.top() + sy / fy; };
        while (sx0 + 1 < sx1 && x(sx0) < range.left() - 0.5) ++sx0;
        while (sy0 + 1 < sy1 && y(sy0) < range.top() - 0.5) ++sy0;
        while (sx1 - 1 > sx0 && x(sx1) > range.right() + 0.5) --sx1;
        while (sy1 - 1 > sy0 && y(sy1) > range.bottom() + 0.5) --sy1;
        picture = picture.copy(QRect(QPoint(sx0, sy0), QPoint(sx1 - 1, sy1 - 1)));
        box = QRectF(QPointF(x(sx0), y(sy0)), QPointF(x(sx1), y(sy1)));
    }
    const QRect target(Rounded(box.topLeft()), Rounded(box.bottomRight()) - QPoint(1, 1));
    if (target.isEmpty()) return;
    if (picture.width() > kMaxInt16 || picture.height() > kMaxInt16)
        picture = picture.scaled(std::min(picture.width(), kMaxInt16), std::min(picture.height(), kMaxInt16),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    bool transparent = false;
    if (picture.hasAlphaChannel()) {
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height() && !transparent; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(line[x]) < 255) {
                    transparent = true;
                    break;
                }
        }
    }
    if (!transparent) {
        StretchDib(target, picture, kSrcCopy);
        return;
    }
    // No alpha in the old format: the picture is drawn through a clip that
    // leaves out its see-through pixels (those under half covered), which
    // are made white for programs that ignore clipping.
    const double fx = static_cast<double>(target.width()) / picture.width();
    const double fy = static_cast<double>(target.height()) / picture.height();
    // The covered pixels as bands of device rectangles, rows with the same
    // runs joined, as a region is built from them.
    struct TBand {
        int Top = 0, Bottom = 0;
        std::vector<std::pair<int, int>> Runs;
    };
    std::vector<TBand> bands;
    QImage colours = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(colours.scanLine(y));
        TBand band;
        band.Top = target.top() + static_cast<int>(std::nearbyint(y * fy));
        band.Bottom = target.top() + static_cast<int>(std::nearbyint((y + 1) * fy));
        for (int x = 0; x < picture.width();) {
            if (qAlpha(line[x]) < 128) {
                out[x] = 0xFFFFFFFFu;
                ++x;
                continue;
            }
            const int start = x;
            while (x < picture.width() && qAlpha(line[x]) >= 128) ++x;
            const int left = target.left() + static_cast<int>(std::nearbyint(start * fx));
            const int right = target.left() + static_cast<int>(std::nearbyint(x * fx));
            if (right <= left) continue;
            if (!band.Runs.empty() && left <= band.Runs.back().second) band.Runs.back().second = std::max(band.Runs.back().second, right);
            else band.Runs.emplace_back(left, right);
        }
        if (band.Bottom <= band.Top || band.Runs.empty()) continue;
        if (!bands.empty() && bands.back().Bottom == band.Top && bands.back().Runs == band.Runs) bands.back().Bottom = band.Bottom;
        else bands.push_back(std::move(band));
    }
    if (bands.empty()) return;
    std::vector<QRect> rects;
    for (const TBand& band : bands)
        for (const auto& [left, right] : band.Runs) rects.emplace_back(QPoint(left, band.Top), QPoint(right - 1, band.Bottom - 1));
    QRegion inside;
    inside.setRects(rects.data(), static_cast<int>(rects.size()));
    FBuilder.Simple(META_SAVEDC);
    FSaved.push_back({FState, FDc, true});
    ClipTo(inside);
    StretchDib(target, colours, kSrcCopy);
    PopSaved();
}

void TWmfRecorder::DrawBitmap(int x, int y, const QImage& image) {
    Bitmap({x, y, x + image.width(), y + image.height()}, image);
}

void TWmfRecorder::StretchBitmap(const TDeviceRect& dest, const QImage& image) {
    if (dest.Left == dest.Right || dest.Top == dest.Bottom) return;
    Bitmap(dest, image);
}
