// The layer and block windows on a real X server: shown on top, rolled up
// and down by their caption button. KELDRA_SCREENSHOT names a file that
// receives a picture of the screen with both windows open (and one with them
// rolled up, its name ending in "-rolled.png").

#include "WindowTestSupport.h"

#include "app/windows/BlockDialog.h"
#include "app/windows/BlockWindow.h"
#include "app/windows/LayerDialog.h"
#include "app/windows/LayerWindow.h"
#include "app/windows/Roller.h"
#include "document/VXDrawing.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class WindowXcbToolWindows : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KELDRA_WINDOW_TESTS") ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (ctest test app_window_xcb under xvfb-run)";
    }
};

void Shoot(const QString& suffix) {
    QString shot = qEnvironmentVariable("KELDRA_SCREENSHOT");
    if (shot.isEmpty()) return;
    if (!suffix.isEmpty()) shot.replace(QStringLiteral(".png"), suffix + QStringLiteral(".png"));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(shot));
}

TEST_F(WindowXcbToolWindows, LayerAndBlockWindowsShowAndRoll) {
    QTemporaryDir dir;
    TVXDrawing drawing;
    drawing.NewLayer(QStringLiteral("Möbel"));
    drawing.NewLayer(QStringLiteral("Maße"));
    drawing.GrayLayer(1);
    drawing.HideLayer(2);
    drawing.Line(0, 10, 20, 220, 70, 1, 0, 0, 0, true);
    drawing.DrawCircle(0, 60, 45, 20, 1, 0, 0, 1, 0, true);
    drawing.SelectAll(0);
    ASSERT_TRUE(drawing.MakeSelectionBlock(dir.filePath(QStringLiteral("Tisch.qlb"))));

    TVXLayerDlg layers;
    layers.SetCadControl(&drawing);
    layers.SetPosition(40, 40);
    layers.Execute();
    TVXBlockDlg blocks;
    blocks.SetCadControl(&drawing);
    blocks.SetBlockDirectory(dir.path());
    blocks.SetPosition(260, 40);
    blocks.Execute();
    TLayerD& layerWindow = *layers.Window();
    TBlockForm& blockWindow = *blocks.Window();
    WaitFor([&] { return layerWindow.windowHandle() && layerWindow.windowHandle()->isExposed() &&
                         blockWindow.windowHandle() && blockWindow.windowHandle()->isExposed(); },
            5000);
    ASSERT_TRUE(layerWindow.isVisible());
    EXPECT_TRUE(layerWindow.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_NE(blockWindow.Preview().Figure(), nullptr);
    QTest::qWait(200);
    Shoot(QString());

    // The caption buttons roll both windows up to their captions.
    for (TToolWindow* window : {static_cast<TToolWindow*>(&layerWindow), static_cast<TToolWindow*>(&blockWindow)}) {
        TRollerButton* button = window->Caption()->RollButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    }
    EXPECT_TRUE(layerWindow.Roller()->Roller());
    EXPECT_TRUE(blockWindow.Roller()->Roller());
    EXPECT_EQ(layerWindow.mask().boundingRect().height(), layerWindow.Roller()->RolledHeight());
    QTest::qWait(200);
    Shoot(QStringLiteral("-rolled"));
    QTest::mouseClick(layerWindow.Caption()->RollButton(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(layerWindow.mask().isEmpty());
}

} // namespace
