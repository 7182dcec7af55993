// The window "Scannen" on a real X server with the real source manager and
// the virtual scanner: opened through the menu, the scanner chosen in the
// manager's "Quelle wählen", a page scanned through the scanner's own dialog
// and taken into the drawing, all with the mouse.
#include "WindowTestSupport.h"
#include "app/MainWindow.h"
#include "document/Vexal.h"
#include "model/pictures/BMPObject.h"
#include "scan/ScanForm.h"
#include "scan/Twain.h"
#include "support/ScanTestPlaces.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kVirtualScanner = QStringLiteral("KELDRA Virtueller Scanner");

// The shown top-level window with this title, if there is one.
QWidget* ShownWindow(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == title) return widget;
    return nullptr;
}

// A shown top-level button of that object name (a source's own dialog).
QPushButton* ShownButton(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            if (auto* button = widget->findChild<QPushButton*>(name); button && button->isVisible()) return button;
    return nullptr;
}

// Runs `act` on the window of that title once it shows, from the event
// loop: a modal dialog runs its own loop inside the click that opened it.
void WhenShown(const QString& title, std::function<void(QWidget&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [timer, title, act] {
        QWidget* window = ShownWindow(title);
        if (!window || !window->windowHandle() || !window->windowHandle()->isExposed()) return;
        timer->stop();
        timer->deleteLater();
        act(*window);
    });
    timer->start();
}

class WindowXcbScan : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KELDRA_WINDOW_TESTS") ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (ctest test app_window_xcb under xvfb-run)";
    }
};

} // namespace

TEST_F(WindowXcbScan, ChooseTheVirtualScannerScanAndTakeThePageOver) {
    TScanTestPlaces places({QStringLiteral(KELDRA_TWAIN_SOURCES "/keldra_virtual.ds")});
    Twain().SetLibraryPath(QStringLiteral(KELDRA_ACQMGR));
    TMainWindow window;
    window.ScanForm();
    window.show();
    WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);

    // Scannen → Scannen, with the mouse; the entry comes before "Info".
    QMenuBar* bar = window.menuBar();
    QMenu* scanMenu = nullptr;
    int scanAt = -1, infoAt = -1;
    for (int i = 0; i < bar->actions().size(); ++i) {
        QAction* top = bar->actions()[i];
        if (top->text() == QStringLiteral("Scannen")) scanMenu = top->menu(), scanAt = i;
        if (top->text() == QStringLiteral("Info")) infoAt = i;
    }
    ASSERT_NE(scanMenu, nullptr);
    EXPECT_LT(scanAt, infoAt);
    ASSERT_EQ(scanMenu->actions().size(), 1);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(scanMenu->menuAction()).center());
    WaitFor([&] { return scanMenu->isVisible(); }, 3000);
    ASSERT_TRUE(scanMenu->isVisible());
    EXPECT_EQ(scanMenu->actions()[0]->text(), QStringLiteral("Scannen"));
    QTest::mouseClick(scanMenu, Qt::LeftButton, Qt::NoModifier, scanMenu->actionGeometry(scanMenu->actions()[0]).center());
    TFormScann& form = window.ScanForm();
    WaitFor([&] { return form.isVisible() && form.windowHandle() && form.windowHandle()->isExposed(); }, 5000);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Scannen"));
    SaveScreenshot("scan_window");

    // "Scanner wählen": the manager's dialog; the virtual scanner picked and confirmed.
    bool chose = false;
    WhenShown(QStringLiteral("Quelle wählen"), [&chose](QWidget& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ListeQuellen"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ButtonOK"));
        EXPECT_NE(dialog.findChild<QPushButton*>(QStringLiteral("ButtonAbbrechen")), nullptr);
        if (!list || !ok) {
            dialog.close();
            return;
        }
        const QList<QListWidgetItem*> items = list->findItems(kVirtualScanner, Qt::MatchExactly);
        if (items.isEmpty()) {
            dialog.close();
            return;
        }
        const QRect at = list->visualItemRect(items.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
        SaveScreenshot("scan_select_source");
        QTest::mouseClick(ok, Qt::LeftButton);
        chose = true;
    });
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
    ASSERT_TRUE(chose);
    EXPECT_EQ(QString::fromLatin1(Twain().ChosenSource().ProductName), kVirtualScanner);

    // "Scannvorgand beginnen": the scanner's dialog, and its "Scannen".
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    QPushButton* scan = nullptr;
    WaitFor([&] { return (scan = ShownButton(QStringLiteral("Scannen"))) != nullptr; }, 10000);
    ASSERT_NE(scan, nullptr);
    SaveScreenshot("scan_source_dialog");
    QTest::mouseClick(scan, Qt::LeftButton);
    auto* preview = form.findChild<QLabel*>(QStringLiteral("Image1"));
    WaitFor([&] { return !preview->pixmap().isNull() && !Twain().SourceOpen(); }, 20000);
    ASSERT_FALSE(form.Picture().isNull());
    EXPECT_EQ(preview->pixmap().size(), form.Picture().size());
    EXPECT_FALSE(Twain().SourceOpen());
    const QImage page = form.Picture().convertToFormat(QImage::Format_RGB888);
    const int dpi = form.PictureDpi();
    // An A4 page at the scanner's resolution.
    EXPECT_NEAR(page.width(), 210 / 25.4 * dpi, 2);
    EXPECT_NEAR(page.height(), 297 / 25.4 * dpi, 2);
    SaveScreenshot("scan_window_page");

    // "In KELDRA übernehmen": the page as a picture of the drawing, the window closed.
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button3")), Qt::LeftButton);
    WaitFor([&] { return !form.isVisible(); }, 3000);
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(window.Drawing().FigureCount(), 1);
    const auto* picture = dynamic_cast<const TBMPObject*>(window.Drawing().GetFigure(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->Bitmap().convertToFormat(QImage::Format_RGB888) == page);
    EXPECT_NEAR(picture->GetPoint(2).X - picture->GetPoint(1).X, page.width() * 25.4 / dpi, 1e-6);
    QTest::qWait(100);
    SaveScreenshot("scan_in_drawing");
}
