#include "dxf/writer/DxfMetafile.h"

#include "dxf/writer/DxfColors.h"
#include "dxf/writer/DxfMTextCodes.h"
#include "dxf/writer/DxfTextWidth.h"
#include "metafile/EmfReader.h"
#include "metafile/EmfRecords.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Dxf {

using namespace Emf;

namespace {

constexpr int kLineWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

TDxPen DefaultPen(int colorNumber) {
    TDxPen pen;
    pen.StockColorNumber = colorNumber;
    return pen;
}

TDxBrush StockBrush(int colorNumber) {
    TDxBrush brush;
    brush.StockColorNumber = colorNumber;
    return brush;
}

// The product of two transforms, every term written out (a, then b).
QTransform DxWorldProduct(const QTransform& a, const QTransform& b) {
    return QTransform(a.m11() * b.m11() + a.m12() * b.m21(), a.m11() * b.m12() + a.m12() * b.m22(),
                      a.m21() * b.m11() + a.m22() * b.m21(), a.m21() * b.m12() + a.m22() * b.m22(),
                      a.dx() * b.m11() + a.dy() * b.m21() + b.dx(), a.dx() * b.m12() + a.dy() * b.m22() + b.dy());
}

QTransform ReadXForm(const TRecord& r, std::size_t at) {
    const TByteView& v = r.Bytes;
    return QTransform(v.F32(at), v.F32(at + 4), v.F32(at + 8), v.F32(at + 12), v.F32(at + 16), v.F32(at + 20));
}

double Degrees(const TDxPoint& centre, const TDxPoint& p) {
    double d = std::atan2(p.Y - centre.Y, p.X - centre.X) * 180.0 / std::numbers::pi;
    if (d < 0) d += 360.0;
    return d;
}

// The point of an axis-parallel ellipse that the direction `degrees` meets.
TDxPoint OnEllipse(const TDxPoint& c, double rx, double ry, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double t = std::atan2(std::sin(a) / std::max(ry, 1e-300), std::cos(a) / std::max(rx, 1e-300));
    return {c.X + rx * std::cos(t), c.Y + ry * std::sin(t)};
}

} // namespace

int LineWeightOf(double penWidth, double factor) {
    const double scaled = std::nearbyint(penWidth * 100.0 * factor);
    if (!(scaled >= 5)) return -1;
    if (scaled >= 211) return 211;
    const int w = static_cast<int>(scaled);
    int result = 0;
    for (const int standard : kLineWeights)
        if (standard <= w) result = standard;
    return result;
}

TDxMetafile::TDxMetafile(TDxFigureSink& sink, const TDxConvertOptions& options)
    : FSink(sink), FOptions(options) {}

TDxMetafile::~TDxMetafile() = default;

bool TDxMetafile::Convert(std::span<const std::uint8_t> emfBytes, QString* error) {
    const QString damage = Walk(emfBytes);
    if (!damage.isEmpty()) {
        if (error) *error = damage;
        return false;
    }
    return true;
}

// --- the walker's objects as the export writes them ---

std::optional<TDxPen> TDxMetafile::Pen() const {
    const std::optional<TLogPen>& log = State().Pen;
    // The device's own pen is black.
    if (!log) return DefaultPen(7);
    if (log->Stock) {
        if (*log->Stock == NULL_PEN) return std::nullopt;
        return DefaultPen(*log->Stock == WHITE_PEN ? 255 : 7);
    }
    TDxPen pen;
    pen.Style = log->Style;
    pen.Width = static_cast<double>(log->Width);
    pen.Color = log->Color;
    return pen;
}

bool TDxMetafile::PenDraws() const {
    const std::optional<TDxPen> pen = Pen();
    return pen && !pen->IsNull();
}

std::optional<TDxBrush> TDxMetafile::Brush() const {
    const std::optional<TLogBrush>& log = State().Brush;
    // The device's own brush fills nothing here; nor do pattern brushes.
    if (!log || log->Pattern) return std::nullopt;
    if (log->Stock) {
        switch (*log->Stock) {
        case WHITE_BRUSH:
        case DC_BRUSH: return StockBrush(255);
        case LTGRAY_BRUSH: return StockBrush(254);
        case GRAY_BRUSH: return StockBrush(8);
        case DKGRAY_BRUSH: return StockBrush(251);
        case BLACK_BRUSH: return StockBrush(7);
        default: return std::nullopt;
        }
    }
    TDxBrush brush;
    brush.Style = log->Style;
    brush.Color = log->Color;
    brush.Hatch = log->Hatch;
    return brush;
}

TDxFont TDxMetafile::Font() const {
    TDxFont font;
    const std::optional<TLogFont>& log = State().Font;
    if (!log) return font;
    if (log->Stock) {
        if (log->FixedPitch) font.FaceName = QStringLiteral("Courier New");
        return font;
    }
    font.FaceName = log->Face;
    font.Height = log->Height;
    font.Width = log->Width;
    font.Escapement = log->Escapement;
    font.Weight = log->Weight;
    font.Italic = log->Italic;
    font.Underline = log->Underline;
    font.StrikeOut = log->StrikeOut;
    return font;
}

// --- mapping ---

bool TDxMetafile::Map(double x, double y, TDxPoint& out) const {
    const TDcState& s = State();
    const QTransform& w = s.World;
    double dx = x * w.m11() + y * w.m21() + w.dx();
    double dy = x * w.m12() + y * w.m22() + w.dy();
    dx = (dx - s.WindowOrg.x()) * (s.ViewportExt.width() / s.WindowExt.width()) + s.ViewportOrg.x();
    dy = (dy - s.WindowOrg.y()) * (s.ViewportExt.height() / s.WindowExt.height()) + s.ViewportOrg.y();
    const double divisor = FOptions.Hundredths ? 100.0 : 1.0;
    out.X = dx / divisor;
    out.Y = -dy / divisor;
    // A negated zero would be written as "-0".
    if (out.Y == 0) out.Y = 0;
    return std::isfinite(out.X) && std::isfinite(out.Y);
}

double TDxMetafile::ScaleX() const {
    const QTransform& w = State().World;
    return std::hypot(w.m11(), w.m12()) * std::fabs(State().ViewportExt.width() / State().WindowExt.width()) /
           (FOptions.Hundredths ? 100.0 : 1.0);
}

double TDxMetafile::ScaleY() const {
    const QTransform& w = State().World;
    return std::hypot(w.m21(), w.m22()) * std::fabs(State().ViewportExt.height() / State().WindowExt.height()) /
           (FOptions.Hundredths ? 100.0 : 1.0);
}

bool TDxMetafile::ReadPoints(const TRecord& r, bool sixteen, std::size_t offset, std::size_t count,
                             std::vector<TDxPoint>& out,
                             std::vector<std::pair<double, double>>* logical) const {
    const std::size_t size = sixteen ? 4 : 8;
    if (!r.Bytes.Has(offset, static_cast<std::uint64_t>(count) * size)) return false;
    out.resize(count);
    if (logical) logical->resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = offset + i * size;
        const double x = sixteen ? r.Bytes.I16(at) : r.Bytes.I32(at);
        const double y = sixteen ? r.Bytes.I16(at + 2) : r.Bytes.I32(at + 4);
        if (!Map(x, y, out[i])) return false;
        if (logical) (*logical)[i] = {x, y};
    }
    return true;
}

// --- pen and brush data ---

TDxExpData TDxMetafile::PenData() {
    TDxExpData data;
    const TDxPen pen = *Pen();
    data.Color = pen.StockColorNumber ? pen.StockColorNumber : ColorNumber(pen.Color);
    data.LineType = FSink.UseLineType(pen.Style & PS_STYLE_MASK);
    data.LineWeight = LineWeightOf(pen.Width, FOptions.LineWeightFactor);
    return data;
}

TDxExpData TDxMetafile::BrushData() const {
    TDxExpData data;
    const TDxBrush brush = *Brush();
    data.Color = brush.StockColorNumber ? brush.StockColorNumber : ColorNumber(brush.Color);
    data.HatchScale = FOptions.DefaultHatchScale;
    if (brush.Style != BS_HATCHED || brush.Hatch > 5) return data;
    const float s = FOptions.Hundredths ? 0.05f : 0.05f * FOptions.HatchScaleBase;
    data.SolidFill = false;
    switch (brush.Hatch) {
    case 0:
        data.Pattern = "LINE", data.PatternLines = {{0, 0, 0, 0, s}};
        break;
    case 1:
        data.Pattern = "LINE", data.PatternLines = {{90, 0, 0, -s, 0}};
        break;
    case 2:
        data.Pattern = "ANSI31", data.PatternLines = {{135, 0, 0, -s, -s}};
        break;
    case 3:
        data.Pattern = "ANSI31", data.PatternLines = {{45, 0, 0, -s, s}};
        break;
    case 4:
        data.Pattern = "NET", data.PatternLines = {{0, 0, 0, 0, s}, {90, 0, 0, -s, s}};
        break;
    default:
        data.Pattern = "ANSI37", data.PatternLines = {{45, 0, 0, -s, s}, {135, 0, 0, -s, -s}};
        break;
    }
    return data;
}

// --- shapes ---

void TDxMetafile::AddPolyline(std::vector<TDxPoint> points, bool closed) {
    if (!PenDraws() || points.size() < 2) return;
    TDxExpData data = PenData();
    data.Closed = closed;
    FSink.AddFigure(std::make_unique<TDxExpDXFPolyline>(data, std::move(points)));
}

void TDxMetafile::AddBezier(std::vector<TDxPoint> points) {
    if (!PenDraws() || points.size() < 2) return;
    FSink.AddFigure(std::make_unique<TDxExpDXFPolyBezier>(PenData(), std::move(points)));
}

void TDxMetafile::AddFill(const std::vector<std::vector<TDxPoint>>& polygons) {
    const std::optional<TDxBrush> brush = Brush();
    if (!brush || brush->IsHollow()) return;
    auto hatch = std::make_unique<TDxExpDXFHatch>(BrushData());
    hatch->SetPolygons(polygons);
    if (hatch->Paths.empty()) return;
    FSink.AddFigure(std::move(hatch));
}

void TDxMetafile::Poly(const TRecord& r, std::uint32_t kind, bool sixteen) {
    const std::size_t count = r.Bytes.U32(24);
    const bool to = kind == EMR_POLYLINETO || kind == EMR_POLYBEZIERTO;
    std::vector<TDxPoint> points;
    std::vector<std::pair<double, double>> logical;
    if (!ReadPoints(r, sixteen, 28, count, points, &logical) || points.empty()) return;
    const auto last = logical.back();
    if (to) {
        TDxPoint start;
        const bool ok = Map(State().Position.x(), State().Position.y(), start);
        State().Position = QPointF(last.first, last.second);
        if (!ok) return;
        // The current position first, in a new list filled with it.
        std::vector<TDxPoint> fromStart(points.size() + 1, start);
        std::copy(points.begin(), points.end(), std::next(fromStart.begin()));
        points = std::move(fromStart);
    }
    switch (kind) {
    case EMR_POLYGON:
        AddPolyline(points, true);
        AddFill({points});
        break;
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIERTO:
        AddBezier(std::move(points));
        break;
    default:
        AddPolyline(std::move(points), false);
        break;
    }
}

void TDxMetafile::PolyPoly(const TRecord& r, bool polygon) {
    const std::uint32_t polys = r.Bytes.U32(24);
    const std::uint32_t total = r.Bytes.U32(28);
    if (!r.Bytes.Has(32, static_cast<std::uint64_t>(polys) * 4)) return;
    std::size_t offset = 32 + static_cast<std::size_t>(polys) * 4;
    if (!r.Bytes.Has(offset, static_cast<std::uint64_t>(total) * 4)) return;
    std::vector<std::vector<TDxPoint>> shapes;
    std::uint64_t used = 0;
    for (std::uint32_t i = 0; i < polys; ++i) {
        const std::uint32_t n = r.Bytes.U32(32 + static_cast<std::size_t>(i) * 4);
        used += n;
        if (used > total) return;
        std::vector<TDxPoint> points;
        if (!ReadPoints(r, true, offset, n, points)) return;
        offset += static_cast<std::size_t>(n) * 4;
        shapes.push_back(std::move(points));
    }
    for (const auto& shape : shapes)
        AddPolyline(shape, polygon);
    if (polygon) AddFill(shapes);
}

void TDxMetafile::Box(const TRecord& r, bool ellipse) {
    TDxPoint a, b;
    if (!Map(r.Bytes.I32(8), r.Bytes.I32(12), a) || !Map(r.Bytes.I32(16), r.Bytes.I32(20), b)) return;
    const bool pen = PenDraws();
    const std::optional<TDxBrush> brush = Brush();
    const bool fill = brush && !brush->IsHollow();
    if (!ellipse) {
        if (pen) FSink.AddFigure(std::make_unique<TDxExpDXFRectangle>(PenData(), a, b));
        if (fill) AddFill({{a, {b.X, a.Y}, b, {a.X, b.Y}}});
        return;
    }
    const TDxPoint c{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
    const double rx = std::fabs(b.X - a.X) / 2, ry = std::fabs(b.Y - a.Y) / 2;
    if (pen) FSink.AddFigure(std::make_unique<TDxExpDXFEllipse>(PenData(), c, rx, ry));
    if (fill) {
        auto hatch = std::make_unique<TDxExpDXFHatch>(BrushData());
        hatch->Shape = rx == ry ? TDxExpDXFHatch::TShape::Circle : TDxExpDXFHatch::TShape::Ellipse;
        hatch->Centre = c;
        hatch->Rx = rx;
        hatch->Ry = ry;
        FSink.AddFigure(std::move(hatch));
    }
}

void TDxMetafile::RoundRect(const TRecord& r) {
    if (!PenDraws()) return;
    TDxPoint a, b;
    if (!Map(r.Bytes.I32(8), r.Bytes.I32(12), a) || !Map(r.Bytes.I32(16), r.Bytes.I32(20), b)) return;
    const double left = std::min(a.X, b.X), right = std::max(a.X, b.X);
    const double bottom = std::min(a.Y, b.Y), top = std::max(a.Y, b.Y);
    const double rx = std::min(r.Bytes.I32(24) * ScaleX() / 2, (right - left) / 2);
    const double ry = std::min(r.Bytes.I32(28) * ScaleY() / 2, (top - bottom) / 2);
    if (!(rx >= 0 && ry >= 0)) return;
    const TDxExpData data = PenData();
    const auto edge = [&](TDxPoint p, TDxPoint q) {
        if (!(p == q))
            FSink.AddFigure(std::make_unique<TDxExpDXFPolyline>(data, std::vector<TDxPoint>{p, q}));
    };
    edge({left + rx, top}, {right - rx, top});
    edge({right, top - ry}, {right, bottom + ry});
    edge({right - rx, bottom}, {left + rx, bottom});
    edge({left, bottom + ry}, {left, top - ry});
    if (rx == 0 || ry == 0) return;
    const auto corner = [&](double cx, double cy, double from) {
        FSink.AddFigure(std::make_unique<TDxExpDXFArc>(data, TDxPoint{cx, cy}, rx, ry, from, from + 90));
    };
    corner(right - rx, top - ry, 0);
    corner(left + rx, top - ry, 90);
    corner(left + rx, bottom + ry, 180);
    corner(right - rx, bottom + ry, 270);
}

void TDxMetafile::ArcRecord(const TRecord& r, std::uint32_t type) {
    TDxPoint a, b, s, e;
    if (!Map(r.Bytes.I32(8), r.Bytes.I32(12), a) || !Map(r.Bytes.I32(16), r.Bytes.I32(20), b) ||
        !Map(r.Bytes.I32(24), r.Bytes.I32(28), s) || !Map(r.Bytes.I32(32), r.Bytes.I32(36), e))
        return;
    const TDxPoint c{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
    const double rx = std::fabs(b.X - a.X) / 2, ry = std::fabs(b.Y - a.Y) / 2;
    const double start = Degrees(c, s), end = Degrees(c, e);
    const TDxPoint onStart = OnEllipse(c, rx, ry, start), onEnd = OnEllipse(c, rx, ry, end);
    if (type == EMR_ARCTO) {
        TDxPoint from;
        if (Map(State().Position.x(), State().Position.y(), from) && !(from == onStart))
            AddPolyline({from, onStart}, false);
        // The current position moves to the arc's end, in logical units.
        // In doubles: sums and differences of 32-bit coordinates overflow.
        const auto at = [&r](std::size_t offset) { return static_cast<double>(r.Bytes.I32(offset)); };
        const double lcx = (at(8) + at(16)) / 2.0, lcy = (at(12) + at(20)) / 2.0;
        const double lrx = std::fabs(at(16) - at(8)) / 2.0;
        const double lry = std::fabs(at(20) - at(12)) / 2.0;
        const double dir = std::atan2(at(36) - lcy, at(32) - lcx);
        const double t =
            std::atan2(std::sin(dir) / std::max(lry, 1e-300), std::cos(dir) / std::max(lrx, 1e-300));
        State().Position = QPointF(lcx + lrx * std::cos(t), lcy + lry * std::sin(t));
    }
    if (!PenDraws()) return;
    const TDxExpData data = PenData();
    FSink.AddFigure(std::make_unique<TDxExpDXFArc>(data, c, rx, ry, start, end));
    if (type == EMR_CHORD) AddPolyline({onEnd, onStart}, false);
    if (type == EMR_PIE) AddPolyline({onEnd, c, onStart}, false);
}

void TDxMetafile::AngleArc(const TRecord& r) {
    const double cx = r.Bytes.I32(8), cy = r.Bytes.I32(12);
    const double radius = r.Bytes.U32(16);
    const double start = r.Bytes.F32(20), sweep = r.Bytes.F32(24);
    if (!std::isfinite(start) || !std::isfinite(sweep)) return;
    const double toRad = std::numbers::pi / 180.0;
    const double sx = cx + radius * std::cos(start * toRad), sy = cy - radius * std::sin(start * toRad);
    const double ex = cx + radius * std::cos((start + sweep) * toRad);
    const double ey = cy - radius * std::sin((start + sweep) * toRad);
    TDxPoint from, c, s;
    const bool ok = Map(State().Position.x(), State().Position.y(), from) && Map(cx, cy, c) && Map(sx, sy, s);
    State().Position = QPointF(ex, ey);
    if (!ok) return;
    if (!(from == s)) AddPolyline({from, s}, false);
    if (!PenDraws() || sweep == 0) return;
    const double lo = sweep >= 0 ? start : start + sweep;
    const double hi = sweep >= 0 ? start + sweep : start;
    FSink.AddFigure(
        std::make_unique<TDxExpDXFArc>(PenData(), c, radius * ScaleX(), radius * ScaleY(), lo, hi));
}

void TDxMetafile::Text(const TRecord& r) {
    const TByteView& v = r.Bytes;
    const std::uint32_t chars = v.U32(44);
    const std::uint32_t offString = v.U32(48);
    if (chars == 0 || !v.Has(offString, static_cast<std::uint64_t>(chars) * 2)) return;
    QString text(static_cast<qsizetype>(chars), Qt::Uninitialized);
    for (std::uint32_t i = 0; i < chars; ++i)
        text[static_cast<qsizetype>(i)] = QChar(v.U16(offString + i * 2));
    double x = v.I32(36), y = v.I32(40);
    if (State().TextAlign & TA_UPDATECP) {
        x = State().Position.x();
        y = State().Position.y();
    }
    TDxPoint at;
    if (!Map(x, y, at)) return;
    const TDxFont font = Font();
    auto mtext = std::make_unique<TDxExpDXFMText>(TDxExpData{});
    mtext->Data.Color = ColorNumber(State().TextColor);
    mtext->At = at;
    const double height = std::fabs(static_cast<double>(font.Height)) * ScaleY();
    mtext->Height = height > 0 && std::isfinite(height) ? height : 1.0;
    // The text's direction as the file sees it: the escapement turned by the world transform.
    TDxPoint o, ux;
    const double a = font.Escapement / 10.0 * std::numbers::pi / 180.0;
    if (Map(x, y, o) && Map(x + 1000 * std::cos(a), y - 1000 * std::sin(a), ux)) {
        double deg = std::atan2(ux.Y - o.Y, ux.X - o.X) * 180.0 / std::numbers::pi;
        if (deg < 0) deg += 360;
        if (std::fabs(deg) < 1e-9 || std::fabs(deg - 360) < 1e-9) deg = 0;
        mtext->RotationDeg = deg;
    }
    const std::uint32_t horz = State().TextAlign & TA_HORZ_MASK;
    const std::uint32_t vert = State().TextAlign & TA_VERT_MASK;
    const int column = horz == TA_CENTER ? 1 : horz == TA_RIGHT ? 2 : 0;
    const int row = vert == 0 ? 0 : 6;
    mtext->Attachment = row + column + 1;
    mtext->Text = MTextFormatted(text, {font.FaceName, font.Weight >= 600, font.Italic, font.Underline});
    mtext->Style = FSink.UseTextStyle(TextWidthFactor(font.FaceName, font.Height, font.Width));
    FSink.AddFigure(std::move(mtext));
}

void TDxMetafile::ClipRegion(const TRecord& r) {
    const TByteView& v = r.Bytes;
    const std::uint32_t mode = v.U32(12);
    const std::uint32_t count = v.U32(24);
    TDxRegion region;
    if (v.Has(48, static_cast<std::uint64_t>(count) * 16)) {
        region.Rects.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = 48 + static_cast<std::size_t>(i) * 16;
            region.Rects.push_back({v.I32(at), v.I32(at + 4), v.I32(at + 8), v.I32(at + 12)});
        }
    }
    if (mode == RGN_COPY || v.U32(8) == 0) State().Own = std::move(region);
}

void TDxMetafile::Record(const TRecord& r) {
    const TByteView& v = r.Bytes;
    TDcState& state = State();
    switch (r.Type) {
    case EMR_SETWINDOWEXTEX:
        if (v.I32(8) != 0 && v.I32(12) != 0 && state.MapMode >= MM_ISOTROPIC)
            state.WindowExt = QSizeF(v.I32(8), v.I32(12));
        break;
    case EMR_SETWINDOWORGEX:
        state.WindowOrg = QPointF(v.I32(8), v.I32(12));
        break;
    case EMR_SETVIEWPORTEXTEX:
        if (v.I32(8) != 0 && v.I32(12) != 0 && state.MapMode >= MM_ISOTROPIC)
            state.ViewportExt = QSizeF(v.I32(8), v.I32(12));
        break;
    case EMR_SETVIEWPORTORGEX:
        state.ViewportOrg = QPointF(v.I32(8), v.I32(12));
        break;
    case EMR_SETMAPMODE:
        state.MapMode = v.U32(8);
        if (state.MapMode < MM_ISOTROPIC)
            state.WindowExt = state.ViewportExt = QSizeF(1, 1);
        break;
    case EMR_SETWORLDTRANSFORM:
        state.World = ReadXForm(r, 8);
        break;
    case EMR_MODIFYWORLDTRANSFORM: {
        const QTransform x = ReadXForm(r, 8);
        switch (v.U32(32)) {
        case MWT_IDENTITY:
            state.World = QTransform();
            break;
        case MWT_LEFTMULTIPLY:
            state.World = DxWorldProduct(x, state.World);
            break;
        case MWT_RIGHTMULTIPLY:
            state.World = DxWorldProduct(state.World, x);
            break;
        case MWT_SET:
            state.World = x;
            break;
        default:
            break;
        }
        break;
    }
    case EMR_LINETO: {
        TDxPoint a, b;
        const bool ok = Map(state.Position.x(), state.Position.y(), a) && Map(v.I32(8), v.I32(12), b);
        state.Position = QPointF(v.I32(8), v.I32(12));
        if (ok && PenDraws())
            FSink.AddFigure(std::make_unique<TDxExpDXFLine>(PenData(), a, b));
        break;
    }
    case EMR_POLYLINE:
        Poly(r, EMR_POLYLINE, false);
        break;
    case EMR_POLYLINE16:
        Poly(r, EMR_POLYLINE, true);
        break;
    case EMR_POLYLINETO:
        Poly(r, EMR_POLYLINETO, false);
        break;
    case EMR_POLYLINETO16:
        Poly(r, EMR_POLYLINETO, true);
        break;
    case EMR_POLYPOLYLINE16:
        PolyPoly(r, false);
        break;
    case EMR_POLYGON:
        Poly(r, EMR_POLYGON, false);
        break;
    case EMR_POLYGON16:
        Poly(r, EMR_POLYGON, true);
        break;
    case EMR_POLYPOLYGON16:
        PolyPoly(r, true);
        break;
    case EMR_POLYBEZIER:
        Poly(r, EMR_POLYBEZIER, false);
        break;
    case EMR_POLYBEZIER16:
        Poly(r, EMR_POLYBEZIER, true);
        break;
    case EMR_POLYBEZIERTO:
        Poly(r, EMR_POLYBEZIERTO, false);
        break;
    case EMR_POLYBEZIERTO16:
        Poly(r, EMR_POLYBEZIERTO, true);
        break;
    case EMR_RECTANGLE:
        Box(r, false);
        break;
    case EMR_ELLIPSE:
        Box(r, true);
        break;
    case EMR_ROUNDRECT:
        RoundRect(r);
        break;
    case EMR_ARC:
    case EMR_ARCTO:
    case EMR_CHORD:
    case EMR_PIE:
        ArcRecord(r, r.Type);
        break;
    case EMR_ANGLEARC:
        AngleArc(r);
        break;
    case EMR_SETPIXELV: {
        TDxPoint at;
        if (!Map(v.I32(8), v.I32(12), at)) break;
        TDxExpData data;
        data.Color = ColorNumber(v.U32(16));
        FSink.AddFigure(std::make_unique<TDxExpDXFPixel>(data, at));
        break;
    }
    case EMR_EXTTEXTOUTW:
        Text(r);
        break;
    case EMR_EXTSELECTCLIPRGN:
        ClipRegion(r);
        break;
    default:
        break;
    }
}

} // namespace Dxf
