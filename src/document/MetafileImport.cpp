/*
 * Turns the drawing records of an EMF metafile into figure descriptions in the page's millimetres,
 * by walking the records with TMetafileWalker and its device-context state. Record dispatches each
 * record. State records update the mapping mode, extents and world transform. Drawing records read
 * their coordinates, convert each through the world transform, mapping mode and page orientation
 * in Convert, and pass the figure to Add. Add stamps the current pen and brush on the figure and
 * enforces the figure and point limits. Records that fail Need or hold inconsistent counts are
 * skipped without refusing. The first refusal stops the walk, and Run then discards every figure,
 * so the result is all or nothing.
 */
#include "document/MetafileImport.h"

#include "metafile/EmfRecords.h"
#include "metafile/MetafileWalker.h"
#include "model/geometry/Geometry.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

using namespace Emf;

namespace {

// Pen widths of the figures are pixels at 100 % zoom.
constexpr double kPixelsPerMM = 4.0;
// Upper clamp for imported pen widths in pixels.
constexpr int kMaxPenWidth = 100;
// The extended-pen style bit tested in ImportPen; an extended pen without it is taken as cosmetic.
constexpr std::uint32_t kGeometricPen = 0x00010000u;

// Appends the fixed German sentence saying that nothing was imported.
QString Refused(const QString& reason) { return reason + QStringLiteral(" Es wurde nichts importiert."); }

// Keeps the low 24 bits, dropping the top byte of the colour reference.
TColor ColorFrom(std::uint32_t colorRef) { return static_cast<TColor>(colorRef & 0x00FFFFFFu); }

// Only the style bits under PS_STYLE_MASK count. PS_ALTERNATE maps to dotted, and unknown styles
// map to solid.
TPenStyle PenStyleFrom(std::uint32_t style) {
    switch (style & PS_STYLE_MASK) {
    case PS_DASH: return TPenStyle::psDash;
    case PS_DOT:
    case PS_ALTERNATE: return TPenStyle::psDot;
    case PS_DASHDOT: return TPenStyle::psDashDot;
    case PS_DASHDOTDOT: return TPenStyle::psDashDotDot;
    case PS_NULL: return TPenStyle::psClear;
    case PS_INSIDEFRAME: return TPenStyle::psInsideFrame;
    default: return TPenStyle::psSolid;
    }
}

struct TPen {
    TColor Color = 0;
    TPenStyle Style = TPenStyle::psSolid;
    // Logical units; a cosmetic pen is one pixel wide whatever the mapping.
    double Width = 0;
    // With these defaults, an absent pen yields a black, solid, one-pixel pen.
    bool Cosmetic = true;
};

struct TBrush {
    TColor Color = 0xFFFFFF;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TFont {
    QString Name = QStringLiteral("Arial");
    // Logical units; 0 asks for the default size.
    double Height = 0;
    double Width = 0;
    // Tenths of a degree, counter-clockwise as the picture is seen.
    int Escapement = 0;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    int Charset = 1;
};

// The pen, brush and font of the walker's state as the figures take them;
// an empty one is the device's own.
TPen ImportPen(const std::optional<TLogPen>& log) {
    // No pen in the state yields the default pen.
    if (!log) return {};
    // Stock pens carry no width and are drawn one pixel wide.
    if (log->Stock) return {ColorFrom(log->Color), PenStyleFrom(log->Style), 0, true};
    if (!log->Extended) {
        // Width 0 is the one-pixel pen.
        const double width = std::abs(static_cast<double>(log->Width));
        return {ColorFrom(log->Color), PenStyleFrom(log->Style), width, width == 0};
    }
    const double width = static_cast<double>(log->Width);
    // The width is not made absolute here; Length takes the magnitude later in Add.
    TPen pen{ColorFrom(log->Color), PenStyleFrom(log->Style), width, (log->Style & kGeometricPen) == 0 || width == 0};
    // An extended pen with a null brush draws nothing, so it becomes a clear pen.
    if (log->BrushStyle == BS_NULL) pen.Style = TPenStyle::psClear;
    return pen;
}

TBrush ImportBrush(const std::optional<TLogBrush>& log) {
    TBrush brush;
    if (!log) return brush;
    // Pattern brushes have no figure counterpart: their shapes stay unfilled.
    if (log->Pattern) {
        brush.Style = TBrushStyle::bsClear;
        return brush;
    }
    brush.Color = ColorFrom(log->Color);
    if (log->Style == BS_NULL) brush.Style = TBrushStyle::bsClear;
    else if (log->Style == BS_HATCHED && log->Hatch <= 5)
        brush.Style = static_cast<TBrushStyle>(static_cast<std::uint32_t>(TBrushStyle::bsHorizontal) + log->Hatch);
    return brush;
}

TFont ImportFont(const std::optional<TLogFont>& log) {
    TFont font;
    if (!log) return font;
    // A stock font keeps the default size and name, except that fixed pitch selects Courier New.
    if (log->Stock) {
        if (log->FixedPitch) font.Name = QStringLiteral("Courier New");
        return font;
    }
    font.Height = std::abs(static_cast<double>(log->Height));
    font.Width = std::abs(static_cast<double>(log->Width));
    // The remainder keeps the sign, so 3700 becomes 100 and −900 stays −900.
    font.Escapement = log->Escapement % 3600;
    // Weights of 600 and above count as bold.
    font.Bold = log->Weight >= 600;
    font.Italic = log->Italic;
    font.Underline = log->Underline;
    font.StrikeOut = log->StrikeOut;
    font.Charset = log->Charset;
    if (!log->Face.isEmpty()) font.Name = log->Face;
    return font;
}

bool IsoOrAniso(std::uint32_t mode) { return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC; }

class TImportWalker : public TMetafileWalker {
public:
    TImportWalker(const TMetafile& metafile, const TImportPage& page);
    TImportedDrawing Run();

protected:
    void Record(const TRecord& r) override;
    // Once a refusal is recorded, the walker stops reading records.
    bool Stopped() const override { return !FResult.Refusal.isEmpty(); }

private:
    bool Refuse(const QString& reason);

    // A transformed value along one axis in millimetres, by the mapping mode.
    bool Millimetres(double v, bool vertical, double& mm);
    bool Convert(double x, double y, TDoublePoint& out);
    // Lengths in millimetres (pen widths, font sizes).
    bool Length(double v, bool vertical, double& out);
    // The points of a record at `at`, converted; false when the record does
    // not hold them (the record is skipped) or the import is refused.
    bool ReadPoints(const TRecord& r, std::uint64_t at, std::uint64_t count, bool small,
                    std::vector<TDoublePoint>& points);
    bool Add(TImportedFigure figure, bool filled);

    void LineTo(std::int32_t x, std::int32_t y);
    void Poly(const TRecord& r, std::uint32_t type, bool small);
    void PolyPoly(const TRecord& r, bool polygon, bool small);
    void Box(const TRecord& r, TImportedKind kind);
    void ArcLike(const TRecord& r, TArcStyle style);
    void Text(const TRecord& r);
    void SetWorld(const QTransform& world);

    const TMetafile& FMetafile;
    TImportPage FPage;
    // Device units per millimetre, from the header; not finite or not
    // positive when the header gives no usable size.
    double FUnitsPerMM = 0;
    // Running total of points in the figures added so far, checked against kMaxImportPoints.
    std::size_t FPointCount = 0;
    // Index of the most recent polyline or Bézier figure, which EMR_CLOSEFIGURE closes.
    std::optional<std::size_t> FLastPolyline;
    TImportedDrawing FResult;
};

TImportWalker::TImportWalker(const TMetafile& metafile, const TImportPage& page) : FMetafile(metafile), FPage(page) {
    const THeader& h = metafile.Header();
    const double bounds = std::abs(static_cast<double>(h.Bounds.Right) - static_cast<double>(h.Bounds.Left));
    const double frame = std::abs(static_cast<double>(h.Frame.Right) - static_cast<double>(h.Frame.Left)) / 100.0;
    FUnitsPerMM = frame > 0 ? bounds / frame : 0;
}

TImportedDrawing TImportWalker::Run() {
    // A damaged metafile gives the figures of its records up to the damage.
    Walk(FMetafile.EmfBytes());
    // Figures read before the refusal are dropped as well.
    if (!FResult.Refusal.isEmpty()) FResult.Figures.clear();
    return std::move(FResult);
}

bool TImportWalker::Refuse(const QString& reason) {
    // Only the first reason is kept; the function always returns false so callers can return its
    // result directly.
    if (FResult.Refusal.isEmpty()) FResult.Refusal = reason;
    return false;
}

bool TImportWalker::Millimetres(double v, bool vertical, double& mm) {
    const TDcState& s = State();
    switch (s.MapMode) {
    case MM_LOMETRIC: mm = v / 10; return true;
    case MM_HIMETRIC: mm = v / 100; return true;
    case MM_LOENGLISH: mm = v / 100 * 25.4; return true;
    case MM_HIENGLISH: mm = v / 1000 * 25.4; return true;
    default: break;
    }
    // The other modes count in device units.
    const double u = FUnitsPerMM;
    // Only the device-unit modes need FUnitsPerMM, so only they refuse a header without a usable
    // size.
    if (!std::isfinite(u) || u <= 0)
        return Refuse(Refused(QStringLiteral(
            "Das Metafile gibt keine gültige Größe an (Umriss oder Rahmen ohne Breite).")));
    if (s.MapMode == MM_TWIPS) {
        // Traced: with v = 1200 and 4 units per mm, this gives 1200 / 12 / 4 = 25 mm.
        mm = v / 12 / u;
        return true;
    }
    if (IsoOrAniso(s.MapMode)) {
        if (s.WindowExt.width() == 0 || s.WindowExt.height() == 0 || s.ViewportExt.width() == 0 ||
            s.ViewportExt.height() == 0)
            return Refuse(Refused(QStringLiteral(
                "Das Metafile setzt eine Fenster- oder Viewport-Ausdehnung von 0.")));
        // Only the magnitude of the extent ratio is used here; Convert handles the signs. For
        // example, window 1000, viewport 500 and 4 units per mm turn v = 200 into 200 × 0.5 / 4 =
        // 25 mm.
        const double scale = vertical ? s.ViewportExt.height() / s.WindowExt.height()
                                      : s.ViewportExt.width() / s.WindowExt.width();
        mm = v * std::abs(scale) / u;
        return true;
    }
    mm = v / u;
    return true;
}

// Applies only the world transform's m11, m22, dx and dy; m12 and m21 do not enter.
bool TImportWalker::Convert(double x, double y, TDoublePoint& out) {
    const QTransform& w = State().World;
    double mx = 0, my = 0;
    if (!Millimetres(x * w.m11() + w.dx(), false, mx) || !Millimetres(y * w.m22() + w.dy(), true, my)) return false;
    const TDcState& s = State();
    const bool scaled = IsoOrAniso(s.MapMode);
    const bool mirroredX = scaled && (s.ViewportExt.width() < 0) != (s.WindowExt.width() < 0);
    // MM_TEXT and same-sign extents count y downwards; the other modes count it upwards.
    const bool yDown = s.MapMode == MM_TEXT || (scaled && (s.ViewportExt.height() < 0) == (s.WindowExt.height() < 0));
    // An axis is flipped when the page's origin side differs from the source's. For example,
    // MM_TEXT on a page with ZeroTop false puts a point 10 mm down at 297 − 10 = 287 on an A4
    // height.
    out = DoublePoint(FPage.ZeroRight != mirroredX ? FPage.WorkWidth - mx : mx,
                      FPage.ZeroTop != yDown ? FPage.WorkHeight - my : my);
    if (!std::isfinite(out.X) || !std::isfinite(out.Y) || std::abs(out.X) > kMaxImportCoordinate ||
        std::abs(out.Y) > kMaxImportCoordinate)
        return Refuse(Refused(QStringLiteral("Die Koordinaten des Metafiles liegen außerhalb der Zeichnung.")));
    return true;
}

// Scales by the world transform's factor on that axis, converts, and keeps the magnitude. A
// non-finite result skips the record without refusing.
bool TImportWalker::Length(double v, bool vertical, double& out) {
    const double scale = vertical ? State().World.m22() : State().World.m11();
    if (!Millimetres(v * scale, vertical, out)) return false;
    out = std::abs(out);
    return std::isfinite(out);
}

bool TImportWalker::ReadPoints(const TRecord& r, std::uint64_t at, std::uint64_t count, bool small,
                         std::vector<TDoublePoint>& points) {
    // Each point takes 4 bytes for 16-bit pairs and 8 for 32-bit ones. The division keeps count ×
    // each from overflowing; for example, Size 100 with at = 28 allows at most 72 / 4 = 18 small
    // points.
    const std::uint64_t each = small ? 4 : 8;
    if (at > r.Size || count > (r.Size - at) / each) return false;
    // Written as a subtraction so the sum cannot overflow. Only points of figures already added
    // count, because Add is what raises FPointCount.
    if (FPointCount > kMaxImportPoints || count > kMaxImportPoints - FPointCount)
        return Refuse(
            Refused(QStringLiteral("Das Metafile enthält mehr als %1 Punkte.").arg(kMaxImportPoints)));
    points.clear();
    points.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t p = at + i * each;
        const double x = small ? r.Bytes.I16(p) : r.Bytes.I32(p);
        const double y = small ? r.Bytes.I16(p + 2) : r.Bytes.I32(p + 4);
        TDoublePoint point;
        if (!Convert(x, y, point)) return false;
        points.push_back(point);
    }
    return true;
}

bool TImportWalker::Add(TImportedFigure figure, bool filled) {
    if (FResult.Figures.size() >= kMaxImportFigures)
        return Refuse(
            Refused(QStringLiteral("Das Metafile ergibt mehr als %1 Figuren.").arg(kMaxImportFigures)));
    const TPen pen = ImportPen(State().Pen);
    figure.PenColor = pen.Color;
    figure.PenStyle = pen.Style;
    // Cosmetic pens stay one pixel wide whatever the mapping.
    figure.PenWidth = 1;
    if (!pen.Cosmetic) {
        double width = 0;
        if (!Length(pen.Width, false, width)) return false;
        // For example, a 0.5 mm pen becomes 0.5 × 4 = 2 pixels; the result is clamped to 1..100.
        figure.PenWidth = static_cast<int>(std::clamp(std::nearbyint(width * kPixelsPerMM), 1.0, double{kMaxPenWidth}));
    }
    // Unfilled figures keep the clear brush that TImportedFigure starts with.
    if (filled) {
        const TBrush brush = ImportBrush(State().Brush);
        figure.BrushStyle = brush.Style;
        figure.BrushColor = brush.Color;
    }
    FPointCount += figure.Points.size();
    if (figure.Kind == TImportedKind::Polyline || figure.Kind == TImportedKind::Bezier)
        FLastPolyline = FResult.Figures.size();
    FResult.Figures.push_back(std::move(figure));
    return true;
}

// Draws from the current position to the given point and then moves the position there. The move
// happens even when conversion fails, so the next LineTo starts from the new point.
void TImportWalker::LineTo(std::int32_t x, std::int32_t y) {
    TImportedFigure line;
    line.Kind = TImportedKind::Line;
    TDoublePoint from, to;
    const QPointF position = State().Position;
    const bool converted = Convert(position.x(), position.y(), from) && Convert(x, y, to);
    State().Position = QPointF(x, y);
    if (!converted) return;
    line.Points = {from, to};
    Add(std::move(line), false);
}

void TImportWalker::Poly(const TRecord& r, std::uint32_t type, bool small) {
    if (!Need(r, 28)) return;
    TImportedFigure figure;
    // The point count is at offset 24 and the points start at offset 28.
    if (!ReadPoints(r, 28, r.Bytes.U32(24), small, figure.Points)) return;
    const std::size_t n = figure.Points.size();
    if (type == EMR_POLYBEZIER) {
        // A curve needs a start point and three points for every piece.
        if (n < 4 || (n - 1) % 3 != 0) return;
        figure.Kind = TImportedKind::Bezier;
        Add(std::move(figure), false);
        return;
    }
    if (n < 2) return;
    const bool polygon = type == EMR_POLYGON;
    figure.Kind = TImportedKind::Polyline;
    figure.Closed = polygon;
    // Polygons come out closed and filled; polylines stay open and unfilled.
    Add(std::move(figure), polygon);
}

// Layout: the number of parts at offset 24, the total number of points at 28, one count per part
// from 32, then all the points.
void TImportWalker::PolyPoly(const TRecord& r, bool polygon, bool small) {
    if (!Need(r, 32)) return;
    const std::uint64_t parts = r.Bytes.U32(24);
    const std::uint64_t total = r.Bytes.U32(28);
    if (parts > (r.Size - 32) / 4) return;
    std::vector<std::uint64_t> counts;
    counts.reserve(static_cast<std::size_t>(parts));
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < parts; ++i) {
        counts.push_back(r.Bytes.U32(32 + 4 * i));
        sum += counts.back();
    }
    // The per-part counts must add up to the stated total, or the record is skipped.
    if (sum != total) return;
    std::vector<TDoublePoint> points;
    if (!ReadPoints(r, 32 + 4 * parts, total, small, points)) return;
    std::size_t start = 0;
    for (const std::uint64_t count : counts) {
        const std::size_t first = start;
        start += static_cast<std::size_t>(count);
        // A part with fewer than two points still uses up its points but makes no figure.
        if (count < 2) continue;
        TImportedFigure figure;
        figure.Kind = TImportedKind::Polyline;
        figure.Closed = polygon;
        figure.Points.assign(points.begin() + static_cast<std::ptrdiff_t>(first),
                             points.begin() + static_cast<std::ptrdiff_t>(start));
        // Stops at the first refusal so no further figures are added.
        if (!Add(std::move(figure), polygon)) return;
    }
}

void TImportWalker::Box(const TRecord& r, TImportedKind kind) {
    if (!Need(r, 24)) return;
    TDoublePoint p1, p2;
    // The record's rectangle, left/top at offset 8 and right/bottom at 16, in converted form.
    if (!Convert(r.Bytes.I32(8), r.Bytes.I32(12), p1) || !Convert(r.Bytes.I32(16), r.Bytes.I32(20), p2)) return;
    TImportedFigure figure;
    figure.Kind = kind;
    if (kind == TImportedKind::Ellipse) {
        // For example, corners (10, 20) and (30, 26) give centre (20, 23), A = 10 and B = 3.
        figure.Points = {MidPoint(p1, p2)};
        figure.A = std::abs(p2.X - p1.X) / 2;
        figure.B = std::abs(p2.Y - p1.Y) / 2;
    } else {
        figure.Points = {p1, p2};
    }
    Add(std::move(figure), true);
}

void TImportWalker::ArcLike(const TRecord& r, TArcStyle style) {
    if (!Need(r, 40)) return;
    const TByteView& b = r.Bytes;
    TDoublePoint p1, p2, start, end;
    if (!Convert(b.I32(8), b.I32(12), p1) || !Convert(b.I32(16), b.I32(20), p2) ||
        !Convert(b.I32(24), b.I32(28), start) || !Convert(b.I32(32), b.I32(36), end))
        return;
    TImportedFigure figure;
    figure.Kind = TImportedKind::Arc;
    const TDoublePoint centre = MidPoint(p1, p2);
    figure.Points = {centre};
    // The radius comes from the box's horizontal half-width only.
    figure.A = std::abs(p2.X - p1.X) / 2;
    figure.StartAngle = AngleOf(centre, start);
    figure.EndAngle = AngleOf(centre, end);
    // A metafile's arcs run counter-clockwise as the picture is seen, and the
    // conversion keeps the picture's look; an arc figure runs
    // counter-clockwise in world coordinates, which is clockwise as seen in a
    // drawing that counts one axis backwards: there it runs from the end.
    if (FPage.ZeroRight != FPage.ZeroTop) std::swap(figure.StartAngle, figure.EndAngle);
    figure.ArcStyle = style;
    // Open arcs stay unfilled; chords and pies take the brush.
    Add(std::move(figure), style != TArcStyle::asOpen);
}

void TImportWalker::Text(const TRecord& r) {
    if (!Need(r, 76)) return;
    const TByteView& b = r.Bytes;
    // EMR_EXTTEXTOUTW layout: reference point at offsets 36/40, character count at 44, string
    // offset at 48, one UTF-16 unit per character.
    const std::uint64_t chars = b.U32(44);
    const std::uint64_t offString = b.U32(48);
    if (!b.Has(offString, chars * 2)) return;
    TImportedFigure figure;
    figure.Kind = TImportedKind::Text;
    figure.Text.reserve(static_cast<qsizetype>(chars));
    for (std::uint64_t i = 0; i < chars; ++i) figure.Text.append(QChar(b.U16(offString + 2 * i)));
    // An empty string makes no figure.
    if (figure.Text.isEmpty()) return;
    TDoublePoint anchor;
    if (!Convert(b.I32(36), b.I32(40), anchor)) return;
    figure.Points = {anchor};
    const TFont font = ImportFont(State().Font);
    double height = 0, width = 0;
    if (!Length(font.Height, true, height) || !Length(font.Width, false, width)) return;
    // A font height of 0 asks for the page's default height.
    figure.TextHeight = height > 0 ? height : FPage.DefaultTextHeight;
    // For example, height 4 and width 2 give a ratio of 0.5; a missing width keeps the natural
    // width.
    figure.TextRatio = height > 0 && width > 0 ? width / height : 0;
    // The conversion keeps the picture's look, so an angle counted
    // counter-clockwise as seen stays so; the world angle turns the other way
    // along each axis the drawing counts backwards.
    const double seen = font.Escapement / 10.0 * std::numbers::pi / 180.0;
    figure.TextAngle = FPage.ZeroRight != FPage.ZeroTop ? -seen : seen;
    figure.FontName = font.Name;
    figure.Charset = font.Charset;
    figure.TextColor = ColorFrom(State().TextColor);
    figure.Bold = font.Bold;
    figure.Italic = font.Italic;
    figure.Underline = font.Underline;
    figure.StrikeOut = font.StrikeOut;
    Add(std::move(figure), false);
}

// On refusal the world transform stays unchanged.
void TImportWalker::SetWorld(const QTransform& world) {
    const bool finite = std::isfinite(world.m11()) && std::isfinite(world.m12()) && std::isfinite(world.m21()) &&
                        std::isfinite(world.m22()) && std::isfinite(world.dx()) && std::isfinite(world.dy());
    // The coordinates take the transform's scale along each axis: a transform
    // that flattens an axis would put every point on one line.
    if (!finite || world.determinant() == 0 || world.m11() == 0 || world.m22() == 0) {
        Refuse(Refused(QStringLiteral("Das Metafile setzt eine nicht umkehrbare Transformation.")));
        return;
    }
    State().World = world;
}

void TImportWalker::Record(const TRecord& r) {
    const TByteView& b = r.Bytes;
    switch (r.Type) {
    case EMR_SETMAPMODE:
        // Values outside MM_TEXT..MM_ANISOTROPIC are ignored and the current mode is kept.
        if (Need(r, 12) && b.U32(8) >= MM_TEXT && b.U32(8) <= MM_ANISOTROPIC) State().MapMode = b.U32(8);
        break;
    case EMR_SETWINDOWEXTEX:
        if (!Need(r, 16)) break;
        State().WindowExt = QSizeF(b.I32(8), b.I32(12));
        break;
    case EMR_SETVIEWPORTEXTEX:
        if (!Need(r, 16)) break;
        State().ViewportExt = QSizeF(b.I32(8), b.I32(12));
        break;
    case EMR_SCALEWINDOWEXTEX:
    case EMR_SCALEVIEWPORTEXTEX: {
        if (!Need(r, 24)) break;
        const double xNum = b.I32(8), xDen = b.I32(12), yNum = b.I32(16), yDen = b.I32(20);
        if (xDen == 0 || yDen == 0) break;
        QSizeF& ext = r.Type == EMR_SCALEWINDOWEXTEX ? State().WindowExt : State().ViewportExt;
        // Scaled extents are truncated towards zero. For example, width 1000 scaled by 2 / 3
        // becomes 666.
        ext = QSizeF(std::trunc(ext.width() * xNum / xDen), std::trunc(ext.height() * yNum / yDen));
        break;
    }
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: {
        // The modify record needs 4 more bytes, for its mode at offset 32.
        if (!Need(r, r.Type == EMR_SETWORLDTRANSFORM ? 32 : 36)) break;
        const QTransform x(b.F32(8), b.F32(12), b.F32(16), b.F32(20), b.F32(24), b.F32(28));
        // A set record is handled as the MWT_SET mode.
        switch (r.Type == EMR_SETWORLDTRANSFORM ? static_cast<std::uint32_t>(MWT_SET) : b.U32(32)) {
        // The identity is always valid, so it bypasses SetWorld's checks.
        case MWT_IDENTITY: State().World = QTransform(); break;
        // Left-multiplying applies the record's transform before the current one.
        case MWT_LEFTMULTIPLY: SetWorld(x * State().World); break;
        case MWT_RIGHTMULTIPLY: SetWorld(State().World * x); break;
        case MWT_SET: SetWorld(x); break;
        default: break;
        }
        break;
    }
    case EMR_LINETO:
        if (Need(r, 16)) LineTo(b.I32(8), b.I32(12));
        break;
    case EMR_POLYLINE: Poly(r, EMR_POLYLINE, false); break;
    case EMR_POLYLINE16: Poly(r, EMR_POLYLINE, true); break;
    case EMR_POLYGON: Poly(r, EMR_POLYGON, false); break;
    case EMR_POLYGON16: Poly(r, EMR_POLYGON, true); break;
    case EMR_POLYBEZIER: Poly(r, EMR_POLYBEZIER, false); break;
    case EMR_POLYBEZIER16: Poly(r, EMR_POLYBEZIER, true); break;
    case EMR_POLYPOLYLINE16: PolyPoly(r, false, true); break;
    case EMR_POLYPOLYGON16: PolyPoly(r, true, true); break;
    case EMR_RECTANGLE: Box(r, TImportedKind::Rectangle); break;
    case EMR_ELLIPSE: Box(r, TImportedKind::Ellipse); break;
    case EMR_ARC: ArcLike(r, TArcStyle::asOpen); break;
    case EMR_CHORD: ArcLike(r, TArcStyle::asChord); break;
    case EMR_PIE: ArcLike(r, TArcStyle::asPie); break;
    case EMR_EXTTEXTOUTW: Text(r); break;
    case EMR_CLOSEFIGURE:
        // Closes the latest polyline or Bézier, whatever records came between.
        if (FLastPolyline) FResult.Figures[*FLastPolyline].Closed = true;
        break;
    default: break; // records that make no figure
    }
}

} // namespace

// An empty metafile gives no figures and no refusal.
TImportedDrawing ReadMetafileFigures(const TMetafile& metafile, const TImportPage& page) {
    if (metafile.IsEmpty()) return {};
    return TImportWalker(metafile, page).Run();
}
