// Fuzz target: arbitrary bytes read as a layout file ("German.dat") into an
// interface that already holds a small layout. Damage must raise EReadError
// and leave that layout untouched; a file that loaded must write back
// stably (save → load → save gives the same bytes).
#include "FuzzApplication.h"
#include "gui/CadInterface.h"
#include "platform/Stream.h"

#include <cstdlib>

namespace {

std::vector<std::uint8_t> Save(const TCadInterface& cad) {
    TMemoryStream stream;
    cad.SaveToStream(stream);
    return stream.Data();
}

// What the interface holds before the input is read.
void BuildBefore(TCadInterface& cad) {
    cad.Categories = {QStringLiteral("Datei")};
    auto* list = cad.New<TCommandList>(QStringLiteral("Datei"), 99, QImage(), 0);
    cad.AddToList(list, cad.NewCommand(QStringLiteral("Neu"), 1, QImage(), 0), false);
    cad.AddToolbarDef(QStringLiteral("Hauptmenü"))->IsMenu = true;
    cad.AddToToolbar(0, list, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QApplication& app = FuzzApplication("fuzz_layout_file");
    (void)app;
    TCadInterface cad;
    BuildBefore(cad);
    static const std::vector<std::uint8_t> before = [] {
        TCadInterface empty;
        BuildBefore(empty);
        return Save(empty);
    }();
    try {
        TMemoryStream stream(data, size);
        cad.LoadFromStream(stream);
    } catch (const EReadError&) {
        if (Save(cad) != before) std::abort();
        return 0;
    }
    std::vector<std::uint8_t> first;
    try {
        first = Save(cad);
    } catch (const EWriteError&) {
        return 0; // a picture too large to store again
    }
    TCadInterface again;
    TMemoryStream stream(first);
    again.LoadFromStream(stream);
    if (Save(again) != first) std::abort();
    return 0;
}
