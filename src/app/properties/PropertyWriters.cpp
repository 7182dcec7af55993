// Typed values of the property rows read and written back: attributes the
// drawing has an editing operation for go through it (one undo step for the
// selection), everything else is changed in one modify step that the drawing
// keeps only when a figure changed.
#include "app/properties/PropertyAccess.h"
#include "app/properties/PropertyChoices.h"

#include "document/VXDrawing.h"
#include "model/dimensions/ArcDimLine.h"
#include "model/dimensions/DimLine.h"
#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/ModPoint.h"
#include "model/figures/Polyline.h"
#include "model/figures/Text.h"
#include "model/parser/Parser.h"
#include "model/parser/ParserErrors.h"
#include "model/pictures/BMPObject.h"
#include "model/pictures/MathGraph.h"
#include "platform/PictureLoader.h"

#include <cmath>

namespace {
constexpr int kMaxPenWidth = 100;

std::optional<PropertyAccess::TValue> PropNumber(std::optional<double> number) {
    if (!number) return std::nullopt;
    PropertyAccess::TValue value;
    value.Number = *number;
    return value;
}

// A point of a line or polyline set the way dragging its handle sets it.
void PropSetFreePoint(TFigure& figure, int index, const TDoublePoint& to) {
    const TDoublePoint from = figure.GetPoint(index);
    TModPoint handle;
    handle.X = from.X;
    handle.Y = from.Y;
    handle.Index = index;
    handle.Kind = dynamic_cast<TPolyline*>(&figure) ? TPolyline::kNodeHandle : HandleKind::LinePoint;
    handle.Figure = &figure;
    figure.ApplyDrag(&handle, 0, to.X, to.Y, nullptr);
}

void PropSetPointCoordinate(TFigure& figure, int index, bool x, double value) {
    if (index < 1 || index > figure.PointCount()) return;
    const TDoublePoint p = figure.GetPoint(index);
    const TDoublePoint to = x ? DoublePoint(value, p.Y) : DoublePoint(p.X, value);
    if (PropertyAccess::PointIsFree(figure))
        PropSetFreePoint(figure, index, to);
    else if (index == 1)
        figure.Move(to.X - p.X, to.Y - p.Y);
}

// The picture's box with a new width or height along its own sides.
void PropResizePicture(TFigure& figure, bool width, double size) {
    const TDoublePoint p1 = figure.GetPoint(1);
    const TDoublePoint p2 = figure.GetPoint(2);
    const TDoublePoint p4 = figure.GetPoint(4);
    auto scaled = [&p1, width](const TDoublePoint& p, double length) {
        const double current = std::hypot(p.X - p1.X, p.Y - p1.Y);
        if (current <= 0) return width ? DoublePoint(p1.X + length, p1.Y) : DoublePoint(p1.X, p1.Y - length);
        return DoublePoint(p1.X + (p.X - p1.X) * length / current, p1.Y + (p.Y - p1.Y) * length / current);
    };
    const TDoublePoint q2 = width ? scaled(p2, size) : p2;
    const TDoublePoint q4 = width ? p4 : scaled(p4, size);
    figure.SetPoint(2, q2);
    figure.SetPoint(4, q4);
    figure.SetPoint(3, DoublePoint(q2.X + q4.X - p1.X, q2.Y + q4.Y - p1.Y));
    figure.FChanged = true;
}

void PropSetDimensionText(TFigure& figure, const QString& text) {
    auto apply = [&text](auto& dimension) {
        dimension.FAutoText = text.isEmpty();
        if (!text.isEmpty()) dimension.FLabel = text;
        dimension.FChanged = true;
    };
    if (auto* straight = dynamic_cast<TDimLine*>(&figure)) apply(*straight);
    if (auto* angle = dynamic_cast<TArcDimLine*>(&figure)) apply(*angle);
}

// One figure takes the value of a row that no editing operation of the drawing covers.
void PropWriteFigure(TFigure& figure, const TPropertyRow& row, const PropertyAccess::TValue& value,
                     TVXDrawing& drawing) {
    switch (row.Id) {
    case TPropertyId::Name: figure.SetName(value.Text); break;
    case TPropertyId::Layer: figure.FLayer = drawing.GetLayerHandle(value.Index); break;
    case TPropertyId::PointX:
    case TPropertyId::PointY: PropSetPointCoordinate(figure, row.Point, row.Id == TPropertyId::PointX, value.Number); break;
    case TPropertyId::Radius:
        figure.FRadius = value.Number;
        if (auto* arc = dynamic_cast<TRoundArc*>(&figure)) arc->UpdateArcPoints();
        break;
    case TPropertyId::StartAngle:
    case TPropertyId::EndAngle:
        if (auto* arc = dynamic_cast<TRoundArc*>(&figure)) {
            const bool start = row.Id == TPropertyId::StartAngle;
            arc->SetArcAngles(start ? value.Number : arc->StartAngle(), start ? arc->EndAngle() : value.Number);
        }
        break;
    case TPropertyId::Text: figure.SetFontAttribute(6, value.Text, false, 0, 0); break;
    case TPropertyId::PictureFile:
        if (auto* bitmap = dynamic_cast<TBMPObject*>(&figure)) bitmap->ReplaceFromFile(value.Text);
        break;
    case TPropertyId::PictureWidth:
    case TPropertyId::PictureHeight: PropResizePicture(figure, row.Id == TPropertyId::PictureWidth, value.Number); break;
    case TPropertyId::Formula:
        if (auto* graph = dynamic_cast<TMathGraph*>(&figure)) graph->SetExpression(value.Text);
        break;
    case TPropertyId::DimensionText: PropSetDimensionText(figure, value.Text); break;
    default: return;
    }
    figure.FreeRegion();
    if (figure.FSelected) figure.RefreshHandles();
    figure.Modified();
}

QString PropPositiveMessage(TPropertyId id) {
    switch (id) {
    case TPropertyId::Radius: return QStringLiteral("Der Radius muss größer als 0 sein.");
    case TPropertyId::FontSize: return QStringLiteral("Die Größe muss größer als 0 sein.");
    case TPropertyId::PictureWidth: return QStringLiteral("Die Bildbreite muss größer als 0 sein.");
    case TPropertyId::PictureHeight: return QStringLiteral("Die Bildhöhe muss größer als 0 sein.");
    default: return QString();
    }
}
} // namespace

namespace PropertyAccess {

std::optional<TValue> Parse(const TPropertyRow& row, const QString& text, const TContext& context,
                            const std::vector<TFigure*>& figures, QString& error) {
    TValue value;
    value.Text = text;
    switch (row.Kind) {
    case TPropertyKind::ReadOnly: error = QStringLiteral("Dieser Wert kann nicht geändert werden."); return std::nullopt;
    case TPropertyKind::Choice:
        value.Index = static_cast<int>(row.Choices.indexOf(text));
        if (value.Index < 0) {
            error = QStringLiteral("„%1“ ist keine der angebotenen Möglichkeiten.").arg(text);
            return std::nullopt;
        }
        return value;
    case TPropertyKind::Color: {
        const std::optional<TColor> color = PropertyChoices::ParseColor(text, error);
        if (!color) return std::nullopt;
        value.Color = *color;
        return value;
    }
    case TPropertyKind::Integer: {
        const std::optional<double> number = TPropertyUnits::ParseNumber(text, error);
        if (!number) return std::nullopt;
        if (*number != std::floor(*number) || *number < 1 || *number > kMaxPenWidth) {
            error = QStringLiteral("Erwartet wird eine ganze Zahl von 1 bis %1.").arg(kMaxPenWidth);
            return std::nullopt;
        }
        value.Index = static_cast<int>(*number);
        return value;
    }
    case TPropertyKind::Angle: return PropNumber(TPropertyUnits::ParseAngle(text, error));
    case TPropertyKind::Length: {
        std::optional<TValue> length = PropNumber(context.Units.ParseLength(text, error));
        if (!length) return std::nullopt;
        const QString positive = PropPositiveMessage(row.Id);
        if (!positive.isEmpty() && !(length->Number > 0)) {
            error = positive;
            return std::nullopt;
        }
        return length;
    }
    case TPropertyKind::Text:
    case TPropertyKind::FontName: break;
    }
    // Texts.
    const QString trimmed = text.trimmed();
    switch (row.Id) {
    case TPropertyId::Name:
        if (trimmed.isEmpty()) {
            error = QStringLiteral("Der Name darf nicht leer sein.");
            return std::nullopt;
        }
        if (context.Drawing.IsNameUsed(trimmed, figures.empty() ? nullptr : figures.front())) {
            error = QStringLiteral("Der Name „%1“ ist schon vergeben.").arg(trimmed);
            return std::nullopt;
        }
        value.Text = trimmed;
        return value;
    case TPropertyId::FontName:
        if (trimmed.isEmpty()) {
            error = QStringLiteral("Es ist keine Schrift angegeben.");
            return std::nullopt;
        }
        value.Text = trimmed;
        return value;
    case TPropertyId::PictureFile:
        if (PictureLoader::LoadFile(trimmed).Image.isNull()) {
            error = QStringLiteral("„%1“ ist keine lesbare Bilddatei.").arg(trimmed);
            return std::nullopt;
        }
        value.Text = trimmed;
        return value;
    case TPropertyId::Formula:
        try {
            TParser parser;
            parser.SetExpression(trimmed.toLatin1().toStdString());
        } catch (const EMathParserError& failure) {
            error = QStringLiteral("Die Formel ist fehlerhaft: %1").arg(QString::fromLatin1(failure.what()));
            return std::nullopt;
        }
        value.Text = trimmed;
        return value;
    default: return value;
    }
}

bool Write(const TPropertyRow& row, const TValue& value, const std::vector<TFigure*>& figures, TContext& context) {
    TVXDrawing& drawing = context.Drawing;
    switch (row.Id) {
    // The drawing's own attribute operations: one step for the selection.
    case TPropertyId::PenColor: drawing.ModifyPenColor(value.Color); break;
    case TPropertyId::PenStyle: drawing.ModifyPenStyle(static_cast<TPenStyle>(value.Index)); break;
    case TPropertyId::PenWidth: drawing.ModifyPenWidth(value.Index); break;
    case TPropertyId::BrushColor: drawing.ModifyBrushColor(value.Color); break;
    case TPropertyId::BrushStyle: drawing.ModifyBrushStyle(static_cast<TBrushStyle>(value.Index)); break;
    case TPropertyId::LineEnds: drawing.ModifyRowStyle(static_cast<TRowStyle>(value.Index)); break;
    case TPropertyId::ArcStyle: drawing.ArrangeArcStyleOfSelection(static_cast<TArcStyle>(value.Index)); break;
    case TPropertyId::FontName: drawing.ModifyFontName(value.Text); break;
    case TPropertyId::FontSize: drawing.ModifyFontSize(value.Number); break;
    default: {
        const bool changed = drawing.ModifyFiguresIfChanged(figures, [&] {
            for (TFigure* figure : figures) PropWriteFigure(*figure, row, value, drawing);
        });
        if (changed) drawing.RefreshSelection();
        drawing.Refresh();
        return changed;
    }
    }
    // The model only writes a value the figures do not share yet.
    drawing.SetUpdated(true);
    drawing.RefreshSelection();
    drawing.Refresh();
    return true;
}

} // namespace PropertyAccess
