// "Quelle wählen": the user's choice of a source, remembered as the default.
#include "ManagerSupport.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <functional>

namespace {

// The first visible top-level QDialog whose title matches exactly is returned, or null when there
// is none.
QDialog* VisibleDialog(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible() && dialog->windowTitle() == title) return dialog;
    }
    return nullptr;
}

// Acts on "Quelle wählen" once it is shown and its list filled.
void WhenChooserShows(std::function<void(QDialog*, QListWidget*)> act)
{
    // The timer has no parent and deletes itself once it has acted. It has to be started before
    // the blocking Select call, because it can only fire from the event loop that runs while the
    // chooser is shown.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QDialog* dialog = VisibleDialog(QStringLiteral("Quelle wählen"));
        auto* list = dialog ? dialog->findChild<QListWidget*>(QStringLiteral("ListeQuellen")) : nullptr;
        // An empty list that is still enabled may not be filled yet, so the timer keeps polling.
        // An empty but disabled list is the state with no sources, and that state is acted on.
        if (!list || (list->count() == 0 && list->isEnabled())) return;
        // The timer is stopped before act runs, so each chooser gets one action. deleteLater
        // defers the deletion until this slot has returned.
        timer->stop();
        timer->deleteLater();
        act(dialog, list);
    });
    timer->start();
}

// The item texts are returned in row order.
QStringList Entries(QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
}

} // namespace

class AcqmgrSelect : public TManagerTestBase {
protected:
    void SetUp() override
    {
        TManagerTestBase::SetUp();
        FApp = Application("Programm");
    }
    void ConnectApp() { ASSERT_EQ(Connect(FApp, FWindow), TWRC_SUCCESS); }
    TW_UINT16 Select(TW_IDENTITY& chosen)
    {
        return Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen);
    }
    QString ProfileValue(const QString& key) const
    {
        return QSettings(ProfileFile(), QSettings::IniFormat).value(key).toString();
    }

    TW_IDENTITY FApp{};
    // The manager is given this member's address through Connect, so it lives as long as the
    // fixture.
    TPosted FWindow;
};

TEST_F(AcqmgrSelect, OkTakesTheSelectionAndRemembersItsFile)
{
    Install("alpha");
    Install("beta");
    ConnectApp();
    QStringList shown;
    int selectedRow = -1;
    WhenChooserShows([&](QDialog* dialog, QListWidget* list) {
        shown = Entries(list);
        selectedRow = list->currentRow();
        // Row 1 is "Beta Scanner". It is chosen before OK so that the selection differs from the
        // preselected first row.
        list->setCurrentRow(1);
        dialog->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    TW_IDENTITY chosen{};
    ASSERT_EQ(Select(chosen), TWRC_SUCCESS);
    EXPECT_EQ(shown, (QStringList{"Alpha Scanner", "Beta Scanner"}));
    EXPECT_EQ(selectedRow, 0); // no default yet: the first
    EXPECT_STREQ(chosen.ProductName, "Beta Scanner");
    EXPECT_NE(chosen.Id, 0u);
    // The profile stores the chosen source's file path under the root, not its product name.
    EXPECT_EQ(ProfileValue("Twain/Standardquelle"), Root() + "/beta.ds");

    // The next time the default is selected, and it is the default source.
    WhenChooserShows([&](QDialog* dialog, QListWidget* list) {
        selectedRow = list->currentRow();
        dialog->findChild<QPushButton*>(QStringLiteral("ButtonAbbrechen"))->click();
    });
    TW_IDENTITY again{};
    // Cancel leaves the default unchanged, so MSG_GETDEFAULT below still names Beta Scanner.
    EXPECT_EQ(Select(again), TWRC_CANCEL);
    EXPECT_EQ(selectedRow, 1);
    TW_IDENTITY fallback{};
    ASSERT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &fallback), TWRC_SUCCESS);
    EXPECT_STREQ(fallback.ProductName, "Beta Scanner");
}

TEST_F(AcqmgrSelect, CancelKeepsTheProfileAsItWas)
{
    Install("alpha");
    ConnectApp();
    WhenChooserShows([](QDialog* dialog, QListWidget*) { dialog->reject(); }); // Esc, or the window's close
    TW_IDENTITY chosen{};
    EXPECT_EQ(Select(chosen), TWRC_CANCEL);
    // With a cancel, the profile file is never created at all.
    EXPECT_FALSE(QFile::exists(ProfileFile()));
}

TEST_F(AcqmgrSelect, ADoubleClickChoosesAndDebugNamesAreTakenBackToTheName)
{
    // The profile is written before ConnectApp so the manager reads Debug Mode 2. In that mode the
    // entries carry a version and a bracketed suffix, as expected at 282.
    WriteProfile("[Twain]\nDebug Mode=2\n");
    Install("alpha");
    Install("multi");
    ConnectApp();
    QStringList shown;
    WhenChooserShows([&](QDialog*, QListWidget* list) {
        shown = Entries(list);
        // Emitting the signal directly stands in for a real double click on row 2, "Multi Device 2
        // 1.0 (32-32)".
        emit list->itemDoubleClicked(list->item(2));
    });
    TW_IDENTITY chosen{};
    ASSERT_EQ(Select(chosen), TWRC_SUCCESS);
    EXPECT_EQ(shown, (QStringList{"Alpha Scanner 1.0 (32-32)", "Multi Device 1 1.0 (32-32)",
                                  "Multi Device 2 1.0 (32-32)"}));
    EXPECT_STREQ(chosen.ProductName, "Multi Device 2");
    // A file of several devices: the device is remembered too.
    EXPECT_EQ(ProfileValue("Twain/Standardquelle"), Root() + "/multi.ds");
    // For a file holding several devices, the device's plain name is saved under a second key next
    // to the file path.
    EXPECT_EQ(ProfileValue("Twain/Standardgeraet"), "Multi Device 2");
    TW_IDENTITY fallback{};
    ASSERT_EQ(Call(&FApp, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &fallback), TWRC_SUCCESS);
    EXPECT_STREQ(fallback.ProductName, "Multi Device 2");
}

TEST_F(AcqmgrSelect, WithoutSourcesOnlyCancelIsOffered)
{
    ConnectApp();
    // Both start true, so EXPECT_FALSE can only pass if the callback ran and read the real states.
    bool okEnabled = true, listEnabled = true;
    WhenChooserShows([&](QDialog* dialog, QListWidget* list) {
        okEnabled = dialog->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->isEnabled();
        listEnabled = list->isEnabled();
        dialog->findChild<QPushButton*>(QStringLiteral("ButtonAbbrechen"))->click();
    });
    TW_IDENTITY chosen{};
    EXPECT_EQ(Select(chosen), TWRC_CANCEL);
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(listEnabled);
}

TEST_F(AcqmgrSelect, F1ShowsTheSelectedSourcesInformation)
{
    Install("alpha");
    ConnectApp();
    using THook = intptr_t (*)(int32_t, uintptr_t, intptr_t);
    using TDialogProc = intptr_t (*)(void*, uint32_t, uintptr_t, intptr_t);
    // Export loads the manager if needed and looks the two functions up by their exported names.
    auto hook = Export<THook>("InfoHook");
    auto about = Export<TDialogProc>("AboutDlgProc");
    QStringList labels;
    intptr_t hooked = 0;
    WhenChooserShows([&](QDialog* dialog, QListWidget*) {
        // The information box, once it is there, is read and closed through its function.
        auto* poll = new QTimer;
        poll->setInterval(10);
        // The poll is started before hook is called. That way it can find and close the Info box
        // even if hook only returns after the box is gone.
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            QDialog* info = VisibleDialog(QStringLiteral("Info"));
            if (!info) return;
            poll->stop();
            poll->deleteLater();
            for (QLabel* label : info->findChildren<QLabel*>()) labels << label->text();
            // The box is closed through its own dialog procedure with an OK command, not through
            // QDialog.
            about(info, ACQ_WM_COMMAND, ACQ_ID_OK, 0);
        });
        poll->start();
        // The hook gets the same values a key-down of F1 would bring. Its result of 1 is checked
        // at 336.
        hooked = hook(ACQ_HC_ACTION, ACQ_WM_KEYDOWN, ACQ_VK_F1);
        dialog->findChild<QPushButton*>(QStringLiteral("ButtonAbbrechen"))->click();
    });
    TW_IDENTITY chosen{};
    EXPECT_EQ(Select(chosen), TWRC_CANCEL);
    EXPECT_EQ(hooked, 1);
    // The labels are compared in the order findChildren returns them.
    EXPECT_EQ(labels, (QStringList{"Alpha Scanner", "KELDRA Tests", "Version: Testquelle 1.0", "Protocol: 1.7"}));
}
