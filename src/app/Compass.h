#pragma once
// The window's own user figure: a compass rose drawn in a user circle named
// "Compass". Other user figures are left to the drawing control.

#include <QString>

class TFigure;
class TFigureEngine;
class TDrawingDocument;

inline const QString kCompassName = QStringLiteral("Compass");

// Draws the compass rose of a "Compass" figure and takes its polygon as the
// figure's hit region; `drawn` tells the control it was drawn.
void DrawCompass(TFigure& figure, TFigureEngine& engine, bool grayed, bool& drawn);
// Whether a world point lies in the rose's region; `tested` set for "Compass".
void HitTestCompass(TFigure& figure, TFigureEngine& engine, double x, double y, bool& hit, bool& tested);
// The user-draw and hit-test handlers of the control, for "Compass" figures.
void InstallCompass(TDrawingDocument& drawing);
