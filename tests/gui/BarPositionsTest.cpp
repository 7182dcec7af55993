// Bar positions in the registry.
#include "BarsFixture.h"

#include "gui/bars/BarPositions.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

class BarPositions : public BarsFixture {
protected:
    BarPositions() {
        FOldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", FConfig.path().toLocal8Bit());
    }
    ~BarPositions() override { qputenv("XDG_CONFIG_HOME", FOldConfig); }

    QString Value(const QString& bar, const char* name) const {
        QSettings settings(RegistryFileName(), QSettings::IniFormat);
        settings.beginGroup(RegistryGroup(BarPositionsKey()) + QLatin1Char('/') + bar);
        return settings.value(QLatin1String(name)).toString();
    }
    void SetValue(const QString& path, const QString& value) const {
        QSettings settings(RegistryFileName(), QSettings::IniFormat);
        settings.beginGroup(RegistryGroup(BarPositionsKey()));
        settings.setValue(path, value);
    }
    void Forget(const char* name) const {
        QSettings settings(RegistryFileName(), QSettings::IniFormat);
        settings.beginGroup(RegistryGroup(BarPositionsKey()));
        settings.remove(QLatin1String(name));
    }

    QTemporaryDir FConfig;
    QByteArray FOldConfig;
};

TEST_F(BarPositions, KeyNamesTheProgramFile) {
    EXPECT_TRUE(BarPositionsKey().startsWith(QStringLiteral("\\Software\\Orbanix\\Vexal\\")));
    EXPECT_TRUE(BarPositionsKey().endsWith(QStringLiteral("\\gui_tests\\GUI")));
}

TEST_F(BarPositions, SavedPerBarAsDecimalText) {
    ShowWindow();
    ASSERT_TRUE(SaveBarPositions(Window));
    struct Row {
        const char* Bar;
        const char* DockedTo;
        const char* Row;
    };
    const Row rows[] = {{"Werkzeug", "vxDockLeft", "0"}, {"Datei", "vxDockTop", "0"}, {"Format", "vxDockTop", "1"},
                        {"CommandBar", "vxDockBottom", "0"}, {"StatusBar", "vxDockBottom", "1"}};
    for (const Row& row : rows) {
        const QString bar = QLatin1String(row.Bar);
        EXPECT_EQ(Value(bar, "Visible"), QStringLiteral("1")) << row.Bar;
        EXPECT_EQ(Value(bar, "DockedTo"), QLatin1String(row.DockedTo)) << row.Bar;
        EXPECT_EQ(Value(bar, "DockRow"), QLatin1String(row.Row)) << row.Bar;
        for (const char* name : {"DockPos", "FloatLeft", "FloatTop", "FloatRight", "FloatBottom", "FloatRightX"}) {
            bool number = false;
            Value(bar, name).toInt(&number);
            EXPECT_TRUE(number) << row.Bar << " " << name;
        }
    }
    // Bars side by side in one row have rising positions.
    EXPECT_LT(Value(QStringLiteral("Datei"), "DockPos").toInt(), Value(QStringLiteral("ndern"), "DockPos").toInt());
}

TEST_F(BarPositions, LoadedBarsMoveDocksRowsAndVisibility) {
    ShowWindow();
    ASSERT_TRUE(SaveBarPositions(Window));
    Forget("WindowState");
    SetValue(QStringLiteral("Datei/DockedTo"), QStringLiteral("vxDockBottom"));
    SetValue(QStringLiteral("Datei/DockRow"), QStringLiteral("2"));
    SetValue(QStringLiteral("Transform/DockedTo"), QStringLiteral("vxDockRight"));
    SetValue(QStringLiteral("Format/Visible"), QStringLiteral("0"));
    // The status bar may not go to a side dock: that value is ignored.
    SetValue(QStringLiteral("StatusBar/DockedTo"), QStringLiteral("vxDockLeft"));
    LoadBarPositions(Window);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(Window.toolBarArea(Bar("Datei")), Qt::BottomToolBarArea);
    EXPECT_EQ(Window.toolBarArea(Bar("Transform")), Qt::RightToolBarArea);
    EXPECT_EQ(Window.toolBarArea(Bar("StatusBar")), Qt::BottomToolBarArea);
    EXPECT_FALSE(Bar("Format")->isVisible());
    EXPECT_TRUE(Bar("Anordnen")->isVisible());
    // Row 2 of the bottom dock: below the status bar.
    EXPECT_GT(Bar("Datei")->y(), Bar("StatusBar")->y());
    EXPECT_GT(Bar("StatusBar")->y(), Bar("CommandBar")->y());
}

TEST_F(BarPositions, WindowStateRestoresTheLastArrangement) {
    ShowWindow();
    Window.addToolBar(Qt::RightToolBarArea, Bar("Anordnen"));
    Bar("ndern")->hide();
    ASSERT_TRUE(SaveBarPositions(Window));
    EXPECT_EQ(Value(QStringLiteral("ndern"), "Visible"), QStringLiteral("0"));
    Window.addToolBar(Qt::TopToolBarArea, Bar("Anordnen"));
    Bar("ndern")->show();
    LoadBarPositions(Window);
    EXPECT_EQ(Window.toolBarArea(Bar("Anordnen")), Qt::RightToolBarArea);
    EXPECT_FALSE(Bar("ndern")->isVisible());
}

TEST_F(BarPositions, RenamedDefinitionSavesUnderItsNewName) {
    Def("Datei")->Name = QStringLiteral("Meine Dateien");
    Cad.RebuildUI();
    TVXOfficeBar* bar = Bar("MeineDateien");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("Meine Dateien"));
    ASSERT_TRUE(SaveBarPositions(Window));
    EXPECT_EQ(Value(QStringLiteral("MeineDateien"), "DockedTo"), QStringLiteral("vxDockTop"));
    EXPECT_EQ(Value(QStringLiteral("Datei"), "DockedTo"), QString());
}

TEST_F(BarPositions, UnwritableSettingsNeitherThrowNorStop) {
    // The settings folder is a file: nothing can be written there.
    QFile blocker(FConfig.path() + QStringLiteral("/Keldra"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_NO_THROW(EXPECT_FALSE(SaveBarPositions(Window)));
    EXPECT_NO_THROW(LoadBarPositions(Window));
    // Through the interface's hooks as well.
    EXPECT_NO_THROW(Cad.SaveToFile(FConfig.path() + QStringLiteral("/layout.dat")));
    EXPECT_NO_THROW(Cad.LoadFromFile(FConfig.path() + QStringLiteral("/layout.dat")));
    EXPECT_EQ(OfficeBars(Window).size(), 8);
}

TEST_F(BarPositions, MissingValuesLeaveTheBarsAlone) {
    ShowWindow();
    const Qt::ToolBarArea before = Window.toolBarArea(Bar("Werkzeug"));
    LoadBarPositions(Window);
    EXPECT_EQ(Window.toolBarArea(Bar("Werkzeug")), before);
    EXPECT_TRUE(Bar("Werkzeug")->isVisible());
}

} // namespace
