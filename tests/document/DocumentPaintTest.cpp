/*
 * Checks painting into images for a drawing that is never shown. PaintTo fills the whole 640×480
 * bitmap, skipping hidden layers and drawing grayed ones in silver. Range checking leaves out
 * figures outside the view, and a locked drawing keeps its old picture. The work bitmap is the
 * background plus selection handles, so ReDrawSelection changes only the work copy. Paints owed by
 * a hidden drawing are made when its picture or a hit test needs them.
 */
#include "DocumentFixture.h"

namespace {
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// Scans the rectangle with its edges included, skipping coordinates that fall outside the image.
bool AnyPixel(const QImage& image, const QRect& area, const QColor& color) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && image.pixelColor(x, y) == color) return true;
    return false;
}
} // namespace

TEST_F(DocumentTest, PaintsFiguresWithoutAShownWindow) {
    struct TCase {
        TVertZero Zero;
        int DeviceY; // of world y = 10 on the 400-pixel page
    };
    // World x 30 lands 120 pixels from the origin and world y 10 lands 40 pixels down, 4 pixels
    // per unit. With the zero at the bottom, y is measured up from the foot of the page: 400 - 40
    // = 360.
    for (const TCase& c : {TCase{TVertZero::vzTop, 40}, TCase{TVertZero::vzBottom, 400 - 40}}) {
        SCOPED_TRACE(static_cast<int>(c.Zero));
        TVXDrawing doc;
        doc.resize(640, 480);
        doc.SetVerticalZero(c.Zero);
        doc.Line(0, 10, 10, 50, 10, 1, 0, 0x0000FF, 0, false);
        QImage image;
        doc.PaintTo(image);
        EXPECT_FALSE(doc.isVisible());
        ASSERT_EQ(image.size(), QSize(640, 480));
        const int y = doc.OriginY() + c.DeviceY;
        // The test expects pen colour 0x0000FF to show as kRed. Five pixels lower is off the line,
        // and device x 20 is world x 5, before the line starts.
        EXPECT_EQ(image.pixelColor(doc.OriginX() + 120, y), kRed);
        EXPECT_NE(image.pixelColor(doc.OriginX() + 120, y + 5), kRed);
        EXPECT_NE(image.pixelColor(doc.OriginX() + 20, y), kRed);
    }
}

TEST_F(DocumentTest, HiddenLayersAreNotPaintedAndGrayedOnesInSilver) {
    Doc.NewLayer(QStringLiteral("Hidden"));
    Doc.NewLayer(QStringLiteral("Grayed"));
    AddLine(1, 10, 10, 50, 10, 0x0000FF);
    AddLine(2, 10, 20, 50, 20, 0x0000FF);
    Doc.HideLayer(1);
    Doc.GrayLayer(2);
    QImage image;
    Doc.PaintTo(image);
    // World y 10 maps to device 40 and world y 20 to 80. The hidden line is missing and the grayed
    // one is silver.
    EXPECT_NE(image.pixelColor(Doc.OriginX() + 120, Doc.OriginY() + 40), kRed);
    EXPECT_EQ(image.pixelColor(Doc.OriginX() + 120, Doc.OriginY() + 80), QColor(0xC0, 0xC0, 0xC0));
}

TEST_F(DocumentTest, RangeCheckSkipsFiguresOutsideTheView) {
    // One user line starts inside the view at (10, 10), the other at (500, 500), outside it.
    for (const TDoublePoint& start : {DoublePoint(10, 10), DoublePoint(500, 500)}) {
        std::unique_ptr<TFigure> line = NewFigure(TUserLine::StaticClass(), Doc.LayerAt(0), &Doc);
        line->SetPointCount(2);
        line->SetPoint(1, start);
        line->SetPoint(2, DoublePoint(start.X + 40, start.Y));
        line->FPenWidth = 1;
        line->FPenColor = 0x0000FF;
        Doc.AddFigure(std::move(line), false, TInsertReason::irCreate, kNoUndoStep);
    }
    std::vector<double> drawn;
    Doc.OnUserDraw = [&](TDrawingDocument*, const QString&, TFigureEngine&, TFigure* figure, bool, bool&) {
        drawn.push_back(figure->GetPoint(1).X);
    };
    QImage image;
    Doc.PaintTo(image);
    // Without range checking, both lines reach the draw hook in list order.
    EXPECT_EQ(drawn, (std::vector<double>{10, 500}));
    drawn.clear();
    Doc.SetRangeCheck(true);
    // WorkBitmap repaints with the check on. Only the line in view reaches the hook, and it still
    // shows red.
    EXPECT_EQ(Doc.WorkBitmap().pixelColor(Doc.OriginX() + 120, Doc.OriginY() + 40), kRed);
    EXPECT_EQ(drawn, std::vector<double>{10});
}

TEST_F(DocumentTest, ReDrawSelectionRestoresTheBackgroundAndDrawsHandlesOnTop) {
    TFigure* line = AddLine(0, 10, 10, 50, 10, 0x0000FF);
    QImage image;
    Doc.PaintTo(image);
    const QImage background = Doc.BackgroundBitmap().copy();
    // After a plain paint with nothing selected, the work bitmap equals the background.
    EXPECT_EQ(Doc.WorkBitmap(), background);

    Doc.SelectFigure(line);
    Doc.ReDrawSelection();
    ASSERT_EQ(Doc.ModPoints().Count(), 2);
    const TModPoint* handle = Doc.ModPoints().At(1);
    // A 7×7 box centred on the handle's device point is searched for blue.
    const QRect around(handle->DevX - 3, handle->DevY - 3, 7, 7);
    EXPECT_TRUE(AnyPixel(Doc.WorkBitmap(), around, kBlue));
    EXPECT_FALSE(AnyPixel(Doc.BackgroundBitmap(), around, kBlue));
    // Only the work bitmap gets the handle: the background is unchanged and the line stays red
    // beneath it.
    EXPECT_EQ(Doc.BackgroundBitmap(), background);
    EXPECT_EQ(Doc.WorkBitmap().pixelColor(Doc.OriginX() + 120, Doc.OriginY() + 40), kRed);

    Doc.DeSelectFigure(line);
    Doc.ReDrawSelection();
    // Deselecting and redrawing copies the background back, which removes the handle.
    EXPECT_EQ(Doc.WorkBitmap(), background);
}

TEST_F(DocumentTest, LockedDocumentDoesNotPaint) {
    QImage before;
    Doc.PaintTo(before);
    // A line added while the drawing is locked does not reach the next image.
    Doc.SetLocked(true);
    AddLine(0, 10, 10, 50, 10, 0x0000FF);
    QImage after;
    Doc.PaintTo(after);
    EXPECT_EQ(before, after);
}

// A drawing that is not on the screen owes its paints: loading, editing and
// refreshing draw nothing until its picture, a hit test or the screen needs it.
TEST_F(DocumentTest, HiddenDrawingPaintsWhenItsPictureOrAHitTestNeedsIt) {
    // A solid-filled rectangle from (10, 10) to (50, 40). Refresh on a hidden drawing only marks a
    // paint as owed.
    Doc.Rectangle(0, 10, 10, 50, 40, 1, 0, 0x000000, static_cast<int>(TBrushStyle::bsSolid), 0x0000FF, false);
    Doc.Refresh();
    EXPECT_TRUE(Doc.PaintPending());
    // The inside of a filled rectangle is hit through its painted region.
    EXPECT_TRUE(Doc.SelectByPoint(0, false, 30, 25));
    // The hit test needed the painted region, so the owed paint was made.
    EXPECT_FALSE(Doc.PaintPending());
    EXPECT_EQ(Doc.SelectedCount(), 1);
    Doc.DeselectAll(0);
    Doc.Refresh();
    EXPECT_TRUE(Doc.PaintPending());
    const TDoublePoint inside = Doc.WorldToDevice(30, 25);
    // WorldToDevice gives the pixel of the interior point, and asking for the shown image also
    // makes the owed paint.
    EXPECT_EQ(Doc.ShownImage().pixelColor(static_cast<int>(inside.X), static_cast<int>(inside.Y)), kRed);
    EXPECT_FALSE(Doc.PaintPending());
    // On the screen every refresh paints at once.
    Doc.show();
    Doc.Refresh();
    EXPECT_FALSE(Doc.PaintPending());
    // Returns the drawing to the hidden state it started in.
    Doc.hide();
}
