// Picture figures: the box from the file's resolution, flips and mirroring,
// the stored record with a nested clip figure, pop-up items, handles and the
// pixel work of free corners and rotation.
#include "FigureRecordSupport.h"

#include "support/FakeDocument.h"

#include "model/PopupMenu.h"
#include "model/figures/Rectangle.h"
#include "model/pictures/BMPObject.h"
#include "model/pictures/PictureImaging.h"
#include "platform/Bmp.h"
#include "platform/UiServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numbers>

namespace {

// A picture whose four quarters have their own colours: red top left, green
// top right, blue bottom left, white bottom right.
QImage Quarters(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            image.setPixel(x, y, !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                                         : (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255)));
        }
    return image;
}

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

std::unique_ptr<TFigure> Read(const std::vector<std::uint8_t>& bytes, TFigureDocument* document) {
    TMemoryStream in(bytes);
    return TFigure::CreateFromStream(in, document ? document->LayerAt(0) : nullptr, document, true);
}

class TMenu : public TPopupMenuBuilder {
public:
    void AddItem(const QString& caption, int tag, bool checked, bool) override {
        Items.push_back({caption, tag, checked});
    }
    struct TItem {
        QString Caption;
        int Tag;
        bool Checked;
    };
    std::vector<TItem> Items;
};

class BMPObjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterFigureClass(TBMPObject::StaticClass());
        RegisterFigureClass(TRectangle::StaticClass());
    }
    QString WriteBmp(const QString& name, const QImage& image, int pixelsPerMetre) {
        QImage stated = image;
        stated.setDotsPerMeterX(pixelsPerMetre);
        stated.setDotsPerMeterY(pixelsPerMetre);
        std::vector<std::uint8_t> bytes = Bmp::Encode(stated);
        // A file that states no resolution (Qt keeps its own default otherwise).
        if (pixelsPerMetre == 0) std::fill(bytes.begin() + 38, bytes.begin() + 46, 0);
        QFile file(Dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return file.fileName();
    }
    std::unique_ptr<TBMPObject> Picture(const QImage& image, double x = 10, double y = 100) {
        return TBMPObject::CreateFromBitmap(image, &Doc, true, Doc.LayerAt(0), x, y);
    }

    QTemporaryDir Dir;
    TFakeDocument Doc;
    TScriptedUiServices Ui;
    TUiServicesScope Scope{Ui};
};

} // namespace

TEST_F(BMPObjectTest, BoxFollowsTheFileResolutionAndTheDocumentsZeroCorners) {
    const QString file = WriteBmp(QStringLiteral("pic.bmp"), Quarters(360, 180), 3543);
    struct Case {
        TVertZero vert;
        THorzZero horz;
        double dx;
        double dy;
    };
    for (const Case& c : {Case{TVertZero::vzBottom, THorzZero::vzLeft, 101.6, -50.8},
                          Case{TVertZero::vzTop, THorzZero::vzLeft, 101.6, 50.8},
                          Case{TVertZero::vzBottom, THorzZero::vzRight, -101.6, -50.8}}) {
        Doc.VertZero = c.vert;
        Doc.HorzZero = c.horz;
        const std::unique_ptr<TBMPObject> p = TBMPObject::CreateFromFile(file, &Doc, true, Doc.LayerAt(0), 20, 30);
        EXPECT_EQ(p->FileName(), QStringLiteral("pic.bmp"));
        EXPECT_EQ(p->Bitmap().size(), QSize(360, 180));
        EXPECT_EQ(p->GetTypeName(), QStringLiteral("BMPObject"));
        EXPECT_EQ(p->FPenWidth, 1);
        EXPECT_EQ(p->FPenColor, 0);
        EXPECT_NEAR(p->GetPoint(1).X, 20, 1e-9);
        EXPECT_NEAR(p->GetPoint(1).Y, 30, 1e-9);
        EXPECT_NEAR(p->GetPoint(2).X, 20 + c.dx, 1e-9);
        EXPECT_NEAR(p->GetPoint(3).Y, 30 + c.dy, 1e-9);
        EXPECT_NEAR(p->GetPoint(4).X, 20, 1e-9);
        EXPECT_NEAR(p->GetPoint(4).Y, 30 + c.dy, 1e-9);
    }
    // Without a resolution in the file: 180 dots per inch.
    Doc.VertZero = TVertZero::vzTop;
    Doc.HorzZero = THorzZero::vzLeft;
    const std::unique_ptr<TBMPObject> plain =
        TBMPObject::CreateFromFile(WriteBmp(QStringLiteral("plain.bmp"), Quarters(360, 180), 0), &Doc, true,
                                   Doc.LayerAt(0), 0, 0);
    EXPECT_NEAR(plain->GetPoint(3).X, 50.8, 1e-9);
    EXPECT_TRUE(Ui.Messages().empty());
}

TEST_F(BMPObjectTest, AFileThatIsNoPictureGivesTheMessageAndATenByTenPicture) {
    QFile file(Dir.filePath(QStringLiteral("bad.bmp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM this is not a bitmap at all, only text that claims to be one.");
    file.close();
    const std::unique_ptr<TBMPObject> p = TBMPObject::CreateFromFile(file.fileName(), &Doc, true, Doc.LayerAt(0), 0, 0);
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Messages()[0], QStringLiteral("kein gültiges Bildformat"));
    EXPECT_EQ(p->Bitmap().size(), QSize(10, 10));
    // A file that is not there at all is an error of its own for the caller.
    EXPECT_THROW(TBMPObject::CreateFromFile(Dir.filePath(QStringLiteral("none.bmp")), &Doc, true, Doc.LayerAt(0), 0, 0),
                 EReadError);
}

TEST_F(BMPObjectTest, FlipsMirrorThePixelsAndToggleTheirFlags) {
    std::unique_ptr<TBMPObject> p = Picture(Quarters(8, 6));
    p->FlipVertical();
    EXPECT_TRUE(p->FlippedVertically());
    EXPECT_EQ(At(p->Bitmap(), 0, 0), 0x0000FFu); // blue came up
    p->FlipHorizontal();
    EXPECT_TRUE(p->FlippedHorizontally());
    EXPECT_EQ(At(p->Bitmap(), 0, 0), 0xFFFFFFu);
    p->FlipVertical();
    EXPECT_FALSE(p->FlippedVertically());
    EXPECT_EQ(At(p->Bitmap(), 0, 0), 0x00FF00u);
}

TEST_F(BMPObjectTest, MirrorAboutAHorizontalAxisFlipsVerticallyAboutAVerticalOneHorizontallyWithCornersSwapped) {
    {
        std::unique_ptr<TBMPObject> p = Picture(Quarters(8, 6), 10, 100);
        const TDoublePoint p1 = p->GetPoint(1);
        p->Mirror(DoublePoint(0, 50), DoublePoint(100, 60)); // within 45° of horizontal
        EXPECT_TRUE(p->FlippedVertically());
        EXPECT_FALSE(p->FlippedHorizontally());
        EXPECT_EQ(At(p->Bitmap(), 0, 0), 0x0000FFu);
        EXPECT_GT(std::abs(p->GetPoint(1).Y - p1.Y), 1); // the corners moved, not swapped
    }
    {
        std::unique_ptr<TBMPObject> p = Picture(Quarters(8, 6), 10, 100);
        const TDoublePoint p2 = p->GetPoint(2);
        p->Mirror(DoublePoint(60, 0), DoublePoint(60, 100)); // vertical axis at x = 60
        EXPECT_TRUE(p->FlippedHorizontally());
        EXPECT_FALSE(p->FlippedVertically());
        EXPECT_EQ(At(p->Bitmap(), 0, 0), 0x00FF00u);
        // P1 is again the left corner: the mirror of the old P2.
        EXPECT_NEAR(p->GetPoint(1).X, 120 - p2.X, 1e-9);
        EXPECT_LT(p->GetPoint(1).X, p->GetPoint(2).X);
        EXPECT_LT(p->GetPoint(4).X, p->GetPoint(3).X);
        EXPECT_EQ(p->FOrgPoints[0].X, p->FPoints[0].X);
    }
}

TEST_F(BMPObjectTest, RecordRoundTripIsByteIdenticalAndKeepsTheClipFigure) {
    std::unique_ptr<TBMPObject> p = Picture(Quarters(9, 7));
    p->FlipHorizontal();
    p->SetTransparent(true);
    p->SetSkew(true);
    p->SetClipFigure(TRectangle::Create(2, 0xFF, 0, 0, 0, &Doc, true, Doc.LayerAt(0), 12, 98, 20, 90));
    const std::vector<std::uint8_t> first = Save(*p);
    std::unique_ptr<TFigure> read = Read(first, &Doc);
    auto* back = dynamic_cast<TBMPObject*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Save(*back), first);
    EXPECT_EQ(back->Bitmap(), p->Bitmap());
    EXPECT_TRUE(back->FlippedHorizontally());
    EXPECT_TRUE(back->Transparent());
    EXPECT_TRUE(back->Skew());
    ASSERT_NE(back->ClipFigure(), nullptr);
    EXPECT_EQ(back->ClipFigure()->Class().Name, QStringLiteral("TRectangle"));
    EXPECT_EQ(back->ClipFigure()->GetPoint(3).X, 20);
    // A copy is a copy of everything, clip figure included.
    std::unique_ptr<TFigure> copy = back->Clone();
    EXPECT_EQ(Save(*copy), first);
    auto* copied = dynamic_cast<TBMPObject*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->ClipFigure(), back->ClipFigure());
}

TEST_F(BMPObjectTest, StoredPictureBytesThatDoNotDecodeAreKeptUnchanged) {
    std::unique_ptr<TBMPObject> p = Picture(Quarters(4, 4));
    std::vector<std::uint8_t> bytes = Save(*p);
    // The blob of tag 150 holds the bitmap file: damage its header size.
    const std::vector<std::uint8_t> file = Bmp::Encode(p->Bitmap());
    const auto bm = std::search(bytes.begin(), bytes.end(), file.begin(), file.end());
    ASSERT_NE(bm, bytes.end());
    bm[14] = 0x77;
    std::unique_ptr<TFigure> read = Read(bytes, &Doc);
    auto* back = dynamic_cast<TBMPObject*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->Bitmap().isNull());
    EXPECT_EQ(Save(*back), bytes);
}

// A clip figure may itself hold a clipped picture (through a group, or a
// crafted file); records nested too deeply are refused, not followed.
TEST_F(BMPObjectTest, DeeplyNestedClipRecordsAreRefused) {
    std::unique_ptr<TFigure> inner = Picture(Quarters(2, 2));
    for (int depth = 0; depth < TBMPObject::kMaxClipNesting + 2; ++depth) {
        std::unique_ptr<TBMPObject> outer = Picture(Quarters(2, 2));
        outer->SetClipFigure(std::move(inner));
        inner = std::move(outer);
    }
    const std::vector<std::uint8_t> bytes = Save(*inner);
    EXPECT_THROW(Read(bytes, &Doc), EReadError);
}

TEST_F(BMPObjectTest, PopupItemsAndTheirTags) {
    std::unique_ptr<TBMPObject> p = Picture(Quarters(4, 4));
    {
        TMenu menu;
        int next = 100;
        p->AddPopupItems(menu, next);
        EXPECT_EQ(next, 104);
        ASSERT_EQ(menu.Items.size(), 4u);
        EXPECT_EQ(menu.Items[0].Caption, QStringLiteral("Transparent"));
        EXPECT_EQ(menu.Items[1].Caption, QStringLiteral("vertikal spiegeln"));
        EXPECT_EQ(menu.Items[2].Caption, QStringLiteral("horizontal spiegeln"));
        EXPECT_EQ(menu.Items[3].Caption, QStringLiteral("Bild beschneiden"));
        p->PopupItemClicked(100);
        EXPECT_TRUE(p->Transparent());
        p->PopupItemClicked(101);
        EXPECT_TRUE(p->FlippedVertically());
        p->PopupItemClicked(102);
        EXPECT_TRUE(p->FlippedHorizontally());
        p->PopupItemClicked(103);
        EXPECT_TRUE(p->Skew());
    }
    p->SetClipFigure(TRectangle::Create(1, 0, 0, 0, 0, &Doc, true, Doc.LayerAt(0), 12, 98, 14, 96));
    {
        TMenu menu;
        int next = 10;
        p->AddPopupItems(menu, next);
        EXPECT_EQ(next, 17);
        ASSERT_EQ(menu.Items.size(), 4u); // separator and the three modes
        EXPECT_EQ(menu.Items[1].Caption, QStringLiteral("Bild auswählen"));
        EXPECT_EQ(menu.Items[2].Caption, QStringLiteral("Clip auswählen"));
        EXPECT_EQ(menu.Items[3].Caption, QStringLiteral("Gruppe auswählen"));
        EXPECT_TRUE(menu.Items[3].Checked);
        p->PopupItemClicked(14);
        EXPECT_EQ(p->ClipMode(), 0);
    }
    {
        TMenu menu;
        int next = 10;
        p->AddPopupItems(menu, next);
        EXPECT_EQ(next, 17);
        EXPECT_EQ(menu.Items.size(), 8u); // the picture's own four come back in mode 0
        EXPECT_TRUE(menu.Items[5].Checked);
    }
}

TEST_F(BMPObjectTest, HandlesByModeAndClipModesSteerTheTransformations) {
    std::unique_ptr<TBMPObject> p = Picture(Quarters(4, 4), 10, 100);
    p->Select();
    ASSERT_EQ(p->FHandles.size(), 8u);
    EXPECT_EQ(p->FHandles[0]->Kind, 4);
    EXPECT_EQ(p->FHandles[0]->Color, 0x0000FF); // red
    p->SetSkew(true);
    ASSERT_EQ(p->FHandles.size(), 4u);
    EXPECT_EQ(p->FHandles[2]->Kind, 3);
    EXPECT_EQ(p->FHandles[2]->Index, 3);
    EXPECT_EQ(p->FHandles[2]->Color, 0xFF0000); // blue
    // A free-corner drag moves that corner alone.
    const TDoublePoint p1 = p->GetPoint(1);
    p->ApplyDrag(p->FHandles[2], 0, 40, 60, nullptr);
    EXPECT_EQ(p->GetPoint(3).X, 40);
    EXPECT_EQ(p->GetPoint(1).X, p1.X);
    p->SetSkew(false);

    auto clip = TRectangle::Create(1, 0, 0, 0, 0, &Doc, true, Doc.LayerAt(0), 11, 99, 13, 97);
    TFigure* clipFigure = clip.get();
    p->SetClipFigure(std::move(clip));
    ASSERT_EQ(p->FHandles.size(), 8u);
    EXPECT_EQ(p->FHandles[0]->X, 11); // around the clip figure's bounds
    EXPECT_EQ(p->FHandles[0]->Y, 99);

    p->SetClipMode(1); // the clip figure only
    p->Move(5, 0);
    EXPECT_EQ(clipFigure->GetPoint(1).X, 16);
    EXPECT_EQ(p->GetPoint(1).X, p1.X);
    p->SetClipMode(0); // the picture only
    p->Move(0, 5);
    EXPECT_EQ(p->GetPoint(1).Y, p1.Y + 5);
    EXPECT_EQ(clipFigure->GetPoint(1).Y, 99);
    p->SetClipMode(2); // both
    p->Scale(DoublePoint(0, 0), 2, 2);
    EXPECT_EQ(p->GetPoint(1).X, 2 * p1.X);
    EXPECT_EQ(clipFigure->GetPoint(1).X, 32);
    // Dragging the right side handle in group mode scales both about the left side.
    TModPoint* right = nullptr;
    for (TModPoint* h : p->FHandles)
        if (h->Index == 4) right = h;
    ASSERT_NE(right, nullptr);
    double maxX, maxY, minX, minY;
    clipFigure->GetBounds(maxX, maxY, minX, minY);
    p->ApplyDrag(right, 0, maxX + (maxX - minX), right->Y, nullptr);
    double maxX2, maxY2, minX2, minY2;
    clipFigure->GetBounds(maxX2, maxY2, minX2, minY2);
    EXPECT_NEAR(minX2, minX, 1e-9);
    EXPECT_NEAR(maxX2 - minX2, 2 * (maxX - minX), 1e-9);
    p->Deselect();
}

TEST(PictureImaging, CornerOrderPutsTheUpperLeftCornerFirst) {
    const TDeviceCorners mirroredX = {QPoint(10, 0), QPoint(0, 0), QPoint(0, 5), QPoint(10, 5)};
    const TDeviceCorners c = OrderCorners(mirroredX);
    EXPECT_EQ(c[0], QPoint(0, 0));
    EXPECT_EQ(c[1], QPoint(10, 0));
    EXPECT_EQ(c[2], QPoint(10, 5));
    EXPECT_EQ(c[3], QPoint(0, 5));
    const TDeviceCorners upsideDown = {QPoint(0, 5), QPoint(10, 5), QPoint(10, 0), QPoint(0, 0)};
    EXPECT_EQ(OrderCorners(upsideDown)[0], QPoint(0, 0));
    EXPECT_EQ(OrderCorners(upsideDown)[2], QPoint(10, 5));
}

TEST(PictureImaging, FreeCornersMapEveryQuarterIntoItsCornerAndLeaveNoHoles) {
    const QImage source = Quarters(20, 20);
    // A trapezoid twice as wide as the source at the bottom: holes between
    // mapped pixels must be filled from their neighbours.
    const TDeviceCorners corners = {QPoint(10, 0), QPoint(29, 0), QPoint(39, 39), QPoint(0, 39)};
    const QImage mapped = MapToQuad(source, corners, QSize(40, 40), false);
    ASSERT_EQ(mapped.size(), QSize(40, 40));
    EXPECT_EQ(At(mapped, 12, 2), 0xFF0000u);
    EXPECT_EQ(At(mapped, 27, 2), 0x00FF00u);
    EXPECT_EQ(At(mapped, 2, 37), 0x0000FFu);
    EXPECT_EQ(At(mapped, 37, 37), 0xFFFFFFu);
    // Inside the quadrilateral no pixel kept the white background in the red quarter.
    for (int x = 4; x < 18; ++x) EXPECT_EQ(At(mapped, x, 30), 0x0000FFu) << x;
    // Outside it: the background (white, or the bottom-left colour when transparent).
    EXPECT_EQ(At(mapped, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(At(MapToQuad(source, corners, QSize(40, 40), true), 1, 1), 0x0000FFu);
}

TEST(PictureImaging, RotationTurnsTheTopEdgeUpAndFillsTheOutside) {
    EXPECT_NEAR(DeviceEdgeAngle(QPoint(0, 10), QPoint(10, 0)), std::numbers::pi / 4, 1e-12);
    EXPECT_NEAR(DeviceEdgeAngle(QPoint(0, 0), QPoint(10, 10)), -std::numbers::pi / 4, 1e-12);
    EXPECT_NEAR(DeviceEdgeAngle(QPoint(0, 0), QPoint(0, -5)), std::numbers::pi / 2, 1e-12);
    const QImage source = Quarters(40, 20);
    // The box turned by 90° counter-clockwise: P1 at the bottom left, P2 above it.
    const QImage turned = RotateForBox(source, QPoint(0, 40), QPoint(0, 0), QPoint(20, 40), false);
    ASSERT_EQ(turned.size(), QSize(20, 40));
    // The red top-left quarter is now at the bottom left, the green one at the top left.
    EXPECT_EQ(At(turned, 2, 37), 0xFF0000u);
    EXPECT_EQ(At(turned, 2, 2), 0x00FF00u);
    EXPECT_EQ(At(turned, 17, 37), 0x0000FFu);
    // Turned by 45° the corners of the result lie outside the source.
    const QImage diagonal = RotateForBox(source, QPoint(0, 20), QPoint(20, 0), QPoint(10, 30), false);
    EXPECT_EQ(At(diagonal, 0, 0), 0xFF6464u); // red + 100, capped
    const QImage keyed = RotateForBox(source, QPoint(0, 20), QPoint(20, 0), QPoint(10, 30), true);
    EXPECT_EQ(At(keyed, 0, 0), 0xFF0000u);
    EXPECT_EQ(qAlpha(KeyedTransparent(keyed).pixel(0, 0)), 0);
}
