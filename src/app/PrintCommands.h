#pragma once
// The window's print commands: "Drucken" (the print dialog, then the print,
// with a progress window and "Abbrechen" while several sheets go out),
// "Drucker einrichten" and "Druckvorschau". The dialogs go through TPrintDialogs so that tests answer them.

#include <QString>

class QMenu;
class QPrinter;
class QWidget;
class TVXDrawing;

class TPrintDialogs {
public:
    TPrintDialogs() = default;
    TPrintDialogs(const TPrintDialogs&) = delete;
    TPrintDialogs& operator=(const TPrintDialogs&) = delete;
    virtual ~TPrintDialogs() = default;
    // The print dialog on the printer (any printer may be chosen there); true when confirmed.
    virtual bool ConfirmPrint(QPrinter& printer, QWidget* parent) = 0;
    // Paper and orientation of the printer; true when confirmed.
    virtual bool SetupPrinter(QPrinter& printer, QWidget* parent) = 0;
};

// QPrintDialog and QPageSetupDialog.
class TQtPrintDialogs : public TPrintDialogs {
public:
    bool ConfirmPrint(QPrinter& printer, QWidget* parent) override;
    bool SetupPrinter(QPrinter& printer, QWidget* parent) override;
};

// The dialogs in use: the installed ones, else the Qt ones.
TPrintDialogs& PrintDialogs();
// Installs dialogs the caller keeps (nullptr: the Qt ones); returns the previous ones.
TPrintDialogs* SetPrintDialogs(TPrintDialogs* dialogs);

// The print job's title: the drawing's file name (with its folder), or "Unbenannt".
QString PrintTitle(const TVXDrawing& drawing);
// "Drucken": false when the dialog was cancelled or the print failed.
bool PrintWithDialog(TVXDrawing& drawing, QWidget* parent);
// "Drucker einrichten": false when cancelled.
bool SetupPrinterWithDialog(QWidget* parent);
// "Druckvorschau", modal.
void ShowPrintPreview(TVXDrawing& drawing, QWidget* parent);

// The drawings' PrintPreview shows the preview over the window from now on.
void InstallPrintPreviewHandler(QWidget& window);
