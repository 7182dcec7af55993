// Exporting a large drawing's page: 100,000 mixed figures (lines, Bézier
// polylines, circles, arcs, texts, built as in app_bench) on a 1,000 mm
// square page, written as an enhanced metafile, as an old-style metafile
// and as a 4,000 × 4,000 pixel bitmap, each through the file a user gets.
#include "document/PageExport.h"
#include "BenchDrawing.h"
#include "document/VXDrawing.h"
#include "platform/MemoryPolicy.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <numbers>
#include <random>

namespace {

TVXDrawing& Big() {
    static TVXDrawing* big = benchdrawing::MakeDrawing({});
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
