// DXF import beside ezdxf reading the same files: 100,000 LINEs (written
// here), and 20,000 mixed entities (lines, circles, arcs, texts, bulged
// LWPOLYLINEs, POLYLINEs, ELLIPSEs and INSERTs of a small block, written by
// ezdxf). The files are written once into a temporary folder. Our import is timed from the file to the figures in a
// fresh drawing; ezdxf is timed inside Python around ezdxf.readfile only,
// reported as manual time, with the ratio to our import as a counter.
#include "document/VXDrawing.h"
#include "dxf/reader/DxfImport.h"
#include "platform/MemoryPolicy.h"
#include "platform/UiServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace {

std::string G(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }
std::string N(double v) { return std::to_string(v); }

std::string LinesFile(int count) {
    std::string s = G(0, "SECTION") + G(2, "ENTITIES");
    s.reserve(static_cast<std::size_t>(count) * 90);
    for (int i = 0; i < count; ++i) {
        const double y = (i % 1000) * 0.1, x = (i / 1000) * 1.0;
        s += G(0, "LINE") + G(8, "0") + G(10, N(x)) + G(20, N(y)) + G(30, "0.0") + G(11, N(x + 0.9)) +
             G(21, N(y + 0.05)) + G(31, "0.0");
    }
    return s + G(0, "ENDSEC") + G(0, "EOF");
}

// The mixed file is written by ezdxf at release 2000: the entities of later
// releases need the subclass markers and tables such a writer puts in.
const char* kMixedScript = R"(import math, sys, ezdxf
doc = ezdxf.new("R2000")
doc.layers.add("A", color=3)
block = doc.blocks.new(name="P")
block.add_line((0, 0), (1, 1))
block.add_circle((0, 0), 0.5)
msp = doc.modelspace()
for i in range(20000):
    x, y = (i % 100) * 2.0, (i // 100) * 2.0
    k = i % 8
    if k == 0: msp.add_line((x, y), (x + 1, y + 1), dxfattribs={"layer": "A"})
    elif k == 1: msp.add_circle((x, y), 0.7, dxfattribs={"layer": "A", "color": 1})
    elif k == 2: msp.add_arc((x, y), 0.8, 10, 200)
    elif k == 3: msp.add_text("T%d" % i, dxfattribs={"insert": (x, y), "height": 0.5})
    elif k == 4: msp.add_lwpolyline([(x, y, 0, 0, 0.4), (x + 1, y), (x + 1, y + 1)], format="xyseb", close=True, dxfattribs={"layer": "A"})
    elif k == 5: msp.add_polyline2d([(x + j * 0.3, y + (j % 2)) for j in range(4)])
    elif k == 6: msp.add_ellipse((x, y), major_axis=(0.8, 0.2), ratio=0.5, start_param=0, end_param=3.0)
    else: msp.add_blockref("P", (x, y), dxfattribs={"layer": "A", "rotation": 30})
doc.saveas(sys.argv[1])
)";

class TFiles {
public:
    static TFiles& Get() {
        static TFiles files;
        return files;
    }
    QString Path(const std::string& name) {
        if (!FPaths.count(name)) {
            const QString path = FDir.filePath(QString::fromStdString(name) + QStringLiteral(".dxf"));
            if (name == "lines100k") {
                const std::string text = LinesFile(100000);
                QFile file(path);
                if (file.open(QIODevice::WriteOnly)) file.write(text.data(), static_cast<qint64>(text.size()));
            } else {
                QProcess python;
                python.start(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral("-c"), QString::fromUtf8(kMixedScript), path});
                python.waitForFinished(600000);
            }
            FPaths[name] = path;
        }
        return FPaths[name];
    }
    std::map<std::string, double> Ours; // best seconds of our import per file

private:
    QTemporaryDir FDir;
    std::map<std::string, QString> FPaths;
};

void Import(benchmark::State& state, const std::string& name, std::size_t figures) {
    const QString path = TFiles::Get().Path(name);
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    double best = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = std::make_unique<TVXDrawing>();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const bool ok = DxfImport(*drawing, path, false, false);
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) * 1e-9);
        state.PauseTiming();
        if (!ok) state.SkipWithError("import failed");
        drawing.reset();
        state.ResumeTiming();
    }
    TFiles::Get().Ours[name] = best;
    state.counters["figures"] = static_cast<double>(figures);
}

void Ezdxf(benchmark::State& state, const std::string& name) {
    const QString path = TFiles::Get().Path(name);
    const QString script = QStringLiteral("import ezdxf,time,sys\nt=time.perf_counter()\nezdxf.readfile(sys.argv[1])\n"
                                          "print(time.perf_counter()-t)");
    double best = 1e9;
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
        if (!python.waitForFinished(600000) || python.exitCode() != 0) {
            static std::string error;
            error = "/usr/bin/python3 with ezdxf failed: " + python.readAllStandardError().right(300).toStdString();
            state.SkipWithError(error.c_str());
            break;
        }
        const double seconds = python.readAllStandardOutput().trimmed().toDouble();
        best = std::min(best, seconds);
        state.SetIterationTime(seconds);
    }
    const auto ours = TFiles::Get().Ours.find(name);
    if (ours != TFiles::Get().Ours.end() && ours->second > 0) state.counters["ezdxf_over_ours"] = best / ours->second;
}

void BM_DxfImportLines100k(benchmark::State& state) { Import(state, "lines100k", 100000); }
void BM_DxfImportMixed20k(benchmark::State& state) { Import(state, "mixed20k", 20000); }
void BM_EzdxfReadLines100k(benchmark::State& state) { Ezdxf(state, "lines100k"); }
void BM_EzdxfReadMixed20k(benchmark::State& state) { Ezdxf(state, "mixed20k"); }

BENCHMARK(BM_DxfImportLines100k)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DxfImportMixed20k)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EzdxfReadLines100k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_EzdxfReadMixed20k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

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
