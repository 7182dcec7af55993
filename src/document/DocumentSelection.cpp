// Selecting and deselecting figures, and the queries on the selection.
#include "document/DrawingDocument.h"

#include "document/LayerState.h"

#include "model/figures/Text.h"

#include "model/figures/FigureEngine.h"

#include <algorithm>
#include <limits>

// Selects the topmost visible figure under the point; when layer is not positive, figures of every
// layer are tried. Returns true when a figure ends up selected by the click. It returns false on a
// miss and when add toggles an already selected figure off.
bool TDrawingDocument::SelectByPoint(int layer, bool add, double x, double y) {
    if (!ValidLayer(layer)) return false;
    TBusyGuard guard(*this);
    const TLayer* onLayer = layer > 0 ? LayerAt(layer) : nullptr;
    const std::vector<TFigure*> candidates = HitCandidates(x, y); // topmost first
    const std::uint64_t removals = FRemovals;
    TFigure* hit = nullptr;
    // Candidates come topmost first and the loop stops at the first hit, so a figure covered by
    // another is never chosen.
    for (auto it = candidates.begin(); it != candidates.end() && !hit; ++it) {
        TFigure* figure = *it;
        if (!StillOwned(figure, removals) || OnHiddenLayer(figure)) continue;
        if (onLayer && figure->FLayer != onLayer) continue;
        // Ownership is checked again after HitTest, so a figure the document no longer owns is
        // never taken.
        if (figure->HitTest(x, y) && StillOwned(figure, removals)) hit = figure;
    }
    if (!hit) {
        // A miss clears the selection on every layer, unless add is set.
        if (!add && FHasSelection) {
            DeselectAll(0);
            SelectionChanged();
        }
        return false;
    }
    if (hit->FSelected) {
        if (add) {
            hit->Deselect();
            if (SelectedFigures().empty()) FHasSelection = false;
            ReDrawSelection();
            SelectionChanged();
            return false;
        }
        // Clicking a selected polyline again without add keeps the selection and only refreshes
        // its handles.
        if (hit->IsPolyline()) {
            hit->RefreshHandles();
            ReDrawSelection();
            SelectionChanged();
        }
        return true;
    }
    // Without add, only the clicked layer is deselected; selected figures on other layers stay
    // selected.
    if (!add && FHasSelection) DeselectAll(layer);
    hit->FRotateSelection = false;
    hit->Select();
    Fire(OnFigureSelect, this, hit);
    // Recomputed from the figures rather than set to true, since the OnFigureSelect handler has
    // run in between.
    FHasSelection = !SelectedFigures().empty();
    ReDrawSelection();
    SelectionChanged();
    return true;
}

// Selects every unselected visible figure that TouchesRectStrict reports for rect. Candidates are
// gathered first and then selected inside WithViewCanvas, whose flag decides whether each new
// figure's handles are mapped. Returns true only when at least one figure was newly selected.
bool TDrawingDocument::SelectWithInArea(int layer, const TDoubleRect& rect, bool add) {
    TBusyGuard guard(*this);
    if (!add && FHasSelection) {
        DeselectAll(layer);
        ReDrawSelection();
        SelectionChanged();
    }
    if (!ValidLayer(layer)) return false;
    const TLayer* onLayer = layer > 0 ? LayerAt(layer) : nullptr;
    std::vector<TFigure*> candidates;
    for (const auto& figure : FFigures)
        if (!figure->FSelected && !OnHiddenLayer(figure.get()) && (!onLayer || figure->FLayer == onLayer))
            candidates.push_back(figure.get());
    const std::uint64_t removals = FRemovals;
    bool selected = false;
    WithViewCanvas([&](bool mapHandles) {
        for (TFigure* figure : candidates) {
            // A handler may have removed, hidden or moved figures meanwhile.
            if (!StillOwned(figure, removals) || figure->FSelected || OnHiddenLayer(figure)) continue;
            if (!figure->TouchesRectStrict(rect)) continue;
            // The first figure selected while nothing was selected becomes the primary selected
            // figure.
            const bool first = !FHasSelection;
            figure->FRotateSelection = false;
            figure->Select();
            Fire(OnFigureSelect, this, figure);
            // A select handler may have removed or deselected the figure; in that case it does not
            // count.
            if (!StillOwned(figure, removals) || !figure->FSelected) continue;
            if (mapHandles) figure->MapHandles(DocumentEngine(), false);
            if (first) figure->FPrimarySelected = true;
            FHasSelection = true;
            selected = true;
        }
    });
    if (!selected) return false;
    ReDrawSelection();
    SelectionChanged();
    return true;
}

// Ignores figures that are not in the document. Neither this method nor DeSelectFigure redraws or
// reports the change; that is left to the caller.
void TDrawingDocument::SelectFigure(TFigure* figure) {
    if (IndexOfFigure(figure) < 0) return;
    figure->Select();
    FHasSelection = true;
}

void TDrawingDocument::DeSelectFigure(TFigure* figure) {
    if (IndexOfFigure(figure) < 0) return;
    figure->Deselect();
    if (SelectedFigures().empty()) FHasSelection = false;
}

void TDrawingDocument::SelectAll(int layer) {
    if (!ValidLayer(layer)) return;
    const TLayer* onLayer = layer > 0 ? LayerAt(layer) : nullptr;
    for (const auto& figure : FFigures) {
        if (figure->FSelected || OnHiddenLayer(figure.get())) continue;
        if (onLayer && figure->FLayer != onLayer) continue;
        figure->Select();
        FHasSelection = true;
    }
    ReDrawSelection();
    SelectionChanged();
}

void TDrawingDocument::DeselectAll(int layer) {
    // Returns at once when nothing is selected. The flag is cleared first and set again for each
    // selected figure kept on another layer.
    if (!FHasSelection || !ValidLayer(layer)) return;
    FHasSelection = false;
    const TLayer* onLayer = layer > 0 ? LayerAt(layer) : nullptr;
    for (const auto& figure : FFigures) {
        if (!figure->FSelected) continue;
        if (!onLayer || figure->FLayer == onLayer)
            figure->Deselect();
        else
            FHasSelection = true;
    }
    // Redraws but does not call SelectionChanged; the callers in this file do that themselves.
    ReDrawSelection();
}

void TDrawingDocument::InvertSelection() {
    if (!FHasSelection) return;
    bool any = false;
    for (const auto& figure : FFigures) {
        if (figure->FSelected) {
            figure->Deselect();
        } else {
            figure->Select();
            any = true;
        }
    }
    // The flag follows the newly selected figures: when everything was selected, nothing is left
    // selected and the flag goes false.
    FHasSelection = any;
    ReDrawSelection();
    SelectionChanged();
}

void TDrawingDocument::Reselect() {
    for (TFigure* figure : SelectedFigures())
        figure->RefreshHandles();
}

TFigure* TDrawingDocument::GetSelectedHandle(int index) const {
    return index >= 0 && index < SelectedCount() ? FSelection[static_cast<std::size_t>(index)] : nullptr;
}

bool TDrawingDocument::IsTextSelected() const {
    return std::any_of(FSelection.begin(), FSelection.end(),
                       [](const TFigure* f) { return dynamic_cast<const TText*>(f) != nullptr; });
}

namespace {
// Running extremes of a set of figures; false when the set is empty.
template <typename TRange>
bool UnionOf(const TRange& figures, double& maxX, double& maxY, double& minX, double& minY) {
    bool any = false;
    // Extremes start at the opposite limits, so the first figure's bounds replace them. On an
    // empty set the outputs are left untouched.
    double ax = std::numeric_limits<double>::lowest(), ay = ax;
    double ix = std::numeric_limits<double>::max(), iy = ix;
    for (const auto& figure : figures) {
        figure->UnionBounds(ax, ay, ix, iy);
        any = true;
    }
    if (!any) return false;
    maxX = ax;
    maxY = ay;
    minX = ix;
    minY = iy;
    return true;
}
} // namespace

bool TDrawingDocument::GetSelectionBoundS(double& maxX, double& maxY, double& minX, double& minY) const {
    return UnionOf(FSelection, maxX, maxY, minX, minY);
}

bool TDrawingDocument::GetDrawingBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    return UnionOf(FFigures, maxX, maxY, minX, minY);
}

TDoubleRect TDrawingDocument::GetSelectionRect() const {
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    GetSelectionBoundS(maxX, maxY, minX, minY);
    // With nothing selected, the bounds stay 0 and the rectangle is all zeros.
    return {minX, maxY, maxX, minY};
}

TDoubleRect TDrawingDocument::GetDrawingRect() const {
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    GetDrawingBounds(maxX, maxY, minX, minY);
    return {minX, maxY, maxX, minY};
}

TFigure* TDrawingDocument::FindFigureByName(const QString& name) const {
    for (const auto& figure : FFigures)
        if (figure->FName == name) return figure.get();
    return nullptr;
}

TModPoint* TDrawingDocument::HitTestModPoint(double x, double y) const {
    // The hit tolerance is 3.0 passed through LengthToWorld; the first point in list order that
    // hits wins.
    const double tolerance = DocumentEngine().LengthToWorld(3.0);
    for (int i = 0; i < FModPoints.Count(); ++i)
        if (FModPoints.At(i)->HitWorld(x, y, tolerance)) return FModPoints.At(i);
    return nullptr;
}

TModPoint* TDrawingDocument::HitTestModPointInt(double x, double y) const {
    return HitTestModPoint(x, y);
}

void TDrawingDocument::LockSelectionToMove(bool flag) {
    for (TFigure* figure : FSelection)
        figure->FLockMove = flag;
}

void TDrawingDocument::LockSelectionToModify(bool flag) {
    for (TFigure* figure : FSelection)
        figure->FLockModify = flag;
}

void TDrawingDocument::SelectionChanged() {
    // The class name is updated only for a single selected figure and otherwise keeps its last
    // value; the status text joins class name and figure name with '>'.
    if (FSelection.size() == 1) {
        const TFigure* figure = FSelection.front();
        FSelectedClassName = figure->FClassName;
        FStatusText = figure->FClassName + QLatin1Char('>') + figure->FName;
    } else {
        FStatusText.clear();
    }
    // NotifySelectionChange fires only when a handler is attached.
    if (OnSelectionChange) NotifySelectionChange();
}

void TDrawingDocument::NotifySelectionChange() {
    Fire(OnSelectionChange, this);
}
