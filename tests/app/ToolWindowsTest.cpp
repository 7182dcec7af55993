// The roll-up caption of the tool windows and the layer window.

#include "app/windows/LayerDialog.h"
#include "app/windows/LayerWindow.h"
#include "app/windows/Roller.h"
#include "app/windows/ToolWindow.h"
#include "app/windows/WindowError.h"
#include "document/VXDrawing.h"
#include "platform/UiServices.h"

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct TRollEvents {
    std::vector<TRollerMode> Modes;
    void Bind(TVXRoller& roller) {
        roller.OnRoller = [this](QObject*, TRollerMode mode) { Modes.push_back(mode); };
    }
};

TEST(ToolRoller, RollsOnlyWhenEnabledAndChangedAndFiresAfterEachRoll) {
    TToolWindow window(QStringLiteral("Probe"), QSize(150, 200));
    TVXRoller roller(&window);
    TRollEvents events;
    events.Bind(roller);
    EXPECT_FALSE(roller.Enabled());
    roller.SetRoller(true); // not enabled: nothing
    EXPECT_FALSE(roller.Roller());
    EXPECT_TRUE(window.mask().isEmpty());
    EXPECT_TRUE(events.Modes.empty());

    roller.SetEnabled(true);
    roller.SetRoller(false); // unchanged: nothing
    EXPECT_TRUE(events.Modes.empty());
    roller.SetRoller(true);
    roller.SetRoller(true);
    roller.SetRoller(false);
    EXPECT_EQ(events.Modes, (std::vector<TRollerMode>{mdRollUp, mdRollDown}));
    EXPECT_TRUE(window.mask().isEmpty());
}

TEST(ToolRoller, RemainHeightTwentyLeavesCaptionFrameAndTwentyThreePixels) {
    TToolWindow window(QStringLiteral("Probe"), QSize(150, 200));
    TVXRoller roller(&window);
    roller.SetEnabled(true);
    roller.SetRemainHeight(20);
    window.show();
    roller.SetRoller(true);
    const int visible = TToolCaption::CaptionHeight + TToolWindow::FrameWidth + 23;
    EXPECT_EQ(roller.RolledHeight(), visible);
    EXPECT_EQ(window.mask().boundingRect(), QRect(0, 0, window.width(), visible));
    // A changed strip and a wider window keep it rolled with the new size.
    roller.SetRemainHeight(0);
    EXPECT_EQ(window.mask().boundingRect().height(), visible - 20);
    window.setFixedWidth(300);
    EXPECT_EQ(window.mask().boundingRect(), QRect(0, 0, 300, visible - 20));
}

TEST(ToolRoller, ButtonClicksToggleOnlyWhenPressedAndReleasedOnIt) {
    TToolWindow window(QStringLiteral("Probe"), QSize(150, 200));
    TVXRoller roller(&window);
    TRollEvents events;
    events.Bind(roller);
    window.show();
    TRollerButton* button = roller.Button();
    ASSERT_NE(button, nullptr);

    // Disabled: a click does nothing.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(roller.Roller());

    roller.SetEnabled(true);
    // Pressed on the button, released outside it: nothing.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(button->Pressed());
    QMouseEvent away(QEvent::MouseMove, QPointF(60, 40), button->mapToGlobal(QPointF(60, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &away);
    EXPECT_FALSE(button->Pressed());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_FALSE(roller.Roller());
    EXPECT_TRUE(events.Modes.empty());

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(roller.Roller());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(roller.Roller());
    EXPECT_EQ(events.Modes, (std::vector<TRollerMode>{mdRollUp, mdRollDown}));

    // A hidden button takes no clicks.
    roller.SetVisible(false);
    EXPECT_FALSE(button->isVisible());
}

TEST(ToolRoller, ButtonFillsTheTriangleOfTheNextMoveAndEmbossesWhenDisabled) {
    TToolWindow window(QStringLiteral("Probe"), QSize(150, 200));
    TVXRoller roller(&window);
    TRollerButton* button = roller.Button();
    ASSERT_NE(button, nullptr);
    roller.SetEnabled(true);
    const int cx = button->width() / 2 - 1;
    const int mid = button->height() / 2;
    // The inside of each triangle: black when filled, background when hollow.
    const auto inside = [&](bool up) {
        const QImage picture = button->Picture();
        return picture.pixelColor(cx, up ? mid - 3 : mid + 3);
    };
    EXPECT_EQ(inside(true), QColor(Qt::black));
    EXPECT_NE(inside(false), QColor(Qt::black));
    roller.SetRoller(true);
    EXPECT_NE(inside(true), QColor(Qt::black));
    EXPECT_EQ(inside(false), QColor(Qt::black));
    roller.SetEnabled(false);
    const QImage disabled = button->Picture();
    bool anyBlack = false;
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x) anyBlack |= disabled.pixelColor(x, y) == QColor(Qt::black);
    EXPECT_FALSE(anyBlack) << "embossed glyphs are white and shadow, never black";
}

TEST(ToolRoller, OwnerMustBeAWindow) {
    QWidget window;
    auto* child = new QWidget(&window);
    try {
        TVXRoller roller(child);
        FAIL() << "a child widget was accepted";
    } catch (const EError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Class of the owner is not a TForm!"));
    }
    EXPECT_THROW(TVXRoller(nullptr), EError);
    // A plain window has no caption button but still rolls.
    TVXRoller roller(&window);
    EXPECT_EQ(roller.Button(), nullptr);
    roller.SetEnabled(true);
    roller.SetRoller(true);
    EXPECT_FALSE(window.mask().isEmpty());
}

TEST(ToolCaption, DraggingTheCaptionMovesTheWindowAndCloseOnlyHides) {
    TToolWindow window(QStringLiteral("Probe"), QSize(150, 200));
    window.move(100, 100);
    window.show();
    const QPoint start = window.pos();
    TToolCaption* caption = window.Caption();
    QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(20, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 25), caption->mapToGlobal(QPointF(50, 25)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(caption, &move);
    QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(50, 25));
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
    QTest::mouseClick(caption->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(152, 200 + TToolCaption::CaptionHeight + 2));
}

// --- the layer window ---

class LayerDialogTest : public ::testing::Test {
protected:
    LayerDialogTest() : Scope(Ui) {
        Drawing.NewLayer(QStringLiteral("Zwei"));
        Drawing.NewLayer(QStringLiteral("Drei"));
        Dialog.SetCadControl(&Drawing);
    }
    TLayerD& Window() { return *Dialog.Window(); }
    QString Cell(int row, int column) {
        const QTableWidgetItem* item = Window().Grid()->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    // A mouse press on a cell of the grid.
    void ClickCell(int row, int column) {
        TLayerGrid* grid = Window().Grid();
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TVXDrawing Drawing;
    TVXLayerDlg Dialog;
};

TEST_F(LayerDialogTest, GridShowsNamesAndMarkersOnceShown) {
    EXPECT_EQ(Window().Grid()->rowCount(), 0) << "a hidden window is not refreshed";
    Drawing.GrayLayer(1);
    Drawing.HideLayer(2);
    Dialog.Execute();
    EXPECT_TRUE(Dialog.Visible());
    ASSERT_EQ(Window().Grid()->rowCount(), 3);
    const QString expected[3][3] = {{QStringLiteral(" ") + Drawing.GetLayerName(0), QStringLiteral(" V"), QString()},
                                    {QStringLiteral(" Zwei"), QStringLiteral(" V"), QStringLiteral(" F")},
                                    {QStringLiteral(" Drei"), QString(), QString()}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            EXPECT_EQ(Cell(row, column), expected[row][column]);
        }
    EXPECT_EQ(Window().ActiveLabel()->text(), Drawing.GetLayerName(0));
    EXPECT_EQ(Window().Grid()->columnWidth(0), 76);
    EXPECT_EQ(Window().Grid()->rowHeight(0), 20);
    EXPECT_EQ(Window().Client()->size(), QSize(152, 209));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Layer Dialog"));
    Window().close();
    EXPECT_FALSE(Dialog.Visible());
    EXPECT_NE(Dialog.Window(), nullptr) << "closing only hides";
}

TEST_F(LayerDialogTest, CellClicksRunTheColumnsActions) {
    Dialog.Execute();
    // Visible column of a grayed layer: hides it.
    Drawing.GrayLayer(1);
    ClickCell(1, 1);
    EXPECT_FALSE(Drawing.GetLayerVisible(1));
    EXPECT_EQ(Cell(1, 1), QString());
    // Again: shows it.
    ClickCell(1, 1);
    EXPECT_TRUE(Drawing.GetLayerVisible(1));
    EXPECT_FALSE(Drawing.GetLayerGrayed(1));
    // Grayed column: grays, then shows.
    ClickCell(2, 2);
    EXPECT_TRUE(Drawing.GetLayerGrayed(2));
    EXPECT_EQ(Cell(2, 2), QStringLiteral(" F"));
    ClickCell(2, 2);
    EXPECT_FALSE(Drawing.GetLayerGrayed(2));
    // Name column: makes the layer active.
    ClickCell(2, 0);
    EXPECT_EQ(Drawing.ActiveLayer(), 2);
    EXPECT_EQ(Window().ActiveLabel()->text(), QStringLiteral("Drei"));
}

TEST_F(LayerDialogTest, GrayedCellOfAHiddenLayerDoesNothingAndDoesNotRefresh) {
    Dialog.Execute();
    Drawing.HideLayer(2);
    // Changed behind the grid's back: a refresh would show it.
    Drawing.NewLayer(QStringLiteral("Vier"));
    Dialog.LayerAction(8, QString(), 2);
    EXPECT_FALSE(Drawing.GetLayerVisible(2));
    EXPECT_FALSE(Drawing.GetLayerGrayed(2));
    EXPECT_EQ(Window().Grid()->rowCount(), 3);
    // Rows past the end do nothing either.
    for (int kind : {6, 7, 8}) Dialog.LayerAction(kind, QString(), 4);
    EXPECT_EQ(Window().Grid()->rowCount(), 3);
    Dialog.LayerAction(9, QString(), 0);
    EXPECT_EQ(Window().Grid()->rowCount(), 4);
    EXPECT_TRUE(Drawing.GetLayerVisible(2));
}

TEST_F(LayerDialogTest, MenuDeletesNeverLayerZeroAndAsksForNewNames) {
    Dialog.Execute();
    QMenu* menu = Window().Menu();
    const auto action = [menu](const char* name) { return menu->findChild<QAction*>(QString::fromLatin1(name)); };
    const QStringList captions = [&] {
        QStringList list;
        for (QAction* a : menu->actions()) list << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return list;
    }();
    EXPECT_EQ(captions, (QStringList{"Layer neu", "Layer löschen", "-", "sichtbare zusammenfügen",
                                     "alle zusammenfügen", "-", "alle inactiven in den Hintergrund",
                                     "alle inaktiven ausblenden", "Zeige alle"}));
    Drawing.SetActiveLayer(0);
    action("DeleteLayer1")->trigger();
    EXPECT_EQ(Drawing.LayerCount(), 3);
    Drawing.SetActiveLayer(2);
    action("DeleteLayer1")->trigger();
    EXPECT_EQ(Drawing.LayerCount(), 2);

    Ui.EnterText(QStringLiteral("Neu"));
    action("NewLayer1")->trigger();
    ASSERT_EQ(Ui.Calls().size(), 1u);
    EXPECT_EQ(Ui.Calls()[0].Caption, QStringLiteral("New Layer"));
    EXPECT_EQ(Ui.Calls()[0].Text, QStringLiteral("Enter Name for The layer"));
    EXPECT_EQ(Ui.Calls()[0].Detail, QString());
    ASSERT_EQ(Drawing.LayerCount(), 3);
    EXPECT_EQ(Cell(2, 0), QStringLiteral(" Neu"));
    Ui.Cancel();
    action("NewLayer1")->trigger();
    EXPECT_EQ(Drawing.LayerCount(), 3);

    Drawing.SetActiveLayer(1);
    action("HideAllInactives1")->trigger();
    EXPECT_FALSE(Drawing.GetLayerVisible(0));
    EXPECT_TRUE(Drawing.GetLayerVisible(1));
    EXPECT_FALSE(Drawing.GetLayerVisible(2));
}

TEST(LayerDialog, WithoutControlNothingHappens) {
    TVXLayerDlg dialog;
    dialog.LayerAction(0, QStringLiteral("x"), 0);
    dialog.Execute();
    EXPECT_TRUE(dialog.Visible());
    EXPECT_EQ(dialog.Window()->Grid()->rowCount(), 0);
}

} // namespace
