// Export and import again: every sample drawing written by the export and
// read by the import gives back the written figures, each kind as the reader
// maps it (curves drawn as Bézier pieces come back as Bézier polylines on
// the same control points), in the same colours, and the texts with their
// words at their places. Only fills are left out (the export writes their
// outlines as well), and the import says so once.
#include "DxfImportFixture.h"
#include "DxfWriterTestSupport.h"

#include "dxf/reader/DxfModel.h"
#include "dxf/writer/DxfExport.h"
#include "dxf/writer/DxfFigures.h"
#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/Ellipse.h"
#include "model/figures/ElpArc.h"
#include "model/figures/Text.h"
#include "render/ScreenMapping.h"

#include <QDir>
#include <cmath>
#include <map>
#include <numbers>

namespace {

// Both sides hold the same numbers of the file (15 digits).
constexpr double kSame = 1e-6;
// Against the drawing itself: the metafile holds hundredths of a millimetre.
constexpr double kDevice = 0.01;

QString SamplesFolder() { return QDir(QStringLiteral(KELDRA_TEST_DATA "/../../samples")).absolutePath(); }

// Normalises an angle into [0, 2π): std::fmod keeps the sign, so −π/2 becomes −π/2 + 2π = 3π/2 and
// 5π/2 becomes π/2.
double Angle(double a) {
    a = std::fmod(a, 2 * std::numbers::pi);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

// The centre of the file's extents, or of its limits without them (our
// export names only its limits), which the import puts in the middle of the
// page; (0, 0) without either.
void ExtentsCentre(const std::string& text, double& cx, double& cy) {
    // A name group with code 9 is followed by its x and y groups at i + 1 and i + 2; the loop
    // bound keeps both inside the list.
    const std::vector<DxfTest::TGroup> groups = DxfTest::Groups(text);
    std::map<std::string, std::pair<double, double>> found;
    for (std::size_t i = 0; i + 2 < groups.size(); ++i) {
        const std::string& name = groups[i].Value;
        if (groups[i].Code == 9 && (name == "$EXTMIN" || name == "$EXTMAX" || name == "$LIMMIN" || name == "$LIMMAX"))
            found[name] = {std::stod(groups[i + 1].Value), std::stod(groups[i + 2].Value)};
    }
    cx = cy = 0;
    // Extents win over limits, and a pair with a corner missing is ignored; e.g. $EXTMIN (0, 0)
    // and $EXTMAX (200, 100) give the centre (100, 50).
    for (const auto& [lo, hi] : {std::pair{"$EXTMIN", "$EXTMAX"}, {"$LIMMIN", "$LIMMAX"}}) {
        if (!found.contains(lo) || !found.contains(hi)) continue;
        cx = (found[lo].first + found[hi].first) / 2;
        cy = (found[lo].second + found[hi].second) / 2;
        return;
    }
}

// Holds the file centre found by ExtentsCentre, so that exported coordinates can be turned into
// page positions.
class DxfImportRoundTrip : public DxfImportTest {
protected:
    // Moves the file centre to the page middle: with Cx = 100, a file x of 100 lands at W()/2.
    TDoublePoint Page(const Dxf::TDxPoint& p) const { return {p.X - Cx + W() / 2, p.Y - Cy + H() / 2, 0}; }
    static bool Near(const TDoublePoint& a, const TDoublePoint& b, double tolerance = kSame) {
        return std::abs(a.X - b.X) <= tolerance && std::abs(a.Y - b.Y) <= tolerance;
    }
    double Cx = 0, Cy = 0;
};

// A polyline's nodes and Bézier controls as a poly-Bézier list.
std::vector<TDoublePoint> BezierList(const TPolyline& line) {
    // Starts at node 1 and adds, per drawn segment, its two controls and end node; i % NodeCount +
    // 1 wraps the last segment of a closed line back to node 1, so three segments give 1 + 3·3 =
    // 10 points, the shape of an exported 4 + 3k list.
    std::vector<TDoublePoint> points{line.GetPoint(1)};
    for (int i = 1; i <= line.DrawnSegmentCount(); ++i) {
        const TPlSegment* s = line.Segment(i);
        points.insert(points.end(), {s->Ctrl1, s->Ctrl2, line.GetPoint(i % line.NodeCount() + 1)});
    }
    return points;
}

// True as soon as any node's segment is a Bézier, which is what sorts imported polylines into the
// Bézier group.
bool HasBezier(const TPolyline& line) {
    for (int i = 1; i <= line.NodeCount(); ++i)
        if (line.GetSegmentKind(i) == SegmentKind::Bezier) return true;
    return false;
}

} // namespace

// Each sample is exported twice, to a file the import reads and in memory, whose figure list gives
// the expected result; figures are matched kind by kind in the order written.
TEST_F(DxfImportRoundTrip, EverySampleDrawingComesBackFromItsExport) {
    const QStringList samples = QDir(SamplesFolder()).entryList({QStringLiteral("*.qld")}, QDir::Files);
    ASSERT_FALSE(samples.isEmpty());
    int ownTexts = 0;
    for (const QString& name : samples) {
        SCOPED_TRACE(name.toStdString());
        TVXDrawing original;
        original.resize(640, 480);
        ASSERT_TRUE(original.LoadFromFile(QDir(SamplesFolder()).filePath(name)));
        const QString file = Dir.filePath(name + QStringLiteral(".dxf"));
        ASSERT_TRUE(DxfExport(original, file));
        // The in-memory conversion supplies the written figures as objects and the DXF text in
        // which the centre is looked up.
        Dxf::TDxDXFExport exporter;
        const std::string text = DxfTest::ConvertDrawing(original, exporter);
        ExtentsCentre(text, Cx, Cy);

        // Emptied for each sample with FiguresBefore at 0, so every figure the document then holds
        // came from this import.
        Doc.Clear(0, false);
        FiguresBefore = 0;
        // Baseline for the check that at most the one skipped-fills message is added.
        const std::size_t messages = Ui.Messages().size();
        ASSERT_TRUE(DxfImport(Doc, file, false, false));

        // What the reader makes of each written figure, kind by kind in the order written.
        std::vector<const Dxf::TDxExpDXFLine*> lines;
        std::vector<const Dxf::TDxExpDXFFigure*> straight; // polylines, rectangles, odd Bézier lists
        std::vector<const Dxf::TDxExpDXFPolyBezier*> splines;
        std::vector<const Dxf::TDxExpDXFEllipse*> circles, ellipses;
        std::vector<const Dxf::TDxExpDXFArc*> arcs, elpArcs;
        std::vector<const Dxf::TDxExpDXFMText*> texts;
        // Counts hatches that have something to skip; a Polygons hatch with no paths is left out
        // of the expected message.
        int hatches = 0;
        // Equal radii separate circular arcs and circles from elliptic ones.
        for (const auto& figure : exporter.Figures()) {
            using namespace Dxf;
            const TDxExpDXFFigure* f = figure.get();
            if (const auto* l = dynamic_cast<const TDxExpDXFLine*>(f)) lines.push_back(l);
            else if (const auto* b = dynamic_cast<const TDxExpDXFPolyBezier*>(f)) {
                // Only 4 + 3k points form a chain of cubic pieces: 7 points (two pieces) counts as
                // a spline, while 5 points is expected back as a straight polyline.
                if (b->Points.size() >= 4 && (b->Points.size() - 4) % 3 == 0) splines.push_back(b);
                else straight.push_back(b);
            } else if (dynamic_cast<const TDxExpDXFPolyline*>(f) || dynamic_cast<const TDxExpDXFRectangle*>(f))
                straight.push_back(f);
            else if (const auto* a = dynamic_cast<const TDxExpDXFArc*>(f)) (a->Rx == a->Ry ? arcs : elpArcs).push_back(a);
            else if (const auto* e = dynamic_cast<const TDxExpDXFEllipse*>(f))
                (e->Rx == e->Ry ? circles : ellipses).push_back(e);
            else if (const auto* t = dynamic_cast<const TDxExpDXFMText*>(f)) texts.push_back(t);
            else if (const auto* h = dynamic_cast<const TDxExpDXFHatch*>(f))
                hatches += !(h->Shape == TDxExpDXFHatch::TShape::Polygons && h->Paths.empty());
        }
        std::vector<TPolyline*> importedBeziers, importedStraight;
        // Imported polylines are split by whether any segment is a Bézier, matching the split of
        // the written lists.
        for (TPolyline* p : ImportedOf<TPolyline>()) (HasBezier(*p) ? importedBeziers : importedStraight).push_back(p);
        const auto lineIn = ImportedOf<TLine>();
        const auto circleIn = ImportedOf<TCircle>();
        const auto ellipseIn = ImportedOf<TEllipse>();
        const auto arcIn = ImportedOf<TArc>();
        const auto elpArcIn = ImportedOf<TElpArc>();
        const auto textIn = ImportedOf<TText>();
        // Equal counts per kind let the loops below pair the i-th written figure with the i-th
        // imported one.
        ASSERT_EQ(lineIn.size(), lines.size());
        ASSERT_EQ(importedStraight.size(), straight.size());
        ASSERT_EQ(importedBeziers.size(), splines.size());
        ASSERT_EQ(circleIn.size(), circles.size());
        ASSERT_EQ(ellipseIn.size(), ellipses.size());
        ASSERT_EQ(arcIn.size(), arcs.size());
        ASSERT_EQ(elpArcIn.size(), elpArcs.size());
        ASSERT_EQ(textIn.size(), texts.size());
        // The sum leaves out hatches, so any figure beyond the listed kinds makes the totals
        // differ.
        EXPECT_EQ(Imported().size(), lines.size() + straight.size() + splines.size() + circles.size() +
                                         ellipses.size() + arcs.size() + elpArcs.size() + texts.size());
        // The round trip is worth something only when the curves and texts are there.
        EXPECT_GT(splines.size() + texts.size(), 0u);

        const auto colour = [](const Dxf::TDxExpDXFFigure& f) { return DxfDisplayColor(f.Data.Color); };
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i));
            EXPECT_TRUE(Near(lineIn[i]->GetPoint(1), Page(lines[i]->A)) && Near(lineIn[i]->GetPoint(2), Page(lines[i]->B)));
            EXPECT_EQ(lineIn[i]->FPenColor, colour(*lines[i]));
        }
        for (std::size_t i = 0; i < straight.size(); ++i) {
            SCOPED_TRACE("polyline " + std::to_string(i));
            std::vector<Dxf::TDxPoint> points;
            bool closed = straight[i]->Data.Closed;
            // A rectangle is expected as five nodes running from corner A round to A again, as an
            // open line.
            if (const auto* r = dynamic_cast<const Dxf::TDxExpDXFRectangle*>(straight[i])) {
                const Dxf::TDxPoint a = r->A, b = r->B;
                points = {a, {b.X, a.Y}, b, {a.X, b.Y}, a};
                closed = false;
            } else {
                points = static_cast<const Dxf::TDxExpDXFPolyline*>(straight[i])->Points;
            }
            TPolyline* in = importedStraight[i];
            EXPECT_EQ(in->Closed(), closed);
            ASSERT_EQ(static_cast<std::size_t>(in->NodeCount()), points.size());
            for (std::size_t k = 0; k < points.size(); ++k)
                EXPECT_TRUE(Near(in->GetPoint(static_cast<int>(k) + 1), Page(points[k]))) << k;
            EXPECT_EQ(in->FPenColor, colour(*straight[i]));
        }
        for (std::size_t i = 0; i < splines.size(); ++i) {
            SCOPED_TRACE("Bézier " + std::to_string(i));
            const std::vector<TDoublePoint> in = BezierList(*importedBeziers[i]);
            const auto& points = splines[i]->Points;
            EXPECT_FALSE(importedBeziers[i]->Closed());
            ASSERT_EQ(in.size(), points.size());
            for (std::size_t k = 0; k < points.size(); ++k) EXPECT_TRUE(Near(in[k], Page(points[k]))) << k;
            EXPECT_EQ(importedBeziers[i]->FPenColor, colour(*splines[i]));
        }
        for (std::size_t i = 0; i < circles.size(); ++i) {
            SCOPED_TRACE("circle " + std::to_string(i));
            EXPECT_TRUE(Near(circleIn[i]->Centre(), Page(circles[i]->Centre)));
            EXPECT_NEAR(circleIn[i]->Radius(), circles[i]->Rx, kSame);
            EXPECT_EQ(circleIn[i]->FPenColor, colour(*circles[i]));
        }
        for (std::size_t i = 0; i < ellipses.size(); ++i) {
            SCOPED_TRACE("ellipse " + std::to_string(i));
            EXPECT_TRUE(Near(ellipseIn[i]->Centre(), Page(ellipses[i]->Centre)));
            // Radii are compared as larger and smaller, so an ellipse whose axes come back swapped
            // still matches.
            EXPECT_NEAR(std::max(ellipseIn[i]->FRadiusA, ellipseIn[i]->FRadiusB),
                        std::max(ellipses[i]->Rx, ellipses[i]->Ry), kSame);
            EXPECT_NEAR(std::min(ellipseIn[i]->FRadiusA, ellipseIn[i]->FRadiusB),
                        std::min(ellipses[i]->Rx, ellipses[i]->Ry), kSame);
            EXPECT_EQ(ellipseIn[i]->FPenColor, colour(*ellipses[i]));
        }
        for (std::size_t i = 0; i < arcs.size(); ++i) {
            SCOPED_TRACE("arc " + std::to_string(i));
            EXPECT_TRUE(Near(arcIn[i]->Centre(), Page(arcs[i]->Centre)));
            EXPECT_NEAR(arcIn[i]->Radius(), arcs[i]->Rx, kSame);
            // Both start angles are normalised first, the exported one converted from degrees, so
            // −90° and 270° agree.
            EXPECT_NEAR(Angle(arcIn[i]->StartAngle()), Angle(arcs[i]->StartDeg * std::numbers::pi / 180), 1e-9);
            EXPECT_EQ(arcIn[i]->FPenColor, colour(*arcs[i]));
        }
        for (std::size_t i = 0; i < elpArcs.size(); ++i) {
            SCOPED_TRACE("elliptic arc " + std::to_string(i));
            EXPECT_TRUE(Near(elpArcIn[i]->Centre(), Page(elpArcs[i]->Centre)));
            EXPECT_EQ(elpArcIn[i]->FPenColor, colour(*elpArcs[i]));
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE("text " + std::to_string(i));
            EXPECT_TRUE(Near(textIn[i]->GetPoint(1), Page(texts[i]->At)));
            EXPECT_NEAR(textIn[i]->FHeight, texts[i]->Height, kSame);
            EXPECT_EQ(textIn[i]->FPenColor, colour(*texts[i]));
        }

        // The drawing's own texts: their words again, at their anchors.
        const TOutputMapping mapping = original.OutputMapping(100);
        std::multimap<QString, TDoublePoint> back;
        // A multimap, since the same words can stand at several places.
        for (TText* t : textIn) back.emplace(t->FText, t->GetPoint(1));
        for (int i = 0; i < original.FigureCount(); ++i) {
            auto* t = dynamic_cast<TText*>(original.GetFigure(i));
            // Only plain TText figures count: typeid leaves out derived text kinds, and empty
            // texts are skipped.
            if (!t || typeid(*t) != typeid(TText) || t->FText.isEmpty()) continue;
            SCOPED_TRACE(t->FText.toStdString());
            ++ownTexts;
            double x = t->GetPoint(1).X, y = t->GetPoint(1).Y, z = 0;
            mapping.ConvertXY(x, y, z);
            // The anchor goes through the drawing's output mapping at 100 and back to file units
            // by dividing by 100 and negating y, then to the page; the looser kDevice tolerance
            // covers the hundredths held in the metafile.
            const TDoublePoint anchor = Page({x / 100, -y / 100});
            const auto [from, to] = back.equal_range(t->FText);
            bool found = false;
            // Any imported text with the same words within 0.01 of the anchor satisfies the check.
            for (auto it = from; it != to; ++it) found = found || Near(it->second, anchor, kDevice);
            EXPECT_TRUE(found) << "anchor " << anchor.X << ", " << anchor.Y;
        }

        // Nothing else left out than the fills, said once.
        if (hatches == 0) {
            // Without fills no message may be added; with them exactly one, naming the number of
            // skipped hatches.
            EXPECT_EQ(Ui.Messages().size(), messages);
        } else {
            ASSERT_EQ(Ui.Messages().size(), messages + 1);
            EXPECT_EQ(Ui.Messages().back(),
                      QStringLiteral("%1 Elemente dieser Datei werden nicht unterstützt und wurden übergangen.")
                          .arg(hatches));
        }
    }
    // Fails if no sample held texts of its own, which would leave the anchor check untried.
    EXPECT_GT(ownTexts, 0);
}
