#include "app/DimensionSettingsDialog.h"

#include "document/VXDrawing.h"
#include "model/dimensions/DimensionSettings.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>

namespace {
constexpr std::array<const char*, 4> kUnitNames{"mm", "cm", "dm", "m"};
} // namespace

TDimensionSettingsDialog::TDimensionSettingsDialog(TVXDrawing& drawing, QWidget* parent)
    : QDialog(parent), FDrawing(drawing) {
    setWindowTitle(QStringLiteral("Bemaßungseinstellungen"));
    setObjectName(QStringLiteral("Form4"));
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    FDecimals = new QSpinBox(this);
    FDecimals->setObjectName(QStringLiteral("Nachkommastellen"));
    FDecimals->setRange(0, 3);
    FDecimals->setValue(DimensionDecimals());
    form->addRow(QStringLiteral("Nachkommastellen"), FDecimals);
    layout->addLayout(form);

    auto* units = new QGroupBox(QStringLiteral("Bemaßungseinheiten"), this);
    auto* unitRow = new QHBoxLayout(units);
    FUnits = new QButtonGroup(this);
    for (std::size_t i = 0; i < kUnitNames.size(); ++i) {
        const QString name = QString::fromLatin1(kUnitNames[i]);
        auto* button = new QRadioButton(name, units);
        button->setChecked(DimensionDivisorOfUnit(name) == DimensionDivisor());
        FUnits->addButton(button, static_cast<int>(i));
        unitRow->addWidget(button);
    }
    layout->addWidget(units);

    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

void TDimensionSettingsDialog::Apply() {
    SetDimensionDecimals(FDecimals->value());
    if (const QAbstractButton* unit = FUnits->checkedButton())
        SetDimensionDivisor(DimensionDivisorOfUnit(unit->text()));
    FDrawing.Refresh();
}
