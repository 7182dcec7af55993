// Editing the selection: moving, deleting, grouping, z-order, alignment,
// attributes, transformations and copies. Every operation records its undo
// step while the drawing records.
#include "document/DrawingDocument.h"

#include "document/LayerState.h"

#include "model/figures/Arc.h"
#include "model/figures/Group.h"
#include "model/figures/Line.h"
#include "model/figures/Polyline.h"
#include "model/figures/Text.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <numbers>

namespace {

// Bounding box of one figure, filled in the Max-then-Min order that GetBounds takes. The centres
// are plain midpoints, e.g. MinX 10 and MaxX 30 give CentreX 20.
struct TBox {
    double MaxX = 0, MaxY = 0, MinX = 0, MinY = 0;
    double CentreX() const { return (MaxX + MinX) / 2; }
    double CentreY() const { return (MaxY + MinY) / 2; }
};

// Bounds are read afresh on every call, so a call made after a move sees the moved box.
TBox BoxOf(const TFigure* figure) {
    TBox box;
    figure->GetBounds(box.MaxX, box.MaxY, box.MinX, box.MinY);
    return box;
}

// Above this many new figures an array asks before it makes them.
constexpr long long kArrayAskLimit = 10000;
} // namespace

std::vector<TFigure*> TDrawingDocument::EditableSelection() const {
    // Selected figures that are not on a hidden layer, in list order. Index 0 is the back, as
    // OrderSelection shows. Most commands below act on this set rather than on every selected
    // figure.
    std::vector<TFigure*> result;
    for (const auto& figure : FFigures)
        if (figure->FSelected && !OnHiddenLayer(figure.get())) result.push_back(figure.get());
    return result;
}

// --- moving and deleting ---

void TDrawingDocument::MoveSelection(double dx, double dy) {
    // Figures with FLockMove are dropped before the step is made, so the step records exactly the
    // figures that move. When none are left, nothing is recorded.
    std::vector<TFigure*> figures;
    for (TFigure* figure : EditableSelection())
        if (!figure->FLockMove) figures.push_back(figure);
    if (figures.empty()) return;
    AddUndoAction(ModifyStepFor(figures));
    MoveFiguresBy(figures, dx, dy);
}

void TDrawingDocument::MoveFiguresBy(const std::vector<TFigure*>& figures, double dx, double dy) {
    // Nothing is recorded here; callers add their step first. The guard spans the whole move,
    // including the resetting of the line flags below.
    TBusyGuard guard(*this);
    // Lines moved with the figures they are bound to must not have their
    // bound ends moved a second time.
    for (TFigure* figure : figures)
        if (auto* line = dynamic_cast<TLine*>(figure)) line->FMoving = true;
    // Snapshot of the removal counter. StillOwned compares against it, so a figure removed by an
    // OnFigureMoved handler partway through is skipped instead of being touched.
    const std::uint64_t removals = FRemovals;
    for (TFigure* figure : figures) {
        if (!StillOwned(figure, removals)) continue;
        figure->Move(dx, dy);
        figure->FreeRegion();
        Fire(OnFigureMoved, this, figure, dx, dy);
    }
    // Flags are reset only on lines still owned, so a line removed during the loop is not touched
    // afterwards.
    for (TFigure* figure : figures)
        if (StillOwned(figure, removals))
            if (auto* line = dynamic_cast<TLine*>(figure)) line->FMoving = false;
    // The list version is bumped even though the order is unchanged.
    ++FListVersion;
    SetUpdated(true);
}

void TDrawingDocument::RemoveSelection() {
    if (!FHasSelection) return;
    // One step even when OnBeforeDelete keeps every figure.
    std::unique_ptr<TUndoAction> step = KeptStep(BeginUndoStep(TUndoKind::Delete));
    {
        // The guard closes before the step is added and before the refreshes below.
        TBusyGuard guard(*this);
        for (TFigure* figure : EditableSelection()) {
            // A handler of an earlier deletion may already have removed this figure, so its index
            // is checked both before and after OnBeforeDelete.
            if (IndexOfFigure(figure) < 0) continue;
            bool canDelete = true;
            Fire(OnBeforeDelete, this, figure, canDelete);
            if (!canDelete || IndexOfFigure(figure) < 0) continue;
            // The figure goes into the step, when one is recording, so that undo can put it back.
            RemoveForUndo(figure, step.get());
            Fire(OnAfterDelete, this);
        }
    }
    AddUndoAction(std::move(step));
    // Recomputed rather than cleared, because refused figures and selected figures on hidden
    // layers remain selected.
    FHasSelection = !SelectedFigures().empty();
    SetUpdated(true);
    RefreshSelection();
    Refresh();
}

// --- groups ---

std::intptr_t TDrawingDocument::GroupSelection() {
    // Returns the new group's handle, or 0 when nothing editable is selected.
    const std::vector<TFigure*> selected = EditableSelection();
    if (selected.empty()) return 0;
    std::unique_ptr<TUndoAction> step = BeginUndoStep(TUndoKind::Group);
    // The group starts on layer 0. After the loop it takes the layer of the lowest-index selected
    // figure, since the loop runs downward and the last assignment wins.
    std::unique_ptr<TFigureGrp> group = TFigureGrp::Create(LayerAt(0), this, true);
    TFigure* anchor = nullptr;
    bool first = true;
    TLayer* layer = LayerAt(0);
    std::vector<std::unique_ptr<TFigure>> taken;
    std::vector<int> indexes;
    // Walking from the top down keeps every lower index valid after the figure above it has been
    // unlisted.
    for (int i = FigureCount() - 1; i >= 0; --i) {
        TFigure* figure = GetFigure(i);
        if (std::find(selected.begin(), selected.end(), figure) == selected.end()) continue;
        if (first) {
            // Anchor is the list entry just above the topmost selected figure. The group is
            // relisted at the anchor's new index, so it takes the selection's top place in the
            // z-order; with no anchor, -1 goes to Relist.
            anchor = GetFigure(i + 1);
            first = false;
        }
        layer = figure->FLayer;
        indexes.push_back(i);
        // Unlist hands over ownership. When recording, the bindings it breaks go into the step's
        // Joins.
        taken.push_back(Unlist(figure, step ? &step->Joins : nullptr));
    }
    TFigureGrp* added = group.get();
    // taken holds the figures top-first, so walking it backwards adds them to the group in their
    // original back-to-front order. OldIndexes receives the matching ascending indexes, e.g. 2
    // then 5.
    for (std::size_t k = taken.size(); k-- > 0;) {
        if (step) {
            StepHoldExtra(*step, taken[k].get());
            step->OldIndexes.push_back(indexes[k]);
        }
        added->Add(std::move(taken[k]));
    }
    added->FLayer = layer;
    added->RecalcBounds();
    Relist(std::move(group), anchor ? IndexOfFigure(anchor) : -1, true);
    if (step) {
        StepHold(*step, added);
        AddUndoAction(std::move(step));
    }
    SetUpdated(true);
    RefreshSelection();
    Refresh();
    // Read through the raw pointer, because the unique_ptr was moved into the list by Relist.
    return added->FHandle;
}

void TDrawingDocument::UngroupSelection() {
    std::unique_ptr<TUndoAction> step = BeginUndoStep(TUndoKind::Ungroup);
    {
        TBusyGuard guard(*this);
        const std::vector<TFigure*> selected = EditableSelection();
        // Groups later in the list are handled first, so inserting a group's members does not
        // shift the indexes of groups still waiting below it.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
            auto* group = dynamic_cast<TFigureGrp*>(*it);
            // Groups that report Combined are left whole.
            if (!group || group->Combined()) continue;
            const int index = IndexOfFigure(group);
            if (index < 0) continue;
            // The group leaves the list but stays alive in owner until HoldOrDispose. FUndoIndex
            // notes where it stood.
            std::unique_ptr<TFigure> owner = Unlist(group, step ? &step->Joins : nullptr);
            owner->FUndoIndex = index;
            group->Ungroup();
            std::vector<std::unique_ptr<TFigure>> members = group->TakeMembers();
            // Members go in at consecutive indexes from the group's old place, e.g. a group at 4
            // with three members puts them at 4, 5 and 6. Null members are skipped and not
            // counted.
            int at = index;
            int count = 0;
            for (std::unique_ptr<TFigure>& member : members) {
                if (!member) continue;
                if (step) StepHoldExtra(*step, member.get());
                Relist(std::move(member), at++, true);
                ++count;
            }
            if (step) {
                StepHold(*step, group);
                // For ungrouping, each entry in OldIndexes is the count of members relisted for
                // that group, not an index.
                step->OldIndexes.push_back(count);
            }
            HoldOrDispose(std::move(owner));
        }
    }
    AddUndoAction(std::move(step));
    FHasSelection = !SelectedFigures().empty();
    SetUpdated(true);
    RefreshSelection();
    Refresh();
}

// --- z-order ---

void TDrawingDocument::OrderSelection(int mode) {
    if (!FHasSelection) return;
    std::unique_ptr<TUndoAction> step = BeginUndoStep(TUndoKind::Order);
    // Mode is 1 for the one-step moves (modes 2 and 3) and 0 for to-back and to-front.
    if (step) step->Mode = mode >= 2 ? 1 : 0;
    auto note = [&step](TFigure* figure, int from, int to) {
        if (!step) return;
        StepHold(*step, figure);
        step->OldIndexes.push_back(from);
        step->NewIndexes.push_back(to);
    };
    // Same test as EditableSelection, applied to whatever figure is at a position when it is
    // reached.
    auto editable = [](const TFigure* figure) { return figure->FSelected && !OnHiddenLayer(figure); };
    const int n = FigureCount();
    switch (mode) {
    case 0: { // to the back, keeping the selected figures' order
        // Scans from the top. Moving a figure to 0 shifts the ones below it up, so index i then
        // holds the next unvisited figure and i stays. k caps the loop at n passes. E.g. A,B,C
        // with B and C selected: C goes to 0 (C,A,B), then B (B,C,A).
        int i = n - 1;
        for (int k = 0; k < n && i >= 0; ++k) {
            TFigure* figure = GetFigure(i);
            if (editable(figure)) {
                if (i != 0) {
                    MoveFigureTo(figure, 0);
                    note(figure, i, 0);
                } else {
                    --i;
                }
            } else {
                --i;
            }
        }
        break;
    }
    case 1: { // to the front
        // Moving the figure at i to the end shifts the next one down into i, so i advances only
        // past figures that stay. E.g. A,B,C with A and B selected: B,C,A, then C,A,B, keeping A
        // behind B.
        int i = 0;
        for (int k = 0; k < n && i < n; ++k) {
            TFigure* figure = GetFigure(i);
            if (editable(figure) && i != n - 1) {
                MoveFigureTo(figure, n - 1);
                note(figure, i, n - 1);
            } else {
                ++i;
            }
        }
        break;
    }
    case 2: // one step back
        // Walks upward from index 1, swapping each editable figure with the one just below it. A
        // figure moved to i-1 is not visited again.
        for (int i = 1; i < n; ++i) {
            TFigure* figure = GetFigure(i);
            if (!editable(figure)) continue;
            MoveFigureTo(figure, i - 1);
            note(figure, i, i - 1);
        }
        break;
    case 3: // one step forward
        // Mirror of mode 2: walks downward from n-2, moving each editable figure one place up.
        for (int i = n - 2; i >= 0; --i) {
            TFigure* figure = GetFigure(i);
            if (!editable(figure)) continue;
            MoveFigureTo(figure, i + 1);
            note(figure, i, i + 1);
        }
        break;
    default:
        break;
    }
    AddUndoAction(std::move(step));
    Refresh();
    SetUpdated(true);
}

// --- alignment ---

void TDrawingDocument::AlignSelection(int vertical, int horizontal) {
    // Needs two editable figures. vertical chooses the Y alignment and horizontal the X alignment:
    // 1 and 2 match opposite edges and 3 matches centres. Value 4 distributes instead, vertical
    // along X and horizontal along Y.
    const std::vector<TFigure*> selected = EditableSelection();
    if (selected.size() < 2) return;
    // The reference is the primary-selected figure, or else the first editable one in list order.
    // Every other figure aligns to its box.
    TFigure* reference = selected.front();
    for (TFigure* figure : selected)
        if (figure->FPrimarySelected) {
            reference = figure;
            break;
        }
    AddUndoAction(ModifyStepFor(selected));
    TBusyGuard guard(*this);
    const std::size_t n = selected.size();

    // Distribution: the two extremes stay, the others take the nearest free
    // inner slot on whole millimetres.
    auto distribute = [&](bool alongX) {
        // Extremes are picked by MaxX along X but by MinY along Y, while figures are placed by
        // their centres.
        auto edge = [alongX](const TBox& box) { return alongX ? box.MaxX : box.MinY; };
        auto centre = [alongX](const TBox& box) { return alongX ? box.CentreX() : box.CentreY(); };
        std::size_t low = 0, high = 0;
        for (std::size_t i = 1; i < n; ++i) {
            if (edge(BoxOf(selected[i])) < edge(BoxOf(selected[low]))) low = i;
            if (edge(BoxOf(selected[i])) > edge(BoxOf(selected[high]))) high = i;
        }
        // low equals high only when every figure's edge matches the first figure's, leaving no
        // span to spread over.
        if (low == high) return;
        const double c0 = centre(BoxOf(selected[low]));
        const double c1 = centre(BoxOf(selected[high]));
        // n evenly spaced targets from c0, each offset rounded to a whole unit. E.g. c0 0, c1 10,
        // n 4 gives 0, 3, 7, 10.
        std::vector<double> places(n);
        for (std::size_t i = 0; i < n; ++i)
            places[i] = c0 + std::nearbyint(static_cast<double>(i) * (c1 - c0) / static_cast<double>(n - 1));
        std::vector<bool> used(n, false);
        // Inner figures are served in list order, each taking the nearest unused inner slot (1 to
        // n-2). An earlier figure can therefore take a slot a later one is closer to. Slot 0
        // doubles as "none found".
        for (std::size_t i = 0; i < n; ++i) {
            if (i == low || i == high) continue;
            const double c = centre(BoxOf(selected[i]));
            std::size_t best = 0;
            for (std::size_t s = 1; s + 1 < n; ++s) {
                if (used[s]) continue;
                if (best == 0 || std::abs(places[s] - c) < std::abs(places[best] - c)) best = s;
            }
            if (best == 0) continue;
            used[best] = true;
            const double d = places[best] - c;
            if (alongX)
                selected[i]->Move(d, 0);
            else
                selected[i]->Move(0, d);
            selected[i]->FreeRegion();
        }
    };
    if (horizontal == 4 && n > 2) distribute(false);
    if (vertical == 4 && n > 2) distribute(true);

    // The drawing's zero corner decides whether the top or left edge is the smaller coordinate.
    // With vzTop, vertical 1 matches MinY; otherwise it matches MaxY.
    const bool topIsSmall = VerticalZero() == TVertZero::vzTop;
    const bool leftIsSmall = HorizontalZero() == THorzZero::vzLeft;
    // Read after distribution, so figures align to the reference's possibly distributed position.
    const TBox ref = BoxOf(reference);
    for (TFigure* figure : selected) {
        if (figure == reference) continue;
        const TBox box = BoxOf(figure);
        double dx = 0, dy = 0;
        switch (vertical) {
        case 1: dy = topIsSmall ? ref.MinY - box.MinY : ref.MaxY - box.MaxY; break;
        case 2: dy = topIsSmall ? ref.MaxY - box.MaxY : ref.MinY - box.MinY; break;
        case 3: dy = ref.CentreY() - box.CentreY(); break;
        default: break;
        }
        switch (horizontal) {
        case 1: dx = leftIsSmall ? ref.MinX - box.MinX : ref.MaxX - box.MaxX; break;
        case 2: dx = leftIsSmall ? ref.MaxX - box.MaxX : ref.MinX - box.MinX; break;
        case 3: dx = ref.CentreX() - box.CentreX(); break;
        default: break;
        }
        if (dx != 0 || dy != 0) {
            figure->Move(dx, dy);
            figure->FreeRegion();
        }
    }
    ++FListVersion;
    SetUpdated(true);
    Refresh();
}

// --- attributes ---

void TDrawingDocument::ModifyPenColor(TColor color) {
    // The step is recorded before SetDefaultPenColor runs, so it holds the selection's state from
    // before any change that call makes. The five setters below follow the same order.
    RecordSelectionModify();
    SetDefaultPenColor(color);
}

void TDrawingDocument::ModifyPenWidth(int width) {
    RecordSelectionModify();
    SetDefaultPenWidth(width);
}

void TDrawingDocument::ModifyBrushColor(TColor color) {
    RecordSelectionModify();
    SetDefaultBrushColor(color);
}

void TDrawingDocument::ModifyPenStyle(TPenStyle style) {
    RecordSelectionModify();
    SetDefaultPenStyle(style);
}

void TDrawingDocument::ModifyBrushStyle(TBrushStyle style) {
    RecordSelectionModify();
    SetDefaultBrushStyle(style);
}

void TDrawingDocument::ModifyRowStyle(TRowStyle style) {
    RecordSelectionModify();
    SetDefaultRowStyle(style);
}

void TDrawingDocument::RecordSelectionModify() {
    // Records nothing without a selection or while undo recording is off.
    if (!FHasSelection || !RecordUndo()) return;
    AddUndoAction(KeptStep(ModifyStepFor(EditableSelection())));
}

// --- fonts ---

namespace {
// A text, or a group with a text among its members (at any depth).
bool HoldsText(const TFigure* figure) {
    // Recurses through nested groups, so a text at any depth counts.
    if (dynamic_cast<const TText*>(figure)) return true;
    const auto* group = dynamic_cast<const TFigureGrp*>(figure);
    if (!group) return false;
    for (int i = 0; i < group->Count(); ++i)
        if (HoldsText(group->Member(i))) return true;
    return false;
}
} // namespace

std::vector<TFigure*> TDrawingDocument::SelectedTextHolders() const {
    std::vector<TFigure*> texts;
    for (TFigure* figure : EditableSelection())
        if (HoldsText(figure)) texts.push_back(figure);
    return texts;
}

bool TDrawingDocument::ModifySelectionFont(int kind, const QString& text, bool flag, int value, double size) {
    // Figures without text take no font change, and nothing is recorded for them.
    const std::vector<TFigure*> texts = SelectedTextHolders();
    // Returns false when no editable selected figure holds text, so the callers below set the
    // document's default FFont instead. True means the texts took the value.
    if (texts.empty()) {
        // A selection without text still makes its (empty) step.
        if (FHasSelection) AddUndoAction(KeptStep(BeginUndoStep(TUndoKind::Modify)));
        return false;
    }
    // The texts are recorded even when the value is the same: they lay
    // themselves out anew.
    std::unique_ptr<TUndoAction> step = KeptStep(ModifyStepFor(texts));
    {
        TBusyGuard guard(*this);
        // Snapshot for StillOwned, since OnFigureModify handlers may remove figures during the
        // loop.
        const std::uint64_t removals = FRemovals;
        for (TFigure* figure : texts) {
            if (!StillOwned(figure, removals)) continue;
            figure->SetFontAttribute(kind, text, flag, value, size);
            figure->FreeRegion();
            Fire(OnFigureModify, this, figure);
        }
    }
    if (step) AddUndoAction(std::move(step));
    SetUpdated(true);
    Refresh();
    return true;
}

void TDrawingDocument::ModifyFontName(const QString& name) {
    // The default FFont changes only when the selection holds no text. Each font setter below
    // follows this pattern with its own kind number.
    if (!ModifySelectionFont(7, name, false, 0, 0)) FFont.Name = name;
}

void TDrawingDocument::ModifyFontBold(bool flag) {
    if (!ModifySelectionFont(12, QString(), flag, 0, 0)) FFont.Bold = flag;
}

void TDrawingDocument::ModifyFontItalic(bool flag) {
    if (!ModifySelectionFont(13, QString(), flag, 0, 0)) FFont.Italic = flag;
}

void TDrawingDocument::ModifyFontUnderline(bool flag) {
    if (!ModifySelectionFont(14, QString(), flag, 0, 0)) FFont.Underline = flag;
}

void TDrawingDocument::ModifyFontStrike(bool flag) {
    if (!ModifySelectionFont(15, QString(), flag, 0, 0)) FFont.StrikeOut = flag;
}

void TDrawingDocument::ModifyFontCharset(int index) {
    // Indexes outside 0 to 17 are ignored. The table entry is passed both as value and as size.
    if (index < 0 || index >= 18) return;
    const int charset = kCharsetTable[index];
    if (!ModifySelectionFont(9, QString(), false, charset, charset))
        FFont.Charset = static_cast<std::uint8_t>(charset);
}

void TDrawingDocument::ModifyFontColor(TColor color) {
    if (!ModifySelectionFont(10, QString(), false, color, color)) FFont.Color = color;
}

void TDrawingDocument::ModifyFontSize(double height) {
    // Unlike the other font setters, this records the text holders itself and leaves applying the
    // height to SetDefaultTextHeight.
    if (FHasSelection && RecordUndo()) AddUndoAction(KeptStep(ModifyStepFor(SelectedTextHolders())));
    SetDefaultTextHeight(height);
}

// --- transformations ---

void TDrawingDocument::RotateSelection(const TDoublePoint& centre, double angle) {
    const std::vector<TFigure*> figures = EditableSelection();
    if (figures.empty()) return;
    AddUndoAction(ModifyStepFor(figures));
    TBusyGuard guard(*this);
    // Figures removed by another figure's Rotate are skipped.
    const std::uint64_t removals = FRemovals;
    for (TFigure* figure : figures) {
        if (!StillOwned(figure, removals)) continue;
        figure->Rotate(centre, angle);
        figure->FreeRegion();
    }
    ++FListVersion;
    SetUpdated(true);
    RefreshSelection();
    Refresh();
}

void TDrawingDocument::MirrorSelection(const TDoublePoint& p1, const TDoublePoint& p2, bool copy) {
    if (EditableSelection().empty()) return;
    // With copy set, DuplicateSelection deselects the originals and leaves its copies selected.
    // EditableSelection is taken anew below, so only the copies are mirrored. Without copy, the
    // originals are recorded and mirrored.
    if (copy)
        DuplicateSelection(0, 0);
    else
        RecordSelectionModify();
    TBusyGuard guard(*this);
    const std::uint64_t removals = FRemovals;
    for (TFigure* figure : EditableSelection()) {
        if (!StillOwned(figure, removals)) continue;
        figure->Mirror(p1, p2);
        figure->FreeRegion();
    }
    ++FListVersion;
    SetUpdated(true);
    RefreshSelection();
    Refresh();
}

void TDrawingDocument::ScaleSelection(const TDoublePoint& centre, double sx, double sy) {
    const std::vector<TFigure*> figures = EditableSelection();
    if (figures.empty()) return;
    // Scaling is not recorded; figures replaced on the way (a circle scaled
    // unevenly) are kept with the drawing rather than with a step.
    const bool recording = FRecordUndo;
    // Recording is switched off for the whole loop and restored afterwards, even though other
    // commands record.
    FRecordUndo = false;
    {
        TBusyGuard guard(*this);
        const std::uint64_t removals = FRemovals;
        for (TFigure* figure : figures) {
            if (!StillOwned(figure, removals)) continue;
            figure->Scale(centre, sx, sy);
            // Checked again because Scale may replace the figure, as the note above says.
            if (StillOwned(figure, removals)) figure->FreeRegion();
        }
    }
    FRecordUndo = recording;
    ++FListVersion;
    SetUpdated(true);
    RefreshSelection();
    Refresh();
}

// --- copies ---

void TDrawingDocument::AppendCopies(const std::vector<TFigure*>& sources, TUndoAction* step,
                              const std::function<void(TFigure&)>& place) {
    // Each clone is placed by the callback and appended with false. Sources whose Clone returns
    // null are skipped. Each copy is held by the step when recording.
    for (TFigure* source : sources) {
        std::unique_ptr<TFigure> copy = source->Clone();
        if (!copy) continue;
        place(*copy);
        TFigure* added = AppendFigure(std::move(copy), false);
        if (step) StepHold(*step, added);
    }
}

void TDrawingDocument::DuplicateSelection(double dx, double dy) {
    const std::vector<TFigure*> sources = EditableSelection();
    if (sources.empty()) return;
    // The old selection is cleared first, so only the copies are selected afterwards.
    // OnObjectInserted fires once per copy, not once per command.
    std::unique_ptr<TUndoAction> step = KeptStep(BeginUndoStep(TUndoKind::Insert));
    for (TFigure* figure : SelectedFigures()) figure->Deselect();
    FSelection.clear();
    TBusyGuard guard(*this);
    for (TFigure* source : sources) {
        std::unique_ptr<TFigure> copy = source->Clone();
        if (!copy) continue;
        copy->Move(dx, dy);
        TFigure* added = AppendFigure(std::move(copy), true);
        if (step) StepHold(*step, added);
        Fire(OnObjectInserted, this, TInsertReason::irCreate);
    }
    FHasSelection = true;
    AddUndoAction(std::move(step));
    RefreshSelection();
    Refresh();
}

void TDrawingDocument::OffSetSelection(double distance) {
    const std::vector<TFigure*> sources = EditableSelection();
    if (sources.empty()) return;
    // The sign follows the drawing's vertical zero: with vzBottom the distance is negated before
    // it reaches CreateOffsetFigure.
    const double d = VerticalZero() == TVertZero::vzBottom ? -distance : distance;
    // One step even when no selected class makes an offset figure.
    std::unique_ptr<TUndoAction> step = KeptStep(BeginUndoStep(TUndoKind::Insert));
    for (TFigure* figure : SelectedFigures()) figure->Deselect();
    FSelection.clear();
    TBusyGuard guard(*this);
    for (TFigure* source : sources) {
        std::unique_ptr<TFigure> offset = source->CreateOffsetFigure(d);
        if (!offset) continue;
        TFigure* added = AppendFigure(std::move(offset), true);
        if (step) StepHold(*step, added);
        Fire(OnObjectInserted, this, TInsertReason::irCreate);
    }
    FHasSelection = true;
    AddUndoAction(std::move(step));
    RefreshSelection();
    Refresh();
}

namespace {
// More copies than a drawing can hold in memory are refused outright.
constexpr long long kArrayCopyLimit = 10'000'000;

// Asks before an array makes very many figures; true to go on.
bool ArrayMayProceed(long long copies) {
    // Up to kArrayAskLimit copies go ahead silently. Above kArrayCopyLimit the user is warned and
    // refused. In between the user is asked, and only Yes goes on.
    if (copies <= kArrayAskLimit) return true;
    if (copies > kArrayCopyLimit) {
        UiServices().MessageBox(QStringLiteral("Die Anordnung würde %1 Kopien erzeugen; mehr als %2 sind nicht möglich.")
                                    .arg(copies)
                                    .arg(kArrayCopyLimit),
                                QStringLiteral("Anordnung"), TMessageKind::Warning);
        return false;
    }
    const QString text = QStringLiteral("Die Anordnung erzeugt %1 Kopien. Fortfahren?").arg(copies);
    return UiServices().Question(text, QStringLiteral("Anordnung"), TQuestionButtons::YesNo) == TAnswer::Yes;
}
} // namespace

void TDrawingDocument::ArrayRectSelection(int columns, int rows, double dx, double dy) {
    const std::vector<TFigure*> sources = EditableSelection();
    if (sources.empty()) return;
    // Cells fit a 64-bit number; copies of many figures may not: they are
    // counted up to the largest number (the question then asks about them).
    const long long cells = columns < 1 || rows < 1 ? 1 : static_cast<long long>(columns) * rows;
    const auto perCell = static_cast<long long>(sources.size());
    const long long copies = cells - 1 > std::numeric_limits<long long>::max() / perCell
                                 ? std::numeric_limits<long long>::max()
                                 : (cells - 1) * perCell;
    if (copies > 0 && !ArrayMayProceed(copies)) return;
    // One step even when the array makes no copy (1 × 1).
    std::unique_ptr<TUndoAction> step = KeptStep(BeginUndoStep(TUndoKind::Insert));
    if (copies == 0) {
        AddUndoAction(std::move(step));
        return;
    }
    {
        TBusyGuard guard(*this);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // Cell (0, 0) is the original selection itself.
                if (r == 0 && c == 0) continue;
                // The copy for column c and row r is moved by c·dx and r·dy from its source.
                AppendCopies(sources, step.get(), [&](TFigure& copy) { copy.Move(c * dx, r * dy); });
            }
    }
    AddUndoAction(std::move(step));
    Fire(OnObjectInserted, this, TInsertReason::irCreate);
    SetUpdated(true);
    RefreshSelection();
    Refresh();
}

void TDrawingDocument::ArrayPolarSelection(const TDoublePoint& centre, double angle) {
    const std::vector<TFigure*> sources = EditableSelection();
    if (sources.empty() || !std::isfinite(angle) || angle == 0) return;
    // Positions around a full turn, rounded. E.g. an angle of pi/2 gives 4, so each figure gets 3
    // copies turned by 1, 2 and 3 times the angle. A negative angle turns the copies the other
    // way.
    const double steps = std::nearbyint(2 * std::numbers::pi / std::abs(angle));
    // One step even when the angle leaves no room for a copy.
    std::unique_ptr<TUndoAction> step = KeptStep(BeginUndoStep(TUndoKind::Insert));
    // Angles above about 4π/3 round to fewer than two positions, so no copy is made.
    if (steps < 2) {
        AddUndoAction(std::move(step));
        return;
    }
    const long long copies = (static_cast<long long>(steps) - 1) * static_cast<long long>(sources.size());
    if (!ArrayMayProceed(copies)) return;
    {
        TBusyGuard guard(*this);
        for (long long k = 1; k < static_cast<long long>(steps); ++k)
            AppendCopies(sources, step.get(),
                         [&](TFigure& copy) { copy.Rotate(centre, static_cast<double>(k) * angle); });
    }
    AddUndoAction(std::move(step));
    Fire(OnObjectInserted, this, TInsertReason::irCreate);
    SetUpdated(true);
    RefreshSelection();
    Refresh();
}

// --- faces ---

void TDrawingDocument::CollectFaces() {
    FFaces.clear();
    TBusyGuard guard(*this);
    const std::uint64_t removals = FRemovals;
    // Iterates over a copy of the list, so handlers may change FFigures. Groups on hidden layers
    // are still offered to OnCollectFigureFaces; other hidden figures are not.
    for (TFigure* figure : std::vector<TFigure*>([this] {
             std::vector<TFigure*> all;
             for (const auto& f : FFigures) all.push_back(f.get());
             return all;
         }())) {
        if (!StillOwned(figure, removals)) continue;
        if (OnHiddenLayer(figure) && !dynamic_cast<TFigureGrp*>(figure)) continue;
        Fire(OnCollectFigureFaces, this, figure, FFaces);
    }
    // Fires once after every figure has been offered, with the collected FFaces.
    Fire(OnCollectFaces, this, FFaces);
}

// --- per-class operations ---

void TDrawingDocument::AddDimensionsToSelection() {
    // The step is recorded before CreateDimensions, so undo restores the figures as they were
    // before it ran.
    const std::vector<TFigure*> figures = EditableSelection();
    if (figures.empty()) return;
    AddUndoAction(ModifyStepFor(figures));
    for (TFigure* figure : figures) figure->CreateDimensions();
    SetUpdated(true);
    Refresh();
}

void TDrawingDocument::RemoveDimensionsOfSelection() {
    const std::vector<TFigure*> figures = EditableSelection();
    if (figures.empty()) return;
    AddUndoAction(ModifyStepFor(figures));
    for (TFigure* figure : figures) figure->RemoveDimensions();
    SetUpdated(true);
    Refresh();
}

void TDrawingDocument::ChangeSelectedOfClass(const std::function<bool(const TFigure*)>& accepts,
                                       const std::function<void(TFigure*)>& change) {
    // accepts filters the editable selection. Only accepted figures are recorded and changed, and
    // nothing is recorded when none pass. The callers' static_casts rely on accepts having checked
    // the type.
    std::vector<TFigure*> figures;
    for (TFigure* figure : EditableSelection())
        if (accepts(figure)) figures.push_back(figure);
    if (figures.empty()) return;
    AddUndoAction(ModifyStepFor(figures));
    for (TFigure* figure : figures) {
        change(figure);
        figure->FreeRegion();
    }
    SetUpdated(true);
    Refresh();
}

void TDrawingDocument::InvertArcsOfSelection() {
    if (!FHasSelection) return;
    ChangeSelectedOfClass([](const TFigure* f) { return dynamic_cast<const TArc*>(f) != nullptr; },
                          [](TFigure* f) { static_cast<TArc*>(f)->InvertArc(); });
}

void TDrawingDocument::ConvertPLToBezier() {
    ChangeSelectedOfClass([](const TFigure* f) { return dynamic_cast<const TPolyline*>(f) != nullptr; },
                          [](TFigure* f) { static_cast<TPolyline*>(f)->AllBezier(); });
}

void TDrawingDocument::ConvertPLToPolyline() {
    ChangeSelectedOfClass([](const TFigure* f) { return dynamic_cast<const TPolyline*>(f) != nullptr; },
                          [](TFigure* f) { static_cast<TPolyline*>(f)->AllStraight(); });
}

// --- binding lines to figures ---

void TDrawingDocument::BoundSelectedLine() {
    // Works on every selected line, hidden layers included, unlike the editing commands. Point
    // indexes are 1-based, so 1 and FPointCount name the two ends.
    for (TFigure* figure : SelectedFigures()) {
        if (!dynamic_cast<TLine*>(figure) || figure->FPointCount < 2) continue;
        BoundLinePoint(figure, 1, figure->FirstPoint());
        BoundLinePoint(figure, figure->FPointCount, figure->LastPoint());
    }
    Refresh();
    SetUpdated(true);
}

void TDrawingDocument::BoundLinePoint(TFigure* figure, int index, const TDoublePoint& point) {
    // Only a line of this drawing is handled, and only index 1 or the line's last index binds
    // anything.
    if (!figure || IndexOfFigure(figure) < 0 || !dynamic_cast<TLine*>(figure)) return;
    const int last = figure->FPointCount;
    std::vector<TFigure*> all;
    for (const auto& f : FFigures) all.push_back(f.get());
    const std::uint64_t removals = FRemovals;
    // Tests figures from the top of the list down. Each hit calls SetJoin again, so the call made
    // last is for the lowest hit figure under the point.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        TFigure* other = *it;
        if (other == figure || !StillOwned(other, removals) || !StillOwned(figure, removals)) continue;
        if (!other->HitTest(point.X, point.Y)) continue;
        if (index == 1)
            figure->SetJoin1(other);
        else if (index == last)
            figure->SetJoin2(other);
    }
    Refresh();
    SetUpdated(true);
}

void TDrawingDocument::BoundLineToFigures(TFigure* line, TFigure* figure1, TFigure* figure2) {
    if (!line || !dynamic_cast<TLine*>(line) || IndexOfFigure(line) < 0) return;
    // Only figures of this drawing can be bound.
    if (figure1 && IndexOfFigure(figure1) < 0) figure1 = nullptr;
    if (figure2 && IndexOfFigure(figure2) < 0) figure2 = nullptr;
    line->SetJoin1(figure1 == line ? nullptr : figure1);
    line->SetJoin2(figure2 == line ? nullptr : figure2);
    Refresh();
    SetUpdated(true);
}

void TDrawingDocument::BoundLineByText(const QString& text, int which) {
    // text must be exactly two names split by one comma, e.g. "L1,Box"; names are not trimmed. The
    // first must name a line, and which is 1 or 2 to pick its end; any other which changes nothing
    // but still marks the drawing updated.
    const QStringList names = text.split(QLatin1Char(','));
    if (names.size() != 2) return;
    TFigure* first = FindFigureByName(names[0]);
    TFigure* second = FindFigureByName(names[1]);
    if (!first || !second || first == second || !dynamic_cast<TLine*>(first)) return;
    if (which == 1)
        first->SetJoin1(second);
    else if (which == 2)
        first->SetJoin2(second);
    SetUpdated(true);
}

void TDrawingDocument::BoundPLineByText(const QString& text, int which) {
    // Forwards unchanged, so the first name must still name a TLine.
    BoundLineByText(text, which);
}

void TDrawingDocument::UnBoundLine() {
    // Acts on every selected line, including lines on hidden layers.
    for (TFigure* figure : SelectedFigures())
        if (dynamic_cast<TLine*>(figure)) figure->Unbound();
    Refresh();
    SetUpdated(true);
}
