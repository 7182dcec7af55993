// DXF export of large drawings beside ezdxf writing the same entities.
//
// Two drawings of 100,000 figures on a 1,000 mm square page: lines only, and
// a mix of lines, Bézier polylines, circles, arcs and texts (as in
// export_bench). BM_DxfExport* time the whole export as the user runs it
// (drawn onto the metafile canvas, converted, written through the file);
// BM_DxfConvertWrite* only the conversion of already recorded records and
// the file text. BM_Ezdxf* run Debian's ezdxf (/usr/bin/python3,
// bench/ezdxf_write.py) on the same entities and report, as manual time, only
// ezdxf building and writing them; its counter "ratio" is ezdxf's time over
// the full export's time measured earlier in the same run.
#include "BenchDrawing.h"
#include "document/VXDrawing.h"
#include "dxf/writer/DxfExport.h"
#include "dxf/writer/DxfExportFile.h"
#include "model/figures/Polyline.h"
#include "platform/MemoryPolicy.h"
#include "platform/UiServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>

namespace {

using benchdrawing::kPage;

enum class TMix { Lines, Mixed };

TVXDrawing& Drawing(TMix mix) {
    static std::map<TMix, TVXDrawing*> drawings;
    TVXDrawing*& slot = drawings[mix];
    if (!slot) slot = benchdrawing::MakeDrawing({.LinesOnly = mix == TMix::Lines, .ColouredLines = true});
    return *slot;
}

QTemporaryDir& Dir() {
    static QTemporaryDir dir;
    return dir;
}

QString ExportFile(TMix mix) {
    return Dir().filePath(mix == TMix::Lines ? QStringLiteral("linien.dxf") : QStringLiteral("gemischt.dxf"));
}

// Seconds per full export, for the ratio against ezdxf.
std::map<TMix, double> gExportSeconds;

void Export(benchmark::State& state, TMix mix) {
    TVXDrawing& d = Drawing(mix);
    const QString file = ExportFile(mix);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!DxfExport(d, file)) state.SkipWithError("export failed");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    gExportSeconds[mix] = total / std::max(1, runs);
    state.counters["figures"] = d.FigureCount();
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}

void BM_DxfExportLines(benchmark::State& state) {
    Export(state, TMix::Lines);
}
BENCHMARK(BM_DxfExportLines)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_DxfExportMixed(benchmark::State& state) {
    Export(state, TMix::Mixed);
}
BENCHMARK(BM_DxfExportMixed)->Unit(benchmark::kMillisecond)->Iterations(5);

// The converter and the file text alone, from the recorded records.
void ConvertWrite(benchmark::State& state, TMix mix) {
    TVXDrawing& d = Drawing(mix);
    Dxf::TDxDXFExport probe;
    TCanvas& canvas = probe.Canvas(static_cast<int>(kPage * 100), static_cast<int>(kPage * 100));
    d.DrawToCanvas(canvas, 0, 25, 0);
    probe.Convert();
    std::size_t size = 0;
    for (auto _ : state) {
        Dxf::TDxDXFExport exporter;
        exporter.ClipToFillOption = true;
        exporter.Hundredths = true;
        exporter.LineWeightFactor = 0.3;
        exporter.ConvertBytes(probe.MetafileBytes());
        const std::string text = exporter.FileText();
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.counters["records_bytes"] = static_cast<double>(probe.MetafileBytes().size());
}

void BM_DxfConvertWriteLines(benchmark::State& state) {
    ConvertWrite(state, TMix::Lines);
}
BENCHMARK(BM_DxfConvertWriteLines)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_DxfConvertWriteMixed(benchmark::State& state) {
    ConvertWrite(state, TMix::Mixed);
}
BENCHMARK(BM_DxfConvertWriteMixed)->Unit(benchmark::kMillisecond)->Iterations(5);

// ezdxf building and writing the entities of our export's file.
void Ezdxf(benchmark::State& state, TMix mix) {
    const QString file = ExportFile(mix);
    if (!QFileInfo::exists(file) && !DxfExport(Drawing(mix), file)) {
        state.SkipWithError("no file to read");
        return;
    }
    double entities = 0;
    double seconds = 0;
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(KELDRA_BENCH_DIR "/ezdxf_write.py"), file, Dir().filePath("ezdxf.dxf")});
        if (!python.waitForFinished(-1) || python.exitCode() != 0) {
            state.SkipWithError(("ezdxf run failed: " + python.readAllStandardError().toStdString()).c_str());
            return;
        }
        const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        seconds = result.value(QStringLiteral("seconds")).toDouble();
        entities = result.value(QStringLiteral("entities")).toDouble();
        state.SetIterationTime(seconds);
    }
    state.counters["entities"] = entities;
    if (gExportSeconds.count(mix) && gExportSeconds[mix] > 0)
        state.counters["ratio"] = seconds / gExportSeconds[mix];
}

void BM_EzdxfWriteLines(benchmark::State& state) {
    Ezdxf(state, TMix::Lines);
}
BENCHMARK(BM_EzdxfWriteLines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
void BM_EzdxfWriteMixed(benchmark::State& state) {
    Ezdxf(state, TMix::Mixed);
}
BENCHMARK(BM_EzdxfWriteMixed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse(); // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TScriptedUiServices ui; // a failed export is reported as a skipped benchmark
    TUiServicesScope scope(ui);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
