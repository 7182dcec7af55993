// The undo history of the drawing: recording steps, keeping the figures they
// need alive out of the drawing, and discarding steps.
#include "document/DrawingDocument.h"

#include <unordered_set>

#include "model/figures/Group.h"
#include "model/figures/LiveFigures.h"
#include "model/figures/Polyline.h"
#include "model/figures/Text.h"
#include "model/io/TaggedStream.h"

#include <algorithm>

// Returns null when recording is off; callers in this file check for null and then record nothing.
std::unique_ptr<TUndoAction> TDrawingDocument::BeginUndoStep(TUndoKind kind) const {
    if (!RecordUndo()) return nullptr;
    return std::make_unique<TUndoAction>(kind);
}

// Each hold raises the figure's FUndoRefs; ReleaseHeld lowers it, and a held figure is freed only
// once its count reaches zero.
void TDrawingDocument::StepHold(TUndoAction& step, TFigure* figure) {
    step.Figures.push_back(figure);
    ++figure->FUndoRefs;
}

// Same hold as StepHold but kept in Extra, the second figure list that the Group, Ungroup and
// Replace steps use.
void TDrawingDocument::StepHoldExtra(TUndoAction& step, TFigure* figure) {
    step.Extra.push_back(figure);
    ++figure->FUndoRefs;
}

std::unique_ptr<TFigure> TDrawingDocument::Unlist(TFigure* figure, std::vector<TUndoJoin>* joins) {
    if (IndexOfFigure(figure) < 0) return nullptr;
    // Joins are recorded in both directions, this figure's own ends and every line whose end is
    // joined to it, each with end number 1 or 2, so RestoreJoins can reconnect them later.
    if (joins) {
        if (figure->FJoin1) joins->push_back({figure, figure->FJoin1, 1});
        if (figure->FJoin2) joins->push_back({figure, figure->FJoin2, 2});
        for (TFigure* line : figure->FJoinedLines) {
            if (line->FJoin1 == figure) joins->push_back({line, figure, 1});
            if (line->FJoin2 == figure) joins->push_back({line, figure, 2});
        }
    }
    return TakeFigure(figure);
}

// Marks the figure deleted; while any step holds it, FHeld owns it keyed by its address so
// RelistHeld can find it, otherwise it is freed at once.
void TDrawingDocument::HoldOrDispose(std::unique_ptr<TFigure> figure) {
    if (!figure) return;
    figure->FDeleted = true;
    if (figure->FUndoRefs > 0) {
        TFigure* key = figure.get();
        FHeld[key] = std::move(figure);
    } else {
        DisposeFigure(std::move(figure));
    }
}

void TDrawingDocument::RemoveForUndo(TFigure* figure, TUndoAction* step) {
    const int index = IndexOfFigure(figure);
    if (index < 0) return;
    std::unique_ptr<TFigure> owner = Unlist(figure, step ? &step->Joins : nullptr);
    owner->FDeleted = true;
    // The index at removal time is kept so undoing the delete can put the figure back in the same
    // place.
    owner->FUndoIndex = index;
    // StepHold runs before HoldOrDispose so the raised count makes the figure held rather than
    // freed.
    if (step) StepHold(*step, figure);
    // Without a step, older steps may still refer to it.
    HoldOrDispose(std::move(owner));
}

TFigure* TDrawingDocument::AppendFigure(std::unique_ptr<TFigure> figure, bool select) {
    TFigure* added = figure.get();
    added->FDeleted = false;
    // Unlike Relist, a newly appended figure is named first and then goes to the end of the list
    // (index −1).
    NameNewFigure(*added);
    FNames.Add(added);
    ListInsert(-1, std::move(figure));
    if (select) {
        added->Select();
        FHasSelection = true;
    }
    SetUpdated(true);
    return added;
}

TFigure* TDrawingDocument::Relist(std::unique_ptr<TFigure> figure, int index, bool select) {
    TFigure* added = figure.get();
    added->FDeleted = false;
    FNames.Add(added);
    // Relist keeps the figure's existing name and bumps FListVersion; it brings back figures that
    // were in the drawing before.
    ++FListVersion;
    ListInsert(index, std::move(figure));
    if (select) {
        added->Select();
        FHasSelection = true;
    }
    SetUpdated(true);
    return added;
}

TFigure* TDrawingDocument::RelistHeld(TFigure* figure, int index, bool select) {
    const auto it = FHeld.find(figure);
    // A figure not in FHeld gives null and nothing is inserted.
    if (it == FHeld.end()) return nullptr;
    std::unique_ptr<TFigure> owner = std::move(it->second);
    FHeld.erase(it);
    return Relist(std::move(owner), index, select);
}

void TDrawingDocument::ReleaseHeld(std::span<TFigure* const> figures) {
    // A figure that replaced itself meanwhile (a group's circle scaled
    // unevenly becomes an ellipse) is gone: a step may still name it.
    std::vector<TFigure*> alive;
    alive.reserve(figures.size());
    for (TFigure* figure : figures)
        if (LiveFigures::Contains(figure)) alive.push_back(figure);
    // Every count goes down before anything is freed: freeing a picture frees
    // the figure it is clipped to, which may be on the same list.
    for (TFigure* figure : alive) --figure->FUndoRefs;
    for (TFigure* figure : alive) {
        const auto it = FHeld.find(figure); // no look into figures that may be gone
        // Figures another step still holds, or that are not in FHeld, are skipped.
        if (it == FHeld.end() || it->first->FUndoRefs > 0) continue;
        std::unique_ptr<TFigure> owner = std::move(it->second);
        FHeld.erase(it);
        DisposeFigure(std::move(owner));
    }
}

void TDrawingDocument::RestoreJoins(TUndoAction& step) {
    // Only joins whose both figures are back in the drawing are renewed.
    for (const TUndoJoin& join : step.Joins) {
        if (IndexOfFigure(join.Line) < 0 || IndexOfFigure(join.Target) < 0) continue;
        if (join.End == 1)
            join.Line->SetJoin1(join.Target);
        else
            join.Line->SetJoin2(join.Target);
    }
    // The joins are cleared once applied; the next Unlist on this step records them anew.
    step.Joins.clear();
}

void TDrawingDocument::Regroup(TFigureGrp& group, std::span<TFigure* const> members, TUndoAction& step) {
    for (TFigure* member : members) {
        // Members are taken out of the drawing one at a time, their joins added to the step, and
        // moved into the group; a member no longer in the drawing is skipped.
        std::unique_ptr<TFigure> owner = Unlist(member, &step.Joins);
        if (owner) group.Add(std::move(owner));
    }
    group.SetUngrouped(false);
    group.RecalcBounds();
    // The group returns to the list index it had when taken out, selected.
    RelistHeld(&group, group.FUndoIndex, true);
}

void TDrawingDocument::MoveFigureTo(TFigure* figure, int index) {
    const int from = IndexOfFigure(figure);
    if (from < 0) return;
    // FigureCount is at least 1 here because the figure was found, so the clamp range is valid.
    // Example: with 5 figures, index 9 becomes 4.
    index = std::clamp(index, 0, FigureCount() - 1);
    if (from == index) return;
    // Taking the figure out first shifts later figures down, so index is its final position.
    ListInsert(index, ListTake(from));
    ++FListVersion;
}

namespace {
// The layout flags of a figure and its members, depth first.
void CollectChanged(const TFigure* figure, std::vector<bool>& flags) {
    // Pre-order: the figure's flag, then each member's in member order, recursing into nested
    // groups; ApplyChanged walks the same order.
    flags.push_back(figure->FChanged);
    if (const auto* group = dynamic_cast<const TFigureGrp*>(figure))
        for (int i = 0; i < group->Count(); ++i) CollectChanged(group->Member(i), flags);
}

void ApplyChanged(TFigure* figure, const std::vector<bool>& flags, std::size_t& next) {
    // Past the end of flags the figure keeps its flag, but next still advances so later figures
    // stay aligned; an empty vector changes nothing.
    if (next < flags.size()) figure->FChanged = flags[next];
    ++next;
    if (auto* group = dynamic_cast<TFigureGrp*>(figure))
        for (int i = 0; i < group->Count(); ++i) ApplyChanged(group->Member(i), flags, next);
}

// A group's corners are a cache of its members' box. Reading a record works
// them out again from the members, while the record holds them as they were
// (they may lag behind a member's last-bit change): they are put back as
// recorded, for member groups too.
void RestoreGroupCorners(TFigure* figure, const std::vector<std::uint8_t>& record) {
    auto* group = dynamic_cast<TFigureGrp*>(figure);
    if (!group) return;
    constexpr std::uint8_t kTagPoints = 152;
    constexpr std::uint8_t kTagMember = 150;
    TMemoryStream stream(record);
    ReadStr(stream); // class name
    ReadStr(stream); // figure name
    TTaggedItem item;
    std::vector<TDoublePoint> corners;
    std::vector<std::vector<std::uint8_t>> members;
    // Only the first points blob is read, and member blobs count only after it, so member-tagged
    // blobs before it are ignored.
    bool pointsRead = false;
    while (ReadTaggedItem(stream, item)) {
        if (item.Kind != TTagPayload::Blob) continue;
        if (item.Tag == kTagPoints && !pointsRead) {
            pointsRead = true;
            TMemoryStream points(item.Data);
            // Points are pairs of doubles, 16 bytes each; trailing bytes short of a pair are
            // ignored. A 64-byte blob gives four corners.
            while (points.Position() + 16 <= points.Size()) {
                const double x = points.ReadDouble();
                const double y = points.ReadDouble();
                corners.push_back(DoublePoint(x, y));
            }
        } else if (item.Tag == kTagMember && pointsRead) {
            members.push_back(item.Data);
        }
    }
    // At most four corners are set, as points 1 to 4.
    for (std::size_t i = 0; i < corners.size() && i < 4; ++i) group->SetPoint(static_cast<int>(i) + 1, corners[i]);
    // Member records are matched to members by position, and the recursion restores nested groups'
    // corners as well.
    for (std::size_t i = 0; i < members.size() && static_cast<int>(i) < group->Count(); ++i)
        RestoreGroupCorners(group->Member(static_cast<int>(i)), members[i]);
}

// A record leaves out what is at its default (flags that are off, no Bézier
// segments, no fill picture, no dimensions): a figure read again starts from
// the defaults, and so do the members of a group.
void ResetForReload(TFigure* figure) {
    figure->RemoveDimensions();
    figure->FCustomStream.reset();
    figure->FFillBitmapBytes.clear();
    figure->FFillBitmap = QImage();
    if (auto* text = dynamic_cast<TText*>(figure)) {
        text->FFont.Bold = false;
        text->FFont.Italic = false;
        text->FFont.Underline = false;
        text->FFont.StrikeOut = false;
        text->FOutline = false;
    }
    if (auto* polyline = dynamic_cast<TPolyline*>(figure)) {
        polyline->AllStraight();
        polyline->SetPattern(nullptr);
        polyline->ClearSegmentDimensions();
    }
    if (auto* group = dynamic_cast<TFigureGrp*>(figure)) {
        group->SetCombined(false);
        for (int i = 0; i < group->Count(); ++i) ResetForReload(group->Member(i));
    }
}

std::vector<bool> ChangedFlags(const TFigure* figure) {
    std::vector<bool> flags;
    CollectChanged(figure, flags);
    return flags;
}
} // namespace

void TDrawingDocument::ReloadFigure(TFigure* figure, const std::vector<std::uint8_t>& record,
                              const std::vector<bool>& changed) {
    if (!figure || record.empty()) return;
    TMemoryStream stream(record);
    ReadStr(stream); // the class name: the figure keeps its class
    auto* group = dynamic_cast<TFigureGrp*>(figure);
    // Reload mode is set before loading and cleared on both the normal and the exception path.
    if (group) group->SetReloadMode(true);
    // The selected state is read before the reset and the load, and handles are refreshed
    // afterwards only if it was set.
    const bool selected = figure->FSelected;
    figure->FLoading = true;
    ResetForReload(figure);
    try {
        figure->LoadBase(stream);
    } catch (...) {
        figure->FLoading = false;
        if (group) group->SetReloadMode(false);
        throw;
    }
    // Dimensions are rebuilt from the loaded flag, since ResetForReload removed them.
    if (figure->FHasDimensions) figure->CreateDimensions();
    figure->FLoading = false;
    if (group) {
        group->SetReloadMode(false);
        // Corners are put back after reload mode ends, overriding the box the load worked out.
        RestoreGroupCorners(group, record);
    }
    // A figure that was laid out when its record was taken holds its laid-out
    // box in the record; laying it out again could change what it writes.
    std::size_t next = 0;
    ApplyChanged(figure, changed, next);
    figure->FreeRegion();
    if (selected) figure->RefreshHandles();
}

// --- steps ---

std::vector<TFigure*> TDrawingDocument::StepFigures(TUndoAction& step) {
    // Figures is moved out, then both lists are cleared (a moved-from vector is not guaranteed
    // empty), so a second call on the same step returns nothing and its holds cannot be released
    // twice.
    std::vector<TFigure*> figures = std::move(step.Figures);
    figures.insert(figures.end(), step.Extra.begin(), step.Extra.end());
    step.Figures.clear();
    step.Extra.clear();
    return figures;
}

void TDrawingDocument::DiscardStep(TUndoAction& step) {
    const std::vector<TFigure*> figures = StepFigures(step);
    // Releases this step's holds; figures no other step holds are freed.
    ReleaseHeld(figures);
}

void TDrawingDocument::AddUndoAction(std::unique_ptr<TUndoAction> step) {
    // A step that holds no figure changed nothing and is dropped, unless its
    // operation always makes one step.
    if (!step || (!step->KeepEmpty && step->Figures.empty() && step->Extra.empty())) return;
    // A new step starts a new branch: the undone steps go, oldest first.
    while (FUndoPos > 0) {
        // Index 0 is the newest step and the first FUndoPos entries are the undone ones. Example:
        // with FUndoPos 2, entry 1 and then entry 0 are discarded.
        --FUndoPos;
        std::unique_ptr<TUndoAction> gone = std::move(FUndoList[static_cast<std::size_t>(FUndoPos)]);
        FUndoList.erase(FUndoList.begin() + FUndoPos);
        DiscardStep(*gone);
    }
// GCC 12 at -O3 sees a null dereference inside vector::insert of a
// unique_ptr that cannot happen (the step is checked above).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
    FUndoList.insert(FUndoList.begin(), std::move(step));
#pragma GCC diagnostic pop
    // The new step sits at the front with nothing undone; trimming then drops the oldest steps
    // past the limit.
    FUndoPos = 0;
    TrimUndoHistory();
}

void TDrawingDocument::TrimUndoHistory() {
    // A limit of zero or below means no limit; inside RunAsOneStep no trimming happens, so a batch
    // is not cut before its chain bits are set.
    if (FUndoCount <= 0 || FKeepHistory) return;
    while (UndoStepCount() > FUndoCount) {
        // Chained steps leave together: the oldest unit is the oldest step
        // plus every newer step that redo chains to it.
        std::size_t unit = 1;
        while (unit < FUndoList.size() && (FUndoList[FUndoList.size() - unit]->Chain & 2) != 0) ++unit;
        if (unit >= FUndoList.size()) break; // the newest unit always stays
        for (std::size_t i = 0; i < unit; ++i) {
            std::unique_ptr<TUndoAction> gone = std::move(FUndoList.back());
            FUndoList.pop_back();
            DiscardStep(*gone);
        }
    }
}

void TDrawingDocument::ClearUndoList() {
    // The list is moved out first so it is already empty while its steps are released.
    TUndoList steps = std::move(FUndoList);
    FUndoList.clear();
    FUndoPos = 0;
    std::vector<TFigure*> figures;
    // Reverse iteration gathers figures from the oldest step to the newest, since index 0 is the
    // newest.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        std::vector<TFigure*> more = StepFigures(**it);
        figures.insert(figures.end(), more.begin(), more.end());
    }
    ReleaseHeld(figures);
    // Whatever no step holds any more is freed.
    std::vector<std::unique_ptr<TFigure>> unheld;
    for (auto it = FHeld.begin(); it != FHeld.end();) {
        if (it->first->FUndoRefs <= 0) {
            unheld.push_back(std::move(it->second));
            it = FHeld.erase(it);
        } else {
            ++it;
        }
    }
    // Figures are disposed only after the walk over FHeld has finished.
    for (std::unique_ptr<TFigure>& owner : unheld) DisposeFigure(std::move(owner));
}

std::unique_ptr<TUndoAction> TDrawingDocument::ModifyStepFor(const std::vector<TFigure*>& figures) {
    std::unique_ptr<TUndoAction> step = BeginUndoStep(TUndoKind::Modify);
    if (!step) return nullptr;
    std::vector<TFigure*> all;
    // taken records each figure once, so a figure listed twice, or a line joined to several listed
    // figures, is saved a single time.
    std::unordered_set<const TFigure*> taken;
    all.reserve(figures.size());
    taken.reserve(figures.size());
    for (TFigure* figure : figures) {
        if (taken.insert(figure).second) all.push_back(figure);
        // Lines bound to the figure move their ends with it.
        for (TFigure* line : figure->FJoinedLines)
            if (taken.insert(line).second) all.push_back(line);
    }
    // Figures, Before and BeforeChanged are filled in the same order, so entry i of each refers to
    // the same figure; UndoStep relies on that.
    for (TFigure* figure : all) {
        TMemoryStream stream;
        figure->SaveToStream(stream);
        StepHold(*step, figure);
        step->Before.push_back(stream.TakeData());
        step->BeforeChanged.push_back(ChangedFlags(figure));
    }
    return step;
}

void TDrawingDocument::RecordModify(TFigure* figure) {
    if (!RecordUndo()) return;
    std::vector<TFigure*> figures;
    if (figure)
        figures.push_back(figure);
    else
        figures = SelectedFigures();
    // KeptStep makes the step stay even when it holds no figure, so an empty selection still
    // yields one step.
    AddUndoAction(KeptStep(ModifyStepFor(figures)));
}

void TDrawingDocument::RunAsOneStep(const std::function<void()>& work) {
    // With recording off, or inside another RunAsOneStep, work just runs, so nested batches fold
    // into the outer one.
    if (!RecordUndo() || FKeepHistory) {
        work();
        return;
    }
    std::unordered_set<const TFigure*> before;
    before.reserve(static_cast<std::size_t>(FigureCount()));
    for (int i = 0; i < FigureCount(); ++i) before.insert(GetFigure(i));
    // Number of done steps before the work. Example: 5 steps with 2 undone gives 3; if work adds 2
    // steps, the 2 undone ones are discarded, the list holds 5 with none undone, and added is 2.
    const int doneBefore = UndoStepCount() - FUndoPos;
    // FKeepHistory holds off trimming while work runs and marks nested calls.
    FKeepHistory = true;
    try {
        work();
    } catch (...) {
        FKeepHistory = false;
        throw;
    }
    // Figures made by operations that record nothing.
    for (int i = 0; i < FigureCount(); ++i) {
        TFigure* figure = GetFigure(i);
        // A new figure that no step holds gets its own insert step, so undoing the batch removes
        // it too.
        if (figure->FUndoRefs == 0 && !before.count(figure)) RecordInsert(figure, 0);
    }
    const int added = UndoStepCount() - FUndoPos - doneBefore;
    // Index 0 is the newest. Example with 3 added: entry 0 gets bit 1, entry 1 bits 1 and 2, entry
    // 2 bit 2; undo starts at 0 and follows bit 1 down to 2, redo starts at 2 and follows bit 2 up
    // to 0.
    for (int i = 0; i < added; ++i) {
        TUndoAction& step = *FUndoList[static_cast<std::size_t>(i)];
        if (i + 1 < added) step.Chain |= 1; // undone with the older steps of the batch
        if (i > 0) step.Chain |= 2;         // redone with the newer ones
    }
    FKeepHistory = false;
    // Trimming runs only now, once the chain bits let it drop the batch as one unit.
    TrimUndoHistory();
}

std::unique_ptr<TUndoAction> TDrawingDocument::KeptStep(std::unique_ptr<TUndoAction> step) {
    if (step) step->KeepEmpty = true;
    return step;
}

void TDrawingDocument::RecordInsert(TFigure* figure, int chain) {
    std::unique_ptr<TUndoAction> step = BeginUndoStep(TUndoKind::Insert);
    // A null figure records nothing.
    if (!step || !figure) return;
    StepHold(*step, figure);
    step->Chain = chain;
    AddUndoAction(std::move(step));
}

void TDrawingDocument::UndoStep(TUndoAction& step) {
    switch (step.ActionKind) {
    case TUndoKind::Modify: {
        // After is captured on the first undo only, from the figures as they stand then, so redo
        // returns them to the state just before that undo.
        if (step.After.empty()) {
            for (TFigure* figure : step.Figures) {
                TMemoryStream stream;
                figure->SaveToStream(stream);
                step.After.push_back(stream.TakeData());
                step.AfterChanged.push_back(ChangedFlags(figure));
            }
        }
        // Only figures with a record are reloaded; one without changed flags gets an empty list
        // and keeps its own flags.
        for (std::size_t i = 0; i < step.Figures.size() && i < step.Before.size(); ++i)
            ReloadFigure(step.Figures[i], step.Before[i], i < step.BeforeChanged.size() ? step.BeforeChanged[i] : std::vector<bool>{});
        break;
    }
    case TUndoKind::Insert:
        // Taken out newest first; the step's hold keeps each figure in FHeld for redo.
        for (auto it = step.Figures.rbegin(); it != step.Figures.rend(); ++it) {
            std::unique_ptr<TFigure> owner = Unlist(*it, &step.Joins);
            HoldOrDispose(std::move(owner));
        }
        break;
    case TUndoKind::Delete:
        // Put back in reverse removal order at the index each had when removed. Example: from A B
        // C, A is taken at 0 and then C at 1; undo puts C at 1 (B C) and then A at 0 (A B C).
        for (auto it = step.Figures.rbegin(); it != step.Figures.rend(); ++it)
            RelistHeld(*it, (*it)->FUndoIndex, true);
        RestoreJoins(step);
        break;
    case TUndoKind::Order:
        // Moves are undone in reverse of redo's forward order, so each figure's old position is
        // restored after the later ones.
        for (std::size_t i = step.Figures.size(); i-- > 0;)
            if (i < step.OldIndexes.size()) MoveFigureTo(step.Figures[i], step.OldIndexes[i]);
        break;
    case TUndoKind::Group:
        // Extra: the members in list order; OldIndexes: where each stood.
        for (TFigure* figure : step.Figures) {
            auto* group = dynamic_cast<TFigureGrp*>(figure);
            const int index = IndexOfFigure(group);
            if (!group || index < 0) continue;
            // The group is taken out and its index kept so redo can return it to the same place.
            std::unique_ptr<TFigure> owner = Unlist(group, &step.Joins);
            owner->FUndoIndex = index;
            group->Ungroup();
            std::vector<std::unique_ptr<TFigure>> members = group->TakeMembers();
            for (std::unique_ptr<TFigure>& member : members) {
                if (!member) continue;
                // A member's old index is found through its position in Extra; a member missing
                // from Extra is added and held there, and with no old index at that position it
                // goes to the end (−1).
                const auto at = std::find(step.Extra.begin(), step.Extra.end(), member.get());
                const std::size_t k = static_cast<std::size_t>(at - step.Extra.begin());
                if (at == step.Extra.end()) StepHoldExtra(step, member.get());
                Relist(std::move(member), k < step.OldIndexes.size() ? step.OldIndexes[k] : -1, true);
            }
            // The emptied group stays in FHeld for redo while the step holds it.
            HoldOrDispose(std::move(owner));
        }
        RestoreJoins(step);
        break;
    case TUndoKind::Ungroup:
        // Members are kept per group in Extra, in group order, behind the
        // group's member count in OldIndexes.
        {
            // All groups' members lie end to end in Extra; walking groups from last to first,
            // first steps back by each count. Example: counts 2 and 3 over 5 members give members
            // 2 to 4 to the second group and 0 to 1 to the first.
            std::size_t first = step.Extra.size();
            for (std::size_t g = step.Figures.size(); g-- > 0;) {
                auto* group = dynamic_cast<TFigureGrp*>(step.Figures[g]);
                const std::size_t count = g < step.OldIndexes.size() ? static_cast<std::size_t>(step.OldIndexes[g]) : 0;
                first -= count;
                // A group not held is skipped only after its count is subtracted, keeping the
                // other groups' ranges right.
                if (!group || FHeld.find(group) == FHeld.end()) continue;
                Regroup(*group, std::span<TFigure* const>(step.Extra).subspan(first, count), step);
            }
        }
        RestoreJoins(step);
        break;
    case TUndoKind::Replace:
        // Undoing a replace takes out the replacements in Figures and brings back the replaced
        // figures from Extra at their stored indexes.
        for (auto it = step.Figures.rbegin(); it != step.Figures.rend(); ++it)
            HoldOrDispose(Unlist(*it, &step.Joins));
        for (auto it = step.Extra.rbegin(); it != step.Extra.rend(); ++it)
            RelistHeld(*it, (*it)->FUndoIndex, true);
        RestoreJoins(step);
        break;
    case TUndoKind::Clip:
        ClipStepTake(step, true);
        break;
    case TUndoKind::Unclip:
        ClipStepPut(step);
        break;
    }
}

void TDrawingDocument::RedoStep(TUndoAction& step) {
    switch (step.ActionKind) {
    case TUndoKind::Modify:
        // Reloads the records captured by the first undo of this step.
        for (std::size_t i = 0; i < step.Figures.size() && i < step.After.size(); ++i)
            ReloadFigure(step.Figures[i], step.After[i], i < step.AfterChanged.size() ? step.AfterChanged[i] : std::vector<bool>{});
        break;
    case TUndoKind::Insert:
        // Re-inserted figures go to the end of the list.
        for (TFigure* figure : step.Figures) RelistHeld(figure, -1, true);
        RestoreJoins(step);
        break;
    case TUndoKind::Delete:
        for (TFigure* figure : step.Figures) {
            const int index = IndexOfFigure(figure);
            // Figures already out of the drawing are skipped; each one removed keeps its current
            // index for the next undo.
            if (index < 0) continue;
            std::unique_ptr<TFigure> owner = Unlist(figure, &step.Joins);
            owner->FUndoIndex = index;
            HoldOrDispose(std::move(owner));
        }
        break;
    case TUndoKind::Order:
        for (std::size_t i = 0; i < step.Figures.size() && i < step.NewIndexes.size(); ++i)
            MoveFigureTo(step.Figures[i], step.NewIndexes[i]);
        break;
    case TUndoKind::Group:
        for (TFigure* figure : step.Figures) {
            auto* group = dynamic_cast<TFigureGrp*>(figure);
            if (!group || FHeld.find(group) == FHeld.end()) continue;
            // Members' current indexes are stored before regrouping so the next undo puts them
            // back where they stand now.
            step.OldIndexes.assign(step.Extra.size(), -1);
            for (std::size_t k = 0; k < step.Extra.size(); ++k) step.OldIndexes[k] = IndexOfFigure(step.Extra[k]);
            Regroup(*group, step.Extra, step);
        }
        RestoreJoins(step);
        break;
    case TUndoKind::Ungroup: {
        for (std::size_t g = 0; g < step.Figures.size(); ++g) {
            auto* group = dynamic_cast<TFigureGrp*>(step.Figures[g]);
            const int index = IndexOfFigure(group);
            if (!group || index < 0) continue;
            std::unique_ptr<TFigure> owner = Unlist(group, &step.Joins);
            owner->FUndoIndex = index;
            group->Ungroup();
            std::vector<std::unique_ptr<TFigure>> members = group->TakeMembers();
            // Members take consecutive places starting at the group's old index, or go to the end
            // when Mode is 1.
            int at = index;
            for (std::unique_ptr<TFigure>& member : members)
                if (member) Relist(std::move(member), step.Mode == 1 ? -1 : at++, true);
            HoldOrDispose(std::move(owner));
        }
        RestoreJoins(step);
        break;
    }
    case TUndoKind::Replace:
        for (TFigure* figure : step.Figures) RelistHeld(figure, -1, true);
        for (TFigure* figure : step.Extra) {
            const int index = IndexOfFigure(figure);
            if (index < 0) continue;
            std::unique_ptr<TFigure> owner = Unlist(figure, &step.Joins);
            owner->FUndoIndex = index;
            HoldOrDispose(std::move(owner));
        }
        RestoreJoins(step);
        break;
    case TUndoKind::Clip:
        ClipStepPut(step);
        break;
    case TUndoKind::Unclip:
        ClipStepTake(step, false);
        break;
    }
}

void TDrawingDocument::UnDo() {
    BeforeHistoryStep();
    // When OnCustomUndo is set it takes over, told false for undo and true for redo, and the
    // history here is left untouched.
    if (OnCustomUndo) {
        Fire(OnCustomUndo, this, false);
        return;
    }
    if (FUndoPos >= UndoStepCount()) return;
    Fire(OnBeforeUndo, this);
    {
        TBusyGuard guard(*this);
        for (;;) {
            TUndoAction& step = *FUndoList[static_cast<std::size_t>(FUndoPos)];
            UndoStep(step);
            ++FUndoPos;
            // Undo continues to older steps while the step just undone has bit 1 set, stopping
            // after the oldest step.
            if ((step.Chain & 1) == 0 || FUndoPos >= UndoStepCount()) break;
        }
        FHasSelection = !SelectedFigures().empty();
        // Figures no longer in the drawing leave FSelection before it is read again.
        std::erase_if(FSelection, [this](TFigure* f) { return IndexOfFigure(f) < 0; });
        SetUpdated(true);
    }
    // OnAfterUndo fires before the selection is rebuilt and the view refreshed.
    Fire(OnAfterUndo, this);
    RefreshSelection();
    Refresh();
}

void TDrawingDocument::ReDo() {
    BeforeHistoryStep();
    if (OnCustomUndo) {
        Fire(OnCustomUndo, this, true);
        return;
    }
    // Nothing to redo when no step is undone.
    if (FUndoPos <= 0 || FUndoList.empty()) return;
    {
        TBusyGuard guard(*this);
        for (;;) {
            --FUndoPos;
            TUndoAction& step = *FUndoList[static_cast<std::size_t>(FUndoPos)];
            RedoStep(step);
            // Redo moves toward newer steps while bit 2 is set, ending at the newest.
            if ((step.Chain & 2) == 0 || FUndoPos <= 0) break;
        }
        FHasSelection = !SelectedFigures().empty();
        SetUpdated(true);
    }
    RefreshSelection();
    Refresh();
}
