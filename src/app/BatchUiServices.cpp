#include "app/BatchUiServices.h"

#include <QTextStream>

void TBatchUiServices::MessageBox(const QString& text, const QString&, TMessageKind kind) {
    Report(text, kind != TMessageKind::Information || FInformationFails);
}

TAnswer TBatchUiServices::Question(const QString& text, const QString&, TQuestionButtons buttons) {
    const bool cancel = buttons != TQuestionButtons::YesNo;
    Report(QStringLiteral("%1 (%2)").arg(text, cancel ? QStringLiteral("Abbrechen") : QStringLiteral("Nein")));
    return cancel ? TAnswer::Cancel : TAnswer::No;
}

bool TBatchUiServices::InputText(const QString& caption, const QString&, QString&) { return Refuse(caption); }
bool TBatchUiServices::InputFloat(const QString& caption, const QString&, double&) { return Refuse(caption); }
bool TBatchUiServices::InputInteger(const QString& caption, const QString&, int&) { return Refuse(caption); }

QString TBatchUiServices::OpenFileName(const QString& caption, const QString&, const QString&) {
    Refuse(caption);
    return {};
}

QString TBatchUiServices::SaveFileName(const QString& caption, const QString&, const QString&) {
    Refuse(caption);
    return {};
}

QString TBatchUiServices::BrowseForFolder(const QString& title) {
    Refuse(title);
    return {};
}

void TBatchUiServices::Report(const QString& text, bool fails) {
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    FErr << "quellin: " << line << Qt::endl;
    if (fails) FFailed = true;
}

bool TBatchUiServices::Refuse(const QString& caption) {
    Report(QStringLiteral("\"%1\" fragt nach einer Eingabe, die es ohne Fenster nicht gibt.").arg(caption));
    return false;
}
