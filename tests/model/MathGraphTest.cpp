// Function plots: the stored record, creation, the formula and its editing,
// the origin handle, zoom and the pop-up items.
#include "FigureRecordSupport.h"

#include "support/FakeDocument.h"

#include "model/pictures/MathGraph.h"
#include "model/PopupMenu.h"
#include "platform/UiServices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Registering the class before every read lets CreateFromStream build a TMathGraph from its stored
// class name. Without a document the figure gets a null layer.
std::unique_ptr<TFigure> Read(const std::vector<std::uint8_t>& bytes, TFigureDocument* doc) {
    RegisterFigureClass(TMathGraph::StaticClass());
    TMemoryStream in(bytes);
    return TFigure::CreateFromStream(in, doc ? doc->LayerAt(0) : nullptr, doc, true);
}

// The tags of the items after the base record's end.
std::vector<int> TagsAfterBase(const std::vector<std::uint8_t>& bytes) {
    // The two leading strings, the class name and the figure name, come before the first tagged
    // item and are skipped.
    TMemoryStream in(bytes);
    ReadStr(in);
    ReadStr(in);
    TTaggedItem item;
    // Items up to the tag-180 string "BaseEnd" are dropped. If that marker never comes, this loop
    // eats the whole stream and the result is empty.
    while (ReadTaggedItem(in, item))
        if (item.Kind == TTagPayload::String && item.Tag == 180 && item.AsString() == QStringLiteral("BaseEnd")) break;
    std::vector<int> tags;
    while (ReadTaggedItem(in, item)) tags.push_back(item.Tag);
    return tags;
}

class MathGraphTest : public ::testing::Test {
protected:
    // The default box runs from (10,20) to (90,80), so a centred origin sits at (50,50). The plot
    // is made with pen width 2, pen colour 0x0000FF and a clear brush.
    std::unique_ptr<TMathGraph> MakePlot(double x1 = 10, double y1 = 20, double x2 = 90, double y2 = 80) {
        return TMathGraph::Create(2, 0x0000FF, 0, 0x00FFFF, static_cast<int>(TBrushStyle::bsClear), &Doc, true,
                                  Doc.LayerAt(0), x1, y1, x2, y2);
    }
    // Gives the first handle with that index, or null when none has it.
    TModPoint* HandleWithIndex(TFigure& figure, int index) {
        for (TModPoint* h : figure.FHandles)
            if (h->Index == index) return h;
        return nullptr;
    }
    TFakeDocument Doc;
};

TEST_F(MathGraphTest, NewPlotHasItsDefaultsAndTheOriginAtTheCentre) {
    const auto plot = MakePlot();
    EXPECT_EQ(plot->GetTypeName(), QStringLiteral("MathGraph"));
    EXPECT_EQ(plot->Class().Name, QStringLiteral("TMathGraph"));
    EXPECT_EQ(plot->ShapeKind(), 2);
    EXPECT_EQ(plot->PointCount(), 5);
    // Point 5 is the origin, at the centre of the default box: ((10+90)/2, (20+80)/2) = (50,50).
    EXPECT_EQ(plot->GetPoint(5), DoublePoint(50, 50));
    EXPECT_EQ(plot->FExpression, QStringLiteral("Sin(x)"));
    EXPECT_TRUE(plot->ExpressionCompiles());
    EXPECT_EQ(plot->FUnit, 8.0);
    EXPECT_TRUE(plot->FOriginCentred);
    EXPECT_EQ(plot->FScaleMarks, 3);
    EXPECT_FALSE(plot->FPiAxis);
    EXPECT_EQ(plot->FLabelStep, 1);
    // Frame, axes and numbers take the pen.
    EXPECT_EQ(plot->FFrameColor, 0x0000FF);
    EXPECT_EQ(plot->FAxisColor, 0x0000FF);
    EXPECT_EQ(plot->FLabelColor, 0x0000FF);
    EXPECT_EQ(plot->FFrameWidth, 2);
    EXPECT_EQ(plot->FAxisWidth, 2);
    double y = 0;
    // Evaluate reports success and writes the value through y. Matching sin(0.5) shows the default
    // formula is the one in use.
    ASSERT_TRUE(plot->Evaluate(0.5, y));
    EXPECT_DOUBLE_EQ(y, std::sin(0.5));
}

TEST_F(MathGraphTest, ToolCommitTakesTheDocumentsPenAndBrush) {
    Doc.DefaultAttributes.PenColor = 0x112233;
    Doc.DefaultAttributes.PenWidth = 3;
    Doc.DefaultAttributes.PenStyle = TPenStyle::psDot;
    Doc.DefaultAttributes.BrushColor = 0x445566;
    Doc.DefaultAttributes.BrushStyle = TBrushStyle::bsSolid;
    // The rubber starts at (0,0), is moved to (40,30), and the second click ends it. Committing
    // gives corner 3 at (40,30) and the origin at the centre, (20,15).
    std::unique_ptr<TFigure> rubber = CreateRubber(TMathGraph::StaticClass(), 0, 0);
    ASSERT_NE(rubber, nullptr);
    rubber->RubberMove(1, 40, 30);
    ASSERT_TRUE(rubber->RubberClick(2, 40, 30));
    const std::unique_ptr<TFigure> figure = CommitRubber(TMathGraph::StaticClass(), &Doc, Doc.LayerAt(0), rubber.get());
    const auto* plot = dynamic_cast<const TMathGraph*>(figure.get());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetPoint(3), DoublePoint(40, 30));
    EXPECT_EQ(plot->GetPoint(5), DoublePoint(20, 15));
    EXPECT_EQ(plot->FPenColor, 0x112233);
    EXPECT_EQ(plot->FFrameColor, 0x112233);
    // The axis style takes the document's pen style as an int, as frame colour and width take its
    // pen colour and width.
    EXPECT_EQ(plot->FAxisStyle, static_cast<int>(TPenStyle::psDot));
    EXPECT_EQ(plot->FFrameWidth, 3);
    EXPECT_EQ(plot->FBrushColor, 0x445566);
    EXPECT_EQ(plot->FBrushStyle, static_cast<int>(TBrushStyle::bsSolid));
}

TEST_F(MathGraphTest, RecordRoundTripsByteForByteWithItsItemsAfterTheRectangles) {
    auto plot = MakePlot();
    // The non-ASCII letter keeps the formula from compiling, yet it must still be stored and read
    // back unchanged.
    plot->FExpression = QStringLiteral("x^2-ä");
    plot->FUnit = 12.5;
    plot->FAxisColor = 0x00AA00;
    plot->FAxisStyle = 2;
    plot->FAxisWidth = 3;
    plot->FFrameColor = 0xAA0000;
    plot->FFrameStyle = 1;
    plot->FFrameWidth = 4;
    plot->FScaleMarks = 2;
    plot->FLabelColor = 0x123456;
    plot->FLabelStep = 5;
    plot->FDimSide14 = true;
    plot->FDimSide12 = false;
    plot->FBrushStyle = -1;
    const std::vector<std::uint8_t> first = Save(*plot);
    // Tags 90 to 93 and 20 each appear twice after the marker. The reader tells the two groups
    // apart only by their place, which the FDimSide checks below depend on.
    EXPECT_EQ(TagsAfterBase(first),
              (std::vector<int>{90, 20, 91, 92, 93, 94, 90, 91, 92, 93, 20, 21, 22, 23, 24, 220, 26, 27, 180}));

    const std::unique_ptr<TFigure> figure = Read(first, &Doc);
    const auto* read = dynamic_cast<const TMathGraph*>(figure.get());
    ASSERT_NE(read, nullptr);
    // Writing the read figure again gives the same bytes, so every item read is written back in
    // the same order and form.
    EXPECT_EQ(Save(*read), first);
    EXPECT_EQ(read->FExpression, QStringLiteral("x^2-ä"));
    EXPECT_FALSE(read->ExpressionCompiles());
    EXPECT_EQ(read->FUnit, 12.5);
    EXPECT_EQ(read->FAxisStyle, 2);
    EXPECT_EQ(read->FFrameStyle, 1);
    EXPECT_EQ(read->FScaleMarks, 2);
    EXPECT_EQ(read->FLabelStep, 5);
    EXPECT_EQ(read->FAxisWidth, 3);
    EXPECT_EQ(read->FFrameWidth, 4);
    // The rectangle's items sharing tags with the plot's keep their own values.
    EXPECT_TRUE(read->FDimSide14);
    // FDimSide32 and FDimSide34 were never set and come back at their rectangle defaults.
    // FDimSide14 and FDimSide12 keep the values set above, even though plot items reuse their
    // tags.
    EXPECT_TRUE(read->FDimSide32);
    EXPECT_FALSE(read->FDimSide12);
    EXPECT_FALSE(read->FDimSide34);
    EXPECT_EQ(read->FBrushStyle, -1);
    // Nothing moved the origin, so the read plot keeps it centred at (50,50).
    EXPECT_EQ(read->GetPoint(5), DoublePoint(50, 50));
    EXPECT_TRUE(read->FOriginCentred);
}

TEST_F(MathGraphTest, OlderRecordsStoreTheUnitInTenths) {
    auto plot = MakePlot();
    TMemoryStream out;
    // Only the rectangle part is written. The three items after it form the older layout, where
    // tag 25 holds the unit in tenths and tag 180 holds the formula.
    plot->TRectangle::SaveToStream(out);
    WriteTaggedByte(91, out, 3); // axis style
    WriteTaggedInt(25, out, 125);
    WriteTaggedStr(180, out, QStringLiteral("COS(X)"));
    const std::unique_ptr<TFigure> figure = Read(out.TakeData(), &Doc);
    const auto* read = dynamic_cast<const TMathGraph*>(figure.get());
    ASSERT_NE(read, nullptr);
    // The stored 125 tenths read as 12.5.
    EXPECT_EQ(read->FUnit, 12.5);
    EXPECT_EQ(read->FAxisStyle, 3) << "a 91 after the rectangle's 94 is the plot's";
    EXPECT_EQ(read->FExpression, QStringLiteral("COS(X)"));
    // The upper-case COS and X compile.
    EXPECT_TRUE(read->ExpressionCompiles());
}

TEST_F(MathGraphTest, RecordWithoutAnOriginGetsOneAndAMovedOriginStays) {
    // A rectangle's record under the plot's class name: four points only.
    auto rectangle = TRectangle::Create(1, 0, 0, 0, 1, &Doc, true, Doc.LayerAt(0), 0, 0, 40, 20);
    std::vector<std::uint8_t> bytes = Save(*rectangle);
    // Both names are ten characters long, so replacing the leading bytes swaps the class name and
    // leaves the rest of the record where it was.
    const std::string oldName = "TRectangle";
    const std::string newName = "TMathGraph";
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(oldName.size()));
    bytes.insert(bytes.begin(), newName.begin(), newName.end());
    const std::unique_ptr<TFigure> figure = Read(bytes, &Doc);
    auto* read = dynamic_cast<TMathGraph*>(figure.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->PointCount(), 5);
    // A record with four points gets a fifth at the box centre: (40/2, 20/2) = (20,10).
    EXPECT_EQ(read->GetPoint(5), DoublePoint(20, 10));
    EXPECT_TRUE(read->FOriginCentred);
    // An origin the user moved is not put back to the centre after reading.
    read->SetPoint(5, DoublePoint(5, 5));
    const std::unique_ptr<TFigure> again = Read(Save(*read), &Doc);
    EXPECT_FALSE(static_cast<TMathGraph&>(*again).FOriginCentred);
    EXPECT_EQ(again->GetPoint(5), DoublePoint(5, 5));
}

TEST_F(MathGraphTest, ZoomStepsByThirtyAndNeverBelowTen) {
    auto plot = MakePlot();
    // Zooming out from 8 stops at the floor of 10. Zooming in adds 30 to give 40, in then out
    // returns to 40, and out from 40 reaches 10 again.
    plot->ZoomOut();
    EXPECT_EQ(plot->FUnit, 10);
    plot->ZoomIn();
    EXPECT_EQ(plot->FUnit, 40);
    plot->ZoomIn();
    plot->ZoomOut();
    EXPECT_EQ(plot->FUnit, 40);
    plot->ZoomOut();
    EXPECT_EQ(plot->FUnit, 10);
}

TEST_F(MathGraphTest, OriginHandleMovesTheOriginAndStopsCentring) {
    auto plot = MakePlot();
    plot->Select();
    // There are nine handles. One is the origin handle, with kind 4, the pen colour, shape 1 and
    // size 2, placed on the origin.
    ASSERT_EQ(plot->FHandles.size(), 9U);
    TModPoint* origin = HandleWithIndex(*plot, TMathGraph::kOriginHandleIndex);
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->Kind, 4);
    EXPECT_EQ(origin->Color, 0x0000FF);
    EXPECT_EQ(origin->Shape, 1);
    EXPECT_EQ(origin->Size, 2.0);
    EXPECT_EQ(origin->X, 50);
    EXPECT_EQ(origin->Y, 50);

    // While centred, resizing puts the origin back to the centre.
    TModPoint* corner3 = HandleWithIndex(*plot, 5);
    ASSERT_NE(corner3, nullptr);
    // Dragging handle 5 moves corner 3 to (110,100). The box (10,20)-(110,100) has its centre at
    // (60,60), and the centred origin follows it there.
    plot->ApplyDrag(corner3, 0, 110, 100, nullptr);
    EXPECT_EQ(plot->GetPoint(5), DoublePoint(60, 60));

    plot->RefreshHandles();
    origin = HandleWithIndex(*plot, TMathGraph::kOriginHandleIndex);
    const std::unique_ptr<TFigure> ghost = plot->CreateGhost();
    // A ghost drag of the origin must leave the ghost's four corners where the plot's are.
    plot->GhostDrag(origin, 30, 40, ghost.get());
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(ghost->GetPoint(i), plot->GetPoint(i));
    plot->ApplyDrag(origin, 0, 30, 40, ghost.get());
    EXPECT_EQ(plot->GetPoint(5), DoublePoint(30, 40));
    EXPECT_FALSE(plot->FOriginCentred);
    EXPECT_EQ(plot->GetPoint(3), DoublePoint(110, 100)) << "the box stays";

    plot->RefreshHandles();
    // With centring off, moving the corner to (130,120) leaves the origin at (30,40).
    plot->ApplyDrag(HandleWithIndex(*plot, 5), 0, 130, 120, nullptr);
    EXPECT_EQ(plot->GetPoint(5), DoublePoint(30, 40));

    // CentreOrigin turns centring back on and puts the origin at the centre of (10,20)-(130,120),
    // which is (70,70).
    plot->CentreOrigin();
    EXPECT_TRUE(plot->FOriginCentred);
    EXPECT_EQ(plot->GetPoint(5), DoublePoint(70, 70));
    // Moving, turning and scaling take the origin along.
    plot->Move(10, -5);
    // Moving by (10,-5) gives (80,65). Scaling by 2 about (0,0) then gives (160,130).
    EXPECT_EQ(plot->GetPoint(5), DoublePoint(80, 65));
    plot->Scale(DoublePoint(0, 0), 2, 2);
    EXPECT_EQ(plot->GetPoint(5), DoublePoint(160, 130));
}

TEST_F(MathGraphTest, PopupItemsCentreAndZoom) {
    struct TMenu : TPopupMenuBuilder {
        // Only the caption and tag are kept; the two flags are ignored.
        void AddItem(const QString& caption, int tag, bool, bool) override { Items.emplace_back(caption, tag); }
        std::vector<std::pair<QString, int>> Items;
    } menu;
    auto plot = MakePlot();
    int nextTag = 100;
    plot->AddPopupItems(menu, nextTag);
    // The three items take tags from 100 on, and nextTag is left one past the last.
    EXPECT_EQ(nextTag, 103);
    ASSERT_EQ(menu.Items.size(), 3U);
    EXPECT_EQ(menu.Items[0], std::make_pair(QStringLiteral("Orginal zentrieren"), 100));
    EXPECT_EQ(menu.Items[1], std::make_pair(QStringLiteral("Zoom In"), 101));
    EXPECT_EQ(menu.Items[2], std::make_pair(QStringLiteral("Zoom Out"), 102));
    plot->PopupItemClicked(101);
    // Zooming in from 8 gives 38. Since 38 − 30 falls below the floor, both zoom outs end at 10.
    EXPECT_EQ(plot->FUnit, 38);
    plot->PopupItemClicked(102);
    plot->PopupItemClicked(102);
    EXPECT_EQ(plot->FUnit, 10);
    plot->SetPoint(5, DoublePoint(0, 0));
    plot->FOriginCentred = false;
    // Item 100 centres the origin and sets the flag again.
    plot->PopupItemClicked(100);
    EXPECT_EQ(plot->GetPoint(5), DoublePoint(50, 50));
    EXPECT_TRUE(plot->FOriginCentred);
    plot->PopupItemClicked(103); // not the plot's
    EXPECT_EQ(plot->FUnit, 10);
}

TEST_F(MathGraphTest, EditAsksForTheFormula) {
    auto plot = MakePlot();
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    // The scripted UI answers the next input call with this text.
    ui.EnterText(QStringLiteral("cos(x)*2"));
    plot->Edit();
    ASSERT_EQ(ui.Calls().size(), 1U);
    EXPECT_EQ(ui.Calls()[0].Kind, TUiCallKind::InputText);
    EXPECT_EQ(ui.Calls()[0].Caption, QStringLiteral("Math  Graph Source"));
    EXPECT_EQ(ui.Calls()[0].Text, QStringLiteral("Zeichenfunktion ausführen.Benutzen Sie x als Variable"));
    // Detail carries the current formula, offered for editing.
    EXPECT_EQ(ui.Calls()[0].Detail, QStringLiteral("Sin(x)"));
    EXPECT_EQ(plot->FExpression, QStringLiteral("cos(x)*2"));
    double y = 0;
    ASSERT_TRUE(plot->Evaluate(0, y));
    // cos(0)·2 = 2.
    EXPECT_EQ(y, 2);

    // Cancelled: nothing changes.
    ui.Reset();
    // Cancel makes the next input call report a cancellation, so Edit leaves the formula alone.
    ui.Cancel();
    plot->Edit();
    EXPECT_EQ(plot->FExpression, QStringLiteral("cos(x)*2"));

    // A formula that does not compile is kept, and the user is told why.
    ui.Reset();
    // The compiler refuses blanks, but the text is still stored and the reason goes out as exactly
    // one message.
    ui.EnterText(QStringLiteral("2 * x"));
    plot->Edit();
    EXPECT_EQ(plot->FExpression, QStringLiteral("2 * x"));
    EXPECT_FALSE(plot->ExpressionCompiles());
    EXPECT_FALSE(plot->Evaluate(1, y));
    ASSERT_EQ(ui.Messages().size(), 1U);
    EXPECT_EQ(ui.Messages()[0], QStringLiteral("Expression has blanks"));
    // SetExpression returns the parse error text, or an empty string when the formula compiles.
    EXPECT_EQ(plot->SetExpression(QStringLiteral("FOO(1)")), QStringLiteral("Error parsing expression:\rFOO(1)"));
    EXPECT_EQ(plot->SetExpression(QStringLiteral("x/2")), QString());
}

TEST_F(MathGraphTest, CloneKeepsTheFormulaAndTheSwitches) {
    auto plot = MakePlot();
    plot->SetExpression(QStringLiteral("X^3"));
    plot->FPiAxis = true;
    plot->SetPoint(5, DoublePoint(20, 30));
    plot->FOriginCentred = false;
    // The clone carries the formula, the pi-axis switch, the off-centre origin and its flag, and
    // saves to the same bytes.
    const std::unique_ptr<TFigure> copy = plot->Clone();
    const auto* clone = dynamic_cast<const TMathGraph*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->FExpression, QStringLiteral("X^3"));
    EXPECT_TRUE(clone->FPiAxis);
    EXPECT_FALSE(clone->FOriginCentred);
    EXPECT_EQ(clone->GetPoint(5), DoublePoint(20, 30));
    EXPECT_EQ(Save(*clone), Save(*plot));
    // A plot gives no offset figure.
    EXPECT_EQ(plot->CreateOffsetFigure(2), nullptr);
}

// The plot draws through the engine: frame, then the axes.
TEST_F(MathGraphTest, DrawsFrameAndAxesThroughTheEngine) {
    auto plot = MakePlot();
    TRecordingEngine engine;
    plot->Draw(engine, false);
    ASSERT_GE(engine.Calls.size(), 3U);
    // The first call is the frame polygon. The two DrawLine calls after it are the axes through
    // (50,50).
    EXPECT_EQ(engine.Calls[0], QStringLiteral("DrawPolygon"));
    EXPECT_EQ(engine.Calls[1], QStringLiteral("DrawLine"));
    EXPECT_EQ(engine.Calls[2], QStringLiteral("DrawLine"));
    // An origin outside the box draws no axis on that side.
    plot->SetPoint(5, DoublePoint(200, 50));
    engine.Calls.clear();
    plot->Draw(engine, false);
    EXPECT_EQ(std::count(engine.Calls.begin(), engine.Calls.end(), QStringLiteral("DrawLine")), 1);
}

} // namespace
