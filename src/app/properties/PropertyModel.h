#pragma once
// The rows of the property panel, without widgets: Read() takes what the
// selected figures of the drawing share (a value they differ in is shown as
// differing), Apply() writes a typed value back into every selected figure as
// one undo step of the drawing's own editing operations. A value that cannot
// be taken changes nothing and says why in German.

#include "app/properties/PropertyRow.h"
#include "app/properties/PropertyUnits.h"

#include <vector>

class TVXDrawing;

struct TPropertyResult {
    // The drawing changed (one undo step was added where it records).
    bool Changed = false;
    // Why the value was not taken; empty when it was (or nothing was to do).
    QString Error;
};

class TPropertyModel {
public:
    explicit TPropertyModel(TVXDrawing& drawing) : FDrawing(drawing) {}

    // Reads the current selection.
    void Read();
    const std::vector<TPropertyRow>& Rows() const { return FRows; }
    // The row of a property (and point), or none.
    const TPropertyRow* Find(TPropertyId id, int point = 0) const;
    int SelectedCount() const { return FSelectedCount; }
    TPropertyUnits Units() const;

    // Writes `text` into the row's property of the selected figures, then
    // reads the selection again. Text equal to the shared value changes nothing.
    TPropertyResult Apply(const TPropertyRow& row, const QString& text);

    // At most this many points of a figure get rows of their own.
    static constexpr int kMaxPointRows = 50;

private:
    TVXDrawing& FDrawing;
    std::vector<TPropertyRow> FRows;
    int FSelectedCount = 0;
};
