// The selection's state: the selection list, how many figures of each class
// it holds, and the attributes its figures share (or the defaults).
#include "document/DrawingDocument.h"

#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/Ellipse.h"
#include "model/figures/Group.h"
#include "model/figures/Line.h"
#include "model/PictureFeatures.h"
#include "model/figures/Polyline.h"
#include "model/figures/Rectangle.h"
#include "model/figures/Text.h"
#include "model/figures/Vertex.h"

#include <limits>
#include <optional>

// Lookup table for CharsetIndex: a value's position in this list is the index returned, so the
// entry order matters, and the loop bound in CharsetIndex must match the 18 entries.
const std::uint8_t kCharsetTable[18] = {0,   1,   2,   128, 134, 129, 136, 255, 130,
                                        177, 178, 161, 162, 222, 238, 204, 77,  186};

// Linear search that returns the position of the first entry equal to charset; a value not in the
// table yields 0, the same index as the first entry, so a miss cannot be told apart from a match
// there.
int CharsetIndex(int charset) {
    for (int i = 0; i < 18; ++i)
        if (kCharsetTable[i] == charset) return i;
    return 0;
}

namespace {
// Dimension lines share the class TDimLine; the arc dimension line is an arc
// instead and counts as one.
bool IsDimensionLine(const TFigure* figure) {
    // Built once on first use. Matching is on the exact class name string, so a figure whose class
    // name is not in this list is not counted, whatever it derives from.
    static const QStringList kDimLineClasses = {QStringLiteral("TDimLine"), QStringLiteral("THDimLine"),
                                                QStringLiteral("TVDimLine"), QStringLiteral("TADimLine"),
                                                QStringLiteral("TCDimLine")};
    return kDimLineClasses.contains(figure->Class().Name);
}

// The value all figures that report one share; none when they differ or no
// figure reports one (−1 means "does not apply").
template <typename TGet> std::optional<int> CommonValue(const std::vector<TFigure*>& figures, TGet get) {
    // Stays empty until the first figure that reports a value, so an empty selection or one where
    // every figure reports −1 gives none, and callers fall back to a default. Example: values 3,
    // −1, 3 give 3; values 3, −1, 4 give none as soon as the 4 is seen.
    std::optional<int> common;
    for (TFigure* figure : figures) {
        const int value = get(figure);
        if (value == -1) continue;
        if (!common)
            common = value;
        else if (*common != value)
            return std::nullopt;
    }
    return common;
}

// Turns a bool into 0 or 1 so boolean attributes can go through CommonValue, which reserves −1 for
// figures the attribute does not apply to.
int Flag(bool value) {
    return value ? 1 : 0;
}
} // namespace

TColor TDrawingDocument::GetSlcPenColor() const {
    // A figure whose pen color reads as −1 is skipped rather than compared; mixed colors or an
    // empty selection give the document default.
    return CommonValue(FSelection, [](TFigure* f) { return f->FPenColor; }).value_or(FDefaults.PenColor);
}

TColor TDrawingDocument::GetSlcBrushColor() const {
    return CommonValue(FSelection, [](TFigure* f) { return f->FBrushColor; }).value_or(FDefaults.BrushColor);
}

int TDrawingDocument::GetSlcPenWidth() const {
    return CommonValue(FSelection, [](TFigure* f) { return f->FPenWidth; }).value_or(FDefaults.PenWidth);
}

TPenStyle TDrawingDocument::GetSlcPenStyle() const {
    const auto common = CommonValue(FSelection, [](TFigure* f) { return f->FPenStyle; });
    // The shared value is used only when it lies in 0..psInsideFrame; an out-of-range shared
    // value, mixed values or no value give the default style.
    return common && *common >= 0 && *common <= static_cast<int>(TPenStyle::psInsideFrame)
               ? static_cast<TPenStyle>(*common)
               : FDefaults.PenStyle;
}

TBrushStyle TDrawingDocument::GetSlcBrushStyle() const {
    const auto common = CommonValue(FSelection, [](TFigure* f) { return f->FBrushStyle; });
    return common && *common >= 0 && *common <= static_cast<int>(TBrushStyle::bsDiagCross)
               ? static_cast<TBrushStyle>(*common)
               : FDefaults.BrushStyle;
}

TRowStyle TDrawingDocument::GetSlcRowStyle() const {
    const auto common = CommonValue(
        FSelection, [](TFigure* f) { return f->FRowStyle == 255 ? -1 : static_cast<int>(f->FRowStyle); });
    return common ? ClampEnum<TRowStyle>(*common) : FDefaults.RowStyle;
}

bool TDrawingDocument::GetSlcPolylineClosed() const {
    const auto common = CommonValue(FSelection, [](TFigure* f) {
        const auto* polyline = dynamic_cast<const TPolyline*>(f);
        // Only polylines report; other figures give −1, so one closed polyline selected with a
        // circle still counts as closed.
        return polyline ? Flag(polyline->Closed()) : -1;
    });
    return common ? *common != 0 : FDefaults.PLineClosed;
}

bool TDrawingDocument::GetSlcLineBounded() const {
    const auto common = CommonValue(FSelection, [](TFigure* f) {
        // A line reports 1 when either end is joined (FJoin1 or FJoin2 set).
        return dynamic_cast<const TLine*>(f) ? Flag(f->FJoin1 || f->FJoin2) : -1;
    });
    // Unlike the getters above there is no document default: no lines, mixed lines or an empty
    // selection all give false.
    return common.value_or(0) != 0;
}

bool TDrawingDocument::GetSlcImageTransparent() const {
    const auto common = CommonValue(FSelection, [](TFigure* f) {
        const auto* picture = dynamic_cast<const TPictureFeatures*>(f);
        return picture ? Flag(picture->Transparent()) : -1;
    });
    return common.value_or(0) != 0;
}

bool TDrawingDocument::GetSlcImageClipped() const {
    const auto common = CommonValue(FSelection, [](TFigure* f) {
        const auto* picture = dynamic_cast<const TPictureFeatures*>(f);
        // A picture reports 1 when it has a clip figure; mixed or absent pictures give false, as
        // for transparency.
        return picture ? Flag(picture->ClipFigure() != nullptr) : -1;
    });
    return common.value_or(0) != 0;
}

TArcStyle TDrawingDocument::GetSlcArcStyle() const {
    const auto common = CommonValue(FSelection, [](TFigure* f) {
        const auto* arc = dynamic_cast<const TRoundArc*>(f);
        return arc ? static_cast<int>(arc->ArcStyle()) : -1;
    });
    // Only TRoundArc figures report a style; with none or mixed styles the document's default arc
    // style is returned.
    return common ? ClampEnum<TArcStyle>(*common) : FDefaults.ArcStyle;
}

namespace {
// Keeps selection order and drops every figure that is not a TText, so a selection without texts
// gives an empty list.
std::vector<const TText*> SelectedTexts(const std::vector<TFigure*>& selection) {
    std::vector<const TText*> texts;
    for (const TFigure* figure : selection)
        if (const auto* text = dynamic_cast<const TText*>(figure)) texts.push_back(text);
    return texts;
}

// The value every text shares, or none.
template <typename T, typename TGet> std::optional<T> Shared(const std::vector<const TText*>& texts, TGet get) {
    // No texts gives none, so callers use their defaults rather than reading from an empty list.
    if (texts.empty()) return std::nullopt;
    const T first = get(texts.front());
    for (const TText* text : texts)
        if (!(get(text) == first)) return std::nullopt;
    return first;
}
} // namespace

double TDrawingDocument::GetSlcFontSize() const {
    return Shared<double>(SelectedTexts(FSelection), [](const TText* t) { return t->FHeight; })
        .value_or(FDefaults.TextHeight);
}

TFontSpec TDrawingDocument::GetSlcFont() const {
    const std::vector<const TText*> texts = SelectedTexts(FSelection);
    // Starts from the document font and overrides each attribute independently: for two texts in
    // one face, one bold and one not, the name comes from the texts while Bold stays as in FFont.
    TFontSpec font = FFont;
    font.Name = Shared<QString>(texts, [](const TText* t) { return t->FFont.Name; }).value_or(font.Name);
    font.Color = Shared<TColor>(texts, [](const TText* t) { return t->FFont.Color; }).value_or(font.Color);
    font.Charset = Shared<std::uint8_t>(texts, [](const TText* t) { return t->FFont.Charset; }).value_or(font.Charset);
    font.Bold = Shared<bool>(texts, [](const TText* t) { return t->FFont.Bold; }).value_or(font.Bold);
    font.Italic = Shared<bool>(texts, [](const TText* t) { return t->FFont.Italic; }).value_or(font.Italic);
    font.Underline = Shared<bool>(texts, [](const TText* t) { return t->FFont.Underline; }).value_or(font.Underline);
    font.StrikeOut = Shared<bool>(texts, [](const TText* t) { return t->FFont.StrikeOut; }).value_or(font.StrikeOut);
    return font;
}

void TDrawingDocument::CountSelection() {
    // Counts restart from zero on each call, so they describe only the current FSelection.
    FSelectionCounts = {};
    for (TFigure* figure : FSelection) {
        // Pictures are the figures with the picture operations (clip, flip, transparency).
        if (dynamic_cast<const TPictureFeatures*>(figure)) ++FSelectionCounts.Pictures;
        // Each test is independent and dynamic_cast also matches derived classes, so one figure
        // can raise several counts and the counts need not add up to the selection size.
        if (dynamic_cast<const TLine*>(figure)) ++FSelectionCounts.Lines;
        if (dynamic_cast<const TPolyline*>(figure)) ++FSelectionCounts.Polylines;
        if (dynamic_cast<const TVertex*>(figure)) ++FSelectionCounts.Points;
        if (dynamic_cast<const TArc*>(figure)) ++FSelectionCounts.Arcs;
        if (dynamic_cast<const TCircle*>(figure)) ++FSelectionCounts.Circles;
        if (dynamic_cast<const TEllipse*>(figure)) ++FSelectionCounts.Ellipses;
        if (dynamic_cast<const TFigureGrp*>(figure)) ++FSelectionCounts.Groups;
        if (dynamic_cast<const TRectangle*>(figure)) ++FSelectionCounts.Rectangles;
        if (IsDimensionLine(figure)) ++FSelectionCounts.DimLines;
    }
}

void TDrawingDocument::EnsureSelectionCurrent() {
    if (FSelectionStale) RefreshSelection();
}

void TDrawingDocument::RefreshSelection() {
    // The stale flag is cleared first and the old list emptied before handles are refreshed;
    // CountSelection reads FSelection, so the new list is stored before counting, and
    // PublishSelectionState runs last, after list and counts are rebuilt.
    FSelectionStale = false;
    FSelection.clear();
    RefreshHandlesOf(SelectedFigures());
    FSelection = SelectedFigures();
    CountSelection();
    PublishSelectionState();
}

void TDrawingDocument::RefreshHandlesOf(const std::vector<TFigure*>& figures) {
    for (TFigure* figure : figures)
        figure->RefreshHandles();
}
