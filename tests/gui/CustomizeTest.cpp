// The editing rules of the customise dialog on the catalogue and the default layout.
#include "gui/CadInterface.h"
#include "gui/customize/CustomizeModel.h"
#include "platform/UiServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class CustomizeTest : public ::testing::Test {
protected:
    CustomizeTest() : Scope(Ui) {
        Cad.AddDefaultCategories();
        Cad.BuildCatalogue();
        Cad.BuildDefaultLayout();
    }
    TCommandList* List(const char* caption) const {
        return dynamic_cast<TCommandList*>(Cad.FindCommandFor(QString::fromUtf8(caption), true));
    }
    TVexalCommand* Command(const char* caption) const { return Cad.FindCommand(QString::fromUtf8(caption)); }
    int DefIndex(const char* name) const {
        for (int i = 0; i < Cad.ToolbarDefCount(); ++i)
            if (Cad.ToolbarDefAt(i)->Name == QString::fromUtf8(name)) return i;
        return -1;
    }
    QStringList Captions(int defIndex) const {
        QStringList out;
        for (const auto& item : Cad.ToolbarDefAt(defIndex)->Items) out << item->Command->Caption;
        return out;
    }
    static QStringList Members(const TCommandList* list) {
        QStringList out;
        for (const TVexalCommand* command : list->Commands) out << command->Caption;
        return out;
    }
    // The member and its instance belong together at every place.
    static void ExpectPaired(const TCommandList* list) {
        ASSERT_EQ(list->Commands.size(), list->Items.size());
        for (std::size_t i = 0; i < list->Items.size(); ++i) EXPECT_EQ(list->Items[i]->Command, list->Commands[i]) << i;
    }
    static QStringList Split(const char* text) { return QString::fromUtf8(text).split(QLatin1Char(';')); }

    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TCadInterface Cad;
    TCustomizeModel Model{Cad};
};

TEST_F(CustomizeTest, CategoriesEndWithEveryCommand) {
    const QStringList rows = Model.CategoryRows();
    ASSERT_EQ(rows.size(), 15);
    EXPECT_EQ(rows.first(), QStringLiteral("Datei"));
    EXPECT_EQ(rows.at(13), QStringLiteral("Menus"));
    EXPECT_EQ(rows.last(), QStringLiteral("Alle Kommandos"));

    const auto all = Model.CommandsOfRow(14);
    ASSERT_EQ(static_cast<int>(all.size()), Cad.CommandCount());
    for (int i = 0; i < Cad.CommandCount(); ++i) EXPECT_EQ(all[static_cast<std::size_t>(i)], Cad.Command(i));

    const auto tools = Model.CommandsOfRow(CommandCategory::Werkzeug);
    ASSERT_FALSE(tools.empty());
    EXPECT_EQ(tools.front()->Caption, QStringLiteral("Selektionstool"));
    for (const TVexalCommand* command : tools) EXPECT_EQ(command->Category, CommandCategory::Werkzeug);

    EXPECT_TRUE(Model.CommandsOfRow(-1).empty());
    EXPECT_TRUE(Model.CommandsOfRow(15).empty());
}

TEST_F(CustomizeTest, RowsShowCaptionsWithoutHotKeysAndTheirMarks) {
    const struct {
        const char* Caption;
        const char* Shown;
    } captions[] = {{"&Datei", "Datei"}, {"Dru&cken", "Drucken"}, {"A&&B", "A&B"}, {"Ende&", "Ende"}, {"", ""}};
    for (const auto& row : captions)
        EXPECT_EQ(TCustomizeModel::DisplayCaption(QString::fromUtf8(row.Caption)), QString::fromUtf8(row.Shown))
            << row.Caption;

    // The catalogue's style choices are options commands; the style combos
    // come from layout files.
    Cad.New<TVXBrushStyleCommand>(QStringLiteral("Pinselstil"), 95, QImage(), CommandCategory::Format);
    Cad.New<TVXPenStyleCommand>(QStringLiteral("Stiftstil"), 94, QImage(), CommandCategory::Format);
    Cad.New<TVXPenWidthCommand>(QStringLiteral("Stiftdicke"), 97, QImage(), CommandCategory::Format);
    Cad.New<TVXRowStyleCommand>(QStringLiteral("Linienenden"), 96, QImage(), CommandCategory::Format);
    const struct {
        const char* Caption;
        TRowMark Mark;
        int Cell;
    } marks[] = {
        {"Neu", TRowMark::None, -1},           {"Bild transparent", TRowMark::None, -1},
        {"Stiftfarbe", TRowMark::Triangle, -1}, {"Bogenstyle", TRowMark::Triangle, -1},
        {"Stiftart", TRowMark::Triangle, -1},   {"Order", TRowMark::Triangle, -1},
        {"Pinselstil", TRowMark::Preview, 0},   {"Stiftstil", TRowMark::Preview, 1},
        {"Stiftdicke", TRowMark::Preview, 2},   {"Linienenden", TRowMark::Preview, 3},
        {"Schriftart", TRowMark::Preview, 4},   {"Schriftgröße", TRowMark::Preview, 5},
    };
    for (const auto& row : marks) {
        SCOPED_TRACE(row.Caption);
        const TVexalCommand* command = Command(row.Caption);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(TCustomizeModel::MarkOf(*command), row.Mark);
        EXPECT_EQ(TCustomizeModel::PreviewCell(*command), row.Cell);
    }
}

TEST_F(CustomizeTest, OnlyDefinitionsFromTheFourthOnCanBeDeleted) {
    const int count = Cad.ToolbarDefCount();
    for (int index : {-1, 0, 1, 2}) {
        EXPECT_FALSE(Model.CanDeleteToolbar(index)) << index;
        EXPECT_FALSE(Model.DeleteToolbar(index)) << index;
    }
    EXPECT_EQ(Cad.ToolbarDefCount(), count);
    EXPECT_FALSE(Model.CanDeleteToolbar(count));

    ASSERT_TRUE(Model.CanDeleteToolbar(3));
    EXPECT_TRUE(Model.DeleteToolbar(3));
    EXPECT_EQ(Cad.ToolbarDefCount(), count - 1);
    EXPECT_EQ(DefIndex("Ändern"), -1);
    EXPECT_EQ(Cad.ToolbarDefAt(3)->Name, QStringLiteral("Format"));
}

TEST_F(CustomizeTest, RenamingADefinitionRenamesItsBarAndSection) {
    const int format = DefIndex("Format");
    Ui.EnterText(QStringLiteral("Zeichnen & Text"));
    EXPECT_TRUE(Model.RenameToolbar(format));
    ASSERT_EQ(Ui.Calls().size(), 1U);
    EXPECT_EQ(Ui.Calls()[0].Caption, QStringLiteral("New Caption"));
    EXPECT_EQ(Ui.Calls()[0].Text, QStringLiteral("Enter the New Caption for the Toolbar"));
    EXPECT_EQ(Ui.Calls()[0].Detail, QStringLiteral("Format"));
    const TToolbarDef* def = Cad.ToolbarDefAt(format);
    EXPECT_EQ(def->Name, QStringLiteral("Zeichnen & Text"));
    // The bar built from it and its settings section go by this name.
    EXPECT_EQ(StrippedComponentName(def->Name), QStringLiteral("ZeichnenText"));
    EXPECT_EQ(Captions(format).first(), QStringLiteral("Stiftfarbe"));
}

TEST_F(CustomizeTest, NamesThatCannotNameABarChangeNothing) {
    // Cancelled, empty, blank, without letters or digits, or another bar's component name.
    const int format = DefIndex("Format");
    Ui.Cancel()
        .EnterText(QString())
        .EnterText(QStringLiteral("   "))
        .EnterText(QStringLiteral("äöü - ß"))
        .EnterText(QStringLiteral("Status-Bar"));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Model.RenameToolbar(format)) << i;
    EXPECT_EQ(Cad.ToolbarDefAt(format)->Name, QStringLiteral("Format"));
    // The two unusable names were explained.
    EXPECT_EQ(Ui.Messages().size(), 2U);

    const int count = Cad.ToolbarDefCount();
    Ui.Reset();
    Ui.Cancel().EnterText(QString()).EnterText(QStringLiteral("Datei"));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Model.NewToolbar()) << i;
    EXPECT_EQ(Cad.ToolbarDefCount(), count);
    // Keeping its own name is no clash.
    Ui.EnterText(QStringLiteral("Format"));
    EXPECT_TRUE(Model.RenameToolbar(format));
}

TEST_F(CustomizeTest, NewToolbarIsAppendedShownAndUndocked) {
    const int count = Cad.ToolbarDefCount();
    Ui.EnterText(QStringLiteral("Meine Leiste"));
    ASSERT_TRUE(Model.NewToolbar());
    EXPECT_EQ(Ui.Calls()[0].Caption, QStringLiteral("New Toolbar"));
    EXPECT_EQ(Ui.Calls()[0].Text, QStringLiteral("Enter the name for the Toolbar"));
    ASSERT_EQ(Cad.ToolbarDefCount(), count + 1);
    const TToolbarDef* def = Cad.ToolbarDefAt(count);
    EXPECT_EQ(def->Name, QStringLiteral("Meine Leiste"));
    EXPECT_TRUE(def->Visible);
    EXPECT_TRUE(Model.IsShown(count));
    EXPECT_FALSE(def->IsMenu);
    EXPECT_FALSE(def->Dock.has_value());
    EXPECT_TRUE(def->Items.empty());

    // Dropped commands are appended, each as a new placement.
    ASSERT_NE(Model.AppendToToolbar(count, Command("Neu")), nullptr);
    ASSERT_NE(Model.AppendToToolbar(count, Command("Stiftfarbe")), nullptr);
    EXPECT_EQ(Model.AppendToToolbar(count, nullptr), nullptr);
    EXPECT_EQ(Model.AppendToToolbar(count + 1, Command("Neu")), nullptr);
    EXPECT_EQ(Captions(count), Split("Neu;Stiftfarbe"));
    EXPECT_FALSE(def->Items[0]->BeginGroup);
}

TEST_F(CustomizeTest, NewMenuIsAUserListInCategoryMenusListedAtOnce) {
    const std::size_t lists = Model.MenuLists().size();
    Ui.Cancel().EnterText(QString()).EnterText(QStringLiteral("  "));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Model.NewMenu(), nullptr) << i;
    EXPECT_EQ(Model.MenuLists().size(), lists);

    Ui.EnterText(QStringLiteral("Favoriten"));
    TCommandList* menu = Model.NewMenu();
    ASSERT_NE(menu, nullptr);
    const TUiCall& prompt = Ui.Calls().back();
    EXPECT_EQ(prompt.Caption, QStringLiteral("New Menu"));
    EXPECT_EQ(prompt.Text, QStringLiteral("Enter the name for the Menu"));
    EXPECT_EQ(menu->Caption, QStringLiteral("Favoriten"));
    EXPECT_EQ(menu->CommandID, 0);
    EXPECT_EQ(menu->Category, 13);
    EXPECT_EQ(Cad.Categories.at(menu->Category), QStringLiteral("Menus"));
    EXPECT_TRUE(menu->UserDefined);
    EXPECT_EQ(Cad.FindCommand(QStringLiteral("Favoriten")), menu);
    const auto after = Model.MenuLists();
    ASSERT_EQ(after.size(), lists + 1);
    EXPECT_EQ(after.back(), menu);
    const auto menus = Model.CommandsOfRow(CommandCategory::Menus);
    EXPECT_EQ(menus.back(), menu);

    EXPECT_TRUE(Model.DeleteMenu(menu));
    EXPECT_EQ(Model.MenuLists().size(), lists);
    EXPECT_EQ(Cad.FindCommand(QStringLiteral("Favoriten")), nullptr);
}

TEST_F(CustomizeTest, DeletingAListTakesItsMenuPlacementsAlong) {
    TCommandList* order = List("Order");
    ASSERT_NE(order, nullptr);
    TCommandList* arrange = List("Anordnen");
    const int arrangeBar = DefIndex("Anordnen");
    ASSERT_TRUE(Captions(arrangeBar).contains(QStringLiteral("Order")));
    EXPECT_TRUE(Model.DeleteMenu(order));
    EXPECT_FALSE(Members(arrange).contains(QStringLiteral("Order")));
    ExpectPaired(arrange);
    EXPECT_FALSE(Captions(arrangeBar).contains(QStringLiteral("Order")));
    // A list that is gone is no longer one to delete.
    EXPECT_FALSE(Model.DeleteMenu(order));
}

TEST_F(CustomizeTest, WhatMayBeDroppedIntoAMenu) {
    TCommandList* arrange = List("Anordnen");
    TCommandList* order = List("Order");
    ASSERT_NE(arrange, nullptr);
    ASSERT_NE(order, nullptr);
    const struct {
        TCommandList* Target;
        const char* Dropped;
        bool Taken;
    } rows[] = {
        {order, "Neu", true},
        {order, "Stiftfarbe", true},
        {order, "Order", false},        // the list itself
        {order, "Schriftart", false},   // kept out of menus
        {order, "Schriftgröße", false}, // kept out of menus
        {order, "Anordnen", false},     // holds "Order": it would contain itself
        {arrange, "Order", true},       // a second placement of a member is fine
        {arrange, "Datei", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Dropped);
        TVexalCommand* command = row.Dropped == std::string("Anordnen") || row.Dropped == std::string("Order")
                                     ? static_cast<TVexalCommand*>(List(row.Dropped))
                                     : Command(row.Dropped);
        ASSERT_NE(command, nullptr);
        const std::size_t before = row.Target->Commands.size();
        EXPECT_EQ(Model.AppendToMenu(row.Target, command), row.Taken);
        EXPECT_EQ(row.Target->Commands.size(), before + (row.Taken ? 1 : 0));
        if (row.Taken) {
            EXPECT_EQ(row.Target->Commands.back(), command);
            EXPECT_EQ(row.Target->Items.back()->Command, command);
            EXPECT_TRUE(row.Target->Items.back()->OwnedByList);
            EXPECT_FALSE(row.Target->Items.back()->BeginGroup);
        }
        ExpectPaired(row.Target);
    }
    // Deeper rings are refused as well: "Datei" is now in "Anordnen", which holds "Order".
    EXPECT_FALSE(Model.AppendToMenu(List("Datei"), arrange));
    EXPECT_FALSE(Model.AppendToMenu(nullptr, Command("Neu")));
}

TEST_F(CustomizeTest, ItemsMoveOnePlaceButNotPastTheEnds) {
    const int file = DefIndex("Datei"); // Neu;Öffnen;Speichern;Drucken;Druckvorschau
    EXPECT_EQ(Model.MoveToolbarItem(file, 0, -1), -1);
    EXPECT_EQ(Model.MoveToolbarItem(file, 4, 1), -1);
    EXPECT_EQ(Model.MoveToolbarItem(file, 5, -1), -1);
    EXPECT_EQ(Captions(file), Split("Neu;Öffnen;Speichern;Drucken;Druckvorschau"));
    EXPECT_EQ(Model.MoveToolbarItem(file, 0, 1), 1);
    EXPECT_EQ(Model.MoveToolbarItem(file, 4, -1), 3);
    EXPECT_EQ(Captions(file), Split("Öffnen;Neu;Speichern;Druckvorschau;Drucken"));
    // The group mark travels with its item.
    EXPECT_TRUE(Cad.ToolbarDefAt(file)->Items[4]->BeginGroup);

    TCommandList* order = List("Order");
    EXPECT_EQ(Model.MoveMenuItem(order, 0, -1), -1);
    EXPECT_EQ(Model.MoveMenuItem(order, 3, 1), -1);
    const TCommandInstance* first = order->Items[0].get();
    EXPECT_EQ(Model.MoveMenuItem(order, 0, 1), 1);
    EXPECT_EQ(Model.MoveMenuItem(order, 1, 1), 2);
    EXPECT_EQ(order->Items[2].get(), first);
    EXPECT_EQ(Members(order),
              Split("nach hinten setzen;eine Ebene höher;nach vorne setzen;eine Ebene tiefer"));
    ExpectPaired(order);
}

TEST_F(CustomizeTest, RemovingAnItemRemovesThatPlacementOnly) {
    const int file = DefIndex("Datei");
    EXPECT_FALSE(Model.RemoveToolbarItem(file, 9));
    EXPECT_TRUE(Model.RemoveToolbarItem(file, 1));
    EXPECT_EQ(Captions(file), Split("Neu;Speichern;Drucken;Druckvorschau"));
    // The command lives on with its other placements.
    TVexalCommand* open = Command("Öffnen");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->Instances.size(), 1U); // its member instance in "Datei"

    // A command twice in a list: only the chosen place goes.
    TCommandList* order = List("Order");
    TVexalCommand* front = Command("nach vorne setzen");
    ASSERT_TRUE(Model.AppendToMenu(order, front));
    EXPECT_FALSE(Model.RemoveMenuItem(order, 5));
    EXPECT_TRUE(Model.RemoveMenuItem(order, 0));
    EXPECT_EQ(Members(order), Split("nach hinten setzen;eine Ebene höher;eine Ebene tiefer;nach vorne setzen"));
    ExpectPaired(order);
}

TEST_F(CustomizeTest, GroupMarkAndCaptionOfAnItem) {
    TCommandInstance* item = Model.ToolbarItem(DefIndex("Datei"), 3); // Drucken, begins a group
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->BeginGroup);
    TCustomizeModel::ToggleGroup(item);
    EXPECT_FALSE(item->BeginGroup);
    TCustomizeModel::ToggleGroup(item);
    EXPECT_TRUE(item->BeginGroup);

    Ui.EnterText(QStringLiteral("Ausdrucken")).Cancel();
    EXPECT_TRUE(Model.RenameItem(item));
    EXPECT_EQ(Ui.Calls()[0].Caption, QStringLiteral("New Caption"));
    EXPECT_EQ(Ui.Calls()[0].Text, QStringLiteral("Enter the New Caption for the Button"));
    EXPECT_EQ(Ui.Calls()[0].Detail, QStringLiteral("Drucken"));
    EXPECT_FALSE(Model.RenameItem(item));
    EXPECT_EQ(item->Caption, QStringLiteral("Ausdrucken"));
    // The command keeps its own caption.
    EXPECT_EQ(item->Command->Caption, QStringLiteral("Drucken"));
}

TEST_F(CustomizeTest, PictureEntriesFollowTheGlyphTheCommandAndTheClipboard) {
    TCommandInstance* withGlyph = Model.ToolbarItem(DefIndex("Datei"), 0); // Neu
    TCommandInstance* without = TCustomizeModel::MenuItem(List("Datei"), 3); // Speichern unter...
    TCommandInstance* options = nullptr;
    for (const auto& item : Cad.ToolbarDefAt(DefIndex("Anordnen"))->Items)
        if (item->Command->Caption == QStringLiteral("Bogenstyle")) options = item.get();
    ASSERT_NE(withGlyph, nullptr);
    ASSERT_NE(without, nullptr);
    ASSERT_NE(options, nullptr);
    ASSERT_FALSE(withGlyph->Glyph.isNull());
    ASSERT_TRUE(without->Glyph.isNull());
    const struct {
        const TCommandInstance* Item;
        bool Clipboard;
        bool Assign, Copy, Paste, Delete;
    } rows[] = {
        {withGlyph, false, true, true, false, true},  {withGlyph, true, true, true, true, true},
        {without, false, true, false, false, false},   {without, true, true, false, true, false},
        {options, true, false, false, false, false},   {options, false, false, false, false, false},
        {nullptr, true, false, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Item ? row.Item->Caption.toStdString() : std::string("none"));
        SCOPED_TRACE(row.Clipboard);
        const TPictureActions actions = TCustomizeModel::PictureActionsFor(row.Item, row.Clipboard);
        EXPECT_EQ(actions.Assign, row.Assign);
        EXPECT_EQ(actions.Copy, row.Copy);
        EXPECT_EQ(actions.Paste, row.Paste);
        EXPECT_EQ(actions.Delete, row.Delete);
    }
}

TEST_F(CustomizeTest, PastingAndDeletingPicturesMarkTheGlyphAsOwn) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    clipboard->clear();
    EXPECT_FALSE(TCustomizeModel::ClipboardHasBitmap());

    TCommandInstance* without = TCustomizeModel::MenuItem(List("Datei"), 3); // Speichern unter...
    EXPECT_FALSE(TCustomizeModel::PasteImage(without));
    EXPECT_FALSE(without->CustomGlyph);

    // A 4 × 4 red picture goes to (0, 0) of a new 16 × 16 glyph.
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    clipboard->setImage(red);
    ASSERT_TRUE(TCustomizeModel::ClipboardHasBitmap());
    ASSERT_TRUE(TCustomizeModel::PasteImage(without));
    EXPECT_EQ(without->Glyph.size(), QSize(16, 16));
    EXPECT_EQ(without->Glyph.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(without->Glyph.pixelColor(3, 3), QColor(255, 0, 0));
    EXPECT_NE(without->Glyph.pixelColor(4, 4), QColor(255, 0, 0));
    EXPECT_TRUE(without->CustomGlyph);

    // Into an existing glyph: its size stays, the rest of it too.
    TCommandInstance* item = Model.ToolbarItem(DefIndex("Datei"), 0); // Neu
    const QImage before = item->Glyph.convertToFormat(QImage::Format_ARGB32);
    ASSERT_TRUE(TCustomizeModel::PasteImage(item));
    EXPECT_EQ(item->Glyph.size(), before.size());
    EXPECT_EQ(item->Glyph.pixelColor(2, 2), QColor(255, 0, 0));
    EXPECT_EQ(item->Glyph.pixel(10, 12), before.pixel(10, 12));
    EXPECT_TRUE(item->CustomGlyph);
    // The command's own glyph is not touched.
    EXPECT_NE(item->Command->Glyph.pixelColor(2, 2), QColor(255, 0, 0));

    // Copying puts the item's glyph on the clipboard.
    TCommandInstance* open = Model.ToolbarItem(DefIndex("Datei"), 1);
    TCustomizeModel::CopyImage(open);
    EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_ARGB32),
              open->Glyph.convertToFormat(QImage::Format_ARGB32));

    ASSERT_FALSE(open->CustomGlyph);
    TCustomizeModel::DeleteImage(open);
    EXPECT_TRUE(open->Glyph.isNull());
    EXPECT_TRUE(open->CustomGlyph);
    clipboard->clear();
}

TEST_F(CustomizeTest, ClosingTakesTheChecksAndAsksForARestart) {
    const int count = Cad.ToolbarDefCount();
    std::vector<bool> checks(static_cast<std::size_t>(count), true);
    checks[1] = false;
    checks[8] = false;
    Model.Finish(checks);
    for (int i = 0; i < count; ++i) EXPECT_EQ(Cad.ToolbarDefAt(i)->Visible, i != 1 && i != 8) << i;
    ASSERT_EQ(Ui.Messages().size(), 1U);
    EXPECT_EQ(Ui.Messages()[0],
              QString::fromUtf8(" sollten das Programm neu starten um alle Menüs \r           und Toolbars zu aktivieren!"));
    EXPECT_EQ(TCustomizeModel::RestartMessage(), Ui.Messages()[0]);

    // Fewer states than definitions leave the rest alone.
    Model.Finish({true});
    EXPECT_TRUE(Cad.ToolbarDefAt(0)->Visible);
    EXPECT_FALSE(Cad.ToolbarDefAt(1)->Visible);
}

} // namespace
