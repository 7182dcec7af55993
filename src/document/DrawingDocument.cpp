/*
 * Holds the figures of a drawing in z-order and controls how they enter and leave that list. It
 * also answers the queries figures make of their document and stores the custom byte streams of
 * the drawing and of each figure. ListInsert and ListTake are the only code paths that touch
 * FFigures, and they keep FListed matching it. TakeFigure first releases the figure's selection,
 * bindings and joins. DisposeFigure then frees the figure at once, or parks it in FGraveyard while
 * any busy guard opened by Fire is alive. FRemovals counts removals, so hit tests recheck
 * ownership only when a handler actually removed something.
 */
#include "document/DrawingDocument.h"

#include "document/PrintJob.h"
#include "model/figures/FigureClass.h"
#include "model/figures/FigureEngine.h"
#include "model/pictures/WMFObject.h"

#include <algorithm>
#include <cstring>

// FEngine is built in the initialiser list because the base layer created below receives the
// engine pointer.
TDrawingDocument::TDrawingDocument() : FEngine(std::make_unique<TVXDrawEngine>()) {
    RegisterDocumentClasses();
    FLayers.push_back(std::make_unique<TLayer>(QStringLiteral("Base Layer"), FEngine.get()));
    KeepLayerCopiesCurrent();
    FPatterns = BuiltInPatterns();
    // The metafile picture's pop-up item imports through the drawing that holds it.
    SetMetafileImportHook(&TDrawingDocument::ImportMetafilePicture);
}

// The delete handler and undo recording are switched off first, so the teardown below neither asks
// handlers nor builds history steps.
TDrawingDocument::~TDrawingDocument() {
    OnBeforeDelete = nullptr;
    FRecordUndo = false;
    FSelection.clear();
    // Figures hand their handles back to this document while they go.
    FNames.Clear();
    // Figures are taken from the end, so each erase shifts nothing and FListed shrinks with
    // FFigures; each returned owner is destroyed at the end of its statement.
    while (!FFigures.empty())
        ListTake(FigureCount() - 1);
    FUndoList.clear();
    FHeld.clear();
    FGraveyard.clear();
    FLayers.clear();
    FPatterns.clear();
    FDrawingStream.reset();
}

// Only the outermost guard, the one that brings FBusy to zero, frees the parked figures and drops
// the member-name cache; nested Fire calls keep both alive.
TDrawingDocument::TBusyGuard::~TBusyGuard() {
    if (--FDrawing.FBusy > 0) return;
    FDrawing.FGraveyard.clear();
    FDrawing.FMemberNames.reset();
}

// --- the figure's view of the document ---

int TDrawingDocument::LayerCount() const {
    return static_cast<int>(FLayers.size());
}

TLayer* TDrawingDocument::LayerAt(int index) const {
    return ValidLayer(index) ? FLayers[index].get() : nullptr;
}

int TDrawingDocument::IndexOfLayer(const TLayer* layer) const {
    for (int i = 0; i < LayerCount(); ++i)
        if (FLayers[i].get() == layer) return i;
    return -1;
}

TFigureEngine* TDrawingDocument::Engine() const {
    return FEngine.get();
}

TModPoint* TDrawingDocument::AddHandle(std::unique_ptr<TModPoint> handle) {
    return FModPoints.Add(std::move(handle));
}

void TDrawingDocument::RemoveHandle(TModPoint* handle) {
    HandleRemoved(handle);
    FModPoints.Remove(handle);
}

int TDrawingDocument::NextSelectOrder() {
    return ++FSelectCounter;
}

void TDrawingDocument::SetHasSelection(bool value) {
    FHasSelection = value;
}

// FNames is mutable, so this const query may rebuild the index lazily from the figure list
// whenever it has been invalidated.
bool TDrawingDocument::IsNameUsed(const QString& name, const TFigure* except) const {
    if (!FNames.Valid()) FNames.Rebuild(FFigures);
    return FNames.IsUsed(name, except);
}

void TDrawingDocument::FigureRenamed(TFigure* figure) {
    FNames.Renamed(figure);
}

TFigureDefaults TDrawingDocument::Defaults() const {
    return FDefaults;
}

int TDrawingDocument::PatternCount() const {
    return static_cast<int>(FPatterns.size());
}

const TPattern* TDrawingDocument::PatternAt(int index) const {
    return index >= 0 && index < PatternCount() ? FPatterns[static_cast<std::size_t>(index)].get() : nullptr;
}

std::vector<TFigure*> TDrawingDocument::HitCandidates(double x, double y) {
    // Filled shapes are hit through the regions their last paint left.
    BeforeHitTest();
    std::vector<TFigure*> result;
    // Small drawings and drawings whose figures the application hit-tests
    // itself are searched figure by figure.
    const TFigureEngine* engine = Engine();
    // The index is skipped when a user hit test could hit outside a figure's bounds, since
    // bounds-based candidates would miss such hits.
    if (FigureCount() < kHitIndexMinFigures || (OnUserHitTest && !UserHitTestsStayInBounds) || !engine) {
        result.reserve(FFigures.size());
        // Walking in reverse puts the last-listed figure, which is the topmost, first.
        for (auto it = FFigures.rbegin(); it != FFigures.rend(); ++it) result.push_back(it->get());
        return result;
    }
    // Passing FListVersion lets the index tell whether the list changed since it was last built.
    FHitIndex.Update(FFigures, FListVersion);
    std::vector<int> indexes;
    FHitIndex.Candidates(x, y, engine->LengthToDevice(1.0), indexes);
    result.reserve(indexes.size());
    for (int i : indexes) result.push_back(FFigures[static_cast<std::size_t>(i)].get());
    return result;
}

TFigure* TDrawingDocument::FigureAt(double x, double y, const TFigure* except) {
    // HitTest may run user handlers that remove figures. Comparing this snapshot with FRemovals
    // keeps the ownership check cheap while nothing was removed.
    const std::uint64_t removals = FRemovals;
    for (TFigure* figure : HitCandidates(x, y)) {
        if (!StillOwned(figure, removals)) continue;
        if (figure == except || (figure->FLayer && !figure->FLayer->IsVisible())) continue;
        // The figure is checked again after HitTest because a handler run during the test may have
        // removed it.
        if (figure->HitTest(x, y) && StillOwned(figure, removals)) return figure;
    }
    return nullptr;
}

void TDrawingDocument::FigureModified(TFigure* figure) {
    Fire(OnFigureModify, this, figure);
}

void TDrawingDocument::FigureEdit(TFigure* figure) {
    Fire(OnFigureEdit, this, figure);
}

bool TDrawingDocument::UserDraw(TFigure* figure, const QString& customName, TFigureEngine& engine, bool grayed) {
    bool drawed = false;
    // If no handler is assigned, Fire returns at once and drawed stays false.
    Fire(OnUserDraw, this, customName, engine, figure, grayed, drawed);
    return drawed;
}

std::optional<bool> TDrawingDocument::UserHitTest(TFigure* figure, const QString& customName, double x, double y) {
    bool test = false;
    bool tested = false;
    Fire(OnUserHitTest, this, customName, figure, x, y, test, tested);
    // Returning nullopt means no handler claimed the test, either because there is no handler or
    // because it left tested false.
    if (tested) return test;
    return std::nullopt;
}

// --- figures ---

TFigure* TDrawingDocument::GetFigure(int index) const {
    return index >= 0 && index < FigureCount() ? FFigures[static_cast<std::size_t>(index)].get() : nullptr;
}

int TDrawingDocument::IndexOfFigure(const TFigure* figure) const {
    // FListed is consulted before figure->FListIndex is read, so a pointer to a freed figure is
    // never dereferenced.
    if (!figure || !FListed.contains(figure)) return -1;
    // The figure is alive: it is searched outwards from where it was last
    // found, since insertions and removals move figures only a little.
    const int count = FigureCount();
    // FListIndex is only a hint. For example, a figure cached at 7 that now sits at 5 is found at
    // distance 2 on the below side, and the cache is updated to 5.
    const int hint = std::clamp(figure->FListIndex, 0, count - 1);
    for (int distance = 0; distance < count; ++distance) {
        const int above = hint + distance;
        const int below = hint - distance;
        // The search stops once both directions have run past the list ends.
        if (above >= count && below < 0) break;
        if (above < count && FFigures[static_cast<std::size_t>(above)].get() == figure) {
            figure->FListIndex = above;
            return above;
        }
        if (below >= 0 && FFigures[static_cast<std::size_t>(below)].get() == figure) {
            figure->FListIndex = below;
            return below;
        }
    }
    return -1;
}

void TDrawingDocument::ListInsert(int index, std::unique_ptr<TFigure> figure) {
    // An out-of-range index appends. With 3 figures, an index of -1 or 5 both give position 3.
    const int at = index < 0 || index >= FigureCount() ? FigureCount() : index;
    figure->FListIndex = at;
    FListed.insert(figure.get());
    FFigures.insert(FFigures.begin() + at, std::move(figure));
}

// The index must be valid; there is no bounds check here.
std::unique_ptr<TFigure> TDrawingDocument::ListTake(int index) {
    std::unique_ptr<TFigure> owner = std::move(FFigures[static_cast<std::size_t>(index)]);
    FFigures.erase(FFigures.begin() + index);
    FListed.erase(owner.get());
    return owner;
}

bool TDrawingDocument::StillOwned(const TFigure* figure, std::uint64_t removals) const {
    // If FRemovals has not moved since the snapshot, nothing has left the list, so the full search
    // is skipped.
    return removals == FRemovals || IndexOfFigure(figure) >= 0;
}

TFigure* TDrawingDocument::AddFigure(std::unique_ptr<TFigure> figure, bool select, TInsertReason reason, TUndoStep undo) {
    if (!figure) return nullptr;
    TFigure* added = figure.get();
    FNames.Add(added);
    ListInsert(-1, std::move(figure)); // appended figures reach the hit index without a rebuild
    if (select) {
        added->Select();
        FHasSelection = true;
    }
    Fire(OnObjectInserted, this, reason);
    SetUpdated(true);
    if (undo.Record && IndexOfFigure(added) >= 0) RecordInsert(added, undo.Chain);
    return added;
}

std::unique_ptr<TFigure> TDrawingDocument::TakeFigure(TFigure* figure) {
    const int index = IndexOfFigure(figure);
    if (index < 0) return nullptr;
    figure->Deselect();
    std::erase(FSelection, figure);
    // No figure may stay bound to one that leaves the drawing.
    figure->Unbound();
    // The loop iterates over a copy, so it does not depend on whether SetJoin1 or SetJoin2 edit
    // FJoinedLines.
    const std::vector<TFigure*> joined = figure->FJoinedLines;
    for (TFigure* line : joined) {
        if (line->FJoin1 == figure) line->SetJoin1(nullptr);
        if (line->FJoin2 == figure) line->SetJoin2(nullptr);
    }
    FNames.Remove(figure);
    // The list version is bumped so the hit index rebuilds. FRemovals is raised after the take, so
    // StillOwned callers switch to the full check.
    ++FListVersion;
    std::unique_ptr<TFigure> owner = ListTake(index);
    ++FRemovals;
    return owner;
}

void TDrawingDocument::DisposeFigure(std::unique_ptr<TFigure> figure) {
    if (!figure) return;
    // KeepClipFigureAlive runs before any freeing, so a step that still needs this figure's clip
    // figure keeps it.
    KeepClipFigureAlive(figure.get());
    // While an event handler is running, the figure is parked and freed only when the outermost
    // busy guard ends.
    if (FBusy > 0)
        FGraveyard.push_back(std::move(figure));
    else
        figure.reset();
}

bool TDrawingDocument::ReplaceFigure(TFigure* old, std::unique_ptr<TFigure> replacement) {
    const int index = IndexOfFigure(old);
    if (index < 0 || !replacement) return false;
    // The replacement takes the old figure's list index and selected state.
    const bool selected = old->FSelected;
    std::unique_ptr<TUndoAction> step = BeginUndoStep(TUndoKind::Replace);
    std::unique_ptr<TFigure> owner = Unlist(old, step ? &step->Joins : nullptr);
    owner->FDeleted = true;
    owner->FUndoIndex = index;
    if (step) {
        // The step keeps the replaced figure (its caller may still be running on it).
        StepHoldExtra(*step, old);
        HoldOrDispose(std::move(owner));
    } else {
        // With no step recording, the replaced figure is kept in FReplaced until the document is
        // destroyed rather than freed here.
        FReplaced.push_back(std::move(owner));
    }
    TFigure* added = replacement.get();
    FNames.Add(added);
    // Unlike an append, an insertion in the middle shifts indexes, so the list version must grow.
    ++FListVersion;
    ListInsert(index, std::move(replacement));
    if (selected) added->Select();
    if (step) {
        StepHold(*step, added);
        AddUndoAction(std::move(step));
    }
    SetUpdated(true);
    return true;
}

void TDrawingDocument::DeleteFigure(TFigure* figure) {
    if (IndexOfFigure(figure) < 0) return;
    // Steps of the history that still refer to it keep it alive.
    RemoveForUndo(figure, nullptr);
    SetUpdated(true);
}

std::vector<TFigure*> TDrawingDocument::SelectedFigures() const {
    std::vector<TFigure*> result;
    for (const auto& figure : FFigures)
        if (figure->FSelected) result.push_back(figure.get());
    return result;
}

std::vector<TFigure*> TDrawingDocument::FiguresOnLayer(const TLayer* layer) const {
    std::vector<TFigure*> result;
    for (const auto& figure : FFigures)
        if (figure->FLayer == layer) result.push_back(figure.get());
    return result;
}

// --- custom data ---

std::optional<QByteArray> TDrawingDocument::GetCustomStream() const {
    if (!FDrawingStream) return std::nullopt;
    const auto& bytes = FDrawingStream->Data();
    // The stream's bytes are returned as a new QByteArray; a stream with no bytes yields an empty
    // array rather than nullopt.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

void TDrawingDocument::SetCustomStream(int size, const void* source) {
    // A non-positive size or a null source removes the stream instead of storing an empty one.
    if (size <= 0 || !source) {
        FDrawingStream.reset();
        return;
    }
    FDrawingStream = std::make_unique<TMemoryStream>(source, static_cast<std::size_t>(size));
}

std::optional<QByteArray> TDrawingDocument::GetFigureCustomStream(const TFigure* figure) const {
    if (!figure || !figure->FCustomStream) return std::nullopt;
    const auto& bytes = figure->FCustomStream->Data();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

void TDrawingDocument::SetFigureCustomStream(TFigure* figure, int size, const void* source) {
    if (!figure) return;
    if (size <= 0 || !source)
        figure->FCustomStream.reset();
    else
        figure->FCustomStream = std::make_unique<TMemoryStream>(source, static_cast<std::size_t>(size));
}

void TDrawingDocument::SetActiveLayer(int value) {
    // An out-of-range layer number is ignored and the active layer stays as it was.
    if (value >= 0 && value < LayerCount()) FActiveLayer = value;
}

void TDrawingDocument::Refresh() {
    // The selection list is rebuilt first so that SelectionChanged reports the current selection.
    RefreshSelection();
    SelectionChanged();
}
