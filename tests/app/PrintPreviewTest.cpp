// The print preview form and the window's print commands, with a PDF
// printer in place of a real one and the print dialogs answered by script.
#include "app/MainWindow.h"
#include "app/PrintCommands.h"
#include "app/PrintPreview.h"
#include "document/PrinterDevice.h"
#include "document/VXDrawing.h"
#include "document/Vexal.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TScriptedPrintDialogs : public TPrintDialogs {
public:
    bool ConfirmPrint(QPrinter&, QWidget*) override {
        ++Prints;
        return ConfirmAnswer;
    }
    bool SetupPrinter(QPrinter& printer, QWidget*) override {
        ++Setups;
        if (Landscape) printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    }
    bool ConfirmAnswer = true;
    bool Landscape = false;
    int Prints = 0;
    int Setups = 0;
};

// A4 at 100 dots per inch with margins of 10 mm left and right and 20 mm at the top and bottom.
std::unique_ptr<QPrinter> PrinterWithMargins(const QString& pdf) {
    std::unique_ptr<QPrinter> printer = MakePdfPrinter({pdf, QPageSize::A4, false, 100});
    printer->setPageMargins(QMarginsF(10, 20, 10, 20), QPageLayout::Millimeter);
    return printer;
}

class PrintPreviewTest : public ::testing::Test {
protected:
    PrintPreviewTest() {
        Doc.SetWorkWidth(210);
        Doc.SetWorkHeight(297);
    }
    template <typename T> T* Child(QWidget& parent, const char* name) {
        return parent.findChild<T*>(QString::fromLatin1(name));
    }

    QTemporaryDir Dir;
    QString Pdf = Dir.filePath(QStringLiteral("vorschau.pdf"));
    std::unique_ptr<QPrinter> Printer = PrinterWithMargins(Pdf);
    TPrinterScope PrinterScope{*Printer};
    TScriptedPrintDialogs Dialogs;
    TPrintDialogs* PreviousDialogs = SetPrintDialogs(&Dialogs);
    TScriptedUiServices Ui;
    TUiServicesScope UiScope{Ui};
    TVXDrawing Doc;

    ~PrintPreviewTest() override { SetPrintDialogs(PreviousDialogs); }
};

TEST_F(PrintPreviewTest, GeometryFitsThePaperAndInsetsThePrintableArea) {
    TPrinterMetrics printer;
    printer.DpiX = printer.DpiY = 100;
    printer.Paper = QSize(827, 1169);
    printer.Printable = QRect(0, 0, 827, 1169);
    // min(390 / 827, 490 / 1169): the height decides.
    TPreviewGeometry g = PreviewGeometry(printer, QSize(400, 500));
    EXPECT_NEAR(g.Scale, 490.0 / 1169, 1e-12);
    EXPECT_EQ(g.Paper, QRect(26, 5, 347, 490));
    EXPECT_EQ(g.Printable, g.Paper.adjusted(3, 3, -3, -3)); // no margins: at least 3 pixels
    printer.Printable = QRect(40, 80, 827 - 80, 1169 - 160);
    g = PreviewGeometry(printer, QSize(400, 500));
    EXPECT_EQ(g.Printable, g.Paper.adjusted(17, 34, -17, -34));
    EXPECT_TRUE(PreviewGeometry(TPrinterMetrics{}, QSize(400, 500)).Paper.isEmpty());
}

TEST_F(PrintPreviewTest, FormShowsPrinterPaperShadowAndDrawingClippedToThePrintableArea) {
    // One line inside the printable area, one beyond its right edge (the paper is 210 mm, 190 printable).
    Doc.Line(0, 20, 50, 20, 150, 3, 0, 0, 0, false);
    Doc.Line(0, 195, 50, 195, 150, 3, 0, 0, 0, false);
    TfrmPrv form(Doc);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Druckvorschau"));
    EXPECT_EQ(form.size(), QSize(493, 586));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(Child<QLabel>(form, "prnLabel")->text(), QStringLiteral("Selected Printer: PDF-Datei vorschau.pdf"));
    EXPECT_EQ(Child<QPushButton>(form, "btnClose")->text(), QStringLiteral("&Schließen"));
    EXPECT_EQ(Child<QPushButton>(form, "btnSetup")->text(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(Child<QPushButton>(form, "btnPrint")->text(), QStringLiteral("Drucken"));
    QWidget* box = Child<QWidget>(form, "pbox");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(Child<QScrollArea>(form, "ScrollBox1"), nullptr);
    form.show();
    QApplication::processEvents();

    const QImage image = form.Render();
    ASSERT_EQ(image.size(), box->size());
    const TPreviewGeometry g = PreviewGeometry(form.Printer(), box->size());
    ASSERT_FALSE(g.Paper.isEmpty());
    const int middle = g.Paper.center().y();
    EXPECT_EQ(QColor(image.pixel(g.Paper.right() + 2, middle)), QColor(0x80, 0x80, 0x80)); // shadow
    EXPECT_EQ(QColor(image.pixel(g.Paper.left(), middle + 7)), QColor(Qt::black));         // border
    EXPECT_EQ(QColor(image.pixel(g.Printable.left(), g.Paper.top() + 1)), QColor(Qt::red)); // margin line
    EXPECT_EQ(QColor(image.pixel(g.Paper.left() + 1, g.Printable.bottom())), QColor(Qt::red));
    // The drawing starts at the printable corner: world x = 20 mm lies 10 + 20 mm from the paper's edge.
    const double perMm = g.Scale * 100 / 25.4;
    const int inside = g.Paper.left() + static_cast<int>(std::nearbyint(30 * perMm));
    const int y = g.Paper.top() + static_cast<int>(std::nearbyint(120 * perMm));
    bool found = false;
    for (int x = inside - 1; x <= inside + 1; ++x) found = found || qGray(image.pixel(x, y)) < 100;
    EXPECT_TRUE(found);
    // The second line falls into the right margin and is cut off.
    for (int x = g.Printable.right() + 1; x < g.Paper.right(); ++x)
        EXPECT_EQ(QColor(image.pixel(x, y)), QColor(Qt::white)) << x;
}

TEST_F(PrintPreviewTest, ButtonsSetUpThePrinterPrintAndSwitchCropMarks) {
    TfrmPrv form(Doc);
    const QSize portrait = form.Printer().Paper;
    Dialogs.Landscape = true;
    Child<QPushButton>(form, "btnSetup")->click();
    EXPECT_EQ(Dialogs.Setups, 1);
    EXPECT_EQ(form.Printer().Paper, portrait.transposed());

    QCheckBox* marks = Child<QCheckBox>(form, "cbCropMarks");
    ASSERT_NE(marks, nullptr);
    EXPECT_FALSE(marks->isChecked());
    marks->click();
    EXPECT_TRUE(Doc.PrintCropMarks());

    Dialogs.ConfirmAnswer = false;
    Child<QPushButton>(form, "btnPrint")->click();
    EXPECT_FALSE(QFile::exists(Pdf));
    Dialogs.ConfirmAnswer = true;
    Child<QPushButton>(form, "btnPrint")->click();
    EXPECT_EQ(Dialogs.Prints, 2);
    EXPECT_TRUE(QFile::exists(Pdf));
    EXPECT_TRUE(Ui.Messages().empty());
}

TEST_F(PrintPreviewTest, FileMenuHoldsThePrintCommandsInCatalogueOrder) {
    TMainWindow window;
    QMenu* file = window.menuBar()->actions().value(0)->menu();
    ASSERT_NE(file, nullptr);
    QStringList texts;
    for (QAction* action : file->actions()) texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    const QStringList expected{QStringLiteral("Neu"),       QStringLiteral("Öffnen"),
                               QStringLiteral("Speichern"), QStringLiteral("Speichern unter..."),
                               QStringLiteral("|"),          QStringLiteral("Drucken"),
                               QStringLiteral("Drucker einrichten"), QStringLiteral("Druckvorschau"),
                               QStringLiteral("|"),          QStringLiteral("Import..."),
                               QStringLiteral("Export..."),  QStringLiteral("|"),
                               QStringLiteral("Zuletzt geöffnet"), QStringLiteral("Beenden")};
    EXPECT_EQ(texts, expected);
    // Each entry runs the catalogue command of its number.
    QStringList names;
    for (QAction* action : file->actions())
        if (!action->isSeparator()) names << action->objectName();
    EXPECT_EQ(names, QStringList({"cmd1", "cmd2", "cmd3", "cmd4", "cmd6", "cmd8", "cmd7", "cmd10", "cmd9", "", "cmd5"}));
    EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("cmd1"))->shortcut(), QKeySequence(QKeySequence::New));

    // Drucken: the dialog, then the drawing under its title.
    window.Drawing().Line(0, 10, 10, 100, 100, 1, 0, 0, 0, false);
    PrintWithDialog(window.Drawing(), &window);
    EXPECT_EQ(Dialogs.Prints, 1);
    EXPECT_TRUE(QFile::exists(Pdf));
    EXPECT_EQ(CurrentPrinter().docName(), QStringLiteral("Unbenannt"));

    SetupPrinterWithDialog(&window);
    EXPECT_EQ(Dialogs.Setups, 1);

    // Druckvorschau opens the form over the window; it is closed as soon as it shows.
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = form->windowTitle();
            form->reject();
        }
    });
    window.Drawing().PrintPreview();
    EXPECT_EQ(shown, QStringLiteral("Druckvorschau"));
}

TEST_F(PrintPreviewTest, FailedPrintFromTheMenuSaysSoInGerman) {
    Printer->setOutputFileName(Dir.filePath(QStringLiteral("fehlt/x.pdf")));
    Doc.FileName = QStringLiteral("/tmp/plan.qld");
    EXPECT_FALSE(PrintWithDialog(Doc, nullptr));
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_TRUE(Ui.Messages().front().startsWith(QStringLiteral("\"/tmp/plan.qld\" wurde nicht gedruckt.")));
}

} // namespace
