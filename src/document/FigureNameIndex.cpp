/*
 * Keeps a case-insensitive count of figure names, so a name can be checked without scanning the
 * figures. FKeys records the name each figure was counted under, so Remove and Renamed take off
 * that stored name even after FName has changed. After Invalidate, Add does nothing until Clear
 * makes the index valid again.
 */
#include "document/FigureNameIndex.h"

#include "model/figures/DrawObjects.h"

namespace {
bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

// A name has an entry only while its count is positive; a negative delta for a name that has no
// entry is ignored.
void TFigureNameIndex::Count(const QString& name, int delta) {
    const TNoCaseKey key{name};
    auto it = FCounts.find(key);
    if (it == FCounts.end()) {
        if (delta > 0) FCounts.insert(key, delta);
        return;
    }
    *it += delta;
    if (*it <= 0) FCounts.erase(it);
}

void TFigureNameIndex::Add(const TFigure* figure) {
    if (!FValid || !figure || FKeys.contains(figure)) return;
    FKeys.insert(figure, figure->FName);
    Count(figure->FName, 1);
}

void TFigureNameIndex::Remove(const TFigure* figure) {
    const auto it = FKeys.find(figure);
    if (it == FKeys.end()) return;
    Count(*it, -1);
    FKeys.erase(it);
}

void TFigureNameIndex::Renamed(const TFigure* figure) {
    const auto it = FKeys.find(figure);
    if (it == FKeys.end() || *it == figure->FName) return;
    Count(*it, -1);
    *it = figure->FName;
    Count(figure->FName, 1);
}

// If "Door" is counted twice and except is one of those figures, the count drops to 1, so the name
// is still in use.
bool TFigureNameIndex::IsUsed(const QString& name, const TFigure* except) const {
    int count = FCounts.value(TNoCaseKey{name}, 0);
    if (except) {
        const auto it = FKeys.constFind(except);
        if (it != FKeys.cend() && SameName(*it, name)) --count;
    }
    return count > 0;
}

void TFigureNameIndex::Clear() {
    FCounts.clear();
    FKeys.clear();
    FValid = true;
}

void TFigureNameIndex::Invalidate() {
    FCounts.clear();
    FKeys.clear();
    FValid = false;
}
