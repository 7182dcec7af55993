#pragma once
// The box of a four-cornered content figure on the device, as the rich-text
// renderer takes it: P1 is where the content's top-left goes, P2 lies along
// its top edge and P4 along its left edge.

#include "model/geometry/GeometryTypes.h"
#include "platform/RichTextRender.h"

#include <optional>

class TFigure;
class TFigureDocument;
class TFigureEngine;

// The device box of the corners P1, P2, P4; none when a side has no length.
std::optional<TRichTextBox> DeviceBox(const TFigureEngine& engine, const TDoublePoint& p1, const TDoublePoint& p2,
                                      const TDoublePoint& p4, double marginWorld);

// Corners of a box from two opposite rubber corners, ordered so that P1 is
// the upper left one on the page (upper means larger Y unless the drawing's
// vertical zero is at the top): new boxes never show their content mirrored.
void UprightCorners(double x1, double y1, double x2, double y2, bool yDown, TDoublePoint corners[4]);

// Gives a box committed from a rubber rectangle the upright corners of that
// rectangle (see UprightCorners).
void MakeBoxUpright(TFigure& box, const TFigureDocument* document, const TFigure& rubber);
