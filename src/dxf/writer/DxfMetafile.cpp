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

// More object slots than this are not kept: such an index is ignored.
constexpr std::uint32_t kMaxObjects = 1u << 16;
// Saved states kept at most.
constexpr std::size_t kMaxSavedStates = 4096;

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

TDxMetafile::TXForm Multiply(const TDxMetafile::TXForm& a, const TDxMetafile::TXForm& b) {
    return {a.M11 * b.M11 + a.M12 * b.M21,      a.M11 * b.M12 + a.M12 * b.M22,
            a.M21 * b.M11 + a.M22 * b.M21,      a.M21 * b.M12 + a.M22 * b.M22,
            a.Dx * b.M11 + a.Dy * b.M21 + b.Dx, a.Dx * b.M12 + a.Dy * b.M22 + b.Dy};
}

TDxMetafile::TXForm ReadXForm(const TRecord& r, std::size_t at) {
    const TByteView& v = r.Bytes;
    return {v.F32(at), v.F32(at + 4), v.F32(at + 8), v.F32(at + 12), v.F32(at + 16), v.F32(at + 20)};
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
    : FSink(sink), FOptions(options) {
    FState.Pen = DefaultPen(7);
}

TDxMetafile::~TDxMetafile() = default;

bool TDxMetafile::Convert(std::span<const std::uint8_t> emfBytes, QString* error) {
    FState = TState{};
    FState.Pen = DefaultPen(7);
    FSaved.clear();
    FObjects.clear();
    TRecordReader reader(emfBytes);
    TRecord record;
    while (reader.Next(record))
        Record(record);
    if (!reader.Error().isEmpty()) {
        if (error) *error = reader.Error();
        return false;
    }
    return true;
}

// --- mapping ---

bool TDxMetafile::Map(double x, double y, TDxPoint& out) const {
    const TXForm& w = FState.World;
    double dx = x * w.M11 + y * w.M21 + w.Dx;
    double dy = x * w.M12 + y * w.M22 + w.Dy;
    dx = (dx - FState.WinOrgX) * (FState.VpExtX / FState.WinExtX) + FState.VpOrgX;
    dy = (dy - FState.WinOrgY) * (FState.VpExtY / FState.WinExtY) + FState.VpOrgY;
    const double divisor = FOptions.Hundredths ? 100.0 : 1.0;
    out.X = dx / divisor;
    out.Y = -dy / divisor;
    // A negated zero would be written as "-0".
    if (out.Y == 0) out.Y = 0;
    return std::isfinite(out.X) && std::isfinite(out.Y);
}

double TDxMetafile::ScaleX() const {
    const TXForm& w = FState.World;
    return std::hypot(w.M11, w.M12) * std::fabs(FState.VpExtX / FState.WinExtX) /
           (FOptions.Hundredths ? 100.0 : 1.0);
}

double TDxMetafile::ScaleY() const {
    const TXForm& w = FState.World;
    return std::hypot(w.M21, w.M22) * std::fabs(FState.VpExtY / FState.WinExtY) /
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
    const TDxPen& pen = *FState.Pen;
    data.Color = pen.StockColorNumber ? pen.StockColorNumber : ColorNumber(pen.Color);
    data.LineType = FSink.UseLineType(pen.Style & PS_STYLE_MASK);
    data.LineWeight = LineWeightOf(pen.Width, FOptions.LineWeightFactor);
    return data;
}

TDxExpData TDxMetafile::BrushData() const {
    TDxExpData data;
    const TDxBrush& brush = *FState.Brush;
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
    if (!FState.Pen || FState.Pen->IsNull() || points.size() < 2) return;
    TDxExpData data = PenData();
    data.Closed = closed;
    FSink.AddFigure(std::make_unique<TDxExpDXFPolyline>(data, std::move(points)));
}

void TDxMetafile::AddBezier(std::vector<TDxPoint> points) {
    if (!FState.Pen || FState.Pen->IsNull() || points.size() < 2) return;
    FSink.AddFigure(std::make_unique<TDxExpDXFPolyBezier>(PenData(), std::move(points)));
}

void TDxMetafile::AddFill(const std::vector<std::vector<TDxPoint>>& polygons) {
    if (!FState.Brush || FState.Brush->IsHollow()) return;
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
        const bool ok = Map(FState.PosX, FState.PosY, start);
        FState.PosX = last.first;
        FState.PosY = last.second;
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
    const bool pen = FState.Pen && !FState.Pen->IsNull();
    const bool fill = FState.Brush && !FState.Brush->IsHollow();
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
    if (!FState.Pen || FState.Pen->IsNull()) return;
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
        if (Map(FState.PosX, FState.PosY, from) && !(from == onStart)) AddPolyline({from, onStart}, false);
        // The current position moves to the arc's end, in logical units.
        // In doubles: sums and differences of 32-bit coordinates overflow.
        const auto at = [&r](std::size_t offset) { return static_cast<double>(r.Bytes.I32(offset)); };
        const double lcx = (at(8) + at(16)) / 2.0, lcy = (at(12) + at(20)) / 2.0;
        const double lrx = std::fabs(at(16) - at(8)) / 2.0;
        const double lry = std::fabs(at(20) - at(12)) / 2.0;
        const double dir = std::atan2(at(36) - lcy, at(32) - lcx);
        const double t =
            std::atan2(std::sin(dir) / std::max(lry, 1e-300), std::cos(dir) / std::max(lrx, 1e-300));
        FState.PosX = lcx + lrx * std::cos(t);
        FState.PosY = lcy + lry * std::sin(t);
    }
    if (!FState.Pen || FState.Pen->IsNull()) return;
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
    const bool ok = Map(FState.PosX, FState.PosY, from) && Map(cx, cy, c) && Map(sx, sy, s);
    FState.PosX = ex;
    FState.PosY = ey;
    if (!ok) return;
    if (!(from == s)) AddPolyline({from, s}, false);
    if (!FState.Pen || FState.Pen->IsNull() || sweep == 0) return;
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
    if (FState.TextAlign & TA_UPDATECP) {
        x = FState.PosX;
        y = FState.PosY;
    }
    TDxPoint at;
    if (!Map(x, y, at)) return;
    const TDxFont& font = FState.Font;
    auto mtext = std::make_unique<TDxExpDXFMText>(TDxExpData{});
    mtext->Data.Color = ColorNumber(FState.TextColor);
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
    const std::uint32_t horz = FState.TextAlign & TA_HORZ_MASK;
    const std::uint32_t vert = FState.TextAlign & TA_VERT_MASK;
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
    if (mode == RGN_COPY || v.U32(8) == 0) FState.Clip = std::move(region);
}

// --- objects ---

void TDxMetafile::SelectObject(std::uint32_t index) {
    if (index & kStockObject) {
        switch (index & ~kStockObject) {
        case WHITE_BRUSH:
            FState.Brush = StockBrush(255);
            break;
        case LTGRAY_BRUSH:
            FState.Brush = StockBrush(254);
            break;
        case GRAY_BRUSH:
            FState.Brush = StockBrush(8);
            break;
        case DKGRAY_BRUSH:
            FState.Brush = StockBrush(251);
            break;
        case BLACK_BRUSH:
            FState.Brush = StockBrush(7);
            break;
        case NULL_BRUSH:
            FState.Brush.reset();
            break;
        case WHITE_PEN:
            FState.Pen = DefaultPen(255);
            break;
        case BLACK_PEN:
            FState.Pen = DefaultPen(7);
            break;
        case NULL_PEN:
            FState.Pen.reset();
            break;
        default:
            break;
        }
        return;
    }
    if (index >= FObjects.size() || !FObjects[index]) return;
    const TDxGDI* object = FObjects[index].get();
    switch (object->Kind) {
    case TDxGDIKind::Pen:
    case TDxGDIKind::ExtPen:
        FState.Pen = *static_cast<const TDxPen*>(object);
        break;
    case TDxGDIKind::Brush:
        FState.Brush = *static_cast<const TDxBrush*>(object);
        break;
    case TDxGDIKind::Font:
        FState.Font = *static_cast<const TDxFont*>(object);
        break;
    default:
        break;
    }
}

void TDxMetafile::Record(const TRecord& r) {
    const TByteView& v = r.Bytes;
    const auto store = [&](std::uint32_t index, std::unique_ptr<TDxGDI> object) {
        if (index >= kMaxObjects) return;
        if (index >= FObjects.size()) FObjects.resize(index + 1);
        FObjects[index] = std::move(object);
    };
    switch (r.Type) {
    case EMR_SETWINDOWEXTEX:
        if (v.I32(8) != 0 && v.I32(12) != 0 && FState.MapMode >= MM_ISOTROPIC)
            FState.WinExtX = v.I32(8), FState.WinExtY = v.I32(12);
        break;
    case EMR_SETWINDOWORGEX:
        FState.WinOrgX = v.I32(8), FState.WinOrgY = v.I32(12);
        break;
    case EMR_SETVIEWPORTEXTEX:
        if (v.I32(8) != 0 && v.I32(12) != 0 && FState.MapMode >= MM_ISOTROPIC)
            FState.VpExtX = v.I32(8), FState.VpExtY = v.I32(12);
        break;
    case EMR_SETVIEWPORTORGEX:
        FState.VpOrgX = v.I32(8), FState.VpOrgY = v.I32(12);
        break;
    case EMR_SETMAPMODE:
        FState.MapMode = v.U32(8);
        if (FState.MapMode < MM_ISOTROPIC)
            FState.WinExtX = FState.WinExtY = FState.VpExtX = FState.VpExtY = 1;
        break;
    case EMR_SETWORLDTRANSFORM:
        FState.World = ReadXForm(r, 8);
        break;
    case EMR_MODIFYWORLDTRANSFORM: {
        const TXForm x = ReadXForm(r, 8);
        switch (v.U32(32)) {
        case MWT_IDENTITY:
            FState.World = TXForm{};
            break;
        case MWT_LEFTMULTIPLY:
            FState.World = Multiply(x, FState.World);
            break;
        case MWT_RIGHTMULTIPLY:
            FState.World = Multiply(FState.World, x);
            break;
        case MWT_SET:
            FState.World = x;
            break;
        default:
            break;
        }
        break;
    }
    case EMR_SAVEDC:
        // Deeper nesting than any drawing needs is a damaged file: nothing more is kept.
        if (FSaved.size() < kMaxSavedStates) FSaved.push_back(FState);
        break;
    case EMR_RESTOREDC: {
        const std::int32_t n = v.I32(8);
        std::size_t target = FSaved.size();
        if (n < 0 && static_cast<std::size_t>(-static_cast<std::int64_t>(n)) <= FSaved.size())
            target = FSaved.size() - static_cast<std::size_t>(-static_cast<std::int64_t>(n));
        else if (n > 0 && static_cast<std::size_t>(n) <= FSaved.size())
            target = static_cast<std::size_t>(n) - 1;
        else
            break;
        FState = FSaved[target];
        FSaved.resize(target);
        break;
    }
    case EMR_CREATEPEN: {
        auto pen = std::make_unique<TDxPen>();
        pen->Style = v.U32(12);
        pen->Width = v.I32(16);
        pen->Color = v.U32(24);
        store(v.U32(8), std::move(pen));
        break;
    }
    case EMR_EXTCREATEPEN: {
        auto pen = std::make_unique<TDxExtPen>();
        pen->Style = v.U32(28);
        pen->Width = v.U32(32);
        pen->Color = v.U32(40);
        store(v.U32(8), std::move(pen));
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        auto brush = std::make_unique<TDxBrush>();
        brush->Style = v.U32(12);
        brush->Color = v.U32(16);
        brush->Hatch = v.U32(20);
        store(v.U32(8), std::move(brush));
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        auto font = std::make_unique<TDxFont>();
        font->Height = v.I32(12);
        font->Width = v.I32(16);
        font->Escapement = v.I32(20);
        font->Weight = v.I32(28);
        font->Italic = v.U8(32) != 0;
        font->Underline = v.U8(33) != 0;
        font->StrikeOut = v.U8(34) != 0;
        for (int i = 0; i < 32 && v.Has(40 + i * 2, 2); ++i) {
            const std::uint16_t c = v.U16(40 + static_cast<std::size_t>(i) * 2);
            if (c == 0) break;
            font->FaceName.append(QChar(c));
        }
        store(v.U32(8), std::move(font));
        break;
    }
    case EMR_SELECTOBJECT:
        SelectObject(v.U32(8));
        break;
    case EMR_DELETEOBJECT:
        if (v.U32(8) < FObjects.size()) FObjects[v.U32(8)].reset();
        break;
    case EMR_SETTEXTCOLOR:
        FState.TextColor = v.U32(8);
        break;
    case EMR_SETTEXTALIGN:
        FState.TextAlign = v.U32(8);
        break;
    case EMR_MOVETOEX:
        FState.PosX = v.I32(8), FState.PosY = v.I32(12);
        break;
    case EMR_LINETO: {
        TDxPoint a, b;
        const bool ok = Map(FState.PosX, FState.PosY, a) && Map(v.I32(8), v.I32(12), b);
        FState.PosX = v.I32(8), FState.PosY = v.I32(12);
        if (ok && FState.Pen && !FState.Pen->IsNull())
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
