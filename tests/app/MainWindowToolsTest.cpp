// The main window's tools: the tool buttons of the bars set their tool on
// the drawing control and follow it, Datei → Neu starts an empty drawing, and the
// program's own striped text is drawable; runs off screen.
#include "WindowTestSupport.h"
#include "app/MainWindow.h"
#include "document/Vexal.h"
#include "gui/CadInterface.h"
#include "gui/bars/CommandButton.h"
#include "model/figures/Text.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class MainWindowToolsTest : public ::testing::Test {
protected:
    MainWindowToolsTest() : Scope(Ui) {}
    TCommandButton* ToolButton(const QString& caption) {
        for (TCommandButton* button : ChildrenOfType<TCommandButton>(Window))
            if (button->isCheckable() && button->toolTip() == caption) return button;
        return nullptr;
    }
    void Click(double x, double y) {
        TVexal& d = Window.Drawing();
        const TDoublePoint p = d.WorldToDevice(x, y);
        const int px = static_cast<int>(std::nearbyint(p.X));
        const int py = static_cast<int>(std::nearbyint(p.Y));
        d.DoSurfaceMove(0, px, py);
        d.DoSurfacePush(TMouseButton::mbLeft, Shift::ssLeft, px, py);
        d.DoSurfacePull(TMouseButton::mbLeft, 0, px, py);
    }

    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TMainWindow Window;
};

TEST_F(MainWindowToolsTest, EveryToolButtonSetsItsToolAndIsDownWhileActive) {
    TVexal& d = Window.Drawing();
    int placed = 0;
    for (const auto& command : Window.CadInterface().Commands()) {
        auto* tool = dynamic_cast<TToolCommand*>(command.get());
        if (!tool) continue;
        TCommandButton* button = ToolButton(tool->Caption);
        // The bars "Werkzeug" and "Transform" hold 24 of the 30 tools, the
        // status bar the zoom to an area.
        if (!button) continue;
        ++placed;
        SCOPED_TRACE(tool->Caption.toStdString());
        button->click();
        EXPECT_EQ(d.ToolIdx(), tool->ToolKind);
        EXPECT_EQ(d.ToolInfo(), tool->ToolClass);
        EXPECT_TRUE(button->isChecked());
        // Only the active tool's button is down.
        for (TCommandButton* other : ChildrenOfType<TCommandButton>(Window)) {
            auto* otherTool = other->Instance() ? dynamic_cast<TToolCommand*>(other->Instance()->Command) : nullptr;
            if (other != button && otherTool && otherTool != tool) {
                EXPECT_FALSE(other->isChecked()) << other->toolTip().toStdString();
            }
        }
    }
    EXPECT_EQ(placed, 25);
    // The captions as the command catalogue spells them.
    EXPECT_NE(ToolButton(QStringLiteral("freihändig ")), nullptr);
    EXPECT_NE(ToolButton(QStringLiteral("Selktion um Achse spiegeln")), nullptr);
    // Esc without anything in progress gives the selection tool back, and its button is down.
    d.DoKeyStroke(0x1B, 0);
    EXPECT_EQ(d.ToolIdx(), ToolKind::Select);
    EXPECT_TRUE(ToolButton(QStringLiteral("Selektionstool"))->isChecked());
}

TEST_F(MainWindowToolsTest, StripedTextIsTheProgramsOwnFigure) {
    EXPECT_NE(FindFigureClass(QStringLiteral("TStripedText")), nullptr);
    TVexal& d = Window.Drawing();
    d.SetTool(ToolKind::Figure, QStringLiteral("TStripedText"));
    Ui.EnterText(QStringLiteral("Achtung"));
    Click(20, 20);
    Click(40, 30);
    ASSERT_EQ(d.FigureCount(), 1);
    auto* text = dynamic_cast<TStripedText*>(d.GetFigure(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->FText, QStringLiteral("Achtung"));
}

TEST_F(MainWindowToolsTest, NewStartsAnEmptyUnnamedDrawing) {
    TVexal& d = Window.Drawing();
    d.Line(0, 0, 0, 10, 10, 1, 0, 0, 0, false);
    d.NewLayer(QStringLiteral("Maße"));
    d.AddGuide(0, 20);
    d.FileName = QStringLiteral("/tmp/alt.qld");
    d.SetUpdated(false);
    ASSERT_NE(Window.findChild<QAction*>(QStringLiteral("cmd1")), nullptr);
    Window.NewDrawing();
    EXPECT_EQ(d.FigureCount(), 0);
    EXPECT_EQ(d.LayerCount(), 1);
    EXPECT_EQ(d.GuideCount(), 0);
    EXPECT_EQ(d.UndoStepCount(), 0);
    EXPECT_TRUE(d.FileName.isEmpty());
    EXPECT_FALSE(d.Updated());
    EXPECT_TRUE(Window.windowTitle().startsWith(QStringLiteral("KELDRA Version 2.0 Zeichnung")))
        << Window.windowTitle().toStdString();

    // A changed drawing asks first; cancelling keeps it.
    d.Line(0, 0, 0, 10, 10, 1, 0, 0, 0, false);
    Ui.Cancel();
    Window.NewDrawing();
    EXPECT_EQ(d.FigureCount(), 1);
    ASSERT_EQ(Ui.Questions().size(), 1u);
    EXPECT_TRUE(d.ActiveFile().startsWith(QStringLiteral("Zeichnung")));
    EXPECT_EQ(Ui.Questions().front(),
              QStringLiteral("Möchten Sie die Änderungen in %1 speichern?").arg(d.ActiveFile()));
}

} // namespace
