// Files dropped on the window, the recent files of Datei → "Zuletzt
// geöffnet", the help window and Qt's German texts. Runs off screen.
#include "app/DocumentIO.h"
#include "app/FileDrop.h"
#include "app/HelpWindow.h"
#include "app/MainWindow.h"
#include "app/QtTranslations.h"
#include "app/RecentFiles.h"
#include "document/DrawingFile.h"
#include "document/Vexal.h"
#include "dxf/DxfExchange.h"
#include "platform/Settings.h"
#include "render/PaintBoxExt.h"
#include "platform/UiServices.h"

#include "WindowTestSupport.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

#ifndef KELDRA_SAMPLES
#define KELDRA_SAMPLES ""
#endif

namespace {


class MainWindowDrop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        InstallDxfExchange();
        for (int i = 1; i <= RecentFiles::kMaxFiles; ++i)
            RegWriteSetting(QStringLiteral("Recent%1").arg(i), QString(), kKeldraSettingsKey);
    }
    // One figure's worth of each kind of file.
    QString MakeFile(const QString& name) {
        const QString path = Dir.filePath(name);
        const QString suffix = QFileInfo(name).suffix();
        TVXDrawing doc;
        doc.Line(0, 10, 10, 60, 40, 1, 0, 0, 0, false);
        if (suffix == QLatin1String("dxf")) {
            EXPECT_EQ(WriteDxfFile(doc, path), QString());
        } else if (suffix == QLatin1String("qlb")) {
            EXPECT_EQ(WriteBlockFile(doc, path), QString());
        } else if (suffix == QLatin1String("wmf")) {
            EXPECT_TRUE(doc.ExportAsWmf(path));
        }
        if (suffix == QLatin1String("png")) {
            QImage image(40, 20, QImage::Format_RGB32);
            image.fill(Qt::red);
            EXPECT_TRUE(image.save(path));
        }
        if (suffix == QLatin1String("txt")) {
            QFile text(path);
            EXPECT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("kein Bild");
        }
        return path;
    }

    QTemporaryDir Dir;
    TScriptedUiServices Ui;
    TUiServicesScope Scope{Ui};
};

// Each kind of file does what the draftsman expects, each taken back by one undo;
// the pictures and blocks land at the drop point.
TEST_F(MainWindowDrop, EachKindOfFileLandsAsExpected) {
    TMainWindow window;
    TVexal& drawing = window.Drawing();
    const TDoublePoint at{70, 90, 0};
    const struct {
        const char* File;
        TDropKind Kind;
        const char* Class; // of the figure added
        bool AtPoint;
    } cases[] = {{"linie.dxf", TDropKind::Import, "TFigureGrp", false},
                 {"linie.wmf", TDropKind::Import, "TFigureGrp", false},
                 {"rot.png", TDropKind::Picture, "TBMPObject", true},
                 {"teil.qlb", TDropKind::Block, "TBlock", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const QString file = MakeFile(QString::fromUtf8(c.File));
        EXPECT_EQ(DropKindOf(file), c.Kind);
        const int figures = drawing.FigureCount();
        EXPECT_EQ(DropFiles(drawing, {file}, at), 1);
        ASSERT_EQ(drawing.FigureCount(), figures + 1);
        TFigure* added = drawing.GetFigure(figures);
        EXPECT_EQ(added->Class().Name, QString::fromUtf8(c.Class));
        if (c.AtPoint) {
            const TDoubleRect box = added->GetBoundsRect();
            EXPECT_LE(std::min(std::abs(box.Left - at.X), std::abs((box.Left + box.Right) / 2 - at.X)), 0.5);
        }
        // One undo takes the drop back, one redo brings it again.
        drawing.UnDo();
        EXPECT_EQ(drawing.FigureCount(), figures);
        drawing.ReDo();
        EXPECT_EQ(drawing.FigureCount(), figures + 1);
    }
    EXPECT_TRUE(Ui.Messages().empty());

    // Unknown files are named in one message; the others are still taken.
    const QString text = MakeFile(QStringLiteral("notiz.txt"));
    const QString picture = MakeFile(QStringLiteral("rot.png"));
    EXPECT_EQ(DropFiles(drawing, {text, Dir.filePath(QStringLiteral("fehlt.png")), picture}, at), 1);
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("notiz.txt, fehlt.png"))) << Ui.Messages()[0].toStdString();

    // A drawing opens after the question about the changes; only the first.
    const QString plan = CopyOfFloorPlan(Dir, QStringLiteral("plan.qld"));
    const QString other = CopyOfFloorPlan(Dir, QStringLiteral("anderer.qld"));
    Ui.Reset();
    Ui.Answer(TAnswer::No);
    EXPECT_EQ(window.DropFiles({plan, other}), 1);
    EXPECT_EQ(Ui.Questions().size(), 1u);
    EXPECT_EQ(drawing.ActiveFile(), plan);
    EXPECT_FALSE(drawing.Updated());
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("plan.qld")));
    // Cancelled: the drawing stays.
    drawing.ExecuteVerbalCommand(QStringLiteral("line 0,0,5,5"));
    Ui.Cancel();
    EXPECT_EQ(window.DropFiles({other}), 0);
    EXPECT_EQ(drawing.ActiveFile(), plan);
    Ui.Answer(TAnswer::No);
}

// A drop event on the drawing's surface from outside (a file manager) goes
// the same way, at the point under the pointer.
TEST_F(MainWindowDrop, DropEventOnTheSurfacePlacesThePicture) {
    TMainWindow window;
    window.resize(1000, 700);
    window.show();
    TVexal& drawing = window.Drawing();
    QWidget* surface = drawing.PaintBox();
    const QString picture = MakeFile(QStringLiteral("rot.png"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(picture)});
    const QPointF where(surface->width() / 2.0, surface->height() / 2.0);
    QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &drop);
    ASSERT_EQ(drawing.FigureCount(), 1);
    EXPECT_EQ(drawing.GetFigure(0)->Class().Name, QStringLiteral("TBMPObject"));
    Ui.Answer(TAnswer::No);
}

// The last eight drawings opened or saved, newest first; files that are gone
// leave the list; the menu entry opens the drawing.
TEST_F(MainWindowDrop, RecentFilesKeepTheLastEight) {
    QStringList plans;
    for (int i = 0; i < 10; ++i) plans << CopyOfFloorPlan(Dir, QStringLiteral("plan%1.qld").arg(i));
    for (const QString& plan : plans) RecentFiles::Add(plan);
    RecentFiles::Add(plans[3]); // again: to the top, once
    QStringList expected{plans[3], plans[9], plans[8], plans[7], plans[6], plans[5], plans[4], plans[2]};
    EXPECT_EQ(RecentFiles::Files(), expected);
    QFile::remove(plans[8]);
    expected.removeAll(plans[8]);
    EXPECT_EQ(RecentFiles::Files(), expected);
    EXPECT_EQ(RecentFiles::Folders(), QStringList{QFileInfo(plans[0]).absolutePath()});

    TMainWindow window;
    auto* recent = window.findChild<QMenu*>(QStringLiteral("menuRecent"));
    ASSERT_NE(recent, nullptr);
    // In Datei, before Beenden.
    auto* file = qobject_cast<QMenu*>(recent->parent());
    ASSERT_NE(file, nullptr);
    const QList<QAction*> entries = file->actions();
    const qsizetype at = entries.indexOf(recent->menuAction());
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, entries.size());
    EXPECT_EQ(entries[at + 1]->property("CommandID").toInt(), 5);
    QMetaObject::invokeMethod(recent, "aboutToShow");
    ASSERT_EQ(recent->actions().size(), expected.size());
    EXPECT_EQ(recent->actions()[0]->text(), QStringLiteral("&1 plan3.qld"));
    recent->actions()[1]->trigger();
    EXPECT_EQ(window.Drawing().ActiveFile(), plans[9]);
    // Opening moved it to the top; a file gone meanwhile is said and dropped.
    EXPECT_EQ(RecentFiles::Files().front(), plans[9]);
    QFile::remove(plans[7]);
    EXPECT_FALSE(window.OpenRecent(plans[7]));
    EXPECT_EQ(Ui.Messages().size(), 1u);
    EXPECT_FALSE(RecentFiles::Files().contains(plans[7]));
    // Saving under a new name joins the list too.
    const QString saved = Dir.filePath(QStringLiteral("neu.qld"));
    ASSERT_TRUE(window.SaveFile(saved));
    EXPECT_EQ(RecentFiles::Files().front(), saved);
}

// F1 and Info → Hilfe open the help page in a window of the program, with no
// browser needed; a second call shows the same window.
TEST_F(MainWindowDrop, HelpOpensInAWindowOfItsOwn) {
    TMainWindow window;
    QAction* help = window.findChild<QAction*>(QStringLiteral("actHelp"));
    ASSERT_NE(help, nullptr);
    help->trigger();
    auto* shown = window.findChild<THelpWindow*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->Browser().toPlainText().contains(QStringLiteral("KELDRA Version 2.0 – Hilfe")));
    EXPECT_EQ(ShowHelp(&window), shown);
    EXPECT_EQ(window.findChildren<THelpWindow*>().size(), 1);
    EXPECT_TRUE(Ui.Messages().empty());
    shown->close();
}

// Qt's own texts in German: message-box buttons and the standard file dialog.
TEST_F(MainWindowDrop, StandardDialogsSpeakGerman) {
    ASSERT_TRUE(InstallGermanQtTexts(*QCoreApplication::instance()));
    EXPECT_TRUE(InstallGermanQtTexts(*QCoreApplication::instance())); // once is enough
    QMessageBox box(QMessageBox::Question, QStringLiteral("KELDRA"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Ja"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nein"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Abbrechen"));
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Suchen in:"))) << labels.join(QLatin1Char('|')).toStdString();
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) buttons << button->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Abbrechen"))) << buttons.join(QLatin1Char('|')).toStdString();
}

} // namespace
