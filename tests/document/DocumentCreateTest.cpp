/*
 * Checks how the drawing creates figures and stores side data. Line, Vertex and PolyLine each
 * return the new figure's address as an integer handle, put it on a layer and select it on
 * request, and each successful call raises OnObjectInserted once. It also covers the document-wide
 * and per-figure custom byte streams. Last come the services figures call back into: hit lookup,
 * selection order, vertical zero, modify and edit notices, and the user hit-test and draw hooks.
 */
#include "DocumentFixture.h"

#include "model/figures/Layer.h"

TEST_F(DocumentTest, CreationOperations) {
    // Adds layer 1, so the drawing has layers 0 and 1 and LayerCount() is 2.
    Doc.NewLayer(QStringLiteral("A"));
    std::vector<TInsertReason> inserted;
    Doc.OnObjectInserted = [&](TDrawingDocument*, TInsertReason reason) { inserted.push_back(reason); };
    // Cleared here so the Updated() check below proves that creating the line set the flag.
    Doc.SetUpdated(false);

    // LayerCount() is 2 here, one past the last layer, and the FLayer check below shows the line
    // still lands on the base layer. The remaining values become width 2, style 1, colour 0x0000FF
    // and row style 1, and true selects the figure.
    const std::intptr_t handle = Doc.Line(Doc.LayerCount(), 1, 2, 3, 4, 2, 1, 0x0000FF, 1, true);
    ASSERT_EQ(Doc.FigureCount(), 1);
    TFigure* line = Doc.GetFigure(0);
    EXPECT_EQ(handle, line->FHandle);
    EXPECT_EQ(line->FLayer, Doc.LayerAt(0));
    EXPECT_EQ(line->FPenColor, 0x0000FF);
    EXPECT_EQ(line->FPenWidth, 2);
    EXPECT_EQ(line->FPenStyle, 1);
    EXPECT_EQ(line->FRowStyle, 1);
    // Points are numbered from 1, so point 2 is the end (3, 4).
    EXPECT_EQ(line->GetPoint(2), DoublePoint(3, 4));
    EXPECT_TRUE(line->FSelected);
    EXPECT_TRUE(Doc.HasSelection());
    EXPECT_TRUE(Doc.Updated());

    const std::intptr_t vertex = Doc.Vertex(1, 5, 6, false);
    // The returned handle is the figure's address, so it can be cast back to the figure.
    EXPECT_EQ(reinterpret_cast<TFigure*>(vertex)->FLayer, Doc.LayerAt(1));
    EXPECT_FALSE(reinterpret_cast<TFigure*>(vertex)->FSelected);
    // A negative layer number also lands on the base layer. Figures are appended, so this vertex
    // is third in the list, at index 2.
    const std::intptr_t onBase = Doc.Vertex(-3, 5, 6, false);
    EXPECT_EQ(onBase, Doc.GetFigure(2)->FHandle);
    EXPECT_EQ(Doc.GetFigure(2)->FLayer, Doc.LayerAt(0));

    const std::vector<TDoublePoint> one = {DoublePoint(1, 1)};
    // A polyline needs at least two points. With one point or none the call returns -1 and adds
    // nothing, so the count stays at 3.
    EXPECT_EQ(Doc.PolyLine(0, one, 1, 0, 0, 0, 1, 0, false, true), -1);
    EXPECT_EQ(Doc.PolyLine(0, {}, 1, 0, 0, 0, 1, 0, false, true), -1);
    EXPECT_EQ(Doc.FigureCount(), 3);

    const std::vector<TDoublePoint> three = {DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(10, 10)};
    // The eighth argument becomes the brush colour, true makes the outline closed and the final
    // false leaves it unselected.
    const std::intptr_t poly = Doc.PolyLine(1, three, 1, 0, 0x00FF00, 0, 0, 0x123456, true, false);
    auto* polyline = dynamic_cast<TPolyline*>(reinterpret_cast<TFigure*>(poly));
    ASSERT_NE(polyline, nullptr);
    EXPECT_TRUE(polyline->Closed());
    EXPECT_EQ(polyline->PointCount(), 3);
    EXPECT_EQ(polyline->FBrushColor, 0x123456);

    // Four figures were made, each announced once with irCreate; the two rejected polylines raised
    // nothing.
    EXPECT_EQ(inserted, std::vector<TInsertReason>(4, TInsertReason::irCreate));
}

TEST_F(DocumentTest, CustomStreams) {
    // The embedded zero shows the stored size comes from the count passed, not from a terminator:
    // all five bytes come back.
    const char bytes[] = {1, 2, 3, 0, 5};
    Doc.SetCustomStream(5, bytes);
    ASSERT_TRUE(Doc.GetCustomStream().has_value());
    EXPECT_EQ(*Doc.GetCustomStream(), QByteArray(bytes, 5));
    // A size of zero or below drops the stream instead of storing an empty one.
    Doc.SetCustomStream(0, bytes);
    EXPECT_FALSE(Doc.GetCustomStream().has_value());
    Doc.SetCustomStream(-1, bytes);
    EXPECT_FALSE(Doc.GetCustomStream().has_value());

    TFigure* line = AddLine(0, 0, 0, 1, 1);
    EXPECT_FALSE(Doc.GetFigureCustomStream(line).has_value());
    Doc.SetFigureCustomStream(line, 3, bytes);
    EXPECT_EQ(*Doc.GetFigureCustomStream(line), QByteArray(bytes, 3));
    // Size zero with null data removes the figure's stream, and a null figure simply has none.
    Doc.SetFigureCustomStream(line, 0, nullptr);
    EXPECT_FALSE(Doc.GetFigureCustomStream(line).has_value());
    EXPECT_FALSE(Doc.GetFigureCustomStream(nullptr).has_value());
}

TEST_F(DocumentTest, FigureDocumentServices) {
    Doc.NewLayer(QStringLiteral("Hidden"));
    // back and front cover the same segment, back on layer 0 and front on layer 1.
    TFigure* back = AddLine(0, 10, 10, 50, 10);
    TFigure* front = AddLine(1, 10, 10, 50, 10);
    // With both layers shown, the lookup returns front, the one added later on the upper layer.
    EXPECT_EQ(Doc.FigureAt(30, 10, nullptr), front);
    Doc.HideLayer(1);
    EXPECT_EQ(Doc.FigureAt(30, 10, nullptr), back);
    // With back passed as the last argument nothing is found, since the only other figure there
    // lies on a hidden layer.
    EXPECT_EQ(Doc.FigureAt(30, 10, back), nullptr);
    EXPECT_EQ(Doc.IndexOfLayer(Doc.LayerAt(1)), 1);
    EXPECT_EQ(Doc.IndexOfLayer(nullptr), -1);
    const int first = Doc.NextSelectOrder();
    EXPECT_GT(Doc.NextSelectOrder(), first);

    // The setting reaches existing layers, layer 1 included, and figures created afterwards copy
    // it.
    Doc.SetVerticalZero(TVertZero::vzBottom);
    EXPECT_EQ(Doc.LayerAt(1)->VertZero, static_cast<std::uint8_t>(TVertZero::vzBottom));
    TFigure* later = AddVertex(0, 1, 1);
    EXPECT_EQ(later->FVertZero, static_cast<std::uint8_t>(TVertZero::vzBottom));

    std::vector<TFigure*> modified;
    std::vector<TFigure*> edited;
    Doc.OnFigureModify = [&](TDrawingDocument*, TFigure* f) { modified.push_back(f); };
    Doc.OnFigureEdit = [&](TDrawingDocument*, TFigure* f) { edited.push_back(f); };
    // Each call raises only its own event, once, with the figure as argument.
    back->Modified();
    back->Edit();
    EXPECT_EQ(modified, std::vector<TFigure*>{back});
    EXPECT_EQ(edited, std::vector<TFigure*>{back});

    // With no handler assigned, the hit test gives no answer.
    EXPECT_FALSE(Doc.UserHitTest(back, "X", 0, 0).has_value());
    // The answer counts only when the handler sets tested, and test then becomes the result; so
    // "Other" gives no value.
    Doc.OnUserHitTest = [](TDrawingDocument*, const QString& name, TFigure*, double, double, bool& test,
                           bool& tested) {
        tested = name == QLatin1String("Mine");
        test = true;
    };
    EXPECT_EQ(Doc.UserHitTest(back, "Mine", 0, 0), std::optional<bool>(true));
    EXPECT_FALSE(Doc.UserHitTest(back, "Other", 0, 0).has_value());
    // UserDraw reports the drawed flag, which is false with no handler. The next handler copies
    // grayed, so passing true returns true.
    EXPECT_FALSE(Doc.UserDraw(back, "Mine", Doc.DrawEngine(), false));
    Doc.OnUserDraw = [](TDrawingDocument*, const QString&, TFigureEngine&, TFigure*, bool grayed, bool& drawed) {
        drawed = grayed;
    };
    EXPECT_TRUE(Doc.UserDraw(back, "Mine", Doc.DrawEngine(), true));
}
