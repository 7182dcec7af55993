// The number input window.

#include "app/windows/NumberInput.h"

#include "platform/UiServices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <cmath>

TfrmInput::TfrmInput(QWidget* parent)
    : QDialog(parent), FPrompt(new QLabel(this)), FEdit(new QLineEdit(this)),
      FOk(new QPushButton(QStringLiteral("&OK"), this)), FCancel(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setObjectName(QStringLiteral("frmInput"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);
    setFixedSize(243, 109);
    FPrompt->setObjectName(QStringLiteral("lbPrompt"));
    FPrompt->move(8, 4);
    FEdit->setObjectName(QStringLiteral("Edit1"));
    FEdit->setGeometry(8, 48, 225, 21);
    FEdit->installEventFilter(this);
    FOk->setObjectName(QStringLiteral("BitBtn1"));
    FOk->setGeometry(160, 80, 75, 25);
    FOk->setDefault(true);
    FCancel->setObjectName(QStringLiteral("BitBtn2"));
    FCancel->setGeometry(80, 80, 75, 25);
    FCancel->setAutoDefault(false);
    connect(FOk, &QPushButton::clicked, this, [this] {
        if (FEdit->text().trimmed().isEmpty())
            reject();
        else
            accept();
    });
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmInput::Setup(const QString& caption, const QString& prompt, const QString& text, bool isFloat) {
    setWindowTitle(caption);
    FPrompt->setText(prompt);
    FPrompt->adjustSize();
    FEdit->setToolTip(prompt);
    FEdit->setText(text);
    FEdit->selectAll();
    FIsFloat = isFloat;
}

void TfrmInput::SetupFloat(const QString& caption, const QString& prompt, double value) {
    Setup(caption, prompt, QLocale().toString(value, 'f', 3), true);
}

void TfrmInput::SetupInteger(const QString& caption, const QString& prompt, int value) {
    Setup(caption, prompt, QString::number(value), false);
}

double TfrmInput::FloatValue() const {
    QString text = FEdit->text().trimmed();
    const QString separator = QLocale().decimalPoint();
    text.replace(QLatin1Char(','), separator);
    text.replace(QLatin1Char('.'), separator);
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

int TfrmInput::IntegerValue() const {
    bool ok = false;
    const int value = FEdit->text().trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

bool TfrmInput::KeyAllowed(QChar ch) const {
    if (ch.isDigit() && ch.unicode() < 128) return true;
    if (ch == QLatin1Char('\b') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QChar(27) ||
        ch == QLatin1Char('-'))
        return true;
    if (FIsFloat && (ch == QLatin1Char(',') || ch == QLatin1Char('.'))) {
        const QString text = FEdit->text();
        return !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('.'));
    }
    return false;
}

bool TfrmInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys without a character (arrows, Delete, Home) edit as usual.
        const QString text = key->text();
        if (text.size() == 1 && !KeyAllowed(text.front())) return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

QWidget* DialogOwner() {
    return QApplication::activeWindow();
}

} // namespace

bool RunFloatInput(const QString& caption, const QString& prompt, double& value) {
    TfrmInput window(DialogOwner());
    window.SetupFloat(caption, prompt, value);
    if (window.exec() != QDialog::Accepted) return false;
    value = window.FloatValue();
    return true;
}

bool RunIntegerInput(const QString& caption, const QString& prompt, int& value) {
    TfrmInput window(DialogOwner());
    window.SetupInteger(caption, prompt, value);
    if (window.exec() != QDialog::Accepted) return false;
    value = window.IntegerValue();
    return true;
}

bool InputFloatValue(const QString& caption, const QString& prompt, double& value) {
    const double before = value;
    return RunFloatInput(caption, prompt, value) && value != before;
}

bool InputIntegerValue(const QString& caption, const QString& prompt, int& value) {
    const int before = value;
    return RunIntegerInput(caption, prompt, value) && value != before;
}

void InstallNumberPrompts() {
    SetQtNumberPrompts(RunFloatInput, RunIntegerInput);
}
