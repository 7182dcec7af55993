// Layer operations of the drawing. Layer numbers index the layer list; the
// base layer 0 is never deleted.
#include "document/DrawingDocument.h"

// Layer numbers are positions in FLayers, while each figure refers to its layer by pointer
// (FLayer), so deleting and merging first dispose of figures or move them to another layer, and
// only then erase layers. Layers are erased only through RemoveLayerAt, which finds the active
// layer again by pointer and falls back to layer 0. Deleting and merging clear the undo list
// first. Hiding deselects the affected figures before their layers are hidden.
// KeepLayerCopiesCurrent gives every layer the document engine and the current zero-point
// settings, and NewLayer calls it after appending so the new layer gets them too.
void TDrawingDocument::KeepLayerCopiesCurrent() {
    for (const auto& layer : FLayers) {
        layer->Engine = &DocumentEngine();
        layer->VertZero = static_cast<std::uint8_t>(VerticalZero());
        layer->HorzZero = static_cast<std::uint8_t>(HorizontalZero());
    }
}

int TDrawingDocument::NewLayer(const QString& name) {
    FLayers.push_back(std::make_unique<TLayer>(name, &DocumentEngine()));
    KeepLayerCopiesCurrent();
    SetUpdated(true);
    // The new layer is appended, so its number is the old count; with layers 0 to 2, the new one
    // is 3.
    return LayerCount() - 1;
}

int TDrawingDocument::GetLayerNbr(const QString& name) const {
    // A linear search on the exact name: with duplicate names the lowest number wins, and an
    // unknown name gives -1.
    for (int i = 0; i < LayerCount(); ++i)
        if (FLayers[static_cast<std::size_t>(i)]->Name() == name) return i;
    return -1;
}

bool TDrawingDocument::DeleteLayer(const QString& name) {
    const int index = GetLayerNbr(name);
    // An unknown name returns false without calling DeleteLayerWithNbr, and the base layer's name
    // gives 0, which DeleteLayerWithNbr refuses.
    return index >= 0 && DeleteLayerWithNbr(index);
}

void TDrawingDocument::RemoveLayerAt(int index) {
    // The active layer is remembered by pointer, because erasing shifts every later number down by
    // one. With active layer 3 and layer 1 erased, it is found at 2 and set again; if the active
    // layer itself was erased, IndexOfLayer gives -1 and layer 0 becomes active.
    TLayer* active = LayerAt(ActiveLayer());
    FLayers.erase(FLayers.begin() + index);
    const int kept = IndexOfLayer(active);
    if (kept != ActiveLayer()) SetActiveLayer(kept >= 0 ? kept : 0);
}

bool TDrawingDocument::DeleteLayerWithNbr(int index) {
    // Layer 0 and numbers outside the list are refused and change nothing.
    if (index <= 0 || index >= LayerCount()) return false;
    // Figures the history keeps out of the drawing may lie on the layer.
    ClearUndoList();
    if (ActiveLayer() == index) SetActiveLayer(0);
    TBusyGuard guard(*this);
    // The layer is held by pointer because the handlers fired below may change the layer list; its
    // number is looked up again before it is removed.
    const TLayer* layer = FLayers[static_cast<std::size_t>(index)].get();
    std::vector<TFigure*> doomed = FiguresOnLayer(layer);
    // From the back of the figure list to the front, one event per figure; a
    // handler may remove figures itself, which are then skipped.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        std::unique_ptr<TFigure> figure = TakeFigure(*it);
        // A figure that a handler has already taken out gives no pointer here and is skipped, with
        // no event.
        if (!figure) continue;
        figure->FDeleted = true;
        DisposeFigure(std::move(figure));
        Fire(OnAfterDelete, this);
    }
    // A handler may have put figures onto the layer meanwhile: none may keep it.
    for (TFigure* figure : FiguresOnLayer(layer))
        DisposeFigure(TakeFigure(figure));
    const int current = IndexOfLayer(layer);
    // If the layer is no longer in the list, nothing is removed.
    if (current > 0) RemoveLayerAt(current);
    Refresh();
    SetUpdated(true);
    return true;
}

void TDrawingDocument::DeleteAllUserLayers() {
    // Deleting from the last number down to 1 keeps the numbers still to visit unshifted; with
    // four layers it deletes 3, then 2, then 1.
    for (int i = LayerCount() - 1; i >= 1; --i)
        DeleteLayerWithNbr(i);
}

void TDrawingDocument::ShowLayer(int index) {
    if (!ValidLayer(index)) return;
    FLayers[static_cast<std::size_t>(index)]->State = TLayerState::Visible;
    Refresh();
    SetUpdated(true);
}

void TDrawingDocument::HideLayer(int index) {
    if (!ValidLayer(index)) return;
    TLayer* layer = FLayers[static_cast<std::size_t>(index)].get();
    // Figures on the layer are deselected before it is hidden, so no selection remains on a hidden
    // layer; FHasSelection is cleared only when nothing is selected on any layer.
    for (TFigure* figure : FiguresOnLayer(layer))
        figure->Deselect();
    layer->State = TLayerState::Hidden;
    if (SelectedFigures().empty()) FHasSelection = false;
    Refresh();
    SetUpdated(true);
}

void TDrawingDocument::GrayLayer(int index) {
    if (!ValidLayer(index)) return;
    TLayer* layer = FLayers[static_cast<std::size_t>(index)].get();
    // Graying leaves a hidden layer hidden; only visible or already grayed layers become grayed.
    if (layer->State == TLayerState::Hidden) return;
    layer->State = TLayerState::Grayed;
    Refresh();
    SetUpdated(true);
}

void TDrawingDocument::ShowAllLayers() {
    for (const auto& layer : FLayers)
        layer->State = TLayerState::Visible;
    Refresh();
    SetUpdated(true);
}

void TDrawingDocument::HideAllLayers() {
    // Every figure is deselected, since no layer stays visible.
    for (const auto& figure : FFigures)
        figure->Deselect();
    FHasSelection = false;
    for (const auto& layer : FLayers)
        layer->State = TLayerState::Hidden;
    Refresh();
    SetUpdated(true);
}

void TDrawingDocument::ExGrayLayer(int index) {
    if (!ValidLayer(index)) return;
    // The other visible layers are dimmed, hidden ones stay hidden, and the chosen layer becomes
    // visible whatever its state was.
    for (const auto& layer : FLayers)
        if (layer->State == TLayerState::Visible) layer->State = TLayerState::Grayed;
    FLayers[static_cast<std::size_t>(index)]->State = TLayerState::Visible;
    Refresh();
    SetUpdated(true);
}

void TDrawingDocument::ExHideLayer(int index) {
    if (!ValidLayer(index)) return;
    // Only figures on the chosen layer keep their selection.
    for (const auto& figure : FFigures)
        if (figure->FLayer != FLayers[static_cast<std::size_t>(index)].get()) figure->Deselect();
    if (SelectedFigures().empty()) FHasSelection = false;
    for (const auto& layer : FLayers)
        layer->State = TLayerState::Hidden;
    FLayers[static_cast<std::size_t>(index)]->State = TLayerState::Visible;
    Refresh();
    SetUpdated(true);
}

void TDrawingDocument::MergeAllLayers() {
    // The history is cleared because figures change layer and the layers are freed.
    ClearUndoList();
    TLayer* base = FLayers.front().get();
    for (const auto& figure : FFigures)
        figure->FLayer = base;
    while (LayerCount() > 1)
        RemoveLayerAt(LayerCount() - 1);
    Refresh();
    SetUpdated(true);
}

void TDrawingDocument::MergeVisibleLayers() {
    int target = -1;
    // The target is the lowest-numbered visible layer; when none is visible, nothing changes and
    // the history is kept.
    for (int i = 0; i < LayerCount() && target < 0; ++i)
        if (FLayers[static_cast<std::size_t>(i)]->IsVisible()) target = i;
    if (target < 0) return;
    ClearUndoList();
    TLayer* targetLayer = FLayers[static_cast<std::size_t>(target)].get();
    for (const auto& figure : FFigures)
        if (figure->FLayer && figure->FLayer->IsVisible()) figure->FLayer = targetLayer;
    // Removing from the back keeps the numbers of the layers not yet visited valid.
    for (int i = LayerCount() - 1; i >= 0; --i) {
        const TLayer* layer = FLayers[static_cast<std::size_t>(i)].get();
        if (layer != targetLayer && layer->IsVisible()) RemoveLayerAt(i);
    }
    Refresh();
    SetUpdated(true);
}

QString TDrawingDocument::GetLayerName(int index) const {
    const TLayer* layer = LayerAt(index);
    // When LayerAt finds no layer for the number, the name is empty.
    return layer ? layer->Name() : QString();
}

TLayer* TDrawingDocument::GetLayerHandle(int index) const {
    return LayerAt(index);
}

bool TDrawingDocument::GetLayerVisible(int index) const {
    const TLayer* layer = LayerAt(index);
    // An index without a layer counts as not visible; GetLayerGrayed below does the same.
    return layer && layer->IsVisible();
}

bool TDrawingDocument::GetLayerGrayed(int index) const {
    const TLayer* layer = LayerAt(index);
    return layer && layer->IsGrayed();
}
