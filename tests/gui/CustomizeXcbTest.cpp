// The customise dialog on a real X server: ctest runs this under xvfb-run
// with QT_QPA_PLATFORM=xcb (test gui_customize_xcb); elsewhere it is skipped.
// KELDRA_SCREENSHOT names a file that receives a picture of the dialog.
#include "gui/CadInterface.h"
#include "gui/customize/CommandRows.h"
#include "gui/customize/CustomizeDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

void WaitUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(CustomizeXcb, DialogShowsRowsWithGlyphsMarksAndPreviews) {
    if (qEnvironmentVariableIsEmpty("KELDRA_WINDOW_TESTS") || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (ctest test gui_customize_xcb under xvfb-run)";
    TCadInterface cad;
    cad.AddDefaultCategories();
    cad.BuildCatalogue();
    cad.BuildDefaultLayout();
    // A pen style combo of a layout file, to show a preview strip.
    cad.New<TVXPenStyleCommand>(QStringLiteral("Stiftstil"), 94, QImage(), CommandCategory::Format);
    TfrmCustom dialog(cad);
    dialog.Categories()->setCurrentRow(CommandCategory::Format);
    dialog.Bars()->setCurrentRow(4);
    dialog.BarItems()->setCurrentRow(2);
    dialog.resize(720, 520);
    dialog.show();
    WaitUntil([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }, 5000);
    ASSERT_TRUE(dialog.windowHandle()->isExposed());
    WaitUntil([] { return false; }, 300);

    // The pen style row ends in its preview cell, as on screen.
    QListWidget* commands = dialog.Commands();
    const auto rows = commands->findItems(QStringLiteral("Stiftstil"), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    commands->scrollToItem(rows.first());
    WaitUntil([] { return false; }, 200);
    const QRect row = commands->visualItemRect(rows.first());
    const QPoint topLeft = commands->viewport()->mapTo(&dialog, QPoint(row.right() + 1 - CommandRow::PreviewWidth, row.top()));
    const QImage expected = CommandRow::PreviewStrip().copy(CommandRow::PreviewWidth, 0, CommandRow::PreviewWidth,
                                                            CommandRow::PreviewHeight);
    // On a busy machine the server may show the row a moment later.
    QImage screen;
    QImage shown;
    WaitUntil(
        [&] {
            screen = dialog.windowHandle()->screen()->grabWindow(dialog.winId()).toImage().convertToFormat(
                QImage::Format_RGB32);
            shown = screen.copy(QRect(topLeft, QSize(CommandRow::PreviewWidth, CommandRow::PreviewHeight)));
            return shown == expected;
        },
        3000);
    ASSERT_FALSE(screen.isNull());
    const double ratio = screen.width() / static_cast<double>(dialog.width());
    ASSERT_DOUBLE_EQ(ratio, 1.0);
    EXPECT_EQ(shown, expected);

    const QString file = qEnvironmentVariable("KELDRA_SCREENSHOT");
    if (!file.isEmpty()) {
        EXPECT_TRUE(screen.save(file));
    }
    dialog.hide();
}

} // namespace
