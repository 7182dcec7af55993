#pragma once
// The built-in glyphs for screens with two or more device pixels per pixel.
// A command's glyph is a 16 × 16 copy of a strip cell (32 × 16 for options);
// SharpGlyph finds the cell a glyph shows, also after a trip through the
// layout file, and gives the same cell drawn at twice the size.

#include <QImage>

enum class TGlyphStrip { Commands, Options };

// A whole strip drawn at twice its size (device pixel ratio 2).
QImage GlyphStripAtTwice(TGlyphStrip which);

// The glyph drawn at twice its size (device pixel ratio 2) when it is one of
// the built-in cells; a null image for any other picture (a user's own).
QImage SharpGlyph(const QImage& glyph);
