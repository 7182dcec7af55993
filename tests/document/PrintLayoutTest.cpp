// Paper sizes from printer dots and the grid of tiles a page is printed in.
#include "document/PrintLayout.h"

#include <gtest/gtest.h>

using namespace PrintLayout;

TEST(PrintLayoutTest, PaperSizeIsTheNearestWholeMillimetre) {
    struct TCase {
        int Dots;
        double Dpi;
        int Millimetres;
    };
    const TCase cases[] = {
        {4961, 600, 210}, {7016, 600, 297}, {9921, 1200, 210}, {827, 100, 210}, {1169, 100, 297},
        {2550, 300, 216}, // Letter, 8.5 in
        {0, 600, 0},      {100, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Dots);
        EXPECT_EQ(PaperMillimetres(c.Dots, c.Dpi), c.Millimetres);
    }
}

TEST(PrintLayoutTest, TilingStartsWhenThePaperPlusTheOverlapIsSmallerThanThePage) {
    EXPECT_FALSE(NeedsTiling(210, 297, 210, 297));
    EXPECT_FALSE(NeedsTiling(212, 297, 210, 297));
    EXPECT_TRUE(NeedsTiling(212.5, 297, 210, 297));
    EXPECT_TRUE(NeedsTiling(210, 300, 210, 297));
    EXPECT_TRUE(NeedsTiling(420, 297, 210, 297));
}

TEST(PrintLayoutTest, GridOfTilesStepsByThePaperLessTheOverlap) {
    struct TCase {
        double PageW, PageH, PaperW, PaperH;
        int Rows, Columns;
        double RowStep, ColumnStep;
    };
    const TCase cases[] = {
        // A3 landscape on A4 portrait: one row (the paper is as high as the page), trunc(627 / 208) = 3 columns.
        {420, 297, 210, 297, 1, 3, 0, 208},
        // The same page on A4 landscape: trunc(504 / 208) = 2 rows, trunc(714 / 295) = 2 columns.
        {420, 297, 297, 210, 2, 2, 208, 295},
        // Exactly the paper, and a page smaller than it.
        {210, 297, 210, 297, 1, 1, 0, 0},
        {100, 100, 210, 297, 1, 1, 0, 0},
        // Just over two steps plus the overlap needs a third column; one millimetre less does not.
        {417, 297, 210, 297, 1, 3, 0, 208},
        {416.5, 297, 210, 297, 1, 2, 0, 208},
        // Paper no larger than the overlap cannot step over a larger page.
        {100, 100, 2, 2, 0, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.PageW << " x " << c.PageH << " on " << c.PaperW << " x " << c.PaperH);
        const TTileGrid grid = TileGrid(c.PageW, c.PageH, c.PaperW, c.PaperH);
        EXPECT_EQ(grid.Rows, c.Rows);
        EXPECT_EQ(grid.Columns, c.Columns);
        EXPECT_DOUBLE_EQ(grid.RowStep, c.RowStep);
        EXPECT_DOUBLE_EQ(grid.ColumnStep, c.ColumnStep);
        // Every tile together covers the page.
        if (grid.Rows > 0 && grid.Columns > 0) {
            EXPECT_GE((grid.Columns - 1) * grid.ColumnStep + c.PaperW, c.PageW);
            EXPECT_GE((grid.Rows - 1) * grid.RowStep + c.PaperH, c.PageH);
        }
    }
}

TEST(PrintLayoutTest, TilesGoRowByRowWithTheirWorldOffsets) {
    const TTileGrid grid = TileGrid(420, 297, 297, 210);
    const std::vector<TTile> tiles = grid.Tiles();
    ASSERT_EQ(tiles.size(), 4u);
    const double expected[4][2] = {{0, 0}, {295, 0}, {0, 208}, {295, 208}};
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(tiles[k].Row, static_cast<int>(k / 2) + 1);
        EXPECT_EQ(tiles[k].Column, static_cast<int>(k % 2) + 1);
        EXPECT_DOUBLE_EQ(tiles[k].WorldX, expected[k][0]);
        EXPECT_DOUBLE_EQ(tiles[k].WorldY, expected[k][1]);
    }
    EXPECT_TRUE(grid.HasRight(tiles[0]) && grid.HasBelow(tiles[0]));
    EXPECT_FALSE(grid.HasLeft(tiles[0]) || grid.HasAbove(tiles[0]));
    EXPECT_TRUE(grid.HasLeft(tiles[3]) && grid.HasAbove(tiles[3]));
    EXPECT_FALSE(grid.HasRight(tiles[3]) || grid.HasBelow(tiles[3]));
    EXPECT_EQ(SingleSheet().Tiles().size(), 1u);
}

TEST(PrintLayoutTest, AnAbsurdSheetCountIsReportedAsTooMany) {
    const TTileGrid grid = TileGrid(1e9, 100, 10, 297);
    EXPECT_GT(grid.Sheets(), kMaxSheets);
}
