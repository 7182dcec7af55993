#pragma once
// The printer the drawing prints on, and what the print paths measure of it.
//
// The program has one current printer (chosen in the print dialog, set up
// in the printer setup, shown in the preview); batch work and tests install
// a PDF printer of their own in its place.

#include <QPageSize>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

class QPrinter;

// A printer's measurements in its own dots.
struct TPrinterMetrics {
    double DpiX = 0;
    double DpiY = 0;
    // The whole sheet.
    QSize Paper;
    // The printable area, relative to the sheet's top-left corner; its
    // corner is where device point (0, 0) lands.
    QRect Printable;
    // The printer's name, or "PDF-Datei NAME" for output to a file.
    QString Name;

    bool Valid() const { return DpiX > 0 && DpiY > 0 && !Paper.isEmpty() && !Printable.isEmpty(); }
};

TPrinterMetrics PrinterMetrics(const QPrinter& printer);

// The program's printer, made (at the printer's own resolution) when first asked for.
QPrinter& CurrentPrinter();
// Installs a printer the caller keeps (nullptr: back to the program's own);
// returns the one installed before (nullptr when that was the program's own).
QPrinter* SetCurrentPrinter(QPrinter* printer);

class TPrinterScope {
public:
    explicit TPrinterScope(QPrinter& printer) : FPrevious(SetCurrentPrinter(&printer)) {}
    ~TPrinterScope() { SetCurrentPrinter(FPrevious); }
    TPrinterScope(const TPrinterScope&) = delete;
    TPrinterScope& operator=(const TPrinterScope&) = delete;

private:
    QPrinter* FPrevious;
};

// A printer writing a PDF file with no unprintable margins.
struct TPdfPrinterSettings {
    QString FileName;
    QPageSize::PageSizeId Paper = QPageSize::A4;
    bool Landscape = false;
    int Dpi = 600;
};
std::unique_ptr<QPrinter> MakePdfPrinter(const TPdfPrinterSettings& settings);

// The paper names the batch mode accepts ("A4", "A3", "A5", "Letter",
// "Legal"); false for any other.
bool PaperSizeByName(const QString& name, QPageSize::PageSizeId& id);
