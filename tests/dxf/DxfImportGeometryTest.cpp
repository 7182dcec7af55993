// Where the entities land: object coordinate systems, bulges turning either
// way, text alignment, attributes, points and placed blocks.
#include "DxfImportFixture.h"

#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/Line.h"
#include "model/figures/Polyline.h"
#include "model/figures/Text.h"
#include "model/figures/Vertex.h"
#include "model/geometry/PolylineGeometry.h"

#include <numbers>

using namespace dxftest;

namespace {
// Compares angles modulo a full turn: std::remainder folds the difference into [−π, π], so 5π/2
// and π/2 give 0 and count as the same angle, while a difference of 1e-9 or more does not.
bool SameAngle(double a, double b) { return std::abs(std::remainder(a - b, 2 * std::numbers::pi)) < 1e-9; }
} // namespace

// Mirroring turns object x into world −x, so the centre (5, 5) lands at world (−5, 5) and an
// object angle θ becomes π − θ: the counter-clockwise arc 0°…90° becomes π…π/2 clockwise, which
// read counter-clockwise runs from π/2 to π.
TEST_F(DxfImportTest, AnArcSeenFromBelowIsMirrored) {
    // Extrusion (0, 0, −1): the object's x axis is the world's −x.
    ASSERT_TRUE(Import(EntitiesOnly({{0, "ARC"}, {8, "0"}, {10, "5"}, {20, "5"}, {40, "2"}, {50, "0"}, {51, "90"},
                                     {210, "0"}, {220, "0"}, {230, "-1"}})));
    const auto arcs = ImportedOf<TArc>();
    ASSERT_EQ(arcs.size(), 1u);
    // Point 1 is the centre; the DXF origin sits at the middle of the page, hence the shift by
    // W()/2 and H()/2.
    EXPECT_NEAR(arcs[0]->GetPoint(1).X, -5 + W() / 2, 1e-9);
    EXPECT_NEAR(arcs[0]->GetPoint(1).Y, 5 + H() / 2, 1e-9);
    EXPECT_TRUE(SameAngle(arcs[0]->StartAngle(), std::numbers::pi / 2));
    EXPECT_TRUE(SameAngle(arcs[0]->EndAngle(), std::numbers::pi));
}

TEST_F(DxfImportTest, BulgesBecomeArcSegmentsTurningTheirWay) {
    struct TCase {
        const char* bulge;
        double midX, midY; // the arc's middle, DXF coordinates
        double centreX, centreY;
    } const cases[] = {
        {"1", 5, -5, 5, 0},                          // half circle, counter-clockwise: below the chord
        {"-1", 5, 5, 5, 0},                          // clockwise: above
        {"0.41421356237", 5, -2.0710678, 5, 5},      // a quarter turn
        {"-0.41421356237", 5, 2.0710678, 5, -5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.bulge);
        // Reset for every case, so the counts below see only the polyline this import adds and not
        // those of earlier cases.
        FiguresBefore = Doc.FigureCount();
        ASSERT_TRUE(Import(EntitiesOnly({{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {70, "0"}, {10, "0"}, {20, "0"},
                                         {42, c.bulge}, {10, "10"}, {20, "0"}})));
        const auto lines = ImportedOf<TPolyline>();
        ASSERT_EQ(lines.size(), 1u);
        const TPlSegment* segment = lines[0]->Segment(1);
        ASSERT_TRUE(segment && segment->IsArc());
        const TDoublePoint page{W() / 2, H() / 2, 0};
        EXPECT_NEAR(segment->Centre().X, c.centreX + page.X, 1e-6);
        EXPECT_NEAR(segment->Centre().Y, c.centreY + page.Y, 1e-6);
        const TDoublePoint mid{c.midX + page.X, c.midY + page.Y, 0};
        // The middle mirrored through the centre's height: for bulge 1 it is (5, 5), on the other
        // half of the circle, which a segment turning the right way must not contain.
        const TDoublePoint other{c.midX + page.X, 2 * segment->Centre().Y - c.midY - page.Y, 0};
        EXPECT_TRUE(PointOnArcSegment(segment->Centre(), lines[0]->GetPoint(1), lines[0]->GetPoint(2),
                                      segment->Inverted, mid, 1e-3));
        // Skipped only if the mirrored point coincides with the middle, which happens when the
        // middle lies level with the centre.
        if (std::abs(other.Y - mid.Y) > 1e-3) {
            EXPECT_FALSE(PointOnArcSegment(segment->Centre(), lines[0]->GetPoint(1), lines[0]->GetPoint(2),
                                           segment->Inverted, other, 1e-3));
        }
    }
}

// With 1 in group 72 the text stands at the alignment point (7, 8) from groups 11/21; with 0, or
// with no group 72, the insertion point (1, 2) from groups 10/20 counts and group 11 is ignored.
TEST_F(DxfImportTest, TextsStandAtTheirAlignmentPointOnlyWhenAligned) {
    struct TCase {
        TGroups groups;
        double x, y;
    } const cases[] = {
        {{{72, "1"}, {11, "7"}, {21, "8"}}, 7, 8},
        {{{72, "0"}, {11, "7"}, {21, "8"}}, 1, 2}, // left on the base line: the insertion point counts
        {{}, 1, 2},
    };
    for (const TCase& c : cases) {
        FiguresBefore = Doc.FigureCount();
        ASSERT_TRUE(Import(EntitiesOnly(TGroups{{0, "TEXT"}, {8, "0"}, {10, "1"}, {20, "2"}, {40, "3"}, {1, "Plan"}} +
                                        c.groups)));
        const auto texts = ImportedOf<TText>();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->FText, QStringLiteral("Plan"));
        EXPECT_DOUBLE_EQ(texts[0]->FHeight, 3);
        EXPECT_EQ(texts[0]->FFont.Name, QStringLiteral("Arial"));
        EXPECT_NEAR(texts[0]->GetPoint(1).X, c.x + W() / 2, 1e-6);
        EXPECT_NEAR(texts[0]->GetPoint(1).Y, c.y + H() / 2, 1e-6);
    }
}

// The block holds only an attribute definition, so the insert draws nothing of its own; of its two
// attributes the one with flag 1 in group 70 is invisible and dropped, and the POINT becomes a
// vertex only when the third Import argument is true.
TEST_F(DxfImportTest, PointsOnlyWhenAskedAndInvisibleAttributesNever) {
    const std::string blocks = Groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"},
                                       {0, "ATTDEF"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {2, "T"}, {3, "?"},
                                       {0, "ENDBLK"}, {0, "ENDSEC"}});
    const TGroups entities{{0, "POINT"}, {8, "0"}, {10, "3"}, {20, "4"},
                           {0, "INSERT"}, {8, "0"}, {2, "B"}, {10, "0"}, {20, "0"}, {66, "1"},
                           {0, "ATTRIB"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "2"}, {1, "sichtbar"}, {2, "A"}, {70, "0"},
                           {0, "ATTRIB"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "2"}, {1, "verborgen"}, {2, "B"}, {70, "1"},
                           {0, "SEQEND"}};
    for (const bool points : {false, true}) {
        FiguresBefore = Doc.FigureCount();
        ASSERT_TRUE(Import(blocks + EntitiesOnly(entities), false, points));
        EXPECT_EQ(ImportedOf<TVertex>().size(), points ? 1u : 0u);
        const auto texts = ImportedOf<TText>();
        ASSERT_EQ(texts.size(), 1u); // the attribute definition gives nothing
        EXPECT_EQ(texts[0]->FText, QStringLiteral("sichtbar"));
    }
}

// Start point traced: INNER's (0, 0) turned by 90° and placed at (11, 0) is (11, 0) in OUTER;
// minus OUTER's base point (1, 0) it is (10, 0); times 3 gives (30, 0); plus (100, 100) gives
// (130, 100).
TEST_F(DxfImportTest, NestedInsertsCombineTheirPlacements) {
    // Inner: a line (0,0)-(1,0). Outer: Inner at (10,0) turned by 90°. The file: Outer at (100,100) scaled by 3.
    const std::string blocks =
        Groups({{0, "SECTION"}, {2, "BLOCKS"},
                {0, "BLOCK"}, {2, "INNER"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {0, "ENDBLK"},
                {0, "BLOCK"}, {2, "OUTER"}, {10, "1"}, {20, "0"}, {0, "INSERT"}, {8, "0"}, {2, "INNER"}, {10, "11"}, {20, "0"}, {50, "90"}, {0, "ENDBLK"},
                {0, "ENDSEC"}});
    ASSERT_TRUE(Import(blocks + EntitiesOnly({{0, "INSERT"}, {8, "0"}, {2, "OUTER"}, {10, "100"}, {20, "100"},
                                              {41, "3"}, {42, "3"}})));
    const auto lines = ImportedOf<TLine>();
    ASSERT_EQ(lines.size(), 1u);
    // The end (1, 0) turns to (0, 1), becomes (10, 1) in OUTER's base, then (30, 3), then (130,
    // 103).
    EXPECT_NEAR(lines[0]->GetPoint(1).X, 130 + W() / 2, 1e-9);
    EXPECT_NEAR(lines[0]->GetPoint(1).Y, 100 + H() / 2, 1e-9);
    EXPECT_NEAR(lines[0]->GetPoint(2).X, 130 + W() / 2, 1e-9);
    EXPECT_NEAR(lines[0]->GetPoint(2).Y, 103 + H() / 2, 1e-9);
}

// Scales 4 and 2 stretch the unit circle into an ellipse with semi-axes 4 and 2, which a circle
// figure cannot hold, so it must arrive as a closed polyline.
TEST_F(DxfImportTest, CirclesStretchedByABlockBecomeClosedOutlines) {
    const std::string blocks = Groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "C"}, {10, "0"}, {20, "0"},
                                       {0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {0, "ENDBLK"}, {0, "ENDSEC"}});
    ASSERT_TRUE(Import(blocks + EntitiesOnly({{0, "INSERT"}, {8, "0"}, {2, "C"}, {10, "0"}, {20, "0"}, {41, "4"}, {42, "2"}})));
    EXPECT_EQ(ImportedOf<TCircle>().size(), 0u);
    const auto outlines = ImportedOf<TPolyline>();
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_TRUE(outlines[0]->Closed());
    for (int i = 1; i <= outlines[0]->NodeCount(); ++i) {
        const TDoublePoint p = outlines[0]->GetPoint(i);
        // Undoing the page shift and both scales puts every node back on the unit circle; a node
        // at (4, 0) before the shift gives 1 + 0 = 1.
        const double x = (p.X - W() / 2) / 4, y = (p.Y - H() / 2) / 2;
        EXPECT_NEAR(x * x + y * y, 1, 1e-9);
    }
}

TEST_F(DxfImportTest, ATextWithoutHeightGetsTheDefaultHeight) {
    ASSERT_TRUE(Import(EntitiesOnly({{0, "TEXT"}, {8, "0"}, {10, "1"}, {20, "2"}, {1, "ohne Höhe"}})));
    const auto texts = ImportedOf<TText>();
    ASSERT_EQ(texts.size(), 1u);
    // Group 40 is absent, so the height falls back to 2.5; the umlaut checks that non-ASCII words
    // come through unchanged.
    EXPECT_DOUBLE_EQ(texts[0]->FHeight, 2.5);
    EXPECT_EQ(texts[0]->FText, QStringLiteral("ohne Höhe"));
}
