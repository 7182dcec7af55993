// Exported files read by an independent program: Debian's ezdxf, run as a
// black box through tests/dxf/check_dxf.py, audits every exported sample
// drawing and reports its entities, which must be the drawing's primitives in
// kind, count, coordinates and colour.
#include "DxfWriterTestSupport.h"

#include "document/VXDrawing.h"
#include "dxf/writer/DxfColors.h"
#include "dxf/writer/DxfExport.h"
#include "model/figures/DrawObjects.h"
#include "model/figures/Layer.h"
#include "platform/UiServices.h"
#include "render/ScreenMapping.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

QString SourcePath(const char* relative) {
    return QDir(QStringLiteral(KELDRA_TEST_DATA "/..")).absoluteFilePath(QString::fromUtf8(relative));
}

// What ezdxf found in the file; a test failure (with the reason) when it could not run.
::testing::AssertionResult ReadWithEzdxf(const QString& file, QJsonObject& result) {
    QProcess process;
    process.start(kPython, {SourcePath("dxf/check_dxf.py"), file});
    if (!process.waitForFinished(120000))
        return ::testing::AssertionFailure()
               << "could not run " << kPython.toStdString() << ": " << process.errorString().toStdString();
    const QByteArray out = process.readAllStandardOutput();
    if (process.exitCode() == 2)
        return ::testing::AssertionFailure()
               << kPython.toStdString()
               << " cannot import ezdxf (install Debian's python3-ezdxf, listed in scripts/packages.txt): "
               << out.toStdString();
    const QJsonDocument json = QJsonDocument::fromJson(out);
    if (process.exitCode() != 0 || !json.isObject())
        return ::testing::AssertionFailure()
               << "check_dxf.py failed (" << process.exitCode() << "): " << out.toStdString()
               << process.readAllStandardError().toStdString();
    result = json.object();
    return ::testing::AssertionSuccess();
}

std::vector<std::array<double, 2>> Points(const QJsonObject& entity) {
    std::vector<std::array<double, 2>> points;
    for (const QJsonValue p : entity.value(QStringLiteral("points")).toArray())
        points.push_back({p.toArray().at(0).toDouble(), p.toArray().at(1).toDouble()});
    return points;
}

constexpr double kTolerance = 0.001;

bool Near(double a, double b) {
    return std::fabs(a - b) <= kTolerance;
}
bool Near(const std::array<double, 2>& p, const Dxf::TDxPoint& q) {
    return Near(p[0], q.X) && Near(p[1], q.Y);
}

// The entity ezdxf read for one converted figure: its kind, colour and coordinates.
void ExpectSame(const Dxf::TDxExpDXFFigure& figure, const QJsonObject& entity, const std::string& where) {
    SCOPED_TRACE(where);
    const std::string kind = entity.value(QStringLiteral("kind")).toString().toStdString();
    const auto points = Points(entity);
    EXPECT_EQ(entity.value(QStringLiteral("color")).toInt(), figure.Data.Color);
    using namespace Dxf;
    if (const auto* line = dynamic_cast<const TDxExpDXFLine*>(&figure)) {
        EXPECT_EQ(kind, "LINE");
        ASSERT_EQ(points.size(), 2u);
        EXPECT_TRUE(Near(points[0], line->A) && Near(points[1], line->B));
    } else if (const auto* bezier = dynamic_cast<const TDxExpDXFPolyBezier*>(&figure)) {
        const std::size_t n = bezier->Points.size();
        const bool spline = n >= 4 && (n - 4) % 3 == 0;
        EXPECT_EQ(kind, spline ? "SPLINE" : "LWPOLYLINE");
        std::vector<TDxPoint> expected;
        for (std::size_t i = 0; i < n; ++i) {
            expected.push_back(bezier->Points[i]);
            if (spline && i % 3 == 0 && i != 0 && i != n - 1) expected.push_back(bezier->Points[i]);
        }
        ASSERT_EQ(points.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(Near(points[i], expected[i])) << i;
    } else if (const auto* poly = dynamic_cast<const TDxExpDXFPolyline*>(&figure)) {
        EXPECT_EQ(kind, "LWPOLYLINE");
        EXPECT_EQ(entity.value(QStringLiteral("closed")).toBool(), poly->Data.Closed);
        ASSERT_EQ(points.size(), poly->Points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_TRUE(Near(points[i], poly->Points[i])) << i;
    } else if (const auto* rect = dynamic_cast<const TDxExpDXFRectangle*>(&figure)) {
        EXPECT_EQ(kind, "LWPOLYLINE");
        ASSERT_EQ(points.size(), 5u);
        EXPECT_TRUE(Near(points[0], rect->A) && Near(points[2], rect->B));
    } else if (const auto* arc = dynamic_cast<const TDxExpDXFArc*>(&figure)) {
        EXPECT_EQ(kind, arc->Rx == arc->Ry ? "ARC" : "ELLIPSE");
        ASSERT_FALSE(points.empty());
        EXPECT_TRUE(Near(points[0], arc->Centre));
    } else if (const auto* ellipse = dynamic_cast<const TDxExpDXFEllipse*>(&figure)) {
        EXPECT_EQ(kind, ellipse->Rx == ellipse->Ry ? "CIRCLE" : "ELLIPSE");
        ASSERT_FALSE(points.empty());
        EXPECT_TRUE(Near(points[0], ellipse->Centre));
        if (kind == "CIRCLE") {
            EXPECT_TRUE(Near(entity.value(QStringLiteral("radius")).toDouble(), ellipse->Rx));
        }
    } else if (const auto* pixel = dynamic_cast<const TDxExpDXFPixel*>(&figure)) {
        EXPECT_EQ(kind, "POINT");
        ASSERT_EQ(points.size(), 1u);
        EXPECT_TRUE(Near(points[0], pixel->At));
    } else if (const auto* text = dynamic_cast<const TDxExpDXFMText*>(&figure)) {
        EXPECT_EQ(kind, "MTEXT");
        ASSERT_EQ(points.size(), 1u);
        EXPECT_TRUE(Near(points[0], text->At));
        EXPECT_TRUE(Near(entity.value(QStringLiteral("height")).toDouble(), text->Height));
    } else if (const auto* hatch = dynamic_cast<const TDxExpDXFHatch*>(&figure)) {
        EXPECT_EQ(kind, "HATCH");
        EXPECT_EQ(entity.value(QStringLiteral("pattern")).toString().toStdString(), hatch->Data.Pattern);
        const QJsonArray paths = entity.value(QStringLiteral("paths")).toArray();
        if (hatch->Shape == TDxExpDXFHatch::TShape::Polygons) {
            ASSERT_EQ(static_cast<std::size_t>(paths.size()), hatch->Paths.size());
            for (qsizetype p = 0; p < paths.size(); ++p) {
                const QJsonArray edges = paths.at(p).toArray();
                const auto& path = hatch->Paths[static_cast<std::size_t>(p)];
                ASSERT_EQ(static_cast<std::size_t>(edges.size()), path.size());
                for (qsizetype i = 0; i < edges.size(); ++i) {
                    const QJsonArray start = edges.at(i).toArray().at(1).toArray();
                    EXPECT_TRUE(Near({start.at(0).toDouble(), start.at(1).toDouble()},
                                     path[static_cast<std::size_t>(i)]));
                }
            }
        } else {
            ASSERT_EQ(paths.size(), 1);
        }
    } else {
        ADD_FAILURE() << "unknown figure";
    }
}

// The metafile holds whole device units, a hundredth of a millimetre: a
// figure's own coordinates come back within half of one.
constexpr double kDeviceTolerance = 0.005 + 1e-9;

struct TFileEntity {
    std::string Kind;
    int Color = 0;
    std::vector<std::array<double, 2>> Points;
    bool Closed = false;
    double Radius = 0;
    std::string Plain;
};

bool Within(const std::array<double, 2>& p, const std::array<double, 2>& q) {
    return std::fabs(p[0] - q[0]) <= kDeviceTolerance && std::fabs(p[1] - q[1]) <= kDeviceTolerance;
}

// The simple figures of a drawing each find their own entity in the file:
// lines, polylines, rectangles, circles, arcs and texts, with their pen
// colour's number. Figures drawn from several primitives (pictures, plots,
// rich text) are checked through the converted figures above.
void ExpectDrawingFigures(TVXDrawing& doc, const QJsonArray& json) {
    std::vector<TFileEntity> entities;
    for (const QJsonValue v : json) {
        const QJsonObject o = v.toObject();
        entities.push_back({o.value(QStringLiteral("kind")).toString().toStdString(),
                            o.value(QStringLiteral("color")).toInt(), Points(o),
                            o.value(QStringLiteral("closed")).toBool(),
                            o.value(QStringLiteral("radius")).toDouble(),
                            o.value(QStringLiteral("plain")).toString().toStdString()});
    }
    std::vector<bool> used(entities.size(), false);
    const TOutputMapping mapping = doc.OutputMapping(100);
    const auto toFile = [&](const TDoublePoint& p) {
        double x = p.X, y = p.Y, z = 0;
        mapping.ConvertXY(x, y, z);
        return std::array<double, 2>{x / 100, -y / 100};
    };
    const auto take = [&](const std::function<bool(const TFileEntity&)>& match) {
        for (std::size_t i = 0; i < entities.size(); ++i)
            if (!used[i] && match(entities[i])) {
                used[i] = true;
                return true;
            }
        return false;
    };
    int checked = 0;
    for (int i = 0; i < doc.FigureCount(); ++i) {
        TFigure* f = doc.GetFigure(i);
        const std::string cls = f->FClassName.toStdString();
        SCOPED_TRACE(cls + " " + std::to_string(i));
        TColor pen = f->FPenColor;
        if (pen == kLayerColor && f->FLayer) pen = f->FLayer->PenColor;
        const int color = Dxf::ColorNumber(static_cast<std::uint32_t>(pen));
        std::vector<std::array<double, 2>> pts;
        for (const TDoublePoint& p : f->FPoints)
            pts.push_back(toFile(p));
        if (cls == "TLine") {
            ++checked;
            EXPECT_TRUE(take([&](const TFileEntity& e) {
                if (e.Color != color || (e.Kind != "LINE" && e.Kind != "LWPOLYLINE")) return false;
                for (std::size_t k = 1; k < e.Points.size(); ++k)
                    if (Within(e.Points[k - 1], pts[0]) && Within(e.Points[k], pts[1])) return true;
                return false;
            }));
        } else if (cls == "TPolyline" || cls == "TRectangle") {
            ++checked;
            EXPECT_TRUE(take([&](const TFileEntity& e) {
                if (e.Color != color || e.Kind != "LWPOLYLINE" || e.Points.size() < pts.size()) return false;
                for (std::size_t k = 0; k < pts.size(); ++k)
                    if (!Within(e.Points[k], pts[k])) return false;
                return true;
            }));
        } else if (cls == "TCircle") {
            ++checked;
            EXPECT_TRUE(take([&](const TFileEntity& e) {
                return e.Color == color && e.Kind == "CIRCLE" && !e.Points.empty() &&
                       Within(e.Points[0], pts[0]);
            }));
        } else if (cls == "TArc" && pts.size() == 3) {
            // An arc figure draws Bézier pieces: a spline between its two end points.
            ++checked;
            EXPECT_TRUE(take([&](const TFileEntity& e) {
                if (e.Color != color || e.Kind != "SPLINE" || e.Points.size() < 4) return false;
                const auto& first = e.Points.front();
                const auto& last = e.Points.back();
                return (Within(first, pts[1]) && Within(last, pts[2])) ||
                       (Within(first, pts[2]) && Within(last, pts[1]));
            }));
        } else if (cls == "TText") {
            ++checked;
            const QString text = f->GetTypeName();
            EXPECT_TRUE(take([&](const TFileEntity& e) {
                if (e.Color != color || e.Kind != "MTEXT" || e.Points.empty()) return false;
                // The anchor lies in the text's box.
                double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
                for (const auto& p : pts) {
                    minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]);
                    minY = std::min(minY, p[1]), maxY = std::max(maxY, p[1]);
                }
                const auto& a = e.Points[0];
                return a[0] >= minX - 0.01 && a[0] <= maxX + 0.01 && a[1] >= minY - 0.01 &&
                       a[1] <= maxY + 0.01;
            }));
        }
    }
    EXPECT_GT(checked, 0);
}

class DxfExportRoundTrip : public ::testing::Test {
protected:
    DxfExportRoundTrip() : Scope(Ui) {}
    QString Path(const QString& name) const { return Dir.filePath(name); }

    QTemporaryDir Dir;
    TScriptedUiServices Ui;
    TUiServicesScope Scope;
};

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(DxfExportRoundTrip, EverySampleDrawingReadsBackAsItsPrimitives) {
    const QStringList samples =
        QDir(SourcePath("../samples")).entryList({QStringLiteral("*.qld")}, QDir::Files);
    ASSERT_FALSE(samples.isEmpty());
    for (const QString& name : samples) {
        SCOPED_TRACE(name.toStdString());
        TVXDrawing doc;
        doc.resize(640, 480);
        ASSERT_TRUE(doc.LoadFromFile(QDir(SourcePath("../samples")).filePath(name)));
        const QString file = Path(name + QStringLiteral(".dxf"));
        ASSERT_TRUE(DxfExport(doc, file));
        EXPECT_TRUE(Ui.Messages().empty());

        Dxf::TDxDXFExport exporter;
        const std::string text = DxfTest::ConvertDrawing(doc, exporter);
        EXPECT_EQ(ReadBytes(file), QByteArray::fromStdString(text)) << "the export is not repeatable";

        QJsonObject result;
        ASSERT_TRUE(ReadWithEzdxf(file, result));
        EXPECT_EQ(result.value(QStringLiteral("version")).toString(), QStringLiteral("AC1015"));
        EXPECT_TRUE(result.value(QStringLiteral("errors")).toArray().isEmpty())
            << QJsonDocument(result.value(QStringLiteral("errors")).toArray()).toJson().toStdString();
        // Nothing in the file needed mending either.
        EXPECT_TRUE(result.value(QStringLiteral("fixes")).toArray().isEmpty())
            << QJsonDocument(result.value(QStringLiteral("fixes")).toArray()).toJson().toStdString();
        const QJsonArray entities = result.value(QStringLiteral("entities")).toArray();

        // Every written figure once, in order (polygon fills without a path write nothing).
        std::vector<const Dxf::TDxExpDXFFigure*> written;
        for (const auto& figure : exporter.Figures()) {
            const auto* hatch = dynamic_cast<const Dxf::TDxExpDXFHatch*>(figure.get());
            if (hatch && hatch->Shape == Dxf::TDxExpDXFHatch::TShape::Polygons && hatch->Paths.empty())
                continue;
            written.push_back(figure.get());
        }
        ASSERT_EQ(static_cast<std::size_t>(entities.size()), written.size());
        for (std::size_t i = 0; i < written.size(); ++i)
            ExpectSame(*written[i], entities.at(static_cast<qsizetype>(i)).toObject(),
                       "entity " + std::to_string(i));
        ExpectDrawingFigures(doc, entities);
    }
}

TEST_F(DxfExportRoundTrip, EveryEntityKindReadsBackClean) {
    Dxf::TDxDXFExport exporter;
    exporter.ClipToFillOption = true;
    exporter.Hundredths = true;
    exporter.LineWeightFactor = 0.3;
    TCanvas& c = exporter.Canvas(30000, 30000);
    const TPenStyle styles[] = {TPenStyle::psSolid, TPenStyle::psDash, TPenStyle::psDot, TPenStyle::psDashDot,
                                TPenStyle::psDashDotDot};
    int y = 500;
    for (const TPenStyle style : styles) {
        c.SetPen({0x3366CC, 3, style});
        c.MoveTo(500, y);
        c.LineTo(9000, y + 300);
        y += 500;
    }
    c.SetPen({0, 1, TPenStyle::psSolid});
    const TBrushStyle brushes[] = {TBrushStyle::bsSolid,     TBrushStyle::bsHorizontal,
                                   TBrushStyle::bsVertical,  TBrushStyle::bsFDiagonal,
                                   TBrushStyle::bsBDiagonal, TBrushStyle::bsCross,
                                   TBrushStyle::bsDiagCross};
    int x = 500;
    for (const TBrushStyle brush : brushes) {
        c.SetBrush({0x00AA00, brush});
        const std::vector<QPoint> pts = {{x, 4000}, {x + 800, 4000}, {x + 400, 4800}};
        c.Polygon(pts);
        c.Rectangle(x, 5000, x + 800, 5600);
        c.Ellipse(x, 6000, x + 800, 6800);
        c.Ellipse(x, 7000, x + 800, 7400);
        x += 1000;
    }
    c.SetBrush({0, TBrushStyle::bsClear});
    c.Arc(500, 8000, 1500, 9000, 1500, 8500, 1000, 8000);
    c.Arc(2000, 8000, 4000, 9000, 4000, 8500, 3000, 8000);
    c.Chord(4500, 8000, 5500, 9000, 5500, 8500, 5000, 8000);
    c.Pie(6000, 8000, 7000, 9000, 7000, 8500, 6500, 8000);
    const std::vector<QPoint> bezier = {{500, 10000}, {1000, 9500},  {1500, 10500}, {2000, 10000},
                                        {2500, 9500}, {3000, 10500}, {3500, 10000}};
    c.PolyBezier(bezier);
    const std::vector<QPoint> line = {{4000, 10000}, {5000, 10500}, {6000, 10000}};
    c.Polyline(line);
    TFontSpec font;
    font.Height = -400;
    font.Bold = true;
    font.Underline = true;
    font.Escapement = 300;
    c.SetFont(font);
    c.TextOut(500, 11000, QString::fromUtf8("Grüße {1} \\ € 中"));
    font.Width = 500;
    c.SetFont(font);
    c.TextOut(500, 12000, QStringLiteral("breit"));
    exporter.Convert();

    const QString file = Path(QStringLiteral("alle.dxf"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(exporter.FileText()));
    }
    QJsonObject result;
    ASSERT_TRUE(ReadWithEzdxf(file, result));
    EXPECT_TRUE(result.value(QStringLiteral("errors")).toArray().isEmpty())
        << QJsonDocument(result.value(QStringLiteral("errors")).toArray()).toJson().toStdString();
    EXPECT_TRUE(result.value(QStringLiteral("fixes")).toArray().isEmpty())
        << QJsonDocument(result.value(QStringLiteral("fixes")).toArray()).toJson().toStdString();
    const QJsonArray entities = result.value(QStringLiteral("entities")).toArray();
    ASSERT_EQ(static_cast<std::size_t>(entities.size()), exporter.Figures().size());
    std::set<std::string> kinds;
    for (std::size_t i = 0; i < exporter.Figures().size(); ++i) {
        const QJsonObject entity = entities.at(static_cast<qsizetype>(i)).toObject();
        kinds.insert(entity.value(QStringLiteral("kind")).toString().toStdString());
        ExpectSame(*exporter.Figures()[i], entity, "entity " + std::to_string(i));
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"LINE", "LWPOLYLINE", "HATCH", "CIRCLE", "ELLIPSE", "ARC",
                                            "SPLINE", "MTEXT"}));
    // The text as ezdxf reads it, codes resolved.
    bool found = false;
    for (const QJsonValue v : entities)
        found = found || v.toObject().value(QStringLiteral("plain")).toString() ==
                             QString::fromUtf8("Grüße {1} \\ € 中");
    EXPECT_TRUE(found);
}
