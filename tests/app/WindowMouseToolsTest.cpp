// The program window on a real X server, driven with mouse events through the
// window system: the tools of the "Werkzeug" menu draw figures, the status
// bar shows the mouse position, and a screenshot of the result is kept in
// the build folder (window-mouse-tools.png). ctest runs these under xvfb-run
// (test app_window_xcb); elsewhere they are skipped.
#include "WindowTestSupport.h"
#include "app/MainWindow.h"
#include "document/Vexal.h"
#include "gui/bars/CommandButton.h"
#include "gui/bars/CommandPanel.h"
#include "model/dimensions/LinearDimLines.h"
#include "render/PaintBoxExt.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>

namespace {

class WindowXcbMouse : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KELDRA_WINDOW_TESTS") ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (ctest test app_window_xcb under xvfb-run)";
        Window.resize(1000, 760);
        Window.show();
        WaitFor([&] { return Window.windowHandle() && Window.windowHandle()->isExposed(); }, 5000);
        ASSERT_TRUE(Window.windowHandle()->isExposed());
        QApplication::processEvents();
    }

    QWidget* Surface() { return Window.Drawing().PaintBox(); }
    QPoint At(double x, double y) {
        const TDoublePoint p = Window.Drawing().WorldToDevice(x, y);
        return {static_cast<int>(std::nearbyint(p.X)), static_cast<int>(std::nearbyint(p.Y))};
    }
    // Clicks the tool's button on its bar with the mouse.
    void Tool(const QString& caption) {
        for (TCommandButton* button : ChildrenOfType<TCommandButton>(Window))
            if (button->toolTip() == caption && button->isCheckable() && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no tool " << caption.toStdString();
    }
    void Click(double x, double y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseMove(Surface(), At(x, y));
        QTest::mouseClick(Surface(), Qt::LeftButton, modifiers, At(x, y));
        QApplication::processEvents();
    }
    void Drag(double x1, double y1, double x2, double y2) {
        QTest::mouseMove(Surface(), At(x1, y1));
        QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, At(x1, y1));
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(Surface(), At(x1 + (x2 - x1) * i / 5, y1 + (y2 - y1) * i / 5));
        QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, At(x2, y2));
        QApplication::processEvents();
    }

    TMainWindow Window;
};

TEST_F(WindowXcbMouse, DrawsFiguresWithTheToolsAndShowsThePosition) {
    TVexal& drawing = Window.Drawing();
    drawing.SetWorkWidth(150);
    drawing.SetWorkHeight(120);
    drawing.ActualSize();
    QApplication::processEvents();

    Tool(QStringLiteral("Linie"));
    EXPECT_EQ(drawing.ToolInfo(), QStringLiteral("TLine"));
    Click(10, 10);
    QTest::mouseMove(Surface(), At(60, 30));
    QApplication::processEvents();
    EXPECT_NE(drawing.Rubber(), nullptr);
    Click(60, 30);
    ASSERT_EQ(drawing.FigureCount(), 1);

    Tool(QStringLiteral("Rechteck"));
    Click(20, 50);
    Click(70, 90);
    Tool(QStringLiteral("Kreis"));
    Click(105, 40);
    Click(125, 40);
    Tool(QStringLiteral("Polyline"));
    Click(85, 80);
    Click(100, 100);
    Click(115, 80);
    // The last node with a double click, as the window system delivers it:
    // press, release, press, double click, release.
    const QPoint last = At(135, 105);
    QTest::mouseMove(Surface(), last);
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, last);
    QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, last);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, last, Surface()->mapToGlobal(last), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Surface(), &doubleClick);
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, last);
    QApplication::processEvents();
    ASSERT_EQ(drawing.FigureCount(), 4);
    EXPECT_EQ(drawing.GetFigure(3)->PointCount(), 4);
    EXPECT_TRUE(drawing.Idle());

    Tool(QStringLiteral("Selektionstool"));
    EXPECT_EQ(drawing.ToolIdx(), ToolKind::Select);
    Drag(5, 5, 75, 95);
    EXPECT_EQ(drawing.SelectedCount(), 2);
    Click(112.25, 6);
    // The pointer's own move goes through the X server, where a window that
    // has just appeared (a tool tip of the bar) may take it; the move the
    // drawing sees there is delivered to it directly, as the window system
    // would.
    const QPoint there = At(112.25, 6);
    QMouseEvent move(QEvent::MouseMove, there, Surface()->mapToGlobal(there), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Surface(), &move);
    QApplication::processEvents();
    // The status bar's "Cursor Position" panel.
    TCommandPanel* coordinates = nullptr;
    for (TCommandPanel* panel : ChildrenOfType<TCommandPanel>(Window))
        if (panel->property("Tag").toInt() == 166) coordinates = panel;
    ASSERT_NE(coordinates, nullptr);
    EXPECT_EQ(coordinates->text(), QStringLiteral(" x: 112.25   y: 6.00"));

    // A last rubber band in progress for the picture.
    Tool(QStringLiteral("Linie"));
    Click(20, 110);
    QTest::mouseMove(Surface(), At(60, 112));
    QApplication::processEvents();
    const QString shot = QDir::current().filePath(QStringLiteral("window-mouse-tools.png"));
    ASSERT_TRUE(Window.grab().save(shot, "PNG"));
    RecordProperty("screenshot", shot.toStdString());
    std::cout << "screenshot: " << shot.toStdString() << std::endl;
}

// A new user's way to a rectangle: "Rechteck" on the tool bar, then a drag
// across the page.
TEST_F(WindowXcbMouse, RechteckFromTheToolBarDrawsARectangleByDragging) {
    TVexal& drawing = Window.Drawing();
    Tool(QStringLiteral("Rechteck"));
    EXPECT_EQ(drawing.ToolInfo(), QStringLiteral("TRectangle"));
    Drag(20, 30, 80, 70);
    ASSERT_EQ(drawing.FigureCount(), 1);
    const TFigure* rectangle = drawing.GetFigure(0);
    EXPECT_EQ(rectangle->Class().Name, QStringLiteral("TRectangle"));
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    rectangle->GetBounds(maxX, maxY, minX, minY);
    EXPECT_NEAR(minX, 20, 0.5);
    EXPECT_NEAR(maxX, 80, 0.5);
    EXPECT_NEAR(minY, 30, 0.5);
    EXPECT_NEAR(maxY, 70, 0.5);
}

TEST_F(WindowXcbMouse, EscapeDuringADragKeepsTheFigure) {
    TVexal& drawing = Window.Drawing();
    drawing.Line(0, 20, 20, 60, 20, 1, 0, 0, 0, false);
    drawing.Refresh();
    Click(40, 20);
    ASSERT_EQ(drawing.SelectedCount(), 1);
    QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, At(40, 20));
    QTest::mouseMove(Surface(), At(45, 25));
    QTest::mouseMove(Surface(), At(50, 30));
    QApplication::processEvents();
    EXPECT_NE(drawing.Ghost(), nullptr);
    QTest::keyClick(Surface(), Qt::Key_Escape);
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, At(50, 30));
    QApplication::processEvents();
    EXPECT_EQ(drawing.GetFigure(0)->GetPoint(1).X, 20.0);
    EXPECT_TRUE(drawing.Idle());
}

TEST_F(WindowXcbMouse, DrawsAHorizontalDimensionWithItsText) {
    TVexal& drawing = Window.Drawing();
    drawing.SetWorkWidth(150);
    drawing.SetWorkHeight(120);
    drawing.SetMapScale(1);
    drawing.ActualSize();
    QApplication::processEvents();

    Tool(QStringLiteral("Horizontale Bemaßung"));
    Click(20, 40);
    Click(80, 40);
    QTest::mouseMove(Surface(), At(50, 60));
    QApplication::processEvents();
    EXPECT_NE(drawing.Rubber(), nullptr);
    Click(50, 60);
    ASSERT_EQ(drawing.FigureCount(), 1);
    const auto* dimension = dynamic_cast<const THDimLine*>(drawing.GetFigure(0));
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->DimensionText(), QStringLiteral("60"));
    EXPECT_EQ(dimension->GetPoint(3).X, 50.0);
    // The text is drawn above the middle of the dimension line (y = 60 on a
    // page whose y grows downwards), the line itself left out.
    const QImage shown = drawing.ShownImage();
    const QPoint left = At(40, 55);
    const QPoint right = At(60, 60);
    int ink = 0;
    for (int y = left.y(); y < right.y() - 1; ++y)
        for (int x = left.x(); x <= right.x(); ++x)
            if (qGray(shown.pixel(x, y)) < 100) ++ink;
    EXPECT_GT(ink, 20);
    const QString shot = QDir::current().filePath(QStringLiteral("window-dimension.png"));
    ASSERT_TRUE(Window.grab().save(shot, "PNG"));
    std::cout << "screenshot: " << shot.toStdString() << std::endl;
}

} // namespace
