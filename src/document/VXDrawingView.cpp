// What the surface asks of the document for zooming and the extra views.
#include "document/VXDrawing.h"

namespace {
std::function<void(TVXDrawing&)>& PreviewHandler() {
    static std::function<void(TVXDrawing&)> handler;
    return handler;
}
} // namespace

TDoubleRect TVXDrawing::ZoomFocusRect() const {
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    // Focus order: the selection's bounds, then the whole drawing's, then the surface's own
    // default. The bounds calls take max before min.
    if (!FSelection.empty() && GetSelectionBoundS(maxX, maxY, minX, minY)) return {minX, minY, maxX, maxY};
    if (GetDrawingBounds(maxX, maxY, minX, minY)) return {minX, minY, maxX, maxY};
    return TVXDrawBox::ZoomFocusRect();
}

// The detail and 3-D views draw every figure, without the visible-range check.
void TVXDrawing::DrawViewFigures() { DrawFigures(false); }

void TVXDrawing::ZeroChanged() {
    KeepLayerCopiesCurrent();
    TVXDrawBox::ZeroChanged();
}

// --- preview ---

void TVXDrawing::PrintPreview() {
    // Without an installed handler, nothing happens.
    if (const auto& handler = PreviewHandler()) handler(*this);
}

void TVXDrawing::SetPrintPreviewHandler(std::function<void(TVXDrawing& drawing)> handler) {
    PreviewHandler() = std::move(handler);
}
