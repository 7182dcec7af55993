// Dimension lines: the value text, creation with the mouse protocol, editing,
// pop-up items, handles and dragging, and what they ask the engine to draw.
#include "DimensionTestSupport.h"

#include "model/PopupMenu.h"
#include "platform/UiServices.h"

#include <functional>
#include <numbers>

using namespace dimension_test;

namespace {


// Records the items a figure adds to its pop-up menu.
class TMenuRecorder : public TPopupMenuBuilder {
public:
    // One recorded call; headings from BeginSubMenu are stored with tag -1 and unchecked, so the
    // expectations can tell them from items. Depth is the submenu nesting at the time of the call.
    struct TEntry {
        QString Caption;
        int Tag;
        bool Checked;
        int Depth;
    };
    // The fourth flag is not recorded. Each entry takes the depth at the time of the call, so
    // items added between BeginSubMenu and EndSubMenu sit one level below their heading.
    void AddItem(const QString& caption, int tag, bool checked, bool) override {
        Entries.push_back({caption, tag, checked, FDepth});
    }
    void BeginSubMenu(const QString& caption) override {
        Entries.push_back({caption, -1, false, FDepth});
        ++FDepth;
    }
    void EndSubMenu() override { --FDepth; }
    std::vector<TEntry> Entries;

private:
    int FDepth = 0;
};

// Joins the shown text with the text mode, so one string shows both: a typed label "Breite" reads
// "Breite label", and the measured 12.6 reads "12.6 auto".
QString Observed(const TDimLine& d) { return d.DimensionText() + (d.FAutoText ? " auto" : " label"); }

// The value texts, the labelling chosen while drawing, the label and the
// rubber band: the worked examples of the dimension rules in one table.
TEST(DimensionRules, WorkedExamples) {
    // Called at the start of every test, before any figure is made, created as a rubber or loaded
    // by class name.
    RegisterDimensionClasses();
    struct TCase {
        const char* Name;
        std::function<QString()> Observe;
        QString Expected;
    };
    // Points 12.6 apart along X, with the line point below the middle. Every value-text case
    // measures this same length, so only the settings and the document change the result.
    const auto horizontal = [](TFakeDocument& doc) {
        return MakeDimension<THDimLine>(&doc, DoublePoint(0, 0), DoublePoint(12.6, 0), DoublePoint(6.3, -10));
    };
    // The rubber starts at (20,20) and its second point is moved the given distance along X. The
    // returned number is the labelling the rubber picked while being drawn.
    const auto rubberLabeling = [](double apart) {
        std::unique_ptr<TFigure> rubber = CreateRubber(THDimLine::StaticClass(), 20, 20);
        rubber->RubberMove(1, 20 + apart, 25);
        return QString::number(static_cast<TDimLine*>(rubber.get())->FLabeling);
    };
    const TCase cases[] = {
        {"12.6 with the format 0.0",
         [&] {
             TFakeDocument doc;
             SetDimensionFormat(QStringLiteral("0.0"));
             // 12.6 printed with one decimal stays 12.6.
             return horizontal(doc)->DimensionText();
         },
         QStringLiteral("12.6")},
        {"divisor 10",
         [&] {
             TFakeDocument doc;
             SetDimensionFormat(QStringLiteral("0.0"));
             SetDimensionDivisor(10);
             // The length is divided by the divisor before formatting: 12.6 / 10 = 1.26, which the
             // format 0.0 rounds to 1.3.
             return horizontal(doc)->DimensionText();
         },
         QStringLiteral("1.3")},
        {"map scale 50 and divisor 1000",
         [&] {
             TFakeDocument doc;
             doc.Scale = 50;
             SetDimensionFormat(QStringLiteral("0.0"));
             SetDimensionDivisor(1000);
             // The map scale multiplies before the divisor divides: 12.6 × 50 = 630, and 630 /
             // 1000 = 0.63, shown as 0.6.
             return horizontal(doc)->DimensionText();
         },
         QStringLiteral("0.6")},
        {"inch rulers and map scale 100",
         [&] {
             TFakeDocument doc;
             doc.Scale = 100;
             doc.Rulers = TRulerSystem::rsWhitworth;
             // 12.6 × 100 = 1260. The expected 4.13 ft is 1260 read as millimetres over 304.8 mm
             // per foot, with two decimals, although this case sets no format.
             return horizontal(doc)->DimensionText();
         },
         QStringLiteral("4.13 ft")},
        {"circle of radius 5",
         [] {
             TFakeDocument doc;
             auto circle = TCircle::Create(doc.LayerAt(0), &doc, true, DoublePoint(50, 50), 5);
             // CreateDimensions gives the circle its own dimension figures. The diameter one
             // measures 2 × 5 = 10 and puts its diameter prefix in front. "none" marks a circle
             // that made no diameter dimension.
             circle->CreateDimensions();
             const auto* diameter = OwnedDimension<TCDimLine>(*circle);
             return diameter ? diameter->DimensionText() : QStringLiteral("none");
         },
         QStringLiteral("Ø10")},
        {"quarter arc",
         [] {
             TFakeDocument doc;
             // An arc from angle 0 to π/2 spans a quarter turn, shown as 90 degrees with the arc's
             // degree suffix.
             return MakeArcDimension(&doc, DoublePoint(0, 0), 10, 0, std::numbers::pi / 2)->DimensionText();
         },
         QStringLiteral("90°")},
        {"equal angles: a full turn",
         [] {
             TFakeDocument doc;
             // The start and end angle are both 1. The span counts as a whole circle, not as zero.
             return MakeArcDimension(&doc, DoublePoint(0, 0), 10, 1, 1)->DimensionText();
         },
         QStringLiteral("360°")},
        {"8 units apart: the text goes right while drawing", [&] { return rubberLabeling(8); }, QStringLiteral("2")},
        {"10 units apart: inside", [&] { return rubberLabeling(10); }, QStringLiteral("0")},
        {"a second click 60 apart after a short move: inside",
         [] {
             // The move puts the second point 5 apart, under 10. The click at 80, 60 apart,
             // decides again from its own point and picks inside.
             std::unique_ptr<TFigure> rubber = CreateRubber(THDimLine::StaticClass(), 20, 20);
             rubber->RubberMove(1, 25, 20);
             rubber->RubberClick(2, 80, 20);
             return QString::number(static_cast<TDimLine*>(rubber.get())->FLabeling);
         },
         QStringLiteral("0")},
        {"a second click 5 apart without a move: beside",
         [] {
             std::unique_ptr<TFigure> rubber = CreateRubber(THDimLine::StaticClass(), 20, 20);
             // With no move at all, the click alone, 5 apart, sets the labelling beside the line,
             // to the right (2).
             rubber->RubberClick(2, 25, 20);
             return QString::number(static_cast<TDimLine*>(rubber.get())->FLabeling);
         },
         QStringLiteral("2")},
        {"Edit with a new label turns AutoText off",
         [&] {
             TFakeDocument doc;
             TScriptedUiServices ui;
             TUiServicesScope scope(ui);
             // The scripted UI answers the next text prompt with this label. Edit asks for it,
             // stores it and stops showing the measured value.
             ui.EnterText(QStringLiteral("Breite"));
             auto d = horizontal(doc);
             d->Edit();
             return Observed(*d);
         },
         QStringLiteral("Breite label")},
        {"the pop-up AutoText turns it back on",
         [&] {
             TFakeDocument doc;
             TScriptedUiServices ui;
             TUiServicesScope scope(ui);
             ui.EnterText(QStringLiteral("Breite"));
             SetDimensionFormat(QStringLiteral("0.0"));
             auto d = horizontal(doc);
             d->Edit();
             TMenuRecorder menu;
             int next = 100;
             d->AddPopupItems(menu, next);
             // With the first tag at 100, offset 5 is the AutoText item. Clicking it shows the
             // measured 12.6 again, although the typed label is still stored.
             d->PopupItemClicked(100 + 5);
             return Observed(*d);
         },
         QStringLiteral("12.6 auto")},
        {"a rubber band has no text and no region",
         [] {
             std::unique_ptr<TFigure> rubber = CreateRubber(THDimLine::StaticClass(), 0, 0);
             rubber->RubberMove(1, 30, 0);
             TRecordingEngine engine;
             // The rubber is drawn like any figure. The engine still records a dimension, but its
             // text is empty, and the rubber keeps no region for hit tests.
             rubber->Draw(engine, false);
             const QString drawn = engine.Dimensions.empty() ? QStringLiteral("nothing drawn")
                                                             : engine.Dimensions.back().Text;
             return static_cast<TDimLine*>(rubber.get())->DimensionText() + QLatin1Char('|') + drawn +
                    QLatin1Char('|') + (rubber->FRegion ? QStringLiteral("region") : QStringLiteral("no region"));
         },
         QStringLiteral("||no region")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own TSettingsGuard, made before Observe runs any SetDimensionFormat
        // or SetDimensionDivisor. Every case also builds its own document.
        TSettingsGuard settings;
        EXPECT_EQ(c.Observe(), c.Expected);
    }
}

TEST(DimensionText, FollowsTheSettingsAndTheMapScaleAtEveryDraw) {
    RegisterDimensionClasses();
    TSettingsGuard settings;
    TFakeDocument doc;
    // 123.4 units measured along Y. The line point's X, 0, sits left of the measured points at X
    // 5.
    auto d = MakeDimension<TVDimLine>(&doc, DoublePoint(5, 0), DoublePoint(5, 123.4), DoublePoint(0, 60));
    d->FPrefix = QStringLiteral("H=");
    d->FSuffix = QStringLiteral(" mm");
    d->Draw(doc.EngineInstance, false);
    // Prefix and suffix wrap the value. With the initial settings, 123.4 is printed as 123.
    EXPECT_EQ(doc.EngineInstance.Dimensions.back().Text, QStringLiteral("H=123 mm"));
    // Two decimals and centimetres; then the drawing's scale 1 : 2.
    SetDimensionFormat(QStringLiteral("0.00"));
    SetDimensionDivisor(10);
    // The text is rebuilt at each Draw, so the new settings show without any call to the figure:
    // 123.4 / 10 = 12.34 with two decimals.
    d->Draw(doc.EngineInstance, false);
    EXPECT_EQ(doc.EngineInstance.Dimensions.back().Text, QStringLiteral("H=12.34 mm"));
    doc.Scale = 2;
    d->Draw(doc.EngineInstance, false);
    // The document's scale is read at draw time and stored: 123.4 × 2 / 10 = 24.68.
    EXPECT_EQ(doc.EngineInstance.Dimensions.back().Text, QStringLiteral("H=24.68 mm"));
    EXPECT_EQ(d->FDimScale, 2);
    // Without a document the scale stays and the rulers count as metric.
    auto alone = MakeDimension<TADimLine>(nullptr, DoublePoint(0, 0), DoublePoint(3, 4), DoublePoint(0, 0));
    EXPECT_EQ(alone->FDimScale, 1);
    // (0,0) to (3,4) is 5 long. The divisor 10 and format 0.00 set above still apply, and the
    // scale stays 1, so 5 / 10 prints as 0.50.
    EXPECT_EQ(alone->DimensionText(), QStringLiteral("0.50"));
}

TEST(DimensionText, NewRegionWhenTheTextChanges) {
    RegisterDimensionClasses();
    TSettingsGuard settings;
    TFakeDocument doc;
    // 40 units long. The first Draw gets a region from the engine, and its address is kept so the
    // second, unchanged Draw can be compared against it.
    auto d = MakeDimension<THDimLine>(&doc, DoublePoint(0, 0), DoublePoint(40, 0), DoublePoint(20, -8));
    d->Draw(doc.EngineInstance, false);
    ASSERT_NE(d->FRegion, nullptr);
    const TDeviceRegion* first = d->FRegion.get();
    d->Draw(doc.EngineInstance, false);
    EXPECT_EQ(d->FRegion.get(), first) << "a steady repaint keeps the region";
    // The settings window changes the unit: the text is wider or narrower.
    SetDimensionDivisor(10);
    // The stamp is read before the redraw. Dividing by 10 turns the text "40" into "4", and that
    // redraw must raise the stamp.
    const std::uint64_t before = d->FChangeStamp;
    d->Draw(doc.EngineInstance, false);
    EXPECT_EQ(doc.EngineInstance.Dimensions.back().Text, QStringLiteral("4"));
    ASSERT_NE(d->FRegion, nullptr);
    EXPECT_GT(d->FChangeStamp, before) << "bounds caches learn of the new region";
}

TEST(DimensionDraw, AsksTheEngineWithItsSettings) {
    RegisterDimensionClasses();
    TFakeDocument doc;
    doc.LayerAt(0)->PenColor = 0x123456;
    auto d = MakeDimension<TCDimLine>(&doc, DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(5, 5));
    // kLayerColor makes the figure use its layer's pen colour, which is why the engine receives
    // the layer's 0x123456 and not a colour of its own.
    d->FPenColor = kLayerColor;
    d->FFontColor = 0x00AA00;
    d->FLabeling = 2;
    d->FTextPosition = 0;
    d->FEndType = 3;
    // One Draw sends exactly one request to the engine, with every setting of the figure in it.
    d->Draw(doc.EngineInstance, false);
    ASSERT_EQ(doc.EngineInstance.Dimensions.size(), 1u);
    const TDimensionDrawing& drawn = doc.EngineInstance.Dimensions.back();
    EXPECT_EQ(drawn.Layout, TDimensionLayout::Diameter);
    EXPECT_EQ(drawn.PenColor, 0x123456);
    EXPECT_EQ(drawn.Font.Color, 0x00AA00);
    // Font name and height here are the initial values of a new dimension.
    EXPECT_EQ(drawn.Font.Name, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(drawn.FontHeight, 4.0);
    EXPECT_EQ(drawn.Labeling, 2);
    EXPECT_EQ(drawn.TextPosition, 0);
    EXPECT_EQ(drawn.EndType, 3);
    // A new diameter dimension is always horizontal and has only the outer guide.
    EXPECT_TRUE(drawn.AlwaysHorizontal);
    EXPECT_FALSE(drawn.InnerGuide);
    EXPECT_TRUE(drawn.OuterGuide);
    EXPECT_TRUE(drawn.Persistent);
    // The diameter's line passes through the middle of its points.
    EXPECT_POINT_NEAR(drawn.P3, 5, 0, 1e-12);
    // Grayed: pen and text in silver.
    d->Draw(doc.EngineInstance, true);
    EXPECT_EQ(doc.EngineInstance.Dimensions.back().PenColor, TLayer::kGrayColor);
    EXPECT_EQ(doc.EngineInstance.Dimensions.back().Font.Color, TLayer::kGrayColor);
}

TEST(DimensionDraw, HitAndBoundsComeFromTheRegionOfTheLastDraw) {
    RegisterDimensionClasses();
    TFakeDocument doc;
    auto d = MakeDimension<THDimLine>(&doc, DoublePoint(10, 10), DoublePoint(30, 10), DoublePoint(20, 20));
    // Not drawn yet: no region, the points' extremes.
    EXPECT_FALSE(d->HitTest(20, 15));
    const TDoubleRect points = d->GetBoundsRect();
    EXPECT_EQ(points, (TDoubleRect{10, 10, 30, 20}));
    // Once drawn, HitTest and GetBoundsRect both use the region the engine returned instead of the
    // points.
    d->Draw(doc.EngineInstance, false);
    EXPECT_TRUE(d->HitTest(20, 15));
    EXPECT_FALSE(d->HitTest(40, 15));
    // The fake engine's region: the points' box grown by 2 pixels (0.5 mm),
    // 3 on the far sides, where a device rectangle ends outside itself.
    const TDoubleRect region = d->GetBoundsRect();
    EXPECT_NEAR(region.Left, 9.5, 1e-9);
    EXPECT_NEAR(region.Right, 30.75, 1e-9);
    EXPECT_NEAR(region.Top, 9.5, 1e-9);
    EXPECT_NEAR(region.Bottom, 20.75, 1e-9);

    auto arc = MakeArcDimension(&doc, DoublePoint(0, 0), 10, 0, std::numbers::pi / 2);
    // Drawn first, so the arc has a region to fall back on after its own arc test.
    arc->Draw(doc.EngineInstance, false);
    // On the arc, and inside the region (the arc asks the arc first).
    EXPECT_TRUE(arc->HitTest(10 * std::cos(std::numbers::pi / 4), 10 * std::sin(std::numbers::pi / 4)));
    // (-9,-9) is about 12.7 from the centre and far from the quarter arc, yet it hits through the
    // region. (-12,-12) lies outside the region as well.
    EXPECT_TRUE(arc->HitTest(-9, -9));
    EXPECT_FALSE(arc->HitTest(-12, -12));
}

// --- creation with the mouse ---

TEST(DimensionCreation, EachClassPlacesItsDimensionLineAtCommit) {
    RegisterDimensionClasses();
    struct TCase {
        const TFigureClass* Class;
        std::vector<TDoublePoint> Clicks;
        TDoublePoint P3;
        int Points;
    };
    const TCase cases[] = {
        // P3 in the middle in X at the third click's height.
        {&THDimLine::StaticClass(), {DoublePoint(0, 0), DoublePoint(30, 4), DoublePoint(7, 20)}, DoublePoint(15, 20),
         3},
        {&TVDimLine::StaticClass(), {DoublePoint(0, 0), DoublePoint(4, 30), DoublePoint(-9, 7)}, DoublePoint(-9, 15),
         3},
        // On the perpendicular bisector, at the third click's distance from the line.
        {&TADimLine::StaticClass(), {DoublePoint(0, 0), DoublePoint(30, 30), DoublePoint(0, 10)},
         DoublePoint(10, 20), 3},
        // Complete at the second click; the line point is the middle.
        {&TCDimLine::StaticClass(), {DoublePoint(0, 0), DoublePoint(20, 0)}, DoublePoint(10, 0), 2},
    };
    // Aligned example: (0,10) lies 10/√2 ≈ 7.07 from the line y = x. Going 7.07 from the middle
    // (15,15) along the perpendicular, toward that click's side, gives (10,20).
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Class->Name.toStdString());
        TFakeDocument doc;
        doc.DefaultAttributes.PenColor = 0x0000AA;
        // The rubber starts with all three points on the first click. It is not persistent and is
        // drawn in its own pen colour, not the document's.
        std::unique_ptr<TFigure> rubber = CreateRubber(*c.Class, c.Clicks[0].X, c.Clicks[0].Y);
        ASSERT_NE(rubber, nullptr);
        EXPECT_FALSE(rubber->FPersistent);
        EXPECT_EQ(rubber->FPenColor, 0x00FF00);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(rubber->GetPoint(i), c.Clicks[0]);
        // The first click only fixes point 1. Each later step moves point k to the next click and
        // then clicks point k+1, and only the last click may report the figure complete.
        bool complete = rubber->RubberClick(1, c.Clicks[0].X, c.Clicks[0].Y);
        for (std::size_t k = 1; k < c.Clicks.size(); ++k) {
            EXPECT_FALSE(complete);
            rubber->RubberMove(static_cast<int>(k), c.Clicks[k].X, c.Clicks[k].Y);
            complete = rubber->RubberClick(static_cast<int>(k) + 1, c.Clicks[k].X, c.Clicks[k].Y);
        }
        EXPECT_TRUE(complete);
        // CommitRubber builds a new persistent figure of the class from the rubber's points. It
        // takes the document's default pen colour, not the rubber's.
        std::unique_ptr<TFigure> made = CommitRubber(*c.Class, &doc, doc.LayerAt(0), rubber.get());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(&made->Class(), c.Class);
        EXPECT_TRUE(made->FPersistent);
        EXPECT_EQ(made->FPenColor, 0x0000AA);
        EXPECT_EQ(made->PointCount(), c.Points);
        EXPECT_EQ(made->GetPoint(1), c.Clicks[0]);
        EXPECT_EQ(made->GetPoint(2), c.Clicks[1]);
        EXPECT_POINT_NEAR(made->GetPoint(3), c.P3.X, c.P3.Y, 1e-9);
    }
}

TEST(DimensionCreation, VerticalRubberChoosesLeftForShortDistancesAndCommitCopiesEndType) {
    RegisterDimensionClasses();
    std::unique_ptr<TFigure> rubber = CreateRubber(TVDimLine::StaticClass(), 0, 0);
    auto* v = static_cast<TDimLine*>(rubber.get());
    // For the vertical rubber the distance counts along Y: 9.5 is under 10, so the text goes left
    // (1). At -10, the distance is 10 and the text stays inside (0). X plays no part.
    rubber->RubberMove(1, 30, 9.5);
    EXPECT_EQ(v->FLabeling, 1);
    rubber->RubberMove(1, 0, -10);
    EXPECT_EQ(v->FLabeling, 0);
    rubber->RubberMove(1, 2, 3);
    // The end type is set on the rubber between clicks, and the commit below must carry it over.
    v->FEndType = 2;
    rubber->RubberClick(2, 2, 3);
    rubber->RubberMove(2, 9, 9);
    EXPECT_EQ(v->FLabeling, 1) << "the third point does not change it";
    rubber->RubberClick(3, 9, 9);
    // Committed with no document and no layer, the new figure still takes labelling and end type
    // from the rubber.
    std::unique_ptr<TFigure> made = CommitRubber(TVDimLine::StaticClass(), nullptr, nullptr, rubber.get());
    auto* committed = dynamic_cast<TVDimLine*>(made.get());
    ASSERT_NE(committed, nullptr);
    EXPECT_EQ(committed->FLabeling, 1);
    EXPECT_EQ(committed->FEndType, 2);
}

TEST(DimensionCreation, ArcDimensionTakesTheRubbersArcAndGuidesToTheCentre) {
    RegisterDimensionClasses();
    TFakeDocument doc;
    std::unique_ptr<TFigure> rubber = CreateRubber(TArcDimLine::StaticClass(), 10, 10);
    ASSERT_NE(dynamic_cast<TArcDimLine*>(rubber.get()), nullptr);
    EXPECT_FALSE(rubber->FPersistent);
    // The first click is the centre. The second fixes the radius and the start angle, and the
    // third the end angle. Only the third click completes the arc.
    rubber->RubberClick(1, 10, 10);
    rubber->RubberMove(1, 30, 10);
    EXPECT_FALSE(rubber->RubberClick(2, 30, 10));
    rubber->RubberMove(2, 10, 40);
    EXPECT_TRUE(rubber->RubberClick(3, 10, 40));
    std::unique_ptr<TFigure> made = CommitRubber(TArcDimLine::StaticClass(), &doc, doc.LayerAt(0), rubber.get());
    auto* arc = dynamic_cast<TArcDimLine*>(made.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->FPersistent);
    // (30,10) is 20 to the right of the centre, giving radius 20 and start angle 0. (10,40) lies
    // straight above it, giving end angle π/2. The guide length equals the radius, so the guides
    // reach the centre.
    EXPECT_EQ(arc->Centre(), DoublePoint(10, 10));
    EXPECT_DOUBLE_EQ(arc->FRadius, 20);
    EXPECT_DOUBLE_EQ(arc->FStartAngle, 0);
    EXPECT_NEAR(arc->FEndAngle, std::numbers::pi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(arc->FGuideLength, 20);
    EXPECT_EQ(arc->DimensionText(), QStringLiteral("90°"));
}

// --- editing ---

TEST(DimensionEdit, AsksForTheLabelAndKeepsItWhenCancelled) {
    RegisterDimensionClasses();
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    TFakeDocument doc;
    auto d = MakeDimension<TADimLine>(&doc, DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(5, 5));
    // The next prompt is cancelled. EditLabel returns false and leaves both the label and AutoText
    // as they were.
    ui.Cancel();
    EXPECT_FALSE(d->EditLabel());
    EXPECT_TRUE(d->FAutoText);
    EXPECT_EQ(d->FLabel, QStringLiteral("Label"));
    ASSERT_EQ(ui.Calls().size(), 1u);
    // Exactly one prompt was shown, a text input. Its Detail carries the current label, "Label".
    EXPECT_EQ(ui.Calls()[0].Kind, TUiCallKind::InputText);
    EXPECT_EQ(ui.Calls()[0].Caption, QStringLiteral("Dimension Label"));
    EXPECT_EQ(ui.Calls()[0].Text, QStringLiteral("neuer Label-Text"));
    EXPECT_EQ(ui.Calls()[0].Detail, QStringLiteral("Label"));

    auto arc = MakeArcDimension(&doc, DoublePoint(0, 0), 5, 0, 1);
    ui.EnterText(QStringLiteral("Winkel α"));
    // Edit on the arc goes through the same label prompt, and the typed text replaces the measured
    // angle.
    arc->Edit();
    EXPECT_FALSE(arc->FAutoText);
    EXPECT_EQ(arc->DimensionText(), QStringLiteral("Winkel α"));
    EXPECT_EQ(ui.Calls().back().Caption, QStringLiteral("Dimension Label"));
}

TEST(DimensionEdit, FontAttributesOfTheFontCommands) {
    RegisterDimensionClasses();
    auto d = MakeDimension<THDimLine>(nullptr, DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(5, 5));
    auto arc = MakeArcDimension(nullptr, DoublePoint(0, 0), 5, 0, 1);
    for (TFigure* figure : {static_cast<TFigure*>(d.get()), static_cast<TFigure*>(arc.get())}) {
        // The codes used here are 7 for the name, 8 for the height, 10 for the colour, 12 for bold
        // and 13 for italic. The colour 255.4 is stored as the whole number 255.
        figure->SetFontAttribute(7, QStringLiteral("Arial"), false, 0, 0);
        figure->SetFontAttribute(8, QString(), false, 0, 6.5);
        figure->SetFontAttribute(10, QString(), false, 0, 255.4);
        figure->SetFontAttribute(12, QString(), true, 0, 0);
        figure->SetFontAttribute(13, QString(), true, 0, 0);
        // Ignored: text, character set, underline, and heights that cannot be drawn.
        figure->SetFontAttribute(6, QStringLiteral("x"), true, 0, 0);
        figure->SetFontAttribute(14, QString(), true, 0, 0);
        // The NaN and -2 heights come after 6.5 and leave 6.5 in place.
        figure->SetFontAttribute(8, QString(), false, 0, std::nan(""));
        figure->SetFontAttribute(8, QString(), false, 0, -2);
    }
    EXPECT_EQ(d->FFontName, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(d->FFontHeight, 6.5);
    EXPECT_EQ(d->FFontColor, 255);
    EXPECT_TRUE(d->FFontBold);
    EXPECT_TRUE(d->FFontItalic);
    // Code 6 with "x" left the label unchanged.
    EXPECT_EQ(d->FLabel, QStringLiteral("Label"));
    EXPECT_EQ(arc->FFontName, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(arc->FFontHeight, 6.5);
    EXPECT_EQ(arc->FFontColor, 255);
    EXPECT_TRUE(arc->FFontBold);
    EXPECT_TRUE(arc->FFontItalic);
}

// --- pop-up items ---

TEST(DimensionPopup, ItemsCaptionsAndTags) {
    RegisterDimensionClasses();
    struct TCase {
        std::unique_ptr<TFigure> Figure;
        QStringList Captions;
        std::vector<int> Tags;
        int Advance;
    };
    const QStringList common = {QStringLiteral("EndType"),       QStringLiteral("keine"),
                                QStringLiteral("Pfeilspitze"),   QStringLiteral("Punkspitze"),
                                QStringLiteral("Ende mit schräger Linie"), QStringLiteral("AutoText"),
                                QStringLiteral("Textposition"),  QStringLiteral("auf der Linie"),
                                QStringLiteral("über der Linie"), QStringLiteral("unter der Linie"),
                                QStringLiteral("Labeling"),      QStringLiteral("innen"),
                                QStringLiteral("links"),         QStringLiteral("rechts")};
    // These are offsets from the first tag, with -1 for a submenu heading. No item uses offsets 0,
    // 6 and 10, yet they lie inside the range the figure reserves.
    const std::vector<int> commonTags = {-1, 1, 2, 3, 4, 5, -1, 7, 8, 9, -1, 11, 12, 13};
    std::vector<TCase> cases;
    // The horizontal class adds four more labelling positions at offsets 14 to 17, using 18 tags
    // in all.
    cases.push_back({MakeDimension<THDimLine>(nullptr, {}, {}, {}),
                     common + QStringList{QStringLiteral("links oben"), QStringLiteral("links unten"),
                                          QStringLiteral("RightTop"), QStringLiteral("RightBottom")},
                     {}, 18});
    cases.back().Tags = commonTags;
    for (int t : {14, 15, 16, 17}) cases.back().Tags.push_back(t);
    // The aligned class adds only "immer horizontal" at offset 14, so it takes 15 tags.
    cases.push_back({MakeDimension<TADimLine>(nullptr, {}, {}, {}), common + QStringList{QStringLiteral("immer horizontal")},
                     commonTags, 15});
    cases.back().Tags.push_back(14);
    // The diameter class adds three toggles at offsets 14 to 16, so it takes 17 tags.
    cases.push_back({MakeDimension<TCDimLine>(nullptr, {}, {}, {}),
                     common + QStringList{QStringLiteral("immer horizontal"), QStringLiteral("Inner Guide"),
                                          QStringLiteral("Outer Guide")},
                     commonTags, 17});
    for (int t : {14, 15, 16}) cases.back().Tags.push_back(t);
    // The arc builds its own menu. The guide item comes first, at offset 0. The "Dim Position"
    // heading uses no tag, so there are five tags, 0 to 4.
    cases.push_back({MakeArcDimension(nullptr, {}, 5, 0, 1),
                     {QStringLiteral("Hilfslinie zeichnen"), QStringLiteral("Dim Position"), QStringLiteral("innen bogen"),
                      QStringLiteral("Aussenbogen"), QStringLiteral("Bogen invertieren"), QStringLiteral("AutoText")},
                     {0, -1, 1, 2, 3, 4},
                     5});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Figure->Class().Name.toStdString());
        TMenuRecorder menu;
        // Starting at 40 shows the tags are relative. The figure stores its first tag in FPopupTag
        // and moves next past its range.
        int next = 40;
        c.Figure->AddPopupItems(menu, next);
        EXPECT_EQ(next, 40 + c.Advance);
        EXPECT_EQ(c.Figure->FPopupTag, 40);
        QStringList captions;
        std::vector<int> tags;
        for (const auto& e : menu.Entries) {
            captions << e.Caption;
            // Tags are turned back into offsets, so the expectations hold whatever the first tag
            // is.
            tags.push_back(e.Tag < 0 ? -1 : e.Tag - 40);
        }
        EXPECT_EQ(captions, c.Captions);
        EXPECT_EQ(tags, c.Tags);
    }
}

TEST(DimensionPopup, ClicksChangeTheSettingsAndFreeTheRegion) {
    RegisterDimensionClasses();
    TFakeDocument doc;
    auto c = MakeDimension<TCDimLine>(&doc, DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(5, 0));
    TMenuRecorder menu;
    int next = 0;
    // With next at 0 the tags equal the offsets, and here each entry's index also equals its
    // offset. The initial end type 1, text position 1 and labelling 0 are the checked entries.
    c->AddPopupItems(menu, next);
    // Checked items are the current ones.
    EXPECT_TRUE(menu.Entries[2].Checked) << "Pfeilspitze";
    EXPECT_TRUE(menu.Entries[8].Checked) << "über der Linie";
    EXPECT_TRUE(menu.Entries[11].Checked) << "innen";
    struct TClick {
        int Tag;
        std::function<bool(const TCDimLine&)> Check;
    };
    // Each value is the tag minus the first tag of its group. End type: 4 - 1 = 3. Text position:
    // 7 - 7 = 0. Labelling: 13 - 11 = 2. Tags 14 to 16 toggle the three flags, and 5 toggles
    // AutoText.
    const TClick clicks[] = {
        {4, [](const TCDimLine& d) { return d.FEndType == 3; }},
        {1, [](const TCDimLine& d) { return d.FEndType == 0; }},
        {7, [](const TCDimLine& d) { return d.FTextPosition == 0; }},
        {13, [](const TCDimLine& d) { return d.FLabeling == 2; }},
        {14, [](const TCDimLine& d) { return !d.FAlwaysHorizontal; }},
        {15, [](const TCDimLine& d) { return d.FInnerGuide; }},
        {16, [](const TCDimLine& d) { return !d.FOuterGuide; }},
        {5, [](const TCDimLine& d) { return !d.FAutoText; }},
    };
    for (const TClick& click : clicks) {
        SCOPED_TRACE(click.Tag);
        // Redrawn before every click so there is a region to drop. FChanged is cleared so that
        // only the click can set it again.
        c->Draw(doc.EngineInstance, false);
        ASSERT_NE(c->FRegion, nullptr);
        c->FChanged = false;
        c->PopupItemClicked(click.Tag);
        EXPECT_TRUE(click.Check(*c));
        EXPECT_EQ(c->FRegion, nullptr);
        EXPECT_TRUE(c->FChanged);
    }
    // A heading and the labelling positions the class does not offer do nothing.
    c->FLabeling = 0;
    c->PopupItemClicked(10);
    c->PopupItemClicked(17);
    EXPECT_EQ(c->FLabeling, 0);

    auto arc = MakeArcDimension(&doc, DoublePoint(0, 0), 5, 0, 1);
    next = 0;
    TMenuRecorder arcMenu;
    arc->AddPopupItems(arcMenu, next);
    // On the arc, 0 toggles the guides (initially on), 1 and 2 set the arc position to 0 or 1, 3
    // swaps the start and end angles (0 and 1 become 1 and 0), and 4 toggles AutoText.
    arc->PopupItemClicked(0);
    EXPECT_FALSE(arc->FDrawGuides);
    arc->PopupItemClicked(2);
    EXPECT_EQ(arc->FArcPosition, 1);
    arc->PopupItemClicked(1);
    EXPECT_EQ(arc->FArcPosition, 0);
    arc->PopupItemClicked(3);
    EXPECT_DOUBLE_EQ(arc->FStartAngle, 1);
    EXPECT_DOUBLE_EQ(arc->FEndAngle, 0);
    arc->PopupItemClicked(4);
    EXPECT_FALSE(arc->FAutoText);
}

// --- handles and dragging ---

TEST(DimensionHandles, OnePerPointAndTheGuideHandleOfTheArc) {
    RegisterDimensionClasses();
    TFakeDocument doc;
    auto h = MakeDimension<THDimLine>(&doc, DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(5, 5));
    // Select builds FHandles: one per point, with kind 2 and a 1-based index that names the point
    // it moves.
    h->Select();
    ASSERT_EQ(h->FHandles.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(h->FHandles[static_cast<std::size_t>(i)]->Kind, 2);
        EXPECT_EQ(h->FHandles[static_cast<std::size_t>(i)]->Index, i + 1);
        EXPECT_EQ(h->FHandles[static_cast<std::size_t>(i)]->Color, 0xFF0000);
        EXPECT_EQ(h->FHandles[static_cast<std::size_t>(i)]->Shape, 0);
        EXPECT_DOUBLE_EQ(h->FHandles[static_cast<std::size_t>(i)]->Size, 3);
    }
    auto c = MakeDimension<TCDimLine>(&doc, DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(5, 5));
    c->Select();
    // The diameter has two points, so it gets two handles.
    EXPECT_EQ(c->FHandles.size(), 2u);

    auto arc = MakeArcDimension(&doc, DoublePoint(0, 0), 10, 0, std::numbers::pi / 2);
    // A guide length of 4 on radius 10 puts the guide handle at 10 - 4 = 6 from the centre, on the
    // middle angle π/4.
    arc->FGuideLength = 4;
    arc->Select();
    // The arc's four, and the inner end of the guides on the middle angle.
    ASSERT_EQ(arc->FHandles.size(), 5u);
    const TModPoint* guide = arc->FHandles.back();
    EXPECT_EQ(guide->Kind, 8);
    EXPECT_EQ(guide->Index, 5);
    EXPECT_EQ(guide->Color, 0x0000FF);
    EXPECT_EQ(guide->Shape, 1);
    EXPECT_DOUBLE_EQ(guide->Size, 2);
    EXPECT_NEAR(guide->X, 6 * std::cos(std::numbers::pi / 4), 1e-9);
    EXPECT_NEAR(guide->Y, 6 * std::sin(std::numbers::pi / 4), 1e-9);
    // Dropping it 3 units from the centre: guides 7 long.
    std::unique_ptr<TFigure> ghost = arc->CreateGhost();
    TModPoint handle = *guide;
    // The ghost gets (3,0) and the arc gets (0,3). Both points are 3 from the centre, so the guide
    // length becomes 10 - 3 = 7 in each.
    arc->GhostDrag(&handle, 3, 0, ghost.get());
    EXPECT_DOUBLE_EQ(static_cast<TArcDimLine*>(ghost.get())->FGuideLength, 7);
    arc->ApplyDrag(&handle, 0, 0, 3, ghost.get());
    EXPECT_DOUBLE_EQ(arc->FGuideLength, 7);
    // Deselected before selecting again. With the guides off, only the four arc handles are made.
    arc->Deselect();
    arc->FDrawGuides = false;
    arc->Select();
    EXPECT_EQ(arc->FHandles.size(), 4u);
}

TEST(DimensionHandles, HorizontalDragKeepsTheLineInTheMiddle) {
    RegisterDimensionClasses();
    TFakeDocument doc;
    auto h = MakeDimension<THDimLine>(&doc, DoublePoint(0, 0), DoublePoint(40, 0), DoublePoint(20, 10));
    TModPoint lineHandle;
    lineHandle.Kind = 2;
    lineHandle.Index = 3;
    // CreateGhost makes a copy of the same class that is not persistent and uses the rubber's pen
    // colour.
    std::unique_ptr<TFigure> ghost = h->CreateGhost();
    ASSERT_NE(dynamic_cast<THDimLine*>(ghost.get()), nullptr);
    EXPECT_FALSE(ghost->FPersistent);
    EXPECT_EQ(ghost->FPenColor, 0x00FF00);
    // The line handle takes only Y from the drop point. X stays in the middle of 0 and 40, at 20.
    h->GhostDrag(&lineHandle, 3, -7, ghost.get());
    EXPECT_EQ(ghost->GetPoint(3), DoublePoint(20, -7));
    h->ApplyDrag(&lineHandle, 0, 3, -7, ghost.get());
    EXPECT_EQ(h->GetPoint(3), DoublePoint(20, -7));
    // An end brought within 10 units: the ghost puts the text right, the figure takes it over.
    TModPoint endHandle;
    endHandle.Kind = 2;
    endHandle.Index = 2;
    ghost = h->CreateGhost();
    // Point 2 is dragged to (6,3), 6 from point 1 in X and under 10. The ghost switches to
    // labelling right (2). After ApplyDrag, point 3's X follows the new middle, 3, and its Y stays
    // at -7.
    h->GhostDrag(&endHandle, 6, 3, ghost.get());
    EXPECT_EQ(static_cast<THDimLine*>(ghost.get())->FLabeling, 2);
    h->ApplyDrag(&endHandle, 0, 6, 3, ghost.get());
    EXPECT_EQ(h->GetPoint(2), DoublePoint(6, 3));
    EXPECT_EQ(h->GetPoint(3), DoublePoint(3, -7));
    EXPECT_EQ(h->FLabeling, 2);
    EXPECT_TRUE(h->FChanged);
    // A labelling the user picked stays.
    h->FLabeling = 4;
    ghost = h->CreateGhost();
    // At 60 apart the distance rule alone gives inside (0), yet the labelling 4 set above is kept.
    h->GhostDrag(&endHandle, 60, 3, ghost.get());
    h->ApplyDrag(&endHandle, 0, 60, 3, ghost.get());
    EXPECT_EQ(h->FLabeling, 4);

    // The vertical one with the axes exchanged.
    auto v = MakeDimension<TVDimLine>(&doc, DoublePoint(0, 0), DoublePoint(0, 40), DoublePoint(10, 20));
    ghost = v->CreateGhost();
    // ApplyDrag gets a fresh ghost with no GhostDrag. Point 2 moves to (5,20), so point 3 keeps X
    // 10 and moves to the middle of Y 0 and 20, which is 10.
    v->ApplyDrag(&endHandle, 0, 5, 20, ghost.get());
    EXPECT_EQ(v->GetPoint(3), DoublePoint(10, 10));
}

TEST(DimensionHandles, AlignedDragKeepsTheLinesDistance) {
    RegisterDimensionClasses();
    TFakeDocument doc;
    // Point 3 lies 6 units from the line P1→P2, on its left, the +Y side of a line running along
    // +X.
    auto a = MakeDimension<TADimLine>(&doc, DoublePoint(0, 0), DoublePoint(20, 0), DoublePoint(10, 6));
    TModPoint endHandle;
    endHandle.Kind = 2;
    endHandle.Index = 2;
    std::unique_ptr<TFigure> ghost = a->CreateGhost();
    // With P2 at (0,20) the line points up, so its left side is -X. The middle is (0,10), and the
    // line point 6 off on that side is (-6,10).
    a->ApplyDrag(&endHandle, 0, 0, 20, ghost.get());
    // Now vertical; the line stays 6 units off on the same side (left of P1→P2).
    EXPECT_POINT_NEAR(a->GetPoint(3), -6, 10, 1e-9);
    TModPoint lineHandle;
    lineHandle.Kind = 2;
    lineHandle.Index = 3;
    // The line handle dropped at (4,3) sets only the distance from the line. The point stays level
    // with the middle at Y 10 and moves to X 4, now 4 on the right side.
    a->ApplyDrag(&lineHandle, 0, 4, 3, ghost.get());
    EXPECT_POINT_NEAR(a->GetPoint(3), 4, 10, 1e-9);
}

} // namespace
