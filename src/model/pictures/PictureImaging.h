#pragma once
// Pixel work of picture figures in device space: the corner order for
// drawing, the free-corner distortion, the rotation of a picture into its
// turned box, and transparency by a key colour.

#include <QImage>
#include <QPoint>
#include <array>

using TDeviceCorners = std::array<QPoint, 4>;

// Corners reordered so that the first one is the upper left one: when P2
// lies left of P1 the pairs P1↔P2 and P4↔P3 are exchanged; then, when P4
// lies above P1, the pairs P1↔P4 and P2↔P3.
TDeviceCorners OrderCorners(TDeviceCorners corners);

// The picture distorted to the quadrilateral `corners` (relative to the
// top-left of its bounding box, whose size the result has) by forward
// mapping: every source pixel lands on the line between the points at
// t = row / (h − 1) along P1–P4 and P2–P3, at s = column / (w − 1). Target
// pixels that received nothing take the source pixel of their first mapped
// neighbour (above, left, upper left, below, right, lower right, upper right,
// lower left). A source smaller than the quadrilateral is first enlarged, so
// that a magnified picture shows no holes. The background is the source's
// bottom-left colour when transparent, white otherwise.
QImage MapToQuad(const QImage& source, const TDeviceCorners& corners, QSize box, bool transparent);

// Angle of the edge p1→p2 in device pixels (Y down), counter-clockwise as seen
// on the screen: an edge rising to the right gives a positive angle.
double DeviceEdgeAngle(QPoint p1, QPoint p2);

// The picture stretched to its own height and a width in the ratio of the
// edges p1–p2 and p1–p4, then turned by the angle of p1→p2 by inverse
// nearest-pixel mapping about the centres. Pixels outside the source get the
// source's top-left colour when transparent and a colour 100 higher in each
// channel otherwise.
QImage RotateForBox(const QImage& source, QPoint p1, QPoint p2, QPoint p4, bool transparent);

// The picture with every pixel of its bottom-left colour made fully
// transparent (ARGB32), for drawing a picture transparently.
QImage KeyedTransparent(const QImage& image);
// The same with a given key colour.
QImage KeyedTransparent(const QImage& image, QRgb key);
