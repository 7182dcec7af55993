// Pictures of the selection for other programs: a metafile at the base
// factor and a bitmap at 80 dots per inch, each the size of the selection's
// rectangle with the selection starting at the picture's top-left corner.
#include "document/DrawingDocument.h"

#include "metafile/Metafile.h"
#include "metafile/MetafileRecorder.h"
#include "platform/QtCanvas.h"
#include "render/ScreenMapping.h"

#include <cmath>
#include <limits>

namespace {

// Larger pictures are not drawn: the sizes must stay well inside int.
constexpr double kMaxPictureUnits = 1e8;
// The bitmap's limit: 128 MB of pixels, some three times an A0 sheet at 80 dpi.
constexpr std::int64_t kMaxBitmapPixels = 32'000'000;

} // namespace

std::optional<TDrawingDocument::TSelectionFrame> TDrawingDocument::SelectionFrame(double scale) const {
    // The selection rectangle of the figures marked selected (the selection
    // list may not have caught up with a figure selected as it was made).
    const std::vector<TFigure*> selected = SelectedFigures();
    if (selected.empty()) return std::nullopt;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    double minX = std::numeric_limits<double>::max(), minY = minX;
    for (const TFigure* figure : selected)
        figure->UnionBounds(maxX, maxY, minX, minY);
    const double width = scale * (maxX - minX);
    const double height = scale * (maxY - minY);
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0 ||
        width > kMaxPictureUnits || height > kMaxPictureUnits)
        return std::nullopt;
    // The corner that maps to the smallest device coordinates, after the zero corners flip the axes.
    const double left = HorizontalZero() == THorzZero::vzRight ? WorkWidth() - maxX : minX;
    const double top = VerticalZero() == TVertZero::vzBottom ? WorkHeight() - maxY : minY;
    TSelectionFrame frame;
    frame.Width = static_cast<int>(std::nearbyint(width)) + 1;
    frame.Height = static_cast<int>(std::nearbyint(height)) + 1;
    frame.Dx = -scale * left;
    frame.Dy = -scale * top;
    return frame;
}

TMetafile TDrawingDocument::SelectionAsMetaFile() {
    constexpr double scale = TScreenMapping::BaseFactor;
    const std::optional<TSelectionFrame> frame = SelectionFrame(scale);
    if (!frame) return {};
    // A reference device of S pixels per millimetre gives the frame the selection's size.
    TMetafileRecorder recorder(frame->Width, frame->Height, scale * 25.4);
    const std::vector<TFigure*> figures = SelectedFigures();
    DrawPass(recorder, OutputMapping(scale, frame->Dx, frame->Dy), &figures);
    return recorder.Finish();
}

QImage TDrawingDocument::SelectionAsBitmap() {
    const std::optional<TSelectionFrame> frame = SelectionFrame(kSelectionBitmapScale);
    if (!frame || static_cast<std::int64_t>(frame->Width) * frame->Height > kMaxBitmapPixels)
        return {};
    QImage image(frame->Width, frame->Height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    image.fill(Qt::white);
    const int dotsPerMetre = static_cast<int>(std::nearbyint(kSelectionBitmapScale * 1000.0));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    {
        TQtCanvas canvas(&image);
        const std::vector<TFigure*> figures = SelectedFigures();
        DrawPass(canvas, OutputMapping(kSelectionBitmapScale, frame->Dx, frame->Dy), &figures);
    }
    return image;
}
