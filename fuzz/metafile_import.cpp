// Fuzz target: arbitrary bytes read as a metafile and imported into a fresh
// drawing. An import either adds one group that sits centred on the page and
// that one undo takes back and one redo brings again, or it adds nothing and
// records no step.
#include "FuzzApplication.h"
#include "document/DrawingDocument.h"
#include "metafile/Metafile.h"
#include "platform/UiServices.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QGuiApplication& app = FuzzGuiApplication("fuzz_metafile_import");
    (void)app;
    TMetafile metafile;
    if (!metafile.LoadFromBytes(std::vector<std::uint8_t>(data, data + size))) return 0;
    // Refusals are message boxes; they are only recorded here.
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    TDrawingDocument drawing;
    TFigure* group = drawing.ImportWMF(0, metafile, true);
    if (!group) {
        if (drawing.FigureCount() != 0 || drawing.UndoStepCount() != 0) std::abort();
        return 0;
    }
    if (drawing.FigureCount() != 1 || drawing.GetFigure(0) != group || !ui.Messages().empty()) std::abort();
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    group->GetBounds(maxX, maxY, minX, minY);
    if (!std::isfinite(minX + maxX + minY + maxY)) std::abort();
    if (std::abs((minX + maxX) / 2 - drawing.WorkWidth() / 2) > 1e-6 * (1 + std::abs(maxX - minX))) std::abort();
    drawing.UnDo();
    if (drawing.FigureCount() != 0 || drawing.CanUndo()) std::abort();
    drawing.ReDo();
    if (drawing.FigureCount() != 1 || drawing.GetFigure(0) != group) std::abort();
    return 0;
}
