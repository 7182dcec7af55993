// Macros drawing through the drawing's entries beside the same loop in C++
// through the control: 100,000 lines on a fresh drawing each time, the
// figures made and stored the same way (the control locked, as a batch run
// and a macro run from the window lock it).
#include "document/Vexal.h"
#include "platform/MemoryPolicy.h"
#include "plugins/macros/MacroBindings.h"
#include "script/HalComp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

namespace {

constexpr int kLines = 100'000;

std::unique_ptr<TVexal> FreshDrawing() {
    auto drawing = std::make_unique<TVexal>();
    drawing->resize(800, 600);
    drawing->SetLocked(true);
    return drawing;
}

void CppLines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = FreshDrawing();
        state.ResumeTiming();
        for (int i = 0; i < kLines; ++i) {
            const double x = i % 1000;
            drawing->Line(0, x, 0, x + 10, 50, 1, 0, 0, 0, false);
        }
        benchmark::DoNotOptimize(drawing->FigureCount());
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
}

void MacroLines(benchmark::State& state) {
    THalComp component;
    component.SetScriptText("var i: integer; x: double;\n"
                            "begin\n"
                            "  for i := 0 to 99999 do begin\n"
                            "    x := i mod 1000;\n"
                            "    Line(0, x, 0, x + 10, 50, 1, psSolid, 0, rsNone, False);\n"
                            "  end;\n"
                            "end.");
    MacroBindings::Register();
    bool compiled = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = FreshDrawing();
        const MacroBindings::TScope scope(drawing.get());
        if (!compiled) {
            component.Prepare();
            component.Runner()->CompileOnly = true;
            component.Run();
            component.Runner()->CompileOnly = false;
            compiled = true;
        }
        state.ResumeTiming();
        component.Runner()->Program()->Run();
        benchmark::DoNotOptimize(drawing->FigureCount());
        state.PauseTiming();
        if (drawing->FigureCount() != kLines) state.SkipWithError("the macro did not draw every line");
        drawing.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(CppLines)->Unit(benchmark::kMillisecond);
BENCHMARK(MacroLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
