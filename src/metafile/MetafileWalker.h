#pragma once
// One walk through the records of an enhanced metafile for every program part
// that interprets them (the player, the figure import, the DXF export). The
// walker keeps what a device context keeps while records are played: the
// object table (pens, brushes, fonts by index), the current objects, the text
// and background state, the mapping fields, the world transform and the
// current position, and the stack of saved states. The consumer derived from
// it gets every other record with that state at hand and applies its own
// rules to the mapping records; it reacts to selections and saved states
// through the hooks below.

#include "metafile/EmfReader.h"
#include "metafile/EmfRecords.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace Emf {

// Object indexes run from 1 to this. The object table holds the header's
// Handles entries plus the reserved entry 0 (the metafile itself), and
// Handles is a 16-bit field: 0xFFFF is the highest index a metafile can name;
// index 0 is never an object.
constexpr std::uint32_t kMaxObjectIndex = 0xFFFF;
// Saved states kept at most; the format sets no limit. 256 is far deeper than
// any drawing nests and bounds the copies a damaged file can make; deeper
// saves are counted so that their restores still pair up.
constexpr std::size_t kMaxSavedStates = 256;

// A pen as its creation record gives it.
struct TLogPen {
    std::uint32_t Style = PS_SOLID;
    // EMR_CREATEPEN: the signed x of the width point (0 is one pixel);
    // EMR_EXTCREATEPEN: the unsigned width.
    std::int64_t Width = 0;
    std::uint32_t Color = 0;
    bool Extended = false;
    std::uint32_t BrushStyle = BS_SOLID; // extended pens only
    // The stock object this pen is (a cosmetic pen one device pixel wide).
    std::optional<std::uint32_t> Stock;
};

struct TLogBrush {
    std::uint32_t Style = BS_SOLID;
    std::uint32_t Color = 0;
    std::uint32_t Hatch = 0;
    // A pattern brush (EMR_CREATEMONOBRUSH, EMR_CREATEDIBPATTERNBRUSHPT) and
    // its picture; null when the record's bitmap could not be read.
    bool Pattern = false;
    QImage PatternImage;
    std::optional<std::uint32_t> Stock;
};

struct TLogFont {
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    std::int32_t Escapement = 0;
    std::int32_t Weight = 0;
    bool Italic = false, Underline = false, StrikeOut = false;
    std::uint8_t Charset = 0;
    QString Face;
    // Stock fonts are the device's own: their fields are left to the
    // consumer; only whether the font is a fixed-pitch one is said.
    std::optional<std::uint32_t> Stock;
    bool FixedPitch = false;
};

enum class TObjectKind : std::uint8_t { Pen, Brush, Font, Other };

struct TGdiObject {
    TObjectKind Kind = TObjectKind::Other;
    TLogPen Pen;
    TLogBrush Brush;
    TLogFont Font;
};

// The stock object with that number (the index without its top bit), or
// nothing for numbers that name no pen, brush or font.
std::optional<TGdiObject> StockObject(std::uint32_t stock);

// What a device context holds while the records are played.
struct TDcState {
    // Empty: the device's own object, which the consumer knows.
    std::optional<TLogPen> Pen;
    std::optional<TLogBrush> Brush;
    std::optional<TLogFont> Font;
    std::uint32_t TextColor = 0; // COLORREF as recorded
    std::uint32_t TextAlign = 0;
    std::uint32_t BkMode = OPAQUE;
    std::uint32_t BkColor = 0xFFFFFF;
    std::uint32_t PolyFill = ALTERNATE;
    // The mapping records are handed to the consumer, which sets these by its rules.
    std::uint32_t MapMode = MM_TEXT;
    QPointF WindowOrg, ViewportOrg;
    QSizeF WindowExt{1, 1}, ViewportExt{1, 1};
    QTransform World;
    // Logical units; set by EMR_MOVETOEX here and by the drawing records in the consumer.
    QPointF Position;
    // What the consumer keeps besides (its clip), saved and restored with the rest.
    std::any Own;
};

class TMetafileWalker {
public:
    virtual ~TMetafileWalker() = default;

    // Starts afresh and walks every record of the bytes (until Stopped());
    // the reader's message when the records are damaged, else empty.
    QString Walk(std::span<const std::uint8_t> bytes);
    // Starts afresh: no objects, no saved states, the first state.
    void Reset();
    // Takes one record: object and saved-state records are handled here,
    // every other record goes to Record() after its state is kept.
    void Step(const TRecord& record);

    const TDcState& State() const { return FState; }
    TDcState& State() { return FState; }
    // Saved states kept (those beyond the limit are not).
    std::size_t SavedDepth() const { return FSaved.size(); }

protected:
    // Every record but the object and saved-state records.
    virtual void Record(const TRecord& record) = 0;
    // A pen, brush or font became the current one.
    virtual void Selected(TObjectKind) {}
    // A state was saved / one saved state was taken back / a restore is done.
    virtual void Saved() {}
    virtual void Restored() {}
    virtual void RestoreDone() {}
    // A record that is damaged or names what is not there.
    virtual void Problem(const TRecord&, const QString&) {}
    // Walk() stops before the next record.
    virtual bool Stopped() const { return false; }

    // False with a problem when the record is shorter than size.
    bool Need(const TRecord& record, std::uint32_t size);

private:
    void CreateObject(const TRecord& record, std::uint32_t index, TGdiObject object);
    void SelectObject(const TRecord& record, std::uint32_t index);
    void Select(const TGdiObject& object);
    void SaveDc();
    void RestoreDc(std::int32_t which);

    TDcState FState;
    std::vector<TDcState> FSaved;
    std::size_t FIgnoredSaves = 0;
    std::map<std::uint32_t, TGdiObject> FObjects;
};

} // namespace Emf
