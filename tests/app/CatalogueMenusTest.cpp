// The window's menus are the catalogue's lists: same order, captions and
// group marks, and the entries show the commands' state as the drawing
// control reports it; runs off screen.
#include "app/CatalogueMenus.h"
#include "app/MainWindow.h"
#include "gui/CadInterface.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

class CatalogueMenusTest : public ::testing::Test {
protected:
    CatalogueMenusTest() : Scope(Ui) {}
    QMenu* MenuTitled(const QString& title) {
        for (QAction* entry : Window.menuBar()->actions())
            if (entry->menu() && entry->text() == title) return entry->menu();
        return nullptr;
    }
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
    static QStringList Listed(const TCommandList& list) {
        QStringList out;
        for (std::size_t i = 0; i < list.Items.size(); ++i) {
            if (list.Items[i]->BeginGroup && i > 0) out << QStringLiteral("|");
            out << list.Items[i]->Caption;
        }
        return out;
    }
    // Each list and its sub-lists match their menus.
    static void ExpectSame(const TCommandList& list, QMenu& menu) {
        SCOPED_TRACE(list.Caption.toStdString());
        EXPECT_EQ(Shown(menu), Listed(list));
        for (TVexalCommand* member : list.Commands) {
            QAction* entry = Entry(menu, member->Caption);
            ASSERT_NE(entry, nullptr) << member->Caption.toStdString();
            if (auto* sub = dynamic_cast<TCommandList*>(member)) {
                ASSERT_NE(entry->menu(), nullptr);
                ExpectSame(*sub, *entry->menu());
            }
        }
    }

    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TMainWindow Window;
};

TEST_F(CatalogueMenusTest, TheMenuBarShowsTheMenuListsInOrder) {
    QStringList titles;
    for (QAction* entry : Window.menuBar()->actions()) titles << entry->text();
    EXPECT_EQ(titles, QStringList({"Datei", "Ändern", "Anordnen", "Werkzeug", "Format", "Einfügen", "Ansicht",
                                   "Tools", "Optionen", "E&xtras"}));
    TCadInterface& cad = Window.CadInterface();
    EXPECT_EQ(cad.objectName(), QStringLiteral("CadInterface1"));
    EXPECT_EQ(cad.CadControl(), &Window.Drawing());
    for (const int id : kCatalogueMenuIds) {
        std::vector<TVexalCommand*> found;
        cad.CommandsWithID(found, id);
        TCommandList* list = nullptr;
        for (TVexalCommand* command : found)
            if (auto* asList = dynamic_cast<TCommandList*>(command)) list = asList;
        ASSERT_NE(list, nullptr) << id;
        QMenu* menu = Window.findChild<QMenu*>(QStringLiteral("menu%1").arg(id));
        ASSERT_NE(menu, nullptr) << id;
        ExpectSame(*list, *menu);
    }
    // The tools: the drawing tools, a separator, the transform tools.
    QMenu* tools = MenuTitled(QStringLiteral("Werkzeug"));
    ASSERT_NE(tools, nullptr);
    const QStringList shown = Shown(*tools);
    ASSERT_EQ(shown.size(), 17 + 1 + 7);
    EXPECT_EQ(shown.first(), QStringLiteral("Selektionstool"));
    EXPECT_EQ(shown.at(8), QStringLiteral("freihändig "));
    EXPECT_EQ(shown.at(17), QStringLiteral("|"));
    EXPECT_EQ(shown.last(), QStringLiteral("Kreis Array"));
}

TEST_F(CatalogueMenusTest, EntriesShowTogglesOptionsColoursAndEnabledState) {
    TVexal& drawing = Window.Drawing();
    QMenu* settings = MenuTitled(QStringLiteral("Optionen"));
    ASSERT_NE(settings, nullptr);
    QAction* grid = Entry(*settings, QStringLiteral("Gitter zeigen"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isCheckable());
    drawing.SetGrids(true);
    EXPECT_TRUE(grid->isChecked());
    drawing.SetGrids(false);
    EXPECT_FALSE(grid->isChecked());

    QAction* layout = Entry(*settings, QStringLiteral("Seitenlayout"));
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(layout->menu(), nullptr);
    drawing.SetPageLayout(TPageLayout::plA3);
    const QList<QAction*> formats = layout->menu()->actions();
    ASSERT_EQ(formats.size(), 12);
    for (int i = 0; i < formats.size(); ++i) EXPECT_EQ(formats[i]->isChecked(), i == 3) << i;
    EXPECT_EQ(formats[3]->text(), QStringLiteral("A3"));

    // Choosing an option hands its index to the control.
    std::vector<std::pair<int, int>> sent;
    Window.CadInterface().BeforeSend = [&](TVexalCommand*, int id) { sent.emplace_back(id, drawing.CurrentStyle); };
    formats[4]->trigger();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_pair(147, 4));
    // A colour cell hands its colour over.
    QMenu* format = MenuTitled(QStringLiteral("Format"));
    ASSERT_NE(format, nullptr);
    QAction* brush = Entry(*format, QStringLiteral("Pinselfarbe"));
    ASSERT_NE(brush, nullptr);
    ASSERT_NE(brush->menu(), nullptr);
    ASSERT_EQ(brush->menu()->actions().size(), 50);
    std::int32_t color = 0;
    Window.CadInterface().BeforeSend = [&](TVexalCommand*, int id) {
        sent.emplace_back(id, 0);
        color = drawing.CurrentColor;
    };
    brush->menu()->actions().at(45)->trigger();
    EXPECT_EQ(sent.back().first, 93);
    EXPECT_EQ(color, 0xFF0000);
    EXPECT_TRUE(brush->menu()->actions().at(45)->isChecked());
    EXPECT_EQ(brush->menu()->actions().at(0)->toolTip(), QStringLiteral("Hauptlayer"));
    EXPECT_EQ(brush->menu()->actions().at(49)->toolTip(), QStringLiteral("mehr Farben"));

    // Grouping needs a selection.
    QAction* group = Window.findChild<QAction*>(QStringLiteral("cmd38"));
    ASSERT_NE(group, nullptr);
    drawing.RefreshSelection();
    EXPECT_FALSE(group->isEnabled());
}

} // namespace
