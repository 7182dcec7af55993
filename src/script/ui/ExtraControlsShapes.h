#pragma once
// Shapes and bevels of scripts: controls that only paint themselves.

#include "script/ui/ScriptControl.h"

#include <QWidget>
#include <cstdint>

// The widget of a shape: a rectangle, square, rounded rectangle or square,
// ellipse or circle drawn with a pen and filled with a brush.
class TExtraShapeWidget : public QWidget {
public:
    TExtraShapeWidget();

    // stRectangle 0 … stCircle 5.
    std::int32_t Shape = 0;
    std::int32_t BrushColor = 0xFFFFFF;
    // bsSolid 0, bsClear 1, bsHorizontal 2 … bsDiagCross 7.
    std::int32_t BrushStyle = 0;
    std::int32_t PenColor = 0;
    // psSolid 0 … psDashDotDot 4, psClear 5.
    std::int32_t PenStyle = 0;
    std::int32_t PenWidth = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TScriptShape : public TScriptControl {
public:
    TScriptShape();
    TExtraShapeWidget& Shape() const;

    // Setters check the value and repaint.
    void SetShape(std::int32_t shape);
    void SetBrushColor(std::int32_t color);
    void SetBrushStyle(std::int32_t style);
    void SetPenColor(std::int32_t color);
    void SetPenStyle(std::int32_t style);
    void SetPenWidth(std::int32_t width);
};

// The widget of a bevel: a box, frame or single edge, lowered or raised.
class TExtraBevelWidget : public QWidget {
public:
    TExtraBevelWidget();

    // bsBox 0, bsFrame 1, bsTopLine 2, bsBottomLine 3, bsLeftLine 4, bsRightLine 5.
    std::int32_t Shape = 0;
    // bsLowered 0, bsRaised 1.
    std::int32_t Style = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TScriptBevel : public TScriptControl {
public:
    TScriptBevel();
    TExtraBevelWidget& Bevel() const;
    void SetShape(std::int32_t shape);
    void SetStyle(std::int32_t style);
};
