/*
 * Walks the records of an enhanced metafile and keeps what playing them would leave in a device
 * context: a table of created pens, brushes, fonts and other objects, the selected pen, brush and
 * font, text and background modes, fill mode, current position and a stack of saved states. Walk
 * clears everything, then feeds each record from TRecordReader to Step until the reader ends or
 * Stopped() says to quit. Step handles object and save/restore records itself, reporting bad input
 * through Problem. State and drawing records are passed on to Record. Selected, Saved, Restored
 * and RestoreDone let a consumer follow each state change as it happens.
 */
#include "metafile/MetafileWalker.h"

#include "metafile/Dib.h"
#include "metafile/MetafileText.h"

#include <algorithm>

namespace Emf {

namespace {

// Fixed parts of the object records, as the format lays them out. A record
// shorter than its fixed part makes no object (and changes no state).
constexpr std::uint32_t kCreatePenSize = 28; // type, size, index, LogPen (16)
// Type, size, index, bitmap fields (16), LogPenEx up to NumStyleEntries (24).
constexpr std::uint32_t kExtCreatePenSize = 52;
constexpr std::uint32_t kCreateBrushSize = 24;  // type, size, index, LogBrush (12)
constexpr std::uint32_t kPatternBrushSize = 32; // type, size, index, usage, bitmap fields (16)
// Also the minimum for the select, delete, restore and one-value state records, which read a
// single 32-bit value at offset 8.
constexpr std::uint32_t kIndexRecordSize = 12;  // type, size, index

// Only kind, style, colour and stock number are set; every other field keeps its TGdiObject
// default.
TGdiObject WalkerStockBrush(std::uint32_t stock, std::uint32_t style, std::uint32_t color) {
    TGdiObject object;
    object.Kind = TObjectKind::Brush;
    object.Brush.Style = style;
    object.Brush.Color = color;
    object.Brush.Stock = stock;
    return object;
}

TGdiObject WalkerStockPen(std::uint32_t stock, std::uint32_t style, std::uint32_t color) {
    TGdiObject object;
    object.Kind = TObjectKind::Pen;
    object.Pen.Style = style;
    // The stock pens are cosmetic pens one pixel wide.
    object.Pen.Width = 1;
    object.Pen.Color = color;
    object.Pen.Stock = stock;
    return object;
}

TGdiObject WalkerStockFont(std::uint32_t stock, bool fixedPitch) {
    TGdiObject object;
    object.Kind = TObjectKind::Font;
    object.Font.Stock = stock;
    object.Font.FixedPitch = fixedPitch;
    return object;
}

// Reads at most 32 UTF-16 units starting at at, stopping at the first zero; a name that fills all
// 32 units has no terminator and keeps all of them, and each unit becomes one QChar with no
// checks.
QString WalkerFaceName(const TByteView& b, std::uint64_t at) {
    QString face;
    for (std::uint64_t i = 0; i < 32; ++i) {
        const std::uint16_t ch = b.U16(at + 2 * i);
        if (ch == 0) break;
        face.append(QChar(ch));
    }
    return face;
}

} // namespace

// The stock objects are the logical objects the format's stock-object table
// describes: solid brushes in white, light gray, gray, dark gray and black,
// solid cosmetic pens in white and black.
std::optional<TGdiObject> StockObject(std::uint32_t stock) {
    // The stock flag has already been removed by SelectObject; an unknown number gives nullopt,
    // and selecting it changes nothing and reports nothing.
    switch (stock) {
    case WHITE_BRUSH:
        return WalkerStockBrush(stock, BS_SOLID, 0xFFFFFF);
    case LTGRAY_BRUSH:
        return WalkerStockBrush(stock, BS_SOLID, 0xC0C0C0);
    case GRAY_BRUSH:
        return WalkerStockBrush(stock, BS_SOLID, 0x808080);
    case DKGRAY_BRUSH:
        return WalkerStockBrush(stock, BS_SOLID, 0x404040);
    case BLACK_BRUSH:
        return WalkerStockBrush(stock, BS_SOLID, 0);
    // The null brush is defined by its style alone (BS_NULL); its colour is
    // the zero COLORREF GDI's own stock brush carries, so a consumer that
    // keeps a brush colour keeps black, not a made-up white.
    case NULL_BRUSH:
        return WalkerStockBrush(stock, BS_NULL, 0);
    // The DC brush and pen start as a white solid brush and a black solid pen.
    case DC_BRUSH:
        return WalkerStockBrush(stock, BS_SOLID, 0xFFFFFF);
    case WHITE_PEN:
        return WalkerStockPen(stock, PS_SOLID, 0xFFFFFF);
    case BLACK_PEN:
    case DC_PEN:
        return WalkerStockPen(stock, PS_SOLID, 0);
    // The null pen: style PS_NULL, colour black.
    case NULL_PEN:
        return WalkerStockPen(stock, PS_NULL, 0);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        return WalkerStockFont(stock, true);
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT:
        return WalkerStockFont(stock, false);
    default:
        return std::nullopt;
    }
}

void TMetafileWalker::Reset() {
    FState = TDcState{};
    FSaved.clear();
    FIgnoredSaves = 0;
    FObjects.clear();
}

// Stopped() lets a consumer end the walk early; records after that point are never read, and only
// the reader's own error is returned, not the problems reported along the way.
QString TMetafileWalker::Walk(std::span<const std::uint8_t> bytes) {
    Reset();
    TRecordReader reader(bytes);
    TRecord record;
    while (!Stopped() && reader.Next(record))
        Step(record);
    return reader.Error();
}

// A record too short for its fixed part is reported through Problem and skipped by the caller.
bool TMetafileWalker::Need(const TRecord& record, std::uint32_t size) {
    if (record.Size >= size) return true;
    Problem(record, MetafileTr("zu kurz (%1 statt mindestens %2 Bytes)").arg(record.Size).arg(size));
    return false;
}

void TMetafileWalker::CreateObject(const TRecord& record, std::uint32_t index, TGdiObject object) {
    // Index 0 and indices above kMaxObjectIndex are refused; a valid index that already holds an
    // object is overwritten with no report.
    if (index == 0 || index > kMaxObjectIndex) {
        Problem(record, MetafileTr("ungültige Objektnummer %1").arg(index));
        return;
    }
    FObjects[index] = std::move(object);
}

// An object of kind Other changes no state and fires no Selected hook.
void TMetafileWalker::Select(const TGdiObject& object) {
    switch (object.Kind) {
    case TObjectKind::Pen:
        FState.Pen = object.Pen;
        break;
    case TObjectKind::Brush:
        FState.Brush = object.Brush;
        break;
    case TObjectKind::Font:
        FState.Font = object.Font;
        break;
    case TObjectKind::Other:
        return;
    }
    Selected(object.Kind);
}

void TMetafileWalker::SelectObject(const TRecord& record, std::uint32_t index) {
    if (index & kStockObject) {
        if (const auto stock = StockObject(index & ~kStockObject)) Select(*stock);
        return;
    }
    // Selecting an index that was deleted or never created is reported, and the current selection
    // stays as it was.
    const auto it = FObjects.find(index);
    if (it == FObjects.end()) {
        Problem(record, MetafileTr("Objekt %1 wurde nie angelegt").arg(index));
        return;
    }
    Select(it->second);
}

void TMetafileWalker::SaveDc() {
    // Once the stack is full, further saves are only counted so that later restores still count
    // them and stay in step with the player.
    if (FSaved.size() >= kMaxSavedStates) {
        ++FIgnoredSaves;
        return;
    }
    FSaved.push_back(FState);
    Saved();
}

void TMetafileWalker::RestoreDc(std::int32_t which) {
    // Negative: that many states back; positive: the state with that number.
    const std::int64_t saved = static_cast<std::int64_t>(FSaved.size() + FIgnoredSaves);
    // With three saves, which = 2 gives count = 3 − 2 + 1 = 2, so states 3 and 2 are both popped;
    // which = −1 gives count = 1. A zero, a positive number past the newest save, or a negative
    // one deeper than the stack is ignored, and no hook fires.
    std::int64_t count = which < 0 ? -static_cast<std::int64_t>(which) : saved - which + 1;
    if (which == 0 || count < 1 || count > saved) return;
    // The uncounted saves are the newest ones, so they are undone first without touching FState.
    // With two stored states, one ignored save and which = −2, the ignored save takes one step and
    // one stored state is popped.
    while (count > 0 && FIgnoredSaves > 0) {
        --FIgnoredSaves;
        --count;
    }
    // Restored fires once per popped state; RestoreDone fires once afterwards, even when only
    // ignored saves were used up.
    for (; count > 0 && !FSaved.empty(); --count) {
        FState = std::move(FSaved.back());
        FSaved.pop_back();
        Restored();
    }
    RestoreDone();
}

void TMetafileWalker::Step(const TRecord& r) {
    const TByteView& b = r.Bytes;
    switch (r.Type) {
    case EMR_CREATEPEN: {
        // Only the x half of the LogPen width is read; offset 20 is skipped.
        if (!Need(r, kCreatePenSize)) return;
        TGdiObject object;
        object.Kind = TObjectKind::Pen;
        object.Pen.Style = b.U32(12);
        object.Pen.Width = b.I32(16);
        object.Pen.Color = b.U32(24);
        CreateObject(r, b.U32(8), std::move(object));
        return;
    }
    case EMR_EXTCREATEPEN: {
        // Offsets 12–27 hold the bitmap fields, which are not read here; any style entries after
        // offset 52 are also ignored.
        if (!Need(r, kExtCreatePenSize)) return;
        TGdiObject object;
        object.Kind = TObjectKind::Pen;
        object.Pen.Extended = true;
        object.Pen.Style = b.U32(28);
        object.Pen.Width = b.U32(32);
        object.Pen.BrushStyle = b.U32(36);
        object.Pen.Color = b.U32(40);
        CreateObject(r, b.U32(8), std::move(object));
        return;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        if (!Need(r, kCreateBrushSize)) return;
        TGdiObject object;
        object.Kind = TObjectKind::Brush;
        object.Brush.Style = b.U32(12);
        object.Brush.Color = b.U32(16);
        object.Brush.Hatch = b.U32(20);
        CreateObject(r, b.U32(8), std::move(object));
        return;
    }
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: {
        // A bitmap out of range or one that fails to decode is reported, but the brush is still
        // created with a null image so later selects of that index still find it. Mono brushes get
        // the same DIB-pattern style.
        if (!Need(r, kPatternBrushSize)) return;
        TGdiObject object;
        object.Kind = TObjectKind::Brush;
        object.Brush.Style = BS_DIBPATTERN;
        object.Brush.Pattern = true;
        const std::uint64_t offBmi = b.U32(16), cbBmi = b.U32(20), offBits = b.U32(24), cbBits = b.U32(28);
        if (!b.Has(offBmi, cbBmi) || !b.Has(offBits, cbBits)) {
            Problem(r, MetafileTr("die Bitmap liegt außerhalb des Datensatzes"));
        } else {
            QString error;
            object.Brush.PatternImage =
                Dib::Decode(b.Sub(offBmi, cbBmi), b.Sub(offBits, cbBits), Dib::TAlpha::Ignore, &error);
            if (object.Brush.PatternImage.isNull()) Problem(r, error);
        }
        CreateObject(r, b.U32(8), std::move(object));
        return;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        // Offset 24 and offsets 36–39 of the LogFont are not read.
        if (!Need(r, 12 + kLogFontSize)) return;
        TGdiObject object;
        object.Kind = TObjectKind::Font;
        TLogFont& font = object.Font;
        font.Height = b.I32(12);
        font.Width = b.I32(16);
        font.Escapement = b.I32(20);
        font.Weight = b.I32(28);
        font.Italic = b.U8(32) != 0;
        font.Underline = b.U8(33) != 0;
        font.StrikeOut = b.U8(34) != 0;
        font.Charset = b.U8(35);
        font.Face = WalkerFaceName(b, 40);
        CreateObject(r, b.U32(8), std::move(object));
        return;
    }
    case EMR_CREATEPALETTE:
        // A palette gets a default object only so its index is occupied and a later select or
        // delete of it finds an entry.
        if (Need(r, kIndexRecordSize)) CreateObject(r, b.U32(8), TGdiObject{});
        return;
    case EMR_SELECTOBJECT:
        if (Need(r, kIndexRecordSize)) SelectObject(r, b.U32(8));
        return;
    case EMR_DELETEOBJECT:
        // Deleting an index that holds nothing is silent; stock objects are never in the table.
        if (Need(r, kIndexRecordSize)) FObjects.erase(b.U32(8));
        return;
    case EMR_SAVEDC:
        SaveDc();
        return;
    case EMR_RESTOREDC:
        if (Need(r, kIndexRecordSize)) RestoreDc(b.I32(8));
        return;

    // State the walker keeps; the consumer sees the record afterwards.
    case EMR_SETTEXTCOLOR:
        // Unlike the object records, a short state record is not reported: the state just stays as
        // it was, and the record still reaches Record.
        if (r.Size >= kIndexRecordSize) FState.TextColor = b.U32(8);
        break;
    case EMR_SETTEXTALIGN:
        if (r.Size >= kIndexRecordSize) FState.TextAlign = b.U32(8);
        break;
    case EMR_SETBKMODE:
        if (r.Size >= kIndexRecordSize) FState.BkMode = b.U32(8);
        break;
    case EMR_SETBKCOLOR:
        if (r.Size >= kIndexRecordSize) FState.BkColor = b.U32(8);
        break;
    case EMR_SETPOLYFILLMODE:
        if (r.Size >= kIndexRecordSize) FState.PolyFill = b.U32(8);
        break;
    case EMR_MOVETOEX:
        // Needs 16 bytes: type, size, then x at 8 and y at 12.
        if (r.Size >= 16) FState.Position = QPointF(b.I32(8), b.I32(12));
        break;
    default:
        break;
    }
    // Every record except the object, select, delete, save and restore records, which return
    // early, reaches the consumer here, after the walker's own state has been updated.
    Record(r);
}

} // namespace Emf
