#include "metafile/WmfConverter.h"

#include "metafile/Dib.h"
#include "metafile/EmfBuilder.h"
#include "metafile/MetafileText.h"
#include "metafile/WmfRecords.h"
#include "platform/Cp1252.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <set>

using namespace Emf;

namespace Wmf {
namespace {

constexpr std::uint32_t kHeaderWords = 9;
constexpr std::size_t kPlaceableSize = 22;
constexpr double kDefaultUnitsPerInch = 96.0;

class TConverter {
public:
    TConverter(std::span<const std::uint8_t> bytes) : FAll(bytes) {}
    bool Run(std::vector<std::uint8_t>& emf, QString* error);

private:
    enum class TSlot : std::uint8_t { Free, Object, Other };

    // One record's parameters (the words after its size and function).
    struct TParams {
        TByteView View;
        std::uint64_t Words() const { return View.Size() / 2; }
        std::int16_t W(std::uint64_t i) const { return View.I16(2 * i); }
        std::uint16_t U(std::uint64_t i) const { return View.U16(2 * i); }
        std::uint32_t U32(std::uint64_t i) const { return View.U32(2 * i); }
    };

    void Convert(std::uint16_t function, const TParams& p);
    std::uint32_t TakeSlot(TSlot kind);
    void Bounds(const QRect& logical);
    TRect32 PointsBounds(const std::vector<QPoint>& points);
    void Box(std::uint32_t type, const TParams& p);
    void ArcLike(std::uint32_t type, const TParams& p);
    void Poly(std::uint32_t type32, std::uint32_t type16, const TParams& p);
    void PolyPolygon(const TParams& p);
    void Text(const TParams& p, bool extended);
    void Font(const TParams& p);
    void Dib(const TParams& p, std::uint64_t at, std::int32_t xDest, std::int32_t yDest, std::int32_t cxDest,
             std::int32_t cyDest, std::int32_t xSrc, std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc,
             std::uint32_t rop);
    void PatternBlt(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy, std::uint32_t rop);
    void SolidBrush(std::uint32_t index, std::uint32_t color);

    std::span<const std::uint8_t> FAll;
    TEmfBuilder FOut;
    std::vector<TSlot> FSlots;
    std::set<std::uint32_t> FFree; // freed slots, handed out lowest first
    TBoundsAccumulator FLogical;
    QPoint FWindowOrg;
    QString FProblem;
};

std::uint32_t TConverter::TakeSlot(TSlot kind) {
    std::uint32_t index;
    if (FFree.empty()) {
        index = static_cast<std::uint32_t>(FSlots.size());
        FSlots.push_back(kind);
    } else {
        index = *FFree.begin();
        FFree.erase(FFree.begin());
        FSlots[index] = kind;
    }
    FOut.NoteObject(index + 1);
    return index + 1; // enhanced-metafile index 0 is reserved
}

void TConverter::Bounds(const QRect& logical) { FLogical.Add(logical); }

TRect32 TConverter::PointsBounds(const std::vector<QPoint>& points) {
    const QRect box = QPolygon(QList<QPoint>(points.begin(), points.end())).boundingRect();
    Bounds(box);
    return ToRect32(box);
}

void TConverter::Box(std::uint32_t type, const TParams& p) {
    if (p.Words() < 4) return;
    const TRect32 box{p.W(3), p.W(2), p.W(1), p.W(0)};
    Bounds(QRect(QPoint(box.Left, box.Top), QPoint(box.Right, box.Bottom)).normalized());
    FOut.RectRecord(type, box);
}

void TConverter::ArcLike(std::uint32_t type, const TParams& p) {
    if (p.Words() < 8) return;
    const TRect32 box{p.W(7), p.W(6), p.W(5), p.W(4)};
    Bounds(QRect(QPoint(box.Left, box.Top), QPoint(box.Right, box.Bottom)).normalized());
    FOut.ArcRecord(type, box, QPoint(p.W(3), p.W(2)), QPoint(p.W(1), p.W(0)));
}

void TConverter::Poly(std::uint32_t type32, std::uint32_t type16, const TParams& p) {
    if (p.Words() < 1) return;
    const std::uint64_t count = p.U(0);
    if (count > (p.Words() - 1) / 2) {
        FProblem = MetafileTr("Ein Linienzug gibt mehr Punkte an, als sein Datensatz fasst.");
        return;
    }
    std::vector<QPoint> points;
    for (std::uint64_t i = 0; i < count; ++i) points.emplace_back(p.W(1 + 2 * i), p.W(2 + 2 * i));
    if (points.empty()) return;
    FOut.Points(type32, type16, PointsBounds(points), points);
}

void TConverter::PolyPolygon(const TParams& p) {
    if (p.Words() < 1) return;
    const std::uint64_t polys = p.U(0);
    if (polys > p.Words() - 1) {
        FProblem = MetafileTr("Ein Vieleck gibt mehr Teile an, als sein Datensatz fasst.");
        return;
    }
    std::vector<std::uint32_t> counts;
    std::uint64_t total = 0;
    for (std::uint64_t i = 0; i < polys; ++i) {
        counts.push_back(p.U(1 + i));
        total += counts.back();
    }
    if (total > (p.Words() - 1 - polys) / 2) {
        FProblem = MetafileTr("Ein Vieleck gibt mehr Punkte an, als sein Datensatz fasst.");
        return;
    }
    std::vector<QPoint> points;
    for (std::uint64_t i = 0; i < total; ++i) points.emplace_back(p.W(1 + polys + 2 * i), p.W(2 + polys + 2 * i));
    if (points.empty()) return;
    FOut.PolyPoints(EMR_POLYPOLYGON, EMR_POLYPOLYGON16, PointsBounds(points), counts, points);
}

// Both text records become wide extended text records in compatible mode.
void TConverter::Text(const TParams& p, bool extended) {
    std::int32_t x = 0, y = 0;
    std::uint64_t length = 0, stringAt = 0;
    std::uint32_t options = 0;
    TRect32 rect{0, 0, -1, -1};
    if (!extended) {
        if (p.Words() < 1) return;
        length = p.U(0);
        stringAt = 2;
        const std::uint64_t after = 1 + (length + 1) / 2;
        if (p.Words() < after + 2) return;
        y = p.W(after);
        x = p.W(after + 1);
    } else {
        if (p.Words() < 4) return;
        y = p.W(0);
        x = p.W(1);
        length = p.U(2);
        options = p.U(3);
        stringAt = 8;
        if (options & 0x6) { // opaque or clipped: a rectangle follows
            if (p.Words() < 8) return;
            rect = {p.W(4), p.W(5), p.W(6), p.W(7)};
            stringAt = 16;
        }
    }
    if (!p.View.Has(stringAt, length)) {
        FProblem = MetafileTr("Ein Text ist länger als sein Datensatz.");
        return;
    }
    const auto bytes = p.View.Sub(stringAt, length);
    const QString text = Cp1252::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::vector<std::int32_t> dx;
    const std::uint64_t dxAt = stringAt + (length + 1) / 2 * 2;
    if (extended && p.View.Has(dxAt, length * 2))
        for (std::uint64_t i = 0; i < length; ++i) dx.push_back(p.View.I16(dxAt + 2 * i));

    Bounds(QRect(x, y, 1, 1));
    FOut.Begin(EMR_EXTTEXTOUTW);
    TByteWriter& out = FOut.Out();
    FOut.Rect32({x, y, x, y});
    out.U32(GM_COMPATIBLE);
    out.F32(0);
    out.F32(0);
    out.I32(x);
    out.I32(y);
    const auto chars = static_cast<std::uint32_t>(text.size());
    out.U32(chars);
    out.U32(76);
    out.U32(options & 0x6);
    FOut.Rect32(rect);
    out.U32(dx.empty() ? 0 : 76 + (chars * 2 + 3) / 4 * 4);
    out.Utf16(text);
    out.PadTo4();
    for (const std::int32_t d : dx) out.I32(d);
    FOut.End();
}

void TConverter::Font(const TParams& p) {
    const std::uint32_t index = TakeSlot(TSlot::Object);
    FOut.Begin(EMR_EXTCREATEFONTINDIRECTW);
    TByteWriter& out = FOut.Out();
    out.U32(index);
    for (std::uint64_t i = 0; i < 5; ++i) out.I32(p.W(i)); // height, width, escapement, orientation, weight
    for (std::uint64_t i = 10; i < 18; ++i) out.U8(p.View.U8(i));
    QByteArray face;
    for (std::uint64_t i = 18; i < 18 + 32 && p.View.Has(i, 1); ++i) {
        const std::uint8_t ch = p.View.U8(i);
        if (ch == 0) break;
        face.append(static_cast<char>(ch));
    }
    const QString name = Cp1252::Decode(std::string_view(face.constData(), static_cast<std::size_t>(face.size()))).left(31);
    out.Utf16(name);
    out.Zeros(static_cast<std::size_t>(32 - name.size()) * 2);
    out.Zeros(kLogFontPanoseSize - kLogFontSize);
    FOut.End();
}

void TConverter::SolidBrush(std::uint32_t index, std::uint32_t color) {
    FOut.Begin(EMR_CREATEBRUSHINDIRECT);
    TByteWriter& out = FOut.Out();
    out.U32(index);
    out.U32(BS_SOLID);
    out.U32(color);
    out.U32(0);
    FOut.End();
}

void TConverter::PatternBlt(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy, std::uint32_t rop) {
    Bounds(QRect(x, y, cx, cy).normalized());
    FOut.Begin(EMR_BITBLT);
    TByteWriter& out = FOut.Out();
    FOut.Rect32({x, y, x + cx - 1, y + cy - 1});
    out.I32(x);
    out.I32(y);
    out.I32(cx);
    out.I32(cy);
    out.U32(rop);
    out.I32(0);
    out.I32(0);
    for (const float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) out.F32(v);
    out.Zeros(4 * 6); // background colour, usage, no bitmap
    FOut.End();
}

void TConverter::Dib(const TParams& p, std::uint64_t at, std::int32_t xDest, std::int32_t yDest, std::int32_t cxDest,
                     std::int32_t cyDest, std::int32_t xSrc, std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc,
                     std::uint32_t rop) {
    const auto packed = p.View.Sub(at, p.View.Size() - std::min<std::uint64_t>(at, p.View.Size()));
    const std::size_t infoSize = Dib::PackedInfoSize(packed);
    if (infoSize == 0 || infoSize > packed.size()) {
        FProblem = MetafileTr("Eine Bitmap im Metafile ist unvollständig.");
        return;
    }
    Bounds(QRect(xDest, yDest, cxDest, cyDest).normalized());
    FOut.Begin(EMR_STRETCHDIBITS);
    TByteWriter& out = FOut.Out();
    FOut.Rect32({xDest, yDest, xDest + cxDest - 1, yDest + cyDest - 1});
    out.I32(xDest);
    out.I32(yDest);
    out.I32(xSrc);
    out.I32(ySrc);
    out.I32(cxSrc);
    out.I32(cySrc);
    out.U32(80);
    out.U32(static_cast<std::uint32_t>(infoSize));
    out.U32(static_cast<std::uint32_t>(80 + infoSize));
    out.U32(static_cast<std::uint32_t>(packed.size() - infoSize));
    out.U32(0);
    out.U32(rop);
    out.I32(cxDest);
    out.I32(cyDest);
    out.Bytes(packed);
    FOut.End();
}

void TConverter::Convert(std::uint16_t function, const TParams& p) {
    switch (function) {
    case META_SETBKCOLOR:
        if (p.Words() >= 2) FOut.U32Record(EMR_SETBKCOLOR, p.U32(0));
        break;
    case META_SETTEXTCOLOR:
        if (p.Words() >= 2) FOut.U32Record(EMR_SETTEXTCOLOR, p.U32(0));
        break;
    case META_SETBKMODE:
        if (p.Words() >= 1) FOut.U32Record(EMR_SETBKMODE, p.U(0));
        break;
    case META_SETMAPMODE:
        if (p.Words() >= 1) FOut.U32Record(EMR_SETMAPMODE, p.U(0));
        break;
    case META_SETROP2:
        if (p.Words() >= 1) FOut.U32Record(EMR_SETROP2, p.U(0));
        break;
    case META_SETPOLYFILLMODE:
        if (p.Words() >= 1) FOut.U32Record(EMR_SETPOLYFILLMODE, p.U(0));
        break;
    case META_SETTEXTALIGN:
        if (p.Words() >= 1) FOut.U32Record(EMR_SETTEXTALIGN, p.U(0));
        break;
    case META_SETWINDOWORG:
        if (p.Words() >= 2) {
            FWindowOrg = QPoint(p.W(1), p.W(0));
            FOut.PointRecord(EMR_SETWINDOWORGEX, p.W(1), p.W(0));
        }
        break;
    case META_OFFSETWINDOWORG:
        if (p.Words() >= 2) {
            FWindowOrg += QPoint(p.W(1), p.W(0));
            FOut.PointRecord(EMR_SETWINDOWORGEX, FWindowOrg.x(), FWindowOrg.y());
        }
        break;
    case META_SETWINDOWEXT:
        if (p.Words() >= 2) FOut.PointRecord(EMR_SETWINDOWEXTEX, p.W(1), p.W(0));
        break;
    case META_SETVIEWPORTORG:
        if (p.Words() >= 2) FOut.PointRecord(EMR_SETVIEWPORTORGEX, p.W(1), p.W(0));
        break;
    case META_SETVIEWPORTEXT:
        if (p.Words() >= 2) FOut.PointRecord(EMR_SETVIEWPORTEXTEX, p.W(1), p.W(0));
        break;
    case META_MOVETO:
        if (p.Words() >= 2) FOut.PointRecord(EMR_MOVETOEX, p.W(1), p.W(0));
        break;
    case META_LINETO:
        if (p.Words() >= 2) {
            Bounds(QRect(p.W(1), p.W(0), 1, 1));
            FOut.PointRecord(EMR_LINETO, p.W(1), p.W(0));
        }
        break;
    case META_SETPIXEL:
        if (p.Words() >= 4) {
            Bounds(QRect(p.W(3), p.W(2), 1, 1));
            FOut.Begin(EMR_SETPIXELV);
            FOut.Out().I32(p.W(3));
            FOut.Out().I32(p.W(2));
            FOut.Out().U32(p.U32(0));
            FOut.End();
        }
        break;
    case META_RECTANGLE: Box(EMR_RECTANGLE, p); break;
    case META_ELLIPSE: Box(EMR_ELLIPSE, p); break;
    case META_INTERSECTCLIPRECT:
        if (p.Words() >= 4) FOut.RectRecord(EMR_INTERSECTCLIPRECT, {p.W(3), p.W(2), p.W(1), p.W(0)});
        break;
    case META_EXCLUDECLIPRECT:
        if (p.Words() >= 4) FOut.RectRecord(EMR_EXCLUDECLIPRECT, {p.W(3), p.W(2), p.W(1), p.W(0)});
        break;
    case META_ROUNDRECT:
        if (p.Words() >= 6) {
            Bounds(QRect(QPoint(p.W(5), p.W(4)), QPoint(p.W(3), p.W(2))).normalized());
            FOut.Begin(EMR_ROUNDRECT);
            FOut.Rect32({p.W(5), p.W(4), p.W(3), p.W(2)});
            FOut.Out().I32(p.W(1));
            FOut.Out().I32(p.W(0));
            FOut.End();
        }
        break;
    case META_ARC: ArcLike(EMR_ARC, p); break;
    case META_PIE: ArcLike(EMR_PIE, p); break;
    case META_CHORD: ArcLike(EMR_CHORD, p); break;
    case META_POLYLINE: Poly(EMR_POLYLINE, EMR_POLYLINE16, p); break;
    case META_POLYGON: Poly(EMR_POLYGON, EMR_POLYGON16, p); break;
    case META_POLYPOLYGON: PolyPolygon(p); break;
    case META_TEXTOUT: Text(p, false); break;
    case META_EXTTEXTOUT: Text(p, true); break;
    case META_SAVEDC: FOut.Simple(EMR_SAVEDC); break;
    case META_RESTOREDC:
        if (p.Words() >= 1) FOut.U32Record(EMR_RESTOREDC, static_cast<std::uint32_t>(static_cast<std::int32_t>(p.W(0))));
        break;

    case META_CREATEPENINDIRECT: {
        if (p.Words() < 5) return;
        const std::uint32_t index = TakeSlot(TSlot::Object);
        FOut.Begin(EMR_CREATEPEN);
        TByteWriter& out = FOut.Out();
        out.U32(index);
        out.U32(p.U(0));
        out.I32(p.W(1));
        out.I32(0);
        out.U32(p.U32(3));
        FOut.End();
        break;
    }
    case META_CREATEBRUSHINDIRECT: {
        if (p.Words() < 4) return;
        const std::uint32_t index = TakeSlot(TSlot::Object);
        std::uint32_t style = p.U(0);
        if (style != BS_SOLID && style != BS_NULL && style != BS_HATCHED) style = BS_SOLID;
        FOut.Begin(EMR_CREATEBRUSHINDIRECT);
        TByteWriter& out = FOut.Out();
        out.U32(index);
        out.U32(style);
        out.U32(p.U32(1));
        out.U32(p.U(3));
        FOut.End();
        break;
    }
    case META_CREATEFONTINDIRECT:
        if (p.Words() >= 9) Font(p);
        break;
    case META_DIBCREATEPATTERNBRUSH: {
        const std::uint32_t index = TakeSlot(TSlot::Object);
        const auto packed = p.View.Sub(4, p.View.Size() >= 4 ? p.View.Size() - 4 : 0);
        const std::size_t infoSize = Dib::PackedInfoSize(packed);
        if (infoSize == 0 || infoSize > packed.size()) {
            SolidBrush(index, 0x808080);
            break;
        }
        FOut.Begin(EMR_CREATEDIBPATTERNBRUSHPT);
        TByteWriter& out = FOut.Out();
        out.U32(index);
        out.U32(0);
        out.U32(32);
        out.U32(static_cast<std::uint32_t>(infoSize));
        out.U32(static_cast<std::uint32_t>(32 + infoSize));
        out.U32(static_cast<std::uint32_t>(packed.size() - infoSize));
        out.Bytes(packed);
        FOut.End();
        break;
    }
    case META_CREATEPATTERNBRUSH: SolidBrush(TakeSlot(TSlot::Object), 0x808080); break;
    case META_CREATEPALETTE:
    case META_CREATEREGION: TakeSlot(TSlot::Other); break;
    case META_SELECTOBJECT:
    case META_DELETEOBJECT: {
        if (p.Words() < 1) return;
        const std::uint32_t slot = p.U(0);
        if (slot >= FSlots.size() || FSlots[slot] == TSlot::Free) {
            FProblem = MetafileTr("Ein Datensatz wählt das nie angelegte Objekt %1.").arg(slot);
            return;
        }
        if (FSlots[slot] == TSlot::Object)
            FOut.U32Record(function == META_SELECTOBJECT ? EMR_SELECTOBJECT : EMR_DELETEOBJECT, slot + 1);
        if (function == META_DELETEOBJECT) {
            FSlots[slot] = TSlot::Free;
            FFree.insert(slot);
        }
        break;
    }

    case META_DIBBITBLT:
        if (p.Words() == 9) PatternBlt(p.W(8), p.W(7), p.W(6), p.W(5), p.U32(0));
        else if (p.Words() > 8)
            Dib(p, 16, p.W(7), p.W(6), p.W(5), p.W(4), p.W(3), p.W(2), p.W(5), p.W(4), p.U32(0));
        break;
    case META_DIBSTRETCHBLT:
        if (p.Words() == 11) PatternBlt(p.W(10), p.W(9), p.W(8), p.W(7), p.U32(0));
        else if (p.Words() > 10)
            Dib(p, 20, p.W(9), p.W(8), p.W(7), p.W(6), p.W(5), p.W(4), p.W(3), p.W(2), p.U32(0));
        break;
    case META_STRETCHDIB:
        if (p.Words() > 11) Dib(p, 22, p.W(10), p.W(9), p.W(8), p.W(7), p.W(6), p.W(5), p.W(4), p.W(3), p.U32(0));
        break;
    default: break; // escapes, palettes and the like change nothing drawn here
    }
}

bool TConverter::Run(std::vector<std::uint8_t>& emf, QString* error) {
    const TByteView all(FAll);
    std::size_t at = 0;
    bool placeable = false;
    QRect box;
    double unitsPerInch = kDefaultUnitsPerInch;
    if (all.U32(0) == kPlaceableKey) {
        if (!all.Has(0, kPlaceableSize)) {
            if (error) *error = MetafileTr("Der Kopf des platzierbaren Metafiles ist unvollständig.");
            return false;
        }
        placeable = true;
        box = QRect(QPoint(all.I16(6), all.I16(8)), QPoint(all.I16(10) - 1, all.I16(12) - 1)).normalized();
        if (all.U16(14) > 0) unitsPerInch = all.U16(14);
        at = kPlaceableSize;
    }
    if (!all.Has(at, 18) || (all.U16(at) != 1 && all.U16(at) != 2) || all.U16(at + 2) != kHeaderWords) {
        if (error) *error = MetafileTr("Der Kopf des Windows-Metafiles ist ungültig.");
        return false;
    }
    const std::size_t first = at + 18;

    // Without a placeable header, the first window extent gives the size.
    if (!placeable) {
        QPoint org;
        for (std::size_t pos = first; all.Has(pos, 6);) {
            const std::uint64_t size = std::uint64_t{all.U32(pos)} * 2;
            const std::uint16_t function = all.U16(pos + 4);
            if (size < 6 || !all.Has(pos, size) || function == META_EOF) break;
            if (function == META_SETWINDOWORG && size >= 10) org = QPoint(all.I16(pos + 8), all.I16(pos + 6));
            if (function == META_SETWINDOWEXT && size >= 10) {
                box = QRect(org, QSize(std::abs(all.I16(pos + 8)), std::abs(all.I16(pos + 6))));
                break;
            }
            pos += static_cast<std::size_t>(size);
        }
    }
    const bool mapped = !box.isEmpty();
    if (mapped) {
        // The picture's logical box maps onto device units (0, 0) … (width, height).
        FOut.U32Record(EMR_SETMAPMODE, MM_ANISOTROPIC);
        FOut.PointRecord(EMR_SETWINDOWORGEX, box.left(), box.top());
        FOut.PointRecord(EMR_SETWINDOWEXTEX, box.width(), box.height());
        FOut.PointRecord(EMR_SETVIEWPORTORGEX, 0, 0);
        FOut.PointRecord(EMR_SETVIEWPORTEXTEX, box.width(), box.height());
        FWindowOrg = box.topLeft();
    }

    bool ended = false;
    std::size_t pos = first;
    while (!ended) {
        if (!all.Has(pos, 6)) {
            if (FProblem.isEmpty()) FProblem = MetafileTr("Das Windows-Metafile endet ohne Ende-Datensatz.");
            break;
        }
        const std::uint64_t size = std::uint64_t{all.U32(pos)} * 2;
        const std::uint16_t function = all.U16(pos + 4);
        if (size < 6 || !all.Has(pos, size)) {
            FProblem = MetafileTr("Ein Datensatz des Windows-Metafiles hat die ungültige Länge %1 Wörter.")
                           .arg(size / 2);
            break;
        }
        if (function == META_EOF) {
            ended = true;
            break;
        }
        Convert(function, TParams{TByteView(FAll.subspan(pos + 6, static_cast<std::size_t>(size - 6)))});
        pos += static_cast<std::size_t>(size);
    }

    THeaderFields fields;
    SetReferenceDevice(fields, unitsPerInch);
    if (mapped) {
        fields.Bounds = {0, 0, box.width() - 1, box.height() - 1};
        fields.Frame = {0, 0, static_cast<std::int32_t>(std::nearbyint(box.width() * 2540.0 / unitsPerInch)),
                        static_cast<std::int32_t>(std::nearbyint(box.height() * 2540.0 / unitsPerInch))};
    } else {
        const TRect32 b = FLogical.Rect();
        fields.Bounds = b;
        auto mm = [&](std::int64_t v) { return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(v) * 2540.0 / unitsPerInch)); };
        fields.Frame = {mm(b.Left), mm(b.Top), mm(std::int64_t{b.Right} + 1), mm(std::int64_t{b.Bottom} + 1)};
    }
    emf = FOut.Finish(fields);
    if (error) *error = FProblem;
    return true;
}

} // namespace

bool LooksLikeWmf(std::span<const std::uint8_t> bytes) {
    const TByteView view(bytes);
    if (view.U32(0) == kPlaceableKey) return true;
    return view.Has(0, 18) && (view.U16(0) == 1 || view.U16(0) == 2) && view.U16(2) == kHeaderWords;
}

bool ConvertToEmf(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& emf, QString* error) {
    TConverter converter(bytes);
    return converter.Run(emf, error);
}

} // namespace Wmf
