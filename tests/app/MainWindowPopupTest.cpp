// The main window's own entries in the drawing's pop-up menu and the
// compass rose it draws, and a layout without "Optionen"; runs off screen.
#include "WindowTestSupport.h"
#include "app/MacroFolderDialog.h"
#include "app/MainWindow.h"
#include "app/MessageArea.h"
#include "app/properties/PropertyPanel.h"
#include "document/VXDrawing.h"
#include "document/Vexal.h"
#include "gui/CadInterface.h"
#include "model/figures/Circle.h"
#include "platform/UiServices.h"

#include "support/ScopedEnv.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class MainWindowPopupTest : public ::testing::Test {
protected:
    MainWindowPopupTest() : Scope(Ui) {}
    // Rounds to the nearest pixel, for example 59.6 to 60.
    QPoint Pixel(double x, double y) {
        const TDoublePoint p = Window.Drawing().WorldToDevice(x, y);
        return {static_cast<int>(std::nearbyint(p.X)), static_cast<int>(std::nearbyint(p.Y))};
    }
    // A move, a press and a release at the same pixel; the press carries the button's shift bit
    // and the release none.
    void Click(double x, double y, TMouseButton button = TMouseButton::mbLeft) {
        TVexal& d = Window.Drawing();
        const QPoint p = Pixel(x, y);
        const TShiftState bit = button == TMouseButton::mbLeft ? Shift::ssLeft : Shift::ssRight;
        d.DoSurfaceMove(0, p.x(), p.y());
        d.DoSurfacePush(button, bit, p.x(), p.y());
        d.DoSurfacePull(button, 0, p.x(), p.y());
    }

    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TMainWindow Window;
};

TEST_F(MainWindowPopupTest, KompassDrawsARoseThatIsHitOnlyInsideItsStar) {
    TVexal& d = Window.Drawing();
    // Size and position are set before any Pixel call, so world points map onto the resized
    // surface.
    d.resize(800, 900);
    d.ReLocate();
    // PopMenuClicked takes an index into this comma list: 0 Kompass, 1 gestrichelter Text, 2
    // Hilfslienie löschen, 4 Eigenschaften.
    EXPECT_EQ(d.CustomPopItems,
              QStringLiteral("Kompass,gestrichelter Text,Hilfslienie löschen,Interbreak,Eigenschaften,Über uns"));
    Window.PopMenuClicked(0);
    EXPECT_EQ(d.ToolIdx(), ToolKind::Figure);
    EXPECT_EQ(d.ToolInfo(), QStringLiteral("TUserCircle"));
    Click(60, 60);
    Click(80, 60);
    ASSERT_EQ(d.FigureCount(), 1);
    TFigure* rose = d.GetFigure(0);
    ASSERT_NE(dynamic_cast<TUserCircle*>(rose), nullptr);
    EXPECT_EQ(rose->FCName, QStringLiteral("Compass"));
    // Painted once, the rose's polygon is its region.
    const QImage shot = d.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(rose->FRegion);
    EXPECT_TRUE(rose->HitTest(60, 60));
    EXPECT_TRUE(rose->HitTest(75, 60));
    EXPECT_TRUE(rose->HitTest(60, 44));
    // Inside the circle, between two rays of the star: no hit.
    EXPECT_FALSE(rose->HitTest(72, 72));
    EXPECT_FALSE(rose->HitTest(48, 48));
    // The rose is drawn: its north ray is inked on the page.
    const QPoint north = Pixel(60, 47);
    // A dark pixel, with gray below 128, shows the ray was drawn.
    EXPECT_LT(qGray(shot.pixel(north)), 128);
}

TEST_F(MainWindowPopupTest, StripedTextAndDeletingTheGuideUnderThePopUp) {
    TVexal& d = Window.Drawing();
    d.resize(800, 900);
    d.ReLocate();
    Window.PopMenuClicked(1);
    EXPECT_EQ(d.ToolInfo(), QStringLiteral("TStripedText"));
    d.SetTool(ToolKind::Select, QString());
    d.AddGuide(TGuideLine::kHorizontal, 40.0);
    ASSERT_EQ(d.GuideCount(), 1);
    int opened = 0;
    // The pop-up chooser is replaced by one that counts its calls and returns -1, so no entry is
    // picked there; entries are chosen through PopMenuClicked instead.
    d.PopupChooser = [&opened](TVexal*) {
        ++opened;
        return -1;
    };
    // Far from the guide the entry deletes nothing.
    Click(30, 80, TMouseButton::mbRight);
    Window.PopMenuClicked(2);
    EXPECT_EQ(d.GuideCount(), 1);
    Click(30, 40.5, TMouseButton::mbRight);
    Window.PopMenuClicked(2);
    EXPECT_EQ(d.GuideCount(), 0);
    EXPECT_EQ(opened, 2);
    // "Eigenschaften" shows the property panel and asks nothing.
    Window.PopMenuClicked(4);
    EXPECT_TRUE(Ui.Calls().empty());
    EXPECT_FALSE(Window.PropertyPanel().isHidden());
}

// Removing Optionen from the menu bar and reopening: Bemaßung is gone too and the window still
// starts.
TEST(MainWindowLayout, WithoutOptionenThereIsNoBemassungAndTheStartGoesOn) {
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    QTemporaryDir home;
    // KELDRA_HOME points at a temporary folder, so the layout written on close stays there.
    TScopedEnv homeVariable("KELDRA_HOME", QFile::encodeName(home.path()));
    {
        TMainWindow window;
        TCadInterface& cad = window.CadInterface();
        TToolbarDef* menu = cad.ToolbarDefAt(0);
        ASSERT_NE(menu, nullptr);
        for (const auto& item : menu->Items)
            if (item->Command && item->Command->Caption == QLatin1String("Optionen")) {
                // The first "Optionen" entry of toolbar definition 0 is removed before close
                // writes the layout.
                cad.RemoveInstance(0, item.get());
                break;
            }
        window.close();
    }
    TMainWindow again;
    // The variable is restored only after the second window has read the layout from the temporary
    // home.
    homeVariable.Restore();
    QStringList titles;
    for (QAction* entry : again.menuBar()->actions()) titles << entry->text();
    EXPECT_EQ(titles, QStringList({"Datei", "Ändern", "Anordnen", "Format", "Ansicht", "Einfügen", "Tools", "Scannen", "Info"}));
    EXPECT_EQ(again.findChild<QAction*>(QStringLiteral("actDimensionSettings")), nullptr);
}

} // namespace

namespace {

// A macro file in the macro folder becomes a command of the category
// "Macros"; running it prints into the window's message area.
TEST(MainWindowMacros, AMacroOfTheMacroFolderRunsAsACommand) {
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    TMainWindow window;
    const QString folder = window.MacroDialog().MacroDirectory();
    ASSERT_FALSE(folder.isEmpty());
    // The macro is written before AddMacroCommands so that the command scan finds it; the script
    // uses CR LF line ends.
    QFile macro(folder + QStringLiteral("/gruss.cmf"));
    ASSERT_TRUE(macro.open(QIODevice::WriteOnly));
    macro.write("program Gruss;\r\nbegin\r\n  Print('Guten Tag');\r\nend.\r\n");
    macro.close();
    TCadInterface& cad = window.CadInterface();
    cad.AddMacroCommands();
    TVexalCommand* command = cad.FindCommand(QStringLiteral("gruss.cmf"));
    ASSERT_NE(command, nullptr);
    // The macro command gets command number 119.
    EXPECT_EQ(command->CommandID, 119);
    EXPECT_EQ(command->Category, CommandCategory::Macros);
    command->Execute(nullptr);
    EXPECT_TRUE(window.Messages().Text().contains(QStringLiteral("Guten Tag"))) << window.Messages().Text().toStdString();
}

} // namespace
