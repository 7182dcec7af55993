// The rows of the property panel without widgets: what the selection shares,
// each kind of field written back as one undo step that undo takes back, the
// German messages of values that are not taken, and the drawing's unit.
#include "app/properties/PropertyModel.h"
#include "document/VXDrawing.h"
#include "model/dimensions/LinearDimLines.h"
#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/Text.h"
#include "model/pictures/BMPObject.h"
#include "model/pictures/MathGraph.h"

#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace {

std::vector<std::uint8_t> PropModelRecord(const TFigure* figure) {
    TMemoryStream stream;
    figure->SaveToStream(stream);
    return stream.Data();
}

// The figure makers are public: the tables of cases below call them.
class PropertyModelTest : public ::testing::Test {
public:
    PropertyModelTest() : Model(Doc) {
        Doc.resize(640, 480);
        Doc.ReLocate();
    }

    TFigure* Circle(double cx, double cy, double r, TColor pen = 0x0000FF) {
        return reinterpret_cast<TFigure*>(Doc.DrawCircle(0, cx, cy, r, 2, 0, pen, 1, 0xFFFFFF, false));
    }
    TFigure* Line(double x1, double y1, double x2, double y2) {
        return reinterpret_cast<TFigure*>(Doc.Line(0, x1, y1, x2, y2, 1, 0, 0x0000FF, 0, false));
    }
    TFigure* Arc() {
        return reinterpret_cast<TFigure*>(
            Doc.Arc(0, 50, 50, 20, 0, std::numbers::pi / 2, 1, 0, 0, 1, 0xFFFFFF, 0, false));
    }
    TFigure* Text() {
        return reinterpret_cast<TFigure*>(Doc.TextOut(0, 20, 80, 0, 5, 0, QStringLiteral("Hallo"),
                                                      QStringLiteral("Arial"), 0, 0, false));
    }
    TFigure* Add(std::unique_ptr<TFigure> figure) {
        return Doc.AddFigure(std::move(figure), false, TInsertReason::irCreate, kNoUndoStep);
    }
    TFigure* Picture() {
        QImage pixels(40, 20, QImage::Format_RGB888);
        pixels.fill(Qt::blue);
        return Add(TBMPObject::CreateFromBitmap(pixels, &Doc, true, Doc.LayerAt(0), 10, 100));
    }
    TFigure* Graph() {
        return Add(TMathGraph::Create(1, 0, 0, 0xFFFFFF, 1, &Doc, true, Doc.LayerAt(0), 10, 10, 90, 60));
    }
    TFigure* Dimension() {
        std::unique_ptr<TFigure> dimension = NewFigure(THDimLine::StaticClass(), Doc.LayerAt(0), &Doc);
        dimension->SetPoint(1, DoublePoint(10, 10));
        dimension->SetPoint(2, DoublePoint(50, 10));
        dimension->SetPoint(3, DoublePoint(30, 20));
        return Add(std::move(dimension));
    }
    void Select(std::initializer_list<TFigure*> figures) {
        Doc.DeselectAll(0);
        for (TFigure* figure : figures) Doc.SelectFigure(figure);
        Doc.RefreshSelection();
        Model.Read();
    }
    // The row's shown value; fails when the row is missing.
    QString Shown(TPropertyId id, int point = 0) {
        const TPropertyRow* row = Model.Find(id, point);
        if (!row) {
            ADD_FAILURE() << "no row " << static_cast<int>(id) << " point " << point;
            return QStringLiteral("<none>");
        }
        return row->Differs ? DiffersText() : row->Value;
    }
    TPropertyResult Apply(TPropertyId id, const QString& text, int point = 0) {
        const TPropertyRow* row = Model.Find(id, point);
        if (!row) {
            ADD_FAILURE() << "no row " << static_cast<int>(id) << " point " << point;
            return {};
        }
        return Model.Apply(*row, text);
    }

    TVXDrawing Doc;
    TPropertyModel Model;
};

TEST_F(PropertyModelTest, ACircleShowsItsAttributesCentreAndRadiusInMillimetres) {
    TFigure* circle = Circle(30, 40, 12.5);
    Select({circle});
    EXPECT_EQ(Model.SelectedCount(), 1);
    QStringList labels;
    for (const TPropertyRow& row : Model.Rows()) labels << row.Label;
    EXPECT_EQ(labels, (QStringList{"Klasse", "Name", "Ebene", "Stiftfarbe", "Linienstil", "Linienbreite", "Füllfarbe",
                                   "Füllmuster", "Radius", "P1 x", "P1 y"}));
    EXPECT_EQ(Shown(TPropertyId::ClassName), QStringLiteral("Kreis (TCircle)"));
    EXPECT_EQ(Shown(TPropertyId::Name), circle->FName);
    EXPECT_EQ(Shown(TPropertyId::Layer), Doc.GetLayerName(0));
    EXPECT_EQ(Shown(TPropertyId::PenColor), QStringLiteral("#FF0000"));
    EXPECT_EQ(Shown(TPropertyId::PenStyle), QStringLiteral("durchgezogen"));
    EXPECT_EQ(Shown(TPropertyId::PenWidth), QStringLiteral("2"));
    EXPECT_EQ(Shown(TPropertyId::BrushColor), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(Shown(TPropertyId::BrushStyle), QStringLiteral("leer"));
    EXPECT_EQ(Shown(TPropertyId::Radius), QStringLiteral("12.50"));
    EXPECT_EQ(Shown(TPropertyId::PointX, 1), QStringLiteral("30.00"));
    EXPECT_EQ(Shown(TPropertyId::PointY, 1), QStringLiteral("40.00"));
    const TPropertyRow* radius = Model.Find(TPropertyId::Radius);
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->Unit, QStringLiteral("mm"));
    EXPECT_EQ(radius->Kind, TPropertyKind::Length);
    EXPECT_EQ(Model.Find(TPropertyId::ClassName)->Kind, TPropertyKind::ReadOnly);
    EXPECT_EQ(Model.Find(TPropertyId::Name)->Kind, TPropertyKind::Text);
}

TEST_F(PropertyModelTest, TextsLinesArcsPicturesPlotsAndDimensionsShowWhatTheirClassHas) {
    struct TClassCase {
        const char* Name;
        std::function<TFigure*(PropertyModelTest&)> Make;
        std::vector<std::pair<TPropertyId, QString>> Shows;
        std::vector<TPropertyId> Lacks;
    };
    const std::vector<TClassCase> cases = {
        {"text", [](PropertyModelTest& t) { return t.Text(); },
         {{TPropertyId::ClassName, "Text (TText)"}, {TPropertyId::Text, "Hallo"}, {TPropertyId::FontName, "Arial"},
          {TPropertyId::FontSize, "5.00"}, {TPropertyId::PenColor, "#000000"}},
         {TPropertyId::BrushColor, TPropertyId::Radius, TPropertyId::LineEnds, TPropertyId::PenWidth}},
        {"line", [](PropertyModelTest& t) { return t.Line(1, 2, 30.125, 4); },
         {{TPropertyId::ClassName, "Linie (TLine)"}, {TPropertyId::LineEnds, "keine"}},
         {TPropertyId::BrushColor, TPropertyId::Radius, TPropertyId::Text}},
        {"arc", [](PropertyModelTest& t) { return t.Arc(); },
         {{TPropertyId::Radius, "20.00"}, {TPropertyId::StartAngle, "0.00"}, {TPropertyId::EndAngle, "90.00"},
          {TPropertyId::ArcStyle, "offen"}},
         {TPropertyId::Text}},
        {"picture", [](PropertyModelTest& t) { return t.Picture(); },
         {{TPropertyId::PicturePixels, "40 × 20"}, {TPropertyId::PictureFile, ""}},
         {TPropertyId::PenColor, TPropertyId::BrushColor, TPropertyId::Radius}},
        {"plot", [](PropertyModelTest& t) { return t.Graph(); },
         {{TPropertyId::Formula, "Sin(x)"}, {TPropertyId::BrushStyle, "leer"}},
         {TPropertyId::Text}},
        {"dimension", [](PropertyModelTest& t) { return t.Dimension(); },
         {{TPropertyId::ClassName, "Maßlinie waagerecht (THDimLine)"}},
         {TPropertyId::BrushColor, TPropertyId::Formula}},
    };
    for (const TClassCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFigure* figure = c.Make(*this);
        ASSERT_NE(figure, nullptr);
        Select({figure});
        for (const auto& [id, value] : c.Shows) EXPECT_EQ(Shown(id), value) << static_cast<int>(id);
        for (TPropertyId id : c.Lacks) EXPECT_EQ(Model.Find(id), nullptr) << static_cast<int>(id);
    }
    // A line's second point has more decimals than the status bar shows: they are kept.
    Select({Doc.GetFigure(1)});
    EXPECT_EQ(Shown(TPropertyId::PointX, 2), QStringLiteral("30.125"));
    // A picture's size is its box in millimetres; its file cannot be typed
    // for a metafile, but for a raster picture it can.
    Select({Doc.GetFigure(3)});
    EXPECT_EQ(Model.Find(TPropertyId::PictureFile)->Kind, TPropertyKind::Text);
    EXPECT_GT(Shown(TPropertyId::PictureWidth).toDouble(), 0);
    // A dimension shows the text it draws: the measured value at the map scale.
    auto* dimension = static_cast<TDimLine*>(Doc.GetFigure(5));
    Select({dimension});
    EXPECT_FALSE(dimension->DimensionText().isEmpty());
    EXPECT_EQ(Shown(TPropertyId::DimensionText), dimension->DimensionText());
}

TEST_F(PropertyModelTest, SeveralFiguresShowWhatTheyShareAndDifferElsewhere) {
    TFigure* small = Circle(10, 10, 10);
    TFigure* large = Circle(60, 10, 20);
    TFigure* line = Line(0, 0, 10, 10);
    Select({small, large});
    EXPECT_EQ(Model.SelectedCount(), 2);
    EXPECT_EQ(Shown(TPropertyId::ClassName), QStringLiteral("Kreis (TCircle)"));
    EXPECT_EQ(Shown(TPropertyId::PenColor), QStringLiteral("#FF0000"));
    EXPECT_EQ(Shown(TPropertyId::PointY, 1), QStringLiteral("10.00"));
    EXPECT_EQ(Shown(TPropertyId::Radius), DiffersText());
    EXPECT_TRUE(Model.Find(TPropertyId::Radius)->Value.isEmpty());
    EXPECT_EQ(Shown(TPropertyId::PointX, 1), DiffersText());
    // Names are unique: with several figures the name is shown, not edited.
    EXPECT_EQ(Model.Find(TPropertyId::Name)->Kind, TPropertyKind::ReadOnly);
    EXPECT_TRUE(Model.Find(TPropertyId::Name)->Differs);

    // A circle and a line share the pen, not the radius or the fill.
    Select({small, line});
    EXPECT_EQ(Shown(TPropertyId::ClassName), DiffersText());
    EXPECT_EQ(Shown(TPropertyId::PenColor), QStringLiteral("#FF0000"));
    EXPECT_EQ(Model.Find(TPropertyId::Radius), nullptr);
    EXPECT_EQ(Model.Find(TPropertyId::BrushColor), nullptr);
    // A circle has one point, the line two: no point rows.
    EXPECT_EQ(Model.Find(TPropertyId::PointX, 1), nullptr);

    Select({});
    EXPECT_EQ(Model.SelectedCount(), 0);
    EXPECT_TRUE(Model.Rows().empty());
}

struct TPropEditCase {
    const char* Name;
    std::function<TFigure*(PropertyModelTest&)> Make;
    TPropertyId Id;
    int Point;
    QString Typed;
    std::function<void(TVXDrawing&, TFigure*)> Check;
};

class PropertyModelEdits : public PropertyModelTest, public ::testing::WithParamInterface<TPropEditCase> {};

void PrintTo(const TPropEditCase& edit, std::ostream* out) { *out << edit.Name; }

TEST_P(PropertyModelEdits, TakesTheValueAsOneUndoStepThatUndoTakesBack) {
    const TPropEditCase& edit = GetParam();
    Doc.NewLayer(QStringLiteral("Zweite"));
    TFigure* figure = edit.Make(*this);
    ASSERT_NE(figure, nullptr);
    Select({figure});
    Doc.ClearUndoList();
    const std::vector<std::uint8_t> before = PropModelRecord(figure);

    const TPropertyResult result = Apply(edit.Id, edit.Typed, edit.Point);
    EXPECT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    EXPECT_TRUE(result.Changed);
    EXPECT_EQ(Doc.UndoStepCount(), 1);
    edit.Check(Doc, figure);
    EXPECT_NE(PropModelRecord(figure), before);
    // The rows were read again and show the new value.
    const TPropertyRow* row = Model.Find(edit.Id, edit.Point);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->Differs);

    Doc.UnDo();
    EXPECT_EQ(PropModelRecord(figure), before);
    Doc.ReDo();
    edit.Check(Doc, figure);
}

const TPropEditCase kPropEditCases[] = {
    {"Radius", [](PropertyModelTest& t) { return t.Circle(30, 30, 10); }, TPropertyId::Radius, 0, "25",
     [](TVXDrawing&, TFigure* f) { EXPECT_DOUBLE_EQ(f->FRadius, 25); }},
    {"RadiusWithDecimalComma", [](PropertyModelTest& t) { return t.Circle(30, 30, 10); }, TPropertyId::Radius, 0,
     "7,5 mm", [](TVXDrawing&, TFigure* f) { EXPECT_DOUBLE_EQ(f->FRadius, 7.5); }},
    {"CircleCentreMovesTheCircle", [](PropertyModelTest& t) { return t.Circle(30, 30, 10); }, TPropertyId::PointX, 1,
     "100", [](TVXDrawing&, TFigure* f) {
         EXPECT_DOUBLE_EQ(f->GetPoint(1).X, 100);
         EXPECT_DOUBLE_EQ(f->GetPoint(1).Y, 30);
         EXPECT_DOUBLE_EQ(f->FRadius, 10);
     }},
    {"LineEndPoint", [](PropertyModelTest& t) { return t.Line(1, 2, 3, 4); }, TPropertyId::PointY, 2, "33.25",
     [](TVXDrawing&, TFigure* f) {
         EXPECT_DOUBLE_EQ(f->GetPoint(2).Y, 33.25);
         EXPECT_DOUBLE_EQ(f->GetPoint(2).X, 3);
         EXPECT_DOUBLE_EQ(f->GetPoint(1).X, 1);
     }},
    {"StartAngle", [](PropertyModelTest& t) { return t.Arc(); }, TPropertyId::StartAngle, 0, "45°",
     [](TVXDrawing&, TFigure* f) {
         EXPECT_NEAR(static_cast<TRoundArc*>(f)->StartAngle(), std::numbers::pi / 4, 1e-12);
     }},
    {"EndAngle", [](PropertyModelTest& t) { return t.Arc(); }, TPropertyId::EndAngle, 0, "180",
     [](TVXDrawing&, TFigure* f) { EXPECT_NEAR(static_cast<TRoundArc*>(f)->EndAngle(), std::numbers::pi, 1e-12); }},
    {"ArcRadiusMovesItsEnds", [](PropertyModelTest& t) { return t.Arc(); }, TPropertyId::Radius, 0, "30",
     [](TVXDrawing&, TFigure* f) { EXPECT_NEAR(f->GetPoint(2).X, 80, 1e-3); }},
    {"ArcStyle", [](PropertyModelTest& t) { return t.Arc(); }, TPropertyId::ArcStyle, 0, "Sehne",
     [](TVXDrawing&, TFigure* f) { EXPECT_EQ(static_cast<TRoundArc*>(f)->ArcStyle(), TArcStyle::asChord); }},
    {"PenColor", [](PropertyModelTest& t) { return t.Circle(30, 30, 10); }, TPropertyId::PenColor, 0, "#00ff80",
     [](TVXDrawing&, TFigure* f) { EXPECT_EQ(f->FPenColor, 0x80FF00); }},
    {"PenStyle", [](PropertyModelTest& t) { return t.Line(1, 2, 3, 4); }, TPropertyId::PenStyle, 0, "gestrichelt",
     [](TVXDrawing&, TFigure* f) { EXPECT_EQ(f->PenStyle(), TPenStyle::psDash); }},
    {"PenWidth", [](PropertyModelTest& t) { return t.Line(1, 2, 3, 4); }, TPropertyId::PenWidth, 0, "3",
     [](TVXDrawing&, TFigure* f) { EXPECT_EQ(f->FPenWidth, 3); }},
    {"BrushColorOfTheLayer", [](PropertyModelTest& t) { return t.Circle(30, 30, 10); }, TPropertyId::BrushColor, 0,
     "Ebenenfarbe", [](TVXDrawing&, TFigure* f) { EXPECT_EQ(f->FBrushColor, kLayerColor); }},
    {"BrushStyle", [](PropertyModelTest& t) { return t.Circle(30, 30, 10); }, TPropertyId::BrushStyle, 0, "Gitter",
     [](TVXDrawing&, TFigure* f) { EXPECT_EQ(f->BrushStyle(), TBrushStyle::bsCross); }},
    {"LineEnds", [](PropertyModelTest& t) { return t.Line(1, 2, 3, 4); }, TPropertyId::LineEnds, 0,
     "Pfeile beidseitig", [](TVXDrawing&, TFigure* f) { EXPECT_EQ(f->RowStyle(), TRowStyle::rsBothSolid); }},
    {"Name", [](PropertyModelTest& t) { return t.Line(1, 2, 3, 4); }, TPropertyId::Name, 0, "Achse",
     [](TVXDrawing& d, TFigure* f) {
         EXPECT_EQ(f->FName, QStringLiteral("Achse"));
         EXPECT_EQ(d.FindFigureByName(QStringLiteral("Achse")), f);
     }},
    {"Layer", [](PropertyModelTest& t) { return t.Circle(30, 30, 10); }, TPropertyId::Layer, 0, "Zweite",
     [](TVXDrawing& d, TFigure* f) { EXPECT_EQ(f->FLayer, d.LayerAt(1)); }},
    {"Text", [](PropertyModelTest& t) { return t.Text(); }, TPropertyId::Text, 0, "Grundriss EG",
     [](TVXDrawing&, TFigure* f) { EXPECT_EQ(static_cast<TText*>(f)->FText, QStringLiteral("Grundriss EG")); }},
    {"FontName", [](PropertyModelTest& t) { return t.Text(); }, TPropertyId::FontName, 0, "Courier New",
     [](TVXDrawing&, TFigure* f) { EXPECT_EQ(static_cast<TText*>(f)->FFont.Name, QStringLiteral("Courier New")); }},
    {"FontSize", [](PropertyModelTest& t) { return t.Text(); }, TPropertyId::FontSize, 0, "7.5",
     [](TVXDrawing&, TFigure* f) { EXPECT_DOUBLE_EQ(static_cast<TText*>(f)->FHeight, 7.5); }},
    {"TextAnchorMovesTheText", [](PropertyModelTest& t) { return t.Text(); }, TPropertyId::PointY, 1, "90",
     [](TVXDrawing&, TFigure* f) { EXPECT_DOUBLE_EQ(f->GetPoint(1).Y, 90); }},
    {"PictureWidth", [](PropertyModelTest& t) { return t.Picture(); }, TPropertyId::PictureWidth, 0, "50",
     [](TVXDrawing&, TFigure* f) {
         EXPECT_NEAR(std::hypot(f->GetPoint(2).X - f->GetPoint(1).X, f->GetPoint(2).Y - f->GetPoint(1).Y), 50, 1e-9);
         // The opposite corner follows; P1 stays.
         EXPECT_NEAR(f->GetPoint(3).X - f->GetPoint(4).X, f->GetPoint(2).X - f->GetPoint(1).X, 1e-9);
         EXPECT_DOUBLE_EQ(f->GetPoint(1).X, 10);
     }},
    {"PictureHeight", [](PropertyModelTest& t) { return t.Picture(); }, TPropertyId::PictureHeight, 0, "12",
     [](TVXDrawing&, TFigure* f) {
         EXPECT_NEAR(std::hypot(f->GetPoint(4).X - f->GetPoint(1).X, f->GetPoint(4).Y - f->GetPoint(1).Y), 12, 1e-9);
     }},
    {"Formula", [](PropertyModelTest& t) { return t.Graph(); }, TPropertyId::Formula, 0, "x*x/4",
     [](TVXDrawing&, TFigure* f) {
         auto* graph = static_cast<TMathGraph*>(f);
         EXPECT_EQ(graph->FExpression, QStringLiteral("x*x/4"));
         EXPECT_TRUE(graph->ExpressionCompiles());
     }},
    {"DimensionText", [](PropertyModelTest& t) { return t.Dimension(); }, TPropertyId::DimensionText, 0, "Achsmaß",
     [](TVXDrawing&, TFigure* f) { EXPECT_EQ(static_cast<TDimLine*>(f)->DimensionText(), QStringLiteral("Achsmaß")); }},
};

INSTANTIATE_TEST_SUITE_P(PropertyEachKindOfField, PropertyModelEdits, ::testing::ValuesIn(kPropEditCases),
                         [](const ::testing::TestParamInfo<TPropEditCase>& edit) { return std::string(edit.param.Name); });

TEST_F(PropertyModelTest, AChangeAppliesToEverySelectedFigureAsOneStep) {
    TFigure* small = Circle(10, 10, 10);
    TFigure* large = Circle(60, 10, 20, 0x00FF00);
    TFigure* line = Line(0, 0, 10, 10);
    Select({small, large});
    Doc.ClearUndoList();
    const std::vector<std::uint8_t> smallBefore = PropModelRecord(small);
    const std::vector<std::uint8_t> largeBefore = PropModelRecord(large);
    EXPECT_TRUE(Apply(TPropertyId::Radius, QStringLiteral("15")).Changed);
    EXPECT_DOUBLE_EQ(small->FRadius, 15);
    EXPECT_DOUBLE_EQ(large->FRadius, 15);
    EXPECT_EQ(Shown(TPropertyId::Radius), QStringLiteral("15.00"));
    // The pen colours differed; now they are one.
    EXPECT_EQ(Shown(TPropertyId::PenColor), DiffersText());
    EXPECT_TRUE(Apply(TPropertyId::PenColor, QStringLiteral("#0000FF")).Changed);
    EXPECT_EQ(small->FPenColor, 0xFF0000);
    EXPECT_EQ(large->FPenColor, 0xFF0000);
    EXPECT_EQ(Doc.UndoStepCount(), 2);
    Doc.UnDo();
    Doc.UnDo();
    EXPECT_EQ(PropModelRecord(small), smallBefore);
    EXPECT_EQ(PropModelRecord(large), largeBefore);

    // A circle and a line take one pen width together.
    Select({small, line});
    Doc.ClearUndoList();
    EXPECT_TRUE(Apply(TPropertyId::PenWidth, QStringLiteral("4")).Changed);
    EXPECT_EQ(small->FPenWidth, 4);
    EXPECT_EQ(line->FPenWidth, 4);
    EXPECT_EQ(Doc.UndoStepCount(), 1);
}

TEST_F(PropertyModelTest, TheSharedValueTypedAgainIsNoStep) {
    TFigure* circle = Circle(30, 30, 10);
    Select({circle});
    Doc.ClearUndoList();
    for (TPropertyId id : {TPropertyId::Radius, TPropertyId::PenColor, TPropertyId::BrushStyle, TPropertyId::Name}) {
        const TPropertyRow row = *Model.Find(id);
        const TPropertyResult result = Model.Apply(row, row.Value);
        EXPECT_FALSE(result.Changed) << static_cast<int>(id);
        EXPECT_TRUE(result.Error.isEmpty());
    }
    // "10" is the radius shown as "10.00": written, it changes nothing, and
    // the drawing keeps no step for it.
    EXPECT_FALSE(Apply(TPropertyId::Radius, QStringLiteral("10")).Changed);
    EXPECT_EQ(Doc.UndoStepCount(), 0);
    EXPECT_FALSE(Doc.CanUndo());
}

TEST_F(PropertyModelTest, ValuesThatCannotBeTakenKeepTheOldValueAndSayWhy) {
    Doc.NewLayer(QStringLiteral("Zweite"));
    TFigure* circle = Circle(30, 30, 10);
    TFigure* other = Line(0, 0, 5, 5);
    other->SetName(QStringLiteral("Achse"));
    TFigure* graph = Graph();
    TFigure* picture = Picture();
    struct TBadCase {
        TFigure* Figure;
        TPropertyId Id;
        QString Typed;
        QString Says;
    };
    const std::vector<TBadCase> cases = {
        {circle, TPropertyId::Radius, "abc", "Radius: „abc“ ist keine Zahl. Der alte Wert bleibt."},
        {circle, TPropertyId::Radius, "", "Radius: Es ist keine Zahl eingegeben. Der alte Wert bleibt."},
        {circle, TPropertyId::Radius, "-2", "Radius: Der Radius muss größer als 0 sein. Der alte Wert bleibt."},
        {circle, TPropertyId::Radius, "1e999", "ist keine Zahl"},
        {circle, TPropertyId::PointX, "12..5", "P1 x: „12..5“ ist keine Zahl."},
        {circle, TPropertyId::PointX, "22,515.00", "P1 x: „22,515.00“ ist keine Zahl."},
        {circle, TPropertyId::PenWidth, "2.5", "Linienbreite: Erwartet wird eine ganze Zahl von 1 bis 100."},
        {circle, TPropertyId::PenWidth, "0", "ganze Zahl von 1 bis 100"},
        {circle, TPropertyId::PenColor, "blaugrün", "Stiftfarbe: „blaugrün“ ist keine Farbe"},
        {circle, TPropertyId::PenStyle, "wellig", "Linienstil: „wellig“ ist keine der angebotenen Möglichkeiten."},
        {circle, TPropertyId::Layer, "Dritte", "Ebene: „Dritte“ ist keine der angebotenen Möglichkeiten."},
        {circle, TPropertyId::Name, "  ", "Name: Der Name darf nicht leer sein."},
        {circle, TPropertyId::Name, "achse", "Name: Der Name „achse“ ist schon vergeben."},
        {circle, TPropertyId::ClassName, "TLine", "Klasse: Dieser Wert kann nicht geändert werden."},
        {graph, TPropertyId::Formula, "sin(x", "Formel: Die Formel ist fehlerhaft:"},
        {picture, TPropertyId::PictureFile, "/nirgends/bild.png", "Bilddatei: „/nirgends/bild.png“ ist keine lesbare Bilddatei."},
        {picture, TPropertyId::PictureHeight, "0", "Die Bildhöhe muss größer als 0 sein."},
    };
    for (const TBadCase& bad : cases) {
        SCOPED_TRACE(bad.Typed.toStdString());
        Select({bad.Figure});
        Doc.ClearUndoList();
        const std::vector<std::uint8_t> before = PropModelRecord(bad.Figure);
        const int point = bad.Id == TPropertyId::PointX ? 1 : 0;
        const QString shownBefore = Shown(bad.Id, point);
        const TPropertyResult result = Apply(bad.Id, bad.Typed, point);
        EXPECT_FALSE(result.Changed);
        EXPECT_TRUE(result.Error.contains(bad.Says)) << result.Error.toStdString();
        EXPECT_TRUE(result.Error.endsWith(QStringLiteral("Der alte Wert bleibt."))) << result.Error.toStdString();
        EXPECT_EQ(PropModelRecord(bad.Figure), before);
        EXPECT_EQ(Doc.UndoStepCount(), 0);
        EXPECT_EQ(Shown(bad.Id, point), shownBefore);
    }
}

TEST_F(PropertyModelTest, ARasterPictureTakesAnotherFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ziegel.png"));
    QImage bricks(16, 8, QImage::Format_RGB888);
    bricks.fill(Qt::red);
    ASSERT_TRUE(bricks.save(file));
    TFigure* picture = Picture();
    Select({picture});
    Doc.ClearUndoList();
    const std::vector<std::uint8_t> before = PropModelRecord(picture);
    const TPropertyResult result = Apply(TPropertyId::PictureFile, file);
    EXPECT_TRUE(result.Changed) << result.Error.toStdString();
    EXPECT_EQ(Shown(TPropertyId::PictureFile), QStringLiteral("ziegel.png"));
    EXPECT_EQ(Shown(TPropertyId::PicturePixels), QStringLiteral("16 × 8"));
    EXPECT_EQ(Doc.UndoStepCount(), 1);
    Doc.UnDo();
    EXPECT_EQ(PropModelRecord(picture), before);
    Model.Read();
    EXPECT_EQ(Shown(TPropertyId::PicturePixels), QStringLiteral("40 × 20"));
}

TEST_F(PropertyModelTest, InchesWithTheWhitworthRulers) {
    TFigure* circle = Circle(25.4, 50.8, 12.7);
    Doc.SetRulerSystem(TRulerSystem::rsWhitworth);
    Select({circle});
    EXPECT_EQ(Model.Find(TPropertyId::Radius)->Unit, QStringLiteral("Zoll"));
    EXPECT_EQ(Shown(TPropertyId::Radius), QStringLiteral("0.50"));
    EXPECT_EQ(Shown(TPropertyId::PointX, 1), QStringLiteral("1.00"));
    EXPECT_EQ(Shown(TPropertyId::PointY, 1), QStringLiteral("2.00"));
    EXPECT_TRUE(Apply(TPropertyId::Radius, QStringLiteral("1.25")).Changed);
    EXPECT_DOUBLE_EQ(circle->FRadius, 31.75);
    Doc.SetRulerSystem(TRulerSystem::rsMetric);
    Model.Read();
    EXPECT_EQ(Model.Find(TPropertyId::Radius)->Unit, QStringLiteral("mm"));
    EXPECT_EQ(Shown(TPropertyId::Radius), QStringLiteral("31.75"));
}

} // namespace

namespace {

TEST_F(PropertyModelTest, ARenameUndoneIsFoundByTheOldNameAgain) {
    TFigure* line = Line(1, 2, 3, 4);
    line->SetName(QStringLiteral("Achse"));
    Select({line});
    Doc.ClearUndoList();
    EXPECT_TRUE(Apply(TPropertyId::Name, QStringLiteral("Mittellinie")).Changed);
    EXPECT_EQ(Doc.FindFigureByName(QStringLiteral("Mittellinie")), line);
    EXPECT_EQ(Doc.FindFigureByName(QStringLiteral("Achse")), nullptr);
    Doc.UnDo();
    EXPECT_EQ(line->FName, QStringLiteral("Achse"));
    EXPECT_EQ(Doc.FindFigureByName(QStringLiteral("Achse")), line);
    EXPECT_EQ(Doc.FindFigureByName(QStringLiteral("Mittellinie")), nullptr);
    // The freed name can be taken by another figure.
    TFigure* other = Line(5, 6, 7, 8);
    Select({other});
    EXPECT_TRUE(Apply(TPropertyId::Name, QStringLiteral("Mittellinie")).Error.isEmpty());
}

} // namespace
