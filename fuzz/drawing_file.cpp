// Fuzz target: arbitrary bytes read as a drawing file into a fresh drawing.
// Whatever loads must leave the base layer, and a drawing that loaded must
// write back stably (save → load → save gives the same bytes).
#include "FuzzApplication.h"
#include "document/DrawingFile.h"
#include "document/DrawingDocument.h"

#include <cstdlib>

namespace {

std::vector<std::uint8_t> Save(TDrawingDocument& drawing) {
    drawing.SetSaveWithPreview(false);
    return DrawingFile::Encode(drawing).Bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QGuiApplication& app = FuzzGuiApplication("fuzz_drawing_file");
    (void)app;
    const std::vector<std::uint8_t> bytes(data, data + size);
    TDrawingDocument drawing;
    const DrawingFile::TLoadResult result = DrawingFile::Decode(drawing, bytes, TIniFile());
    if (drawing.LayerCount() < 1) std::abort();
    if (result == DrawingFile::TLoadResult::NotADrawing) return 0;
    const std::vector<std::uint8_t> first = Save(drawing);
    TDrawingDocument again;
    if (DrawingFile::Decode(again, first, TIniFile()) != DrawingFile::TLoadResult::Loaded) std::abort();
    if (Save(again) != first) std::abort();
    return 0;
}
