#pragma once
// The window "Bemaßungseinstellungen": the number of decimals and the unit of
// automatic dimension values, for every drawing of the program. "Schließen"
// applies them and the drawing control repaints; closing the window any
// other way changes nothing.

#include <QDialog>

class QButtonGroup;
class QSpinBox;
class TVXDrawing;

class TDimensionSettingsDialog : public QDialog {
public:
    explicit TDimensionSettingsDialog(TVXDrawing& drawing, QWidget* parent = nullptr);

    QSpinBox* Decimals() const { return FDecimals; }
    // 0 mm, 1 cm, 2 dm, 3 m.
    QButtonGroup* Units() const { return FUnits; }
    // Takes the shown values as the settings and repaints the drawing.
    void Apply();

private:
    TVXDrawing& FDrawing;
    QSpinBox* FDecimals = nullptr;
    QButtonGroup* FUnits = nullptr;
};
