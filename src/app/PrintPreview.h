#pragma once
// The print preview: the current printer's name, its paper drawn to fit the
// paint box (white, black border, gray shadow) with the drawing on it as the
// first sheet prints it, clipped to the printable area, whose edges red
// lines mark. "Einstellungen" sets the printer up and shows the result,
// "Drucken" prints, "&Schließen" closes. A check box switches the crop
// marks and overlap bands of the print on and off.

#include "document/PrinterDevice.h"

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TVXDrawing;

// Where the preview puts the paper and the printable area in a box.
struct TPreviewGeometry {
    double Scale = 0; // box pixels per printer dot
    QRect Paper;
    QRect Printable; // the paper inset by the printer's margins, at least 3 pixels
};
TPreviewGeometry PreviewGeometry(const TPrinterMetrics& printer, const QSize& box);

class TfrmPrv : public QDialog {
public:
    static constexpr int kClientWidth = 493;
    static constexpr int kClientHeight = 586;

    explicit TfrmPrv(TVXDrawing& drawing, QWidget* parent = nullptr);

    // Reads the printer again and repaints.
    void ReadPrinter();
    const TPrinterMetrics& Printer() const { return FPrinter; }
    // What the paint box shows, at its current size.
    QImage Render() const;
    TVXDrawing& Drawing() const { return FDrawing; }

private:
    class TPaintBox;
    void Setup();
    void Print();

    TVXDrawing& FDrawing;
    TPrinterMetrics FPrinter;
    QLabel* FLabel = nullptr;
    QScrollArea* FScroll = nullptr;
    TPaintBox* FBox = nullptr;
    QCheckBox* FCropMarks = nullptr;
};
