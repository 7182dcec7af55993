/*
 * Implements the source chooser as a Qt dialog in which everything that happens goes through
 * ChooseMessage. Button clicks, list double-clicks, Escape and the deferred fill all turn into
 * Send calls. ChooseMessage acts only on dialogs in the OpenChooseDialogs registry, so a foreign
 * handle gets 0. RunChooseDialog registers the dialog and sends ACQ_WM_INITDIALOG, which installs
 * a program-wide F1 filter. It then runs the dialog, sends ACQ_WM_DESTROY to remove the filter,
 * unregisters it, and maps the dialog's end code to an EChooseEnd.
 */
#include "twaindsm/dialogs/ChooseDialog.h"

#include "twaindsm/dialogs/InfoBox.h"
#include "twaindsm/protocol/Identity.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace acq {

namespace {

// The codes passed to done(); a close by ACQ_WM_CLOSE ends with 0, which RunChooseDialog reports
// as Other.
constexpr int kEndChosen = 1;
constexpr int kEndCancelled = 2;

// The dialog calls its message function for everything it does.
class TChooseDialog final : public QDialog {
public:
    TChooseDialog(QWidget* parent, std::vector<TSourceEntry> entries, std::string defaultName, bool debugNames)
        : QDialog(parent), m_entries(std::move(entries)), m_defaultName(std::move(defaultName)),
          m_debugNames(debugNames)
    {
        setWindowTitle(QStringLiteral("Quelle wählen"));
        setObjectName(QStringLiteral("QuelleWaehlen"));
        m_list = new QListWidget(this);
        m_list->setObjectName(QStringLiteral("ListeQuellen"));
        m_list->setMinimumWidth(320);
        m_ok = new QPushButton(QStringLiteral("OK"), this);
        m_ok->setObjectName(QStringLiteral("ButtonOK"));
        m_ok->setDefault(true);
        m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
        m_cancel->setObjectName(QStringLiteral("ButtonAbbrechen"));
        m_info = new QPushButton(QStringLiteral("Info…"), this);
        m_info->setObjectName(QStringLiteral("ButtonInfo"));
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(m_ok);
        buttons->addWidget(m_cancel);
        buttons->addStretch();
        buttons->addWidget(m_info);
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(m_list, 1);
        layout->addLayout(buttons);
        // wParam carries the control id in its low 16 bits and a notification in the high 16,
        // which is how ChooseMessage takes it apart.
        connect(m_ok, &QPushButton::clicked, this, [this] { Send(ACQ_WM_COMMAND, ACQ_ID_OK); });
        connect(m_cancel, &QPushButton::clicked, this, [this] { Send(ACQ_WM_COMMAND, ACQ_ID_CANCEL); });
        connect(m_info, &QPushButton::clicked, this, [this] { Send(ACQ_WM_COMMAND, ACQ_ID_INFO); });
        connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            // The clicked row becomes current first, because Take reads the current item.
            m_list->setCurrentItem(item);
            Send(ACQ_WM_COMMAND, ACQ_ID_LIST | (std::uintptr_t(ACQ_LBN_DBLCLK) << 16));
        });
    }

    // Escape and closing the window come here and are routed as Cancel, so the dialog ends with
    // kEndCancelled.
    void reject() override { Send(ACQ_WM_COMMAND, ACQ_ID_CANCEL); }

    // lParam is always 0, because ChooseMessage ignores it.
    std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam = 0)
    {
        return ChooseMessage(this, message, wParam, 0);
    }

    // The fields are public because the free functions below read and change them through the
    // handle.
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_info = nullptr;
    std::vector<TSourceEntry> m_entries;
    std::string m_defaultName;
    bool m_debugNames = false;
    // Set by Fill, so showing the dialog again does not refill the list and lose the selection.
    bool m_filled = false;
    // Set by Take and read by RunChooseDialog once exec returns.
    std::string m_chosen;

protected:
    // singleShot(0) delays the fill until the event loop runs again, after the dialog is shown.
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        // The list is filled once the dialog is on the screen.
        if (!m_filled) QTimer::singleShot(0, this, [this] { Send(ACQ_WM_USER_FILL); });
    }
};

// F1 anywhere in the program while the dialog is open: the information box.
class TInfoKeyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    // Takes F1 only when InfoHookMessage handled it, which needs an open chooser; otherwise the
    // key goes on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
            InfoHookMessage(ACQ_HC_ACTION, ACQ_WM_KEYDOWN, ACQ_VK_F1) != 0)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// Dialogs are registered here while they run, so the message functions cast a handle only after
// finding it in the set.
std::set<void*>& OpenChooseDialogs()
{
    static std::set<void*> dialogs;
    return dialogs;
}

// A single filter is shared, created on ACQ_WM_INITDIALOG and deleted on ACQ_WM_DESTROY.
TInfoKeyFilter*& InfoKeyFilter()
{
    static TInfoKeyFilter* filter = nullptr;
    return filter;
}

TChooseDialog* ChooseDialogOf(void* dialog)
{
    return OpenChooseDialogs().count(dialog) ? static_cast<TChooseDialog*>(dialog) : nullptr;
}

// Returns null when the list is disabled (no entries) or no row is current; ShowSourceInfo then
// shows its "no sources" box.
const TSourceEntry* SelectedEntry(TChooseDialog& dialog)
{
    const int row = dialog.m_list->currentRow();
    if (!dialog.m_list->isEnabled() || row < 0 || row >= int(dialog.m_entries.size())) return nullptr;
    return &dialog.m_entries[std::size_t(row)];
}

// With no entries, OK and the list are disabled and focus goes to Cancel. Otherwise the first
// entry whose name matches the default by SameName is selected, and row 0 when none matches.
void Fill(TChooseDialog& dialog)
{
    dialog.m_filled = true;
    dialog.m_list->clear();
    for (const TSourceEntry& entry : dialog.m_entries)
        dialog.m_list->addItem(QString::fromStdString(EntryText(entry, dialog.m_debugNames)));
    if (dialog.m_entries.empty()) {
        dialog.m_ok->setEnabled(false);
        dialog.m_list->setEnabled(false);
        dialog.m_cancel->setFocus();
        return;
    }
    int row = 0;
    for (std::size_t i = 0; i < dialog.m_entries.size(); ++i)
        if (SameName(dialog.m_entries[i].name, dialog.m_defaultName)) {
            row = int(i);
            break;
        }
    dialog.m_list->setCurrentRow(row);
    dialog.m_list->setFocus();
}

void Take(TChooseDialog& dialog)
{
    const QListWidgetItem* item = dialog.m_list->currentItem();
    if (!item || !dialog.m_list->isEnabled()) return;
    // The list holds display text, so the debug suffix is taken off to get back the name.
    dialog.m_chosen = NameOfEntryText(item->text().toStdString(), dialog.m_debugNames);
    dialog.done(kEndChosen);
}

// The dialogs need a QApplication; a program without one gets one when a
// screen can be reached (it stays for the rest of the process).
bool WidgetsAvailable()
{
    QCoreApplication* running = QCoreApplication::instance();
    // A non-widget application already running cannot take a second, widget-capable one, so the
    // dialogs are unavailable.
    if (running) return qobject_cast<QApplication*>(running) != nullptr;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return false;
    // Static because QApplication keeps referring to argc and argv for as long as it exists.
    static int argc = 1;
    static char name[] = "acqmgr_32";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return true;
}

} // namespace

std::string EntryText(const TSourceEntry& entry, bool debugNames)
{
    // For a source named "Scan" with version 2.1 through the bridge, debug text reads "Scan 2.1
    // (32-16)".
    if (!debugNames) return entry.name;
    char version[32];
    std::snprintf(version, sizeof version, "%d.%d", entry.identity.Version.MajorNum, entry.identity.Version.MinorNum);
    return entry.name + " " + version + " (32-" + (entry.kind == CDataSrc::kKindBridge ? "16)" : "32)");
}

std::string NameOfEntryText(const std::string& text, bool debugNames)
{
    // "Scan 2.1 (32-16)" loses " (32-16)" and then " 2.1", giving "Scan". Only two words are cut,
    // so names with spaces survive.
    if (!debugNames) return text;
    // Two words from the end: the version and the kind.
    std::string name = text;
    for (int word = 0; word < 2; ++word) {
        const std::size_t space = name.rfind(' ');
        if (space == std::string::npos) break;
        name.erase(space);
    }
    return name;
}

// Returns 1 for a message it handled and 0 otherwise, including for handles that are not
// registered.
std::intptr_t ChooseMessage(void* handle, std::uint32_t message, std::uintptr_t wParam, std::intptr_t)
{
    TChooseDialog* dialog = ChooseDialogOf(handle);
    if (!dialog) return 0;
    switch (message) {
    case ACQ_WM_INITDIALOG:
        // Installed on the application, so F1 is seen whichever window has focus.
        if (!InfoKeyFilter()) {
            InfoKeyFilter() = new TInfoKeyFilter;
            qApp->installEventFilter(InfoKeyFilter());
        }
        return 1;
    case ACQ_WM_USER_FILL: Fill(*dialog); return 1;
    case ACQ_WM_COMMAND:
        switch (wParam & 0xffff) {
        case ACQ_ID_OK: Take(*dialog); return 1;
        case ACQ_ID_CANCEL: dialog->done(kEndCancelled); return 1;
        case ACQ_ID_LIST:
            if ((wParam >> 16) == ACQ_LBN_DBLCLK) Take(*dialog);
            return 1;
        case ACQ_ID_INFO: ShowSourceInfo(dialog, SelectedEntry(*dialog)); return 1;
        default: return 0;
        }
    // Ends with 0, neither chosen nor cancelled.
    case ACQ_WM_CLOSE: dialog->done(0); return 1;
    case ACQ_WM_DESTROY:
        if (InfoKeyFilter()) {
            delete InfoKeyFilter();
            InfoKeyFilter() = nullptr;
        }
        return 1;
    default: return 0;
    }
}

std::intptr_t InfoHookMessage(std::int32_t code, std::uintptr_t wParam, std::intptr_t lParam)
{
    // Only the exact F1 key-down action is handled; every other call is passed over with 0.
    if (code != ACQ_HC_ACTION || wParam != ACQ_WM_KEYDOWN || lParam != ACQ_VK_F1) return 0;
    if (OpenChooseDialogs().empty()) return 0;
    // With several choosers open, the first in the set's pointer order is used.
    auto* dialog = static_cast<TChooseDialog*>(*OpenChooseDialogs().begin());
    ShowSourceInfo(dialog, SelectedEntry(*dialog));
    return 1;
}

// The window argument is not used; the dialog's parent is whatever window is active.
TChooseResult RunChooseDialog(TW_POSTTARGET*, const std::vector<TSourceEntry>& entries,
                              const std::string& defaultName, bool debugNames)
{
    TChooseResult result;
    if (!WidgetsAvailable()) return result;
    TChooseDialog dialog(QApplication::activeWindow(), entries, defaultName, debugNames);
    // Registered before the first Send, otherwise ChooseMessage would reject the dialog.
    OpenChooseDialogs().insert(&dialog);
    dialog.Send(ACQ_WM_INITDIALOG);
    const int end = dialog.exec();
    // Sent while still registered, so ChooseMessage accepts it and removes the F1 filter.
    dialog.Send(ACQ_WM_DESTROY);
    OpenChooseDialogs().erase(&dialog);
    if (end == kEndChosen) {
        result.end = EChooseEnd::Chosen;
        result.name = dialog.m_chosen;
    } else if (end == kEndCancelled) {
        result.end = EChooseEnd::Cancelled;
    }
    return result;
}

} // namespace acq
