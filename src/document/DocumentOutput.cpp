// The document drawn onto canvases that are not the screen: page pictures,
// metafiles, printers.
#include "document/DrawingDocument.h"

#include "document/LayerState.h"

#include "model/figures/FigureEngine.h"
#include "platform/QtCanvas.h"
#include "render/ScreenMapping.h"

#include <algorithm>
#include <cmath>

// The document is drawn onto canvases other than the screen by borrowing its shared draw engine.
// DrawPass is the common path: a TOutputPassScope puts back the engine's canvas, region skipping
// and view mapping when it ends, and cached figure regions are freed before drawing and again
// afterwards because they are measured in the mapping's device units. Figures are drawn from a
// snapshot of the list in list order. RenderPageImage and DrawToCanvas only choose the mapping and
// the target.
QImage TDrawingDocument::RenderPageImage(double pixelsPerMm) {
    // The pixel size is rounded and at least 1; a 210 mm page at 0.4 pixels per millimetre is 84
    // pixels wide.
    const int width = std::max(1, static_cast<int>(std::nearbyint(WorkWidth() * pixelsPerMm)));
    const int height = std::max(1, static_cast<int>(std::nearbyint(WorkHeight() * pixelsPerMm)));
    QImage image(width, height, QImage::Format_RGB32);
    const TColor page = FSurface.PageColor;
    // The colour is packed with red in the lowest byte, then green, then blue.
    image.fill(QColor(page & 0xFF, (page >> 8) & 0xFF, (page >> 16) & 0xFF));

    TQtCanvas canvas(&image);
    DrawPass(canvas, OutputMapping(pixelsPerMm));
    return image;
}

TOutputMapping TDrawingDocument::OutputMapping(double scale, double dx, double dy) const {
    TOutputMapping mapping;
    mapping.Scale = scale;
    mapping.DeviceX = dx;
    mapping.DeviceY = dy;
    mapping.WorkWidth = WorkWidth();
    mapping.WorkHeight = WorkHeight();
    mapping.VerticalZero = VerticalZero();
    mapping.HorizontalZero = HorizontalZero();
    return mapping;
}

void TDrawingDocument::DrawPass(TCanvas& canvas, const TOutputMapping& mapping, const std::vector<TFigure*>* only) {
    TVXDrawEngine& engine = DocumentEngine();
    const TOutputPassScope pass(*this);
    FreeFigureRegions();
    mapping.InstallInto(engine);
    engine.SetCanvas(&canvas);
    engine.SetSkipRegions(true); // the output is not hit-tested
    TBusyGuard guard(*this);
    std::vector<TFigure*> figures;
    if (only) {
        figures = *only;
    } else {
        figures.reserve(FFigures.size());
        for (const auto& figure : FFigures) figures.push_back(figure.get());
    }
    // The removal counter is read before drawing; StillOwned uses it to skip figures removed while
    // the pass runs.
    const std::uint64_t removals = FRemovals;
    for (TFigure* figure : figures) {
        if (!StillOwned(figure, removals) || OnHiddenLayer(figure)) continue;
        DrawFigure(*figure, engine, OnGrayedLayer(figure));
    }
    engine.SetCanvas(nullptr); // before the canvas's painter ends
}

void TDrawingDocument::DrawToCanvas(TCanvas& canvas, double dx, double zoom, double dy) {
    // The screen's base factor times the zoom gives the device units per millimetre.
    DrawPass(canvas, OutputMapping(TScreenMapping::BaseFactor * zoom, dx, dy));
}

void TDrawingDocument::DrawFigure(TFigure& figure, TFigureEngine& engine, bool grayed) {
    // Dimensions are drawn after the figure, so they lie on top of it.
    figure.Draw(engine, grayed);
    figure.DrawDimensions(engine, grayed);
}


TDrawingDocument::TOutputPassScope::~TOutputPassScope() {
    FDrawing.DocumentEngine().SetSkipRegions(false);
    FDrawing.DocumentEngine().SetCanvas(FCanvas);
    FDrawing.FreeFigureRegions();
    FDrawing.EngineBackToView();
}

void TDrawingDocument::FreeFigureRegions() {
    // The mapping moved, not the figures: extents cached in world units stay.
    TRegionResetScope mappingOnly;
    // Every figure drops its region, because regions belong to the mapping that was just replaced.
    for (const auto& figure : FFigures)
        figure->FreeRegion();
}
