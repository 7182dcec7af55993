#include "metafile/MetafilePlayer.h"

#include "metafile/Dib.h"
#include "metafile/EmfRecords.h"
#include "metafile/MetafileText.h"
#include "metafile/MetafileWalker.h"
#include "metafile/RegionRects.h"
#include "platform/Cp1252.h"

#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

using namespace Emf;

namespace {

// The pen position, then the record's points (the "…To" records draw from it).
std::vector<QPoint> WithPenFirst(QPoint pen, const std::vector<QPoint>& points) {
    std::vector<QPoint> all(points.size() + 1, pen);
    std::copy(points.begin(), points.end(), std::next(all.begin()));
    return all;
}

constexpr std::uint32_t ETO_OPAQUE = 0x2;
constexpr std::uint32_t ETO_CLIPPED = 0x4;

TXForm ToXForm(const QTransform& t) { return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}; }

bool Finite(const QTransform& t) {
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) && std::isfinite(t.m22()) &&
           std::isfinite(t.dx()) && std::isfinite(t.dy());
}

// Coordinates beyond ±2^30 are clamped on reading, so that sums and
// differences of them stay within int (the canvas draws no farther anyway).
constexpr std::int32_t kCoordinateLimit = 1 << 30;
int Coord(const TByteView& b, std::uint64_t at) { return std::clamp(b.I32(at), -kCoordinateLimit, kCoordinateLimit); }
int Coord16(const TByteView& b, std::uint64_t at) { return b.I16(at); }

TColor ColorFrom(std::uint32_t colorRef) { return static_cast<TColor>(colorRef & 0x00FFFFFFu); }

TPenStyle PenStyleFrom(std::uint32_t style) {
    switch (style & PS_STYLE_MASK) {
    case PS_DASH: return TPenStyle::psDash;
    case PS_DOT:
    case PS_ALTERNATE: return TPenStyle::psDot;
    case PS_DASHDOT:
    case PS_USERSTYLE: return TPenStyle::psDashDot;
    case PS_DASHDOTDOT: return TPenStyle::psDashDotDot;
    case PS_NULL: return TPenStyle::psClear;
    case PS_INSIDEFRAME: return TPenStyle::psInsideFrame;
    default: return TPenStyle::psSolid;
    }
}

TBrushSpec BrushFrom(std::uint32_t style, std::uint32_t color, std::uint32_t hatch) {
    TBrushSpec brush;
    brush.Color = ColorFrom(color);
    if (style == BS_NULL) brush.Style = TBrushStyle::bsClear;
    else if (style == BS_HATCHED && hatch <= 5)
        brush.Style = static_cast<TBrushStyle>(static_cast<std::uint32_t>(TBrushStyle::bsHorizontal) + hatch);
    else brush.Style = TBrushStyle::bsSolid;
    return brush;
}

TPenSpec PenSpecFrom(const TLogPen& pen) {
    if (pen.Stock) return {ColorFrom(pen.Color), 1, PenStyleFrom(pen.Style)};
    if (!pen.Extended)
        return {ColorFrom(pen.Color), static_cast<int>(std::clamp<std::int64_t>(pen.Width, 0, 32767)), PenStyleFrom(pen.Style)};
    const bool geometric = (pen.Style & 0x00010000u) != 0;
    TPenSpec spec{ColorFrom(pen.Color), geometric ? static_cast<int>(std::min<std::int64_t>(pen.Width, 32767)) : 1,
                  PenStyleFrom(pen.Style)};
    if (pen.BrushStyle == BS_NULL) spec.Style = TPenStyle::psClear;
    return spec;
}

TBrushSpec BrushSpecFrom(const TLogBrush& brush) {
    if (!brush.Pattern) return BrushFrom(brush.Style, brush.Color, brush.Hatch);
    // A pattern brush fills with the pattern's average colour.
    TBrushSpec spec{0x808080, TBrushStyle::bsSolid};
    if (!brush.PatternImage.isNull())
        spec.Color = QColorToColor(
            brush.PatternImage.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0));
    return spec;
}

// The font of a record or a stock font, in the canvas's current text colour.
TFontSpec FontSpecFrom(const TLogFont& log, TColor textColor) {
    TFontSpec font;
    font.Color = textColor;
    if (log.Stock) {
        if (log.FixedPitch) font.Name = QStringLiteral("Courier New");
        return font;
    }
    font.Height = std::clamp(log.Height, -32767, 32767);
    font.Width = std::clamp(log.Width, 0, 32767);
    font.Escapement = log.Escapement % 3600;
    font.Bold = log.Weight >= 600;
    font.Italic = log.Italic;
    font.Underline = log.Underline;
    font.StrikeOut = log.StrikeOut;
    font.Charset = log.Charset;
    if (!log.Face.isEmpty()) font.Name = log.Face;
    return font;
}

// The player: the canvas keeps the pen, brush, font, colours and position;
// the walker's state the mapping, the text alignment and the fill mode, and
// the clip in device pixels as the player's own part.
class TPlayer : public TMetafileWalker {
public:
    TPlayer(TCanvas& canvas, const TMetafile& metafile, const TPlayOptions& options)
        : C(canvas), FMetafile(metafile), FHeader(metafile.Header()), FOptions(options) {}

    bool Play(const QTransform& base, QString* error);

protected:
    void Record(const TRecord& r) override;
    void Selected(TObjectKind kind) override;
    void Saved() override { C.SaveState(); }
    void Restored() override { C.RestoreState(); }
    void RestoreDone() override { ApplyTransform(); }
    void Problem(const TRecord& record, const QString& text) override;

private:
    std::optional<QPainterPath>& Clip();
    TPolyFillMode Fill() const {
        return State().PolyFill == WINDING ? TPolyFillMode::Winding : TPolyFillMode::Alternate;
    }
    QTransform Page() const;
    QTransform Full() const { return State().World * Page() * FBase * FCaller; }
    void ApplyTransform();
    void ApplyClip();
    void CombineClip(const QPainterPath& device, std::uint32_t mode);
    std::vector<QPoint> ReadPoints(const TRecord& r, std::uint64_t at, std::uint64_t count, bool small);
    void Points(const TRecord& r, std::uint32_t type, bool small);
    void PolyPoints(const TRecord& r, bool polygon, bool small);
    void Text(const TRecord& r, bool wide);
    void Blt(const TRecord& r);
    void StretchDibits(const TRecord& r);
    void RoundRect(const TRecord& r);
    QImage RecordImage(const TRecord& r, std::uint64_t offBmi, std::uint64_t cbBmi, std::uint64_t offBits,
                       std::uint64_t cbBits, Dib::TAlpha alpha);

    TCanvas& C;
    const TMetafile& FMetafile;
    const THeader& FHeader;
    const TPlayOptions& FOptions;
    QTransform FBase;
    QTransform FCaller;
    bool FPathOpen = false;
    QString FProblem;
};

void TPlayer::Problem(const TRecord& record, const QString& text) {
    if (FProblem.isEmpty())
        FProblem = MetafileTr("Datensatz %1 (%2): %3")
                       .arg(record.Index + 1)
                       .arg(RecordTypeName(record.Type))
                       .arg(text);
}

std::optional<QPainterPath>& TPlayer::Clip() {
    auto* clip = std::any_cast<std::optional<QPainterPath>>(&State().Own);
    if (!clip) {
        State().Own = std::optional<QPainterPath>();
        clip = std::any_cast<std::optional<QPainterPath>>(&State().Own);
    }
    return *clip;
}

QTransform TPlayer::Page() const {
    const TDcState& s = State();
    double sx = 1, sy = 1;
    switch (s.MapMode) {
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC: {
        if (s.WindowExt.width() == 0 || s.WindowExt.height() == 0) break;
        sx = s.ViewportExt.width() / s.WindowExt.width();
        sy = s.ViewportExt.height() / s.WindowExt.height();
        if (s.MapMode == MM_ISOTROPIC) {
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    }
    case MM_LOMETRIC: sx = 0.1; break;
    case MM_HIMETRIC: sx = 0.01; break;
    case MM_LOENGLISH: sx = 0.254; break;
    case MM_HIENGLISH: sx = 0.0254; break;
    case MM_TWIPS: sx = 25.4 / 1440; break;
    default: return {};
    }
    if (s.MapMode >= MM_LOMETRIC && s.MapMode <= MM_TWIPS) {
        sy = -sx * FHeader.PixelsPerMMY();
        sx = sx * FHeader.PixelsPerMMX();
    }
    QTransform page;
    page.translate(s.ViewportOrg.x(), s.ViewportOrg.y());
    page.scale(sx, sy);
    page.translate(-s.WindowOrg.x(), -s.WindowOrg.y());
    return page;
}

void TPlayer::ApplyTransform() {
    const QTransform full = Full();
    if (Finite(full) && full.determinant() != 0) C.SetWorldTransform(ToXForm(full));
}

void TPlayer::ApplyClip() {
    const std::optional<QPainterPath>& clip = Clip();
    if (!clip && !FOptions.Clip) {
        C.SelectClipRegion(nullptr);
        return;
    }
    QPainterPath path;
    if (clip && FOptions.Clip) path = clip->intersected(FOptions.Clip->Path());
    else path = clip ? *clip : FOptions.Clip->Path();
    const TDeviceRegion region = TDeviceRegion::FromPath(path);
    C.SelectClipRegion(&region);
}

void TPlayer::CombineClip(const QPainterPath& device, std::uint32_t mode) {
    std::optional<QPainterPath>& clip = Clip();
    QPainterPath current;
    if (clip) current = *clip;
    else {
        // No clip is the whole (unbounded) device.
        current.addRect(QRectF(-1e7, -1e7, 2e7, 2e7));
    }
    switch (mode) {
    case RGN_AND: clip = current.intersected(device); break;
    case RGN_OR: clip = current.united(device); break;
    case RGN_XOR: clip = current.united(device).subtracted(current.intersected(device)); break;
    case RGN_DIFF: clip = current.subtracted(device); break;
    default: clip = device; break;
    }
    ApplyClip();
}

std::vector<QPoint> TPlayer::ReadPoints(const TRecord& r, std::uint64_t at, std::uint64_t count, bool small) {
    std::vector<QPoint> points;
    const std::uint64_t each = small ? 4 : 8;
    if (count > (r.Size - std::min<std::uint64_t>(at, r.Size)) / each) {
        Problem(r, MetafileTr("%1 Punkte angegeben, der Datensatz fasst weniger").arg(count));
        return points;
    }
    points.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t p = at + i * each;
        if (small) points.emplace_back(Coord16(r.Bytes, p), Coord16(r.Bytes, p + 2));
        else points.emplace_back(Coord(r.Bytes, p), Coord(r.Bytes, p + 4));
    }
    return points;
}

void TPlayer::Points(const TRecord& r, std::uint32_t type, bool small) {
    if (!Need(r, 28)) return;
    std::vector<QPoint> points = ReadPoints(r, 28, r.Bytes.U32(24), small);
    if (points.empty()) return;
    switch (type) {
    case EMR_POLYLINE: C.Polyline(points); break;
    case EMR_POLYGON: C.Polygon(points, Fill()); break;
    case EMR_POLYBEZIER:
        if (points.size() >= 4 && (points.size() - 1) % 3 == 0) C.PolyBezier(points);
        else Problem(r, MetafileTr("eine Bézierkurve braucht 3n + 1 Punkte"));
        break;
    case EMR_POLYLINETO:
        points = WithPenFirst(C.PenPosition(), points);
        C.Polyline(points);
        C.MoveTo(points.back().x(), points.back().y());
        break;
    case EMR_POLYBEZIERTO:
        points = WithPenFirst(C.PenPosition(), points);
        if ((points.size() - 1) % 3 != 0) {
            Problem(r, MetafileTr("eine Bézierkurve braucht 3n Punkte nach der Stiftposition"));
            break;
        }
        C.PolyBezier(points);
        C.MoveTo(points.back().x(), points.back().y());
        break;
    default: break;
    }
}

void TPlayer::PolyPoints(const TRecord& r, bool polygon, bool small) {
    if (!Need(r, 32)) return;
    const std::uint64_t polys = r.Bytes.U32(24);
    const std::uint64_t total = r.Bytes.U32(28);
    if (polys > (r.Size - 32) / 4) {
        Problem(r, MetafileTr("%1 Teilzüge angegeben, der Datensatz fasst weniger").arg(polys));
        return;
    }
    std::vector<std::uint64_t> counts;
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < polys; ++i) {
        counts.push_back(r.Bytes.U32(32 + 4 * i));
        sum += counts.back();
    }
    if (sum != total) {
        Problem(r, MetafileTr("die Punktzahlen der Teilzüge ergeben nicht die Gesamtzahl"));
        return;
    }
    const std::vector<QPoint> points = ReadPoints(r, 32 + 4 * polys, total, small);
    if (points.size() != total) return;
    std::size_t start = 0;
    const bool path = polygon && !FPathOpen && polys > 1;
    // Several polygons fill as one shape (holes stay open): through a path.
    if (path) C.BeginPath();
    for (const std::uint64_t count : counts) {
        const std::span<const QPoint> part(points.data() + start, static_cast<std::size_t>(count));
        start += static_cast<std::size_t>(count);
        if (part.empty()) continue;
        if (polygon) C.Polygon(part, Fill());
        else C.Polyline(part);
    }
    if (path) {
        C.EndPath();
        C.StrokeAndFillPath();
    }
}

void TPlayer::Selected(TObjectKind kind) {
    const TDcState& s = State();
    switch (kind) {
    case TObjectKind::Pen: C.SetPen(PenSpecFrom(*s.Pen)); break;
    case TObjectKind::Brush: C.SetBrush(BrushSpecFrom(*s.Brush)); break;
    case TObjectKind::Font: C.SetFont(FontSpecFrom(*s.Font, C.Font().Color)); break;
    case TObjectKind::Other: break;
    }
}

QImage TPlayer::RecordImage(const TRecord& r, std::uint64_t offBmi, std::uint64_t cbBmi, std::uint64_t offBits,
                            std::uint64_t cbBits, Dib::TAlpha alpha) {
    if (!r.Bytes.Has(offBmi, cbBmi) || !r.Bytes.Has(offBits, cbBits)) {
        Problem(r, MetafileTr("die Bitmap liegt außerhalb des Datensatzes"));
        return {};
    }
    QString error;
    QImage image = Dib::Decode(r.Bytes.Sub(offBmi, cbBmi), r.Bytes.Sub(offBits, cbBits), alpha, &error);
    if (image.isNull()) Problem(r, error);
    return image;
}

void TPlayer::StretchDibits(const TRecord& r) {
    if (!Need(r, 80)) return;
    const TByteView& b = r.Bytes;
    const std::int32_t xDest = Coord(b, 24), yDest = Coord(b, 28);
    std::int64_t xSrc = b.I32(32), ySrc = b.I32(36), cxSrc = b.I32(40), cySrc = b.I32(44);
    const std::int32_t cxDest = Coord(b, 72), cyDest = Coord(b, 76);
    QImage image = RecordImage(r, b.U32(48), b.U32(52), b.U32(56), b.U32(60), Dib::TAlpha::Ignore);
    if (image.isNull() || cxDest == 0 || cyDest == 0) return;
    // The source rectangle counts its rows from the bottom of a bottom-up bitmap.
    const std::int32_t infoHeight = b.U32(b.U32(48)) == 12 ? b.I16(b.U32(48) + 6) : b.I32(b.U32(48) + 8);
    cxSrc = std::abs(cxSrc);
    cySrc = std::abs(cySrc);
    if (infoHeight > 0) ySrc = image.height() - ySrc - cySrc;
    const QRect source = QRect(static_cast<int>(std::clamp<std::int64_t>(xSrc, -1e9, 1e9)),
                               static_cast<int>(std::clamp<std::int64_t>(ySrc, -1e9, 1e9)),
                               static_cast<int>(std::min<std::int64_t>(cxSrc, 1e9)),
                               static_cast<int>(std::min<std::int64_t>(cySrc, 1e9)));
    if (source != image.rect()) {
        if ((source & image.rect()).isEmpty()) return;
        image = image.copy(source & image.rect());
    }
    C.StretchBitmap({xDest, yDest, static_cast<int>(std::clamp<std::int64_t>(std::int64_t{xDest} + cxDest, INT32_MIN, INT32_MAX)),
                     static_cast<int>(std::clamp<std::int64_t>(std::int64_t{yDest} + cyDest, INT32_MIN, INT32_MAX))},
                    image);
}

void TPlayer::Blt(const TRecord& r) {
    const bool stretch = r.Type != EMR_BITBLT;
    if (!Need(r, stretch ? 108 : 100)) return;
    const TByteView& b = r.Bytes;
    const std::int32_t xDest = Coord(b, 24), yDest = Coord(b, 28), cxDest = Coord(b, 32), cyDest = Coord(b, 36);
    const std::uint32_t operation = b.U32(40);
    const TDeviceRect dest{xDest, yDest, static_cast<int>(std::clamp<std::int64_t>(std::int64_t{xDest} + cxDest, INT32_MIN, INT32_MAX)),
                           static_cast<int>(std::clamp<std::int64_t>(std::int64_t{yDest} + cyDest, INT32_MIN, INT32_MAX))};
    const TDeviceRect normal{std::min(dest.Left, dest.Right), std::min(dest.Top, dest.Bottom),
                             std::max(dest.Left, dest.Right), std::max(dest.Top, dest.Bottom)};
    if (b.U32(88) == 0) {
        // No source bitmap: a fill with the brush or a constant colour.
        if (r.Type == EMR_ALPHABLEND) return;
        if (operation == PATCOPY) C.FillRect(normal, C.Brush());
        else if (operation == BLACKNESS) C.FillRect(normal, {0, TBrushStyle::bsSolid});
        else if (operation == WHITENESS) C.FillRect(normal, {0xFFFFFF, TBrushStyle::bsSolid});
        return;
    }
    const bool alpha = r.Type == EMR_ALPHABLEND && ((operation >> 24) & 0xFF) == 1;
    QImage image = RecordImage(r, b.U32(84), b.U32(88), b.U32(92), b.U32(96),
                               alpha ? Dib::TAlpha::Premultiplied : Dib::TAlpha::Ignore);
    if (image.isNull()) return;
    const std::int64_t cxSrc = stretch ? std::abs(std::int64_t{b.I32(100)}) : std::abs(std::int64_t{cxDest});
    const std::int64_t cySrc = stretch ? std::abs(std::int64_t{b.I32(104)}) : std::abs(std::int64_t{cyDest});
    const QRect source(static_cast<int>(std::clamp<std::int64_t>(b.I32(44), -1e9, 1e9)),
                       static_cast<int>(std::clamp<std::int64_t>(b.I32(48), -1e9, 1e9)),
                       static_cast<int>(std::min<std::int64_t>(cxSrc, 1e9)), static_cast<int>(std::min<std::int64_t>(cySrc, 1e9)));
    if ((source & image.rect()).isEmpty()) return;
    if (source != image.rect()) image = image.copy(source & image.rect());
    if (r.Type == EMR_ALPHABLEND) {
        const int constant = static_cast<int>((operation >> 16) & 0xFF);
        if (constant < 255) {
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = line[x];
                    line[x] = qRgba(qRed(p) * constant / 255, qGreen(p) * constant / 255, qBlue(p) * constant / 255,
                                    qAlpha(p) * constant / 255);
                }
            }
        }
    }
    C.StretchBitmap(dest, image);
}

void TPlayer::Text(const TRecord& r, bool wide) {
    if (!Need(r, 76)) return;
    const TByteView& b = r.Bytes;
    const std::uint32_t graphicsMode = b.U32(24);
    QPoint reference(Coord(b, 36), Coord(b, 40));
    const std::uint64_t chars = b.U32(44);
    const std::uint64_t offString = b.U32(48);
    const std::uint32_t options = b.U32(52);
    const QRect box(QPoint(Coord(b, 56), Coord(b, 60)), QPoint(Coord(b, 64) - 1, Coord(b, 68) - 1));
    const std::uint64_t offDx = b.U32(72);
    if (!b.Has(offString, chars * (wide ? 2 : 1))) {
        Problem(r, MetafileTr("der Text liegt außerhalb des Datensatzes"));
        return;
    }
    QString text;
    if (wide) {
        text.reserve(static_cast<qsizetype>(chars));
        for (std::uint64_t i = 0; i < chars; ++i) text.append(QChar(b.U16(offString + 2 * i)));
    } else {
        const auto bytes = b.Sub(offString, chars);
        text = Cp1252::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    const int keptExtra = C.TextCharacterExtra();
    if (options & ETO_OPAQUE && !box.isEmpty())
        C.FillRect({box.left(), box.top(), box.right() + 1, box.bottom() + 1}, {C.BackgroundColor(), TBrushStyle::bsSolid});
    if (text.isEmpty()) return;
    const int natural = C.TextExtent(text).width();
    int extra = 0;
    if (offDx != 0 && b.Has(offDx, chars * 4)) {
        std::int64_t sum = 0;
        for (std::uint64_t i = 0; i < chars; ++i) sum += b.I32(offDx + 4 * i);
        const double each = static_cast<double>(sum - natural) / static_cast<double>(chars);
        extra = static_cast<int>(std::clamp(std::nearbyint(each), -10000.0, 10000.0));
    }
    const TTextMetrics metrics = C.TextMetrics();
    const double width = natural + static_cast<double>(extra) * static_cast<double>(text.size());
    const std::uint32_t align = State().TextAlign;
    if (align & TA_UPDATECP) reference = C.PenPosition();
    double dx = 0, dy = 0;
    if ((align & TA_HORZ_MASK) == TA_CENTER) dx = -width / 2;
    else if ((align & TA_HORZ_MASK) == TA_RIGHT) dx = -width;
    if ((align & TA_VERT_MASK) == TA_BASELINE) dy = -metrics.Ascent;
    else if ((align & TA_VERT_MASK) == TA_BOTTOM) dy = -metrics.Height;
    const double angle = C.Font().Escapement / 10.0 * std::numbers::pi / 180.0;
    // Offsets along the turned base line (y grows downwards).
    const double ox = dx * std::cos(angle) + dy * std::sin(angle);
    const double oy = -dx * std::sin(angle) + dy * std::cos(angle);
    const QPoint anchor(reference.x() + static_cast<int>(std::nearbyint(ox)),
                        reference.y() + static_cast<int>(std::nearbyint(oy)));
    const bool clipped = (options & ETO_CLIPPED) && !box.isEmpty();
    if (clipped) {
        C.SaveState();
        C.IntersectClipRect({box.left(), box.top(), box.right() + 1, box.bottom() + 1});
    }
    C.SetTextCharacterExtra(extra);
    if (graphicsMode == GM_COMPATIBLE) {
        // Compatible-mode text stays upright: only its place and its size follow the transform.
        const TXForm full = C.WorldTransform();
        const QTransform t = ToQTransform(full);
        const QPointF at = t.map(QPointF(anchor));
        const double sx = std::hypot(t.m11(), t.m12());
        const double sy = std::hypot(t.m21(), t.m22());
        if (sx > 0 && sy > 0) {
            C.SetWorldTransform({sx, 0, 0, sy, at.x() - anchor.x() * sx, at.y() - anchor.y() * sy});
            C.TextOut(anchor.x(), anchor.y(), text);
            C.SetWorldTransform(full);
        }
    } else {
        C.TextOut(anchor.x(), anchor.y(), text);
    }
    C.SetTextCharacterExtra(keptExtra);
    if (clipped) C.RestoreState();
    if (align & TA_UPDATECP) {
        const double ax = width * std::cos(angle), ay = -width * std::sin(angle);
        const auto clamp = [](double v) {
            return static_cast<int>(std::clamp(std::nearbyint(v), double{-kCoordinateLimit}, double{kCoordinateLimit}));
        };
        C.MoveTo(clamp(reference.x() + ax), clamp(reference.y() + ay));
    }
}

// A rounded rectangle as a polygon: the corners are quarter ellipses.
void TPlayer::RoundRect(const TRecord& r) {
    if (!Need(r, 32)) return;
    const TByteView& b = r.Bytes;
    int l = Coord(b, 8), t = Coord(b, 12), rt = Coord(b, 16) - 1, bt = Coord(b, 20) - 1;
    if (l > rt) std::swap(l, rt);
    if (t > bt) std::swap(t, bt);
    const double rx = std::min(std::abs(Coord(b, 24)) / 2.0, (rt - l) / 2.0);
    const double ry = std::min(std::abs(Coord(b, 28)) / 2.0, (bt - t) / 2.0);
    std::vector<QPoint> points;
    constexpr int kSteps = 8;
    const std::pair<QPointF, double> corners[4] = {{{rt - rx, t + ry}, 0},
                                                  {{l + rx, t + ry}, 90},
                                                  {{l + rx, bt - ry}, 180},
                                                  {{rt - rx, bt - ry}, 270}};
    for (const auto& [centre, start] : corners)
        for (int i = 0; i <= kSteps; ++i) {
            const double a = (start + 90.0 * i / kSteps) * std::numbers::pi / 180.0;
            points.emplace_back(static_cast<int>(std::nearbyint(centre.x() + rx * std::cos(a))),
                                static_cast<int>(std::nearbyint(centre.y() - ry * std::sin(a))));
        }
    C.Polygon(points, Fill());
}

bool TPlayer::Play(const QTransform& base, QString* error) {
    FBase = base;
    FCaller = ToQTransform(C.WorldTransform());
    C.SaveState();
    ApplyTransform();
    if (FOptions.Clip) ApplyClip();

    TRecordReader reader(FMetafile.EmfBytes());
    TRecord record;
    std::vector<std::uint8_t> scratch;
    Reset();
    while (reader.Next(record)) {
        if (FOptions.Filter) {
            const auto bytes = record.Bytes.Bytes();
            scratch.assign(bytes.begin(), bytes.end());
            TPlayedRecord played{record.Type, record.Index, scratch};
            const TRecordAction action = FOptions.Filter(played);
            if (action == TRecordAction::Stop) break;
            if (action == TRecordAction::Skip) continue;
            TRecord changed = record;
            changed.Bytes = TByteView(scratch);
            changed.Size = static_cast<std::uint32_t>(std::min<std::size_t>(scratch.size(), UINT32_MAX));
            Step(changed);
        } else {
            Step(record);
        }
    }
    if (FProblem.isEmpty() && !reader.Error().isEmpty()) FProblem = reader.Error();
    if (FPathOpen) C.AbortPath();
    for (std::size_t i = 0; i < SavedDepth(); ++i) C.RestoreState();
    C.RestoreState();
    if (error) *error = FProblem;
    return FProblem.isEmpty();
}

void TPlayer::Record(const TRecord& r) {
    const TByteView& b = r.Bytes;
    TDcState& state = State();
    switch (r.Type) {
    case EMR_POLYLINE: Points(r, EMR_POLYLINE, false); break;
    case EMR_POLYLINE16: Points(r, EMR_POLYLINE, true); break;
    case EMR_POLYGON: Points(r, EMR_POLYGON, false); break;
    case EMR_POLYGON16: Points(r, EMR_POLYGON, true); break;
    case EMR_POLYBEZIER: Points(r, EMR_POLYBEZIER, false); break;
    case EMR_POLYBEZIER16: Points(r, EMR_POLYBEZIER, true); break;
    case EMR_POLYLINETO: Points(r, EMR_POLYLINETO, false); break;
    case EMR_POLYLINETO16: Points(r, EMR_POLYLINETO, true); break;
    case EMR_POLYBEZIERTO: Points(r, EMR_POLYBEZIERTO, false); break;
    case EMR_POLYBEZIERTO16: Points(r, EMR_POLYBEZIERTO, true); break;
    case EMR_POLYPOLYLINE: PolyPoints(r, false, false); break;
    case EMR_POLYPOLYLINE16: PolyPoints(r, false, true); break;
    case EMR_POLYPOLYGON: PolyPoints(r, true, false); break;
    case EMR_POLYPOLYGON16: PolyPoints(r, true, true); break;

    case EMR_SETMAPMODE:
        if (!Need(r, 12)) break;
        state.MapMode = b.U32(8);
        ApplyTransform();
        break;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETVIEWPORTEXTEX:
        if (!Need(r, 16)) break;
        (r.Type == EMR_SETWINDOWEXTEX ? state.WindowExt : state.ViewportExt) = QSizeF(b.I32(8), b.I32(12));
        ApplyTransform();
        break;
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTORGEX:
        if (!Need(r, 16)) break;
        (r.Type == EMR_SETWINDOWORGEX ? state.WindowOrg : state.ViewportOrg) = QPointF(b.I32(8), b.I32(12));
        ApplyTransform();
        break;
    case EMR_SCALEWINDOWEXTEX:
    case EMR_SCALEVIEWPORTEXTEX: {
        if (!Need(r, 24)) break;
        const double xNum = b.I32(8), xDen = b.I32(12), yNum = b.I32(16), yDen = b.I32(20);
        if (xDen == 0 || yDen == 0) break;
        QSizeF& ext = r.Type == EMR_SCALEWINDOWEXTEX ? state.WindowExt : state.ViewportExt;
        ext = QSizeF(std::trunc(ext.width() * xNum / xDen), std::trunc(ext.height() * yNum / yDen));
        ApplyTransform();
        break;
    }
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: {
        if (!Need(r, r.Type == EMR_SETWORLDTRANSFORM ? 32 : 36)) break;
        const QTransform x(b.F32(8), b.F32(12), b.F32(16), b.F32(20), b.F32(24), b.F32(28));
        const std::uint32_t mode = r.Type == EMR_SETWORLDTRANSFORM ? MWT_SET : b.U32(32);
        if (mode != MWT_IDENTITY && (!Finite(x) || x.determinant() == 0)) {
            Problem(r, MetafileTr("die Transformation ist nicht umkehrbar"));
            break;
        }
        switch (mode) {
        case MWT_IDENTITY: state.World = QTransform(); break;
        case MWT_LEFTMULTIPLY: state.World = x * state.World; break;
        case MWT_RIGHTMULTIPLY: state.World = state.World * x; break;
        case MWT_SET: state.World = x; break;
        default: break;
        }
        ApplyTransform();
        break;
    }
    case EMR_SETBKMODE:
        if (Need(r, 12)) C.SetBackgroundTransparent(b.U32(8) == TRANSPARENT);
        break;
    case EMR_SETBKCOLOR:
        if (Need(r, 12)) C.SetBackgroundColor(ColorFrom(b.U32(8)));
        break;
    case EMR_SETTEXTCOLOR:
        if (Need(r, 12)) {
            TFontSpec font = C.Font();
            font.Color = ColorFrom(b.U32(8));
            C.SetFont(font);
        }
        break;
    case EMR_SETTEXTALIGN:
    case EMR_SETPOLYFILLMODE: Need(r, 12); break; // kept by the walker
    case EMR_SETROP2:
        if (!Need(r, 12)) break;
        switch (b.U32(8)) {
        case R2_XORPEN:
        case R2_NOT: C.SetPenMode(TPenMode::pmXor); break;
        case R2_NOTXORPEN: C.SetPenMode(TPenMode::pmNotXor); break;
        default: C.SetPenMode(TPenMode::pmCopy); break;
        }
        break;

    case EMR_MOVETOEX:
        if (Need(r, 16)) C.MoveTo(Coord(b, 8), Coord(b, 12));
        break;
    case EMR_LINETO:
        if (Need(r, 16)) C.LineTo(Coord(b, 8), Coord(b, 12));
        break;
    case EMR_SETPIXELV:
        if (Need(r, 20)) C.FillRect({Coord(b, 8), Coord(b, 12), Coord(b, 8) + 1, Coord(b, 12) + 1}, {ColorFrom(b.U32(16)), TBrushStyle::bsSolid});
        break;
    case EMR_RECTANGLE:
        if (Need(r, 24)) C.Rectangle(Coord(b, 8), Coord(b, 12), Coord(b, 16), Coord(b, 20));
        break;
    case EMR_ELLIPSE:
        if (Need(r, 24)) C.Ellipse(Coord(b, 8), Coord(b, 12), Coord(b, 16), Coord(b, 20));
        break;
    case EMR_ROUNDRECT: RoundRect(r); break;
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE: {
        if (!Need(r, 40)) break;
        const int v[8] = {Coord(b, 8), Coord(b, 12), Coord(b, 16), Coord(b, 20), Coord(b, 24), Coord(b, 28), Coord(b, 32), Coord(b, 36)};
        if (r.Type == EMR_ARC) C.Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        else if (r.Type == EMR_CHORD) C.Chord(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        else C.Pie(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        break;
    }
    case EMR_EXTTEXTOUTW: Text(r, true); break;
    case EMR_EXTTEXTOUTA: Text(r, false); break;

    case EMR_BEGINPATH:
        if (FPathOpen) C.AbortPath();
        C.BeginPath();
        FPathOpen = true;
        break;
    case EMR_ENDPATH:
        C.EndPath();
        FPathOpen = false;
        break;
    case EMR_ABORTPATH:
        C.AbortPath();
        FPathOpen = false;
        break;
    case EMR_STROKEPATH: C.StrokePath(); break;
    case EMR_FILLPATH: C.FillPath(); break;
    case EMR_STROKEANDFILLPATH: C.StrokeAndFillPath(); break;
    case EMR_SELECTCLIPPATH:
        if (Need(r, 12)) {
            const TDeviceRegion region = C.PathToRegion();
            CombineClip(region.Path(), b.U32(8));
        }
        break;

    case EMR_EXTSELECTCLIPRGN: {
        if (!Need(r, 16)) break;
        const std::uint32_t size = b.U32(8);
        const std::uint32_t mode = b.U32(12);
        if (size == 0) {
            if (mode == RGN_COPY) {
                Clip().reset();
                ApplyClip();
            }
            break;
        }
        if (!b.Has(16, size) || size < 32) {
            Problem(r, MetafileTr("die Regionsdaten liegen außerhalb des Datensatzes"));
            break;
        }
        const std::uint64_t count = b.U32(24);
        if (count > (size - 32) / 16) {
            Problem(r, MetafileTr("%1 Rechtecke angegeben, der Datensatz fasst weniger").arg(count));
            break;
        }
        std::vector<QRect> rects;
        rects.reserve(static_cast<std::size_t>(count));
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t at = 48 + 16 * i;
            const QRect rect(QPoint(Coord(b, at), Coord(b, at + 4)), QPoint(Coord(b, at + 8) - 1, Coord(b, at + 12) - 1));
            if (!rect.isEmpty()) rects.push_back(rect);
        }
        CombineClip((FBase * FCaller).map(RectsToPath(rects)), mode);
        break;
    }
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT: {
        if (!Need(r, 24)) break;
        QPainterPath rect;
        rect.addRect(QRectF(QPointF(b.I32(8), b.I32(12)), QPointF(b.I32(16), b.I32(20))).normalized());
        CombineClip(Full().map(rect), r.Type == EMR_INTERSECTCLIPRECT ? RGN_AND : RGN_DIFF);
        break;
    }
    case EMR_OFFSETCLIPRGN:
        if (Need(r, 16) && Clip()) {
            const QPointF shift = Full().map(QPointF(b.I32(8), b.I32(12))) - Full().map(QPointF(0, 0));
            Clip()->translate(shift);
            ApplyClip();
        }
        break;

    case EMR_STRETCHDIBITS: StretchDibits(r); break;
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_ALPHABLEND: Blt(r); break;
    default: break; // records without a visible effect here
    }
}

} // namespace

namespace {

// The frame in reference-device pixels, or the bounds when the frame is empty.
bool SourceBox(const TMetafile& metafile, QRectF& box) {
    const THeader& h = metafile.Header();
    const double ppx = h.PixelsPerMMX() / 100.0, ppy = h.PixelsPerMMY() / 100.0;
    box = QRectF(QPointF(h.Frame.Left * ppx, h.Frame.Top * ppy), QPointF(h.Frame.Right * ppx, h.Frame.Bottom * ppy));
    if (box.width() > 0 && box.height() > 0 && std::isfinite(box.width()) && std::isfinite(box.height())) return true;
    box = QRectF(QPointF(h.Bounds.Left, h.Bounds.Top), QPointF(h.Bounds.Right + 1.0, h.Bounds.Bottom + 1.0));
    return box.width() > 0 && box.height() > 0;
}

} // namespace

bool PlayMetafile(TCanvas& canvas, const TMetafile& metafile, const TDeviceRect& target, const TPlayOptions& options,
                  QString* error) {
    if (error) error->clear();
    if (metafile.IsEmpty() || target.Left == target.Right || target.Top == target.Bottom) return true;
    QRectF box;
    if (!SourceBox(metafile, box)) return PlayMetafileAt(canvas, metafile, QPoint(target.Left, target.Top), options, error);
    QTransform base;
    base.translate(target.Left, target.Top);
    base.scale((static_cast<double>(target.Right) - target.Left) / box.width(),
               (static_cast<double>(target.Bottom) - target.Top) / box.height());
    base.translate(-box.left(), -box.top());
    TPlayer player(canvas, metafile, options);
    return player.Play(base, error);
}

bool PlayMetafileAt(TCanvas& canvas, const TMetafile& metafile, QPoint origin, const TPlayOptions& options,
                    QString* error) {
    if (error) error->clear();
    if (metafile.IsEmpty()) return true;
    QRectF box;
    if (!SourceBox(metafile, box)) box = QRectF();
    QTransform base;
    base.translate(origin.x() - box.left(), origin.y() - box.top());
    TPlayer player(canvas, metafile, options);
    return player.Play(base, error);
}

namespace Emf {

void SetTextGraphicsMode(std::vector<std::uint8_t>& record, std::uint32_t mode) {
    if (record.size() < 28) return;
    const std::uint32_t type = TByteView(record).U32(0);
    if (type != EMR_EXTTEXTOUTA && type != EMR_EXTTEXTOUTW) return;
    for (int i = 0; i < 4; ++i) record[24 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mode >> (8 * i));
}

} // namespace Emf
