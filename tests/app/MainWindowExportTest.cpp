// Datei → "Export...": its place in the menu, the save dialog's filters and
// the file each choice writes; runs off screen with scripted dialogs.
#include "app/MainWindow.h"
#include "document/Vexal.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test starts with one line in the drawing and the modified flag cleared, so a test can check
// that exporting does not set the flag again.
class MainWindowExportTest : public ::testing::Test {
protected:
    MainWindowExportTest() {
        Window.Drawing().Line(0, 10, 10, 100, 50, 1, 0, 0, 0, false);
        Window.Drawing().SetUpdated(false);
    }
    // Returns the file's first four bytes, or an empty array when the file cannot be opened.
    QByteArray Head(const QString& name) const {
        QFile file(Dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    }
    // Lists only the regular files in the temporary folder, which is used to count what the
    // exports wrote.
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files); }

    QTemporaryDir Dir;
    TScriptedUiServices Ui;
    // Declaration order matters: Ui exists before the scope that takes it, and the window is built
    // after the scope, so its dialogs go to the scripted services; destruction runs in reverse.
    TUiServicesScope Scope{Ui};
    TMainWindow Window;
};

TEST_F(MainWindowExportTest, ExportSitsBeforeBeendenInTheImportGroup) {
    QMenu* file = nullptr;
    for (QAction* action : Window.menuBar()->actions())
        if (action->text() == QStringLiteral("Datei")) file = action->menu();
    ASSERT_NE(file, nullptr);
    QStringList texts;
    for (const QAction* action : file->actions()) texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    const qsizetype at = texts.indexOf(QStringLiteral("Export..."));
    // At least 1 means the entry was found (not -1) and is not first, so the entry before it
    // exists; on failure the whole menu is printed.
    ASSERT_GE(at, 1) << texts.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(texts[at - 1], QStringLiteral("Import..."));
    // Everything after Export must be exactly a separator, the recent-files entry and Beenden.
    EXPECT_EQ(texts.mid(at + 1),
              QStringList({QStringLiteral("|"), QStringLiteral("Zuletzt geöffnet"), QStringLiteral("Beenden")}));
    EXPECT_LT(texts.indexOf(QStringLiteral("Speichern unter...")), at);
}

// The chosen filter decides the format; its extension is appended when the
// name has another one. Services that cannot tell the filter leave it to
// the name's extension, and to the enhanced metafile for any other name.
TEST_F(MainWindowExportTest, ChosenFilterDecidesTheFormat) {
    // The bytes each format's file must begin with; "BM" is the bitmap signature.
    const QByteArray bmp("BM"), emf = QByteArray::fromHex("01000000"), wmf = QByteArray::fromHex("d7cdc69a");
    const struct {
        const char* Filter;
        const char* Typed;
        const char* Written;
        QByteArray Head;
    } cases[] = {
        {"Windows Bitmap (*.bmp)", "a", "a.bmp", bmp},
        {"Windows Meta File (*.wmf)", "b.wmf", "b.wmf", wmf},
        {"Enhanced Metafile (*.emf)", "c.wmf", "c.wmf.emf", emf},
        {"Enhanced Metafile (*.emf)", "d.EMF", "d.EMF", emf},
        {"", "e.bmp", "e.bmp", bmp},
        {"", "f.wmf", "f.wmf", wmf},
        {"", "g", "g.emf", emf},
    };
    // Case c keeps its typed ".wmf" name and gets ".emf" added because its filter asks for EMF;
    // case d keeps "d.EMF", so the extension match ignores case; cases e to g have no filter, so
    // the name decides, and a name without an extension becomes EMF.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Clearing the recorded calls makes Calls()[0] this case's own dialog.
        Ui.Reset();
        Ui.ChooseFile(Dir.filePath(QString::fromUtf8(c.Typed)), QString::fromUtf8(c.Filter));
        EXPECT_TRUE(Window.ExportWithDialog());
        ASSERT_EQ(Ui.Calls().size(), 1u);
        EXPECT_EQ(Ui.Calls()[0].Kind, TUiCallKind::SaveFile);
        EXPECT_EQ(Ui.Calls()[0].Caption, QStringLiteral("Zeichnung exportieren"));
        EXPECT_EQ(Ui.Calls()[0].Text, QStringLiteral("Enhanced Metafile (*.emf);;Windows Meta File (*.wmf);;"
                                                     "Windows Bitmap (*.bmp);;Autocad Exchange Format (*.dxf)"));
        // Only as many leading bytes as the expected signature has are compared.
        EXPECT_EQ(Head(QString::fromUtf8(c.Written)).left(c.Head.size()), c.Head);
    }
    // Exactly one file per case: case c, for example, must write c.wmf.emf and no file named
    // c.wmf.
    EXPECT_EQ(Files().size(), std::size(cases));
    EXPECT_FALSE(Window.Drawing().Updated()); // exporting changes nothing in the drawing
}

TEST_F(MainWindowExportTest, CancelledOrFailedExportWritesNothing) {
    // A cancelled dialog returns false without any message.
    Ui.Cancel();
    EXPECT_FALSE(Window.ExportWithDialog());
    Ui.Reset();
    // The folder "fehlt" does not exist, so writing fails; this is reported in one message with
    // the caption "Export", and it is the last call recorded.
    Ui.ChooseFile(Dir.filePath(QStringLiteral("fehlt/seite.bmp")), QStringLiteral("Windows Bitmap (*.bmp)"));
    EXPECT_FALSE(Window.ExportWithDialog());
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Calls().back().Caption, QStringLiteral("Export"));
    EXPECT_TRUE(Files().isEmpty());
}

} // namespace
