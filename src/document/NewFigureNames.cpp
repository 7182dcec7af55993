// Names for figures that operations add to the drawing (copies, offsets,
// arrays, Bézier forms, pieces): plug-ins and macros find figures by name, so
// a copy must not answer to its source's name. Figures coming back through
// undo and redo, and figures read from files, keep theirs.
#include "document/DrawingDocument.h"

#include "model/figures/Group.h"

namespace {

// The stem of a fresh name: the class name without its leading T, or the
// block's name, as new figures are named.
QString NameStem(const TFigure& figure) {
    if (const auto* block = dynamic_cast<const TBlock*>(&figure)) return block->BlockName();
    return figure.FClassName.mid(1);
}

template <typename TUsed> void GiveFreeName(TFigure& figure, const TUsed& used) {
    if (!used(figure.FName, &figure)) return;
    const QString stem = NameStem(figure);
    // The figure's own handle makes a fresh name unless an address was reused.
    const QString own = stem + QString::number(figure.FHandle);
    if (!used(own, &figure)) {
        figure.SetName(own);
        return;
    }
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!used(candidate, &figure)) {
            figure.SetName(candidate);
            return;
        }
    }
}

void CollectMemberNames(const TFigureGrp& group, QSet<TNoCaseKey>& names) {
    for (int i = 0; i < group.Count(); ++i) {
        const TFigure* member = group.Member(i);
        names.insert(TNoCaseKey{member->FName});
        if (const auto* inner = dynamic_cast<const TFigureGrp*>(member)) CollectMemberNames(*inner, names);
    }
}

} // namespace

void TDrawingDocument::GatherMemberNames() {
    if (FMemberNames && FMemberNames->ListVersion == FListVersion && FMemberNames->Removals == FRemovals)
        return;
    FMemberNames = TMemberNames{};
    FMemberNames->ListVersion = FListVersion;
    FMemberNames->Removals = FRemovals;
    for (const auto& figure : FFigures)
        if (const auto* group = dynamic_cast<const TFigureGrp*>(figure.get()))
            CollectMemberNames(*group, FMemberNames->Names);
}

void TDrawingDocument::NameNewFigure(TFigure& figure) {
    auto* group = dynamic_cast<TFigureGrp*>(&figure);
    const bool hasMembers = group && group->Count() > 0;
    // The names inside groups are gathered only for a new group; while one
    // operation runs they are gathered once.
    if (hasMembers) GatherMemberNames();
    const bool withMembers =
        FMemberNames && FMemberNames->ListVersion == FListVersion && FMemberNames->Removals == FRemovals;
    const auto used = [this, withMembers](const QString& name, const TFigure* self) {
        return IsNameUsed(name, self) || (withMembers && FMemberNames->Names.contains(TNoCaseKey{name}));
    };
    GiveFreeName(figure, used);
    if (hasMembers) {
        // Members are named one after the other, each name taken at once.
        const std::function<void(TFigureGrp&)> nameMembers = [&](TFigureGrp& owner) {
            for (int i = 0; i < owner.Count(); ++i) {
                TFigure* member = owner.Member(i);
                const auto memberUsed = [&](const QString& name, const TFigure*) {
                    return IsNameUsed(name, nullptr) || FMemberNames->Names.contains(TNoCaseKey{name}) ||
                           figure.FName.compare(name, Qt::CaseInsensitive) == 0;
                };
                GiveFreeName(*member, memberUsed);
                FMemberNames->Names.insert(TNoCaseKey{member->FName});
                if (auto* inner = dynamic_cast<TFigureGrp*>(member)) nameMembers(*inner);
            }
        };
        nameMembers(*group);
    }
    // Outside an operation nothing tells when the names change next.
    if (FBusy == 0) FMemberNames.reset();
}
