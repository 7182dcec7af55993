// Function plots painted by the drawing: the curve stays inside the box, a
// formula that does not compile (or none) leaves only frame and axes, poles
// and evaluation errors never reach the canvas as wild coordinates.
#include "DocumentFixture.h"

#include "model/geometry/Geometry.h"
#include "model/pictures/MathGraph.h"

#include <QImage>
#include <cmath>
#include <numbers>

namespace {

constexpr QRgb kCurve = 0xFF0000;  // stored as 0x0000FF
constexpr QRgb kFrame = 0x0000FF;  // stored as 0xFF0000
constexpr QRgb kAxis = 0x00AA00;   // stored as 0x00AA00
constexpr QRgb kLabel = 0x808000;  // stored as 0x008080

class MathGraphRender : public DocumentTest {
protected:
    // A plot of the box (10, 10)–(110, 70), 10 mm per unit.
    TMathGraph* AddPlot(const QString& expression) {
        auto plot = TMathGraph::Create(1, 0x0000FF, 0, 0xFFFFFF, static_cast<int>(TBrushStyle::bsClear), &Doc, true,
                                       Doc.LayerAt(0), 10, 10, 110, 70);
        plot->FFrameColor = 0xFF0000;
        plot->FAxisColor = 0x00AA00;
        plot->FLabelColor = 0x008080;
        plot->FUnit = 10;
        plot->SetExpression(expression);
        TMathGraph* raw = plot.get();
        Doc.AddFigure(std::move(plot), false, TInsertReason::irCreate, kNoUndoStep);
        return raw;
    }
    QImage Paint(const char* pngName) {
        QImage image;
        Doc.PaintTo(image);
        image.save(QString::fromLatin1(pngName));
        return image;
    }
    QRect BoxOf(const TMathGraph& plot) const {
        const QPoint a = Doc.Engine()->ToPixel(plot.GetPoint(1));
        const QPoint b = Doc.Engine()->ToPixel(plot.GetPoint(3));
        return QRect(a, b).normalized();
    }
    static int Count(const QImage& image, QRgb colour, const QRect& within = QRect()) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == colour && (within.isNull() || within.contains(x, y))) ++n;
        return n;
    }
    static bool Near(const QImage& image, QPoint p, QRgb colour, int reach = 1) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint q(p.x() + dx, p.y() + dy);
                if (image.valid(q) && (image.pixel(q) & 0xFFFFFF) == colour) return true;
            }
        return false;
    }
};

TEST_F(MathGraphRender, SineRunsThroughItsPeaksInsideTheBox) {
    TMathGraph* plot = AddPlot(QStringLiteral("sin(x)"));
    const QImage image = Paint("mathgraph_sin.png");
    const QRect box = BoxOf(*plot);
    const int curve = Count(image, kCurve);
    EXPECT_GT(curve, box.width() / 2);
    EXPECT_EQ(Count(image, kCurve, box.adjusted(-1, -1, 1, 1)), curve) << "curve outside the box";
    // The peaks: x = ±π/2 gives y = ±1, one unit (10 mm) from the X axis.
    const TDoublePoint o = plot->GetPoint(5);
    for (const double x : {-std::numbers::pi / 2, std::numbers::pi / 2, 3 * std::numbers::pi / 2}) {
        const double y = std::sin(x);
        const QPoint at = Doc.Engine()->ToPixel(DoublePoint(o.X + 10 * x, o.Y));
        const double k = Doc.Engine()->LengthToDevice(10);
        const QPoint peak(at.x(), at.y() - static_cast<int>(std::nearbyint(y * k)));
        EXPECT_TRUE(Near(image, peak, kCurve, 2)) << "no curve at x " << x;
    }
    // Frame and axes are there, and so are the scale numbers.
    EXPECT_TRUE(Near(image, Doc.Engine()->ToPixel(DoublePoint(33, 10)), kFrame));
    EXPECT_TRUE(Near(image, Doc.Engine()->ToPixel(DoublePoint(15, 40)), kAxis));
    EXPECT_TRUE(Near(image, Doc.Engine()->ToPixel(DoublePoint(60, 15)), kAxis));
    EXPECT_GT(Count(image, kLabel), 0);
}

TEST_F(MathGraphRender, TicksEveryUnitOrEveryHalfPiOnAPiAxis) {
    TMathGraph* plot = AddPlot(QStringLiteral("0"));
    plot->FScaleMarks = 1; // ticks only
    const QPoint o = Doc.Engine()->ToPixel(plot->GetPoint(5));
    const int k = static_cast<int>(std::nearbyint(Doc.Engine()->LengthToDevice(10)));
    QImage image = Paint("mathgraph_ticks.png");
    EXPECT_TRUE(Near(image, QPoint(o.x() + k, o.y() - 2), kLabel, 0));
    EXPECT_TRUE(Near(image, QPoint(o.x() - 2, o.y() - k), kLabel, 0));
    EXPECT_FALSE(Near(image, QPoint(o.x() + k / 2, o.y() - 2), kLabel, 0));
    plot->FPiAxis = true;
    image = Paint("mathgraph_pi_ticks.png");
    const int halfPi = static_cast<int>(std::nearbyint(k * std::numbers::pi / 2));
    EXPECT_TRUE(Near(image, QPoint(o.x() + halfPi, o.y() - 2), kLabel, 0));
    EXPECT_TRUE(Near(image, QPoint(o.x() - halfPi, o.y() + 2), kLabel, 0));
    EXPECT_FALSE(Near(image, QPoint(o.x() + k, o.y() - 2), kLabel, 0));
    EXPECT_TRUE(Near(image, QPoint(o.x() - 2, o.y() - k), kLabel, 0)) << "the Y axis keeps its units";
}

TEST_F(MathGraphRender, NoFormulaOrABadOneDrawsOnlyFrameAndAxes) {
    for (const char* expression : {"", "   ", "2 * x", "(1+2", "FOO(1)", "X^2^2"}) {
        SCOPED_TRACE(expression);
        while (Doc.FigureCount() > 0) Doc.DeleteFigure(Doc.GetFigure(0));
        TMathGraph* plot = AddPlot(QString::fromLatin1(expression));
        plot->FScaleMarks = 0;
        const QImage image = Paint("mathgraph_empty.png");
        EXPECT_EQ(Count(image, kCurve), 0);
        EXPECT_GT(Count(image, kFrame), 0);
        EXPECT_GT(Count(image, kAxis), 0);
        const QRect box = BoxOf(*plot);
        // Every mark is on the frame or on an axis.
        const QPoint o = Doc.Engine()->ToPixel(plot->GetPoint(5));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y) & 0xFFFFFF;
                if (c == kFrame) {
                    ASSERT_TRUE(std::abs(x - box.left()) <= 1 || std::abs(x - box.right()) <= 1 ||
                                std::abs(y - box.top()) <= 1 || std::abs(y - box.bottom()) <= 1)
                        << x << "," << y;
                }
                if (c == kAxis) {
                    ASSERT_TRUE(std::abs(x - o.x()) <= 1 || std::abs(y - o.y()) <= 1) << x << "," << y;
                }
            }
    }
}

TEST_F(MathGraphRender, PolesAndEvaluationErrorsStayInsideTheBox) {
    for (const char* expression : {"1/X", "TAN(X)", "LN(X)", "EXP(X*100)", "1/(X-X)", "-1E300*X"}) {
        SCOPED_TRACE(expression);
        while (Doc.FigureCount() > 0) Doc.DeleteFigure(Doc.GetFigure(0));
        TMathGraph* plot = AddPlot(QString::fromLatin1(expression));
        const QImage image = Paint("mathgraph_pole.png");
        const QRect box = BoxOf(*plot);
        EXPECT_EQ(Count(image, kCurve, box.adjusted(-1, -1, 1, 1)), Count(image, kCurve));
    }
    // 1/X: the column at x = 0 has no value and keeps the one before; the
    // branches still reach the box edges.
    while (Doc.FigureCount() > 0) Doc.DeleteFigure(Doc.GetFigure(0));
    TMathGraph* plot = AddPlot(QStringLiteral("1/X"));
    const QImage image = Paint("mathgraph_hyperbola.png");
    const QRect box = BoxOf(*plot);
    EXPECT_GT(Count(image, kCurve, QRect(box.left(), box.top(), box.width(), 3)), 0);
    EXPECT_GT(Count(image, kCurve, QRect(box.left(), box.bottom() - 2, box.width(), 3)), 0);
}

TEST_F(MathGraphRender, OddUnitsAndBoxesDrawWithoutACurveOrHang) {
    for (const double unit : {0.0, -8.0, 1e-300, 1e300}) {
        SCOPED_TRACE(unit);
        while (Doc.FigureCount() > 0) Doc.DeleteFigure(Doc.GetFigure(0));
        TMathGraph* plot = AddPlot(QStringLiteral("X"));
        plot->FUnit = unit;
        const QImage image = Paint("mathgraph_unit.png");
        EXPECT_EQ(Count(image, kCurve, BoxOf(*plot).adjusted(-1, -1, 1, 1)), Count(image, kCurve));
    }
    // A box far larger than the view: only the columns in view are evaluated.
    while (Doc.FigureCount() > 0) Doc.DeleteFigure(Doc.GetFigure(0));
    auto huge = TMathGraph::Create(1, 0x0000FF, 0, 0, static_cast<int>(TBrushStyle::bsClear), &Doc, true,
                                   Doc.LayerAt(0), -1e12, -1e12, 1e12, 1e12);
    Doc.AddFigure(std::move(huge), false, TInsertReason::irCreate, kNoUndoStep);
    const QImage image = Paint("mathgraph_huge.png");
    EXPECT_FALSE(image.isNull());
}

TEST_F(MathGraphRender, TurnedPlotKeepsItsCurveInsideTheTurnedBox) {
    TMathGraph* plot = AddPlot(QStringLiteral("X^3"));
    plot->Rotate(DoublePoint(60, 40), 25 * std::numbers::pi / 180);
    const QImage image = Paint("mathgraph_turned.png");
    QPolygonF outline;
    for (int i = 1; i <= 4; ++i) {
        const TDoublePoint d = Doc.Engine()->ToDevice(plot->GetPoint(i));
        outline << QPointF(d.X, d.Y);
    }
    int curve = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != kCurve) continue;
            ++curve;
            bool inside = false;
            for (int dy = -1; dy <= 1 && !inside; ++dy)
                for (int dx = -1; dx <= 1 && !inside; ++dx)
                    inside = outline.containsPoint(QPointF(x + dx, y + dy), Qt::OddEvenFill);
            ASSERT_TRUE(inside) << x << "," << y;
        }
    EXPECT_GT(curve, 50);
    // Scale marks follow rows and columns, so a turned plot has none.
    EXPECT_EQ(Count(image, kLabel), 0);
}

} // namespace
