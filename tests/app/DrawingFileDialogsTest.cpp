// The open and save dialogs of drawings: their preview panel and what it
// shows for drawings with and without a stored preview and for files that
// are no drawings.
#include "app/DrawingFileDialogs.h"
#include "document/DrawingFile.h"
#include "document/VXDrawing.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#ifndef KELDRA_SAMPLES
#define KELDRA_SAMPLES ""
#endif

namespace {

QString Sample() { return QDir(QStringLiteral(KELDRA_SAMPLES)).filePath(QStringLiteral("grundriss.qld")); }

class DrawingFileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    // A small drawing saved with or without its preview.
    QString SavedDrawing(const QString& name, bool withPreview) {
        TVXDrawing drawing;
        drawing.SetWorkWidth(100);
        drawing.SetWorkHeight(100);
        drawing.Rectangle(0, 10, 10, 90, 90, 3, 0, 0, 0, 0x0000FF, false);
        drawing.SetSaveWithPreview(withPreview);
        const QString path = Dir.filePath(name);
        EXPECT_TRUE(drawing.SaveToFile(path));
        return path;
    }

    QTemporaryDir Dir;
};

TEST_F(DrawingFileDialogsTest, PreviewOfStoredPictureRenderingOrNothing) {
    const QString with = SavedDrawing(QStringLiteral("mit.qld"), true);
    const QString without = SavedDrawing(QStringLiteral("ohne.qld"), false);
    ASSERT_TRUE(DrawingFile::ReadPreview(without).isNull());
    const QImage stored = DrawingFilePreview(with);
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored, DrawingFile::ReadPreview(with));
    // Without a stored preview the drawing is drawn as the stored one would be.
    const QImage drawn = DrawingFilePreview(without);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.size(), stored.size());

    const QString text = Dir.filePath(QStringLiteral("text.qld"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keine Zeichnung");
    file.close();
    EXPECT_TRUE(DrawingFilePreview(text).isNull());
    EXPECT_TRUE(DrawingFilePreview(Dir.filePath(QStringLiteral("fehlt.qld"))).isNull());
    EXPECT_TRUE(DrawingFilePreview(Dir.path()).isNull());
    EXPECT_TRUE(DrawingFilePreview(QString()).isNull());
}

TEST_F(DrawingFileDialogsTest, OpenDialogCarriesThePreviewPanelBesideTheFileList) {
    TVXOpenDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("KELDRA-Zeichnung öffnen"));
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("KELDRA-Zeichnung (*.qld)")});
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    auto* panel = dialog.findChild<QFrame*>(QStringLiteral("PicturePanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size(), QSize(200, 169));
    EXPECT_NE(panel->findChild<QLabel*>(QStringLiteral("PictureLabel")), nullptr);
    EXPECT_NE(panel->findChild<QFrame*>(QStringLiteral("PaintPanel")), nullptr);
    auto* box = panel->findChild<QLabel*>(QStringLiteral("PaintBox"));
    ASSERT_NE(box, nullptr);
    auto* button = panel->findChild<QToolButton*>(QStringLiteral("PreviewButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isCheckable());
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Vorschau"));

    dialog.setDirectory(Dir.path());
    dialog.show();
    QApplication::processEvents();
    // The side bar and the file list share the splitter.
    auto* files = dialog.findChild<QWidget*>(QStringLiteral("splitter"));
    ASSERT_NE(files, nullptr);
    EXPECT_GE(panel->mapTo(&dialog, QPoint(0, 0)).x(), files->mapTo(&dialog, QPoint(files->width(), 0)).x());

    // Up: nothing is loaded. Down: the selected file's preview. Up again: empty.
    const QString with = SavedDrawing(QStringLiteral("mit.qld"), true);
    dialog.ShowPreviewOf(with);
    EXPECT_TRUE(dialog.PreviewImage().isNull());
    button->click();
    EXPECT_TRUE(dialog.PreviewShown());
    EXPECT_FALSE(dialog.PreviewImage().isNull());
    EXPECT_FALSE(box->pixmap().isNull());
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("PictureLabel"))->text(), QStringLiteral("mit.qld"));
    dialog.ShowPreviewOf(Dir.filePath(QStringLiteral("fehlt.qld")));
    EXPECT_TRUE(dialog.PreviewImage().isNull());
    EXPECT_TRUE(box->pixmap().isNull());
    dialog.ShowPreviewOf(Sample());
    EXPECT_FALSE(dialog.PreviewImage().isNull());
    button->click();
    EXPECT_TRUE(dialog.PreviewImage().isNull());
    EXPECT_TRUE(box->pixmap().isNull());
    dialog.reject();
}

TEST_F(DrawingFileDialogsTest, SaveDialogIsTheOpenDialogForSaving) {
    TVXSaveDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("KELDRA-Zeichnung speichern"));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("qld"));
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("KELDRA-Zeichnung (*.qld)")});
    EXPECT_NE(dialog.findChild<QFrame*>(QStringLiteral("PicturePanel")), nullptr);
}

TEST_F(DrawingFileDialogsTest, ScriptedServicesAnswerInPlaceOfTheDialogs) {
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    ui.ChooseFile(QStringLiteral("/a/b.qld")).ChooseFile(QStringLiteral("/a/c.qld"));
    EXPECT_EQ(ChooseDrawingToOpen(nullptr, QStringLiteral("/a")), QStringLiteral("/a/b.qld"));
    EXPECT_EQ(ChooseDrawingToSave(nullptr, QStringLiteral("/a")), QStringLiteral("/a/c.qld"));
    ASSERT_EQ(ui.Calls().size(), 2u);
    EXPECT_EQ(ui.Calls()[0].Kind, TUiCallKind::OpenFile);
    EXPECT_EQ(ui.Calls()[0].Caption, QStringLiteral("KELDRA-Zeichnung öffnen"));
    EXPECT_EQ(ui.Calls()[0].Text, QStringLiteral("KELDRA-Zeichnung (*.qld)"));
    EXPECT_EQ(ui.Calls()[0].Detail, QStringLiteral("/a"));
    EXPECT_EQ(ui.Calls()[1].Kind, TUiCallKind::SaveFile);
    EXPECT_EQ(ui.Calls()[1].Caption, QStringLiteral("KELDRA-Zeichnung speichern"));
}

} // namespace
