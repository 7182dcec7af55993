// Limits and damage: too many attributes, vertices or faces, blocks that
// insert themselves or nest without end, files that end early, values out of
// range; each is reported, the rest of the file still imports, and a failed
// import leaves the drawing as it was.
#include "DxfImportFixture.h"

#include "model/figures/Circle.h"
#include "model/figures/Line.h"
#include "model/figures/Polyline.h"
#include "model/figures/Text.h"

#include <QElapsedTimer>

using namespace dxftest;

namespace {

// An INSERT of block B with group 66 set, so `count` ATTRIB entities follow it and SEQEND closes
// them; each attribute is visible (flag 0) and 2 high.
TGroups Attribs(int count) {
    TGroups g{{0, "INSERT"}, {8, "0"}, {2, "B"}, {10, "0"}, {20, "0"}, {66, "1"}};
    for (int i = 0; i < count; ++i)
        g = g + TGroups{{0, "ATTRIB"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2"}, {1, "v"}, {2, "T"}, {70, "0"}};
    g.push_back({0, "SEQEND"});
    return g;
}

// Block B holds one unit circle at the origin and is the target of the inserts built by Attribs.
std::string BlockB() {
    return Groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}, {0, "CIRCLE"},
                   {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {0, "ENDBLK"}, {0, "ENDSEC"}});
}

// An old-style POLYLINE with group 66 set, followed by `count` VERTEX entities and SEQEND; vertex
// i lies at (i % 100, i / 100), e.g. i = 8192 at (92, 81), and each carries the same flags and
// face indices 1, 2, 3.
TGroups Vertices(int flags, int count, int vertexFlags) {
    TGroups g{{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, std::to_string(flags)}};
    for (int i = 0; i < count; ++i)
        g = g + TGroups{{0, "VERTEX"}, {10, std::to_string(i % 100)}, {20, std::to_string(i / 100)},
                        {70, std::to_string(vertexFlags)}, {71, "1"}, {72, "2"}, {73, "3"}};
    g.push_back({0, "SEQEND"});
    return g;
}

// A LWPOLYLINE whose group 90 announces `count` vertices, each an x/y pair on the same 100-wide
// grid.
TGroups LwVertices(int count) {
    TGroups g{{0, "LWPOLYLINE"}, {8, "0"}, {90, std::to_string(count)}, {70, "0"}};
    for (int i = 0; i < count; ++i) g.insert(g.end(), {{10, std::to_string(i % 100)}, {20, std::to_string(i / 100)}});
    return g;
}

// A spline with `count` points in group `code` (10 control points, 11 fit points).
TGroups SplinePoints(int code, int count) {
    TGroups g{{0, "SPLINE"}, {8, "0"}, {70, "8"}, {71, "1"}};
    // Each point writes its x in `code`, its y in code + 10 and its z in code + 20, i.e. 20/30 for
    // control points and 21/31 for fit points.
    for (int i = 0; i < count; ++i)
        g.insert(g.end(), {{code, std::to_string(i % 100)}, {code + 10, std::to_string(i / 100)}, {code + 20, "0"}});
    return g;
}

} // namespace

// Each case exceeds a limit by at least one item; the reader asks whether to go on, the answer is
// yes, and the line written after the damaged entity must still import.
TEST_F(DxfImportTest, LimitsAreReportedAndReadingGoesOn) {
    struct TCase {
        const char* what;
        TGroups entity;
        const char* message;
    };
    // The 300-attribute case checks that an entity over the limit is reported once, not once per
    // extra item, since exactly one new question is expected.
    const TCase cases[] = {
        {"17 attributes", Attribs(17), "This version only handles 16 ATTRIBs\nError occured at or near line number"},
        {"300 attributes", Attribs(300), "This version only handles 16 ATTRIBs\nError occured at or near line number"},
        {"8193 vertices", Vertices(0, 8193, 0), "Polyline contained more than 8192 vertices\nError occured at or near line number"},
        {"262145 spline control points", SplinePoints(10, 262145),
         "Spline contained more than 262144 control points\nError occured at or near line number"},
        {"262145 spline fit points", SplinePoints(11, 262145),
         "Spline contained more than 262144 fit points\nError occured at or near line number"},
        {"262145 LWPOLYLINE vertices", LwVertices(262145),
         "Polyline contained more than 262144 vertices\nError occured at or near line number"},
        {"undefined block", TGroups{{0, "INSERT"}, {8, "0"}, {2, "NONE"}, {10, "0"}, {20, "0"}},
         "Cannot reference an undefined BLOCK\n\n(File may not have been saved with BLOCKs)\n\nError occured at or near line number"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before every import, so each case's question is answered with yes and reading
        // continues.
        Ui.Answer(TAnswer::Yes);
        FiguresBefore = Doc.FigureCount();
        const std::size_t before = Ui.Questions().size();
        ASSERT_TRUE(Import(BlockB() + EntitiesOnly(c.entity + LineEntity(0, 0, 5, 5))));
        ASSERT_EQ(Ui.Questions().size(), before + 1);
        EXPECT_TRUE(Ui.Questions().back().contains(QString::fromUtf8(c.message))) << Ui.Questions().back().toStdString();
        // The line after the damaged entity is read, and nothing of the entity's sequence turns up.
        EXPECT_EQ(ImportedOf<TLine>().size(), 1u);
        // Neither the attributes nor the too-long polylines and splines may leave a partial figure
        // behind.
        EXPECT_EQ(ImportedOf<TText>().size(), 0u);
        EXPECT_EQ(ImportedOf<TPolyline>().size(), 0u);
    }
}

// Group 70 = 64 makes a polyface mesh: three vertices flagged 192 hold its points and 4097 records
// flagged 128 hold faces, one more than the 4096 allowed; the line after SEQEND must still be
// read.
TEST_F(DxfImportTest, TooManyPolyfaceFacesAreReported) {
    TGroups face{{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "64"}};
    for (int i = 0; i < 3; ++i)
        face = face + TGroups{{0, "VERTEX"}, {10, std::to_string(i)}, {20, std::to_string(i * i)}, {70, "192"}};
    for (int i = 0; i < 4097; ++i)
        face = face + TGroups{{0, "VERTEX"}, {10, "0"}, {20, "0"}, {70, "128"}, {71, "1"}, {72, "-2"}, {73, "3"}};
    face.push_back({0, "SEQEND"});
    Ui.Answer(TAnswer::Yes);
    ASSERT_TRUE(Import(EntitiesOnly(face + LineEntity(0, 0, 5, 5))));
    ASSERT_EQ(Ui.Questions().size(), 1u);
    EXPECT_TRUE(Ui.Questions()[0].contains(QStringLiteral("Polyface mesh contained more than 4096 faces")));
    EXPECT_EQ(ImportedOf<TLine>().size(), 1u);
}

// Fully expanded, C0 would reach C29 10^29 times, and A would insert itself forever; the import
// must still end within 20 seconds and give A's line once.
TEST_F(DxfImportTest, BlocksThatInsertThemselvesOrNestDeeplyEnd) {
    // A inserts itself; C0 … C29 each insert the next one ten times and hold nothing to draw.
    TGroups blocks{{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "A"}, {10, "0"}, {20, "0"},
                   {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                   {0, "INSERT"}, {8, "0"}, {2, "A"}, {10, "0"}, {20, "1"}, {0, "ENDBLK"}};
    // Written from level 29 down, so each block appears in the file after the block it inserts.
    for (int level = 29; level >= 0; --level) {
        blocks = blocks + TGroups{{0, "BLOCK"}, {2, "C" + std::to_string(level)}, {10, "0"}, {20, "0"}};
        // Only levels below 29 insert the next one; the innermost block holds just an attribute
        // definition, so no level has anything to draw.
        if (level < 29)
            for (int k = 0; k < 10; ++k)
                blocks = blocks + TGroups{{0, "INSERT"}, {8, "0"}, {2, "C" + std::to_string(level + 1)}, {10, "0"}, {20, "0"}};
        else
            blocks = blocks + TGroups{{0, "ATTDEF"}, {8, "0"}, {10, "0"}, {20, "0"}, {2, "T"}};
        blocks.push_back({0, "ENDBLK"});
    }
    blocks.push_back({0, "ENDSEC"});
    const TGroups inserts{{0, "INSERT"}, {8, "0"}, {2, "A"}, {10, "0"}, {20, "0"},
                          {0, "INSERT"}, {8, "0"}, {2, "C0"}, {10, "0"}, {20, "0"}};
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(Import(Groups(blocks) + EntitiesOnly(inserts)));
    EXPECT_LT(timer.elapsed(), 20000);
    // The line of A once: A's INSERT of itself is not followed.
    EXPECT_EQ(ImportedOf<TLine>().size(), 1u);
    ASSERT_FALSE(Ui.Messages().empty());
    // At least one message must report skipped elements; only its fixed ending is checked, not the
    // count in front.
    EXPECT_TRUE(Ui.Messages().front().endsWith(QStringLiteral("werden nicht unterstützt und wurden übergangen.")));
}

TEST_F(DxfImportTest, AFileEndingEarlyImportsWhatWasRead) {
    const std::string full = EntitiesOnly(LineEntity(0, 0, 1, 1) + LineEntity(0, 0, 2, 2));
    // Cutting at the first ENDSEC keeps both LINE entities whole but drops the section's end; both
    // lines must still import, with one message that names a line number.
    const std::string cut = full.substr(0, full.find("ENDSEC"));
    ASSERT_TRUE(Import(cut));
    EXPECT_EQ(ImportedOf<TLine>().size(), 2u);
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_TRUE(Ui.Messages()[0].startsWith(QStringLiteral("No Entities or invalid Entities section in DXF file\n"
                                                           "Error occured at or near line number ")));
}

TEST_F(DxfImportTest, AFailedImportLeavesTheDrawingAsItWas) {
    // One figure and a cleared updated flag, so any figure, layer, undo step or modification that
    // a failed import leaves behind would show.
    AddLine(0, 1, 1, 2, 2);
    Doc.SetUpdated(false);
    Inserted = 0;
    const int layers = Doc.LayerCount();
    const int steps = Doc.UndoStepCount();
    // Four inputs that must fail: a header with no entities, an empty file, bytes that are no
    // group pairs, and an entities section holding nothing.
    for (const std::string& text : {std::string("0\nSECTION\n2\nHEADER\n0\nENDSEC\n"), std::string(),
                                    std::string("garbage\n\x01\x02\n"), EntitiesOnly({})}) {
        EXPECT_FALSE(Import(text));
        EXPECT_EQ(Doc.FigureCount(), 1);
        EXPECT_EQ(Doc.LayerCount(), layers);
        EXPECT_EQ(Doc.UndoStepCount(), steps);
        EXPECT_FALSE(Doc.Updated());
        EXPECT_EQ(Inserted, 0);
    }
    EXPECT_FALSE(DxfImport(Doc, Dir.filePath(QStringLiteral("missing.dxf")), false, false));
    // The earliest message of the test is the bare text, without the line-number suffix that
    // damaged-file messages carry.
    EXPECT_EQ(Ui.Messages().front(), QStringLiteral("No Entities or invalid Entities section in DXF file"));
}

TEST_F(DxfImportTest, CoordinatesOutOfRangeNeverReachAFigure) {
    // 1e300 and 1e200 still parse as doubles but are out of range for a figure; both entities are
    // skipped and counted together in one message of 2, while the following line imports.
    const TGroups far{{0, "LINE"}, {8, "0"}, {10, "1e300"}, {20, "0"}, {11, "0"}, {21, "0"},
                      {0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1e200"}};
    ASSERT_TRUE(Import(EntitiesOnly(far + LineEntity(0, 0, 1, 1))));
    EXPECT_EQ(ImportedOf<TLine>().size(), 1u);
    EXPECT_EQ(ImportedOf<TCircle>().size(), 0u);
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Messages()[0], QStringLiteral("2 Elemente dieser Datei werden nicht unterstützt und wurden übergangen."));
    // A value beyond the doubles is no number at all.
    Ui.Answer(TAnswer::Yes);
    // 1e999 overflows a double, so it is reported through a question about a failed conversion
    // rather than counted as skipped.
    ASSERT_TRUE(Import(EntitiesOnly(TGroups{{0, "LINE"}, {8, "0"}, {10, "1e999"}} + LineEntity(0, 0, 1, 1))));
    EXPECT_TRUE(Ui.Questions().back().contains(QStringLiteral("Invalid Floating point conversion")));
}

TEST_F(DxfImportTest, OneUndoTakesTheImportBackAndOneRedoBringsItAgain) {
    AddLine(0, 1, 1, 2, 2);
    // An undo limit of 3 is fewer than the five imported lines, so they must form one undo step
    // for a single UnDo to remove all of them.
    Doc.SetUndoCount(3);
    const int steps = Doc.UndoStepCount();
    FiguresBefore = Doc.FigureCount();
    ASSERT_TRUE(Import(EntitiesOnly(LineEntity(0, 0, 1, 1, "A") + LineEntity(0, 0, 2, 2, "B") +
                                    LineEntity(0, 0, 3, 3, "C") + LineEntity(0, 0, 4, 4, "D") +
                                    LineEntity(0, 0, 5, 5, "E")),
                       true));
    EXPECT_EQ(Doc.FigureCount(), FiguresBefore + 5);
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), FiguresBefore);
    // After one UnDo the position stays above zero unless the document started with no undo steps.
    EXPECT_EQ(Doc.UndoPosition() > 0 || steps == 0, true);
    Doc.ReDo();
    EXPECT_EQ(Doc.FigureCount(), FiguresBefore + 5);
    EXPECT_EQ(ImportedOf<TLine>().size(), 5u);
}
