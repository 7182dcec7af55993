/*
 * Shows a source's information box and the credits box reached from it, both modal. They are built
 * on TMessageBox, whose buttons and Escape call a message function with the box itself as handle.
 * AboutMessage and CreditsMessage each act only on boxes in their own open set, so a box is
 * registered only while its exec runs. Info's "Mitwirkende…" button sends ACQ_ID_INFO, and
 * AboutMessage answers with the credits box nested inside the info box.
 */
#include "twaindsm/dialogs/InfoBox.h"

#include "twaindsm/dialogs/ChooseDialog.h"
#include "twaindsm/protocol/Identity.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace acq {

namespace {

class TMessageBox final : public QDialog {
public:
    using Procedure = std::intptr_t (*)(void*, std::uint32_t, std::uintptr_t, std::intptr_t);

    TMessageBox(QWidget* parent, Procedure procedure) : QDialog(parent), m_procedure(procedure) {}
    // Escape and closing the window become Cancel, which both message functions handle by closing.
    void reject() override { m_procedure(this, ACQ_WM_COMMAND, ACQ_ID_CANCEL, 0); }

    QPushButton* AddButton(const QString& text, std::uintptr_t id, QBoxLayout* row)
    {
        auto* button = new QPushButton(text, this);
        row->addWidget(button);
        // Each button captures its own id, so the message function tells the buttons apart by
        // wParam.
        connect(button, &QPushButton::clicked, this, [this, id] { m_procedure(this, ACQ_WM_COMMAND, id, 0); });
        return button;
    }

private:
    Procedure m_procedure;
};

// Separate sets keep AboutMessage from acting on a credits box and CreditsMessage from acting on
// an info box.
std::set<void*>& OpenInfoBoxes()
{
    static std::set<void*> boxes;
    return boxes;
}

std::set<void*>& OpenCreditsBoxes()
{
    static std::set<void*> boxes;
    return boxes;
}

QString Text(const TW_STR32& field)
{
    // TextOf turns the fixed-size field into a string, and its bytes are read as UTF-8.
    return QString::fromUtf8(TextOf(field).c_str());
}

void ShowCredits(QWidget* parent)
{
    TMessageBox box(parent, &CreditsMessage);
    box.setWindowTitle(QStringLiteral("Mitwirkende"));
    box.setObjectName(QStringLiteral("Mitwirkende"));
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(new QLabel(QStringLiteral("Quellenverwaltung für Scanner\n"
                                                "Geschrieben für KELDRA unter Linux.\n"
                                                "Scanner über SANE: die Entwickler von SANE."),
                                 &box));
    auto* row = new QHBoxLayout;
    row->addStretch();
    box.AddButton(QStringLiteral("OK"), ACQ_ID_OK, row)->setDefault(true);
    layout->addLayout(row);
    // Registered only while exec runs; the box lives on the stack, so its pointer is no longer
    // valid once the function returns.
    OpenCreditsBoxes().insert(&box);
    box.exec();
    OpenCreditsBoxes().erase(&box);
}

} // namespace

void ShowSourceInfo(QWidget* parent, const TSourceEntry* entry)
{
    // Without an entry, a plain message box is shown and no message function is involved.
    if (!entry) {
        QMessageBox::information(parent, QStringLiteral("Quelle wählen"), QStringLiteral("Keine Quellen."));
        return;
    }
    const TW_IDENTITY& identity = entry->identity;
    TMessageBox box(parent, &AboutMessage);
    box.setWindowTitle(QStringLiteral("Info"));
    box.setObjectName(QStringLiteral("QuelleInfo"));
    auto* layout = new QVBoxLayout(&box);
    auto* name = new QLabel(Text(identity.ProductName), &box);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    layout->addWidget(name);
    layout->addWidget(new QLabel(Text(identity.Manufacturer), &box));
    layout->addWidget(new QLabel(QStringLiteral("Version: %1").arg(Text(identity.Version.Info)), &box));
    // Protocol 2 and 4 are shown as "Protocol: 2.4".
    layout->addWidget(new QLabel(
        QStringLiteral("Protocol: %1.%2").arg(identity.ProtocolMajor).arg(identity.ProtocolMinor), &box));
    auto* row = new QHBoxLayout;
    box.AddButton(QStringLiteral("Mitwirkende…"), ACQ_ID_INFO, row);
    row->addStretch();
    box.AddButton(QStringLiteral("OK"), ACQ_ID_OK, row)->setDefault(true);
    layout->addLayout(row);
    OpenInfoBoxes().insert(&box);
    box.exec();
    OpenInfoBoxes().erase(&box);
}

// OK and Cancel close the box with 0, and Info opens the credits box nested inside it.
// ACQ_WM_INITDIALOG is acknowledged with 1 and anything else gets 0.
std::intptr_t AboutMessage(void* dialog, std::uint32_t message, std::uintptr_t wParam, std::intptr_t)
{
    if (!OpenInfoBoxes().count(dialog)) return 0;
    auto* box = static_cast<TMessageBox*>(dialog);
    if (message == ACQ_WM_COMMAND) {
        switch (wParam & 0xffff) {
        case ACQ_ID_OK:
        case ACQ_ID_CANCEL: box->done(0); return 1;
        case ACQ_ID_INFO: ShowCredits(box); return 1;
        default: return 0;
        }
    }
    if (message == ACQ_WM_CLOSE) {
        box->done(0);
        return 1;
    }
    return message == ACQ_WM_INITDIALOG ? 1 : 0;
}

std::intptr_t CreditsMessage(void* dialog, std::uint32_t message, std::uintptr_t wParam, std::intptr_t)
{
    // An unregistered handle is never cast.
    if (!OpenCreditsBoxes().count(dialog)) return 0;
    // The credits box only closes, with OK or Cancel.
    if (message == ACQ_WM_COMMAND && ((wParam & 0xffff) == ACQ_ID_OK || (wParam & 0xffff) == ACQ_ID_CANCEL)) {
        static_cast<TMessageBox*>(dialog)->done(0);
        return 1;
    }
    return message == ACQ_WM_INITDIALOG ? 1 : 0;
}

} // namespace acq
