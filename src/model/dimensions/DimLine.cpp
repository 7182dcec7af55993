/*
 * Implements what the straight dimensions share: the value text, creation by three clicks, handle
 * drags through ghosts, drawing through the engine's hit region, the pop-up menu and the record.
 * Subclasses give the measured length, the layout, the highest labelling, which optional settings
 * they store, and where P3 lies on the dimension line. CreateDimensionRubber puts all three points
 * at the first click, RubberMove and RubberClick then place P2 and P3 and pick a labelling, and
 * CommitDimension copies the result into a persistent figure. Edits free the region and set
 * FChanged; Draw also drops the region when the text changed.
 */
#include "model/dimensions/DimLine.h"

#include "model/PopupMenu.h"
#include "model/figures/FigureConstants.h"
#include "model/figures/FigureCopy.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/ModPoint.h"
#include "model/figures/RoundAttributes.h"

#include <algorithm>
#include <cmath>

using namespace FigureValues;

namespace {
// Font height, bold, italic, auto text.
constexpr TDimensionTextTags kLinearTextTags{220, 90, 91, 92};
// The settings after the auto-text flag, one byte each, in stored order.
constexpr std::uint8_t kTagFirstSetting = 93;

// Pop-up items relative to FPopupTag.
namespace Item {
// Offsets from FPopupTag; offsets 0, 6 and 10 carry no item, so PopupItemClicked ignores them.
// Labelling items start at 11 and run to 11 + MaxLabeling().
constexpr int EndTypeFirst = 1;
constexpr int EndTypeLast = 4;
constexpr int AutoText = 5;
constexpr int TextPositionFirst = 7;
constexpr int TextPositionLast = 9;
constexpr int LabelingFirst = 11;
constexpr int AlwaysHorizontal = 14;
constexpr int InnerGuide = 15;
constexpr int OuterGuide = 16;
} // namespace Item

// Booleans are stored as one byte; SetProperty reads only 1 back as true.
std::uint8_t Flag(bool value) { return value ? 1 : 0; }
} // namespace

// --- value text ---

QString TDimLine::DimensionText() const {
    return ShownText(FPersistent, [this] {
        // Without a drawing, the stored FDimScale stands in for the map scale, and metric rulers
        // are used.
        const int scale = FDrawing ? FDrawing->MapScale() : FDimScale;
        const TRulerSystem rulers = FDrawing ? FDrawing->RulerSystem() : TRulerSystem::rsMetric;
        return FormatDimensionLength(MeasuredLength(), scale, rulers);
    });
}

int TDimLine::AutoLabeling() const {
    const int shortLabeling = ShortLabeling();
    // −1 means the class has no rule and the caller leaves the labelling alone.
    if (shortLabeling < 0) return -1;
    // A length of 12 gives 0 (inside); a length of 4 gives the class's short labelling.
    return MeasuredLength() >= 10 ? 0 : shortLabeling;
}

// --- life cycle ---

void TDimLine::Initialize() {
    TFigure::Initialize();
    FPointCount = 3;
    ResetText(QString());
    FTextPosition = 1;
    FEndType = 1;
    // The scale starts from the drawing's map scale, or 1 without a drawing.
    FDimScale = FDrawing ? FDrawing->MapScale() : 1;
    FLabeling = 0;
    FAlwaysHorizontal = false;
    FInnerGuide = false;
    FOuterGuide = true;
    FPenColor = 0;
    FPenWidth = 1;
    FPenStyle = static_cast<int>(TPenStyle::psSolid);
}

// --- editing ---

bool TDimLine::EditLabel() {
    if (!AskLabel()) return false;
    FChanged = true;
    FreeRegion();
    return true;
}

void TDimLine::Edit() { EditLabel(); }

void TDimLine::SetFontAttribute(int kind, const QString& text, bool flag, int, double size) {
    if (!ApplyFont(kind, text, flag, size)) return;
    FChanged = true;
    FreeRegion();
}

// --- handles and hit test ---

void TDimLine::AddHandles() {
    // One blue square handle per point, at most three, with the point's number as index; MovePoint
    // receives that index on a drag.
    const int n = std::min(FPointCount, 3);
    for (int i = 1; i <= n; ++i) {
        const TDoublePoint p = GetPoint(i);
        NewHandle(kPointHandle, i, p.X, p.Y, kHandleBlue, HandleShape::Square);
    }
}

// Only the drawn region counts: text, lines and ends, not the bare points.
bool TDimLine::HitTest(double x, double y) { return HitRegion(x, y); }

void TDimLine::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    // Before a region exists, the bounds fall back to points 1 … FPointCount, kept within 1 … 3.
    if (GetRegionBounds(maxX, maxY, minX, minY)) return;
    PointBounds(1, std::clamp(FPointCount, 1, 3), maxX, maxY, minX, minY);
}

// --- copies ---

void TDimLine::CopyDimensionTo(TDimLine& target) const {
    // Only the text part and the settings; the points travel with CopyFigureState.
    CopyTextTo(target);
    target.FTextPosition = FTextPosition;
    target.FEndType = FEndType;
    target.FDimScale = FDimScale;
    target.FLabeling = FLabeling;
    target.FAlwaysHorizontal = FAlwaysHorizontal;
    target.FInnerGuide = FInnerGuide;
    target.FOuterGuide = FOuterGuide;
}

std::unique_ptr<TFigure> TDimLine::Clone() const {
    // Class() keeps the subclass; the copy is persistent on the same layer and drawing.
    std::unique_ptr<TDimLine> copy = As<TDimLine>(NewFigure(Class(), FLayer, FDrawing, true));
    CopyFigureState(*this, *copy);
    CopyDimensionTo(*copy);
    copy->FreeRegion();
    return copy;
}

std::unique_ptr<TFigure> TDimLine::CreateGhost() const {
    // The ghost carries points, end type and labelling for drag feedback, drawn green as a
    // non-persistent figure.
    std::unique_ptr<TDimLine> ghost = As<TDimLine>(NewFigure(Class(), nullptr, nullptr, false));
    ghost->FPoints = FPoints;
    ghost->FPointCount = FPointCount;
    ghost->FEndType = FEndType;
    ghost->FLabeling = FLabeling;
    ghost->FRotCentre = FRotCentre;
    ghost->FPenColor = kRubberGreen;
    ghost->FPenWidth = 1;
    return ghost;
}

// --- drawing ---

void TDimLine::Draw(TFigureEngine& engine, bool grayed) {
    // FDimScale follows the map scale at each draw, so it holds the last drawn scale for use
    // without a drawing.
    if (FDrawing) FDimScale = FDrawing->MapScale();
    TDimensionDrawing d;
    d.Layout = Layout();
    d.P1 = GetPoint(1);
    d.P2 = GetPoint(2);
    d.P3 = LinePoint();
    PutText(d, DimensionText(), grayed);
    d.PenColor = RoundPenColor(*this, grayed);
    d.Persistent = FPersistent;
    d.EndType = FEndType;
    d.Labeling = FLabeling;
    d.TextPosition = FTextPosition;
    d.AlwaysHorizontal = FAlwaysHorizontal;
    d.InnerGuide = FInnerGuide;
    d.OuterGuide = FOuterGuide;
    if (!FPersistent) {
        engine.DrawDimension(d, nullptr);
        return;
    }
    // The value changes with the map scale and the dimension settings; its
    // region must cover the text drawn now.
    if (TextChangedTo(d.Text)) FRegion.reset();
    const bool hadRegion = FRegion != nullptr;
    engine.DrawDimension(d, &FRegion);
    // The bounds follow the region: extent caches must see the new one.
    if (!hadRegion && FRegion) NoteChange();
}

// --- pop-up items ---

void TDimLine::AddPopupItems(TPopupMenuBuilder& menu, int& nextTag) {
    FPopupTag = nextTag;
    const int t = nextTag;
    menu.BeginSubMenu(QStringLiteral("EndType"));
    const QString endTypes[] = {QStringLiteral("keine"), QStringLiteral("Pfeilspitze"), QStringLiteral("Punkspitze"),
                                QStringLiteral("Ende mit schräger Linie")};
    // End types 0 … 3 sit at offsets 1 … 4; the one equal to FEndType is checked.
    for (int i = 0; i < 4; ++i) menu.AddItem(endTypes[i], t + Item::EndTypeFirst + i, FEndType == i);
    menu.EndSubMenu();
    menu.AddItem(QStringLiteral("AutoText"), t + Item::AutoText, FAutoText);
    menu.BeginSubMenu(QStringLiteral("Textposition"));
    const QString positions[] = {QStringLiteral("auf der Linie"), QStringLiteral("über der Linie"),
                                 QStringLiteral("unter der Linie")};
    // Text positions 0 … 2 sit at offsets 7 … 9.
    for (int i = 0; i < 3; ++i) menu.AddItem(positions[i], t + Item::TextPositionFirst + i, FTextPosition == i);
    menu.EndSubMenu();
    menu.BeginSubMenu(QStringLiteral("Labeling"));
    const QString labelings[] = {QStringLiteral("innen"),     QStringLiteral("links"),       QStringLiteral("rechts"),
                                 QStringLiteral("links oben"), QStringLiteral("links unten"), QStringLiteral("RightTop"),
                                 QStringLiteral("RightBottom")};
    // Only the labellings the class offers are listed.
    for (int i = 0; i <= MaxLabeling(); ++i) menu.AddItem(labelings[i], t + Item::LabelingFirst + i, FLabeling == i);
    menu.EndSubMenu();
    // The count reaches past the highest offset used: MaxLabeling 2 without the optional items
    // gives 14.
    int count = Item::LabelingFirst + MaxLabeling() + 1;
    if (StoresAlwaysHorizontal()) {
        menu.AddItem(QStringLiteral("immer horizontal"), t + Item::AlwaysHorizontal, FAlwaysHorizontal);
        count = Item::AlwaysHorizontal + 1;
    }
    if (StoresGuides()) {
        menu.AddItem(QStringLiteral("Inner Guide"), t + Item::InnerGuide, FInnerGuide);
        menu.AddItem(QStringLiteral("Outer Guide"), t + Item::OuterGuide, FOuterGuide);
        count = Item::OuterGuide + 1;
    }
    nextTag += count;
}

void TDimLine::PopupItemClicked(int tag) {
    const int item = tag - FPopupTag;
    if (item >= Item::EndTypeFirst && item <= Item::EndTypeLast) {
        // Offset minus the first offset gives the value: offset 3 sets end type 2.
        FEndType = static_cast<std::uint8_t>(item - Item::EndTypeFirst);
    } else if (item == Item::AutoText) {
        FAutoText = !FAutoText;
    } else if (item >= Item::TextPositionFirst && item <= Item::TextPositionLast) {
        FTextPosition = static_cast<std::uint8_t>(item - Item::TextPositionFirst);
    } else if (item >= Item::LabelingFirst && item <= Item::LabelingFirst + MaxLabeling()) {
        FLabeling = static_cast<std::uint8_t>(item - Item::LabelingFirst);
    } else if (item == Item::AlwaysHorizontal && StoresAlwaysHorizontal()) {
        FAlwaysHorizontal = !FAlwaysHorizontal;
    } else if (item == Item::InnerGuide && StoresGuides()) {
        FInnerGuide = !FInnerGuide;
    } else if (item == Item::OuterGuide && StoresGuides()) {
        FOuterGuide = !FOuterGuide;
    } else {
        return; // a heading or another figure's item
    }
    FreeRegion();
    FChanged = true;
}

// --- record ---

void TDimLine::SaveToStream(TStream& stream) const {
    TFigure::SaveToStream(stream);
    SaveTextFields(stream, kLinearTextTags);
    SaveTextFlags(stream, kLinearTextTags);
    // Setting tags are consecutive, so a setting's tag depends on the class: the text position is
    // 94 when FAlwaysHorizontal is stored, else 93.
    std::uint8_t tag = kTagFirstSetting;
    if (StoresAlwaysHorizontal()) WriteTaggedByte(tag++, stream, Flag(FAlwaysHorizontal));
    WriteTaggedByte(tag++, stream, FTextPosition);
    WriteTaggedByte(tag++, stream, FEndType);
    WriteTaggedByte(tag++, stream, FLabeling);
    if (StoresGuides()) {
        WriteTaggedByte(tag++, stream, Flag(FInnerGuide));
        // The last setting needs no further tag.
        WriteTaggedByte(tag, stream, Flag(FOuterGuide));
    }
}

void TDimLine::SetProperty(const TTaggedItem& item) {
    if (ReadTextProperty(item, kLinearTextTags) || item.Kind != TTagPayload::Byte) return;
    const std::uint8_t value = item.AsByte();
    // The settings follow in stored order; the aligned classes start with
    // FAlwaysHorizontal, the diameter class ends with the two guides.
    int k = item.Tag - kTagFirstSetting;
    if (StoresAlwaysHorizontal()) {
        if (k == 0) {
            FAlwaysHorizontal = value == 1;
            return;
        }
        --k;
    }
    switch (k) {
    case 0: FTextPosition = value; return;
    case 1: FEndType = value; return;
    case 2: FLabeling = value; return;
    case 3:
        // Guide bytes count only in classes that store guides.
        if (StoresGuides()) FInnerGuide = value == 1;
        return;
    case 4:
        if (StoresGuides()) FOuterGuide = value == 1;
        return;
    default: return;
    }
}

// --- interactive creation and dragging ---

void TDimLine::MovePoint(int index, const TDoublePoint& p) {
    // Dragging P3 only places it again by the class's rule.
    if (index == 3) {
        PlaceLinePoint(p);
        return;
    }
    // Indices other than 1 … 3 are ignored.
    if (index != 1 && index != 2) return;
    SetPoint(index, p);
    // P3 is placed again through its current position, so the dimension line follows the moved
    // point.
    PlaceLinePoint(GetPoint(3));
}

void TDimLine::RubberMove(int clickNo, double x, double y) {
    const TDoublePoint p = DoublePoint(x, y);
    // After the first click, P2 and P3 follow the pointer and the labelling follows the length;
    // after the second only P3 moves.
    if (clickNo == 1) {
        SetPoint(2, p);
        SetPoint(3, p);
        UpdateAutoLabeling();
    } else if (clickNo == 2) {
        SetPoint(3, p);
    } else {
        return;
    }
    FreeRegion();
}

bool TDimLine::RubberClick(int clickNo, double x, double y) {
    // Clicks below 1 return false and above 3 true; the third click returns true and ends
    // creation.
    if (clickNo < 1 || clickNo > 3) return clickNo > 3;
    SetPoint(clickNo, DoublePoint(x, y));
    // The label's place follows the measured length at the second end point
    // as clicked, not the last move before it (a click may come without one).
    if (clickNo == 2) UpdateAutoLabeling();
    FreeRegion();
    return clickNo >= 3;
}

void TDimLine::UpdateAutoLabeling() {
    const int labeling = AutoLabeling();
    // A −1 from AutoLabeling leaves the labelling as it is.
    if (labeling >= 0) FLabeling = static_cast<std::uint8_t>(labeling);
}

std::unique_ptr<TFigure> TDimLine::CreateDimensionRubber(const TFigureClass& cls, double x, double y) {
    std::unique_ptr<TDimLine> rubber = As<TDimLine>(NewFigure(cls, nullptr, nullptr, false));
    const TDoublePoint p = DoublePoint(x, y);
    // All three points start at the click, so the first move draws from there.
    for (int i = 1; i <= 3; ++i) rubber->SetPoint(i, p);
    rubber->FPenColor = kRubberGreen;
    rubber->FPenWidth = 1;
    rubber->FLabeling = 0;
    return rubber;
}

std::unique_ptr<TFigure> TDimLine::CommitDimension(const TFigureClass& cls, TFigureDocument* document,
                                                   TLayer* layer, TFigure* rubber) {
    const auto* source = dynamic_cast<const TDimLine*>(rubber);
    if (!source) return nullptr;
    const TFigureDefaults defaults = DefaultsOf(document);
    std::unique_ptr<TDimLine> dimension = As<TDimLine>(NewFigure(cls, layer, document, true));
    dimension->SetPoint(1, source->GetPoint(1));
    dimension->SetPoint(2, source->GetPoint(2));
    // P3 goes through PlaceLinePoint so the class's rule holds in the committed figure.
    dimension->PlaceLinePoint(source->GetPoint(3));
    dimension->FOrgPoints = dimension->FPoints;
    // The labelling chosen while rubber-banding and the end type carry over; the pen colour comes
    // from the document defaults.
    dimension->FLabeling = source->FLabeling;
    dimension->FEndType = source->FEndType;
    dimension->FPenColor = defaults.PenColor;
    return dimension;
}

void TDimLine::GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) {
    auto* target = dynamic_cast<TDimLine*>(ghost);
    if (!handle || !target || ghost == this) return;
    target->MovePoint(handle->Index, DoublePoint(x, y));
    // A ghost whose labelling is one the drawing rule chooses follows the
    // rule; a labelling the user picked stays.
    const int shortLabeling = target->ShortLabeling();
    // Only drags of measured points change the length, so only they re-run the rule.
    if ((handle->Index == 1 || handle->Index == 2) && shortLabeling >= 0 &&
        (target->FLabeling == 0 || target->FLabeling == shortLabeling))
        target->FLabeling = static_cast<std::uint8_t>(target->AutoLabeling());
    target->FreeRegion();
}

void TDimLine::ApplyDrag(TModPoint* handle, int, double x, double y, TFigure* ghost) {
    if (!handle) return;
    MovePoint(handle->Index, DoublePoint(x, y));
    // The labelling the ghost ended with carries over to the figure.
    if (const auto* source = dynamic_cast<const TDimLine*>(ghost)) FLabeling = source->FLabeling;
    FreeRegion();
    FChanged = true;
}
