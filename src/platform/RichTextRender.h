#pragma once
// Draws a QTextDocument into a box on any canvas: the document is laid out
// in twips (1/1440 inch) to the width of the box and every run of text is
// put on the canvas with SetFont and TextOut under a world transform that
// places, turns and scales the twip frame onto the box. Nothing of the
// canvas backend is assumed beyond the TCanvas interface.

#include "platform/Canvas.h"

#include <QPointF>
#include <optional>

class QTextDocument;

// A box in device pixels: its top-left corner as the text sees it and the
// unit directions of its top edge (along the lines) and of its left edge
// (down the lines). The directions need not be at right angles to each
// other's usual sense: a mirrored box mirrors the text.
struct TRichTextBox {
    QPointF Origin;
    QPointF AxisX{1, 0};
    QPointF AxisY{0, 1};
    double Width = 0;
    double Height = 0;
    // Device pixels per twip.
    double Scale = 0;
    // Space kept free inside the box on every side, in device pixels.
    double Margin = 0;
};

struct TRichTextOptions {
    // Every text and background in this colour (a grayed layer).
    std::optional<TColor> Color;
    // Cut the text at the box.
    bool Clip = true;
    // Moves the text down the box by this many twips (centring).
    double OffsetY = 0;
};

namespace RichText {

// The twips per inch the documents are laid out in.
constexpr double kTwipsPerInch = 1440.0;

// Lays the document out at the given width in twips (no margin of its own)
// and returns the height of its content in twips.
double Layout(QTextDocument& document, double widthTwips);

void Draw(TCanvas& canvas, QTextDocument& document, const TRichTextBox& box, const TRichTextOptions& options = {});

} // namespace RichText
