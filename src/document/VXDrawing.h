#pragma once
// TVXDrawing: the drawing surface showing a drawing document. The document
// part (figures, layers, selection, undo, editing, files, output) is the
// document's; the surface shares its page settings and draw engine, paints
// its figures, marks the selection, blinks handles and publishes the
// selection's state on the state channels the command framework listens to.

#include "document/DrawingDocument.h"
#include "render/VXDrawBox.h"

#include <functional>
#include <vector>

class QTimer;

class TVXDrawing : public TDrawingDocument, public TVXDrawBox {
public:
    explicit TVXDrawing(QWidget* parent = nullptr);
    ~TVXDrawing() override;

    // Both the document and the surface answer these; the surface shows the document's.
    TVertZero VerticalZero() const override { return TDrawingDocument::VerticalZero(); }
    THorzZero HorizontalZero() const override { return TDrawingDocument::HorizontalZero(); }
    double WorkWidth() const override { return TDrawingDocument::WorkWidth(); }
    double WorkHeight() const override { return TDrawingDocument::WorkHeight(); }
    int LayerCount() const override { return TDrawingDocument::LayerCount(); }
    TRulerSystem RulerSystem() const override { return TDrawingDocument::RulerSystem(); }
    void SetWorkWidth(double value) override { TVXDrawBox::SetWorkWidth(value); }
    void SetWorkHeight(double value) override { TVXDrawBox::SetWorkHeight(value); }
    int ActiveLayer() const override { return TVXDrawBox::ActiveLayer(); }
    void SetActiveLayer(int value) override { TVXDrawBox::SetActiveLayer(value); }
    void ApplySurfaceSetting(const TDocumentItem& item) override;
    bool Updated() const override { return TDrawingDocument::Updated(); }
    void SetUpdated(bool value) override { TDrawingDocument::SetUpdated(value); }

    // --- painting ---
    void Draw();
    void DrawFigures(bool rangeCheck);
    void DrawSelectedFigures();
    void DrawSelectionPoints();
    void DrawFigureGuides();
    void ReDrawSelection() override;
    void RedrawHandles() override;
    void Refresh() override;
    void ManualRefresh();
    void FreeAllRegions() override;

    // --- blinking control points ---
    // Made when first asked for (400 ms): most drawings never blink.
    QTimer* BlinkTimer();
    void SetHandleBlinking(TModPoint* handle, bool blinking);
    // One timer period: toggles the blinking handles and redraws them.
    void BlinkTick();

    // Shows the print preview the program installed (nothing without one).
    void PrintPreview();
    static void SetPrintPreviewHandler(std::function<void(TVXDrawing& drawing)> handler);

    std::function<void(TVXDrawing* sender)> OnSurfacePaint;

protected:
    void PaintDocument() override;
    void AfterPaint() override;
    void PaintPutOff() override;
    void ZeroChanged() override;
    // The surface's hooks into the document: the zoom keeps the selection (or
    // the drawing, or the page) in view; the detail window and the 3-D view
    // draw the figures; rulers label world units at the map scale.
    TDoubleRect ZoomFocusRect() const override;
    void DrawViewFigures() override;
    bool RulerWorldMode() const override { return RulerMode() == TRulerMode::rmWorld; }
    int RulerMapScale() const override { return MapScale(); }

    // The document's hooks.
    void RefreshHandlesOf(const std::vector<TFigure*>& figures) override;
    void PublishSelectionState() override;
    void PublishChannel(int channel, int value) override;
    void PublishChannelNumber(int channel, double value) override;
    void WithViewCanvas(const std::function<void(bool active)>& work) override;
    void HandleRemoved(TModPoint* handle) override;
    void BeforeHitTest() override { EnsurePainted(); }
    void EngineBackToView() override { InstallPageMapping(); }
    void NotifySelectionChange() override;

private:
    void CreateChannels();
    TEventEngine* Channel(int id) const { return FindEventEngine(id); }
    TDoubleRect VisibleWorldRect() const;
    // Working bitmap := background copy.
    void RestoreBackground();

    QTimer* FBlinkTimer = nullptr;
    std::vector<TModPoint*> FBlinkingHandles;
    bool FBlinkRepaint = false;
};
