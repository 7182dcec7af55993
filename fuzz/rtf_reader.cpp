// Fuzz target: arbitrary bytes read as rich text. Whatever is read must be
// written as RTF that reads back cleanly with the same text, and the writer
// must give the same bytes for what it read back.
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdlib>

namespace {

QGuiApplication& Application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

QString Text(const QTextDocument& document) {
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) text += block.text() + '\n';
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QGuiApplication& app = Application();
    (void)app;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    QTextDocument first;
    Rtf::Read(input, first);
    // Never more characters than bytes read.
    if (static_cast<std::size_t>(first.characterCount()) > size + 1) std::abort();
    const std::string written = Rtf::Write(first);
    QTextDocument second;
    if (!Rtf::Read(written, second).Ok()) std::abort();
    if (Text(second) != Text(first)) std::abort();
    if (Rtf::Write(second) != written) std::abort();
    return 0;
}
