// Fuzz target: arbitrary bytes imported as a DXF file into a fresh drawing.
// An import either adds nothing (no figure, no layer, no undo step) or adds
// groups with finite bounds that one undo takes back and one redo brings
// again. The entity warnings are answered "OK" for inputs of even length and
// "Cancel" for the others, so both ways are taken.
#include "FuzzApplication.h"
#include "document/DrawingDocument.h"
#include "dxf/reader/DxfImport.h"
#include "platform/UiServices.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QGuiApplication& app = FuzzGuiApplication("fuzz_dxf_reader");
    (void)app;
    TScriptedUiServices ui;
    const bool goOn = size % 2 == 0;
    for (int i = 0; i < 64; ++i) ui.Answer(goOn ? TAnswer::Yes : TAnswer::No);
    TUiServicesScope scope(ui);
    TDrawingDocument drawing;
    const int layers = drawing.LayerCount();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool imported = DxfImportBytes(drawing, bytes, size % 3 == 0, size % 5 == 0);
    if (!imported) {
        if (drawing.FigureCount() != 0 || drawing.UndoStepCount() != 0 || drawing.LayerCount() != layers)
            std::abort();
        return 0;
    }
    const int figures = drawing.FigureCount();
    if (figures < 1 || !drawing.Updated()) std::abort();
    for (int i = 0; i < figures; ++i) {
        double maxX = 0, maxY = 0, minX = 0, minY = 0;
        drawing.GetFigure(i)->GetBounds(maxX, maxY, minX, minY);
        if (!std::isfinite(minX + maxX + minY + maxY)) std::abort();
    }
    drawing.UnDo();
    if (drawing.FigureCount() != 0 || drawing.CanUndo()) std::abort();
    drawing.ReDo();
    if (drawing.FigureCount() != figures) std::abort();
    return 0;
}
