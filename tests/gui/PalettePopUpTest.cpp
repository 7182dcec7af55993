// The palette grid and the pop-ups of colour, options and list commands.
#include "BarsFixture.h"

#include "gui/bars/CommandButton.h"
#include "gui/bars/PalettePopUp.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace {

void ReleaseAt(QWidget* widget, QPoint point) {
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

TEST(PaletteGrid, FiveColumnsOfTenCellsColumnByColumn) {
    struct Row {
        int Cell;
        int Column;
        int Row;
    };
    const Row rows[] = {{0, 0, 0}, {9, 0, 9}, {10, 1, 0}, {23, 2, 3}, {49, 4, 9}};
    for (const Row& row : rows) {
        const QRect box = TPaletteGrid::CellRect(row.Cell);
        EXPECT_EQ(box.x() / TPaletteGrid::kCellSize, row.Column) << row.Cell;
        EXPECT_EQ(box.y() / TPaletteGrid::kCellSize, row.Row) << row.Cell;
        EXPECT_EQ(TPaletteGrid::CellAt(box.center()), row.Cell);
    }
    EXPECT_TRUE(TPaletteGrid::CellRect(50).isEmpty());
    EXPECT_EQ(TPaletteGrid::CellAt(QPoint(1000, 5)), -1);
}

TEST(PaletteGrid, CellsShowTheirColoursAndMarkers) {
    TPaletteGrid grid(false, nullptr);
    const QImage image = grid.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    auto colourAt = [&](int cell, QPoint offset) {
        return QColor(image.pixel((TPaletteGrid::CellRect(cell).topLeft() + offset) * ratio)).name();
    };
    // Cells go down the columns: cell 1 is column 1, row 2 (FFFF80 in
    // BBGGRR), cell 10 column 2, row 1 (8080FF), cell 11 column 2, row 2 (FF8000).
    EXPECT_EQ(colourAt(1, QPoint(4, 4)), QStringLiteral("#80ffff"));
    EXPECT_EQ(colourAt(10, QPoint(4, 4)), QStringLiteral("#ff8080"));
    EXPECT_EQ(colourAt(11, QPoint(4, 4)), QStringLiteral("#0080ff"));
    EXPECT_EQ(colourAt(45, QPoint(4, 4)), QStringLiteral("#0000ff")); // FF0000
    // −255: red with a white "L"; −500: dark blue with a white "M".
    struct Marker {
        int Cell;
        const char* Fill;
    };
    for (const Marker marker : {Marker{0, "#ff0000"}, Marker{49, "#000080"}}) {
        int fill = 0;
        int white = 0;
        const QRect box = TPaletteGrid::CellRect(marker.Cell).adjusted(3, 3, -3, -3);
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QString name = QColor(image.pixel(QPoint(x, y) * ratio)).name();
                fill += name == QLatin1String(marker.Fill);
                white += name == QLatin1String("#ffffff");
            }
        EXPECT_GT(fill, 20) << marker.Cell;
        EXPECT_GT(white, 3) << marker.Cell;
    }
    EXPECT_EQ(grid.CellToolTip(0), QStringLiteral("Layer Default"));
    EXPECT_EQ(grid.CellToolTip(49), QStringLiteral("More Colors"));
    TPaletteGrid menuGrid(true, nullptr);
    EXPECT_EQ(menuGrid.CellToolTip(0), QStringLiteral("Hauptlayer"));
    EXPECT_EQ(menuGrid.CellToolTip(49), QStringLiteral("mehr Farben"));
}

TEST(PaletteGrid, CheckedCellIsFramedAndAPickReportsTheCell) {
    TPaletteGrid grid(false, nullptr);
    grid.SetChecked(ColorPalette::CellOf(0x000000));
    EXPECT_EQ(grid.Checked(), 18); // column 2, row 9
    const QImage plain = TPaletteGrid(false, nullptr).grab().toImage();
    EXPECT_NE(grid.grab().toImage(), plain);
    int picked = -1;
    grid.OnPick = [&](int cell) { picked = cell; };
    ReleaseAt(&grid, TPaletteGrid::CellRect(31).center());
    EXPECT_EQ(picked, 31);
    EXPECT_EQ(grid.Checked(), 31);
    grid.SetChecked(77);
    EXPECT_EQ(grid.Checked(), -1);
}

using PopUps = BarsFixture;

TEST_F(PopUps, ColourButtonPicksFromThePalette) {
    auto* pen = dynamic_cast<TVXColorCommand*>(Cad.FindCommand(QStringLiteral("Stiftfarbe")));
    auto* button = ControlOf<TColorCommandButton>("Stiftfarbe");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(pen, nullptr);
    ShowWindow();
    QTimer::singleShot(50, [] {
        auto* popUp = dynamic_cast<TColorPopUp*>(QApplication::activePopupWidget());
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->Grid()->Checked(), 0); // the layer default
        ReleaseAt(popUp->Grid(), TPaletteGrid::CellRect(39).center());
    });
    button->click();
    EXPECT_EQ(pen->Color, ColorPalette::CellValue(39));
    EXPECT_EQ(button->ShownColor(), ColorPalette::CellValue(39));
}

TEST_F(PopUps, OptionsButtonPicksAnOption) {
    auto* arc = dynamic_cast<TVXOptionsCommand*>(Cad.FindCommand(QStringLiteral("Bogenstyle")));
    auto* button = ControlOf<TOptionsCommandButton>("Bogenstyle");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(arc, nullptr);
    ShowWindow();
    QTimer::singleShot(50, [] {
        auto* popUp = dynamic_cast<TOptionsPopUp*>(QApplication::activePopupWidget());
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->Grid()->Count(), 3);
        ReleaseAt(popUp->Grid(), popUp->Grid()->RowRect(2).center());
    });
    button->click();
    EXPECT_EQ(arc->ItemIndex, 2);
    EXPECT_EQ(button->ShownPicture(), arc->OptionGlyphs.at(2));
}

TEST_F(PopUps, ListButtonRunsTheChosenMember) {
    auto* order = ControlOf<TListCommandButton>("Order");
    ASSERT_NE(order, nullptr);
    ShowWindow();
    QStringList shown;
    QTimer::singleShot(50, [&shown] {
        auto* popUp = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popUp, nullptr);
        for (QAction* action : popUp->actions()) shown << action->text();
        popUp->close();
    });
    order->click();
    EXPECT_EQ(shown, QStringList({"nach vorne setzen", "nach hinten setzen", "eine Ebene höher", "eine Ebene tiefer"}));
    // The bar's pop-up takes no menu entries from the main menu.
    auto* front = Cad.FindCommand(QStringLiteral("nach vorne setzen"));
    ASSERT_NE(front, nullptr);
    front->Enabled = false;
    front->UpdateState();
    QMenu* arrange = Window.menuBar()->actions().at(2)->menu();
    QMenu* orderMenu = nullptr;
    for (QAction* action : arrange->actions())
        if (action->text() == QLatin1String("Order")) orderMenu = action->menu();
    ASSERT_NE(orderMenu, nullptr);
    EXPECT_FALSE(orderMenu->actions().at(0)->isEnabled());
}

TEST_F(PopUps, MenuColourEntryOpensThePaletteAndPicks) {
    QMenu* format = Window.menuBar()->actions().at(3)->menu();
    QMenu* pen = nullptr;
    for (QAction* action : format->actions())
        if (action->text() == QLatin1String("Stiftfarbe")) pen = action->menu();
    ASSERT_NE(pen, nullptr);
    TPaletteGrid* grid = nullptr;
    // The grid has no meta-object of its own: the type is checked with dynamic_cast.
    for (QObject* child : pen->findChildren<QObject*>())
        if (!grid) grid = dynamic_cast<TPaletteGrid*>(child);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->CellToolTip(0), QStringLiteral("Hauptlayer"));
    ReleaseAt(grid, TPaletteGrid::CellRect(12).center());
    auto* command = dynamic_cast<TVXColorCommand*>(Cad.FindCommand(QStringLiteral("Stiftfarbe")));
    ASSERT_NE(command, nullptr);
    ASSERT_NE(ControlOf<TColorCommandButton>("Stiftfarbe"), nullptr);
    EXPECT_EQ(command->Color, ColorPalette::CellValue(12));
    auto* button = ControlOf<TColorCommandButton>("Stiftfarbe");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ShownColor(), ColorPalette::CellValue(12));
}

} // namespace
