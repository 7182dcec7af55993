// Files written by another program: ezdxf (Debian's python3-ezdxf, run as a
// separate process) writes the same drawing at four releases; each imports
// to the same figures, and the entities it cannot show are counted once.
#include "DxfImportFixture.h"

#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/ElpArc.h"
#include "model/figures/Line.h"
#include "model/figures/Polyline.h"
#include "model/figures/Text.h"

#include <QProcess>
#include <numbers>

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");
// Beside this file: the test data folder's parent holds tests/dxf.
QString Script() {
    QString tests = QStringLiteral(KELDRA_TEST_DATA);
    tests.chop(static_cast<int>(QStringLiteral("/data").size()));
    return tests + QStringLiteral("/dxf/make_dxf_corpus.py");
}

class DxfImportEzdxfTest : public DxfImportTest {
protected:
    void SetUp() override {
        QProcess probe;
        probe.start(kPython, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
        ASSERT_TRUE(probe.waitForFinished(60000) && probe.exitCode() == 0)
            << "/usr/bin/python3 cannot import ezdxf; install python3-ezdxf (scripts/packages.txt)";
        QProcess make;
        make.start(kPython, {Script(), Dir.path()});
        ASSERT_TRUE(make.waitForFinished(120000) && make.exitCode() == 0)
            << make.readAllStandardError().toStdString();
    }

    bool Near(const TDoublePoint& p, double x, double y) const {
        return std::abs(p.X - (x + W() / 2)) < 1e-3 && std::abs(p.Y - (y + H() / 2)) < 1e-3;
    }
    template <typename T> T* Find(const std::function<bool(T*)>& test) const {
        for (T* f : ImportedOf<T>())
            if (test(f)) return f;
        return nullptr;
    }
};

} // namespace

TEST_F(DxfImportEzdxfTest, EveryReleaseImportsTheSameFigures) {
    constexpr double kPi = std::numbers::pi;
    for (const char* release : {"r12", "r2000", "r2010", "r2018"}) {
        SCOPED_TRACE(release);
        const bool later = std::string(release) != "r12";
        Doc.Clear(0, false);
        FiguresBefore = 0;
        Inserted = 0;
        const std::size_t messagesBefore = Ui.Messages().size();
        ASSERT_TRUE(DxfImport(Doc, Dir.filePath(QStringLiteral("corpus_%1.dxf").arg(QLatin1String(release))), false,
                              false))
            << (Ui.Messages().empty() ? std::string() : Ui.Messages().back().toStdString())
            << (Ui.Questions().empty() ? std::string() : Ui.Questions().back().toStdString());
        EXPECT_EQ(Inserted, 1);
        EXPECT_EQ(ImportedOf<TLine>().size(), 2u);   // the line and the block's line
        EXPECT_EQ(ImportedOf<TCircle>().size(), 2u); // the circle and the block's circle
        EXPECT_EQ(ImportedOf<TArc>().size(), 1u);
        // The text and the attribute (and the MTEXT later).
        EXPECT_EQ(ImportedOf<TText>().size(), later ? 3u : 2u);
        // Polyline, 3D face, solid, 7 of the mesh, 2 faces (and the LWPOLYLINE and the SPLINE later).
        EXPECT_EQ(ImportedOf<TPolyline>().size(), later ? 14u : 12u);
        EXPECT_EQ(ImportedOf<TElpArc>().size(), later ? 1u : 0u);

        TLine* line = Find<TLine>([&](TLine* l) { return Near(l->GetPoint(1), 0, 0); });
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(Near(line->GetPoint(2), 10, 5));
        EXPECT_EQ(line->FPenColor, 0xFF0000); // blue from layer L1
        TLine* placed = Find<TLine>([&](TLine* l) { return Near(l->GetPoint(1), 50, 50); });
        ASSERT_NE(placed, nullptr); // (0,0)-(1,0) scaled by 2 and turned by 90°
        EXPECT_TRUE(Near(placed->GetPoint(2), 50, 52));
        TCircle* circle = Find<TCircle>([&](TCircle* c) { return Near(c->Centre(), 20, 20); });
        ASSERT_NE(circle, nullptr);
        EXPECT_NEAR(circle->Radius(), 5, 1e-3);
        EXPECT_EQ(circle->FPenColor, 0x0000FF);
        TCircle* blockCircle = Find<TCircle>([&](TCircle* c) { return Near(c->Centre(), 50, 50); });
        ASSERT_NE(blockCircle, nullptr);
        EXPECT_NEAR(blockCircle->Radius(), 2, 1e-3);
        const auto arcs = ImportedOf<TArc>();
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_NEAR(arcs[0]->StartAngle(), 0, 1e-9);
        EXPECT_NEAR(arcs[0]->EndAngle(), kPi / 2, 1e-9);
        TPolyline* solid = Find<TPolyline>([&](TPolyline* p) { return p->NodeCount() == 4 && Near(p->GetPoint(1), 20, 60); });
        ASSERT_NE(solid, nullptr); // corners 3 and 4 crosswise: the outline is a square
        EXPECT_TRUE(Near(solid->GetPoint(3), 30, 70));
        EXPECT_TRUE(solid->Closed());

        if (later) {
            TPolyline* bulged = Find<TPolyline>([&](TPolyline* p) { return Near(p->GetPoint(1), 60, 0); });
            ASSERT_NE(bulged, nullptr);
            EXPECT_EQ(bulged->GetSegmentKind(1), 2);
            EXPECT_TRUE(Near(bulged->Segment(1)->Centre(), 65, 0));
            const auto ellipses = ImportedOf<TElpArc>();
            EXPECT_TRUE(Near(ellipses[0]->Centre(), 80, 20));
            EXPECT_NEAR(ellipses[0]->FRadiusA, 10, 1e-3);
            EXPECT_NEAR(ellipses[0]->FRadiusB, 5, 1e-3);
            EXPECT_NEAR(ellipses[0]->StartAngle(), 0, 1e-9);
            EXPECT_NEAR(ellipses[0]->EndAngle(), kPi / 2, 1e-9);
            // The spline is given by the points it passes through only.
            TPolyline* spline = Find<TPolyline>([&](TPolyline* p) { return p->NodeCount() > 4; });
            ASSERT_NE(spline, nullptr);
            EXPECT_FALSE(spline->Closed());
            for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 10.0}, {20.0, 0.0}, {30.0, 10.0}}) {
                SCOPED_TRACE(x);
                bool passes = false;
                for (int i = 1; i <= spline->NodeCount(); ++i) passes = passes || Near(spline->GetPoint(i), x, y);
                EXPECT_TRUE(passes);
            }
            TText* mtext = Find<TText>([](TText* t) { return t->FText == QStringLiteral("Mehrzeilig"); });
            ASSERT_NE(mtext, nullptr);
            EXPECT_TRUE(Near(mtext->GetPoint(1), 0, 100)); // attached at its top left
            EXPECT_NEAR(mtext->FHeight, 2.5, 1e-9);
            // HATCH and DIMENSION, reported once.
            ASSERT_EQ(Ui.Messages().size(), messagesBefore + 1);
            EXPECT_EQ(Ui.Messages().back(),
                      QStringLiteral("2 Elemente dieser Datei werden nicht unterstützt und wurden übergangen."));
        } else {
            EXPECT_EQ(Ui.Messages().size(), messagesBefore);
        }
    }
}
