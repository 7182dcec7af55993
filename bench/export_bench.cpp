// Exporting a large drawing's page: 100,000 mixed figures (lines, Bézier
// polylines, circles, arcs, texts, built as in app_bench) on a 1,000 mm
// square page, written as an enhanced metafile, as an old-style metafile
// and as a 4,000 × 4,000 pixel bitmap, each through the file a user gets.
#include "document/PageExport.h"
#include "document/VXDrawing.h"
#include "model/Polyline.h"
#include "platform/MemoryPolicy.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <numbers>
#include <random>

namespace {

// KELDRA_BENCH_FIGURES changes the count (a multiple of 1,000).
const int kFigures = std::max(1'000, qEnvironmentVariableIntValue("KELDRA_BENCH_FIGURES") > 0
                                         ? qEnvironmentVariableIntValue("KELDRA_BENCH_FIGURES")
                                         : 100'000);
constexpr double kPage = 1000.0; // mm, square page
constexpr int kTemplateFigures = 1'000;

// Moved clones of a 1,000-figure template built through the document's
// creation operations.
TVXDrawing& Big() {
    static TVXDrawing* big = [] {
        auto* target = new TVXDrawing;
        target->SetLocked(true);
        target->SetWorkWidth(kPage);
        target->SetWorkHeight(kPage);
        TVXDrawing& d = *new TVXDrawing; // lives as long as the big drawing
        d.SetLocked(true);
        d.SetWorkWidth(kPage);
        d.SetWorkHeight(kPage);
        std::mt19937 random(1234);
        std::uniform_real_distribution<double> pos(20, kPage - 20);
        std::uniform_real_distribution<double> size(1, 8);
        for (int i = 0; i < kTemplateFigures; ++i) {
            const double x = pos(random);
            const double y = pos(random);
            const double s = size(random);
            switch (i % 5) {
            case 0: d.Line(0, x, y, x + s, y + s / 2, 1, 0, 0, 0, false); break;
            case 1: {
                const TDoublePointArr pts{DoublePoint(x, y), DoublePoint(x + s, y - s), DoublePoint(x + 2 * s, y + s),
                                          DoublePoint(x + 3 * s, y)};
                d.AddFigure(TPolyline::CreateBezierPolyline(pts, 1, &d, true, d.LayerAt(0), false, TRowStyle::rsNone,
                                                            0, 1, 0, 0),
                            false, TInsertReason::irCreate);
                break;
            }
            case 2: d.DrawCircle(0, x, y, s, 1, 0, 0, 1, 0, false); break;
            case 3: d.Arc(0, x, y, s, 0, std::numbers::pi / 2, 1, 0, 0, 1, 0, 0, false); break;
            default:
                d.TextOut(0, x, y, 0, 3, 0, QStringLiteral("T%1").arg(i), QStringLiteral("Arial"), 0, 0, false);
                break;
            }
        }
        std::uniform_real_distribution<double> shift(-15, 15);
        for (int copy = 0; copy < kFigures / kTemplateFigures; ++copy) {
            const double dx = copy == 0 ? 0.0 : shift(random);
            const double dy = copy == 0 ? 0.0 : shift(random);
            for (int i = 0; i < kTemplateFigures; ++i) {
                std::unique_ptr<TFigure> clone = d.GetFigure(i)->Clone();
                clone->FDrawing = target;
                clone->FLayer = target->LayerAt(0);
                clone->MakeUniqueName();
                clone->Move(dx, dy);
                target->AddFigure(std::move(clone), false, TInsertReason::irCreate);
            }
        }
        target->SetLocked(false);
        target->resize(1200, 900);
        return target;
    }();
    return *big;
}

void Export(benchmark::State& state, const QString& name) {
    TVXDrawing& d = Big();
    QTemporaryDir dir;
    const QString file = dir.filePath(name);
    const bool bitmap = name.endsWith(QLatin1String(".bmp"));
    for (auto _ : state)
        benchmark::DoNotOptimize(bitmap ? d.SaveAsBitmap(file) : d.ExportAsWmf(file));
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
    state.counters["figures"] = d.FigureCount();
}

void BM_ExportEnhancedMetafile(benchmark::State& state) { Export(state, QStringLiteral("seite.emf")); }
BENCHMARK(BM_ExportEnhancedMetafile)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ExportOldStyleMetafile(benchmark::State& state) { Export(state, QStringLiteral("seite.wmf")); }
BENCHMARK(BM_ExportOldStyleMetafile)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SaveAsBitmap(benchmark::State& state) { Export(state, QStringLiteral("seite.bmp")); }
BENCHMARK(BM_SaveAsBitmap)->Unit(benchmark::kMillisecond)->Iterations(2);

// The parts of the bitmap export: the page drawn into the picture, then the
// picture encoded as the file's bytes.
void BM_RenderPageBitmap(benchmark::State& state) {
    TVXDrawing& d = Big();
    QImage image;
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(PageExport::PageBitmap(d, image, &error));
    }
    state.counters["pixels"] = static_cast<double>(image.width()) * image.height();
}
BENCHMARK(BM_RenderPageBitmap)->Unit(benchmark::kMillisecond)->Iterations(2);

// The enhanced metafile alone, in memory: the recording of the page.
void BM_RecordEnhancedMetafile(benchmark::State& state) {
    TVXDrawing& d = Big();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(PageExport::EnhancedMetafile(d, bytes, &error));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_RecordEnhancedMetafile)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse(); // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
