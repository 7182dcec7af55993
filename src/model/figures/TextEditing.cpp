// Text figures: font changes, editing, creation, handles, handle drags and pop-up items.
#include "model/figures/Text.h"

#include "model/PopupMenu.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/ModPoint.h"
#include "model/figures/RectangleFrame.h"
#include "model/geometry/Geometry.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Colour given to the spacing handle, both when one is added for a diagonal text and when a
// base-class handle with the spacing index is restyled.
constexpr TColor kSpacingRed = 0x0000FF;

// Bits of a font style set: bold, italic, underline, strike-out.
constexpr int kStyleBold = 1;
constexpr int kStyleItalic = 2;
constexpr int kStyleUnderline = 4;
constexpr int kStyleStrikeOut = 8;

// Dot product of v with the vector (x, y); used to project drag offsets and box corners onto the
// box's along and across axes.
double Dot(const TDoublePoint& v, double x, double y) { return v.X * x + v.Y * y; }

// The nearest integer of a number handed in as a double, or none.
bool RoundedInt(double v, int& result) {
    // NaN and infinities are refused, and the callers then return without changing the attribute.
    if (!std::isfinite(v)) return false;
    // Rounds in the current rounding mode; under the default mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);
    // Checked before the cast because converting an out-of-range double to int is undefined; 3e9,
    // for example, is refused.
    if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max()) return false;
    result = static_cast<int>(r);
    return true;
}
} // namespace

// --- font changes and editing ---

void TText::SetFontAttribute(int kind, const QString& text, bool flag, int value, double size) {
    // Called first for every kind, including the unknown kinds and refused values that return
    // below without changing anything.
    NoteChange();
    int rounded = 0;
    switch (kind) {
    // The kind picks the attribute, and only one of text, flag, value or size carries the new
    // value for it; the others are ignored.
    case 6:
        FText = text;
        break;
    case 7:
        FFont.Name = text;
        break;
    case 8:
        // A height that cannot be drawn is not taken.
        if (!(size > 0) || !std::isfinite(size)) return;
        FHeight = size;
        break;
    case 9:
        if (!RoundedInt(size, rounded)) return;
        // The rounded number is clamped to a byte, so 300.4 becomes 255 and -3 becomes 0.
        FFont.Charset = static_cast<std::uint8_t>(std::clamp(rounded, 0, 255));
        break;
    case 10:
        if (!RoundedInt(size, rounded)) return;
        // The colour arrives in size as a double; after rounding it becomes both the font colour
        // and the pen colour.
        FFont.Color = rounded;
        FPenColor = rounded;
        return; // the layout does not depend on the colour
    case 11:
        // value is a set of style bits: 5 (bold plus underline) turns bold and underline on and
        // italic and strike-out off.
        FFont.Bold = (value & kStyleBold) != 0;
        FFont.Italic = (value & kStyleItalic) != 0;
        FFont.Underline = (value & kStyleUnderline) != 0;
        FFont.StrikeOut = (value & kStyleStrikeOut) != 0;
        break;
    case 12:
        FFont.Bold = flag;
        break;
    case 13:
        FFont.Italic = flag;
        break;
    case 14:
        FFont.Underline = flag;
        break;
    case 15:
        FFont.StrikeOut = flag;
        break;
    default:
        return;
    }
    // Reached only by the kinds that change text, font name, height, charset or style.
    FChanged = true;
}

void TText::Edit() {
    // The dialog opens with the current text; cancelling it leaves text and flags untouched.
    QString value = FText;
    if (!UiServices().InputText(QStringLiteral("Text-Werkzeug"), QStringLiteral("Neuen Text eingeben"), value)) return;
    FText = value;
    FChanged = true;
    FreeRegion();
}

std::unique_ptr<TFigure> TText::CommitText(bool striped, TFigureDocument* document, TLayer* layer,
                                           TFigure* rubber) {
    // Without a rubber there is no anchor, so no dialog is shown and nothing is created.
    if (!rubber) return nullptr;
    QString value;
    const bool entered =
        striped ? UiServices().InputText(QStringLiteral("Striped Text Tool"), QStringLiteral("Enter Text"), value)
                : UiServices().InputText(QStringLiteral("Text-Werkzeug"), QStringLiteral("Text eingeben"), value);
    if (!entered) return nullptr;
    // Without a document a default-constructed font spec is used.
    const TFontSpec font = document ? document->TextFont() : TFontSpec{};
    const TFigureDefaults defaults = DefaultsOf(document);
    // Striped text takes the default pen colour, plain text the font's colour.
    const TColor color = striped ? defaults.PenColor : font.Color;
    // Point 1 of the rubber is where the new text is anchored.
    const TDoublePoint at = rubber->GetPoint(1);
    std::unique_ptr<TText> text;
    if (striped)
        text = TStripedText::Create(value, document, true, layer, color, font.Charset, font.Name, 0,
                                    defaults.TextHeight, at.X, at.Y);
    else
        text = TText::Create(value, document, true, layer, color, font.Charset, font.Name, 0, defaults.TextHeight,
                             at.X, at.Y);
    // The style bits are not parameters of Create, so they are copied afterwards and the text is
    // laid out again.
    text->FFont.Bold = font.Bold;
    text->FFont.Italic = font.Italic;
    text->FFont.Underline = font.Underline;
    text->FFont.StrikeOut = font.StrikeOut;
    text->LayOutAtAnchor(); // again, with the style
    return text;
}

// --- handles ---

void TText::AddHandles() {
    // The base class adds the handles; for a non-diagonal text a handle with the spacing index
    // among them is only restyled, while a diagonal text gets a new spacing handle at the midpoint
    // of corners 2 and 3.
    TFigure::AddHandles();
    if (FDiagonal) {
        const TDoublePoint m = MidPoint(GetCorner2(), GetCorner3());
        NewHandle(HandleKind::Corner, kSpacingHandle, m.X, m.Y, kSpacingRed, kSpacingHandleShape);
        return;
    }
    for (TModPoint* handle : FHandles)
        if (handle->Index == kSpacingHandle) {
            handle->Color = kSpacingRed;
            handle->Shape = kSpacingHandleShape;
        }
}

std::unique_ptr<TFigure> TText::CreateGhost() const {
    // A temporary text draws only its box.
    std::unique_ptr<TFigure> ghost = NewFigure(TText::StaticClass(), nullptr, nullptr, false);
    auto* text = static_cast<TText*>(ghost.get());
    text->SetBox(Box());
    text->FAngle = FAngle;
    text->FDiagonal = FDiagonal;
    text->FRotCentre = FRotCentre;
    return ghost;
}

// Computes the four corners the box would have with the handle moved to (x, y), without changing
// the figure; GhostDrag previews this box and ApplyDrag commits it, so both agree.
std::array<TDoublePoint, 4> TText::DraggedBox(const TModPoint& handle, double x, double y) const {
    const std::array<TDoublePoint, 4> box = Box();
    const TTextFrame text = FrameFor(FDrawing ? FDrawing->Engine() : nullptr);
    // The box's own axes; the text's when a side has no length.
    const double width = Distance(box[0], box[1], true);
    const double height = Distance(box[0], box[3], true);
    // Unit vector from corner 0 to corner 1: corners (0,0) and (10,0) give width 10 and along
    // (1,0).
    const TDoublePoint along = width > 0 ? DoublePoint((box[1].X - box[0].X) / width, (box[1].Y - box[0].Y) / width)
                                         : text.Along;
    const TDoublePoint across =
        height > 0 ? DoublePoint((box[3].X - box[0].X) / height, (box[3].Y - box[0].Y) / height) : text.Across;

    if (handle.Index == kSpacingHandle) {
        // Only the length of the base line changes.
        const double length = std::max(0.0, width + Dot(along, x - handle.X, y - handle.Y));
        const TDoublePoint p2 = DoublePoint(box[0].X + along.X * length, box[0].Y + along.Y * length);
        const TDoublePoint p3 = DoublePoint(box[3].X + along.X * length, box[3].Y + along.Y * length);
        return {box[0], p2, p3, box[3]};
    }
    const TDoublePoint corners[4] = {box[0], box[1], box[2], box[3]};
    const TRectangleCorners dragged = DragRectangleCorners(corners, handle.Index, DoublePoint(x, y), FDiagonal);
    // The text starts at the corner that is first along and across, even when
    // the drag turned the box inside out.
    double minA = 0, maxA = 0, minC = 0, maxC = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const double a = Dot(along, dragged[i].X - box[0].X, dragged[i].Y - box[0].Y);
        const double c = Dot(across, dragged[i].X - box[0].X, dragged[i].Y - box[0].Y);
        // Index 0 seeds all four extremes.
        if (i == 0 || a < minA) minA = a;
        if (i == 0 || a > maxA) maxA = a;
        if (i == 0 || c < minC) minC = c;
        if (i == 0 || c > maxC) maxC = c;
    }
    const auto at = [&](double a, double c) {
        return DoublePoint(box[0].X + along.X * a + across.X * c, box[0].Y + along.Y * a + across.Y * c);
    };
    // Same corner order as Box: first, then along, opposite, then across.
    return {at(minA, minC), at(maxA, minC), at(maxA, maxC), at(minA, maxC)};
}

void TText::GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) {
    // A missing handle or ghost, or the figure given as its own ghost, does nothing.
    if (!handle || !ghost || ghost == this) return;
    const std::array<TDoublePoint, 4> box = DraggedBox(*handle, x, y);
    // Figure points are numbered from 1, so box corner 0 becomes point 1.
    for (int i = 0; i < 4; ++i) ghost->SetPoint(i + 1, box[static_cast<std::size_t>(i)]);
    ghost->FreeRegion();
}

// The box height becomes the text height, and the character width is chosen so that the characters
// plus their gaps fill the box width.
void TText::FitTextToBox(double width, double height, double oldWidth) {
    // Non-positive or non-finite heights, or a non-finite width, leave every field unchanged.
    if (!(height > 0) || !std::isfinite(height) || !std::isfinite(width)) return;
    FHeight = height;
    const TFigureEngine* engine = FDrawing ? FDrawing->Engine() : nullptr;
    // n characters have n − 1 gaps, each FSpacing wide: "ABCD" in width 40 with spacing 2 leaves
    // 34 for the glyphs.
    const double gaps = FText.isEmpty() ? 0.0 : static_cast<double>(FText.size() - 1);
    const double glyphWidth = width - gaps * FSpacing;
    if (engine && !FText.isEmpty()) {
        // The natural extent at the new height says how far the characters
        // must be stretched to fill the width.
        const TTextExtent natural = engine->MeasureText(0, height, 0, FFont, FText);
        if (natural.Width > 0 && natural.AveCharWidth > 0 && glyphWidth > 0)
            FCharWidth = natural.AveCharWidth * glyphWidth / natural.Width;
    } else if (FCharWidth != 0 && oldWidth > 0 && width > 0) {
        FCharWidth *= width / oldWidth;
    }
}

void TText::ApplyDrag(TModPoint* handle, int, double x, double y, TFigure*) {
    if (!handle) return;
    const std::array<TDoublePoint, 4> before = Box();
    const std::array<TDoublePoint, 4> after = DraggedBox(*handle, x, y);
    const double oldWidth = Distance(before[0], before[1], true);
    const double newWidth = Distance(after[0], after[1], true);
    // The spacing handle changes only the gaps; any other handle refits height and character width
    // to the new box.
    if (handle->Index == kSpacingHandle) {
        // The width gained or lost is shared by the gaps between the characters.
        const auto characters = FText.size();
        // "ABCDE" has four gaps: spacing 1 with the width growing from 30 to 38 becomes 1 + 8 / 4
        // = 3. With one character or none the spacing is reset to 0.
        FSpacing = characters > 1 ? FSpacing + (newWidth - oldWidth) / static_cast<double>(characters - 1) : 0.0;
    } else {
        FitTextToBox(newWidth, Distance(after[0], after[3], true), oldWidth);
    }
    SetBox(after);
    FreeRegion();
    FChanged = true;
}

// --- pop-up items ---

void TText::AddPopupItems(TPopupMenuBuilder& menu, int& nextTag) {
    // The first tag is remembered, the three items take fixed offsets from it, and nextTag moves
    // past them for the next figure's items.
    FPopupTag = nextTag;
    menu.AddItem(QStringLiteral("Aspect Ratio"), nextTag + kItemAspectRatio);
    menu.AddItem(QStringLiteral("Default Spacing"), nextTag + kItemDefaultSpacing);
    menu.AddItem(QStringLiteral("Aussenlinie"), nextTag + kItemOutline, FOutline);
    nextTag += 3;
}

void TText::PopupItemClicked(int tag) {
    // Tags are read relative to FPopupTag; a tag outside the three offsets returns without marking
    // a change.
    switch (tag - FPopupTag) {
    case kItemAspectRatio:
        // Aspect Ratio clears the character width and raises FResetRatio.
        FCharWidth = 0;
        FResetRatio = true;
        break;
    case kItemDefaultSpacing:
        FSpacing = 0;
        break;
    case kItemOutline:
        FOutline = !FOutline;
        break;
    default:
        return;
    }
    FChanged = true;
    FreeRegion();
}
