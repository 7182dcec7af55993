// Operations of the interactive tools that the document records: moving the
// whole drawing, and edits that record a step only when they change something.
#include "document/VXDrawing.h"

// Returns whether the figure's saved record differs after change. A step is prepared only while
// undo is recorded. It is discarded when nothing changed or the figure left the drawing, and added
// otherwise. Without recording, a real change still marks the document updated.
bool TVXDrawing::ModifyFigureIfChanged(TFigure* figure, const std::function<void()>& change) {
    if (!figure || IndexOfFigure(figure) < 0) return false;
    TMemoryStream before;
    figure->SaveToStream(before);
    std::unique_ptr<TUndoAction> step = RecordUndo() ? ModifyStepFor({figure}) : nullptr;
    {
        TBusyGuard guard(*this);
        change();
    }
    const bool owned = IndexOfFigure(figure) >= 0;
    bool changed = false;
    if (owned) {
        TMemoryStream after;
        figure->SaveToStream(after);
        changed = after.Data() != before.Data();
    }
    if (!step) {
        if (changed) SetUpdated(true);
        return changed;
    }
    if (!changed) {
        DiscardStep(*step);
        return false;
    }
    AddUndoAction(std::move(step));
    figure->NoteChange();
    SetUpdated(true);
    return true;
}

void TVXDrawing::MoveAll(double dx, double dy) {
    Fire(OnBeforeMoveAll, this, dx, dy);
    // The before-move handlers fire even when nothing moves; the after-move handlers fire only
    // after a real move.
    if ((dx == 0 && dy == 0) || FFigures.empty()) return;
    std::vector<TFigure*> figures;
    figures.reserve(FFigures.size());
    for (const auto& figure : FFigures)
        figures.push_back(figure.get());
    // The step records every figure before any of them moves.
    AddUndoAction(ModifyStepFor(figures));
    MoveFiguresBy(figures, dx, dy);
    Fire(OnAfterMoveAll, this, dx, dy);
}
