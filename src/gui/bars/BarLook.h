#pragma once
// Shared drawing helpers of the bar controls and menus: the bar font, glyphs
// scaled sharply for the screen, embossed (disabled) glyphs, the drop-down
// triangle and the screen colour of a palette value.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <cstdint>

class QPainter;
class QRect;
class QWidget;

namespace BarLook {

// Tahoma 8 (or the nearest face the system has).
QFont BarFont();
// Courier New 10, monospace.
QFont EditFont();
// Text width in the bar font.
int TextWidth(const QString& text);

// The glyph as a pixmap for a device pixel ratio: every pixel becomes an
// n × n block (n = the ratio rounded up), so edges stay sharp; the pixmap
// carries the ratio, so it is drawn at the glyph's own size.
QPixmap GlyphPixmap(const QImage& glyph, qreal devicePixelRatio);
// A disabled glyph: its shape in white one pixel right and down, then in grey.
void DrawEmbossedGlyph(QPainter& painter, int x, int y, const QImage& glyph, qreal devicePixelRatio);
// The glyph at (x, y), embossed when disabled.
void DrawGlyph(QPainter& painter, int x, int y, const QImage& glyph, bool enabled, qreal devicePixelRatio);
// Text in the bar font at (x, y) (top of the line); disabled: white one pixel
// right and down, then grey 0x808080.
void DrawBarText(QPainter& painter, int x, int y, const QString& text, bool enabled);
// A small triangle pointing down, centred in `box`.
void DrawDropTriangle(QPainter& painter, const QRect& box, const QColor& color);
// A one-pixel raised or sunken edge around `rect`.
void DrawEdge(QPainter& painter, const QRect& rect, bool raised);

// The screen colour of a Windows colour 0x00BBGGRR; the markers −255 and
// −500 give red and dark blue.
QColor ScreenColor(std::int32_t value);
// A palette swatch: a framed rectangle of the colour, −255 red with a white
// "L", −500 dark blue with a white "M".
void DrawSwatch(QPainter& painter, const QRect& rect, std::int32_t value);

} // namespace BarLook
