/*
 * Tests the document's undo history: the steps that editing operations record, how UnDo and ReDo
 * walk them, the bounded step count that drops the oldest steps, and the redo branch that a new
 * step cuts off. Removed figures are held by the history and must be freed once their steps are
 * gone. Further tests cover the undo events and the custom-undo hook, which operations record
 * steps and which end the history (layer deletion, merging, clearing without undo, saving and
 * loading), and how hidden layers and guides are treated.
 */
#include "DocumentFixture.h"
#include "UndoTestSupport.h"

#include "document/DrawingFile.h"
#include "model/figures/Group.h"

#include <QTemporaryDir>
#include <functional>

namespace {
// Several document calls return a figure as an integer handle; the tests turn it back into the
// pointer to compare it with figures in the drawing.
TFigure* AsFigure(std::intptr_t handle) {
    return reinterpret_cast<TFigure*>(handle);
}
} // namespace

TEST_F(DocumentTest, UndoCountKeepsOnlyTheNewestSteps) {
    // With a limit of 2, the first line's step is dropped. The undos leave that line in place, and
    // UndoPosition 2 counts the undone steps.
    Doc.SetUndoCount(2);
    AddLine(0, 0, 0, 10, 0);
    AddLine(0, 0, 5, 10, 5);
    AddLine(0, 0, 9, 10, 9);
    EXPECT_EQ(Doc.UndoStepCount(), 2);
    Doc.UnDo();
    Doc.UnDo();
    Doc.UnDo(); // nothing left to undo
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Doc.UndoPosition(), 2);
    Doc.ReDo();
    Doc.ReDo();
    EXPECT_EQ(Doc.FigureCount(), 3);
    EXPECT_FALSE(Doc.CanRedo());
}

TEST_F(DocumentTest, NewStepAfterUndoCutsTheRedoBranch) {
    TFigure* first = AddLine(0, 0, 0, 10, 0);
    AddLine(0, 0, 5, 10, 5);
    AddLine(0, 0, 9, 10, 9);
    // After two undos the history holds the two undone lines; adding a line cuts them off and
    // frees them, leaving the first line's step and the new one.
    Doc.UnDo();
    Doc.UnDo();
    EXPECT_EQ(Doc.HeldFigureCount(), 2);
    TFigure* fourth = AddLine(0, 3, 3, 4, 4);
    EXPECT_EQ(Doc.UndoStepCount(), 2);
    EXPECT_EQ(Doc.HeldFigureCount(), 0); // the cut lines are freed
    // The redo branch is gone, so this ReDo changes nothing and the drawing is the first and
    // fourth lines.
    Doc.ReDo();
    ASSERT_EQ(Doc.FigureCount(), 2);
    EXPECT_EQ(Doc.GetFigure(0), first);
    EXPECT_EQ(Doc.GetFigure(1), fourth);
    Doc.UnDo();
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 0);
    Doc.ReDo();
    Doc.ReDo();
    EXPECT_EQ(Doc.FigureCount(), 2);
}

TEST_F(DocumentTest, UndoingARemovalPutsTheSameFiguresBackInPlace) {
    std::vector<TFigure*> figures;
    // The five lines are removed at indices 1 and 3, so undo must put the same pointers back at
    // those indices.
    for (int i = 0; i < 5; ++i) figures.push_back(AddLine(0, i, 0, i, 10));
    Doc.DeselectAll(0);
    const QString name1 = figures[1]->FName;
    const std::intptr_t handle3 = figures[3]->FHandle;
    Doc.SelectFigure(figures[1]);
    Doc.SelectFigure(figures[3]);
    const TDrawingSnapshot before = Snapshot(Doc);
    Doc.RemoveSelection();
    ASSERT_EQ(Doc.FigureCount(), 3);
    EXPECT_EQ(Doc.HeldFigureCount(), 2);
    Doc.UnDo();
    ASSERT_EQ(Doc.FigureCount(), 5);
    EXPECT_EQ(Doc.GetFigure(1), figures[1]);
    EXPECT_EQ(Doc.GetFigure(3), figures[3]);
    EXPECT_TRUE(figures[1]->FSelected);
    EXPECT_TRUE(figures[3]->FSelected);
    EXPECT_FALSE(figures[1]->FDeleted);
    EXPECT_EQ(figures[1]->FName, name1);
    // Undo keeps each figure's handle and name, so a lookup by the old name finds the same figure
    // again.
    EXPECT_EQ(figures[3]->FHandle, handle3);
    EXPECT_EQ(Doc.FindFigureByName(name1), figures[1]);
    EXPECT_EQ(Snapshot(Doc), before);
    EXPECT_EQ(Doc.SelectedCount(), 2);
    // Redo removes them again, and the history holds them once more.
    Doc.ReDo();
    EXPECT_EQ(Doc.FigureCount(), 3);
    EXPECT_EQ(Doc.HeldFigureCount(), 2);
}

TEST_F(DocumentTest, ModifyUndoneAndRedoneGivesTheModifiedRecord) {
    TFigure* line = AddLine(0, 0, 0, 10, 0, 0, true);
    AddLine(0, 5, 5, 6, 6);
    Doc.SelectFigure(line);
    const TDrawingSnapshot before = Snapshot(Doc);
    // The move and the colour change are two steps, so both must be undone and redone; point 1
    // moves from (0,0) to (3,4).
    Doc.MoveSelection(3, 4);
    Doc.ModifyPenColor(0x00FF00);
    const TDrawingSnapshot after = Snapshot(Doc);
    ASSERT_NE(before, after);
    Doc.UnDo();
    Doc.UnDo();
    EXPECT_EQ(Snapshot(Doc), before);
    Doc.ReDo();
    Doc.ReDo();
    EXPECT_EQ(Snapshot(Doc), after);
    EXPECT_EQ(line->GetPoint(1), DoublePoint(3, 4));
}

TEST_F(DocumentTest, ChainedStepsLeaveTheHistoryTogether) {
    Doc.SetUndoCount(1);
    // Vertex records no step of its own, so the only steps are the two RecordInsert calls.
    TFigure* a = AsFigure(Doc.Vertex(0, 1, 1, false));
    TFigure* b = AsFigure(Doc.Vertex(0, 2, 2, false));
    Doc.RecordInsert(a, 2);
    Doc.RecordInsert(b, 1);
    // The two inserts form a pair that the limit of 1 does not split: both steps stay, and a
    // single UnDo removes both vertices.
    EXPECT_EQ(Doc.UndoStepCount(), 2); // a pair is never cut in half
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 0);
    EXPECT_FALSE(Doc.CanUndo());
    Doc.ReDo();
    EXPECT_EQ(Doc.FigureCount(), 2);
    EXPECT_FALSE(Doc.CanRedo());
    AddLine(0, 0, 0, 1, 1);
    // A new step under the limit of 1 drops the whole pair, so the undos can only remove the new
    // line, and the two vertices stay.
    EXPECT_EQ(Doc.UndoStepCount(), 1); // the pair left as one unit
    Doc.UnDo();
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 2);
}

TEST_F(DocumentTest, CustomUndoReplacesTheHistory) {
    std::vector<bool> calls;
    // With a custom undo handler, nothing is recorded: UnDo and ReDo only call the handler, with
    // isRedo false and then true, and the line stays.
    Doc.OnCustomUndo = [&](TDrawingDocument*, bool isRedo) { calls.push_back(isRedo); };
    EXPECT_FALSE(Doc.RecordUndo());
    AddLine(0, 0, 0, 1, 1);
    EXPECT_EQ(Doc.UndoStepCount(), 0);
    Doc.UnDo();
    Doc.ReDo();
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(Doc.FigureCount(), 1);
}

TEST_F(DocumentTest, UndoEventsSurroundOneUndo) {
    AddLine(0, 0, 0, 1, 1);
    std::vector<int> events;
    Doc.OnBeforeUndo = [&](TDrawingDocument* sender) { events.push_back(sender->FigureCount()); };
    Doc.OnAfterUndo = [&](TDrawingDocument* sender) { events.push_back(10 + sender->FigureCount()); };
    Doc.UnDo();
    Doc.UnDo();
    // The before event sees 1 figure and the after event sees 0. The second UnDo has no step left
    // and fires no event.
    EXPECT_EQ(events, (std::vector<int>{1, 10}));
}

TEST_F(DocumentTest, OnlyLineRecordsAmongTheCreationOperations) {
    // Vertex, PolyLine and DrawCircle record no step; only the line added next records one.
    Doc.Vertex(0, 1, 1, false);
    const std::vector<TDoublePoint> points = {DoublePoint(0, 0), DoublePoint(1, 1)};
    Doc.PolyLine(0, points, 1, 0, 0, 0, 1, 0, false, false);
    Doc.DrawCircle(0, 5, 5, 2, 1, 0, 0, 1, 0, false);
    EXPECT_EQ(Doc.UndoStepCount(), 0);
    AddLine(0, 0, 0, 1, 1);
    EXPECT_EQ(Doc.UndoStepCount(), 1);
}

TEST_F(DocumentTest, HistoryEndsWhereFiguresGoForGood) {
    Doc.NewLayer(QStringLiteral("A"));
    AddLine(1, 0, 0, 1, 1, 0, true);
    AddLine(0, 0, 0, 2, 2, 0, true);
    Doc.RemoveSelection();
    EXPECT_EQ(Doc.HeldFigureCount(), 2);
    // The held line of layer 1 would point at a destroyed layer.
    EXPECT_TRUE(Doc.DeleteLayerWithNbr(1));
    EXPECT_EQ(Doc.UndoStepCount(), 0);
    EXPECT_EQ(Doc.HeldFigureCount(), 0);

    AddLine(0, 0, 0, 1, 1);
    Doc.NewLayer(QStringLiteral("B"));
    AddLine(1, 0, 0, 3, 3, 0, true);
    Doc.RemoveSelection();
    // Merging all layers ends the history too, and so does clearing without undo.
    Doc.MergeAllLayers();
    EXPECT_EQ(Doc.UndoStepCount(), 0);
    EXPECT_EQ(Doc.HeldFigureCount(), 0);

    AddLine(0, 0, 0, 1, 1);
    Doc.Clear(0, false);
    EXPECT_EQ(Doc.UndoStepCount(), 0);
    EXPECT_EQ(Doc.FigureCount(), 0);
}

TEST_F(DocumentTest, ClearWithUndoComesBack) {
    AddLine(0, 0, 0, 1, 1);
    AddLine(0, 0, 0, 2, 2);
    Doc.ClearUndoList();
    const TDrawingSnapshot before = Snapshot(Doc);
    // With undo, the clear is a step, and undoing it gives back the drawing snapshot exactly.
    Doc.Clear(0, true);
    EXPECT_EQ(Doc.FigureCount(), 0);
    Doc.UnDo();
    EXPECT_EQ(Snapshot(Doc), before);
}

TEST_F(DocumentTest, SavingAndLoadingEndTheHistory) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("a.vxd"));
    AddLine(0, 0, 0, 1, 1, 0, true);
    Doc.RemoveSelection();
    AddLine(0, 0, 0, 2, 2);
    // Saving ends the history and frees the removed line. Loading also ends it and brings back the
    // saved drawing of one line, dropping the line added after the save.
    ASSERT_TRUE(Doc.SaveToFile(name));
    EXPECT_EQ(Doc.UndoStepCount(), 0);
    EXPECT_EQ(Doc.HeldFigureCount(), 0);
    AddLine(0, 0, 0, 3, 3);
    ASSERT_TRUE(Doc.LoadFromFile(name));
    EXPECT_EQ(Doc.UndoStepCount(), 0);
    EXPECT_EQ(Doc.FigureCount(), 1);
}

TEST_F(DocumentTest, FiguresOfHiddenLayersAreNotEdited) {
    Doc.NewLayer(QStringLiteral("A"));
    TFigure* hidden = AddLine(1, 0, 0, 10, 0);
    TFigure* shown = AddLine(0, 0, 0, 10, 0);
    Doc.HideLayer(1);
    // Both lines are selected, but the one on the hidden layer must not be moved, recoloured or
    // removed.
    hidden->Select();
    shown->Select();
    Doc.RefreshSelection();
    const TDrawingSnapshot before = Snapshot(Doc);
    Doc.MoveSelection(5, 5);
    EXPECT_EQ(hidden->GetPoint(1), DoublePoint(0, 0));
    EXPECT_EQ(shown->GetPoint(1), DoublePoint(5, 5));
    Doc.ModifyPenColor(0x0000FF);
    EXPECT_NE(hidden->FPenColor, 0x0000FF);
    EXPECT_EQ(shown->FPenColor, 0x0000FF);
    hidden->Select();
    Doc.RefreshSelection();
    Doc.RemoveSelection();
    ASSERT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Doc.GetFigure(0), hidden);
    // The three undos revert the removal, the colour change and the move, in that order.
    Doc.UnDo();
    Doc.UnDo();
    Doc.UnDo();
    EXPECT_EQ(Snapshot(Doc), before);
}

TEST_F(DocumentTest, DissolvingAGroupIsUndoneAsOneStep) {
    AddLine(0, 0, 0, 10, 0, 0, true);
    AddLine(0, 0, 5, 10, 5, 0, true);
    auto* group = dynamic_cast<TFigureGrp*>(AsFigure(Doc.GroupSelection()));
    ASSERT_NE(group, nullptr);
    const TDrawingSnapshot grouped = Snapshot(Doc);
    // Dissolving the group is one step: one UnDo brings the group back, and ReDo dissolves it
    // again.
    ASSERT_TRUE(Doc.DissolveGroup(group));
    EXPECT_EQ(Doc.FigureCount(), 2);
    const TDrawingSnapshot dissolved = Snapshot(Doc);
    Doc.UnDo();
    EXPECT_EQ(Snapshot(Doc), grouped);
    Doc.ReDo();
    EXPECT_EQ(Snapshot(Doc), dissolved);
    // These undo the dissolve and then the grouping, leaving the two separate lines.
    Doc.UnDo();
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 2);
}

TEST_F(DocumentTest, JoinsReleasedByARemovalComeBackWithUndo) {
    TFigure* circle = AsFigure(Doc.DrawCircle(0, 20, 0, 5, 1, 0, 0, 1, 0, false));
    TFigure* line = AddLine(0, 0, 0, 15, 0);
    // The line's second end is joined to the circle. Removing the circle releases the join, and
    // undo must restore it.
    Doc.BoundLineToFigures(line, nullptr, circle);
    ASSERT_EQ(line->FJoin2, circle);
    Doc.DeselectAll(0);
    Doc.SelectFigure(circle);
    Doc.RemoveSelection();
    EXPECT_EQ(line->FJoin2, nullptr);
    Doc.UnDo();
    EXPECT_EQ(line->FJoin2, circle);
}

// An operation that adds, removes or changes no figure records no step: the
// next undo reverts the last real change, and the undone steps stay ready
// for redo.
// The operations that always make a step make one even when it holds no
// figure: undoing it changes nothing but uses up one step (plug-ins and
// macros count on it). The per-class operations drop a step without figures.
TEST_F(DocumentTest, OperationsThatChangeNothingStillMakeTheirStep) {
    struct Case {
        const char* Name;
        bool MakesStep;
        std::function<void(TVXDrawing&)> Operation;
    } const cases[] = {
        {"1 x 1 rectangular array", true, [](TVXDrawing& d) { d.ArrayRectSelection(1, 1, 10, 10); }},
        {"polar array of a full turn", true, [](TVXDrawing& d) { d.ArrayPolarSelection(DoublePoint(0, 0), 7); }},
        {"offset of a point", true, [](TDrawingDocument& d) { d.OffSetSelection(2); }},
        {"removal refused", true, [](TDrawingDocument& d) {
             // The handler refuses every deletion, and it is removed afterwards so the later cases
             // can delete.
             d.OnBeforeDelete = [](TDrawingDocument*, TFigure*, bool& canDelete) { canDelete = false; };
             d.RemoveSelection();
             d.OnBeforeDelete = nullptr;
         }},
        {"bold without a text", true, [](TVXDrawing& d) { d.ModifyFontBold(true); }},
        {"font name without a text", true, [](TVXDrawing& d) { d.ModifyFontName(QStringLiteral("Courier New")); }},
        {"text size without a text", true, [](TVXDrawing& d) { d.ModifyFontSize(12); }},
        {"arc style without an arc", false, [](TVXDrawing& d) { d.ArrangeArcStyleOfSelection(TArcStyle::asPie); }},
        {"polar array of angle 0", false, [](TVXDrawing& d) { d.ArrayPolarSelection(DoublePoint(0, 0), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clearing without undo empties the history, so the two steps are the line's and the
        // move's.
        Doc.Clear(0, false);
        TFigure* point = AddVertex(0, 5, 5, true);
        TFigure* line = AddLine(0, 0, 0, 10, 0, 0, false);
        Doc.SelectFigure(point);
        Doc.RefreshSelection();
        Doc.MoveSelection(1, 1); // the last real change
        ASSERT_EQ(Doc.UndoStepCount(), 2);
        const TDrawingSnapshot moved = Snapshot(Doc);

        c.Operation(Doc);
        // The case table decides whether the operation must add an empty third step or leave the
        // count at 2; either way nothing is undone.
        const int steps = c.MakesStep ? 3 : 2;
        EXPECT_EQ(Doc.UndoStepCount(), steps);
        EXPECT_EQ(Doc.UndoPosition(), 0);
        if (c.MakesStep) {
            // The empty step is used up first and changes nothing.
            Doc.UnDo();
            EXPECT_EQ(Doc.UndoPosition(), 1);
            EXPECT_EQ(Snapshot(Doc), moved);
        }
        // This undo must revert the move. The line still at index 1 shows that the step before the
        // move is untouched.
        Doc.UnDo();
        EXPECT_EQ(point->GetPoint(1), DoublePoint(5, 5)) << "the move is undone";
        EXPECT_EQ(Doc.IndexOfFigure(line), 1);
        // Redo walks the same steps forward.
        Doc.ReDo();
        if (c.MakesStep) Doc.ReDo();
        EXPECT_EQ(Doc.UndoPosition(), 0);
        EXPECT_EQ(Snapshot(Doc), moved);
    }
}

TEST_F(DocumentTest, FontChangesWithoutATextMakeEmptySteps) {
    AddLine(0, 0, 0, 10, 10, 0, true);
    Doc.RefreshSelection();
    Doc.ClearUndoList();
    const TDrawingSnapshot before = Snapshot(Doc);
    // Only a line is selected, so each of the seven font changes records an empty step while the
    // font for new texts takes the change.
    Doc.ModifyFontBold(true);
    Doc.ModifyFontItalic(true);
    Doc.ModifyFontUnderline(true);
    Doc.ModifyFontStrike(true);
    Doc.ModifyFontName(QStringLiteral("Courier New"));
    Doc.ModifyFontColor(0xFF);
    Doc.ModifyFontCharset(2);
    EXPECT_EQ(Doc.UndoStepCount(), 7);
    // The selection held no text: the font for new texts took the changes.
    EXPECT_TRUE(Doc.TextFont().Bold);
    EXPECT_TRUE(Doc.TextFont().Italic);
    EXPECT_EQ(Doc.TextFont().Name, QStringLiteral("Courier New"));
    // Seven undos use up all seven steps and leave the figures as they were.
    for (int i = 0; i < 7; ++i) Doc.UnDo();
    EXPECT_EQ(Doc.UndoPosition(), 7);
    EXPECT_EQ(Snapshot(Doc), before);

    // Without a selection nothing is recorded.
    Doc.DeselectAll(0);
    Doc.ClearUndoList();
    Doc.ModifyFontBold(false);
    Doc.ModifyFontSize(10);
    EXPECT_EQ(Doc.UndoStepCount(), 0);
    EXPECT_FALSE(Doc.TextFont().Bold);

    // A group holding a text takes the change itself.
    Doc.TextOut(0, 5, 5, 0, 6, 0, QStringLiteral("Maß"), QStringLiteral("Arial"), 0, 0, true);
    Doc.RefreshSelection();
    Doc.GroupSelection();
    Doc.ClearUndoList();
    Doc.ModifyFontBold(true);
    EXPECT_EQ(Doc.UndoStepCount(), 1);
    EXPECT_FALSE(Doc.TextFont().Bold); // the text took it, not the default
}

// A grouped circle scaled unevenly with the drawing becomes an ellipse: the
// group's step still names the circle, which is gone; ending the history
// must not touch it.
TEST_F(DocumentTest, HistoryEndsSafelyAfterAGroupMemberReplacedItself) {
    Doc.DrawCircle(0, 5, 5, 2, 1, 0, 0, 1, 0, true);
    AddLine(0, 0, 0, 10, 10, 0, true);
    Doc.SelectAll(0);
    Doc.RefreshSelection();
    ASSERT_NE(Doc.GroupSelection(), 0);
    // The scale of 1 by 3 is uneven, so the grouped circle is replaced; merging then ends the
    // history, and the drawing keeps the one group.
    Doc.ScaleDrawing(1, 3);
    Doc.MergeVisibleLayers(); // ends the history
    EXPECT_EQ(Doc.UndoStepCount(), 0);
    EXPECT_EQ(Doc.FigureCount(), 1);
}

TEST_F(DocumentTest, ClearRemovesTheGuideLines) {
    // Guides go away whether or not the clear can be undone.
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo);
        AddLine(0, 0, 0, 1, 1);
        Doc.AddGuide(TGuideLine::kHorizontal, 100);
        Doc.AddGuide(TGuideLine::kVertical, 50);
        ASSERT_EQ(Doc.GuideCount(), 2);
        Doc.Clear(0, undo);
        EXPECT_EQ(Doc.GuideCount(), 0);
        EXPECT_EQ(Doc.FigureCount(), 0);
    }
    // Clearing one layer takes the guides away too.
    Doc.NewLayer(QStringLiteral("A"));
    AddLine(1, 0, 0, 1, 1);
    AddLine(0, 0, 0, 2, 2);
    Doc.AddGuide(TGuideLine::kHorizontal, 10);
    // Clearing only layer 1 also removes every guide, while the line on layer 0 stays.
    Doc.Clear(1, true);
    EXPECT_EQ(Doc.GuideCount(), 0);
    EXPECT_EQ(Doc.FigureCount(), 1);
}
