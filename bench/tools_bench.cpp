// The mouse tools on a large drawing: 100,000 lines on a 1,000 mm page at
// fit-to-window, and the cost of one mouse move while a line is being drawn
// (or a selection is being dragged): the move's handling (snapping, status
// texts, rubber band or ghost) and the paint of what the screen shows (the
// picture with the feedback drawn over it, copied to a window-sized buffer as
// the paint event does). The drawing itself is never repainted on a move.
// Beside them, selecting all of the lines, moving the selection and undoing
// the move, each with its repaint.
#include "document/Vexal.h"
#include "platform/MemoryPolicy.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

namespace {

const int kFigures = std::max(1'000, qEnvironmentVariableIntValue("KELDRA_BENCH_FIGURES") > 0
                                         ? qEnvironmentVariableIntValue("KELDRA_BENCH_FIGURES")
                                         : 100'000);
constexpr double kPage = 1000.0;

TVexal& Big() {
    static TVexal* drawing = [] {
        auto* d = new TVexal;
        d->resize(1000, 750);
        d->SetWorkWidth(kPage);
        d->SetWorkHeight(kPage);
        d->SetRecordUndo(false);
        const int side = static_cast<int>(std::ceil(std::sqrt(kFigures)));
        const double step = kPage / side;
        for (int i = 0; i < kFigures; ++i) {
            const double x = (i % side) * step;
            const double y = (i / side) * step;
            d->Line(0, x, y, x + step * 0.8, y + step * 0.6, 1, 0, 0, 0, false);
        }
        d->SetRecordUndo(true);
        d->FitToWindow();
        d->Refresh();
        return d;
    }();
    return *drawing;
}

QPoint Pixel(TVexal& d, double x, double y) {
    const TDoublePoint p = d.WorldToDevice(x, y);
    return {static_cast<int>(std::nearbyint(p.X)), static_cast<int>(std::nearbyint(p.Y))};
}

// What a paint event does with the shown picture.
void PaintScreen(TVexal& d, QImage& screen) {
    const QImage shown = d.ShownImage();
    QPainter painter(&screen);
    painter.drawImage(0, 0, shown);
}

void BM_RubberBandMove(benchmark::State& state) {
    TVexal& d = Big();
    d.SetTool(ToolKind::Figure, QStringLiteral("TLine"));
    const QPoint start = Pixel(d, 400, 400);
    d.DoSurfacePush(TMouseButton::mbLeft, Shift::ssLeft, start.x(), start.y());
    d.DoSurfacePull(TMouseButton::mbLeft, 0, start.x(), start.y());
    QImage screen(d.width(), d.height(), QImage::Format_RGB32);
    int i = 0;
    for (auto _ : state) {
        const int dx = (i * 7) % 300;
        const int dy = (i * 3) % 200;
        d.DoSurfaceMove(0, start.x() + 20 + dx, start.y() + 10 + dy);
        PaintScreen(d, screen);
        ++i;
    }
    benchmark::DoNotOptimize(screen.constBits());
    d.CancelActions();
    state.counters["figures"] = d.FigureCount();
}
BENCHMARK(BM_RubberBandMove)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SelectionDragMove(benchmark::State& state) {
    TVexal& d = Big();
    d.SetTool(ToolKind::Select, QString());
    // A press on the first line, then moves with the button down.
    const QPoint at = Pixel(d, 4, 3);
    d.DoSurfacePush(TMouseButton::mbLeft, Shift::ssLeft, at.x(), at.y());
    QImage screen(d.width(), d.height(), QImage::Format_RGB32);
    int i = 0;
    for (auto _ : state) {
        d.DoSurfaceMove(Shift::ssLeft, at.x() + 5 + (i % 200), at.y() + 5 + (i % 150));
        PaintScreen(d, screen);
        ++i;
    }
    benchmark::DoNotOptimize(screen.constBits());
    // 1 when the press picked the line up and the moves dragged its ghost.
    state.counters["ghost"] = d.Ghost() != nullptr;
    d.CancelActions();
}
BENCHMARK(BM_SelectionDragMove)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Selecting all 100,000 lines, moving them and undoing the move: each is
// one user action with its handles and the screen paint that follows.
void BM_SelectAll(benchmark::State& state) {
    TVexal& d = Big();
    QImage screen(d.width(), d.height(), QImage::Format_RGB32);
    for (auto _ : state) {
        d.SelectAll(0);
        PaintScreen(d, screen);
        state.PauseTiming();
        state.counters["selected"] = d.SelectedCount();
        d.DeselectAll(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_MoveSelection(benchmark::State& state) {
    TVexal& d = Big();
    QImage screen(d.width(), d.height(), QImage::Format_RGB32);
    d.SelectAll(0);
    for (auto _ : state) {
        // As at the end of a drag: the step, the move and the repaint.
        d.MoveSelection(2.0, 1.0);
        d.Refresh();
        PaintScreen(d, screen);
        state.PauseTiming();
        d.UnDo();
        state.ResumeTiming();
    }
    d.DeselectAll(0);
}
BENCHMARK(BM_MoveSelection)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_UndoMove(benchmark::State& state) {
    TVexal& d = Big();
    QImage screen(d.width(), d.height(), QImage::Format_RGB32);
    d.SelectAll(0);
    for (auto _ : state) {
        state.PauseTiming();
        d.MoveSelection(2.0, 1.0);
        state.ResumeTiming();
        d.UnDo();
        PaintScreen(d, screen);
    }
    d.DeselectAll(0);
}
BENCHMARK(BM_UndoMove)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
