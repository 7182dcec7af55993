// The window "Bemaßungseinstellungen" under Optionen → "Bemaßung": its values
// become the settings of every dimension on "Schließen" only; runs off screen.
#include "app/DimensionSettingsDialog.h"
#include "app/MainWindow.h"
#include "document/Vexal.h"
#include "model/dimensions/DimensionSettings.h"
#include "platform/UiServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class DimensionSettingsTest : public ::testing::Test {
protected:
    DimensionSettingsTest() : Scope(Ui) {}
    // The settings belong to the whole process.
    ~DimensionSettingsTest() override {
        SetDimensionDecimals(0);
        SetDimensionDivisor(1);
    }

    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TMainWindow Window;
};

TEST_F(DimensionSettingsTest, OptionenBemassungOpensTheWindowAndSchliessenAppliesItsValues) {
    QAction* entry = Window.findChild<QAction*>(QStringLiteral("actDimensionSettings"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("Bemaßung"));
    const auto* menu = qobject_cast<QMenu*>(entry->parent());
    ASSERT_NE(menu, nullptr);
    // The catalogue has no such entry: the window adds it to "Optionen".
    EXPECT_EQ(menu->title().remove(QLatin1Char('&')), QStringLiteral("Optionen"));

    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* dialog = dynamic_cast<TDimensionSettingsDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Bemaßungseinstellungen"));
        // As the program starts: no decimals, millimetres.
        EXPECT_EQ(dialog->Decimals()->value(), 0);
        EXPECT_EQ(dialog->Decimals()->maximum(), 3);
        EXPECT_EQ(dialog->Units()->checkedButton()->text(), QStringLiteral("mm"));
        dialog->Decimals()->setValue(2);
        dialog->Units()->button(1)->click();
        EXPECT_EQ(DimensionDecimals(), 0); // nothing changes before "Schließen"
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Schließen")) button->click();
    });
    entry->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(DimensionFormat(), QStringLiteral("0.00"));
    EXPECT_EQ(DimensionDivisor(), 10);
}

TEST_F(DimensionSettingsTest, ClosingWithoutSchliessenChangesNothing) {
    TDimensionSettingsDialog dialog(Window.Drawing(), &Window);
    dialog.Decimals()->setValue(3);
    dialog.Units()->button(3)->click();
    dialog.reject();
    EXPECT_EQ(DimensionFormat(), QStringLiteral("0"));
    EXPECT_EQ(DimensionDivisor(), 1);
    // The window shows the settings in force when it opens.
    SetDimensionDecimals(1);
    SetDimensionDivisor(1000);
    TDimensionSettingsDialog again(Window.Drawing(), &Window);
    EXPECT_EQ(again.Decimals()->value(), 1);
    EXPECT_EQ(again.Units()->checkedButton()->text(), QStringLiteral("m"));
}

} // namespace
