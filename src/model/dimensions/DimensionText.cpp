/*
 * Turns measured lengths and angles into printed text and implements the text part that dimension
 * figures share. FormatDimensionLength reads the process-wide divisor and decimals on each call,
 * so a settings change shows at the next format. TDimensionTextPart keeps label, prefix, suffix
 * and font: ResetText sets them, AskLabel and ApplyFont edit them, and DrawFont passes them to a
 * drawing record. SaveTextFields, SaveTextFlags and ReadTextProperty write and read them as tagged
 * items. The four string fields use the fixed tags 180 to 183, while the height and flag tags come
 * from each class's TDimensionTextTags.
 */
#include "model/dimensions/DimensionText.h"

#include "model/dimensions/DimensionSettings.h"
#include "model/figures/FigureConstants.h"
#include "model/figures/Layer.h"
#include "model/io/TaggedStream.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace FigureValues;

namespace {
// These string tags are the same in every dimension record; the per-class tags are only checked
// for double and byte items.
constexpr std::uint8_t kDimTextTagLabel = 180;
constexpr std::uint8_t kDimTextTagPrefix = 181;
constexpr std::uint8_t kDimTextTagSuffix = 182;
constexpr std::uint8_t kDimTextTagFontName = 183;

// Writes true as 1 and false as 0; ReadTextProperty reads only the byte 1 as true.
std::uint8_t DimTextFlag(bool value) { return value ? 1 : 0; }
} // namespace

QString FormatDimensionLength(double length, int mapScale, TRulerSystem rulers) {
    // The map scale applies first: with a scale of 100, a length of 12.5 becomes 1250 before the
    // unit is applied.
    const double scaled = length * mapScale;
    if (rulers == TRulerSystem::rsWhitworth) {
        // Millimetres to centimetres, inches and feet, in that order.
        const double feet = scaled / 10 / 2.54 / 12;
        // Rounds to hundredths of a foot, halves to even under the default rounding mode: 1000 mm
        // gives 3.2808…, printed "3.28 ft".
        double rounded = std::nearbyint(feet * 100) / 100;
        // Turns -0 into 0, so a tiny negative result prints as "0".
        if (rounded == 0) rounded = 0;
        // 'g' with 15 digits drops trailing zeros, so 3.50 prints as "3.5".
        return QString::number(rounded, 'g', 15) + QStringLiteral(" ft");
    }
    const int divisor = DimensionDivisor();
    // Falls back to 1 for a divisor of 0. With divisor 10 and 2 decimals, 1250 prints as "125.00".
    double value = scaled / (divisor != 0 ? divisor : 1);
    if (value == 0) value = 0; // no "-0" from a negative scale
    return QString::number(value, 'f', DimensionDecimals());
}

QString FormatDimensionAngle(double startAngle, double endAngle) {
    // The sweep runs counter-clockwise from start to end: start 3π/2 and end π/2 give −π, plus 2π
    // is π, printed "180".
    double sweep = endAngle - startAngle;
    if (endAngle < startAngle) sweep += TwoPi;
    // Equal angles mean a full turn, "360", never 0.
    if (endAngle == startAngle) sweep = TwoPi;
    const double degrees = std::nearbyint(sweep * 180 / std::numbers::pi);
    // A NaN or infinite angle gives an empty text.
    if (!std::isfinite(degrees)) return QString();
    return QString::number(degrees, 'f', 0);
}

// --- TDimensionTextPart ---

void TDimensionTextPart::ResetText(const QString& suffix) {
    // The suffix comes from the caller, so each dimension class sets its own.
    FLabel = QStringLiteral("Label");
    FPrefix.clear();
    FSuffix = suffix;
    FAutoText = true;
    FFontName = QStringLiteral("Courier New");
    FFontHeight = 4.0;
    FFontBold = false;
    FFontItalic = false;
    FFontColor = 0;
}

// FFontColor and FDrawnText are not copied, so the target keeps its own colour and its remembered
// drawn text.
void TDimensionTextPart::CopyTextTo(TDimensionTextPart& target) const {
    target.FLabel = FLabel;
    target.FPrefix = FPrefix;
    target.FSuffix = FSuffix;
    target.FAutoText = FAutoText;
    target.FFontName = FFontName;
    target.FFontHeight = FFontHeight;
    target.FFontBold = FFontBold;
    target.FFontItalic = FFontItalic;
}

bool TDimensionTextPart::AskLabel() {
    QString value = FLabel;
    // The value starts at the current label, so the dialog shows it for editing. A cancel leaves
    // both the label and the auto-text flag untouched.
    if (!UiServices().InputText(QStringLiteral("Dimension Label"), QStringLiteral("neuer Label-Text"), value))
        return false;
    FLabel = value;
    // With auto text off, ShownText prints the label instead of the measured value.
    FAutoText = false;
    return true;
}

bool TDimensionTextPart::ApplyFont(int kind, const QString& text, bool flag, double size) {
    switch (kind) {
    // The kind numbers are the document's font command codes listed in the header.
    case 7:
        FFontName = text;
        return true;
    case 8:
        // A height that cannot be drawn (or stored: records refuse NaN) is not taken.
        if (!std::isfinite(size) || !(size > 0)) return false;
        FFontHeight = size;
        return true;
    case 10:
        if (!std::isfinite(size)) return false;
        // Rounds to the nearest integer and clamps into TColor's range before the cast, so a value
        // like 1e20 becomes TColor's maximum.
        FFontColor = static_cast<TColor>(std::clamp(std::nearbyint(size),
                                                    static_cast<double>(std::numeric_limits<TColor>::min()),
                                                    static_cast<double>(std::numeric_limits<TColor>::max())));
        return true;
    case 12:
        FFontBold = flag;
        return true;
    case 13:
        FFontItalic = flag;
        return true;
    default:
        return false;
    }
}

TEngineFont TDimensionTextPart::DrawFont(bool grayed) const {
    TEngineFont font;
    font.Name = FFontName;
    font.Bold = FFontBold;
    font.Italic = FFontItalic;
    // Grayed text uses the layers' gray; the stored colour is kept.
    font.Color = grayed ? TLayer::kGrayColor : FFontColor;
    return font;
}

bool TDimensionTextPart::TextChangedTo(const QString& text) {
    // FDrawnText starts empty, so the first non-empty text reports a change. A true result means
    // the hit region, built around the old text, is out of date.
    const bool changed = text != FDrawnText;
    FDrawnText = text;
    return changed;
}

// Writes only the string fields and the height. The flags follow through SaveTextFlags, after
// whatever the class writes in between, so the two calls must keep that order.
void TDimensionTextPart::SaveTextFields(TStream& stream, const TDimensionTextTags& tags) const {
    WriteTaggedStr(kDimTextTagLabel, stream, FLabel);
    WriteTaggedStr(kDimTextTagPrefix, stream, FPrefix);
    WriteTaggedStr(kDimTextTagSuffix, stream, FSuffix);
    WriteTaggedStr(kDimTextTagFontName, stream, FFontName);
    WriteTaggedDouble(tags.FontHeight, stream, FFontHeight);
}

void TDimensionTextPart::SaveTextFlags(TStream& stream, const TDimensionTextTags& tags) const {
    WriteTaggedByte(tags.Bold, stream, DimTextFlag(FFontBold));
    WriteTaggedByte(tags.Italic, stream, DimTextFlag(FFontItalic));
    WriteTaggedByte(tags.AutoText, stream, DimTextFlag(FAutoText));
}

// Dispatches on payload kind first, then on tag. An item with an unknown tag returns false, so the
// caller can try its own fields.
bool TDimensionTextPart::ReadTextProperty(const TTaggedItem& item, const TDimensionTextTags& tags) {
    switch (item.Kind) {
    case TTagPayload::String:
        switch (item.Tag) {
        case kDimTextTagLabel: FLabel = item.AsString(); return true;
        case kDimTextTagPrefix: FPrefix = item.AsString(); return true;
        case kDimTextTagSuffix: FSuffix = item.AsString(); return true;
        case kDimTextTagFontName: FFontName = item.AsString(); return true;
        default: return false;
        }
    case TTagPayload::Double:
        if (item.Tag != tags.FontHeight) return false;
        FFontHeight = item.AsDouble();
        return true;
    case TTagPayload::Byte:
        // Any byte other than 1 reads as false, which matches DimTextFlag.
        if (item.Tag == tags.Bold) FFontBold = item.AsByte() == 1;
        else if (item.Tag == tags.Italic) FFontItalic = item.AsByte() == 1;
        else if (item.Tag == tags.AutoText) FAutoText = item.AsByte() == 1;
        else return false;
        return true;
    default:
        return false;
    }
}
