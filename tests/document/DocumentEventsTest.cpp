/*
 * Checks when the drawing raises its events, and that handlers which delete figures or clear the
 * drawing mid-loop leave it consistent. Events fire only when a handler is assigned, and at the
 * counts checked here. The deletion loops in layer removal, Clear, area selection and pen-colour
 * changes must cope with figures vanishing under them. It also checks that a drawing not on screen
 * defers painting until its picture is asked for. The blink timer must toggle handle visibility
 * and repaint without raising selection events.
 */
#include "DocumentFixture.h"

#include <QEventLoop>
#include <QTimer>

TEST_F(DocumentTest, EventsFireOnceAndOnlyWhenAssigned) {
    // Unassigned events are skipped.
    AddLine(0, 10, 10, 50, 10);
    // Selecting and clearing with no handlers assigned must run without calling anything.
    Doc.SelectByPoint(0, false, 30, 10);
    Doc.Clear(0, false);

    int inserted = 0, selected = 0, changes = 0, beforeClear = 0, afterDelete = 0, painted = 0;
    Doc.OnObjectInserted = [&](TDrawingDocument* sender, TInsertReason) {
        EXPECT_EQ(sender, &Doc);
        ++inserted;
    };
    Doc.OnFigureSelect = [&](TDrawingDocument*, TFigure*) { ++selected; };
    Doc.OnSelectionChange = [&](TDrawingDocument*) { ++changes; };
    Doc.OnBeforeClear = [&](TDrawingDocument*) { ++beforeClear; };
    Doc.OnAfterDelete = [&](TDrawingDocument*) { ++afterDelete; };
    Doc.OnSurfacePaint = [&](TDrawingDocument*) { ++painted; };
    AddLine(0, 10, 10, 50, 10);
    AddVertex(0, 70, 70);
    // One event each for the line and the vertex.
    EXPECT_EQ(inserted, 2);
    EXPECT_TRUE(Doc.SelectByPoint(0, false, 30, 10));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(changes, 1);
    // Reset so the counts below cover only the Clear call.
    painted = 0;
    changes = 0;
    Doc.Clear(0, false);
    EXPECT_EQ(beforeClear, 1);
    // One after-delete event per removed figure, the line and the vertex, but only one
    // before-clear and one selection change for the whole call.
    EXPECT_EQ(afterDelete, 2);
    EXPECT_EQ(changes, 1);
    // The drawing is not on the screen: it paints, once, when its picture is needed.
    EXPECT_EQ(painted, 0);
    EXPECT_TRUE(Doc.PaintPending());
    // Asking for both pictures paints only once; the second call finds nothing owed.
    Doc.WorkBitmap();
    Doc.ShownImage();
    EXPECT_EQ(painted, 1);
}

TEST_F(DocumentTest, HandlersThatDeleteFiguresDoNotBreakTheLoops) {
    Doc.NewLayer(QStringLiteral("A"));
    for (int i = 0; i < 4; ++i)
        AddLine(1, 10, 10 + i, 20, 10 + i);
    for (int i = 0; i < 3; ++i)
        AddVertex(0, 5, 5 + i);
    int afterDelete = 0;
    // Each deletion removes one more figure of the doomed layer and one of the base layer.
    Doc.OnAfterDelete = [&](TDrawingDocument* doc) {
        ++afterDelete;
        for (int i = 0; i < doc->FigureCount(); ++i)
            if (doc->GetFigure(i)->FLayer == doc->LayerAt(1)) {
                doc->DeleteFigure(doc->GetFigure(i));
                break;
            }
        if (doc->FigureCount() > 0 && doc->GetFigure(0)->FLayer == doc->LayerAt(0))
            doc->DeleteFigure(doc->GetFigure(0));
    };
    // Trace: the loop removes the first line and the handler the second. Then the loop removes the
    // third, and the handler removes the fourth and the first vertex, which is now at index 0. Two
    // vertices remain and the handler ran twice.
    EXPECT_TRUE(Doc.DeleteLayerWithNbr(1));
    // Two deletions by the loop, two more by the handler, and one base-layer point.
    EXPECT_EQ(afterDelete, 2);
    EXPECT_EQ(Doc.LayerCount(), 1);
    EXPECT_EQ(Doc.FigureCount(), 2);

    // Clearing from inside the clear handler.
    for (int i = 0; i < 5; ++i)
        AddLine(0, 10, 10 + i, 20, 10 + i, 0, true);
    afterDelete = 0;
    Doc.OnAfterDelete = [&](TDrawingDocument* doc) {
        ++afterDelete;
        if (afterDelete == 1) doc->Clear(0, false);
    };
    // The nested Clear empties the list while the outer one is still walking it. Nothing may be
    // left afterwards, not even a selection or a handle.
    Doc.Clear(0, false);
    EXPECT_EQ(Doc.FigureCount(), 0);
    EXPECT_EQ(Doc.SelectedCount(), 0);
    EXPECT_EQ(Doc.ModPoints().Count(), 0);

    // A selection handler that deletes the figure it is told about and the next one.
    for (int i = 0; i < 4; ++i)
        AddLine(0, 10, 10 + i, 20, 10 + i);
    Doc.OnFigureSelect = [&](TDrawingDocument* doc, TFigure* figure) {
        const int index = doc->IndexOfFigure(figure);
        if (index + 1 < doc->FigureCount()) doc->DeleteFigure(doc->GetFigure(index + 1));
        doc->DeleteFigure(figure);
    };
    EXPECT_FALSE(Doc.SelectWithInArea(0, TDoubleRect{0, 0, 50, 50}, false));
    EXPECT_EQ(Doc.FigureCount(), 0);
    EXPECT_EQ(Doc.ModPoints().Count(), 0);
}

TEST_F(DocumentTest, ModifyHandlerDeletingTheSelection) {
    for (int i = 0; i < 3; ++i)
        AddLine(0, 10, 10 + i, 20, 10 + i, 0, true);
    // Builds the selection from the three selected lines, so the pen colour change below reaches
    // them.
    Doc.RefreshSelection();
    int modified = 0;
    Doc.OnFigureModify = [&](TDrawingDocument* doc, TFigure*) {
        ++modified;
        doc->Clear(0, false);
    };
    // The change would modify each selected line, but the handler clears the drawing on the first
    // one. The event fires once and the loop stops.
    Doc.SetDefaultPenColor(0x0000FF);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(Doc.FigureCount(), 0);
}

TEST_F(DocumentTest, BlinkTimerTogglesAndRepaintsWithoutSelectionEvents) {
    AddLine(0, 10, 10, 50, 10, 0, true);
    QImage image;
    Doc.PaintTo(image);
    // Painting creates the handles: two for the selected line, one per end.
    ASSERT_EQ(Doc.ModPoints().Count(), 2);
    TModPoint* handle = Doc.ModPoints().At(0);
    Doc.SetHandleBlinking(handle, true);
    int changes = 0;
    Doc.OnSelectionChange = [&](TDrawingDocument*) { ++changes; };
    const QColor blue(0, 0, 255);
    const QPoint at(handle->DevX, handle->DevY);
    // A visible handle shows blue in the work bitmap.
    ASSERT_EQ(Doc.WorkBitmap().pixelColor(at), blue);

    // Each tick flips the blinking handle and repaints the work bitmap, without touching the
    // selection.
    Doc.BlinkTick();
    EXPECT_FALSE(handle->Visible);
    EXPECT_NE(Doc.WorkBitmap().pixelColor(at), blue);
    Doc.BlinkTick();
    EXPECT_TRUE(handle->Visible);
    EXPECT_EQ(Doc.WorkBitmap().pixelColor(at), blue);
    EXPECT_EQ(changes, 0);

    // The real timer does the same.
    Doc.BlinkTimer()->start();
    QEventLoop loop;
    // 450 ms covers one tick of the 400 ms interval, so the handle ends hidden.
    QTimer::singleShot(450, &loop, &QEventLoop::quit);
    loop.exec();
    Doc.BlinkTimer()->stop();
    EXPECT_FALSE(handle->Visible);
    EXPECT_EQ(changes, 0);
}
