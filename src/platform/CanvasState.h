#pragma once
// The state every canvas keeps for its caller: pen, brush, font, pen mode,
// character spacing, background mode and colour, pen position and world
// transform, with the accessors the canvas interface asks for. Canvases that
// must react to a change (a recorder writing records) override the setter.

#include "platform/Canvas.h"

#include <QPoint>

struct TCanvasState {
    TPenSpec Pen;
    TBrushSpec Brush;
    TFontSpec Font;
    TPenMode Mode = TPenMode::pmCopy;
    int CharExtra = 0;
    bool Transparent = true;
    TColor Background = 0xFFFFFF;
    QPoint Position;
    TXForm World;
};

class TStatefulCanvas : public TCanvas {
public:
    void SetPen(const TPenSpec& pen) override { FState.Pen = pen; }
    TPenSpec Pen() const override { return FState.Pen; }
    void SetBrush(const TBrushSpec& brush) override { FState.Brush = brush; }
    TBrushSpec Brush() const override { return FState.Brush; }
    void SetFont(const TFontSpec& font) override { FState.Font = font; }
    TFontSpec Font() const override { return FState.Font; }
    void SetPenMode(TPenMode mode) override { FState.Mode = mode; }
    TPenMode PenMode() const override { return FState.Mode; }
    void SetTextCharacterExtra(int pixels) override { FState.CharExtra = pixels; }
    int TextCharacterExtra() const override { return FState.CharExtra; }
    void SetBackgroundTransparent(bool transparent) override { FState.Transparent = transparent; }
    bool BackgroundTransparent() const override { return FState.Transparent; }
    void SetBackgroundColor(TColor color) override { FState.Background = color; }
    TColor BackgroundColor() const override { return FState.Background; }
    QPoint PenPosition() const override { return FState.Position; }
    TXForm WorldTransform() const override { return FState.World; }

protected:
    using TState = TCanvasState;
    TState FState;
};
