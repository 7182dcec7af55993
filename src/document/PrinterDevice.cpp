#include "document/PrinterDevice.h"

#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <cmath>

namespace {

QPrinter* gInstalled = nullptr;

int Whole(double v) { return static_cast<int>(std::nearbyint(v)); }

} // namespace

TPrinterMetrics PrinterMetrics(const QPrinter& printer) {
    TPrinterMetrics metrics;
    metrics.DpiX = printer.logicalDpiX();
    metrics.DpiY = printer.logicalDpiY();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    metrics.Paper = QSize(Whole(paper.width()), Whole(paper.height()));
    metrics.Printable = QRect(Whole(page.left() - paper.left()), Whole(page.top() - paper.top()),
                              Whole(page.width()), Whole(page.height()));
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        metrics.Name = QStringLiteral("PDF-Datei %1").arg(QFileInfo(printer.outputFileName()).fileName());
    else
        metrics.Name = printer.printerName();
    if (metrics.Name.isEmpty()) metrics.Name = QStringLiteral("(kein Drucker eingerichtet)");
    return metrics;
}

QPrinter& CurrentPrinter() {
    if (gInstalled) return *gInstalled;
    // Never destroyed: a printer may not be torn down after the application object has gone.
    static QPrinter* const own = new QPrinter(QPrinter::HighResolution);
    return *own;
}

QPrinter* SetCurrentPrinter(QPrinter* printer) {
    QPrinter* previous = gInstalled;
    gInstalled = printer;
    return previous;
}

std::unique_ptr<QPrinter> MakePdfPrinter(const TPdfPrinterSettings& settings) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(settings.FileName);
    printer->setResolution(settings.Dpi);
    printer->setPageLayout(QPageLayout(QPageSize(settings.Paper),
                                       settings.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    return printer;
}

bool PaperSizeByName(const QString& name, QPageSize::PageSizeId& id) {
    static const std::pair<const char*, QPageSize::PageSizeId> kPapers[] = {
        {"A4", QPageSize::A4}, {"A3", QPageSize::A3}, {"A5", QPageSize::A5},
        {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}};
    for (const auto& [text, paper] : kPapers) {
        if (name == QLatin1String(text)) {
            id = paper;
            return true;
        }
    }
    return false;
}
