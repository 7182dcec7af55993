// Copying and pasting 10,000 mixed figures (lines, Bézier polylines, circles,
// arcs, texts) on a 1 m square page through the application's clipboard: the
// whole copy (figure block, metafile and 80 dpi bitmap) and its parts, and
// the paste of the block into an empty drawing.
#include "document/VXDrawing.h"
#include "metafile/Metafile.h"
#include "model/figures/Polyline.h"
#include "platform/Clipboard.h"
#include "platform/MemoryPolicy.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <memory>
#include <numbers>
#include <random>

namespace {

constexpr int kFigures = 10'000;
constexpr double kPage = 1000.0; // mm, square page

TVXDrawing& Source() {
    static TVXDrawing* drawing = [] {
        auto* d = new TVXDrawing;
        d->SetLocked(true);
        d->SetWorkWidth(kPage);
        d->SetWorkHeight(kPage);
        std::mt19937 random(1234);
        std::uniform_real_distribution<double> pos(20, kPage - 40);
        std::uniform_real_distribution<double> size(1, 8);
        for (int i = 0; i < kFigures; ++i) {
            const double x = pos(random);
            const double y = pos(random);
            const double s = size(random);
            switch (i % 5) {
            case 0:
                d->Line(0, x, y, x + s, y + s / 2, 1, 0, 0, 0, false);
                break;
            case 1: {
                const TDoublePointArr pts{DoublePoint(x, y), DoublePoint(x + s, y - s),
                                          DoublePoint(x + 2 * s, y + s), DoublePoint(x + 3 * s, y)};
                d->AddFigure(TPolyline::CreateBezierPolyline(pts, 1, d, true, d->LayerAt(0), false,
                                                             TRowStyle::rsNone, 0, 1, 0, 0),
                             false, TInsertReason::irCreate, kNoUndoStep);
                break;
            }
            case 2:
                d->DrawCircle(0, x, y, s, 1, 0, 0, 1, 0, false);
                break;
            case 3:
                d->Arc(0, x, y, s, 0, std::numbers::pi / 2, 1, 0, 0, 1, 0, 0, false);
                break;
            default:
                d->TextOut(0, x, y, 0, 3, 0, QStringLiteral("T%1").arg(i), QStringLiteral("Arial"), 0, 0,
                           false);
                break;
            }
        }
        d->SetLocked(false);
        d->resize(1200, 900);
        d->SelectAll(0);
        return d;
    }();
    return *drawing;
}

void BM_CopyToClipBoard(benchmark::State& state) {
    TVXDrawing& d = Source();
    for (auto _ : state)
        d.CopyToClipBoard();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    state.counters["figures"] = d.SelectedCount();
    state.counters["block_bytes"] = static_cast<double>(data->data(kFigureMimeType).size());
    state.counters["emf_bytes"] = static_cast<double>(data->data(kEmfMimeType).size());
}
BENCHMARK(BM_CopyToClipBoard)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SelectionFigureBlock(benchmark::State& state) {
    TVXDrawing& d = Source();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.SelectionFigureBlock());
}
BENCHMARK(BM_SelectionFigureBlock)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SelectionAsMetaFile(benchmark::State& state) {
    TVXDrawing& d = Source();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.SelectionAsMetaFile());
}
BENCHMARK(BM_SelectionAsMetaFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SelectionAsBitmap(benchmark::State& state) {
    TVXDrawing& d = Source();
    QImage image;
    for (auto _ : state)
        image = d.SelectionAsBitmap();
    state.counters["pixels"] = static_cast<double>(image.width()) * image.height();
}
BENCHMARK(BM_SelectionAsBitmap)->Unit(benchmark::kMillisecond)->Iterations(5);

// What another program pays when it asks for the bitmap as PNG (made on demand).
void BM_BitmapAsPng(benchmark::State& state) {
    Source().CopyToClipBoard();
    for (auto _ : state) {
        state.PauseTiming();
        Source().CopyToClipBoard(); // a fresh offer: the PNG is made once per offer
        state.ResumeTiming();
        benchmark::DoNotOptimize(QGuiApplication::clipboard()->mimeData()->data(kPngMimeType));
    }
}
BENCHMARK(BM_BitmapAsPng)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PasteFromClipBoard(benchmark::State& state) {
    Source().CopyToClipBoard();
    std::unique_ptr<TVXDrawing> target;
    for (auto _ : state) {
        state.PauseTiming();
        target = std::make_unique<TVXDrawing>();
        target->SetWorkWidth(kPage);
        target->SetWorkHeight(kPage);
        target->resize(1200, 900);
        state.ResumeTiming();
        target->PasteFromClipBoard(-1);
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteFromClipBoard)->Unit(benchmark::kMillisecond)->Iterations(5);

// Pasting into the drawing the figures came from: every pasted figure needs a new name.
void BM_PasteIntoSameDrawing(benchmark::State& state) {
    TVXDrawing& d = Source();
    d.CopyToClipBoard();
    for (auto _ : state) {
        d.PasteFromClipBoard(-1);
        state.PauseTiming();
        d.UnDo();
        d.ClearUndoList();
        d.SelectAll(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteIntoSameDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);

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
