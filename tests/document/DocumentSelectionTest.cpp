/*
 * Checks selection in the document. Click selection with Add toggling, hidden and grayed layers,
 * area selection and inversion are covered. So are queries on the drawing's extent and figure
 * names, hit tests on modification points, per-class counts, locks, and the index kept for each
 * figure through list changes. Figures come from fixture helpers such as AddLine and AddVertex,
 * whose last argument selects the figure. RefreshSelection follows direct selection changes so
 * that derived state such as counts, handles and mod points is rebuilt.
 */
#include "DocumentFixture.h"

// A second plain click on a selected figure keeps it selected. A click with Add set toggles it
// off, returns false and empties the status text.
TEST_F(DocumentTest, SecondClickKeepsTheSelectionAndAddToggles) {
    TFigure* line = AddLine(0, 10, 10, 50, 10);
    int changes = 0;
    Doc.OnSelectionChange = [&](TDrawingDocument*) { ++changes; };
    EXPECT_TRUE(Doc.SelectByPoint(0, false, 30, 10));
    EXPECT_TRUE(line->FSelected);
    EXPECT_EQ(Doc.SelectedCount(), 1);
    // The status text is the class name, then '>', then the figure's name.
    EXPECT_EQ(Doc.StatusText(), QStringLiteral("TLine>") + line->FName);
    EXPECT_EQ(changes, 1);

    EXPECT_TRUE(Doc.SelectByPoint(0, false, 30, 10));
    EXPECT_TRUE(line->FSelected);

    EXPECT_FALSE(Doc.SelectByPoint(0, true, 30, 10));
    EXPECT_FALSE(line->FSelected);
    EXPECT_FALSE(Doc.HasSelection());
    EXPECT_EQ(Doc.SelectedCount(), 0);
    EXPECT_EQ(Doc.StatusText(), QString());
}

// Layer 1 is hidden before any click, and back and front lie exactly on top of each other.
TEST_F(DocumentTest, ClickSelection) {
    Doc.NewLayer(QStringLiteral("Hidden"));
    TFigure* back = AddLine(0, 10, 10, 50, 10);
    TFigure* front = AddLine(0, 10, 10, 50, 10);
    TFigure* hidden = AddLine(1, 10, 30, 50, 30);
    Doc.HideLayer(1);

    // The first argument restricts the search: 2 finds nothing where layer 0 has two lines, and a
    // click at y 30 misses the hidden layer's line.
    EXPECT_FALSE(Doc.SelectByPoint(2, false, 30, 10));
    EXPECT_FALSE(Doc.SelectByPoint(0, false, 30, 30));
    EXPECT_FALSE(hidden->FSelected);

    // The frontmost figure is hit.
    EXPECT_TRUE(Doc.SelectByPoint(0, false, 30, 10));
    EXPECT_TRUE(front->FSelected);
    EXPECT_FALSE(back->FSelected);

    // A click into the void without Add clears the selection.
    EXPECT_FALSE(Doc.SelectByPoint(0, false, 90, 90));
    EXPECT_FALSE(front->FSelected);
    EXPECT_FALSE(Doc.HasSelection());
}

// The grayed layer stays selectable by area, but the hidden one does not.
TEST_F(DocumentTest, AreaSelectionSkipsHiddenLayers) {
    Doc.NewLayer(QStringLiteral("Hidden"));
    Doc.NewLayer(QStringLiteral("Grayed"));
    TFigure* a = AddLine(0, 10, 10, 20, 20);
    TFigure* hidden = AddLine(1, 12, 12, 18, 18);
    TFigure* grayed = AddVertex(2, 15, 15);
    TFigure* outside = AddLine(0, 10, 10, 90, 90);
    Doc.HideLayer(1);
    Doc.GrayLayer(2);
    std::vector<TFigure*> selectedEvents;
    Doc.OnFigureSelect = [&](TDrawingDocument*, TFigure* f) { selectedEvents.push_back(f); };

    // The rectangle 0..30 encloses a and the grayed vertex. hidden's line lies inside too but its
    // layer is hidden, and outside reaches 90, so it is not within the area.
    EXPECT_TRUE(Doc.SelectWithInArea(0, TDoubleRect{0, 0, 30, 30}, false));
    EXPECT_TRUE(a->FSelected);
    EXPECT_FALSE(hidden->FSelected);
    EXPECT_TRUE(grayed->FSelected);
    EXPECT_FALSE(outside->FSelected);
    EXPECT_EQ(selectedEvents, (std::vector<TFigure*>{a, grayed}));
    // Only the first figure selected in list order, a, becomes primary.
    EXPECT_TRUE(a->FPrimarySelected);
    EXPECT_FALSE(grayed->FPrimarySelected);
    EXPECT_EQ(Doc.SelectedCount(), 2);

    // Corners in any order; a rectangle around nothing selects nothing.
    EXPECT_FALSE(Doc.SelectWithInArea(0, TDoubleRect{70, 70, 60, 60}, false));
    EXPECT_FALSE(Doc.HasSelection());
    // Corners given as (30,30,0,0) work like (0,0,30,30); only the grayed vertex is found with 2
    // as the first argument.
    EXPECT_TRUE(Doc.SelectWithInArea(2, TDoubleRect{30, 30, 0, 0}, true));
    EXPECT_TRUE(grayed->FSelected);
    EXPECT_FALSE(a->FSelected);
    // With 3 as the first argument nothing is found, and the call returns false even with Add set.
    EXPECT_FALSE(Doc.SelectWithInArea(3, TDoubleRect{0, 0, 30, 30}, true));
}

TEST_F(DocumentTest, InvertSelectionAndQueries) {
    TFigure* a = AddLine(0, 10, 20, 30, 40, 0, true);
    TFigure* b = AddVertex(0, -5, 70);
    // a starts selected and b does not, so inverting swaps them.
    Doc.InvertSelection();
    EXPECT_FALSE(a->FSelected);
    EXPECT_TRUE(b->FSelected);
    Doc.RefreshSelection();
    EXPECT_EQ(Doc.GetSelectedHandle(0), b);
    // A negative index gives null rather than a figure.
    EXPECT_EQ(Doc.GetSelectedHandle(-1), nullptr);

    // Top lies above Bottom here. The vertex at (-5,70) contributes -6 and 71, one unit beyond its
    // position, while the line's ends 30 and 20 are taken as they are.
    const TDoubleRect drawing = Doc.GetDrawingRect();
    EXPECT_DOUBLE_EQ(drawing.Left, -6);
    EXPECT_DOUBLE_EQ(drawing.Top, 71);
    EXPECT_DOUBLE_EQ(drawing.Right, 30);
    EXPECT_DOUBLE_EQ(drawing.Bottom, 20);
    // Name lookup is case-sensitive, while IsNameUsed ignores case and skips the figure passed as
    // its second argument.
    EXPECT_EQ(Doc.FindFigureByName(a->FName), a);
    EXPECT_EQ(Doc.FindFigureByName(a->FName.toLower()), nullptr);
    EXPECT_TRUE(Doc.IsNameUsed(a->FName.toUpper(), nullptr));
    EXPECT_FALSE(Doc.IsNameUsed(a->FName, a));

    // After Clear the extent is the all-zero rectangle.
    Doc.Clear(0, false);
    EXPECT_EQ(Doc.GetDrawingRect(), (TDoubleRect{0, 0, 0, 0}));
}

TEST_F(DocumentTest, HitTestModPointWithinThreePixels) {
    AddLine(0, 10, 10, 50, 10, 0, true);
    Doc.RefreshSelection();
    ASSERT_EQ(Doc.ModPoints().Count(), 2);
    // 3 pixels are 0.75 mm at zoom 100 %.
    EXPECT_EQ(Doc.HitTestModPoint(10.7, 10.7), Doc.ModPoints().At(0));
    EXPECT_EQ(Doc.HitTestModPointInt(50, 10), Doc.ModPoints().At(1));
    // (10.7,10.7) hits although it is about 0.99 away diagonally, so the tolerance applies per
    // axis; 10.8 is 0.8 off in x and misses.
    EXPECT_EQ(Doc.HitTestModPoint(10.8, 10), nullptr);
    // At zoom 200 the same 3 pixels cover 0.375, so a point 0.7 off misses.
    Doc.SetZoomScale(200);
    EXPECT_EQ(Doc.HitTestModPoint(10.7, 10), nullptr);
}

// One TLine and one polyline are selected, yet Lines is 2, so the polyline also counts as a line
// by class membership. Only the selected vertex counts.
TEST_F(DocumentTest, SelectionCountsByClassMembership) {
    AddLine(0, 0, 0, 10, 10, 0, true);
    AddPolyline(0, {DoublePoint(0, 0), DoublePoint(5, 5), DoublePoint(10, 0)}, true);
    AddVertex(0, 3, 3, true);
    AddVertex(0, 4, 4, false);
    Doc.RefreshSelection();
    TSelectionCounts expected;
    expected.Lines = 2;
    expected.Polylines = 1;
    expected.Points = 1;
    EXPECT_EQ(Doc.SelectionCounts(), expected);
    Doc.DeselectAll(0);
    Doc.RefreshSelection();
    EXPECT_EQ(Doc.SelectionCounts(), TSelectionCounts{});
}

TEST_F(DocumentTest, LockSelection) {
    TFigure* a = AddLine(0, 0, 0, 10, 10, 0, true);
    TFigure* b = AddLine(0, 0, 0, 10, 20);
    Doc.RefreshSelection();
    // Locks are applied only to the selected figure a.
    Doc.LockSelectionToMove(true);
    Doc.LockSelectionToModify(true);
    EXPECT_TRUE(a->FLockMove);
    EXPECT_TRUE(a->FLockModify);
    EXPECT_FALSE(b->FLockMove);
}

// Every figure is found at its place in the list through insertions,
// removals, reordering, grouping and the history, and figures out of the
// list are not found at all.
TEST_F(DocumentTest, FigurePositionsFollowEveryChangeOfTheList) {
    std::vector<TFigure*> lines;
    // Forty lines, each shifted one unit along x.
    for (int i = 0; i < 40; ++i) lines.push_back(AddLine(0, i, 0, i + 5, 10));
    // For every position i, the figure found there must report index i.
    const auto expectConsistent = [this](const char* after) {
        for (int i = 0; i < Doc.FigureCount(); ++i) EXPECT_EQ(Doc.IndexOfFigure(Doc.GetFigure(i)), i) << after;
    };
    // Selects every step-th figure starting at position from, after clearing the selection.
    const auto selectEvery = [&](int step, int from) {
        Doc.DeselectAll(0);
        for (int i = from; i < Doc.FigureCount(); i += step) Doc.SelectFigure(Doc.GetFigure(i));
        Doc.RefreshSelection();
    };
    // Positions 2, 9, 16, 23, 30 and 37 are selected, six figures, so removing them leaves 34.
    selectEvery(7, 2);
    const TFigure* removed = Doc.GetFigure(2);
    Doc.RemoveSelection();
    EXPECT_EQ(Doc.FigureCount(), 34);
    EXPECT_EQ(Doc.IndexOfFigure(removed), -1);
    expectConsistent("remove");
    selectEvery(5, 1);
    Doc.OrderSelection(0);
    expectConsistent("to the back");
    selectEvery(4, 0);
    Doc.OrderSelection(3);
    expectConsistent("to the front");
    selectEvery(3, 1);
    Doc.GroupSelection();
    expectConsistent("group");
    // Four undos reverse the group, front, back and remove steps in turn, which restores all 40
    // and puts the removed figure back at 2.
    for (int i = 0; i < 4; ++i) {
        Doc.UnDo();
        expectConsistent("undo");
    }
    EXPECT_EQ(Doc.FigureCount(), 40);
    EXPECT_EQ(Doc.IndexOfFigure(removed), 2);
    for (int i = 0; i < 4; ++i) {
        Doc.ReDo();
        expectConsistent("redo");
    }
    EXPECT_EQ(Doc.IndexOfFigure(nullptr), -1);
}
