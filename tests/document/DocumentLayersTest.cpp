/*
 * Checks the drawing's layer list: the defaults of a new document, the registered figure classes,
 * and how layers are found, deleted, hidden, grayed and merged. Layer 0, the base layer, is never
 * removed. Deleting a layer destroys its figures and shifts the active layer. It also drops every
 * selection, handle and join that pointed into the removed figures. For selection and Clear, layer
 * number 0 addresses every layer.
 */
#include "DocumentFixture.h"

#include "platform/UiServices.h"

#include <QTimer>

TEST_F(DocumentTest, NewDocumentDefaults) {
    ASSERT_EQ(Doc.LayerCount(), 1);
    // A new document has one layer named Base Layer that shares the drawing's engine.
    EXPECT_EQ(Doc.GetLayerName(0), QStringLiteral("Base Layer"));
    EXPECT_EQ(Doc.LayerAt(0)->Engine, Doc.Engine());
    EXPECT_EQ(Doc.FigureCount(), 0);
    EXPECT_EQ(Doc.SelectedCount(), 0);
    EXPECT_FALSE(Doc.HasSelection());
    EXPECT_EQ(Doc.MapScale(), 50);
    EXPECT_EQ(Doc.UndoCount(), 24);
    EXPECT_EQ(Doc.ActiveLayer(), 0);
    EXPECT_EQ(Doc.DefaultPenColor(), 0);
    EXPECT_EQ(Doc.DefaultBrushColor(), 0xFFFF);
    EXPECT_EQ(Doc.DefaultPenWidth(), 1);
    EXPECT_EQ(Doc.DefaultBrushStyle(), TBrushStyle::bsClear);
    EXPECT_EQ(Doc.DefaultTextHeight(), 8.0);
    EXPECT_EQ(Doc.RescaleToMap(), TMapRescale::rsNever);
    EXPECT_EQ(Doc.RulerMode(), TRulerMode::rmPage);
    EXPECT_TRUE(Doc.AutoSelect());
    EXPECT_TRUE(Doc.SaveWithPreview());
    EXPECT_TRUE(Doc.FigureGuides());
    EXPECT_FALSE(Doc.RangeCheck());
    EXPECT_FALSE(Doc.GetCustomStream().has_value());
    // There are six built-in patterns, and an index past the end gives null.
    ASSERT_EQ(Doc.PatternCount(), 6);
    const QStringList names = {"Zig Zag", "Blume", "Sinus", "Buttons", "Rechteck", "MiniSinus"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Doc.PatternAt(i)->Name, names[i]);
    EXPECT_EQ(Doc.PatternAt(6), nullptr);
    // The blink timer exists but stays idle until started; its interval is 400 ms.
    ASSERT_NE(Doc.BlinkTimer(), nullptr);
    EXPECT_FALSE(Doc.BlinkTimer()->isActive());
    EXPECT_EQ(Doc.BlinkTimer()->interval(), 400);

    // Assigning an OnCustomUndo handler switches RecordUndo off.
    EXPECT_TRUE(Doc.RecordUndo());
    Doc.OnCustomUndo = [](TDrawingDocument*, bool) {};
    EXPECT_FALSE(Doc.RecordUndo());
}

TEST_F(DocumentTest, RegistersTheExistingDocumentClassesInOrder) {
    // 39 class names are registered for documents. The filter keeps only the eight expected names,
    // so other classes may sit between them, but these eight must appear in this order and each
    // must be found by name.
    EXPECT_EQ(TVXDrawing::DocumentClassNames().size(), 39);
    const QStringList expected = {"TLine",         "TPolyline", "TFreeHand",   "TVertex",
                                  "TCircleVertex", "TUserLine", "TUserVertex", "TUserPolyline"};
    QStringList registered;
    for (const TFigureClass* cls : RegisteredFigureClasses())
        if (expected.contains(cls->Name)) registered << cls->Name;
    EXPECT_EQ(registered, expected);
    for (const QString& name : expected)
        EXPECT_NE(FindFigureClass(name), nullptr) << name.toStdString();
}

TEST_F(DocumentTest, BaseLayerIsNeverDeleted) {
    Doc.NewLayer(QStringLiteral("A"));
    // Layer 0 is refused by number and by name. So are index 2 when only layers 0 and 1 exist,
    // index -1, and unknown names.
    EXPECT_FALSE(Doc.DeleteLayerWithNbr(0));
    EXPECT_FALSE(Doc.DeleteLayer(QStringLiteral("Base Layer")));
    EXPECT_FALSE(Doc.DeleteLayerWithNbr(2));
    EXPECT_FALSE(Doc.DeleteLayerWithNbr(-1));
    EXPECT_FALSE(Doc.DeleteLayer(QStringLiteral("Missing")));
    // Removing all user layers, or merging with only the base layer left, keeps the base layer.
    Doc.DeleteAllUserLayers();
    ASSERT_EQ(Doc.LayerCount(), 1);
    EXPECT_EQ(Doc.GetLayerName(0), QStringLiteral("Base Layer"));
    Doc.MergeAllLayers();
    EXPECT_EQ(Doc.LayerCount(), 1);
}

TEST_F(DocumentTest, GetLayerNbrIsCaseSensitiveAndFindsTheFirst) {
    Doc.NewLayer(QStringLiteral("Walls"));
    Doc.NewLayer(QStringLiteral("walls"));
    Doc.NewLayer(QStringLiteral("Walls"));
    // Lookup is case-sensitive and returns the first match. The two Walls layers sit at 1 and 3,
    // so 1 is returned, and WALLS matches none.
    EXPECT_EQ(Doc.GetLayerNbr(QStringLiteral("Walls")), 1);
    EXPECT_EQ(Doc.GetLayerNbr(QStringLiteral("walls")), 2);
    EXPECT_EQ(Doc.GetLayerNbr(QStringLiteral("WALLS")), -1);
    // Index 4 is past layers 0 to 3, so both the name and the handle come back null.
    EXPECT_EQ(Doc.GetLayerName(4), QString());
    EXPECT_EQ(Doc.GetLayerHandle(4), nullptr);
}

TEST_F(DocumentTest, DeletingTheActiveLayerDestroysOnlyItsFigures) {
    Doc.NewLayer(QStringLiteral("A"));
    Doc.NewLayer(QStringLiteral("B"));
    // Layer 1 (A) holds three of the five figures: two lines and the vertex.
    AddLine(0, 0, 0, 10, 10);
    AddLine(1, 0, 0, 20, 10);
    AddVertex(1, 5, 5);
    AddLine(2, 0, 0, 30, 10);
    AddLine(1, 0, 0, 40, 10);
    Doc.SetActiveLayer(1);
    int afterDelete = 0;
    Doc.OnAfterDelete = [&](TDrawingDocument*) { ++afterDelete; };
    Doc.SetUpdated(false);
    // Deleting the active layer fires one after-delete per figure on it, moves the active layer to
    // 0 and marks the drawing changed. B moves down to index 1.
    EXPECT_TRUE(Doc.DeleteLayerWithNbr(1));
    EXPECT_EQ(afterDelete, 3);
    EXPECT_EQ(Doc.ActiveLayer(), 0);
    EXPECT_TRUE(Doc.Updated());
    ASSERT_EQ(Doc.LayerCount(), 2);
    EXPECT_EQ(Doc.GetLayerName(1), QStringLiteral("B"));
    EXPECT_EQ(Doc.FigureCount(), 2);
    EXPECT_EQ(CountOnLayer(0), 1);
    EXPECT_EQ(CountOnLayer(1), 1);
}

TEST_F(DocumentTest, ActiveLayerStaysOnItsLayerWhenALowerLayerGoes) {
    Doc.NewLayer(QStringLiteral("A"));
    Doc.NewLayer(QStringLiteral("B"));
    Doc.SetActiveLayer(2);
    // The active index drops from 2 to 1, so it still names B.
    EXPECT_TRUE(Doc.DeleteLayerWithNbr(1));
    EXPECT_EQ(Doc.ActiveLayer(), 1);
    EXPECT_EQ(Doc.GetLayerName(Doc.ActiveLayer()), QStringLiteral("B"));
}

TEST_F(DocumentTest, WritingAnInvalidActiveLayerShowsTheMessage) {
    // Scripted UI services capture the messages shown while the scope lives.
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    Doc.NewLayer(QStringLiteral("A"));
    Doc.SetActiveLayer(1);
    // Only layers 0 and 1 exist, so 2 is refused: the active layer stays 1 and one error message
    // is shown.
    Doc.SetActiveLayer(2);
    EXPECT_EQ(Doc.ActiveLayer(), 1);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], QStringLiteral("Invalid Layer Number"));
    EXPECT_EQ(ui.Calls()[0].MessageKind, TMessageKind::Error);
}

TEST_F(DocumentTest, LayerStates) {
    Doc.NewLayer(QStringLiteral("A"));
    // Graying a hidden layer has no effect and leaves it ungrayed; once the layer is shown,
    // graying works.
    Doc.HideLayer(1);
    Doc.GrayLayer(1);
    EXPECT_FALSE(Doc.GetLayerVisible(1));
    EXPECT_FALSE(Doc.GetLayerGrayed(1));
    Doc.ShowLayer(1);
    Doc.GrayLayer(1);
    EXPECT_TRUE(Doc.GetLayerVisible(1));
    EXPECT_TRUE(Doc.GetLayerGrayed(1));
    // Out-of-range layer numbers are ignored.
    Doc.GrayLayer(7);
    Doc.HideLayer(-1);

    Doc.NewLayer(QStringLiteral("B"));
    Doc.ShowAllLayers();
    // ExGrayLayer grays every other layer and leaves layer 2 visible and ungrayed.
    Doc.ExGrayLayer(2);
    EXPECT_TRUE(Doc.GetLayerGrayed(0));
    EXPECT_TRUE(Doc.GetLayerGrayed(1));
    EXPECT_FALSE(Doc.GetLayerGrayed(2));
    EXPECT_TRUE(Doc.GetLayerVisible(2));
    // ExHideLayer hides every other layer and keeps layer 1 visible. It also clears the gray that
    // layer 1 got from ExGrayLayer.
    Doc.ExHideLayer(1);
    EXPECT_FALSE(Doc.GetLayerVisible(0));
    EXPECT_TRUE(Doc.GetLayerVisible(1));
    EXPECT_FALSE(Doc.GetLayerGrayed(1));
    EXPECT_FALSE(Doc.GetLayerVisible(2));
    Doc.HideAllLayers();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Doc.GetLayerVisible(i));
}

TEST_F(DocumentTest, HidingALayerDeselectsItsFigures) {
    Doc.NewLayer(QStringLiteral("A"));
    TFigure* a = AddLine(1, 0, 0, 10, 10, 0, true);
    TFigure* b = AddLine(0, 0, 0, 10, 20, 0, true);
    // Hiding a layer deselects only its figures. A selection remains until the base layer, holding
    // b, is hidden too.
    Doc.HideLayer(1);
    EXPECT_FALSE(a->FSelected);
    EXPECT_TRUE(b->FSelected);
    EXPECT_TRUE(Doc.HasSelection());
    Doc.HideLayer(0);
    EXPECT_FALSE(Doc.HasSelection());
}

TEST_F(DocumentTest, MergeVisibleLayersKeepsHiddenLayersAndTheTarget) {
    Doc.NewLayer(QStringLiteral("One"));
    Doc.NewLayer(QStringLiteral("Two"));
    TFigure* onZero = AddLine(0, 0, 0, 1, 1);
    TFigure* onOne = AddLine(1, 0, 0, 2, 2);
    TFigure* onTwo = AddLine(2, 0, 0, 3, 3);
    TFigure* alsoOnTwo = AddVertex(2, 3, 3);
    Doc.HideLayer(0);
    Doc.GrayLayer(2);
    TLayer* base = Doc.LayerAt(0);
    TLayer* one = Doc.LayerAt(1);
    // Layer 0 is hidden, and layers 1 and 2 are visible, with 2 grayed. The visible layers merge
    // into layer 1, the lowest of them, so layer 2 goes and its two figures move to one. Hidden
    // layer 0 keeps its figure.
    Doc.MergeVisibleLayers();
    ASSERT_EQ(Doc.LayerCount(), 2);
    EXPECT_EQ(Doc.LayerAt(0), base);
    EXPECT_EQ(Doc.LayerAt(1), one);
    EXPECT_FALSE(Doc.GetLayerVisible(0));
    EXPECT_EQ(onZero->FLayer, base);
    EXPECT_EQ(onOne->FLayer, one);
    EXPECT_EQ(onTwo->FLayer, one);
    EXPECT_EQ(alsoOnTwo->FLayer, one);

    Doc.HideAllLayers();
    // With no layer visible there is nothing to merge, and both layers stay.
    Doc.MergeVisibleLayers();
    EXPECT_EQ(Doc.LayerCount(), 2);
}

TEST_F(DocumentTest, MergeAllLayersMovesEveryFigureToTheBase) {
    Doc.NewLayer(QStringLiteral("One"));
    Doc.NewLayer(QStringLiteral("Two"));
    Doc.SetActiveLayer(2);
    AddLine(1, 0, 0, 2, 2);
    AddLine(2, 0, 0, 3, 3);
    // Every figure moves to the base layer, the user layers go, and the active layer returns from
    // 2 to 0.
    Doc.MergeAllLayers();
    EXPECT_EQ(Doc.LayerCount(), 1);
    EXPECT_EQ(Doc.ActiveLayer(), 0);
    EXPECT_EQ(CountOnLayer(0), 2);
}

TEST_F(DocumentTest, LayerZeroMeansEveryLayer) {
    Doc.NewLayer(QStringLiteral("One"));
    Doc.NewLayer(QStringLiteral("Two"));
    TFigure* a = AddLine(0, 0, 0, 1, 1);
    TFigure* b = AddLine(1, 0, 0, 2, 2);
    TFigure* c = AddLine(2, 0, 0, 3, 3);
    Doc.HideLayer(2);
    // Number 0 addresses every layer, but the figure on hidden layer 2 is skipped.
    Doc.SelectAll(0);
    EXPECT_TRUE(a->FSelected);
    EXPECT_TRUE(b->FSelected);
    EXPECT_FALSE(c->FSelected);
    EXPECT_EQ(Doc.SelectedCount(), 2);

    // A positive number addresses that layer alone, so 1 deselects b but keeps a.
    Doc.DeselectAll(1);
    EXPECT_TRUE(a->FSelected);
    EXPECT_FALSE(b->FSelected);
    EXPECT_TRUE(Doc.HasSelection());
    Doc.DeselectAll(0);
    EXPECT_FALSE(a->FSelected);
    EXPECT_FALSE(Doc.HasSelection());

    Doc.ShowLayer(2);
    Doc.SelectAll(2);
    EXPECT_TRUE(c->FSelected);
    EXPECT_FALSE(a->FSelected);

    // Clearing layer 2 removes c, the only selected figure. Layer 5 does not exist, so clearing it
    // removes nothing. Clearing 0 removes all figures and their handles.
    Doc.Clear(2, false);
    EXPECT_EQ(Doc.FigureCount(), 2);
    EXPECT_EQ(Doc.SelectedCount(), 0);
    EXPECT_FALSE(Doc.HasSelection());
    Doc.Clear(5, false);
    EXPECT_EQ(Doc.FigureCount(), 2);
    Doc.Clear(0, false);
    EXPECT_EQ(Doc.FigureCount(), 0);
    EXPECT_EQ(Doc.ModPoints().Count(), 0);
}

TEST_F(DocumentTest, DeletingALayerLeavesNoReferenceToItsFigures) {
    Doc.NewLayer(QStringLiteral("Doomed"));
    auto* line = static_cast<TLine*>(AddLine(0, 0, 0, 50, 50, 0, true));
    TFigure* target = AddLine(1, 50, 50, 80, 50, 0, true);
    AddVertex(1, 0, 0, true);
    TFigure* anchor = AddVertex(0, 90, 90);
    auto* doomedLine = static_cast<TLine*>(AddLine(1, 90, 90, 60, 60));
    // line's end joins target on the doomed layer, and doomedLine's start joins anchor on the base
    // layer. The deletion must therefore clean up links in both directions.
    line->SetJoin2(target);
    doomedLine->SetJoin1(anchor);
    ASSERT_EQ(anchor->FJoinedLines.size(), 1u);
    Doc.RefreshSelection();
    ASSERT_EQ(Doc.SelectedCount(), 3);
    ASSERT_EQ(line->FJoin2, target);
    const int handlesBefore = Doc.ModPoints().Count();

    // Afterwards line has lost its join and the selection has shrunk to line alone. Every
    // remaining handle belongs to line.
    EXPECT_TRUE(Doc.DeleteLayerWithNbr(1));
    EXPECT_EQ(line->FJoin2, nullptr);
    EXPECT_EQ(Doc.SelectedCount(), 1);
    EXPECT_EQ(Doc.GetSelectedHandle(0), line);
    EXPECT_EQ(Doc.GetSelectedHandle(1), nullptr);
    EXPECT_LT(Doc.ModPoints().Count(), handlesBefore);
    for (int i = 0; i < Doc.ModPoints().Count(); ++i)
        EXPECT_EQ(Doc.ModPoints().At(i)->Figure, line);
    EXPECT_TRUE(anchor->FJoinedLines.empty());
    // Moving must not reach a freed figure through a join.
    line->Move(1, 1);
    anchor->Move(1, 1);
}
