// The surface's part of the paint: the document's figures into the working
// bitmap, the background copy, the selection marks, the figures' extras and
// the blinking handles.
#include "document/VXDrawing.h"

#include "document/LayerState.h"

#include "model/figures/FigureEngine.h"
#include "model/geometry/Geometry.h"
#include "platform/QtCanvas.h"
#include "render/ScreenMapping.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>

// Order of a full paint: the figures go into the working bitmap, and that bitmap is saved as the
// background copy before the selection and guides are drawn on top. ReDrawSelection and
// RedrawHandles rely on this to get back a picture holding the figures alone.
void TVXDrawing::PaintDocument() {
    TBusyGuard guard(*this);
    Draw();
    BackgroundBitmap() = WorkBitmap().copy();
    RefreshSelection();
    DrawFigureGuides();
}

// When the paint is put off, only the selection is refreshed.
void TVXDrawing::PaintPutOff() {
    RefreshSelection();
}

void TVXDrawing::AfterPaint() {
    Fire(OnSurfacePaint, this);
}

void TVXDrawing::Draw() {
    TCanvasScope canvas(*this);
    if (!canvas.Active()) return;
    DrawFigures(FRangeCheck);
}

TDoubleRect TVXDrawing::VisibleWorldRect() const {
    const TDoublePoint a = DrawEngine().ToWorld(0, 0);
    const TDoublePoint b = DrawEngine().ToWorld(SurfaceWidth(), SurfaceHeight());
    return RectOfPoints(a, b);
}

void TVXDrawing::DrawFigures(bool rangeCheck) {
    TCanvasScope canvas(*this);
    if (!canvas.Active()) return;
    TBusyGuard guard(*this);
    const TDoubleRect visible = VisibleWorldRect();
    // The loop walks a snapshot of the pointers. Each figure is checked with StillOwned, against
    // the removal count taken before the loop, before it is drawn.
    std::vector<TFigure*> figures;
    for (const auto& figure : FFigures)
        figures.push_back(figure.get());
    const std::uint64_t removals = FRemovals;
    for (TFigure* figure : figures) {
        if (!StillOwned(figure, removals) || OnHiddenLayer(figure)) continue;
        // With rangeCheck set, figures whose bounds miss the visible rectangle are skipped.
        // DrawViewFigures passes false and draws them all.
        if (rangeCheck && !RectsOverlap(visible, figure->GetBoundsRect())) continue;
        DrawFigure(*figure, DrawEngine(), OnGrayedLayer(figure));
    }
}

void TVXDrawing::DrawSelectedFigures() {
    TCanvasScope canvas(*this);
    if (!canvas.Active()) return;
    TBusyGuard guard(*this);
    const std::vector<TFigure*> figures = SelectedFigures();
    const std::uint64_t removals = FRemovals;
    for (TFigure* figure : figures) {
        if (!StillOwned(figure, removals) || OnHiddenLayer(figure)) continue;
        DrawFigure(*figure, DrawEngine(), OnGrayedLayer(figure));
    }
}

void TVXDrawing::DrawSelectionPoints() {
    TCanvasScope canvas(*this);
    if (!canvas.Active()) return;
    for (TFigure* figure : SelectedFigures())
        if (!OnHiddenLayer(figure)) figure->MapHandles(DrawEngine(), false);
}

void TVXDrawing::DrawFigureGuides() {
    // Extras are drawn only while figure guides are on, for each figure on a visible layer,
    // selected or not.
    if (!FFigureGuides) return;
    TCanvasScope canvas(*this);
    if (!canvas.Active()) return;
    for (const auto& figure : FFigures)
        if (!OnHiddenLayer(figure.get())) figure->DrawExtras(DrawEngine());
}

void TVXDrawing::RestoreBackground() {
    if (PaintPending()) return; // the owed paint draws everything anew
    const QImage& background = BackgroundBitmap();
    QImage& work = WorkBitmap();
    if (background.isNull()) return;
    // A copy row by row needs the same size and format. Failing that, the bitmap is replaced only
    // when no canvas is set on the engine, and is left as it is when one is.
    if (background.size() == work.size() && background.format() == work.format()) {
        // In place: a painter may be open on the working bitmap.
        for (int y = 0; y < work.height(); ++y)
            std::memcpy(work.scanLine(y), background.constScanLine(y),
                        static_cast<std::size_t>(work.bytesPerLine()));
    } else if (!DrawEngine().Canvas()) {
        work = background.copy();
    }
}

void TVXDrawing::ReDrawSelection() {
    RestoreBackground();
    RefreshSelection();
    DrawFigureGuides();
    ShowWorkBitmap();
}

void TVXDrawing::RedrawHandles() {
    RestoreBackground();
    DrawSelectionPoints();
    DrawFigureGuides();
    ShowWorkBitmap();
    // Unlike ReDrawSelection, this also reports a selection change.
    SelectionChanged();
}

void TVXDrawing::Refresh() {
    // A bulk change (Locked) skips the paint and with it the rebuilding of the
    // selection list: that waits until the list is needed or painting resumes.
    if (PaintingEnabled())
        FullPaint();
    else
        FSelectionStale = true;
    SelectionChanged();
}

void TVXDrawing::ManualRefresh() {
    // Unlike Refresh, this neither checks PaintingEnabled nor reports a selection change.
    FullPaint();
}

void TVXDrawing::FreeAllRegions() {
    FreeFigureRegions();
}

void TVXDrawing::SetHandleBlinking(TModPoint* handle, bool blinking) {
    if (!handle) return;
    const bool known =
        std::find(FBlinkingHandles.begin(), FBlinkingHandles.end(), handle) != FBlinkingHandles.end();
    if (blinking && !known) {
        // The handle is added only if it is among the document's control points, once for each
        // match.
        for (int i = 0; i < FModPoints.Count(); ++i)
            if (FModPoints.At(i) == handle) FBlinkingHandles.push_back(handle);
    } else if (!blinking && known) {
        std::erase(FBlinkingHandles, handle);
        // A handle that stops blinking is left visible, whatever phase it was in.
        handle->Visible = true;
    }
}

void TVXDrawing::BlinkTick() {
    for (TModPoint* handle : FBlinkingHandles)
        handle->Visible = !handle->Visible;
    // The flag marks this redraw as a blink, so NotifySelectionChange ignores what it reports.
    FBlinkRepaint = true;
    RedrawHandles();
    FBlinkRepaint = false;
}

void TVXDrawing::NotifySelectionChange() {
    // A blink repaint changes no selection.
    if (FBlinkRepaint) return;
    // Painting is suspended around the document's notification, so nothing it triggers is painted
    // until it returns.
    SuspendPainting();
    TDrawingDocument::NotifySelectionChange();
    ResumePainting();
}
