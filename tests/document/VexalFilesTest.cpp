// The control's file commands: the question about unsaved changes, the
// names of unnamed drawings, the dialogs, export and import.
#include "VexalSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

int UntitledNumber(const QString& name) {
    EXPECT_TRUE(name.startsWith(QStringLiteral("Zeichnung"))) << name.toStdString();
    return name.mid(9).toInt();
}

const QString kQuestion = QStringLiteral("Möchten Sie die Änderungen in %1 speichern?");

// Unnamed drawings count on across controls and new drawings.
TEST_F(VexalTest, UnnamedDrawingsTakeTheNextNumber) {
    EXPECT_TRUE(Doc.IsUnNamed());
    const int first = UntitledNumber(Doc.ActiveFile());
    EXPECT_GE(first, 1);
    EXPECT_TRUE(Doc.NewDrawing());
    EXPECT_TRUE(Ui.Calls().empty()); // an unchanged drawing asks nothing
    const int second = UntitledNumber(Doc.ActiveFile());
    EXPECT_GT(second, first);
    {
        TVexal other;
        EXPECT_EQ(UntitledNumber(other.ActiveFile()), second + 1);
    }
    EXPECT_TRUE(Doc.NewDrawing());
    EXPECT_EQ(UntitledNumber(Doc.ActiveFile()), second + 2);

    Doc.SetActiveFile(QStringLiteral("/plaene/haus.qld"));
    EXPECT_FALSE(Doc.IsUnNamed());
    EXPECT_EQ(Doc.FileName, QStringLiteral("/plaene/haus.qld"));
    Doc.SetActiveFile(QStringLiteral("Zeichnung77"));
    EXPECT_TRUE(Doc.IsUnNamed());
    EXPECT_EQ(Doc.ActiveFile(), QStringLiteral("Zeichnung77"));
    EXPECT_TRUE(Doc.FileName.isEmpty());
}

TEST_F(VexalTest, NewDrawingAsksAboutChanges) {
    Doc.NewLayer(QStringLiteral("Maße"));
    AddLine(0, 0, 10, 10);
    const QString name = Doc.ActiveFile();

    Ui.Answer(TAnswer::Cancel);
    EXPECT_FALSE(Doc.NewDrawing());
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Ui.Questions(), std::vector<QString>{kQuestion.arg(name)});
    EXPECT_EQ(Ui.Calls()[0].Buttons, TQuestionButtons::YesNoCancel);

    Ui.Reset();
    Ui.Answer(TAnswer::No);
    EXPECT_TRUE(Doc.NewDrawing());
    EXPECT_EQ(Doc.FigureCount(), 0);
    EXPECT_EQ(Doc.LayerCount(), 1);
    EXPECT_FALSE(Doc.Updated());
    EXPECT_NE(Doc.ActiveFile(), name);

    // Yes on an unnamed drawing: the save dialog, ".qld" appended.
    AddLine(0, 0, 10, 10);
    Ui.Reset();
    Ui.Answer(TAnswer::Yes).ChooseFile(Dir.filePath(QStringLiteral("erste")));
    EXPECT_TRUE(Doc.NewDrawing());
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath(QStringLiteral("erste.qld"))));
    EXPECT_EQ(CallsOf(TUiCallKind::SaveFile).size(), 1u);
    EXPECT_TRUE(Doc.IsUnNamed());

    // Yes, but the save dialog is cancelled: the whole command ends.
    AddLine(0, 0, 10, 10);
    Ui.Reset();
    Ui.Answer(TAnswer::Yes).Cancel();
    EXPECT_FALSE(Doc.NewDrawing());
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_TRUE(Doc.Updated());
}

// The question names the file without its folder; a named drawing is saved
// to its file without a dialog.
TEST_F(VexalTest, NamedDrawingsAreSavedInPlace) {
    const QString plan = Dir.filePath(QStringLiteral("plan.qld"));
    AddLine(0, 0, 10, 10);
    int changes = 0;
    Doc.SetOnFileNameChange([&](TVexal*) { ++changes; });
    EXPECT_EQ(changes, 1); // assigning calls it once
    ASSERT_TRUE(Doc.SaveDrawingFile(plan));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Doc.ActiveFile(), plan);
    AddLine(0, 0, 20, 20);
    Ui.Answer(TAnswer::Yes);
    EXPECT_TRUE(Doc.NewDrawing());
    EXPECT_EQ(Ui.Questions(), std::vector<QString>{kQuestion.arg(QStringLiteral("plan.qld"))});
    EXPECT_TRUE(CallsOf(TUiCallKind::SaveFile).empty());
    TVexal reread;
    ASSERT_TRUE(reread.LoadFromFile(plan));
    EXPECT_EQ(reread.FigureCount(), 2);
    EXPECT_EQ(changes, 3);
}

TEST_F(VexalTest, ExitAsksWithItsOwnQuestion) {
    int exits = 0;
    Doc.OnExitApplication = [&](TVexal*) { ++exits; };
    EXPECT_TRUE(Doc.ExitApplication());
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(Ui.Calls().empty());
    AddLine(0, 0, 10, 10);
    Ui.Answer(TAnswer::Cancel);
    EXPECT_FALSE(Doc.ExitApplication());
    EXPECT_EQ(exits, 1);
    ASSERT_EQ(Ui.Questions().size(), 1u);
    EXPECT_EQ(Ui.Questions()[0],
              QStringLiteral("Möchten Sie die Änderungen in  %1 vor dem Beenden speichern?").arg(Doc.ActiveFile()));
    Ui.Answer(TAnswer::No);
    EXPECT_TRUE(Doc.ExitApplication());
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(Doc.FigureCount(), 1);
}

// The host's dialogs get the current name; without them the plain file
// dialogs ask.
TEST_F(VexalTest, OpenAndSaveAsThroughTheHostsDialogs) {
    AddLine(0, 0, 10, 10);
    QStringList offered;
    const QString plan = Dir.filePath(QStringLiteral("plan"));
    Doc.OnSaveDrawingDialog = [&](TVexal*, const QString& current) {
        offered << current;
        return plan;
    };
    const QString untitled = Doc.ActiveFile();
    ASSERT_TRUE(Doc.SaveDrawing());
    EXPECT_EQ(Doc.ActiveFile(), plan + QStringLiteral(".qld"));
    EXPECT_FALSE(Doc.Updated());

    Doc.OnOpenDrawingDialog = [&](TVexal*, const QString& current) {
        offered << current;
        return plan + QStringLiteral(".qld");
    };
    ASSERT_TRUE(Doc.NewDrawing());
    ASSERT_TRUE(Doc.OpenDrawing());
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Doc.ActiveFile(), plan + QStringLiteral(".qld"));
    EXPECT_FALSE(Doc.Updated());
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[0], untitled);
    EXPECT_TRUE(offered[1].isEmpty()); // an unnamed drawing has no file to offer
    EXPECT_TRUE(Ui.Calls().empty());

    Doc.OnOpenDrawingDialog = nullptr;
    Doc.OnSaveDrawingDialog = nullptr;
    Ui.Cancel().Cancel();
    EXPECT_FALSE(Doc.OpenDrawing());
    EXPECT_FALSE(Doc.SaveDrawingAs());
    EXPECT_EQ(CallsOf(TUiCallKind::OpenFile).size(), 1u);
    EXPECT_EQ(CallsOf(TUiCallKind::SaveFile).size(), 1u);
    EXPECT_EQ(Doc.ActiveFile(), plan + QStringLiteral(".qld"));
}

// "Speichern unter" and the save question start with the drawing's folder
// and name; an unnamed drawing offers its name in the documents folder.
TEST_F(VexalTest, SaveDialogsOfferTheDrawingsName) {
    AddLine(0, 0, 10, 10);
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(documents).isDir()) documents = QDir::homePath();
    const QString untitled = QDir(documents).filePath(Doc.ActiveFile() + QStringLiteral(".qld"));
    EXPECT_EQ(Doc.SavePreset(), untitled);
    // The save question's Yes on an unnamed drawing goes through the dialog.
    Ui.Answer(TAnswer::Yes).Cancel();
    EXPECT_FALSE(Doc.NewDrawing());
    ASSERT_EQ(CallsOf(TUiCallKind::SaveFile).size(), 1u);
    EXPECT_EQ(CallsOf(TUiCallKind::SaveFile)[0].Detail, untitled);

    const QString plan = Dir.filePath(QStringLiteral("plan.qld"));
    ASSERT_TRUE(Doc.SaveDrawingFile(plan));
    Ui.Reset();
    Ui.Cancel();
    EXPECT_FALSE(Doc.SaveDrawingAs());
    ASSERT_EQ(CallsOf(TUiCallKind::SaveFile).size(), 1u);
    EXPECT_EQ(CallsOf(TUiCallKind::SaveFile)[0].Detail, QFileInfo(plan).absoluteFilePath());
}

// A failed save or load reports and loses nothing.
TEST_F(VexalTest, FailedFilesChangeNothing) {
    const QString plan = Dir.filePath(QStringLiteral("plan.qld"));
    AddLine(0, 0, 10, 10);
    ASSERT_TRUE(Doc.SaveDrawingFile(plan));
    AddLine(0, 0, 20, 20);
    int changes = 0;
    Doc.SetOnFileNameChange([&](TVexal*) { ++changes; });
    Ui.ChooseFile(Dir.filePath(QStringLiteral("fehlt/neu.qld")));
    EXPECT_FALSE(Doc.SaveDrawingAs());
    EXPECT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Doc.ActiveFile(), plan);
    EXPECT_TRUE(Doc.Updated());

    Ui.Reset();
    EXPECT_FALSE(Doc.LoadDrawingFile(Dir.filePath(QStringLiteral("gibtsnicht.qld"))));
    QFile junk(Dir.filePath(QStringLiteral("junk.qld")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("keine Zeichnung");
    junk.close();
    EXPECT_FALSE(Doc.LoadDrawingFile(junk.fileName()));
    EXPECT_EQ(Ui.Messages().size(), 2u);
    EXPECT_EQ(Doc.FigureCount(), 2);
    EXPECT_EQ(Doc.ActiveFile(), plan);
    EXPECT_TRUE(Doc.Updated());
    EXPECT_EQ(changes, 1);
}

TEST_F(VexalTest, ExportByTheChosenFilter) {
    AddLine(10, 10, 90, 50);
    Doc.SetUpdated(false);
    const QString filters = QStringLiteral(
        "Windows Meta File (*.wmf *.WMF);;Windows Bitmap (*.bmp *.BMP);;Autocad Exchange Format (*.dxf *.DXF)");
    const struct {
        const char* Filter;
        const char* Typed;
        const char* Written;
        QByteArray Head;
    } cases[] = {
        {"Windows Bitmap (*.bmp *.BMP)", "a", "a.bmp", QByteArray("BM")},
        {"Windows Meta File (*.wmf *.WMF)", "b.bmp", "b.bmp.wmf", QByteArray::fromHex("d7cdc69a")},
        {"", "d.bmp", "d.bmp", QByteArray("BM")},
        {"", "e", "e.wmf", QByteArray::fromHex("d7cdc69a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Ui.Reset();
        Ui.ChooseFile(Dir.filePath(QString::fromUtf8(c.Typed)), QString::fromUtf8(c.Filter));
        EXPECT_TRUE(Doc.ExportDrawing());
        ASSERT_EQ(Ui.Calls().size(), 1u);
        EXPECT_EQ(Ui.Calls()[0].Text, filters);
        QFile file(Dir.filePath(QString::fromUtf8(c.Written)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.read(c.Head.size()), c.Head);
    }
    // DXF is refused with a message and writes nothing.
    Ui.Reset();
    Ui.ChooseFile(Dir.filePath(QStringLiteral("f")), QStringLiteral("Autocad Exchange Format (*.dxf *.DXF)"));
    EXPECT_FALSE(Doc.ExportDrawing());
    EXPECT_EQ(Ui.Messages().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("f.dxf"))));
    EXPECT_FALSE(Doc.Updated());
}

// Import: DXF is refused for now; a metafile comes in as a group.
TEST_F(VexalTest, ImportTakesMetafilesAndRefusesDxf) {
    AddLine(10, 10, 90, 50);
    const QString wmf = Dir.filePath(QStringLiteral("seite.wmf"));
    ASSERT_TRUE(Doc.ExportAsWmf(wmf));
    Doc.Clear(0, false);

    const QString dxf = Dir.filePath(QStringLiteral("plan.dxf"));
    QFile file(dxf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0\nEOF\n");
    file.close();
    Ui.ChooseFile(dxf);
    EXPECT_FALSE(Doc.ImportDrawing());
    EXPECT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Doc.FigureCount(), 0);
    ASSERT_EQ(CallsOf(TUiCallKind::OpenFile).size(), 1u);
    EXPECT_EQ(CallsOf(TUiCallKind::OpenFile)[0].Text,
              QStringLiteral("AutoCad DXF12 File (*.dxf *.DXF);;Metafile (*.emf *.wmf *.EMF *.WMF)"));

    Ui.Reset();
    Ui.ChooseFile(wmf);
    EXPECT_TRUE(Doc.ImportDrawing());
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_TRUE(Ui.Messages().empty());
    Ui.Cancel();
    EXPECT_FALSE(Doc.ImportDrawing());
    EXPECT_EQ(Doc.FigureCount(), 1);
}

} // namespace
