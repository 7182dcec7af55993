/*
 * Converts a drawing's surface and page settings to and from a tagged byte stream. Write emits one
 * tagged item per setting, with millimetre lengths as doubles and the guides as one blob of 9-byte
 * records. Read walks the tags in order, turns each known one into a TDocumentItem and drops
 * values out of range. It also accepts integer lengths in tenths of a millimetre and 5-byte guide
 * records, which Write never produces. Apply then hands the items to the drawing in file order,
 * and ItemInt and ItemByte turn an item's double back into an integer.
 */
#include "document/DocumentSection.h"

#include <algorithm>
#include <cmath>

#include "document/DrawingDocument.h"
#include "model/Enums.h"
#include "model/io/TaggedStream.h"

#include <cmath>
#include <cstring>

namespace {

constexpr std::uint8_t kTagBackGround = 21;
constexpr std::uint8_t kTagGridColor = 22;
constexpr std::uint8_t kTagGridStepTenths = 23;
constexpr std::uint8_t kTagGuideColor = 24;
constexpr std::uint8_t kTagWorkWidthTenths = 25;
constexpr std::uint8_t kTagWorkHeightTenths = 26;
constexpr std::uint8_t kTagZoomScale = 27;
constexpr std::uint8_t kTagMapScale = 28;
constexpr std::uint8_t kTagPageColor = 29;
constexpr std::uint8_t kTagPageLayout = 90;
constexpr std::uint8_t kTagPageOrient = 91;
constexpr std::uint8_t kTagVerticalZero = 92;
constexpr std::uint8_t kTagHorizontalZero = 93;
constexpr std::uint8_t kTagRulerSystem = 94;
constexpr std::uint8_t kTagGuidesTenths = 150;
constexpr std::uint8_t kTagGuides = 151;
constexpr std::uint8_t kTagGridStep = 220;
constexpr std::uint8_t kTagWorkWidth = 221;
constexpr std::uint8_t kTagWorkHeight = 222;

// Rejects NaN, infinities, zero, negatives and anything above kMaxPageSide: 0.1 mm passes,
// 100000.5 does not.
bool ValidLength(double mm) {
    return std::isfinite(mm) && mm > 0 && mm <= DocumentSection::kMaxPageSide;
}

// Splits a guide blob into fixed-size records: a kind byte followed either by an 8-byte double in
// millimetres (size 9) or by a 4-byte int in tenths (size 5), copied in host byte order. A
// trailing partial record is ignored: 20 bytes of 9-byte records yield two guides, and the last 2
// bytes are skipped.
void AddGuides(const TTaggedItem& item, std::size_t recordSize, std::vector<TDocumentItem>& items) {
    const std::vector<std::uint8_t>& data = item.Data;
    for (std::size_t at = 0; at + recordSize <= data.size(); at += recordSize) {
        const std::uint8_t kind = data[at];
        double position = 0;
        if (recordSize == 9) {
            std::memcpy(&position, &data[at + 1], 8);
        } else {
            std::int32_t tenths = 0;
            std::memcpy(&tenths, &data[at + 1], 4);
            // For example, 125 tenths gives 12.5 mm.
            position = tenths / 10.0;
        }
        // A record with a kind above 1, or with a position that is not finite or lies farther than
        // kMaxPageSide from zero on either side, is skipped on its own; the rest of the blob is
        // still read.
        if (kind > 1 || !std::isfinite(position) || std::fabs(position) > DocumentSection::kMaxPageSide) continue;
        items.push_back({TDocumentProperty::Guide, position, kind});
    }
}

} // namespace

namespace DocumentSection {

std::vector<std::uint8_t> Write(const TDrawingDocument& drawing) {
    const TSurfaceSettings& d = drawing.Surface();
    TMemoryStream s;
    WriteTaggedInt(kTagBackGround, s, d.BackGround);
    WriteTaggedInt(kTagGridColor, s, d.GridColor);
    WriteTaggedDouble(kTagGridStep, s, d.GridStep);
    WriteTaggedInt(kTagGuideColor, s, d.GuideColor);
    WriteTaggedDouble(kTagWorkWidth, s, d.WorkWidth);
    WriteTaggedDouble(kTagWorkHeight, s, d.WorkHeight);
    WriteTaggedInt(kTagZoomScale, s, d.ZoomScale);
    // The map scale comes from the document itself, not from the surface settings.
    WriteTaggedInt(kTagMapScale, s, drawing.MapScale());
    WriteTaggedInt(kTagPageColor, s, d.PageColor);
    WriteTaggedByte(kTagPageLayout, s, static_cast<std::uint8_t>(d.PageLayout));
    WriteTaggedByte(kTagPageOrient, s, static_cast<std::uint8_t>(d.PageOrient));
    WriteTaggedByte(kTagVerticalZero, s, static_cast<std::uint8_t>(d.VerticalZero));
    WriteTaggedByte(kTagHorizontalZero, s, static_cast<std::uint8_t>(d.HorizontalZero));
    WriteTaggedByte(kTagRulerSystem, s, static_cast<std::uint8_t>(d.RulerSystem));
    if (!d.Guides.empty()) {
        TMemoryStream guides;
        for (const auto& guide : d.Guides) {
            guides.WriteU8(guide->Kind);
            guides.WriteDouble(guide->Position);
        }
        // Emitted only when there is at least one guide; the blob length is passed as a 32-bit
        // count.
        WriteTaggedBlob(kTagGuides, s, guides.Data().data(), static_cast<std::int32_t>(guides.Size()));
    }
    return s.TakeData();
}

// Never clears damaged, so the caller must set it to false first. On a read error, the items
// gathered so far are still returned.
std::vector<TDocumentItem> Read(TStream& section, bool& damaged) {
    std::vector<TDocumentItem> items;
    TTaggedItem item;
    auto add = [&](TDocumentProperty property, double value) { items.push_back({property, value, 0}); };
    auto addEnum = [&](TDocumentProperty property, int count) {
        // An ordinal at or above the enum's count is dropped: with a count of 2, byte 2 is
        // skipped.
        if (item.AsByte() < count) add(property, item.AsByte());
    };
    auto addLength = [&](TDocumentProperty property, double mm) {
        if (ValidLength(mm)) add(property, mm);
    };
    try {
        while (ReadTaggedItem(section, item, TTagDialect::DocumentSection)) {
            switch (item.Tag) {
            case kTagBackGround: add(TDocumentProperty::BackGround, item.AsInt()); break;
            case kTagGridColor: add(TDocumentProperty::GridColor, item.AsInt()); break;
            case kTagGuideColor: add(TDocumentProperty::GuideColor, item.AsInt()); break;
            case kTagPageColor: add(TDocumentProperty::PageColor, item.AsInt()); break;
            case kTagZoomScale:
                if (item.AsInt() >= TSurfaceSettings::kMinZoom && item.AsInt() <= TSurfaceSettings::kMaxZoom)
                    add(TDocumentProperty::ZoomScale, item.AsInt());
                break;
            case kTagMapScale:
                // Zero and negative scales are dropped, so the drawing keeps its own.
                if (item.AsInt() > 0) add(TDocumentProperty::MapScale, item.AsInt());
                break;
            // Integer tenths: 2500 becomes 250.0 mm before the length check.
            case kTagGridStepTenths: addLength(TDocumentProperty::GridStep, item.AsInt() / 10.0); break;
            case kTagWorkWidthTenths: addLength(TDocumentProperty::WorkWidth, item.AsInt() / 10.0); break;
            case kTagWorkHeightTenths: addLength(TDocumentProperty::WorkHeight, item.AsInt() / 10.0); break;
            case kTagGridStep: addLength(TDocumentProperty::GridStep, item.AsDouble()); break;
            case kTagWorkWidth: addLength(TDocumentProperty::WorkWidth, item.AsDouble()); break;
            case kTagWorkHeight: addLength(TDocumentProperty::WorkHeight, item.AsDouble()); break;
            case kTagPageLayout: addEnum(TDocumentProperty::PageLayout, EnumCount<TPageLayout>()); break;
            case kTagPageOrient: addEnum(TDocumentProperty::PageOrient, EnumCount<TPageOrient>()); break;
            case kTagVerticalZero: addEnum(TDocumentProperty::VerticalZero, EnumCount<TVertZero>()); break;
            case kTagHorizontalZero: addEnum(TDocumentProperty::HorizontalZero, EnumCount<THorzZero>()); break;
            case kTagRulerSystem: addEnum(TDocumentProperty::RulerSystem, EnumCount<TRulerSystem>()); break;
            case kTagGuidesTenths: AddGuides(item, 5, items); break;
            case kTagGuides: AddGuides(item, 9, items); break;
            default: break; // read and ignored
            }
        }
    } catch (const EReadError&) {
        damaged = true;
    }
    return items;
}

std::int32_t ItemInt(const TDocumentItem& item) {
    // Values come from the file: convert only what fits (doubles outside the
    // range of the target type are undefined to cast).
    const double clamped = std::isfinite(item.Value) ? std::clamp(item.Value, -2147483648.0, 2147483647.0) : 0.0;
    return static_cast<std::int32_t>(clamped);
}

std::uint8_t ItemByte(const TDocumentItem& item) {
    // For example, 300 gives 255 and -4 gives 0.
    return static_cast<std::uint8_t>(std::clamp(ItemInt(item), 0, 255));
}

void Apply(TDrawingDocument& d, const std::vector<TDocumentItem>& items) {
    // Where a property occurs twice, the setter sees both items in file order, the later one last.
    for (const TDocumentItem& item : items)
        d.ApplySurfaceSetting(item);
}

} // namespace DocumentSection
