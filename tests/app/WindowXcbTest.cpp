// The program window on a real X server: ctest runs these under xvfb-run with
// QT_QPA_PLATFORM=xcb (test app_window_xcb); elsewhere they are skipped.
#include "WindowTestSupport.h"
#include "app/MainWindow.h"
#include "document/VXDrawing.h"
#include "document/Vexal.h"
#include "gui/bars/OfficeBar.h"
#include "gui/bars/PalettePopUp.h"

#include "support/ScopedEnv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <iostream>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#ifndef KELDRA_SAMPLES
#define KELDRA_SAMPLES ""
#endif

namespace {

// Pixels inside `area` of the image that are neither white page nor background.
int MarkedPixels(const QImage& image, const QRect& area) {
    int marked = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++marked;
    return marked;
}

class WindowXcb : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KELDRA_WINDOW_TESTS") ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (ctest test app_window_xcb under xvfb-run)";
    }
};

TEST_F(WindowXcb, ShowsTheSampleZoomsWithTheWheelAndPaintsIt) {
    const QString sample = QStringLiteral(KELDRA_SAMPLES "/grundriss.qld");
    ASSERT_TRUE(QFileInfo::exists(sample)) << sample.toStdString();
    TMainWindow window;
    ASSERT_TRUE(window.OpenFile(sample));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("KELDRA Version 2.0 ") + sample);
    TVXDrawing& drawing = window.Drawing();
    EXPECT_EQ(drawing.objectName(), QStringLiteral("Vexal1"));
    EXPECT_GT(drawing.FigureCount(), 10);
    window.resize(900, 700);
    window.show();
    WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);
    ASSERT_TRUE(window.windowHandle()->isExposed());

    // The wheel turned towards the user over the page centre zooms in.
    const int before = drawing.ZoomScale();
    const QPointF centre(drawing.OriginX() + drawing.PageWidthPixels() / 2.0,
                         drawing.OriginY() + drawing.PageHeightPixels() / 2.0);
    QWheelEvent wheel(centre, drawing.mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&drawing, &wheel);
    WaitFor([&] { return drawing.ZoomScale() != before; }, 2000);
    EXPECT_GT(drawing.ZoomScale(), before);

    // What the X server shows: the page area holds the drawing's lines.
    drawing.repaint();
    WaitFor([] { return false; }, 300);
    QScreen* screen = window.windowHandle()->screen();
    ASSERT_NE(screen, nullptr);
    const QImage shot = screen->grabWindow(drawing.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    const double ratio = shot.width() / static_cast<double>(std::max(1, drawing.width()));
    const QRect page(static_cast<int>(drawing.OriginX() * ratio), static_cast<int>(drawing.OriginY() * ratio),
                     static_cast<int>(drawing.PageWidthPixels() * ratio),
                     static_cast<int>(drawing.PageHeightPixels() * ratio));
    EXPECT_GT(MarkedPixels(shot, page), 500);
    // The widget's own picture agrees.
    const QImage grabbed = drawing.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(MarkedPixels(grabbed, page), 500);
}

TEST_F(WindowXcb, KeysZoomInOutAndBackToFullSize) {
    TMainWindow window;
    window.show();
    WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);
    TVXDrawing& drawing = window.Drawing();
    window.activateWindow();
    drawing.setFocus();
    WaitFor([&] { return QApplication::focusWidget() != nullptr; }, 2000);
    struct Step {
        QKeyCombination Key;
        int Zoom;
    } const steps[] = {{QKeyCombination(Qt::Key_Plus), 110},  {QKeyCombination(Qt::Key_Plus), 120},
                       {QKeyCombination(Qt::Key_Minus), 110}, {QKeyCombination(Qt::Key_0), 100},
                       {QKeyCombination(Qt::Key_Minus), 90},  {Qt::CTRL | Qt::Key_Plus, 100}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Zoom);
        TypeKey(step.Key);
        EXPECT_EQ(drawing.ZoomScale(), step.Zoom);
    }
    // Page down scrolls once the page is larger than the window.
    drawing.SetZoomScale(400);
    WaitFor([] { return false; }, 100);
    ASSERT_TRUE(drawing.VScrollActive());
    const int top = drawing.VSCBarPosition();
    TypeKey(QKeyCombination(Qt::Key_PageDown));
    EXPECT_GT(drawing.VSCBarPosition(), top);
}

} // namespace

namespace {

// The menus of the catalogue on screen: "Format" opened with its colour
// palette shows the pen colour's cell checked. KELDRA_SCREENSHOT names a file
// that receives a picture of the screen with the menus open.
TEST_F(WindowXcb, CatalogueMenuOpensWithTheColourOfThePen) {
    TMainWindow window;
    window.show();
    WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);
    window.Drawing().SetDefaultPenColor(0x0000FF);
    QMenu* format = window.findChild<QMenu*>(QStringLiteral("menu129"));
    ASSERT_NE(format, nullptr);
    QMenu* pen = nullptr;
    for (QAction* action : format->actions())
        if (action->text() == QStringLiteral("Stiftfarbe")) pen = action->menu();
    ASSERT_NE(pen, nullptr);
    format->popup(window.mapToGlobal(QPoint(150, 30)));
    WaitFor([&] { return format->isVisible(); }, 2000);
    format->setActiveAction(pen->menuAction());
    pen->popup(format->mapToGlobal(QPoint(format->width(), 40)));
    WaitFor([&] { return pen->isVisible(); }, 2000);
    WaitFor([] { return false; }, 200);
    EXPECT_TRUE(pen->isVisible());
    // 0000FF is the red of column 5, row 2.
    auto* cells = ChildOfType<TPaletteGrid>(*pen);
    ASSERT_NE(cells, nullptr);
    EXPECT_TRUE(cells->isVisible());
    EXPECT_EQ(cells->Checked(), 41);
    const QString shot = qEnvironmentVariable("KELDRA_SCREENSHOT");
    if (!shot.isEmpty()) {
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(screen.save(shot));
    }
    pen->hide();
    format->hide();
}

} // namespace

namespace {

// A new user's first start: no layout file beside the program, so the
// default menus and bars are built, written, and shown in their docks.
// The window's picture is kept as main-window.png in the working folder.
TEST_F(WindowXcb, FirstStartShowsTheDefaultMenusAndBarsInTheirDocks) {
    QTemporaryDir home;
    TScopedEnv homeVariable("KELDRA_HOME", QFile::encodeName(home.path()));
    TMainWindow window;
    homeVariable.Restore();
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("German.dat"))));
    window.show();
    WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);
    WaitFor([] { return false; }, 300);
    QStringList menus;
    for (QAction* entry : window.menuBar()->actions()) menus << entry->text();
    EXPECT_EQ(menus, QStringList({"Datei", "Ändern", "Anordnen", "Format", "Ansicht", "Einfügen", "Optionen",
                                  "Tools", "Scannen", "Info"}));
    const struct {
        const char* Name;
        Qt::ToolBarArea Area;
    } bars[] = {{"Werkzeug", Qt::LeftToolBarArea},     {"Datei", Qt::TopToolBarArea},
                {"ndern", Qt::TopToolBarArea},         {"Format", Qt::TopToolBarArea},
                {"Transform", Qt::LeftToolBarArea},    {"Anordnen", Qt::TopToolBarArea},
                {"CommandBar", Qt::BottomToolBarArea}, {"StatusBar", Qt::BottomToolBarArea}};
    for (const auto& expected : bars) {
        SCOPED_TRACE(expected.Name);
        auto* bar = window.findChild<TVXOfficeBar*>(QString::fromLatin1(expected.Name));
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(window.toolBarArea(bar), expected.Area);
        EXPECT_GT(bar->width(), 20);
    }
    // The bars are painted: the left dock holds dark glyph pixels.
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto* tools = window.findChild<TVXOfficeBar*>(QStringLiteral("Werkzeug"));
    ASSERT_NE(tools, nullptr);
    const QRect area(tools->mapTo(&window, QPoint(0, 0)), tools->size());
    int dark = 0;
    for (int y = area.top(); y <= area.bottom() && y < shot.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 80) ++dark;
    EXPECT_GT(dark, 200);
    const QString path = QDir::current().filePath(QStringLiteral("main-window.png"));
    EXPECT_TRUE(shot.save(path, "PNG"));
    std::cout << "screenshot: " << path.toStdString() << std::endl;
}

} // namespace
