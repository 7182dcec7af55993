/*
 * Implements painting for the shape and bevel controls. The script setters check their ranges and
 * then call update(). paintEvent reads the stored numbers directly: the shape's brush and pen
 * styles are indexes into fixed tables, so the setters' range checks keep those indexes inside the
 * tables. The shape is drawn with antialiasing, and its outline is kept inside the control. A
 * bevel draws either a frame or one two-colour line using frame colours taken from the widget.
 */
#include "script/ui/ExtraControlsShapes.h"

#include "script/ui/ExtraControlsCommon.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace {

// Indexed by BrushStyle 0–7, so the order is the script's numbering.
const Qt::BrushStyle kExtraBrushStyles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                            Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern};
// Indexed by PenStyle 0–5; 5 is NoPen.
const Qt::PenStyle kExtraPenStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                        Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};

// Shape codes; 0 has no name and falls to the rectangle case.
constexpr std::int32_t kExtraStSquare = 1, kExtraStRoundRect = 2, kExtraStRoundSquare = 3,
                       kExtraStEllipse = 4, kExtraStCircle = 5;
// Bevel shapes; 0 falls to the default box case.
constexpr std::int32_t kExtraBevelFrame = 1, kExtraBevelTopLine = 2, kExtraBevelBottomLine = 3,
                       kExtraBevelLeftLine = 4, kExtraBevelRightLine = 5;
constexpr std::int32_t kExtraMaxPenWidth = 1000;

} // namespace

// --- shapes ---

TExtraShapeWidget::TExtraShapeWidget() {
    resize(65, 65);
}

void TExtraShapeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // NoPen gives width 0. Any other style is at least 1 pixel wide, so PenWidth 0 draws as 1.
    const int penWidth = PenStyle == 5 ? 0 : std::max(1, PenWidth);
    QPen pen(TScriptControl::QtColor(PenColor), penWidth, kExtraPenStyles[PenStyle]);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(QBrush(TScriptControl::QtColor(BrushColor), kExtraBrushStyles[BrushStyle]));
    // The outline lies inside the control: the pen's middle runs half a pen
    // width in from the edges, so with antialiasing on a pen of whole pixels
    // covers whole pixels.
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF area(rect());
    if (Shape == kExtraStSquare || Shape == kExtraStRoundSquare || Shape == kExtraStCircle) {
        // Square kinds use the largest centred square. For example, a 100 × 60 control gives a
        // side of 60 starting at x 20.
        const qreal side = std::min(area.width(), area.height());
        area = QRectF(area.left() + (area.width() - side) / 2, area.top() + (area.height() - side) / 2, side,
                      side);
    }
    const qreal half = penWidth / 2.0;
    // The outline is inset by half the pen width. For example, pen 4 on a 100 × 60 area leaves (2,
    // 2, 96, 56).
    area.adjust(half, half, -half, -half);
    // A pen too thick for the control draws nothing, for example pen 12 on a 10 × 10 shape.
    if (area.width() <= 0 || area.height() <= 0) return;
    switch (Shape) {
    case kExtraStRoundRect:
    case kExtraStRoundSquare: {
        // The corner radius is one eighth of the shorter side.
        const qreal radius = std::min(area.width(), area.height()) / 8;
        painter.drawRoundedRect(area, radius, radius);
        break;
    }
    case kExtraStEllipse:
    case kExtraStCircle:
        painter.drawEllipse(area);
        break;
    // Rectangle (0) and square (1).
    default:
        painter.drawRect(area);
        break;
    }
}

TScriptShape::TScriptShape() : TScriptControl("TSHAPE", new TExtraShapeWidget) {}

TExtraShapeWidget& TScriptShape::Shape() const {
    return ExtraControls::QtOf<TExtraShapeWidget>(*this);
}

void TScriptShape::SetShape(std::int32_t shape) {
    // Valid shapes are 0 to 5, rectangle to circle.
    Shape().Shape = ExtraControls::CheckRange(shape, 0, kExtraStCircle);
    Shape().update();
}

void TScriptShape::SetBrushColor(std::int32_t color) {
    Shape().BrushColor = color;
    Shape().update();
}

void TScriptShape::SetBrushStyle(std::int32_t style) {
    Shape().BrushStyle = ExtraControls::CheckRange(style, 0, 7);
    Shape().update();
}

void TScriptShape::SetPenColor(std::int32_t color) {
    Shape().PenColor = color;
    Shape().update();
}

void TScriptShape::SetPenStyle(std::int32_t style) {
    Shape().PenStyle = ExtraControls::CheckRange(style, 0, 5);
    Shape().update();
}

void TScriptShape::SetPenWidth(std::int32_t width) {
    // Width 0 draws as thin as 1, as the drawing's pens do.
    Shape().PenWidth = ExtraControls::CheckRange(width, 0, kExtraMaxPenWidth);
    Shape().update();
}

// --- bevels ---

TExtraBevelWidget::TExtraBevelWidget() {
    resize(50, 50);
}

void TExtraBevelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor light = ExtraControls::FrameLight(*this);
    const QColor dark = ExtraControls::FrameDark(*this);
    // Lowered: the shadow above and left, the light below and right.
    const QColor first = Style == 0 ? dark : light;
    const QColor second = Style == 0 ? light : dark;
    const int w = width(), h = height();
    switch (Shape) {
    case kExtraBevelFrame: {
        // Two frames one pixel apart: an etched line around the control.
        QRect outer(0, 0, w - 1, h - 1);
        ExtraControls::Frame3D(painter, outer, first, first, 1);
        QRect inner(1, 1, w - 1, h - 1);
        ExtraControls::Frame3D(painter, inner, second, second, 1);
        break;
    }
    case kExtraBevelTopLine:
        painter.fillRect(0, 0, w, 1, first);
        painter.fillRect(0, 1, w, 1, second);
        break;
    case kExtraBevelBottomLine:
        // The bottom line takes the last two rows, h−2 and h−1.
        painter.fillRect(0, h - 2, w, 1, first);
        painter.fillRect(0, h - 1, w, 1, second);
        break;
    case kExtraBevelLeftLine:
        painter.fillRect(0, 0, 1, h, first);
        painter.fillRect(1, 0, 1, h, second);
        break;
    case kExtraBevelRightLine:
        // The right line takes the last two columns, w−2 and w−1.
        painter.fillRect(w - 2, 0, 1, h, first);
        painter.fillRect(w - 1, 0, 1, h, second);
        break;
    default: {
        QRect box = rect();
        // Shape 0 is a single frame round the whole control, with the first colour and the second
        // colour passed in that order.
        ExtraControls::Frame3D(painter, box, first, second, 1);
        break;
    }
    }
}

TScriptBevel::TScriptBevel() : TScriptControl("TBEVEL", new TExtraBevelWidget) {}

TExtraBevelWidget& TScriptBevel::Bevel() const {
    return ExtraControls::QtOf<TExtraBevelWidget>(*this);
}

void TScriptBevel::SetShape(std::int32_t shape) {
    Bevel().Shape = ExtraControls::CheckRange(shape, 0, kExtraBevelRightLine);
    Bevel().update();
}

void TScriptBevel::SetStyle(std::int32_t style) {
    // Style 0 is lowered, 1 is raised.
    Bevel().Style = ExtraControls::CheckRange(style, 0, 1);
    Bevel().update();
}
