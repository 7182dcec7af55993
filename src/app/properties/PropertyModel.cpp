/*
 * Computes the panel's rows from the current selection and writes edits back. Read gathers the
 * selected figures still in the drawing and asks PropertyAccess for each property in
 * PropertyOrder. It keeps a row only when every figure has that property, marking it differing
 * when the values are not equal, and adds point rows for figures with equal point counts. Apply
 * parses the typed text against those same figures, writes it, and reads again so the rows show
 * what was stored. Units and the figure count reach PropertyAccess in a context built for each
 * call.
 */
#include "app/properties/PropertyModel.h"

#include "app/properties/PropertyAccess.h"
#include "document/VXDrawing.h"
#include "model/pictures/BMPObject.h"

#include <algorithm>

namespace {
// The selected figures still in the drawing.
std::vector<TFigure*> PropSelectedFigures(TVXDrawing& drawing) {
    // The selection is brought up to date first. Figures no longer found in the drawing are then
    // filtered out before any property is read.
    drawing.EnsureSelectionCurrent();
    std::vector<TFigure*> figures;
    for (TFigure* figure : drawing.Selection())
        if (drawing.IndexOfFigure(figure) >= 0) figures.push_back(figure);
    return figures;
}

// The row with the value the figures share; none when one of them lacks the property.
std::optional<TPropertyRow> PropCommonRow(TPropertyId id, int point, const std::vector<TFigure*>& figures,
                                          const PropertyAccess::TContext& context) {
    std::optional<QString> common;
    bool differs = false;
    for (const TFigure* figure : figures) {
        const std::optional<QString> value = PropertyAccess::Read(id, point, *figure, context);
        // One figure without the property removes the row for the whole selection.
        if (!value) return std::nullopt;
        if (!common)
            common = value;
        else if (*common != *value)
            differs = true;
    }
    // An empty figure list also ends here, with no row.
    if (!common) return std::nullopt;
    TPropertyRow row = PropertyAccess::Describe(id, point, context);
    row.Differs = differs;
    // Two figures with values "1" and "2" give Differs true and an empty Value, which the fields
    // show as a placeholder.
    row.Value = differs ? QString() : *common;
    return row;
}
} // namespace

TPropertyUnits TPropertyModel::Units() const {
    return TPropertyUnits(FDrawing.RulerSystem() == TRulerSystem::rsWhitworth);
}

void TPropertyModel::Read() {
    FRows.clear();
    const std::vector<TFigure*> figures = PropSelectedFigures(FDrawing);
    // Set before the early return, so an empty selection reports 0 and leaves no rows.
    FSelectedCount = static_cast<int>(figures.size());
    if (figures.empty()) return;
    const PropertyAccess::TContext context{FDrawing, Units(), FSelectedCount};
    for (TPropertyId id : PropertyAccess::PropertyOrder()) {
        std::optional<TPropertyRow> row = PropCommonRow(id, 0, figures, context);
        if (!row) continue;
        // Only a raster picture takes another file.
        if (id == TPropertyId::PictureFile &&
            !std::all_of(figures.begin(), figures.end(),
                         [](const TFigure* f) { return dynamic_cast<const TBMPObject*>(f) != nullptr; }))
            row->Kind = TPropertyKind::ReadOnly;
        FRows.push_back(std::move(*row));
    }
    // The points, when every figure has as many.
    const int count = figures.front()->PointCount();
    // Point rows need the same positive count on every figure, so a 4-point and a 5-point figure
    // together get none.
    if (count <= 0 || !std::all_of(figures.begin(), figures.end(),
                                   [count](const TFigure* f) { return f->PointCount() == count; }))
        return;
    const bool allFree = std::all_of(figures.begin(), figures.end(),
                                     [](const TFigure* f) { return PropertyAccess::PointIsFree(*f); });
    // With 120 points, rows are made for points 1 to 50, followed by one read-only summary row
    // whose value is 120.
    for (int point = 1; point <= std::min(count, kMaxPointRows); ++point)
        for (TPropertyId id : {TPropertyId::PointX, TPropertyId::PointY}) {
            std::optional<TPropertyRow> row = PropCommonRow(id, point, figures, context);
            if (!row) continue;
            // Point 1 of any figure moves it; the other points are derived
            // unless the figure is a line or polyline.
            if (point > 1 && !allFree) row->Kind = TPropertyKind::ReadOnly;
            FRows.push_back(std::move(*row));
        }
    if (count > kMaxPointRows) {
        // The summary reuses the PointX description at point 0, so Find(PointX) with the default
        // point returns it.
        TPropertyRow more = PropertyAccess::Describe(TPropertyId::PointX, 0, context);
        more.Kind = TPropertyKind::ReadOnly;
        more.Label = QStringLiteral("Punkte gesamt");
        more.Unit.clear();
        more.Value = QString::number(count);
        FRows.push_back(std::move(more));
    }
}

// Linear search, in which the first row with this id and point wins.
const TPropertyRow* TPropertyModel::Find(TPropertyId id, int point) const {
    for (const TPropertyRow& row : FRows)
        if (row.Id == id && row.Point == point) return &row;
    return nullptr;
}

TPropertyResult TPropertyModel::Apply(const TPropertyRow& row, const QString& text) {
    TPropertyResult result;
    // The shared value typed again is no change (and no undo step).
    if (!row.Differs && text == row.Value) return result;
    const std::vector<TFigure*> figures = PropSelectedFigures(FDrawing);
    if (figures.empty()) return result;
    PropertyAccess::TContext context{FDrawing, Units(), static_cast<int>(figures.size())};
    QString error;
    const std::optional<PropertyAccess::TValue> value = PropertyAccess::Parse(row, text, context, figures, error);
    if (!value) {
        // The error is prefixed with the row's label, and the selection is not read again, so the
        // rows stay as they were.
        result.Error = row.Label + QStringLiteral(": ") + error + QStringLiteral(" Der alte Wert bleibt.");
        return result;
    }
    result.Changed = PropertyAccess::Write(row, *value, figures, context);
    // Read clears and refills FRows, so any pointer or reference into Rows() taken before Apply is
    // invalid afterwards.
    Read();
    return result;
}
