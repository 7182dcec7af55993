/*
 * Builds the German-labelled scan dialog and keeps it in step with a TSource. Each edit goes
 * straight to the source's setters, and Refresh then reads the settings back, so the widgets show
 * what the source kept after rounding, clipping or refusing. m_refreshing blocks the change
 * signals raised by Refresh's own setValue calls, which would otherwise feed the shown values back
 * into the source. The buttons, closing the window and Escape only ask the source; the dialog
 * stays until the source hides or deletes it.
 */
#include "twaindsm/sources/common/ScanDialog.h"

#include "twaindsm/sources/common/Source.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace acq::source {

namespace {

// The source keeps inches and the dialog shows millimetres; this converts between them.
constexpr double kMmPerInch = 25.4;

// Any type other than TWPT_BW and TWPT_GRAY is shown as colour.
QString PixelTypeText(TW_UINT16 pixelType)
{
    switch (pixelType) {
    case TWPT_BW: return QStringLiteral("Schwarzweiß");
    case TWPT_GRAY: return QStringLiteral("Graustufen");
    default: return QStringLiteral("Farbe");
    }
}

// One decimal of a millimetre; the range is set later, once the bed size is known.
QDoubleSpinBox* MakeMmBox(QWidget* parent, const char* name)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

} // namespace

TScanDialog::TScanDialog(TSource& source, const QString& title) : m_source(source)
{
    setWindowTitle(title);
    setModal(false);
    auto* form = new QFormLayout;
    m_resolution = new QSpinBox(this);
    m_resolution->setObjectName(QStringLiteral("Aufloesung"));
    m_resolution->setSuffix(QStringLiteral(" dpi"));
    form->addRow(QStringLiteral("Auflösung:"), m_resolution);
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("Modus"));
    form->addRow(QStringLiteral("Modus:"), m_mode);
    m_left = MakeMmBox(this, "Links");
    m_top = MakeMmBox(this, "Oben");
    m_right = MakeMmBox(this, "Rechts");
    m_bottom = MakeMmBox(this, "Unten");
    form->addRow(QStringLiteral("Links:"), m_left);
    form->addRow(QStringLiteral("Oben:"), m_top);
    form->addRow(QStringLiteral("Rechts:"), m_right);
    form->addRow(QStringLiteral("Unten:"), m_bottom);

    auto* buttons = new QDialogButtonBox(this);
    m_scan = buttons->addButton(QStringLiteral("Scannen"), QDialogButtonBox::AcceptRole);
    m_scan->setObjectName(QStringLiteral("Scannen"));
    m_cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("Abbrechen"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    const TDeviceInfo& info = m_source.Info();
    // The ranges come from the device info, which is fixed while the source is open, so they are
    // set only once here.
    m_resolution->setRange(info.minDpi, info.maxDpi);
    // Each entry carries its TWPT_ value as item data, which the mode handler and Refresh's
    // findData use to map between index and type.
    for (const TW_UINT16 type : info.pixelTypes) m_mode->addItem(PixelTypeText(type), int(type));
    for (QDoubleSpinBox* box : {m_left, m_right}) box->setRange(0, info.widthInches * kMmPerInch);
    for (QDoubleSpinBox* box : {m_top, m_bottom}) box->setRange(0, info.heightInches * kMmPerInch);

    connect(m_resolution, &QSpinBox::valueChanged, this, [this](int dpi) {
        if (m_refreshing) return;
        m_source.SetDpi(dpi);
        Refresh();
    });
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means no item is current and names no pixel type.
        if (m_refreshing || index < 0) return;
        m_source.SetPixelType(static_cast<TW_UINT16>(m_mode->itemData(index).toInt()));
        Refresh();
    });
    for (QDoubleSpinBox* box : {m_left, m_top, m_right, m_bottom})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { AreaEdited(); });
    // The buttons do not close the dialog: the application ends it with MSG_DISABLEDS.
    connect(m_scan, &QPushButton::clicked, this, [this] { m_source.ScanRequested(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_source.CancelRequested(); });
    // Fills the widgets from the settings the source reset when it was opened.
    Refresh();
}

void TScanDialog::AreaEdited()
{
    if (m_refreshing) return;
    // Only the edited side changes; the others keep the source's exact values.
    TArea area = m_source.Settings().area;
    // sender() tells which of the four connected boxes changed; when there is none, edited is null
    // and no side is changed.
    auto* edited = qobject_cast<QDoubleSpinBox*>(sender());
    // For example, 50.8 mm becomes 2 inches.
    const double inches = edited ? edited->value() / kMmPerInch : 0;
    if (edited == m_left) area.left = inches;
    else if (edited == m_top) area.top = inches;
    else if (edited == m_right) area.right = inches;
    else if (edited == m_bottom) area.bottom = inches;
    m_source.SetArea(area); // an empty area is refused: the dialog shows the old one
    // Refresh then shows the quantised or clipped values, or the old area after a refusal.
    Refresh();
}

void TScanDialog::Refresh()
{
    m_refreshing = true;
    const TScanSettings& settings = m_source.Settings();
    m_resolution->setValue(settings.dpi);
    // findData returns -1 for a type not in the list, which leaves no item selected.
    m_mode->setCurrentIndex(m_mode->findData(int(settings.pixelType)));
    m_left->setValue(settings.area.left * kMmPerInch);
    m_top->setValue(settings.area.top * kMmPerInch);
    m_right->setValue(settings.area.right * kMmPerInch);
    m_bottom->setValue(settings.area.bottom * kMmPerInch);
    // The settings hold still while a transfer is ready or running.
    const bool editable = m_source.State() == 5;
    // Abbrechen is left out of this list, so the user can ask to close in any state.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_resolution, m_mode, m_left, m_top, m_right, m_bottom, m_scan})
        widget->setEnabled(editable);
    // Cleared only after every setValue, so the signals those calls raised were all ignored.
    m_refreshing = false;
}

void TScanDialog::closeEvent(QCloseEvent* event)
{
    // Closing the window asks the application to close the source, like "Abbrechen".
    event->ignore();
    // The source passes this on only in state 5; in any other state the request does nothing.
    m_source.CancelRequested();
}

} // namespace acq::source

// Replaces QDialog's default reject, which would hide the dialog.
void acq::source::TScanDialog::reject()
{
    // Escape too: the dialog stays until the application disables the source.
    m_source.CancelRequested();
}
