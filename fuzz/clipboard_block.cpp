// Fuzz target: arbitrary bytes offered as the private figure block and
// pasted into a fresh drawing. Only whole records may become figures; what
// was pasted must copy back stably (copy → paste elsewhere → copy gives the
// same block), and undoing the paste must leave the drawing empty.
#include "FuzzApplication.h"
#include "document/ClipboardBlock.h"
#include "document/DrawingDocument.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QGuiApplication& app = FuzzGuiApplication("fuzz_clipboard_block");
    (void)app;
    const std::span<const std::uint8_t> block(data, size);
    const ClipboardBlock::TDecodedBlock decoded = ClipboardBlock::Decode(block);
    TDrawingDocument drawing;
    const int pasted = drawing.PasteFigureBlock(block, -1);
    if (pasted < 0 || static_cast<std::size_t>(pasted) > decoded.Records.size()) std::abort();
    if (drawing.FigureCount() != pasted || drawing.SelectedCount() != pasted) std::abort();
    if (pasted == 0) return 0;

    const std::vector<std::uint8_t> first = drawing.SelectionFigureBlock();
    TDrawingDocument again;
    if (again.PasteFigureBlock(first, -1) != pasted) std::abort();
    if (again.SelectionFigureBlock() != first) std::abort();

    drawing.UnDo();
    if (drawing.FigureCount() != 0) std::abort();
    return 0;
}
