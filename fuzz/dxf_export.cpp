// Fuzz target: arbitrary bytes converted as metafile records into a DXF file.
// The file is always complete (its header first, EOF last), its group codes
// alternate with values, and no number in it is infinite or not a number.
#include "dxf/writer/DxfExportFile.h"

#include <QGuiApplication>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

QGuiApplication& Application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_dxf_export";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QGuiApplication& app = Application();
    (void)app;
    for (const bool hundredths : {true, false}) {
        Dxf::TDxDXFExport exporter;
        exporter.Hundredths = hundredths;
        exporter.ClipToFillOption = true;
        exporter.LineWeightFactor = 0.3;
        exporter.ConvertBytes({data, size});
        const std::string text = exporter.FileText();
        if (!text.starts_with("  0\nSECTION\n  2\nHEADER\n") || !text.ends_with("  0\nENDSEC\n  0\nEOF\n"))
            std::abort();
        std::size_t at = 0;
        bool codeLine = true;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            if (end == std::string::npos) std::abort();
            std::string_view line(text.data() + at, end - at);
            if (codeLine) {
                while (!line.empty() && line.front() == ' ')
                    line.remove_prefix(1);
                int code = 0;
                const auto res = std::from_chars(line.data(), line.data() + line.size(), code);
                if (res.ec != std::errc() || res.ptr != line.data() + line.size()) std::abort();
            } else if (line == "inf" || line == "-inf" || line == "nan" || line == "-nan") {
                std::abort();
            }
            codeLine = !codeLine;
            at = end + 1;
        }
        if (!codeLine) std::abort();
    }
    return 0;
}
