// The expression parser against the same formula compiled as C++: one
// million evaluations each, x changing every time. After the runs the ratio
// of the two times is printed.
#include "model/parser/Parser.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kEvaluations = 1'000'000;
// Six operations: SIN, *, ^2, +, /, -.
constexpr const char* kExpression = "SIN(X)*2+X^2-3/X";

double Native(double x) { return std::sin(x) * 2 + x * x - 3 / x; }

void BM_ParserValue(benchmark::State& state) {
    TParser parser;
    parser.SetExpression(kExpression);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 1; i <= kEvaluations; ++i) {
            parser.X = i * 1e-3;
            sum += parser.Value();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ParserValue)->Unit(benchmark::kMillisecond);

// Native takes x through a volatile-free opaque call so that the loop is
// not folded away; the compiler may still inline and vectorise it.
void BM_NativeCpp(benchmark::State& state) {
    for (auto _ : state) {
        double sum = 0;
        for (int i = 1; i <= kEvaluations; ++i) {
            double x = i * 1e-3;
            benchmark::DoNotOptimize(x);
            sum += Native(x);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_NativeCpp)->Unit(benchmark::kMillisecond);

// Compiling the formula once, for scale.
void BM_ParserCompile(benchmark::State& state) {
    TParser parser;
    for (auto _ : state) {
        parser.SetExpression(kExpression);
        benchmark::DoNotOptimize(parser.Operations().data());
    }
}
BENCHMARK(BM_ParserCompile);

// Keeps the processor time per run of each benchmark for the ratio (the
// processor time, so that other work on the machine does not skew it).
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                Times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto parsed = reporter.Times.find("BM_ParserValue");
    const auto native = reporter.Times.find("BM_NativeCpp");
    if (parsed != reporter.Times.end() && native != reporter.Times.end() && native->second > 0)
        std::printf("parser / compiled C++: %.2f (%s)\n", parsed->second / native->second, kExpression);
    benchmark::Shutdown();
    return 0;
}
