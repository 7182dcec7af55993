#include "app/PrintCommands.h"

#include "app/PrintPreview.h"
#include "document/PrinterDevice.h"
#include "document/VXDrawing.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <memory>

namespace {

TPrintDialogs* gInstalled = nullptr;

} // namespace

bool TQtPrintDialogs::ConfirmPrint(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    // The drawing is one page (or its tiles): no ranges to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

bool TQtPrintDialogs::SetupPrinter(QPrinter& printer, QWidget* parent) {
    QPageSetupDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Drucker einrichten"));
    return dialog.exec() == QDialog::Accepted;
}

TPrintDialogs& PrintDialogs() {
    static TQtPrintDialogs own;
    return gInstalled ? *gInstalled : own;
}

TPrintDialogs* SetPrintDialogs(TPrintDialogs* dialogs) {
    TPrintDialogs* previous = gInstalled;
    gInstalled = dialogs;
    return previous;
}

QString PrintTitle(const TVXDrawing& drawing) {
    return drawing.FileName.isEmpty() ? QStringLiteral("Unbenannt") : drawing.FileName;
}

bool PrintWithDialog(TVXDrawing& drawing, QWidget* parent) {
    if (!PrintDialogs().ConfirmPrint(CurrentPrinter(), parent)) return false;
    // A print of several sheets shows how far it got and can be cancelled.
    std::unique_ptr<QProgressDialog> progress;
    const auto previous = drawing.OnPrintProgress;
    drawing.OnPrintProgress = [&](TDrawingDocument* sender, int sheet, int sheets, bool& cancel) {
        if (previous) previous(sender, sheet, sheets, cancel);
        if (sheets < 2 || cancel) return;
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Abbrechen"), 0, sheets, parent);
            progress->setWindowTitle(QStringLiteral("Drucken"));
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(0);
        }
        progress->setLabelText(QStringLiteral("Blatt %1 von %2 wird gedruckt …").arg(sheet).arg(sheets));
        progress->setValue(sheet - 1);
        QApplication::processEvents();
        cancel = progress->wasCanceled();
    };
    const bool printed = drawing.PrintDrawing(PrintTitle(drawing));
    drawing.OnPrintProgress = previous;
    return printed;
}

bool SetupPrinterWithDialog(QWidget* parent) { return PrintDialogs().SetupPrinter(CurrentPrinter(), parent); }

void ShowPrintPreview(TVXDrawing& drawing, QWidget* parent) {
    TfrmPrv preview(drawing, parent);
    preview.exec();
}

void InstallPrintPreviewHandler(QWidget& window) {
    QPointer<QWidget> owner(&window);
    TVXDrawing::SetPrintPreviewHandler([owner](TVXDrawing& shown) { ShowPrintPreview(shown, owner.data()); });
}
