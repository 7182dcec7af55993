/*
 * Turns the world corners of a four-cornered content figure into the device box the rich-text
 * renderer draws in, and orders the corners of a rubber rectangle so that new boxes start upright.
 */
#include "model/pictures/BoxFrame.h"

#include "model/figures/DrawObjects.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/FigureEngine.h"

#include <algorithm>
#include <cmath>

std::optional<TRichTextBox> DeviceBox(const TFigureEngine& engine, const TDoublePoint& p1, const TDoublePoint& p2,
                                      const TDoublePoint& p4, double marginWorld) {
    const TDoublePoint d1 = engine.ToDevice(p1);
    const TDoublePoint d2 = engine.ToDevice(p2);
    const TDoublePoint d4 = engine.ToDevice(p4);
    // Side lengths are measured in device units; a side shorter than one unit, NaN or infinite
    // gives no box, and !(width >= 1) also catches NaN.
    const double width = std::hypot(d2.X - d1.X, d2.Y - d1.Y);
    const double height = std::hypot(d4.X - d1.X, d4.Y - d1.Y);
    if (!(width >= 1) || !(height >= 1) || !std::isfinite(width) || !std::isfinite(height)) return std::nullopt;
    TRichTextBox box;
    box.Origin = QPointF(d1.X, d1.Y);
    // Unit vectors along the top and left edges: P1 (0, 0) and P2 (30, 40) give width 50 and AxisX
    // (0.6, 0.8).
    box.AxisX = QPointF((d2.X - d1.X) / width, (d2.Y - d1.Y) / width);
    box.AxisY = QPointF((d4.X - d1.X) / height, (d4.Y - d1.Y) / height);
    box.Width = width;
    box.Height = height;
    box.Scale = engine.LengthToDevice(25.4 / RichText::kTwipsPerInch);
    box.Margin = engine.LengthToDevice(marginWorld);
    if (!(box.Scale > 0) || !std::isfinite(box.Scale)) return std::nullopt;
    return box;
}

void UprightCorners(double x1, double y1, double x2, double y2, bool yDown, TDoublePoint corners[4]) {
    const double left = std::min(x1, x2);
    const double right = std::max(x1, x2);
    // With yDown the smaller Y is the top; otherwise the larger one is.
    const double top = yDown ? std::min(y1, y2) : std::max(y1, y2);
    const double bottom = yDown ? std::max(y1, y2) : std::min(y1, y2);
    corners[0] = DoublePoint(left, top);
    corners[1] = DoublePoint(right, top);
    corners[2] = DoublePoint(right, bottom);
    corners[3] = DoublePoint(left, bottom);
}

void MakeBoxUpright(TFigure& box, const TFigureDocument* document, const TFigure& rubber) {
    const TDoublePoint a = rubber.GetPoint(1);
    const TDoublePoint b = rubber.GetPoint(3);
    TDoublePoint corners[4];
    UprightCorners(a.X, a.Y, b.X, b.Y, document && document->VerticalZero() == TVertZero::vzTop, corners);
    for (int i = 0; i < 4; ++i)
        box.SetPoint(i + 1, corners[i]);
    // The original points are made to match the new corners.
    box.FOrgPoints = box.FPoints;
}
