// Dimensions owned by lines, polylines, rectangles, circles and arcs: where
// they are built, how they follow every change of the owner's geometry, the
// dimension count of the record (tag 92) and degenerate geometry.
#include "DimensionTestSupport.h"

#include "model/PopupMenu.h"
#include "model/figures/Ellipse.h"
#include "model/geometry/Geometry.h"

#include <functional>
#include <numbers>

using namespace dimension_test;

namespace {


// The dimension count byte (tag 92) of a stored figure record.
int StoredDimensionCount(const std::vector<std::uint8_t>& record) {
    // The class name and figure name come first. The scan then stops at the first tag-92 byte, or
    // gives -1 if the tag-180 string or the end comes first.
    TMemoryStream in(record);
    ReadStr(in);
    ReadStr(in);
    TTaggedItem item;
    while (ReadTaggedItem(in, item)) {
        if (item.Kind == TTagPayload::Byte && item.Tag == 92) return item.AsByte();
        if (item.Kind == TTagPayload::String && item.Tag == 180) break;
    }
    return -1;
}

// Both coordinates must be finite; a NaN or infinity in either fails.
bool Finite(const TDoublePoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// The dimension of a line lies 6 units off its middle, to the right of P1→P2
// (its construction segment lies 5 units to the left).
void ExpectLineDimension(const TLine& line) {
    // A line owns exactly one aligned dimension, whose first two points are the line's ends.
    const auto* d = OwnedDimension<TADimLine>(line);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(line.FDimensions.size(), 1u);
    const TDoublePoint a = line.GetPoint(1), b = line.GetPoint(2);
    EXPECT_POINT_NEAR(d->GetPoint(1), a.X, a.Y, 1e-9);
    EXPECT_POINT_NEAR(d->GetPoint(2), b.X, b.Y, 1e-9);
    // Point 3 lies 6 along (sin a, −cos a) from the middle. For (0,0)-(20,0), a = 0 and point 3 is
    // (10,−6).
    const double angle = AngleOf(a, b);
    const TDoublePoint m = MidPoint(a, b);
    EXPECT_POINT_NEAR(d->GetPoint(3), m.X + 6 * std::sin(angle), m.Y - 6 * std::cos(angle), 1e-9);
    // Owned dimensions persist, sit on no layer and share the owner's drawing.
    EXPECT_TRUE(d->FPersistent);
    EXPECT_EQ(d->FLayer, nullptr);
    EXPECT_EQ(d->FDrawing, line.FDrawing);
}

TEST(OwnedDimensions, LineDimensionFollowsEveryChangeOfTheLine) {
    RegisterDimensionClasses();
    TSettingsGuard settings;
    struct TCase {
        const char* Name;
        std::function<void(TLine&)> Change;
    };
    // Every case starts from a new line (0,0)-(20,0) with dimensions already built, so each change
    // must carry them along.
    const TCase cases[] = {
        {"built", [](TLine&) {}},
        {"moved", [](TLine& l) { l.Move(5, -3); }},
        {"scaled", [](TLine& l) { l.Scale(DoublePoint(0, 0), 2, 0.5); }},
        {"rotated", [](TLine& l) { l.Rotate(DoublePoint(3, 3), std::numbers::pi / 3); }},
        {"mirrored", [](TLine& l) { l.Mirror(DoublePoint(0, 0), DoublePoint(1, 1)); }},
        {"an end dragged",
         [](TLine& l) {
             TModPoint handle;
             // Kind 2 with index 2 grabs the second end. After the drag to (7,30), Modified is
             // called, unlike in the other cases.
             handle.Kind = 2;
             handle.Index = 2;
             handle.X = l.GetPoint(2).X;
             handle.Y = l.GetPoint(2).Y;
             l.ApplyDrag(&handle, 0, 7, 30, nullptr);
             l.Modified();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeDocument doc;
        auto line = TLine::Create(1, &doc, true, doc.LayerAt(0), TRowStyle::rsNone, 0, 0, 0, 0, 20, 0);
        line->CreateDimensions();
        EXPECT_TRUE(line->FHasDimensions);
        c.Change(*line);
        ExpectLineDimension(*line);
    }
    // Before any change: 6 below a horizontal line.
    TFakeDocument doc;
    auto line = TLine::Create(1, &doc, true, doc.LayerAt(0), TRowStyle::rsNone, 0, 0, 0, 0, 20, 0);
    line->CreateDimensions();
    EXPECT_POINT_NEAR(line->FDimensions[0]->GetPoint(3), 10, -6, 1e-12);
    // A length of 20 in the default format "0" prints as "20".
    EXPECT_EQ(DimensionTextOf(*line->FDimensions[0]), QStringLiteral("20"));
}

TEST(OwnedDimensions, RectangleDimensionsLieOutsideTheFlaggedSides) {
    RegisterDimensionClasses();
    TSettingsGuard settings;
    TFakeDocument doc;
    // For the rectangle (0,0)-(20,10), the right side's dimension lies at (20+6, 5) = (26,5) and
    // the top's at (10, 0−6) = (10,−6).
    auto rect = TRectangle::Create(1, 0, 0, 0, 1, &doc, true, doc.LayerAt(0), 0, 0, 20, 10);
    rect->CreateDimensions();
    // By default along P3–P2 (the right side) and P1–P2 (the top).
    ASSERT_EQ(rect->FDimensions.size(), 2u);
    EXPECT_POINT_NEAR(rect->FDimensions[0]->GetPoint(3), 26, 5, 1e-12);
    EXPECT_EQ(DimensionTextOf(*rect->FDimensions[0]), QStringLiteral("10"));
    EXPECT_POINT_NEAR(rect->FDimensions[1]->GetPoint(3), 10, -6, 1e-12);
    EXPECT_EQ(DimensionTextOf(*rect->FDimensions[1]), QStringLiteral("20"));
    // With sides 14 and 34 also flagged there are four dimensions: the left one at (0−6, 5) =
    // (−6,5) and the bottom one at (10, 10+6) = (10,16).
    rect->FDimSide14 = true;
    rect->FDimSide34 = true;
    rect->CreateDimensions();
    ASSERT_EQ(rect->FDimensions.size(), 4u);
    EXPECT_POINT_NEAR(rect->FDimensions[0]->GetPoint(3), -6, 5, 1e-12);
    EXPECT_POINT_NEAR(rect->FDimensions[3]->GetPoint(3), 10, 16, 1e-12);
    // Turned with the rectangle.
    rect->Rotate(DoublePoint(0, 0), std::numbers::pi / 2);
    // A quarter turn maps (x,y) to (−y,x), so the right side's dimension at (26,5) goes to
    // (−5,26).
    EXPECT_POINT_NEAR(rect->FDimensions[1]->GetPoint(3), -5, 26, 1e-9);
}

TEST(OwnedDimensions, CircleDiameterAndArcAngle) {
    RegisterDimensionClasses();
    TSettingsGuard settings;
    TFakeDocument doc;
    // For radius 5 at (50,50), the diameter runs along a diagonal. Its ends lie s = 5·√0.5 ≈ 3.54
    // off the centre on each axis.
    auto circle = TCircle::Create(doc.LayerAt(0), &doc, true, DoublePoint(50, 50), 5);
    circle->CreateDimensions();
    auto* diameter = OwnedDimension<TCDimLine>(*circle);
    ASSERT_NE(diameter, nullptr);
    const double s = 5 * std::sqrt(0.5);
    EXPECT_POINT_NEAR(diameter->GetPoint(1), 50 - s, 50 + s, 1e-9);
    EXPECT_POINT_NEAR(diameter->GetPoint(2), 50 + s, 50 - s, 1e-9);
    EXPECT_FALSE(diameter->FAlwaysHorizontal);
    // Even scaling keeps the circle: the diameter follows.
    circle->Scale(DoublePoint(50, 50), 2, 2);
    // Even scaling by 2 gives radius 10, so the text is Ø20.
    EXPECT_EQ(DimensionTextOf(*circle->FDimensions.at(0)), QStringLiteral("Ø20"));
    // A radius drag.
    TModPoint handle;
    handle.Kind = 1;
    std::unique_ptr<TFigure> ghost = circle->CreateGhost();
    // The ghost is dragged first and the drag is then applied with it. (53,50) lies 3 from the
    // centre, so the new radius is 3 and the text Ø6.
    circle->GhostDrag(&handle, 53, 50, ghost.get());
    circle->ApplyDrag(&handle, 0, 53, 50, ghost.get());
    circle->Modified();
    EXPECT_EQ(DimensionTextOf(*circle->FDimensions.at(0)), QStringLiteral("Ø6"));

    auto arc = TArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 10, 0, std::numbers::pi / 2);
    arc->CreateDimensions();
    auto* angle = OwnedDimension<TArcDimLine>(*arc);
    ASSERT_NE(angle, nullptr);
    EXPECT_DOUBLE_EQ(angle->FRadius, 16);
    EXPECT_DOUBLE_EQ(angle->FGuideLength, 5.5);
    EXPECT_EQ(angle->DimensionText(), QStringLiteral("90°"));
    // The angles turn with the arc.
    arc->Rotate(DoublePoint(0, 0), std::numbers::pi / 2);
    // Looked up again after the turn, so the check reads whatever dimension the arc holds now.
    angle = OwnedDimension<TArcDimLine>(*arc);
    ASSERT_NE(angle, nullptr);
    EXPECT_NEAR(angle->FStartAngle, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(angle->FEndAngle, std::numbers::pi, 1e-12);
    arc->SetArcAngles(0, std::numbers::pi);
    EXPECT_EQ(DimensionTextOf(*arc->FDimensions.at(0)), QStringLiteral("180°"));
    // Inverting a half circle leaves a span of 180°. Mirroring the 0 to π/3 arc in the x axis
    // keeps its 60°.
    arc->InvertArc();
    EXPECT_EQ(DimensionTextOf(*arc->FDimensions.at(0)), QStringLiteral("180°"));
    arc->SetArcAngles(0, std::numbers::pi / 3);
    arc->Mirror(DoublePoint(0, 0), DoublePoint(1, 0));
    EXPECT_EQ(DimensionTextOf(*arc->FDimensions.at(0)), QStringLiteral("60°"));
    // An angle dimension owns none of its own.
    angle = OwnedDimension<TArcDimLine>(*arc);
    // CreateDimensions called on the dimension itself builds nothing.
    angle->CreateDimensions();
    EXPECT_TRUE(angle->FDimensions.empty());
}

TEST(OwnedDimensions, PolylineSegmentsShowDimensionsByThePopUpItemAndKeepThemInTheRecord) {
    RegisterDimensionClasses();
    TFakeDocument doc;
    // Open polyline (0,0), (10,0), (10,10). Segments are counted from 1, so segment 2 runs from
    // (10,0) to (10,10).
    auto polyline = TPolyline::Create({DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(10, 10)}, &doc, true,
                                      doc.LayerAt(0), false, TRowStyle::rsNone, 0, 1, 0, 0, 1);
    // The pop-up item "Bemaßungslinie" acts on the current segment.
    struct TDimensionItemMenu : TPopupMenuBuilder {
        void AddItem(const QString& caption, int tag, bool checked, bool) override {
            if (caption == QStringLiteral("Bemaßungslinie")) {
                Tag = tag;
                Checked = checked;
            }
        }
        int Tag = -1;
        bool Checked = false;
    };
    polyline->FSegmentIndex = 2;
    TDimensionItemMenu menu;
    int next = 0;
    polyline->AddPopupItems(menu, next);
    // The item is expected under tag 15 even though the counter starts at 0.
    ASSERT_EQ(menu.Tag, 15);
    EXPECT_FALSE(menu.Checked);
    // Clicking the item adds the dimension of segment 2: the middle (10,5) plus 6 to the right
    // gives (16,5).
    polyline->PopupItemClicked(15);
    ASSERT_EQ(polyline->FDimensions.size(), 1u);
    EXPECT_TRUE(polyline->FHasDimensions);
    EXPECT_POINT_NEAR(polyline->FDimensions[0]->GetPoint(3), 16, 5, 1e-9);
    TDimensionItemMenu again;
    next = 0;
    polyline->AddPopupItems(again, next);
    EXPECT_TRUE(again.Checked);
    // The closing segment is drawn only when the polyline is closed.
    polyline->ToggleSegmentDimension(3);
    EXPECT_EQ(polyline->FDimensions.size(), 1u);
    polyline->SetClosed(true);
    polyline->CreateDimensions();
    EXPECT_EQ(polyline->FDimensions.size(), 2u);

    // The record keeps which segments show one; reading it builds them again.
    const std::vector<std::uint8_t> record = Save(*polyline);
    // Two flagged segments give a stored count of 2, and reading rebuilds exactly those.
    EXPECT_EQ(StoredDimensionCount(record), 2);
    auto loaded = Load(record, &doc);
    auto* copy = As<TPolyline>(loaded);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->Segment(1)->HasDimension);
    EXPECT_TRUE(copy->Segment(2)->HasDimension);
    EXPECT_TRUE(copy->Segment(3)->HasDimension);
    ASSERT_EQ(copy->FDimensions.size(), 2u);
    // Saving the copy gives the same bytes as the original record.
    EXPECT_EQ(Save(*copy), record);
    // Switched off again: nothing shown, nothing stored.
    polyline->ToggleSegmentDimension(2);
    polyline->ToggleSegmentDimension(3);
    // With both flags off, no dimension is shown, the flag drops and the stored count is 0.
    EXPECT_TRUE(polyline->FDimensions.empty());
    EXPECT_FALSE(polyline->FHasDimensions);
    EXPECT_EQ(StoredDimensionCount(Save(*polyline)), 0);
}

TEST(OwnedDimensions, TheRecordsDimensionCountSurvivesLoadAndSave) {
    RegisterDimensionClasses();
    TFakeDocument doc;
    struct TCase {
        const char* Name;
        std::function<std::unique_ptr<TFigure>()> Make;
        std::size_t Built;
    };
    // The ellipse and polyline build nothing from a bare count; the line builds its one.
    const TCase cases[] = {
        // A class that builds no dimensions of its own.
        {"ellipse", [&] { return std::unique_ptr<TFigure>(TEllipse::Create(doc.LayerAt(0), &doc, true,
                                                                              DoublePoint(0, 0), 5, 3, 0)); },
         0},
        // An older polyline record says 3 but not which segments.
        {"polyline", [&] {
             return std::unique_ptr<TFigure>(TPolyline::Create({DoublePoint(0, 0), DoublePoint(10, 0),
                                                                DoublePoint(10, 10)},
                                                               &doc, true, doc.LayerAt(0), false, TRowStyle::rsNone,
                                                               0, 1, 0, 0, 1));
         },
         0},
        {"line", [&] {
             return std::unique_ptr<TFigure>(
                 TLine::Create(1, &doc, true, doc.LayerAt(0), TRowStyle::rsNone, 0, 0, 0, 0, 20, 0));
         },
         1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TFigure> figure = c.Make();
        std::vector<std::uint8_t> record = Save(*figure);
        // Tag 92 comes right after the class name, the name, 90 and 91.
        const auto tagAt = static_cast<std::size_t>(figure->Class().Name.size() + 1 + figure->FName.size() + 1 + 4);
        ASSERT_EQ(record.at(tagAt), 92);
        // The count is forced to 3.
        record.at(tagAt + 1) = 3;
        auto loaded = Load(record, &doc);
        EXPECT_TRUE(loaded->FHasDimensions);
        EXPECT_EQ(loaded->FDimensions.size(), c.Built);
        const std::vector<std::uint8_t> saved = Save(*loaded);
        // A figure that builds dimensions stores what it built. One that builds none keeps the 3
        // it read.
        EXPECT_EQ(StoredDimensionCount(saved), c.Built > 0 ? static_cast<int>(c.Built) : 3);
        // Through a copy, and through a move that rebuilds nothing new.
        loaded->Move(1, 1);
        // A move does not change the count, and a clone copies it.
        EXPECT_EQ(StoredDimensionCount(Save(*loaded->Clone())), c.Built > 0 ? static_cast<int>(c.Built) : 3);
        // Removed by the user: gone for good.
        loaded->RemoveDimensions();
        // After RemoveDimensions the stored count is 0, and a later move rebuilds none.
        EXPECT_EQ(StoredDimensionCount(Save(*loaded)), 0);
        loaded->Move(1, 1);
        EXPECT_TRUE(loaded->FDimensions.empty());
    }
}

TEST(OwnedDimensions, ManyDimensionsAreNotCountedAsNone) {
    RegisterDimensionClasses();
    TFakeDocument doc;
    TDoublePointArr nodes;
    // 257 nodes make 256 segments, zigzagging between y = 0 and y = 1.
    for (int i = 0; i <= 256; ++i) nodes.push_back(DoublePoint(i, i % 2));
    auto polyline = TPolyline::Create(nodes, &doc, true, doc.LayerAt(0), false, TRowStyle::rsNone, 0, 1, 0, 0, 1);
    for (int i = 1; i <= 256; ++i) polyline->ToggleSegmentDimension(i);
    ASSERT_EQ(polyline->FDimensions.size(), 256u);
    // 256 does not fit in one byte, so the stored count stops at 255 rather than reading as none.
    // Loading still rebuilds all 256 from the segment flags.
    EXPECT_EQ(StoredDimensionCount(Save(*polyline)), 255);
    auto loaded = Load(Save(*polyline), &doc);
    EXPECT_EQ(loaded->FDimensions.size(), 256u);
}

TEST(OwnedDimensions, DegenerateGeometryGivesFinitePoints) {
    RegisterDimensionClasses();
    TSettingsGuard settings;
    TFakeDocument doc;
    // A rectangle without width: its opposite sides coincide.
    auto flat = TRectangle::Create(1, 0, 0, 0, 1, &doc, true, doc.LayerAt(0), 0, 0, 0, 10);
    flat->CreateDimensions();
    for (const auto& d : flat->FDimensions) {
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(Finite(d->GetPoint(i)));
        const TDoublePoint m = MidPoint(d->GetPoint(1), d->GetPoint(2));
        EXPECT_NEAR(Distance(m, d->GetPoint(3), true), 6, 1e-9);
    }
    // A line from (4,4) to (4,4) has no direction. Its dimension goes to (4, 4−6) = (4,−2), as for
    // angle 0, and prints "0".
    auto point = TLine::Create(1, &doc, true, doc.LayerAt(0), TRowStyle::rsNone, 0, 0, 4, 4, 4, 4);
    point->CreateDimensions();
    ASSERT_EQ(point->FDimensions.size(), 1u);
    EXPECT_POINT_NEAR(point->FDimensions[0]->GetPoint(3), 4, -2, 1e-12);
    EXPECT_EQ(DimensionTextOf(*point->FDimensions[0]), QStringLiteral("0"));
    auto dot = TCircle::Create(doc.LayerAt(0), &doc, true, DoublePoint(1, 1), 0);
    dot->CreateDimensions();
    // A circle of radius 0 prints Ø0.
    EXPECT_EQ(DimensionTextOf(*dot->FDimensions.at(0)), QStringLiteral("Ø0"));
    for (const auto* owner : {static_cast<TFigure*>(point.get()), static_cast<TFigure*>(dot.get())}) {
        for (const auto& d : owner->FDimensions) {
            d->Draw(doc.EngineInstance, false);
            // Drawing must not turn the degenerate points into NaN or infinity.
            for (int i = 1; i <= 3; ++i) EXPECT_TRUE(Finite(d->GetPoint(i)));
        }
    }
}

TEST(OwnedDimensions, DrawingRebuildsDimensionsTheGeometryLeftBehind) {
    RegisterDimensionClasses();
    TFakeDocument doc;
    auto line = TLine::Create(1, &doc, true, doc.LayerAt(0), TRowStyle::rsNone, 0, 0, 0, 0, 30, 0);
    line->CreateDimensions();
    // A point set directly (as plug-ins and scripts do) rebuilds nothing at once.
    line->SetPoint(2, DoublePoint(30, 10));
    // DrawDimensions finds the end moved to (30,10) away from its dimension. It rebuilds the
    // dimension and hands the engine one ending at (30,10).
    line->DrawDimensions(doc.EngineInstance, false);
    ExpectLineDimension(*line);
    ASSERT_FALSE(doc.EngineInstance.Dimensions.empty());
    EXPECT_EQ(doc.EngineInstance.Dimensions.back().P2, DoublePoint(30, 10));
    // A steady repaint does not build them again.
    const TFigure* built = line->FDimensions[0].get();
    line->DrawDimensions(doc.EngineInstance, false);
    EXPECT_EQ(line->FDimensions[0].get(), built);
    // Nor does one of a figure whose dimensions were removed.
    line->RemoveDimensions();
    line->SetPoint(2, DoublePoint(0, 10));
    line->DrawDimensions(doc.EngineInstance, false);
    EXPECT_TRUE(line->FDimensions.empty());
}

TEST(OwnedDimensions, CopiesBuildTheirOwn) {
    RegisterDimensionClasses();
    TFakeDocument doc;
    std::vector<std::unique_ptr<TFigure>> owners;
    owners.push_back(TLine::Create(1, &doc, true, doc.LayerAt(0), TRowStyle::rsNone, 0, 0, 0, 0, 20, 0));
    owners.push_back(TCircle::Create(doc.LayerAt(0), &doc, true, DoublePoint(5, 5), 2));
    owners.push_back(TArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(5, 5), 2, 0, 1));
    owners.push_back(TRectangle::Create(1, 0, 0, 0, 1, &doc, true, doc.LayerAt(0), 0, 0, 20, 10));
    for (const auto& owner : owners) {
        SCOPED_TRACE(owner->Class().Name.toStdString());
        owner->CreateDimensions();
        // Each clone holds its own dimension objects, with the same count and the same text as the
        // owner's.
        std::unique_ptr<TFigure> copy = owner->Clone();
        ASSERT_EQ(copy->FDimensions.size(), owner->FDimensions.size());
        EXPECT_NE(copy->FDimensions[0].get(), owner->FDimensions[0].get());
        EXPECT_EQ(DimensionTextOf(*copy->FDimensions[0]), DimensionTextOf(*owner->FDimensions[0]));
    }
}

} // namespace
