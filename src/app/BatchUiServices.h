#pragma once
// The dialogs of the program in a run without a display: every message is a
// line on stderr; a question is answered "Nein" (or "Abbrechen" where it can
// be cancelled) and an input or file dialog is cancelled, each with a line.

#include "platform/UiServices.h"

class QTextStream;

class TBatchUiServices : public TUiServices {
public:
    // With informationFails false, an information box (a note such as what
    // an import skipped) is printed but does not make the run fail.
    explicit TBatchUiServices(QTextStream& err, bool informationFails = true)
        : FErr(err), FInformationFails(informationFails) {}

    // True once an error, a warning, a question or a refused dialog was reported.
    bool Failed() const { return FFailed; }

    void MessageBox(const QString& text, const QString& caption, TMessageKind kind) override;
    TAnswer Question(const QString& text, const QString& caption, TQuestionButtons buttons) override;
    bool InputText(const QString& caption, const QString& prompt, QString& value) override;
    bool InputFloat(const QString& caption, const QString& prompt, double& value) override;
    bool InputInteger(const QString& caption, const QString& prompt, int& value) override;
    QString OpenFileName(const QString& caption, const QString& filter, const QString& dir) override;
    QString SaveFileName(const QString& caption, const QString& filter, const QString& dir) override;
    QString BrowseForFolder(const QString& title) override;

private:
    void Report(const QString& text, bool fails = true);
    bool Refuse(const QString& caption);

    QTextStream& FErr;
    bool FInformationFails = true;
    bool FFailed = false;
};
