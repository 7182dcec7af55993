// The customise dialog's widgets: lists, drops, menus and closing.
#include "gui/CadInterface.h"
#include "gui/customize/CommandRows.h"
#include "gui/customize/CustomizeDialog.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class CustomizeDialogTest : public ::testing::Test {
protected:
    CustomizeDialogTest() : Scope(Ui) {
        Cad.AddDefaultCategories();
        Cad.BuildCatalogue();
        Cad.BuildDefaultLayout();
    }
    static QStringList Texts(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    static QAction* Entry(QMenu& menu, const char* text) {
        for (QAction* action : menu.actions())
            if (action->text() == QString::fromUtf8(text)) return action;
        ADD_FAILURE() << "no entry " << text;
        return nullptr;
    }
    // Drags the "Befehle" row with the caption over the list and drops it
    // there, as the window system delivers a drag; true when taken.
    static bool Drop(TfrmCustom& dialog, const QString& caption, QListWidget* target) {
        QListWidget* commands = dialog.Commands();
        const auto rows = commands->findItems(caption, Qt::MatchExactly);
        if (rows.isEmpty()) {
            ADD_FAILURE() << "no row " << caption.toStdString();
            return false;
        }
        std::unique_ptr<QMimeData> mime(commands->model()->mimeData({commands->indexFromItem(rows.first())}));
        if (!mime) {
            ADD_FAILURE() << "no drag data";
            return false;
        }
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &drop);
        return drop.isAccepted();
    }

    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TCadInterface Cad;
};

TEST_F(CustomizeDialogTest, ShowsCategoriesCommandsAndBothPages) {
    TfrmCustom dialog(Cad);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Benutzerdefiniert"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.Categories()->count(), 15);
    EXPECT_EQ(dialog.Categories()->item(14)->text(), QStringLiteral("Alle Kommandos"));
    ASSERT_EQ(dialog.Pages()->count(), 2);
    EXPECT_EQ(dialog.Pages()->tabText(0), QStringLiteral("ToolBars"));
    EXPECT_EQ(dialog.Pages()->tabText(1), QStringLiteral("Menüs"));

    // "Datei" first: its commands with glyphs where they have one.
    const QStringList file = Texts(dialog.Commands());
    ASSERT_EQ(file.size(), 10);
    EXPECT_EQ(file.first(), QStringLiteral("Neu"));
    EXPECT_EQ(file.at(3), QStringLiteral("Speichern unter..."));
    EXPECT_FALSE(dialog.Commands()->item(0)->data(CommandRow::GlyphRole).value<QImage>().isNull());
    EXPECT_TRUE(dialog.Commands()->item(3)->data(CommandRow::GlyphRole).value<QImage>().isNull());
    // The lists are in "Menus".
    dialog.Categories()->setCurrentRow(CommandCategory::Menus);
    EXPECT_EQ(Texts(dialog.Commands()).first(), QStringLiteral("Datei"));
    dialog.Categories()->setCurrentRow(14);
    EXPECT_EQ(dialog.Commands()->count(), Cad.CommandCount());

    // Every definition, checked as shown; the first one's items.
    EXPECT_EQ(dialog.Bars()->count(), Cad.ToolbarDefCount());
    EXPECT_EQ(dialog.Bars()->item(8)->text(), QStringLiteral("Status Bar"));
    for (int i = 0; i < dialog.Bars()->count(); ++i) EXPECT_EQ(dialog.Bars()->item(i)->checkState(), Qt::Checked);
    EXPECT_EQ(Texts(dialog.BarItems()).first(), QStringLiteral("Datei"));
    // Every list on "Menüs".
    EXPECT_EQ(dialog.Menus()->count(), static_cast<int>(dialog.Model().MenuLists().size()));
    EXPECT_EQ(Texts(dialog.Menus()).first(), QStringLiteral("Datei"));
}

TEST_F(CustomizeDialogTest, DroppedCommandsAreAppendedByTheirRules) {
    TfrmCustom dialog(Cad);
    dialog.Categories()->setCurrentRow(14);
    dialog.Bars()->setCurrentRow(2); // "Datei"
    const std::size_t before = Cad.ToolbarDefAt(2)->Items.size();
    EXPECT_TRUE(Drop(dialog, QStringLiteral("Drucker einrichten"), dialog.BarItems()));
    ASSERT_EQ(Cad.ToolbarDefAt(2)->Items.size(), before + 1);
    EXPECT_EQ(Cad.ToolbarDefAt(2)->Items.back()->Command->Caption, QStringLiteral("Drucker einrichten"));
    EXPECT_EQ(dialog.BarItems()->count(), static_cast<int>(before + 1));
    EXPECT_EQ(dialog.BarItems()->currentItem()->text(), QStringLiteral("Drucker einrichten"));

    dialog.Pages()->setCurrentIndex(1);
    const auto lists = dialog.Model().MenuLists();
    const auto order = std::find_if(lists.begin(), lists.end(),
                                    [](const TCommandList* list) { return list->Caption == QStringLiteral("Order"); });
    ASSERT_NE(order, lists.end());
    dialog.Menus()->setCurrentRow(static_cast<int>(order - lists.begin()));
    EXPECT_EQ(dialog.MenuItems()->count(), 4);
    EXPECT_FALSE(Drop(dialog, QStringLiteral("Order"), dialog.MenuItems()));
    EXPECT_FALSE(Drop(dialog, QStringLiteral("Schriftart"), dialog.MenuItems()));
    EXPECT_TRUE(Drop(dialog, QStringLiteral("Neu"), dialog.MenuItems()));
    EXPECT_EQ(Texts(dialog.MenuItems()).last(), QStringLiteral("Neu"));
    EXPECT_EQ((*order)->Commands.size(), 5U);

    // Foreign and stale drag data is refused.
    const struct {
        const char* Type;
        QByteArray Data;
    } foreign[] = {{"text/plain", "3"},
                   {"application/x-keldra-command", "99999"},
                   {"application/x-keldra-command", "-1"},
                   {"application/x-keldra-command", "1x"},
                   {"application/x-keldra-command", ""}};
    for (const auto& row : foreign) {
        QMimeData mime;
        mime.setData(QString::fromLatin1(row.Type), row.Data);
        EXPECT_EQ(dialog.MenuItems()->DecodeCommand(&mime), nullptr) << row.Data.toStdString();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog.MenuItems()->viewport(), &enter);
        EXPECT_FALSE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog.MenuItems()->viewport(), &drop);
        EXPECT_FALSE(drop.isAccepted());
    }
    EXPECT_EQ((*order)->Commands.size(), 5U);
}

TEST_F(CustomizeDialogTest, DefinitionMenuOffersDeletionFromTheFourthOnAndNoRenameForMenus) {
    TfrmCustom dialog(Cad);
    for (int row = 0; row < dialog.Bars()->count(); ++row) {
        dialog.Bars()->setCurrentRow(row);
        auto menu = dialog.DefinitionMenu();
        EXPECT_TRUE(Entry(*menu, "Bezeichnung ändern")->isEnabled()) << row;
        EXPECT_EQ(Entry(*menu, " Item löschen")->isEnabled(), row >= 3) << row;
    }
    dialog.Bars()->setCurrentRow(3);
    dialog.DefinitionMenu()->actions().at(1)->trigger();
    EXPECT_EQ(dialog.Bars()->count(), 8);
    EXPECT_EQ(dialog.Bars()->item(3)->text(), QStringLiteral("Format"));

    Ui.EnterText(QStringLiteral("Formate"));
    dialog.Bars()->setCurrentRow(3);
    Entry(*dialog.DefinitionMenu(), "Bezeichnung ändern")->trigger();
    EXPECT_EQ(Cad.ToolbarDefAt(3)->Name, QStringLiteral("Formate"));
    EXPECT_EQ(dialog.Bars()->item(3)->text(), QStringLiteral("Formate"));

    dialog.Pages()->setCurrentIndex(1);
    dialog.Menus()->setCurrentRow(0);
    auto menu = dialog.DefinitionMenu();
    EXPECT_FALSE(Entry(*menu, "Bezeichnung ändern")->isEnabled());
    EXPECT_TRUE(Entry(*menu, " Item löschen")->isEnabled());

    // A new menu is listed at once.
    Ui.EnterText(QStringLiteral("Favoriten"));
    dialog.NewMenu();
    EXPECT_EQ(dialog.Menus()->currentItem()->text(), QStringLiteral("Favoriten"));
    EXPECT_EQ(dialog.MenuItems()->count(), 0);
}

TEST_F(CustomizeDialogTest, ItemMenuEntriesApplyToTheSelectedItem) {
    TfrmCustom dialog(Cad);
    dialog.Bars()->setCurrentRow(2); // "Datei": Neu;Öffnen;Speichern;|Drucken;Druckvorschau
    dialog.BarItems()->setCurrentRow(3);
    {
        auto menu = dialog.ItemMenu();
        QAction* group = Entry(*menu, "neue Gruppe");
        EXPECT_TRUE(group->isCheckable());
        EXPECT_TRUE(group->isChecked());
        EXPECT_TRUE(Entry(*menu, "Assign Image")->isEnabled());
        EXPECT_TRUE(Entry(*menu, "Bild copieren")->isEnabled());
        EXPECT_TRUE(Entry(*menu, "Bild löschen")->isEnabled());
        group->trigger();
    }
    EXPECT_FALSE(Cad.ToolbarDefAt(2)->Items[3]->BeginGroup);
    EXPECT_FALSE(dialog.ItemMenu()->actions().first()->isChecked());

    Ui.EnterText(QStringLiteral("Ausdrucken"));
    Entry(*dialog.ItemMenu(), "Bezeichnung ändern")->trigger();
    EXPECT_EQ(dialog.BarItems()->item(3)->text(), QStringLiteral("Ausdrucken"));

    Entry(*dialog.ItemMenu(), "Bild löschen")->trigger();
    EXPECT_TRUE(Cad.ToolbarDefAt(2)->Items[3]->Glyph.isNull());
    EXPECT_TRUE(Cad.ToolbarDefAt(2)->Items[3]->CustomGlyph);
    {
        auto menu = dialog.ItemMenu();
        EXPECT_FALSE(Entry(*menu, "Bild copieren")->isEnabled());
        EXPECT_FALSE(Entry(*menu, "Bild löschen")->isEnabled());
    }

    dialog.BarItems()->setCurrentRow(3);
    dialog.MoveItem(-1);
    EXPECT_EQ(dialog.BarItems()->currentRow(), 2);
    EXPECT_EQ(dialog.BarItems()->item(2)->text(), QStringLiteral("Ausdrucken"));
    dialog.BarItems()->setCurrentRow(0);
    dialog.MoveItem(-1);
    EXPECT_EQ(dialog.BarItems()->item(0)->text(), QStringLiteral("Neu"));

    dialog.BarItems()->setCurrentRow(0);
    Entry(*dialog.ItemMenu(), "Befehl entfernen")->trigger();
    EXPECT_EQ(Texts(dialog.BarItems()).first(), QStringLiteral("Öffnen"));
    EXPECT_EQ(Cad.ToolbarDefAt(2)->Items.size(), 4U);

    // Nothing selected: nothing offered.
    dialog.BarItems()->setCurrentRow(-1);
    const auto none = dialog.ItemMenu();
    for (QAction* action : none->actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        }
    }
}

TEST_F(CustomizeDialogTest, ClosingSetsVisibilityAndShowsTheRestartNoteOnce) {
    TfrmCustom dialog(Cad);
    dialog.Bars()->item(1)->setCheckState(Qt::Unchecked);
    // A later definition list keeps the states made so far.
    Ui.EnterText(QStringLiteral("Extra"));
    dialog.NewToolbar();
    EXPECT_EQ(dialog.Bars()->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog.Bars()->item(9)->checkState(), Qt::Checked);
    dialog.Bars()->item(9)->setCheckState(Qt::Unchecked);
    dialog.reject();
    dialog.accept();
    for (int i = 0; i < Cad.ToolbarDefCount(); ++i) EXPECT_EQ(Cad.ToolbarDefAt(i)->Visible, i != 1 && i != 9) << i;
    ASSERT_EQ(Ui.Messages().size(), 1U);
    EXPECT_EQ(Ui.Messages()[0],
              QString::fromUtf8(" sollten das Programm neu starten um alle Menüs \r           und Toolbars zu aktivieren!"));
}

TEST_F(CustomizeDialogTest, CustomizeRunsTheInstalledDialogThenRebuilds) {
    QWidget owner;
    InstallCustomizeDialog(Cad, &owner);
    ASSERT_TRUE(static_cast<bool>(Cad.CustomizeDialog));
    std::vector<std::string> steps;
    Cad.RebuildHook = [&](TCadInterface&) { steps.push_back("rebuild"); };
    Cad.OnCustomize = [&](TCadInterface* sender) {
        EXPECT_EQ(sender, &Cad);
        steps.push_back("customized");
    };
    QString title;
    // Closes the dialog once it runs.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = dynamic_cast<TfrmCustom*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            EXPECT_EQ(dialog->parentWidget(), &owner);
            dialog->Bars()->item(4)->setCheckState(Qt::Unchecked);
            dialog->close();
        }
    });
    closer.start();
    Cad.Customize();
    closer.stop();
    EXPECT_EQ(title, QStringLiteral("Benutzerdefiniert"));
    EXPECT_FALSE(Cad.ToolbarDefAt(4)->Visible);
    EXPECT_EQ(steps, (std::vector<std::string>{"rebuild", "customized"}));
    EXPECT_EQ(Ui.Messages().size(), 1U);
}

// The preview strip holds six different pictures, and a row draws its cell at
// the right end.
TEST_F(CustomizeDialogTest, PreviewCellsDifferAndRowsDrawThem) {
    const QImage& strip = CommandRow::PreviewStrip();
    ASSERT_EQ(strip.size(), QSize(6 * 92, 24));
    std::vector<QImage> cells;
    for (int i = 0; i < 6; ++i) {
        cells.push_back(strip.copy(i * 92, 0, 92, 24));
        int marked = 0;
        for (int y = 1; y < 23; ++y)
            for (int x = 1; x < 91; ++x)
                if ((cells.back().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++marked;
        EXPECT_GT(marked, 20) << i;
        for (int j = 0; j < i; ++j) EXPECT_NE(cells[static_cast<std::size_t>(i)], cells[static_cast<std::size_t>(j)]);
    }

    Cad.New<TVXPenStyleCommand>(QStringLiteral("Stiftstil"), 94, QImage(), CommandCategory::Format);
    TfrmCustom dialog(Cad);
    dialog.Categories()->setCurrentRow(CommandCategory::Format);
    dialog.Commands()->resize(300, 400);
    const auto rows = dialog.Commands()->findItems(QStringLiteral("Stiftstil"), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    const QRect rect = dialog.Commands()->visualItemRect(rows.first());
    QImage row(rect.size(), QImage::Format_RGB32);
    {
        QPainter painter(&row);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), rect.size());
        option.palette = dialog.Commands()->palette();
        option.font = dialog.Commands()->font();
        dialog.Commands()->itemDelegate()->paint(&painter, option, dialog.Commands()->indexFromItem(rows.first()));
    }
    EXPECT_EQ(rect.height(), 24);
    EXPECT_EQ(row.copy(row.width() - 92, 0, 92, 24), cells[1]);
}

} // namespace
