// The main window's menus come from the main-menu definition: the menu lists
// in the default order with the window's own "Info" behind them, the same
// captions and group marks as the lists, and entries that show the commands'
// state as the drawing control reports it; runs off screen.
#include "WindowTestSupport.h"
#include "app/MainWindow.h"
#include "document/Vexal.h"
#include "gui/CadInterface.h"
#include "gui/bars/PalettePopUp.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// The members are built in declaration order, so the scripted services are installed through Scope
// before the window is constructed, and the window is destroyed before them; moving Window above
// Ui or Scope would let it start without the scripted services.
class MainWindowShellTest : public ::testing::Test {
protected:
    MainWindowShellTest() : Scope(Ui) {}
    // Looks only at top-level menu-bar entries that carry a submenu and compares their caption
    // exactly; returns nullptr when no menu has that title.
    QMenu* MenuTitled(const QString& title) {
        for (QAction* entry : Window.menuBar()->actions())
            if (entry->menu() && entry->text() == title) return entry->menu();
        return nullptr;
    }
    // Searches only the menu's direct entries, not its submenus, and returns the first exact
    // caption match or nullptr.
    static QAction* Entry(QMenu& menu, const QString& caption) {
        for (QAction* action : menu.actions())
            if (action->text() == caption) return action;
        return nullptr;
    }
    // The menu's entries as the list's members: "|" for each separator.
    static QStringList Shown(const QMenu& menu) {
        QStringList out;
        for (const QAction* action : menu.actions()) out << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return out;
    }
    // Builds the same form as Shown from the command list: a group mark becomes "|" before its
    // item, except on the first item. For example, items A, B (BeginGroup), C give "A", "|", "B",
    // "C".
    static QStringList Listed(const TCommandList& list) {
        QStringList out;
        for (std::size_t i = 0; i < list.Items.size(); ++i) {
            if (list.Items[i]->BeginGroup && i > 0) out << QStringLiteral("|");
            out << list.Items[i]->Caption;
        }
        return out;
    }
    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TMainWindow Window;
};

TEST_F(MainWindowShellTest, TheMenuBarShowsTheMenuListsInOrder) {
    QStringList titles;
    for (QAction* entry : Window.menuBar()->actions()) titles << entry->text();
    EXPECT_EQ(titles, QStringList({"Datei", "Ändern", "Anordnen", "Format", "Ansicht", "Einfügen", "Optionen",
                                   "Tools", "Scannen", "Info"}));
    TCadInterface& cad = Window.CadInterface();
    EXPECT_EQ(cad.objectName(), QStringLiteral("CadInterface1"));
    EXPECT_EQ(cad.CadControl(), &Window.Drawing());
    EXPECT_EQ(Window.Drawing().objectName(), QStringLiteral("Vexal1"));
    // For each id, the commands with that id must include a TCommandList, and the window's menu
    // named "menu<id>" must show exactly that list once the window's own additions are removed. If
    // several lists share an id, the last one found is used.
    for (const int id : {99, 100, 101, 129, 106, 105, 133, 107}) {
        std::vector<TVexalCommand*> found;
        cad.CommandsWithID(found, id);
        TCommandList* list = nullptr;
        for (TVexalCommand* command : found)
            if (auto* asList = dynamic_cast<TCommandList*>(command)) list = asList;
        ASSERT_NE(list, nullptr) << id;
        QMenu* menu = Window.findChild<QMenu*>(QStringLiteral("menu%1").arg(id));
        ASSERT_NE(menu, nullptr) << id;
        QStringList shown = Shown(*menu);
        // The window adds "Bemaßung" and "Automatisch speichern..." to
        // "Optionen" and "Eigenschaften" to "Ansicht" …
        if (id == 133) {
            // The size check comes first because takeLast needs a non-empty list.
            ASSERT_GE(shown.size(), 2);
            EXPECT_EQ(shown.takeLast(), QStringLiteral("Automatisch speichern..."));
            EXPECT_EQ(shown.takeLast(), QStringLiteral("Bemaßung"));
        }
        if (id == 106) {
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.takeLast(), QStringLiteral("Eigenschaften"));
        }
        // … and "Zuletzt geöffnet" to "Datei", before "Beenden".
        if (id == 99) {
            // indexOf gives -1 when the entry is missing, which the assertion catches; value()
            // returns an empty string past the end, so a trailing entry fails the comparison
            // instead of reading out of range.
            const qsizetype recent = shown.indexOf(QStringLiteral("Zuletzt geöffnet"));
            ASSERT_GE(recent, 0);
            EXPECT_EQ(shown.value(recent + 1), QStringLiteral("Beenden"));
            shown.removeAt(recent);
        }
        // … and "Makros" to "Tools", behind "Macromanager".
        if (id == 107) {
            const qsizetype macros = shown.indexOf(QStringLiteral("Makros"));
            // The index must be at least 1 because the entry before it is read.
            ASSERT_GE(macros, 1);
            EXPECT_EQ(shown.value(macros - 1), QStringLiteral("Macromanager"));
            shown.removeAt(macros);
        }
        EXPECT_EQ(shown, Listed(*list)) << id;
    }
    // "Info" belongs to the window rather than to a command list, so it is checked on its own.
    QMenu* info = MenuTitled(QStringLiteral("Info"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Shown(*info), QStringList({"Info", "Hilfe"}));
}

TEST_F(MainWindowShellTest, EntriesShowTogglesOptionsColoursAndEnabledState) {
    TVexal& drawing = Window.Drawing();
    QMenu* settings = MenuTitled(QStringLiteral("Optionen"));
    ASSERT_NE(settings, nullptr);
    QAction* grid = Entry(*settings, QStringLiteral("Gitter zeigen"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isCheckable());
    // The checkmark follows the control's state directly, without the entry being triggered.
    drawing.SetGrids(true);
    EXPECT_TRUE(grid->isChecked());
    drawing.SetGrids(false);
    EXPECT_FALSE(grid->isChecked());

    QAction* layout = Entry(*settings, QStringLiteral("Seitenlayout"));
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(layout->menu(), nullptr);
    auto* formats = ChildOfType<TOptionsGrid>(*layout->menu());
    ASSERT_NE(formats, nullptr);
    drawing.SetPageLayout(TPageLayout::plA3);
    // With plA3 set, the 12-entry grid is expected to mark index 3.
    ASSERT_EQ(formats->Count(), 12);
    EXPECT_EQ(formats->Checked(), 3);

    // Choosing an option hands its index to the control.
    std::vector<std::pair<int, int>> sent;
    // The hook records the command id together with the drawing's CurrentStyle at send time. This
    // proves the picked index reached the control before the command went out: picking 4 gives
    // (147, 4).
    Window.CadInterface().BeforeSend = [&](TVexalCommand*, int id) { sent.emplace_back(id, drawing.CurrentStyle); };
    ASSERT_TRUE(formats->OnPick);
    formats->OnPick(4);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_pair(147, 4));
    // A colour cell hands its colour over.
    QMenu* format = MenuTitled(QStringLiteral("Format"));
    ASSERT_NE(format, nullptr);
    QAction* brush = Entry(*format, QStringLiteral("Pinselfarbe"));
    ASSERT_NE(brush, nullptr);
    ASSERT_NE(brush->menu(), nullptr);
    auto* palette = ChildOfType<TPaletteGrid>(*brush->menu());
    ASSERT_NE(palette, nullptr);
    std::int32_t color = 0;
    // This replaces the first hook and captures CurrentColor instead, so the colour seen at send
    // time is the one the cell handed over.
    Window.CadInterface().BeforeSend = [&](TVexalCommand*, int id) {
        sent.emplace_back(id, 0);
        color = drawing.CurrentColor;
    };
    ASSERT_TRUE(palette->OnPick);
    // Cell 45 is expected to send command 93 with CurrentColor 0xFF0000 and to become the checked
    // cell.
    palette->OnPick(45);
    EXPECT_EQ(sent.back().first, 93);
    EXPECT_EQ(color, 0xFF0000);
    EXPECT_EQ(palette->Checked(), 45);
    EXPECT_EQ(palette->CellToolTip(0), QStringLiteral("Hauptlayer"));
    EXPECT_EQ(palette->CellToolTip(49), QStringLiteral("mehr Farben"));

    // Grouping needs a selection.
    QAction* group = Window.findChild<QAction*>(QStringLiteral("cmd38"));
    ASSERT_NE(group, nullptr);
    // The window starts with an empty drawing, so after the refresh there is no selection and the
    // entry must be disabled.
    drawing.RefreshSelection();
    EXPECT_FALSE(group->isEnabled());
}

} // namespace
