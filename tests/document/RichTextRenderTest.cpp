// Rich-text boxes and embedded-object placeholders painted by the document:
// the text lies inside its box, starts at the box's top-left and follows
// the box when it is turned. The pictures are kept in the build folder
// (richtext_*.png) for a look.
#include "DocumentFixture.h"

#include "model/figures/FigureClass.h"
#include "model/pictures/OLEObject.h"
#include "model/pictures/RichText.h"

#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace {

constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kBlue = 0x0000FF;

const std::string kRedHello = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
                              "\\f0\\fs48\\cf1 Hallo Welt\\par}";

struct TView {
    int Zoom;
    TVertZero Vert;
    double Degrees;
};

// Where a device pixel lies in the box: u along P1→P2, v along P1→P4, in pixels.
struct TBoxFrame {
    QPointF Origin, AxisX, AxisY;
    double Width = 0, Height = 0;
    QPointF Local(const QPointF& p) const {
        const QPointF d = p - Origin;
        return {QPointF::dotProduct(d, AxisX), QPointF::dotProduct(d, AxisY)};
    }
};

class RichTextRender : public ::testing::TestWithParam<TView> {
protected:
    void SetUp() override {
        Doc.resize(1300, 1000);
        Doc.SetWorkWidth(120);
        Doc.SetWorkHeight(90);
        Doc.SetVerticalZero(GetParam().Vert);
        Doc.SetZoomScale(GetParam().Zoom);
    }

    // A box made with the tool from (20, 30) to (100, 60), turned about its centre.
    template <typename T> T* AddBox() {
        std::unique_ptr<TFigure> rubber = CreateRubber(T::StaticClass(), 20, 30);
        rubber->RubberClick(2, 100, 60);
        std::unique_ptr<TFigure> made = CommitRubber(T::StaticClass(), &Doc, Doc.LayerAt(0), rubber.get());
        T* box = static_cast<T*>(made.get());
        box->FPenColor = 0xFF0000; // blue
        box->Rotate(DoublePoint(60, 45), GetParam().Degrees * std::numbers::pi / 180);
        Doc.AddFigure(std::move(made), false, TInsertReason::irCreate, kNoUndoStep);
        return box;
    }

    TBoxFrame Frame(const TFigure& box) const {
        const TDoublePoint p1 = Doc.Engine()->ToDevice(box.GetPoint(1));
        const TDoublePoint p2 = Doc.Engine()->ToDevice(box.GetPoint(2));
        const TDoublePoint p4 = Doc.Engine()->ToDevice(box.GetPoint(4));
        TBoxFrame f;
        f.Origin = QPointF(p1.X, p1.Y);
        f.Width = std::hypot(p2.X - p1.X, p2.Y - p1.Y);
        f.Height = std::hypot(p4.X - p1.X, p4.Y - p1.Y);
        f.AxisX = QPointF(p2.X - p1.X, p2.Y - p1.Y) / f.Width;
        f.AxisY = QPointF(p4.X - p1.X, p4.Y - p1.Y) / f.Height;
        return f;
    }

    std::vector<QPointF> Pixels(const QImage& image, QRgb color) const {
        std::vector<QPointF> found;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == color) found.emplace_back(x + 0.5, y + 0.5);
        return found;
    }

    QString Name(const char* what) const {
        return QStringLiteral("richtext_%1_%2_%3_%4.png")
            .arg(QLatin1String(what))
            .arg(GetParam().Zoom)
            .arg(GetParam().Vert == TVertZero::vzTop ? "top" : "bottom")
            .arg(static_cast<int>(GetParam().Degrees));
    }

    TVXDrawing Doc;
};

TEST_P(RichTextRender, TextStartsAtTheTopLeftAndStaysInsideTheTurnedBox) {
    TRichText* box = AddBox<TRichText>();
    box->FShowFrame = false; // the guide frame is red as well
    box->LoadRtf(std::vector<std::uint8_t>(kRedHello.begin(), kRedHello.end()));
    QImage image;
    Doc.PaintTo(image);
    image.save(Name("text"));

    const TBoxFrame frame = Frame(*box);
    const std::vector<QPointF> ink = Pixels(image, kRed);
    ASSERT_GT(ink.size(), 50u * GetParam().Zoom / 100);
    double maxU = 0, maxV = 0, minU = 1e9, minV = 1e9;
    for (const QPointF& p : ink) {
        const QPointF local = frame.Local(p);
        minU = std::min(minU, local.x());
        maxU = std::max(maxU, local.x());
        minV = std::min(minV, local.y());
        maxV = std::max(maxV, local.y());
    }
    SCOPED_TRACE(::testing::Message() << "u " << minU << " … " << maxU << ", v " << minV << " … " << maxV
                                      << " in " << frame.Width << " x " << frame.Height);
    // 0.75 mm of margin, then the line of 24-point text: about 8.5 mm high,
    // "Hallo Welt" about 45 mm long.
    const double mm = 4.0 * GetParam().Zoom / 100;
    EXPECT_GT(minU, 0.5 * mm);
    EXPECT_LT(minU, 2.5 * mm);
    EXPECT_GT(minV, 0.5 * mm);
    EXPECT_LT(maxV, 10 * mm);
    EXPECT_GT(maxU - minU, 35 * mm);
    EXPECT_LT(maxU, frame.Width);
}

// The content is rendered once into a picture of four units per millimetre
// plus one, whatever the zoom or the turn, and anew only when it changes.
TEST_P(RichTextRender, ContentCachedAsAMetafileOfTheBoxSize) {
    TRichText* box = AddBox<TRichText>();
    box->LoadRtf(std::vector<std::uint8_t>(kRedHello.begin(), kRedHello.end()));
    QImage image;
    Doc.PaintTo(image);
    const TMetafile& cache = box->Cache();
    ASSERT_FALSE(cache.IsEmpty());
    EXPECT_EQ(cache.Width(), 321);  // 80 mm · 4 + 1
    EXPECT_EQ(cache.Height(), 121); // 30 mm · 4 + 1
    EXPECT_TRUE(cache.CheckRecords().isEmpty()) << cache.CheckRecords().toStdString();
    const std::vector<std::uint8_t> first = cache.EmfBytes();
    Doc.PaintTo(image);
    EXPECT_EQ(box->Cache().EmfBytes(), first);

    QTextDocument other;
    other.setPlainText(QStringLiteral("Anderer Text"));
    box->SetContent(other);
    Doc.PaintTo(image);
    EXPECT_NE(box->Cache().EmfBytes(), first);
}

TEST_P(RichTextRender, EmbeddedObjectIsAFramedPlaceholder) {
    TOLEObject* box = AddBox<TOLEObject>();
    QImage image;
    Doc.PaintTo(image);
    image.save(Name("ole"));
    const TBoxFrame frame = Frame(*box);
    // The frame in the pen colour along the edges, the label in the middle.
    const std::vector<QPointF> frameInk = Pixels(image, kBlue);
    ASSERT_GT(frameInk.size(), 200u);
    int inMiddle = 0;
    for (const QPointF& p : frameInk) {
        const QPointF local = frame.Local(p);
        const bool onEdge = std::min({std::abs(local.x()), std::abs(local.y()), std::abs(local.x() - frame.Width),
                                      std::abs(local.y() - frame.Height)}) < 2.5;
        const bool middle = std::abs(local.x() - frame.Width / 2) < frame.Width / 4 &&
                            std::abs(local.y() - frame.Height / 2) < frame.Height / 4;
        EXPECT_TRUE(onEdge || middle) << local.x() << ", " << local.y();
        if (middle) ++inMiddle;
    }
    EXPECT_GT(inMiddle, 20);
}

INSTANTIATE_TEST_SUITE_P(Views, RichTextRender,
                         ::testing::Values(TView{100, TVertZero::vzBottom, 0}, TView{100, TVertZero::vzTop, 0},
                                           TView{200, TVertZero::vzBottom, 30}, TView{100, TVertZero::vzTop, -120}),
                         [](const ::testing::TestParamInfo<TView>& p) {
                             return std::to_string(p.param.Zoom) +
                                    (p.param.Vert == TVertZero::vzTop ? "_top_" : "_bottom_") +
                                    (p.param.Degrees < 0 ? "minus" : "") +
                                    std::to_string(static_cast<int>(std::abs(p.param.Degrees)));
                         });

} // namespace
