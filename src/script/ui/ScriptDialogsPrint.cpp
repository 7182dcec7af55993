// The print and printer set-up dialogs of scripts and the printer they set up.
#include "script/ui/ScriptDialogs.h"

#include "script/ScriptErrors.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace {

// Indexed by the script's PrintRange. SetPrintRange keeps it within 0 to 2, so the index is always
// in bounds.
const QPrintDialog::PrintRange kDialogPrintRanges[] = {QPrintDialog::AllPages, QPrintDialog::Selection,
                                                       QPrintDialog::PageRange};

// The reverse of kDialogPrintRanges. Any other range Qt reports, such as the current page, reads
// as prAllPages.
std::int32_t DialogPrintRangeNumber(QPrintDialog::PrintRange range) {
    switch (range) {
    case QPrintDialog::Selection:
        return 1;
    case QPrintDialog::PageRange:
        return 2;
    default:
        return 0;
    }
}

// Only negative values are refused; 0 is allowed and means "not set" to Execute.
void CheckDialogPrintValue(std::int32_t value) {
    if (value < 0) throw EScriptError("Invalid property value");
}

} // namespace

namespace ScriptUi {

// The pointer is never deleted, so the printer outlives QApplication and every static freed at
// exit.
QPrinter& Printer() {
    // Lives as long as the process: a printer freed after the application
    // would talk to a print system that is gone.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

} // namespace ScriptUi

TScriptPrintDialog::TScriptPrintDialog(bool setup)
    : TScriptDialog(setup ? "TPRINTERSETUPDIALOG" : "TPRINTDIALOG"), FSetup(setup) {}

void TScriptPrintDialog::SetCopies(std::int32_t copies) {
    CheckDialogPrintValue(copies);
    FCopies = copies;
}

void TScriptPrintDialog::SetFromPage(std::int32_t page) {
    CheckDialogPrintValue(page);
    FFromPage = page;
}

void TScriptPrintDialog::SetToPage(std::int32_t page) {
    CheckDialogPrintValue(page);
    FToPage = page;
}

void TScriptPrintDialog::SetMinPage(std::int32_t page) {
    CheckDialogPrintValue(page);
    FMinPage = page;
}

void TScriptPrintDialog::SetMaxPage(std::int32_t page) {
    CheckDialogPrintValue(page);
    FMaxPage = page;
}

void TScriptPrintDialog::SetPrintRange(std::int32_t range) {
    if (range < 0 || range > 2) throw EScriptError("Invalid property value");
    FPrintRange = range;
}

bool TScriptPrintDialog::Execute() {
    const QString title = FSetup ? QStringLiteral("Druckereinrichtung") : QStringLiteral("Drucken");
    // An answer leaves both the printer and the dialog's properties unchanged. Only "OK" (trimmed,
    // any case) or a cancel answer is accepted; any other answer raises.
    if (const std::optional<QString> answer = TakeAnswer(title)) {
        if (IsCancel(*answer)) return false;
        if (answer->trimmed().compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0)
            throw EScriptError(ScriptUi::ScriptText(
                QStringLiteral("The answer \"%1\" does not answer \"%2\" (OK or Abbrechen)")
                    .arg(answer->trimmed(), title)));
        return true;
    }

    QWidget* parent = DialogParent();
    QPrinter& printer = ScriptUi::Printer();
    if (FSetup) {
        auto* dialog = new QPageSetupDialog(&printer, parent);
        dialog->setWindowTitle(title);
        // The page set-up dialog writes straight into the shared printer, so nothing needs to be
        // read back.
        return RunModal(dialog, [] {});
    }

    // Copies 0 is passed as 1.
    printer.setCopyCount(std::max(FCopies, 1));
    printer.setCollateCopies(FCollate);
    // A page range goes to the printer only when it is valid, e.g. From 3 To 5 gives 3–5. From 0,
    // or From 5 with To 3, clears the range with (0, 0).
    if (FFromPage > 0 && FToPage >= FFromPage)
        printer.setFromTo(FFromPage, FToPage);
    else
        printer.setFromTo(0, 0);
    auto* dialog = new QPrintDialog(&printer, parent);
    dialog->setWindowTitle(title);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintSelection |
                       QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
                       QAbstractPrintDialog::PrintShowPageSize);
    // The limits apply only when MaxPage is positive. The minimum is clamped to the maximum, e.g.
    // Min 10 with Max 4 gives 4–4.
    if (FMaxPage > 0) dialog->setMinMax(std::min(FMinPage, FMaxPage), FMaxPage);
    dialog->setPrintRange(kDialogPrintRanges[FPrintRange]);
    // `take` runs only when the dialog was accepted and reads back what the user set in the
    // printer. Print to file counts as chosen when Qt left an output file name.
    return RunModal(dialog, [this, dialog, &printer] {
        FCopies = printer.copyCount();
        FCollate = printer.collateCopies();
        FFromPage = printer.fromPage();
        FToPage = printer.toPage();
        FPrintRange = DialogPrintRangeNumber(dialog->printRange());
        FPrintToFile = !printer.outputFileName().isEmpty();
    });
}
