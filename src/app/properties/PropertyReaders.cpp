// The values the property rows show, read figure by figure.
#include "app/properties/PropertyAccess.h"
#include "app/properties/PropertyChoices.h"

#include "document/VXDrawing.h"
#include "model/dimensions/ArcDimLine.h"
#include "model/dimensions/DimLine.h"
#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/Line.h"
#include "model/figures/Polyline.h"
#include "model/figures/Text.h"
#include "model/figures/Vertex.h"
#include "model/pictures/BMPObject.h"
#include "model/pictures/MathGraph.h"
#include "model/pictures/WMFObject.h"

#include <cmath>

namespace {
bool PropIsPicture(const TFigure& f) {
    return dynamic_cast<const TBMPObject*>(&f) || dynamic_cast<const TWMFObject*>(&f);
}
bool PropIsText(const TFigure& f) { return dynamic_cast<const TText*>(&f) != nullptr; }
bool PropIsDimension(const TFigure& f) {
    return dynamic_cast<const TDimLine*>(&f) || dynamic_cast<const TArcDimLine*>(&f);
}
// Pen style and width: whatever draws lines.
bool PropHasPenLines(const TFigure& f) { return !PropIsPicture(f) && !PropIsText(f); }
// Fill: the figures that enclose an area.
bool PropHasFill(const TFigure& f) {
    if (PropIsPicture(f) || PropIsText(f) || PropIsDimension(f) || dynamic_cast<const TVertex*>(&f)) return false;
    // A plain line encloses nothing; a polyline may be closed.
    return !dynamic_cast<const TLine*>(&f) || dynamic_cast<const TPolyline*>(&f);
}

double PropDistance(const TDoublePoint& a, const TDoublePoint& b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

std::optional<QString> PropIndexText(bool applies, int index, const QStringList& names) {
    if (!applies) return std::nullopt;
    return index >= 0 && index < names.size() ? names[index] : QString::number(index);
}
} // namespace

namespace PropertyAccess {

const std::vector<TPropertyId>& PropertyOrder() {
    static const std::vector<TPropertyId> order = {
        TPropertyId::ClassName,     TPropertyId::Name,         TPropertyId::Layer,       TPropertyId::PenColor,
        TPropertyId::PenStyle,      TPropertyId::PenWidth,     TPropertyId::BrushColor,  TPropertyId::BrushStyle,
        TPropertyId::LineEnds,      TPropertyId::Radius,       TPropertyId::StartAngle,  TPropertyId::EndAngle,
        TPropertyId::ArcStyle,      TPropertyId::Text,         TPropertyId::FontName,    TPropertyId::FontSize,
        TPropertyId::PictureFile,   TPropertyId::PicturePixels, TPropertyId::PictureWidth,
        TPropertyId::PictureHeight, TPropertyId::Formula,      TPropertyId::DimensionText,
    };
    return order;
}

bool PointIsFree(const TFigure& figure) {
    const auto kind = static_cast<TShapeKind>(figure.ShapeKind());
    return kind == TShapeKind::Line || kind == TShapeKind::PointList;
}

std::optional<QString> Read(TPropertyId id, int point, const TFigure& f, const TContext& context) {
    const TPropertyUnits& units = context.Units;
    const auto* arc = dynamic_cast<const TRoundArc*>(&f);
    const auto* text = dynamic_cast<const TText*>(&f);
    const auto* bitmap = dynamic_cast<const TBMPObject*>(&f);
    const auto* metafile = dynamic_cast<const TWMFObject*>(&f);
    switch (id) {
    case TPropertyId::ClassName: return PropertyChoices::ClassCaption(f);
    case TPropertyId::Name: return f.FName;
    case TPropertyId::Layer:
        return context.Drawing.GetLayerName(std::max(0, context.Drawing.IndexOfLayer(f.FLayer)));
    case TPropertyId::PenColor:
        if (PropIsPicture(f)) return std::nullopt;
        return PropertyChoices::ColorText(f.FPenColor);
    case TPropertyId::PenStyle:
        return PropIndexText(PropHasPenLines(f), static_cast<int>(f.PenStyle()), PropertyChoices::PenStyles());
    case TPropertyId::PenWidth:
        if (!PropHasPenLines(f)) return std::nullopt;
        return QString::number(f.FPenWidth);
    case TPropertyId::BrushColor:
        if (!PropHasFill(f)) return std::nullopt;
        return PropertyChoices::ColorText(f.FBrushColor);
    case TPropertyId::BrushStyle:
        return PropIndexText(PropHasFill(f), static_cast<int>(f.BrushStyle()), PropertyChoices::BrushStyles());
    case TPropertyId::LineEnds:
        return PropIndexText(dynamic_cast<const TLine*>(&f) != nullptr, static_cast<int>(f.RowStyle()),
                             PropertyChoices::LineEnds());
    case TPropertyId::PointX:
    case TPropertyId::PointY: {
        if (point < 1 || point > f.PointCount()) return std::nullopt;
        const TDoublePoint p = f.GetPoint(point);
        return units.FormatLength(id == TPropertyId::PointX ? p.X : p.Y);
    }
    case TPropertyId::Radius:
        if (!dynamic_cast<const TCircle*>(&f) && !dynamic_cast<const TArc*>(&f)) return std::nullopt;
        return units.FormatLength(std::abs(f.FRadius));
    case TPropertyId::StartAngle:
        if (!arc) return std::nullopt;
        return units.FormatAngle(arc->StartAngle());
    case TPropertyId::EndAngle:
        if (!arc) return std::nullopt;
        return units.FormatAngle(arc->EndAngle());
    case TPropertyId::ArcStyle:
        return PropIndexText(arc != nullptr && !dynamic_cast<const TArcDimLine*>(&f),
                             arc ? static_cast<int>(arc->ArcStyle()) : 0, PropertyChoices::ArcStyles());
    case TPropertyId::Text:
        if (!text) return std::nullopt;
        return text->FText;
    case TPropertyId::FontName:
        if (!text) return std::nullopt;
        return text->FFont.Name;
    case TPropertyId::FontSize:
        if (!text) return std::nullopt;
        return units.FormatLength(text->FHeight);
    case TPropertyId::PictureFile:
        if (bitmap) return bitmap->FileName();
        if (metafile) return metafile->FileName();
        return std::nullopt;
    case TPropertyId::PicturePixels:
        if (!bitmap) return std::nullopt;
        return QStringLiteral("%1 × %2").arg(bitmap->Bitmap().width()).arg(bitmap->Bitmap().height());
    case TPropertyId::PictureWidth:
        if (!bitmap && !metafile) return std::nullopt;
        return units.FormatLength(PropDistance(f.GetPoint(1), f.GetPoint(2)));
    case TPropertyId::PictureHeight:
        if (!bitmap && !metafile) return std::nullopt;
        return units.FormatLength(PropDistance(f.GetPoint(1), f.GetPoint(4)));
    case TPropertyId::Formula:
        if (const auto* graph = dynamic_cast<const TMathGraph*>(&f)) return graph->FExpression;
        return std::nullopt;
    case TPropertyId::DimensionText:
        if (const auto* dimension = dynamic_cast<const TDimLine*>(&f)) return dimension->DimensionText();
        if (const auto* angle = dynamic_cast<const TArcDimLine*>(&f)) return angle->DimensionText();
        return std::nullopt;
    }
    return std::nullopt;
}

TPropertyRow Describe(TPropertyId id, int point, const TContext& context) {
    TPropertyRow row;
    row.Id = id;
    row.Point = point;
    const QString length = context.Units.LengthUnit();
    auto set = [&row](const char* section, const char* label, TPropertyKind kind, QString unit = QString(),
                      QStringList choices = QStringList()) {
        row.Section = QString::fromUtf8(section);
        row.Label = QString::fromUtf8(label);
        row.Kind = kind;
        row.Unit = std::move(unit);
        row.Choices = std::move(choices);
    };
    switch (id) {
    case TPropertyId::ClassName: set("Allgemein", "Klasse", TPropertyKind::ReadOnly); break;
    case TPropertyId::Name:
        // Names are unique: several figures cannot take the same one.
        set("Allgemein", "Name", context.Selected == 1 ? TPropertyKind::Text : TPropertyKind::ReadOnly);
        break;
    case TPropertyId::Layer: {
        QStringList layers;
        for (int i = 0; i < context.Drawing.LayerCount(); ++i) layers << context.Drawing.GetLayerName(i);
        set("Allgemein", "Ebene", TPropertyKind::Choice, QString(), layers);
        break;
    }
    case TPropertyId::PenColor: set("Stift", "Stiftfarbe", TPropertyKind::Color); break;
    case TPropertyId::PenStyle:
        set("Stift", "Linienstil", TPropertyKind::Choice, QString(), PropertyChoices::PenStyles());
        break;
    case TPropertyId::PenWidth: set("Stift", "Linienbreite", TPropertyKind::Integer, QStringLiteral("Pixel")); break;
    case TPropertyId::BrushColor: set("Füllung", "Füllfarbe", TPropertyKind::Color); break;
    case TPropertyId::BrushStyle:
        set("Füllung", "Füllmuster", TPropertyKind::Choice, QString(), PropertyChoices::BrushStyles());
        break;
    case TPropertyId::LineEnds:
        set("Stift", "Linienenden", TPropertyKind::Choice, QString(), PropertyChoices::LineEnds());
        break;
    case TPropertyId::PointX:
    case TPropertyId::PointY:
        set("Punkte", "", TPropertyKind::Length, length);
        row.Label = QStringLiteral("P%1 %2").arg(point).arg(id == TPropertyId::PointX ? QLatin1Char('x')
                                                                                         : QLatin1Char('y'));
        break;
    case TPropertyId::Radius: set("Geometrie", "Radius", TPropertyKind::Length, length); break;
    case TPropertyId::StartAngle: set("Geometrie", "Startwinkel", TPropertyKind::Angle, QStringLiteral("°")); break;
    case TPropertyId::EndAngle: set("Geometrie", "Endwinkel", TPropertyKind::Angle, QStringLiteral("°")); break;
    case TPropertyId::ArcStyle:
        set("Geometrie", "Bogenart", TPropertyKind::Choice, QString(), PropertyChoices::ArcStyles());
        break;
    case TPropertyId::Text: set("Text", "Text", TPropertyKind::Text); break;
    case TPropertyId::FontName: set("Text", "Schrift", TPropertyKind::FontName); break;
    case TPropertyId::FontSize: set("Text", "Größe", TPropertyKind::Length, length); break;
    case TPropertyId::PictureFile: set("Bild", "Bilddatei", TPropertyKind::Text); break;
    case TPropertyId::PicturePixels:
        set("Bild", "Bildgröße", TPropertyKind::ReadOnly, QStringLiteral("Pixel"));
        break;
    case TPropertyId::PictureWidth: set("Bild", "Bildbreite", TPropertyKind::Length, length); break;
    case TPropertyId::PictureHeight: set("Bild", "Bildhöhe", TPropertyKind::Length, length); break;
    case TPropertyId::Formula: set("Funktion", "Formel", TPropertyKind::Text); break;
    case TPropertyId::DimensionText: set("Bemaßung", "Maßtext", TPropertyKind::Text); break;
    }
    return row;
}

} // namespace PropertyAccess
