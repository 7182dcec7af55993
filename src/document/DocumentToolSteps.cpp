// Operations of the interactive tools that the document records: moving the
// whole drawing, and edits that record a step only when they change something.
#include "document/DrawingDocument.h"

// A null figure returns false without running change, so nothing is recorded.
bool TDrawingDocument::ModifyFigureIfChanged(TFigure* figure, const std::function<void()>& change) {
    if (!figure) return false;
    return ModifyFiguresIfChanged({figure}, change);
}

bool TDrawingDocument::ModifyFiguresIfChanged(const std::vector<TFigure*>& figures, const std::function<void()>& change) {
    std::vector<TFigure*> listed;
    for (TFigure* figure : figures)
        if (figure && IndexOfFigure(figure) >= 0) listed.push_back(figure);
    if (listed.empty()) return false;
    std::vector<std::vector<std::uint8_t>> before;
    before.reserve(listed.size());
    for (TFigure* figure : listed) {
        TMemoryStream stream;
        figure->SaveToStream(stream);
        before.push_back(stream.TakeData());
    }
    // The step is built before change runs so its records hold the old state; with recording off
    // it is null.
    std::unique_ptr<TUndoAction> step = RecordUndo() ? ModifyStepFor(listed) : nullptr;
    {
        TBusyGuard guard(*this);
        change();
    }
    std::vector<TFigure*> changed;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // A figure that change removed from the drawing is not counted as changed.
        if (IndexOfFigure(listed[i]) < 0) continue;
        TMemoryStream after;
        listed[i]->SaveToStream(after);
        if (after.Data() != before[i]) changed.push_back(listed[i]);
    }
    if (!step) {
        if (!changed.empty()) SetUpdated(true);
        return !changed.empty();
    }
    if (changed.empty()) {
        // An unchanged step is discarded, releasing the hold it took on each figure.
        DiscardStep(*step);
        return false;
    }
    AddUndoAction(std::move(step));
    for (TFigure* figure : changed) figure->NoteChange();
    SetUpdated(true);
    return true;
}

void TDrawingDocument::MoveAll(double dx, double dy) {
    Fire(OnBeforeMoveAll, this, dx, dy);
    // OnBeforeMoveAll fires even for a zero move or an empty drawing; OnAfterMoveAll fires only
    // when figures actually move.
    if ((dx == 0 && dy == 0) || FFigures.empty()) return;
    std::vector<TFigure*> figures;
    figures.reserve(FFigures.size());
    for (const auto& figure : FFigures)
        figures.push_back(figure.get());
    // The step is taken before moving so it holds each figure's old record; with recording off
    // ModifyStepFor gives null and AddUndoAction ignores it.
    AddUndoAction(ModifyStepFor(figures));
    MoveFiguresBy(figures, dx, dy);
    Fire(OnAfterMoveAll, this, dx, dy);
}
