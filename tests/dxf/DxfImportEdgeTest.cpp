// The import's edge cases: files of one section, colours of layers, the
// page placement, straight bulges, meshes, the one new group, arcs on a page
// counted from the top, and a cancelled import keeping what was read.
#include "DxfImportFixture.h"

#include "model/figures/Arc.h"
#include "model/figures/Line.h"
#include "model/figures/Polyline.h"

#include <numbers>

using namespace dxftest;

namespace {

// Wraps the given layer records in a TABLES section holding one LAYER table and appends the
// entities in their own section after it, so the layer definitions are read before any entity that
// names them.
std::string WithLayerTable(const TGroups& layers, const TGroups& entities) {
    return Groups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "2"}}) + Groups(layers) +
           Groups({{0, "ENDTAB"}, {0, "ENDSEC"}}) + EntitiesOnly(entities);
}

} // namespace

// With no HEADER section there is no extent to centre on, so DXF point (0,0) lands on the page
// centre: start (1,2) should come out at (1 + W/2, 2 + H/2). The import is expected to show no
// message, fire one insert notification and mark the document updated.
TEST_F(DxfImportTest, AFileWithOnlyEntitiesImportsAtTheCentreWithoutExtents) {
    ASSERT_TRUE(Import(EntitiesOnly(LineEntity(1, 2, 30, 40))));
    const auto lines = ImportedOf<TLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->GetPoint(1).X, 1 + W() / 2, 1e-3);
    EXPECT_NEAR(lines[0]->GetPoint(1).Y, 2 + H() / 2, 1e-3);
    EXPECT_NEAR(lines[0]->GetPoint(2).X, 30 + W() / 2, 1e-3);
    EXPECT_NEAR(lines[0]->GetPoint(2).Y, 40 + H() / 2, 1e-3);
    EXPECT_TRUE(Ui.Messages().empty());
    EXPECT_EQ(Inserted, 1);
    EXPECT_TRUE(Doc.Updated());
}

// Layer WALLS carries colour 5, so cases -1, 256 and 0 all expect the same colour as that layer
// (0xFF0000), while every other index is the entity's own and maps to its own expected value.
TEST_F(DxfImportTest, ColoursComeFromTheEntityOrItsLayer) {
    struct TCase {
        int color; // -1: no group 62
        TColor expected;
    } const cases[] = {{1, 0x0000FF}, {-1, 0xFF0000}, {256, 0xFF0000}, {0, 0xFF0000}, {7, 0x000000},
                       {3, 0x00FF00}, {14, 0x0000FF}, {6, 0x800080}};
    for (const TCase& c : cases) {
        // Reset for each case so that ImportedOf looks only at the group this import added, not at
        // the lines from earlier cases.
        FiguresBefore = Doc.FigureCount();
        ASSERT_TRUE(Import(WithLayerTable({{0, "LAYER"}, {2, "WALLS"}, {62, "5"}},
                                          LineEntity(0, 0, 1, 1, "WALLS", c.color))));
        const auto lines = ImportedOf<TLine>();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->FPenColor, c.expected) << c.color;
    }
}

// The extents run from (100,50) to (300,150), so their centre (200,100) goes to the page centre.
// The offset is then (W/2 - 200, H/2 - 100), and start (100,50) lands at (W/2 - 100, H/2 - 50).
TEST_F(DxfImportTest, ExtentsCentreTheDrawingOnThePage) {
    const std::string header = Groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "100"}, {20, "50"},
                                       {30, "0"}, {9, "$EXTMAX"}, {10, "300"}, {20, "150"}, {30, "0"}, {0, "ENDSEC"}});
    ASSERT_TRUE(Import(header + EntitiesOnly(LineEntity(100, 50, 300, 150))));
    const auto lines = ImportedOf<TLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->GetPoint(1).X, W() / 2 - 100, 1e-3);
    EXPECT_NEAR(lines[0]->GetPoint(1).Y, H() / 2 - 50, 1e-3);
    EXPECT_NEAR(lines[0]->GetPoint(2).X, W() / 2 + 100, 1e-3);
    EXPECT_NEAR(lines[0]->GetPoint(2).Y, H() / 2 + 50, 1e-3);
}

// Without extents the drawing limits centre the drawing (this program's own
// export names only them); extents, when present, win.
TEST_F(DxfImportTest, LimitsStandInForMissingExtents) {
    const TGroups limits{{9, "$LIMMIN"}, {10, "0"}, {20, "-100"}, {9, "$LIMMAX"}, {10, "80"}, {20, "0"}};
    const TGroups extents{{9, "$EXTMIN"}, {10, "100"}, {20, "50"}, {9, "$EXTMAX"}, {10, "300"}, {20, "150"}};
    const struct {
        TGroups Header;
        double CentreX, CentreY; // the DXF point that comes to the page's centre
    } cases[] = {{limits, 40, -50}, {limits + extents, 200, 100}, {extents + limits, 200, 100}};
    // FiguresBefore is not reset in this loop, so ImportedOf gathers the lines of all cases so
    // far; the count grows by one each time, and the last entry is taken as this case's line.
    std::size_t imported = 0;
    for (const auto& c : cases) {
        const std::string header =
            Groups(TGroups{{0, "SECTION"}, {2, "HEADER"}} + c.Header + TGroups{{0, "ENDSEC"}});
        // Each line starts at the point expected at the page centre and runs 10 to the right, so
        // its ends should land at (W/2, H/2) and (W/2 + 10, H/2).
        ASSERT_TRUE(Import(header + EntitiesOnly(LineEntity(c.CentreX, c.CentreY, c.CentreX + 10, c.CentreY))));
        const auto lines = ImportedOf<TLine>();
        ASSERT_EQ(lines.size(), ++imported);
        EXPECT_NEAR(lines.back()->GetPoint(1).X, W() / 2, 1e-3) << c.CentreX;
        EXPECT_NEAR(lines.back()->GetPoint(1).Y, H() / 2, 1e-3) << c.CentreY;
        EXPECT_NEAR(lines.back()->GetPoint(2).X, W() / 2 + 10, 1e-3) << c.CentreX;
    }
}

TEST_F(DxfImportTest, APolylineWithBulgesStaysStraight) {
    // The first two vertices carry bulges (group 42) of 1 and -0.5, yet every segment is expected
    // to be of kind 0. Flag 70 is 0, so the polyline stays open.
    ASSERT_TRUE(Import(EntitiesOnly({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "0"},
                                     {0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"}, {42, "1"},
                                     {0, "VERTEX"}, {8, "0"}, {10, "10"}, {20, "0"}, {42, "-0.5"},
                                     {0, "VERTEX"}, {8, "0"}, {10, "10"}, {20, "10"},
                                     {0, "SEQEND"}})));
    const auto lines = ImportedOf<TPolyline>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->NodeCount(), 3);
    EXPECT_FALSE(lines[0]->Closed());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(lines[0]->GetSegmentKind(i), 0);
}

TEST_F(DxfImportTest, AMeshOfThreeByFourGivesSevenPolylines) {
    // Flag 16 with counts 3 and 4 in groups 71 and 72 describes a mesh; the loops below add its 12
    // vertices with x = n and y = m.
    TGroups mesh{{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "16"}, {71, "3"}, {72, "4"}};
    for (int m = 0; m < 3; ++m)
        for (int n = 0; n < 4; ++n)
            mesh = mesh + TGroups{{0, "VERTEX"}, {8, "0"}, {10, std::to_string(n)}, {20, std::to_string(m)},
                                  {30, "0"}, {70, "64"}};
    mesh.push_back({0, "SEQEND"});
    ASSERT_TRUE(Import(EntitiesOnly(mesh)));
    const auto lines = ImportedOf<TPolyline>();
    ASSERT_EQ(lines.size(), 7u);
    int rows = 0, columns = 0;
    // A node count of 4 marks a row along x, and any other count is taken as a column of 3 nodes.
    // Three rows plus four columns give the seven polylines.
    for (TPolyline* p : lines) (p->NodeCount() == 4 ? rows : columns) += 1;
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 4);
}

// Without layers from the file, lines on layers A, B and C all go into one selected group on a
// single new layer named DXFLayer, appended at index layersBefore.
TEST_F(DxfImportTest, OneNewGroupOnOneNewLayerDxfLayer) {
    const int layersBefore = Doc.LayerCount();
    FiguresBefore = Doc.FigureCount();
    ASSERT_TRUE(Import(EntitiesOnly(LineEntity(0, 0, 1, 1, "A") + LineEntity(0, 0, 2, 2, "B") + LineEntity(0, 0, 3, 3, "C"))));
    ASSERT_EQ(Doc.LayerCount(), layersBefore + 1);
    EXPECT_EQ(Doc.GetLayerName(layersBefore), QStringLiteral("DXFLayer"));
    ASSERT_EQ(Doc.FigureCount(), FiguresBefore + 1);
    auto* group = dynamic_cast<TFigureGrp*>(Doc.GetFigure(FiguresBefore));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Count(), 3);
    EXPECT_EQ(group->FLayer, Doc.LayerAt(layersBefore));
    EXPECT_TRUE(group->FSelected);
}

TEST_F(DxfImportTest, LayersFromTheFileGetTheirOwnLayers) {
    const int layersBefore = Doc.LayerCount();
    // With layersFromFile set, A and B each get a new layer in order of first use, and the second
    // line on A reuses A's layer. The whole import still counts as one insert.
    ASSERT_TRUE(Import(EntitiesOnly(LineEntity(0, 0, 1, 1, "A") + LineEntity(0, 0, 2, 2, "B") + LineEntity(0, 0, 3, 3, "A")), true));
    ASSERT_EQ(Doc.LayerCount(), layersBefore + 2);
    EXPECT_EQ(Doc.GetLayerName(layersBefore), QStringLiteral("A"));
    EXPECT_EQ(Doc.GetLayerName(layersBefore + 1), QStringLiteral("B"));
    EXPECT_EQ(CountOnLayer(layersBefore), 1);
    EXPECT_EQ(ImportedOf<TLine>().size(), 3u);
    EXPECT_EQ(Inserted, 1);
    // One undo takes the whole import back.
    Doc.UnDo();
    // The document started empty, so undoing the single insert leaves no figures at all.
    EXPECT_EQ(Doc.FigureCount(), 0);
}

TEST_F(DxfImportTest, ArcsFollowThePageZeroCorners) {
    // The arc from 0° to 90° is expected unchanged on a bottom-left page. A top zero flips it to
    // 3π/2..2π, and a right zero mirrors it to π/2..π.
    constexpr double kPi = std::numbers::pi;
    struct TCase {
        TVertZero vertical;
        THorzZero horizontal;
        double start, end;
    } const cases[] = {
        {TVertZero::vzBottom, THorzZero::vzLeft, 0, kPi / 2},
        {TVertZero::vzTop, THorzZero::vzLeft, 3 * kPi / 2, 2 * kPi},
        {TVertZero::vzBottom, THorzZero::vzRight, kPi / 2, kPi},
    };
    for (const TCase& c : cases) {
        Doc.SetVerticalZero(c.vertical);
        Doc.SetHorizontalZero(c.horizontal);
        FiguresBefore = Doc.FigureCount();
        ASSERT_TRUE(Import(EntitiesOnly({{0, "ARC"}, {8, "0"}, {10, "5"}, {20, "5"}, {40, "10"}, {50, "0"}, {51, "90"}})));
        const auto arcs = ImportedOf<TArc>();
        ASSERT_EQ(arcs.size(), 1u);
        // Angles are compared modulo 2π, so an end of 2π also matches 0.
        const auto same = [](double a, double b) { return std::abs(std::remainder(a - b, 2 * kPi)) < 1e-9; };
        EXPECT_TRUE(same(arcs[0]->StartAngle(), c.start)) << arcs[0]->StartAngle();
        EXPECT_TRUE(same(arcs[0]->EndAngle(), c.end)) << arcs[0]->EndAngle();
        EXPECT_DOUBLE_EQ(arcs[0]->FRadius, 10);
    }
}

TEST_F(DxfImportTest, CancelInTheWarningKeepsWhatWasRead) {
    // The middle LINE has "x1" as a coordinate, which cannot be read as a number. Answering No to
    // the warning stops reading but keeps the first line, reports "User aborted", and Import still
    // returns true.
    Ui.Answer(TAnswer::No);
    const std::string text = EntitiesOnly(LineEntity(0, 0, 1, 1) + TGroups{{0, "LINE"}, {8, "0"}, {10, "x1"}} +
                                          LineEntity(0, 0, 2, 2));
    ASSERT_TRUE(Import(text));
    EXPECT_EQ(ImportedOf<TLine>().size(), 1u);
    ASSERT_EQ(Ui.Questions().size(), 1u);
    EXPECT_TRUE(Ui.Questions()[0].startsWith(QStringLiteral("Error reading LINE entity\nInvalid Floating point conversion\n"
                                                            "Error occured at or near line number 22")))
        << Ui.Questions()[0].toStdString();
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Messages()[0], QStringLiteral("User aborted"));
}

TEST_F(DxfImportTest, OkInTheWarningReadsOn) {
    // Answering Yes skips the unreadable LINE and reads on, so both valid lines arrive and no
    // message is shown.
    Ui.Answer(TAnswer::Yes);
    ASSERT_TRUE(Import(EntitiesOnly(LineEntity(0, 0, 1, 1) + TGroups{{0, "LINE"}, {8, "0"}, {10, "x1"}} + LineEntity(0, 0, 2, 2))));
    EXPECT_EQ(ImportedOf<TLine>().size(), 2u);
    EXPECT_TRUE(Ui.Messages().empty());
}
