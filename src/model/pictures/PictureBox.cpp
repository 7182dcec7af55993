#include "model/pictures/PictureBox.h"

#include "model/figures/DrawObjects.h"
#include "model/figures/FigureConstants.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/Layer.h"
#include "model/geometry/Geometry.h"

using namespace FigureValues;

void SetPictureBox(TFigure& picture, double x, double y, double width, double height) {
    picture.SetPoint(1, DoublePoint(x, y));
    picture.SetPoint(2, DoublePoint(x + width, y));
    picture.SetPoint(3, DoublePoint(x + width, y - height));
    picture.SetPoint(4, DoublePoint(x, y - height));
    picture.FPointCount = 4;
    picture.FOrgPoints = picture.FPoints;
    picture.FreeRegion();
}

void PlacePictureBox(TFigure& picture, const TFigureDocument* document, double x, double y, double width,
                     double height) {
    if (document && document->HorizontalZero() == THorzZero::vzRight) width = -width;
    if (document && document->VerticalZero() == TVertZero::vzTop) height = -height;
    SetPictureBox(picture, x, y, width, height);
}

void DrawPictureBox(TFigure& picture, TFigureEngine& engine, bool grayed) {
    const bool persistent = picture.FPersistent;
    const TColor colour = grayed ? TLayer::kGrayColor : (persistent ? 0 : kRubberGreen);
    engine.SetPenMode(persistent ? TPenMode::pmCopy : TPenMode::pmXor);
    engine.SetPen(colour, 1, persistent ? TPenStyle::psSolid : TPenStyle::psDash);
    const TDoublePoint c[4] = {picture.GetPoint(1), picture.GetPoint(2), picture.GetPoint(3), picture.GetPoint(4)};
    for (int i = 0; i < 4; ++i) engine.DrawLine(c[i], c[(i + 1) % 4]);
    if (persistent && grayed) {
        engine.DrawLine(c[0], c[2]);
        engine.DrawLine(c[1], c[3]);
    }
}
