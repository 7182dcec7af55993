// Pictures in the drawing: inserting them from files and with the picture
// tool, the selection's picture state, saving clipped pictures, and how
// plain, turned, distorted and transparent pictures look when painted.
#include "DocumentFixture.h"
#include "MouseToolsSupport.h"

#include "model/figures/Rectangle.h"
#include "model/pictures/BMPObject.h"
#include "platform/Bmp.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

namespace {

// Alpha-free RGB values, compared against At, which masks the alpha channel off.
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kGreen = 0x00FF00;
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kYellow = 0xFFFF00;

// Red top left, green top right, blue bottom left, yellow bottom right.
QImage Quarters(int width, int height) {
    // Quarters split at width / 2 and height / 2, so with an odd size the right and bottom parts
    // are one pixel wider.
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            image.setPixel(x, y, !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                                         : (right ? qRgb(255, 255, 0) : qRgb(0, 0, 255)));
        }
    return image;
}

// The resolution is set on a copy so the caller's image keeps its own. EXPECT is used because
// ASSERT cannot return from a function that has a value. The path is returned even if the write
// failed.
QString WriteBmp(const QTemporaryDir& dir, const QString& name, const QImage& image, int pixelsPerMetre) {
    QImage stated = image;
    stated.setDotsPerMeterX(pixelsPerMetre);
    stated.setDotsPerMeterY(pixelsPerMetre);
    const std::vector<std::uint8_t> bytes = Bmp::Encode(stated);
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return file.fileName();
}

QRgb At(const QImage& image, QPoint p) { return image.pixel(p) & 0xFFFFFF; }

// Saves the painted image beside the test program for a look.
void Keep(const QImage& image, const QString& name) { image.save(name + QStringLiteral(".png")); }

class PictureDocumentTest : public DocumentTest {
protected:
    // The view is given a fixed 800 × 600 size before painting, so that Engine()->ToPixel maps
    // onto the painted image.
    PictureDocumentTest() { Doc.resize(800, 600); Doc.ReLocate(); }
    // Corners are numbered clockwise from the top left: 1 top left, 2 top right, 3 bottom right, 4
    // bottom left. FOrgPoints is set to the same corners, and FreeRegion follows the point
    // changes. kNoUndoStep adds the figure without an undo step.
    TBMPObject* AddPicture(const QImage& image, double x, double y, double width, double height) {
        std::unique_ptr<TBMPObject> p = TBMPObject::CreateFromBitmap(image, &Doc, true, Doc.LayerAt(0), x, y);
        p->SetPoint(1, DoublePoint(x, y));
        p->SetPoint(2, DoublePoint(x + width, y));
        p->SetPoint(3, DoublePoint(x + width, y + height));
        p->SetPoint(4, DoublePoint(x, y + height));
        p->FOrgPoints = p->FPoints;
        p->FreeRegion();
        return static_cast<TBMPObject*>(Doc.AddFigure(std::move(p), false, TInsertReason::irCreate, kNoUndoStep));
    }
    // The device pixel at the fractions (u, v) across the picture's box.
    QPoint Inside(const TBMPObject& p, double u, double v) {
        // Works from corner 1 along the edges to corners 2 and 4. For example, a 40 × 40 picture
        // at (10, 10) with u = v = 0.25 gives (20, 20). Corner 3 is not used, so on a
        // free-cornered picture this is the parallelogram spanned by 1, 2 and 4.
        const TDoublePoint a = p.GetPoint(1), b = p.GetPoint(2), d = p.GetPoint(4);
        return Doc.Engine()->ToPixel(
            DoublePoint(a.X + u * (b.X - a.X) + v * (d.X - a.X), a.Y + u * (b.Y - a.Y) + v * (d.Y - a.Y)));
    }
    QImage Paint() {
        QImage image;
        Doc.PaintTo(image);
        return image;
    }

    // Ui is declared before Scope, so Scope{Ui} gets a constructed object.
    TScriptedUiServices Ui;
    TUiServicesScope Scope{Ui};
    QTemporaryDir Dir;
};

} // namespace

TEST_F(PictureDocumentTest, InsertBitmapPlacesTheFileAtItsResolution) {
    // At 3543 pixels per metre, 360 pixels are 360 / 3543 m = 101.6 mm and 180 pixels are 50.8 mm,
    // the extents checked below.
    const QString file = WriteBmp(Dir, QStringLiteral("wide.bmp"), Quarters(360, 180), 3543);
    int inserted = 0;
    Doc.OnObjectInserted = [&inserted](TDrawingDocument*, TInsertReason) { ++inserted; };
    const std::intptr_t handle = Doc.InsertBitmap(0, file, true, 20, 80);
    auto* p = dynamic_cast<TBMPObject*>(reinterpret_cast<TFigure*>(handle));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(inserted, 1);
    EXPECT_TRUE(p->FSelected);
    EXPECT_TRUE(Doc.Updated());
    double maxX, maxY, minX, minY;
    p->GetBounds(maxX, maxY, minX, minY);
    EXPECT_NEAR(maxX - minX, 101.6, 1e-9);
    EXPECT_NEAR(maxY - minY, 50.8, 1e-9);
    // A layer outside the drawing's becomes the base layer.
    const std::intptr_t other = Doc.InsertBitmap(7, file, 0, 0);
    // Layer index 7 does not exist, so the figure lands on layer 0.
    EXPECT_EQ(reinterpret_cast<TFigure*>(other)->FLayer, Doc.LayerAt(0));
    // A file that cannot be read inserts nothing; one that is no picture a 10 × 10 one.
    EXPECT_EQ(Doc.InsertBitmap(0, Dir.filePath(QStringLiteral("missing.bmp")), 0, 0), -1);
    // The missing file added no figure; the count is still the two inserted above.
    EXPECT_EQ(Doc.FigureCount(), 2);
    QFile text(Dir.filePath(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    text.close();
    // The reset means the one message counted is the one about the unreadable picture.
    Ui.Reset();
    auto* bad = dynamic_cast<TBMPObject*>(reinterpret_cast<TFigure*>(Doc.InsertBitmap(0, text.fileName(), 0, 0)));
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->Bitmap().size(), QSize(10, 10));
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Messages()[0], QStringLiteral("kein gültiges Bildformat"));
}

TEST_F(PictureDocumentTest, ChannelsShowTheSelectedPicturesCommonState) {
    TBMPObject* a = AddPicture(Quarters(8, 8), 10, 10, 20, 20);
    TBMPObject* b = AddPicture(Quarters(8, 8), 40, 10, 20, 20);
    const auto state = [this](int id) { return Doc.FindEventEngine(id)->Numval; };
    const auto enabled = [this](int id) { return Doc.FindEventEngine(id)->CEnable; };
    Doc.RefreshSelection();
    // With nothing selected, the transparency channel is disabled.
    EXPECT_FALSE(enabled(DocChannel::PictureTransparent));
    a->Select();
    b->Select();
    Doc.RefreshSelection();
    EXPECT_TRUE(enabled(DocChannel::PictureTransparent));
    EXPECT_EQ(state(DocChannel::PictureTransparent), 0);
    Doc.setTransparentOfSelection(true);
    EXPECT_TRUE(a->Transparent());
    EXPECT_TRUE(b->Transparent());
    EXPECT_EQ(state(DocChannel::PictureTransparent), 1);
    EXPECT_EQ(state(DocChannel::PictureClipped), 0);
    // The flip is recorded as an undo step, which the UnDo below reverts on a.
    Doc.FlipImagesOfSelection(1);
    EXPECT_TRUE(a->FlippedHorizontally());
    Doc.UnDo();
    EXPECT_FALSE(a->FlippedHorizontally());
}

TEST_F(PictureDocumentTest, AClippedPictureSavedAndReadBackKeepsItsClipFigure) {
    TBMPObject* picture = AddPicture(Quarters(16, 16), 10, 10, 40, 40);
    picture->Select();
    // The rectangle lies inside the picture, from (20, 20) to (35, 35). The clip that follows
    // pairs the selected picture with this selected figure.
    TFigure* box = reinterpret_cast<TFigure*>(Doc.Rectangle(0, 20, 20, 35, 35, 1, 0, 0, 0, 0xFF, true));
    Doc.Draw();
    Doc.ClipSelBitmapToSelFigure();
    ASSERT_EQ(picture->ClipFigure(), box);
    Doc.DeselectAll(-1);
    picture->Select();
    Doc.RefreshSelection();
    EXPECT_EQ(Doc.FindEventEngine(DocChannel::PictureClipped)->Numval, 1);
    const QString path = Dir.filePath(QStringLiteral("clipped.qld"));
    ASSERT_TRUE(Doc.SaveToFile(path));

    TVXDrawing again;
    ASSERT_TRUE(again.LoadFromFile(path));
    // After loading, the clip figure belongs to the picture rather than to the figure list, so
    // only one figure is listed.
    ASSERT_EQ(again.FigureCount(), 1);
    auto* back = dynamic_cast<TBMPObject*>(again.GetFigure(0));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->ClipFigure(), nullptr);
    EXPECT_EQ(back->ClipFigure()->Class().Name, QStringLiteral("TRectangle"));
    // Corner 3, the bottom right, keeps its x of 35 through saving and loading.
    EXPECT_EQ(back->ClipFigure()->GetPoint(3).X, 35);
    EXPECT_EQ(back->Bitmap(), picture->Bitmap());

    // Painted, only the part inside the clip figure shows the picture.
    again.resize(800, 600);
    again.ReLocate();
    QImage image;
    again.PaintTo(image);
    Keep(image, QStringLiteral("picture_clipped"));
    // (25, 25) lies in the red quarter (10 to 30) and inside the clip (20 to 35); (14, 14) is also
    // red in the picture but outside the clip.
    const QPoint inClip = again.Engine()->ToPixel(DoublePoint(25, 25));
    const QPoint outside = again.Engine()->ToPixel(DoublePoint(14, 14));
    EXPECT_EQ(At(image, inClip), kRed);
    EXPECT_NE(At(image, outside), kRed);
}

// Undoing a move of a clipped picture puts back the same clip figure, so that
// undoing the clip step afterwards still finds it.
TEST_F(PictureDocumentTest, UndoingAMoveOfAClippedPictureKeepsItsClipFigure) {
    TBMPObject* picture = AddPicture(Quarters(16, 16), 10, 10, 40, 40);
    picture->Select();
    TFigure* box = reinterpret_cast<TFigure*>(Doc.Rectangle(0, 20, 20, 35, 35, 1, 0, 0, 0, 0xFF, true));
    Doc.Draw();
    // Clearing makes the clip and the move the only undo steps, so two UnDo calls walk back
    // exactly those two.
    Doc.ClearUndoList();
    Doc.ClipSelBitmapToSelFigure();
    Doc.DeselectAll(-1);
    picture->Select();
    Doc.RefreshSelection();
    Doc.MoveSelection(5, 5);
    EXPECT_EQ(box->GetPoint(1).X, 25); // group mode: both moved
    EXPECT_EQ(picture->GetPoint(1).X, 15);
    Doc.UnDo();
    EXPECT_EQ(picture->ClipFigure(), box);
    EXPECT_EQ(box->GetPoint(1).X, 20);
    EXPECT_EQ(picture->GetPoint(1).X, 10);
    Doc.UnDo();
    EXPECT_EQ(picture->ClipFigure(), nullptr);
    // Undoing the clip returns the box to the figure list.
    EXPECT_GE(Doc.IndexOfFigure(box), 0);
    Doc.ReDo();
    Doc.ReDo();
    EXPECT_EQ(picture->ClipFigure(), box);
    EXPECT_EQ(box->GetPoint(1).X, 25);
}

TEST_F(PictureDocumentTest, PlainTurnedAndDistortedPicturesShowTheirQuartersInPlace) {
    TBMPObject* plain = AddPicture(Quarters(40, 40), 10, 10, 40, 40);
    TBMPObject* turned = AddPicture(Quarters(40, 40), 70, 10, 40, 40);
    // Turns 30 degrees about (90, 30), the centre of the 70 to 110 by 10 to 50 box. Inside follows
    // the turned corners.
    turned->Rotate(DoublePoint(90, 30), 30 * std::numbers::pi / 180);
    TBMPObject* free = AddPicture(Quarters(40, 40), 10, 60, 40, 30);
    free->SetSkew(true);
    // Corner 3 moves from (50, 90) to (70, 100); SetSkew lets the corners move independently.
    free->SetPoint(3, DoublePoint(70, 100)); // the bottom-right corner pulled outwards
    free->FreeRegion();
    const QImage image = Paint();
    Keep(image, QStringLiteral("picture_shapes"));
    for (TBMPObject* p : {plain, turned, free}) {
        SCOPED_TRACE(p == plain ? "plain" : p == turned ? "turned" : "free corners");
        EXPECT_EQ(At(image, Inside(*p, 0.25, 0.25)), kRed);
        EXPECT_EQ(At(image, Inside(*p, 0.75, 0.25)), kGreen);
        EXPECT_EQ(At(image, Inside(*p, 0.25, 0.75)), kBlue);
        EXPECT_EQ(At(image, Inside(*p, 0.75, 0.75)), kYellow);
    }
    // Nothing of the turned picture outside its box: no picture colour there.
    const QRgb beside = At(image, Doc.Engine()->ToPixel(DoublePoint(72, 12)));
    // (72, 12) lies just inside the unturned box's top-left corner, a spot the turned corners no
    // longer cover.
    EXPECT_TRUE(beside == 0xFFFFFFu || beside == 0xC0C0C0u) << std::hex << beside;
    // Magnified free corners leave no holes: a row across the blue quarter is all blue.
    for (double u = 0.05; u < 0.45; u += 0.02)
        EXPECT_EQ(At(image, Inside(*free, u, 0.7)), kBlue) << u;
}

TEST_F(PictureDocumentTest, TransparentPicturesLetTheBackgroundThroughTheirKeyColour) {
    // A black line under a picture whose bottom-left quarter (blue) is its key colour.
    AddLine(0, 5, 45, 60, 45, 0);
    TBMPObject* p = AddPicture(Quarters(40, 40), 10, 10, 40, 40);
    p->SetTransparent(true);
    const QImage image = Paint();
    Keep(image, QStringLiteral("picture_transparent"));
    const QPoint onLine = Doc.Engine()->ToPixel(DoublePoint(20, 45));
    // (20, 45) is in the blue quarter, so the line shows through.
    EXPECT_EQ(At(image, onLine), 0x000000u);
    // Page white (or a grid line), not blue.
    const QRgb through = At(image, Inside(*p, 0.35, 0.6));
    EXPECT_TRUE(through == 0xFFFFFFu || through == 0xC0C0C0u) << std::hex << through;
    EXPECT_EQ(At(image, Inside(*p, 0.25, 0.25)), kRed);
    const QPoint yellowOnLine = Doc.Engine()->ToPixel(DoublePoint(40, 45));
    // (40, 45) is on the line but in the yellow quarter, which covers it.
    EXPECT_EQ(At(image, yellowOnLine), kYellow);
}

TEST_F(PictureDocumentTest, APicturePartlyOutsideTheViewShowsItsVisiblePart) {
    // The picture spans -50 to 50, so only its lower-right part, the yellow quarter, can fall
    // within the view.
    TBMPObject* p = AddPicture(Quarters(100, 100), -50, -50, 100, 100);
    const QImage image = Paint();
    // This is the point (40, 40); the ASSERT ensures it is a pixel of the image.
    const QPoint yellow = Inside(*p, 0.9, 0.9);
    ASSERT_TRUE(image.rect().contains(yellow));
    EXPECT_EQ(At(image, yellow), kYellow);
    // Entirely outside: nothing drawn and nothing breaks.
    AddPicture(Quarters(10, 10), 5000, 5000, 10, 10);
    Paint();
}

// Doc, Ui, Dir, Click and Last come from MouseToolsTest.
class PictureToolTest : public MouseToolsTest {};

TEST_F(PictureToolTest, ThePictureToolAsksForAFileAndInsertsItAtTheClick) {
    QImage image = Quarters(36, 18);
    image.setDotsPerMeterX(3543);
    const std::vector<std::uint8_t> bytes = Bmp::Encode(image);
    const QString file = Dir.filePath(QStringLiteral("tool.bmp"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    Doc.SetDefaultPictureFolder(Dir.path());
    Doc.SetTool(ToolKind::Picture, QString());
    // The next file dialog is cancelled, so the click inserts nothing but still asks for a file.
    Ui.Cancel();
    Click(30, 40);
    EXPECT_EQ(Doc.FigureCount(), 0);
    ASSERT_FALSE(Ui.Calls().empty());
    EXPECT_EQ(Ui.Calls().back().Kind, TUiCallKind::OpenFile);
    // The dialog opens in the default picture folder set above.
    EXPECT_EQ(Ui.Calls().back().Detail, Dir.path());

    Ui.ChooseFile(file);
    Click(30, 40);
    ASSERT_EQ(Doc.FigureCount(), 1);
    auto* p = dynamic_cast<TBMPObject*>(Last());
    ASSERT_NE(p, nullptr);
    // Only the file's name is kept, not its folder.
    EXPECT_EQ(p->FileName(), QStringLiteral("tool.bmp"));
    EXPECT_NEAR(p->GetPoint(1).X, 30, 0.5);
    // Inserting through the tool is exactly one undo step.
    EXPECT_EQ(Doc.UndoStepCount(), 1);
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 0);

    // The figure tool of the class does the same, and keeps the proportions on drags.
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TBMPObject"));
    Ui.ChooseFile(file);
    Click(50, 40);
    ASSERT_EQ(Doc.FigureCount(), 1);
    auto* made = dynamic_cast<TBMPObject*>(Doc.GetFigure(0));
    ASSERT_NE(made, nullptr);
    // The figure tool of the class makes a picture from the same file with FDiagonal set, and
    // keeps the bitmap's own 36 × 18 pixels.
    EXPECT_TRUE(made->FDiagonal);
    EXPECT_EQ(made->Bitmap().size(), QSize(36, 18));
}
