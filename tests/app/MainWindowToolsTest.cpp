// The main window's tools: the entries of "Werkzeug" set their tool on the
// drawing control and follow it, Datei → Neu starts an empty drawing, and the
// program's own striped text is drawable; runs off screen.
#include "app/MainWindow.h"
#include "app/ToolMenus.h"
#include "model/Text.h"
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
    QAction* ToolAction(const QString& caption) {
        for (QAction* action : Window.findChildren<QAction*>())
            if (action->isCheckable() && action->toolTip() == caption) return action;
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

TEST_F(MainWindowToolsTest, EveryToolEntrySetsItsToolAndIsCheckedWhileActive) {
    TVexal& d = Window.Drawing();
    for (const auto* entries : {&DrawingToolEntries(), &TransformToolEntries()}) {
        for (const TToolEntry& entry : *entries) {
            QAction* action = ToolAction(entry.Caption);
            ASSERT_NE(action, nullptr) << entry.Caption.toStdString();
            action->trigger();
            EXPECT_EQ(d.ToolIdx(), entry.Kind) << entry.Caption.toStdString();
            EXPECT_EQ(d.ToolInfo(), entry.ClassName) << entry.Caption.toStdString();
            EXPECT_TRUE(action->isChecked()) << entry.Caption.toStdString();
        }
    }
    // The captions as the command catalogue spells them.
    EXPECT_NE(ToolAction(QStringLiteral("freihändig ")), nullptr);
    EXPECT_NE(ToolAction(QStringLiteral("Selktion um Achse spiegeln")), nullptr);
    // Esc without anything in progress gives the selection tool back, and its entry is checked.
    d.DoKeyStroke(0x1B, 0);
    EXPECT_EQ(d.ToolIdx(), ToolKind::Select);
    EXPECT_TRUE(ToolAction(QStringLiteral("Selektionstool"))->isChecked());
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
    QAction* action = Window.findChild<QAction*>(QStringLiteral("actNew"));
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_EQ(d.FigureCount(), 0);
    EXPECT_EQ(d.LayerCount(), 1);
    EXPECT_EQ(d.GuideCount(), 0);
    EXPECT_EQ(d.UndoStepCount(), 0);
    EXPECT_TRUE(d.FileName.isEmpty());
    EXPECT_FALSE(d.Updated());
    EXPECT_EQ(Window.windowTitle(), QStringLiteral("quellin – Unbenannt"));

    // A changed drawing asks first; cancelling keeps it.
    d.Line(0, 0, 0, 10, 10, 1, 0, 0, 0, false);
    Ui.Cancel();
    action->trigger();
    EXPECT_EQ(d.FigureCount(), 1);
    ASSERT_EQ(Ui.Questions().size(), 1u);
    EXPECT_TRUE(d.ActiveFile().startsWith(QStringLiteral("Zeichnung")));
    EXPECT_EQ(Ui.Questions().front(),
              QStringLiteral("Möchten Sie die Änderungen in %1 speichern?").arg(d.ActiveFile()));
}

} // namespace
