// Command-line texts executed in a row by the drawing control: once straight
// on a shown control (a repaint after every command), and once through the
// batch run (quellin --command … --save), which locks the control for the run.
#include "app/BatchOptions.h"
#include "app/CommandBatch.h"
#include "document/Vexal.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

namespace {

QStringList Commands(int count) {
    QStringList commands;
    commands.reserve(count);
    commands << QStringLiteral("mm");
    for (int i = 1; i < count; ++i) {
        const int x = i % 200;
        const int y = (i / 200) % 280;
        switch (i % 4) {
        case 0: commands << QStringLiteral("line %1,%2,%3,%4").arg(x).arg(y).arg(x + 5).arg(y + 3); break;
        case 1: commands << QStringLiteral("rect %1,%2,%3,%4").arg(x).arg(y).arg(x + 4).arg(y + 2); break;
        case 2: commands << QStringLiteral("circ %1,%2,1.5").arg(x).arg(y); break;
        default: commands << QStringLiteral("line >2,<1"); break;
        }
    }
    return commands;
}

void BM_VerbalCommands(benchmark::State& state) {
    const QStringList commands = Commands(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TVexal control;
        control.SetUndoCount(0);
        for (const QString& command : commands) control.ExecuteVerbalCommand(command);
        benchmark::DoNotOptimize(control.FigureCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VerbalCommands)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BatchCommands(benchmark::State& state) {
    const QStringList commands = Commands(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    TBatchCall call;
    call.Arguments << dir.filePath(QStringLiteral("batch.qld"));
    call.Steps.reserve(static_cast<std::size_t>(commands.size()));
    for (const QString& command : commands) call.Steps.emplace_back(QStringLiteral("--command"), command);
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    for (auto _ : state) {
        if (RunDrawingCommands(call, out, err) != 0) state.SkipWithError("the batch run failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BatchCommands)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
