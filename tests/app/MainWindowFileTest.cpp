// The main window's file menu (Öffnen, Speichern, Speichern unter) with the
// file dialogs and messages answered by the scripted user-interface services;
// runs off screen.
#include "app/MainWindow.h"
#include "document/DrawingFile.h"
#include "document/VXDrawing.h"
#include "document/Vexal.h"
#include "platform/UiServices.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#ifndef KELDRA_SAMPLES
// With no samples folder defined, QDir of an empty path means the current directory; SetUp stops
// the test if the sample is not found there.
#define KELDRA_SAMPLES ""
#endif

namespace {

// "KELDRA Version 2.0 " and the drawing's path ending in the file name.
bool CaptionNames(const QString& caption, const char* file) {
    // The path must end in "/" plus the name, so "xplan.qld" does not match "plan.qld".
    return caption.startsWith(QStringLiteral("KELDRA Version 2.0 /")) &&
           caption.endsWith(QLatin1Char('/') + QString::fromUtf8(file));
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    // An unreadable file yields an empty array, which looks the same as an empty file; the callers
    // assert that the array is not empty where this matters.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString Sample() {
    return QDir(QStringLiteral(KELDRA_SAMPLES)).filePath(QStringLiteral("grundriss.qld"));
}

// Ui is declared before the scope that installs it, and the window after both, so every dialog and
// message the window raises goes to the scripted services.
class MainWindowFileTest : public ::testing::Test {
protected:
    // A failed assertion here stops the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(QFileInfo::exists(Sample())) << Sample().toStdString();
    }

    // Runs one of the window's file commands.
    void Trigger(const char* name) {
        // The commands are mapped straight to the window's methods, not to menu actions; an
        // unknown name fails the test and runs nothing.
        const QString command = QString::fromLatin1(name);
        if (command == QLatin1String("actOpen"))
            Window.OpenWithDialog();
        else if (command == QLatin1String("actSave"))
            Window.SaveCurrent();
        else if (command == QLatin1String("actSaveAs"))
            Window.SaveAs();
        else
            ADD_FAILURE() << name;
    }
    // A copy of the sample (with its sidecar) in the temporary folder.
    QString CopyOfSample(const QString& name) {
        const QString path = Dir.filePath(name);
        // The sidecar named by PinFileName is copied next to the copy, so it opens like the sample
        // itself.
        QFile::copy(Sample(), path);
        QFile::copy(DrawingFile::PinFileName(Sample()), DrawingFile::PinFileName(path));
        return path;
    }
    // The calls of one kind, in order.
    std::vector<TUiCall> CallsOf(TUiCallKind kind) const {
        std::vector<TUiCall> calls;
        // Filtering keeps the recorded order of the calls.
        for (const TUiCall& call : Ui.Calls())
            if (call.Kind == kind) calls.push_back(call);
        return calls;
    }
    TVXDrawing& Doc() { return Window.Drawing(); }
    // Adds one line, which raises the figure count by one and marks the drawing modified.
    void Modify() { Doc().Line(0, 1, 1, 20, 20, 1, 0, 0, 0, false); }

    QTemporaryDir Dir;
    TScriptedUiServices Ui;
    TUiServicesScope Scope{Ui};
    TMainWindow Window;
};

TEST_F(MainWindowFileTest, OpenThenSaveAsWritesTheSameBytesAsADirectSave) {
    // Queues the file the next file dialog will return.
    Ui.ChooseFile(Sample());
    Trigger("actOpen");
    const std::vector<TUiCall> opens = CallsOf(TUiCallKind::OpenFile);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].Caption, QStringLiteral("KELDRA-Zeichnung öffnen"));
    EXPECT_EQ(opens[0].Text, QStringLiteral("KELDRA-Zeichnung (*.qld)"));
    EXPECT_TRUE(Ui.Messages().empty());
    EXPECT_EQ(Doc().FileName, Sample());
    EXPECT_FALSE(Doc().Updated());
    EXPECT_GT(Doc().FigureCount(), 0);
    EXPECT_PRED2(CaptionNames, Window.windowTitle(), "grundriss.qld");

    // Speichern unter: the name without extension gets ".qld".
    Ui.ChooseFile(Dir.filePath(QStringLiteral("kopie")));
    Trigger("actSaveAs");
    const QString copy = Dir.filePath(QStringLiteral("kopie.qld"));
    const std::vector<TUiCall> saves = CallsOf(TUiCallKind::SaveFile);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].Caption, QStringLiteral("KELDRA-Zeichnung speichern"));
    EXPECT_TRUE(Ui.Messages().empty());
    EXPECT_EQ(Doc().FileName, copy);
    EXPECT_PRED2(CaptionNames, Window.windowTitle(), "kopie.qld");

    // A plain load-and-save of the sample serves as the reference: both the drawing and its
    // sidecar must match it byte for byte.
    TVXDrawing direct;
    ASSERT_TRUE(direct.LoadFromFile(Sample()));
    const QString directPath = Dir.filePath(QStringLiteral("direkt.qld"));
    ASSERT_TRUE(direct.SaveToFile(directPath));
    const QByteArray written = Bytes(copy);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written, Bytes(directPath));
    EXPECT_EQ(Bytes(DrawingFile::PinFileName(copy)), Bytes(DrawingFile::PinFileName(directPath)));

    // Speichern of a named drawing asks nothing and writes that file.
    Modify();
    ASSERT_TRUE(Doc().Updated());
    Trigger("actSave");
    // The count stays 1, so Speichern opened no dialog for the named drawing.
    EXPECT_EQ(CallsOf(TUiCallKind::SaveFile).size(), 1u);
    EXPECT_FALSE(Doc().Updated());
    EXPECT_NE(Bytes(copy), written);
    TVXDrawing reread;
    ASSERT_TRUE(reread.LoadFromFile(copy));
    EXPECT_EQ(reread.FigureCount(), Doc().FigureCount());
}

TEST_F(MainWindowFileTest, CancelledDialogsChangeNothing) {
    ASSERT_TRUE(Window.OpenFile(CopyOfSample(QStringLiteral("plan.qld"))));
    const int figures = Doc().FigureCount();
    Modify();
    Ui.Cancel();
    Trigger("actOpen");
    Ui.Cancel();
    Trigger("actSaveAs");
    // The added line is still there, the modified flag and the name are kept, and there is no
    // message.
    EXPECT_EQ(Doc().FigureCount(), figures + 1);
    EXPECT_TRUE(Doc().Updated());
    EXPECT_EQ(Doc().FileName, Dir.filePath(QStringLiteral("plan.qld")));
    EXPECT_TRUE(Ui.Messages().empty());
    // No scripted answer may be left over.
    EXPECT_EQ(Ui.UnansweredCalls(), 0u);
}

TEST_F(MainWindowFileTest, WrongMagicIsRefusedAndTheDrawingStays) {
    const QString plan = CopyOfSample(QStringLiteral("plan.qld"));
    ASSERT_TRUE(Window.OpenFile(plan));
    Modify();
    const int figures = Doc().FigureCount();
    const QString title = Window.windowTitle();

    QByteArray bytes = Bytes(Sample());
    // Changing the first byte breaks the file's format marker while the rest stays intact.
    bytes[0] = 'X';
    const QString wrong = Dir.filePath(QStringLiteral("falsch.qld"));
    ASSERT_TRUE(WriteBytes(wrong, bytes));
    // The drawing is modified, so the window asks about saving first; No lets the open go on to
    // the file.
    Ui.Answer(TAnswer::No); // the changes are not saved first
    Ui.ChooseFile(wrong);
    Trigger("actOpen");

    // Exactly this message; the figures, the name, the modified flag and the title all stay as
    // they were.
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Messages()[0], QStringLiteral("kein gültiges Stream Format"));
    EXPECT_EQ(Doc().FigureCount(), figures);
    EXPECT_EQ(Doc().FileName, plan);
    EXPECT_TRUE(Doc().Updated());
    EXPECT_EQ(Window.windowTitle(), title);
}

TEST_F(MainWindowFileTest, DamagedFileLoadsPartlyUnnamedAndModified) {
    TVXDrawing full;
    ASSERT_TRUE(full.LoadFromFile(Sample()));
    // Cut inside the figure list: some figure records are complete, some not.
    const QByteArray bytes = Bytes(Sample());
    // Searches backwards in steps of 16 bytes from one byte short of the end for a prefix that
    // decodes to some but not all figures; with 1000 bytes it tries 999, 983, 967 and so on, and
    // it gives up once cut is 8 or less, which the assertion below catches.
    qsizetype cut = bytes.size() - 1;
    for (; cut > 8; cut -= 16) {
        TVXDrawing probe;
        const QByteArray prefix = bytes.left(cut);
        // Decodes with an empty TIniFile; only the resulting figure count is used.
        DrawingFile::Decode(probe, std::vector<std::uint8_t>(prefix.begin(), prefix.end()), TIniFile());
        if (probe.FigureCount() > 0 && probe.FigureCount() < full.FigureCount()) break;
    }
    ASSERT_GT(cut, 8);
    const QString damaged = Dir.filePath(QStringLiteral("kaputt.qld"));
    ASSERT_TRUE(WriteBytes(damaged, bytes.left(cut)));
    const QByteArray damagedBytes = Bytes(damaged);

    Ui.ChooseFile(damaged);
    Trigger("actOpen");
    const std::vector<TUiCall> messages = CallsOf(TUiCallKind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].MessageKind, TMessageKind::Warning);
    EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("beschädigt"))) << messages[0].Text.toStdString();
    EXPECT_GT(Doc().FigureCount(), 0);
    EXPECT_LT(Doc().FigureCount(), full.FigureCount());
    // A partly loaded drawing is left unnamed and modified, so Speichern must ask for a name and
    // cannot overwrite the damaged file.
    EXPECT_TRUE(Doc().FileName.isEmpty());
    EXPECT_TRUE(Doc().Updated());
    EXPECT_TRUE(Window.windowTitle().startsWith(QStringLiteral("KELDRA Version 2.0 Zeichnung")));

    // Speichern asks for a name; cancelled, the damaged original is untouched.
    Ui.Cancel();
    Trigger("actSave");
    // The one SaveFile call is the cancelled name dialog; the damaged file keeps its bytes.
    EXPECT_EQ(CallsOf(TUiCallKind::SaveFile).size(), 1u);
    EXPECT_EQ(Bytes(damaged), damagedBytes);
    EXPECT_TRUE(Doc().Updated());
    // With a name given, the readable part goes there.
    const QString rescued = Dir.filePath(QStringLiteral("gerettet.qld"));
    Ui.ChooseFile(rescued);
    Trigger("actSave");
    EXPECT_EQ(Doc().FileName, rescued);
    EXPECT_FALSE(Doc().Updated());
    EXPECT_EQ(Bytes(damaged), damagedBytes);
    TVXDrawing reread;
    ASSERT_TRUE(reread.LoadFromFile(rescued));
    EXPECT_EQ(reread.FigureCount(), Doc().FigureCount());
}

// A save that cannot be written reports an error and changes neither the
// drawing's name, nor its modified flag, nor the file it came from.
TEST_F(MainWindowFileTest, FailedSaveKeepsNameFlagAndOldFile) {
    struct Case {
        const char* Name;
        bool SaveAs;
    };
    const Case cases[] = {
        {"Speichern unter into a missing folder", true},
        {"Speichern unter into a read-only folder", true},
        {"Speichern after the folder went away", false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Ui.Reset();
        // Each case gets its own numbered folder, so what one case leaves behind cannot affect the
        // next; index is advanced when the path is built, even for a case that is skipped later.
        QDir(Dir.path()).mkdir(QString::number(index));
        const QString folder = Dir.filePath(QString::number(index++));
        const QString plan = QDir(folder).filePath(QStringLiteral("plan.qld"));
        ASSERT_TRUE(QFile::copy(Sample(), plan));
        ASSERT_TRUE(Window.OpenFile(plan));
        Modify();
        const QByteArray before = Bytes(plan);
        QString target;
        QString expectedName = plan;
        // The case is chosen by a word in its name.
        if (std::string(c.Name).find("missing") != std::string::npos) {
            target = QDir(folder).filePath(QStringLiteral("fehlt/neu.qld"));
        } else if (std::string(c.Name).find("read-only") != std::string::npos) {
            const QString locked = QDir(folder).filePath(QStringLiteral("gesperrt"));
            QDir().mkdir(locked);
            // Only read and execute are granted; if a probe file can still be written (permissions
            // not enforced for this user), write access is restored and the case is skipped.
            QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            if (WriteBytes(QDir(locked).filePath(QStringLiteral("probe")), "x")) {
                QFile::remove(QDir(locked).filePath(QStringLiteral("probe")));
                QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
                std::printf("[  NOTE    ] %s: the folder stays writable for this user; case skipped\n",
                            c.Name);
                continue;
            }
            target = QDir(locked).filePath(QStringLiteral("neu.qld"));
        } else {
            // The drawing's folder is renamed away: its name now points nowhere.
            ASSERT_TRUE(QDir(Dir.path()).rename(QFileInfo(folder).fileName(), QStringLiteral("weg")));
        }

        if (c.SaveAs) {
            Ui.ChooseFile(target);
            Trigger("actSaveAs");
        } else {
            Trigger("actSave");
            // A named drawing is saved without a dialog, even though its path is gone.
            EXPECT_TRUE(CallsOf(TUiCallKind::SaveFile).empty());
        }

        const std::vector<TUiCall> messages = CallsOf(TUiCallKind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].MessageKind, TMessageKind::Error);
        EXPECT_FALSE(messages[0].Text.isEmpty());
        // The expected name is always the original plan path, whichever case runs.
        EXPECT_EQ(Doc().FileName, expectedName);
        EXPECT_TRUE(Doc().Updated());
        EXPECT_PRED2(CaptionNames, Window.windowTitle(), "plan.qld");
        // In the Speichern unter cases the target must not exist and plan keeps its bytes; in the
        // Speichern case plan is gone from the old path, its bytes survive under "weg", and the
        // folder is renamed back.
        if (!target.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_EQ(Bytes(plan), before);
        } else {
            EXPECT_FALSE(QFileInfo::exists(plan));
            EXPECT_EQ(Bytes(Dir.filePath(QStringLiteral("weg/plan.qld"))), before);
            QDir(Dir.path()).rename(QStringLiteral("weg"), QFileInfo(folder).fileName());
        }
        // Write access is restored in every case, so the temporary folder can be removed at the
        // end.
        QFile::setPermissions(QDir(folder).filePath(QStringLiteral("gesperrt")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

} // namespace

namespace {

// Öffnen with unsaved changes asks first: Abbrechen keeps everything, Nein
// drops the changes, Ja saves them and opens only when the save went through.
TEST_F(MainWindowFileTest, OpeningAnotherDrawingAsksAboutUnsavedChanges) {
    struct Case {
        const char* Name;
        TAnswer Answer;
        bool SaveDialogCancelled;
        bool Opens;
    };
    const Case cases[] = {
        {"Abbrechen", TAnswer::Cancel, false, false},
        {"Nein", TAnswer::No, false, true},
        {"Ja, saved under a name", TAnswer::Yes, false, true},
        {"Ja, name dialog cancelled", TAnswer::Yes, true, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Ui.Reset();
        // Each round starts from an unnamed, modified drawing.
        Doc().Clear(0, false);
        Doc().FileName.clear();
        Modify();
        const QString untitled = Window.Drawing().ActiveFile();
        const int figures = Doc().FigureCount();
        const QString saved = Dir.filePath(QStringLiteral("neu%1.qld").arg(index++));
        // Answers are queued in the order the window asks: the question, then the name dialog when
        // the answer is Yes, then the open dialog when the case opens.
        Ui.Answer(c.Answer);
        if (c.Answer == TAnswer::Yes) {
            if (c.SaveDialogCancelled)
                Ui.Cancel();
            else
                Ui.ChooseFile(saved);
        }
        if (c.Opens) Ui.ChooseFile(Sample());
        Trigger("actOpen");

        const std::vector<TUiCall> questions = CallsOf(TUiCallKind::Question);
        ASSERT_EQ(questions.size(), 1u);
        // An unnamed drawing is asked about by its "Zeichnung" name.
        EXPECT_EQ(questions[0].Text, QStringLiteral("Möchten Sie die Änderungen in %1 speichern?")
                                         .arg(untitled));
        EXPECT_TRUE(untitled.startsWith(QStringLiteral("Zeichnung")));
        // The open dialog appears only when the case is expected to open.
        EXPECT_EQ(CallsOf(TUiCallKind::OpenFile).size(), c.Opens ? 1u : 0u);
        if (c.Opens) {
            EXPECT_EQ(Doc().FileName, Sample());
            EXPECT_FALSE(Doc().Updated());
        } else {
            EXPECT_EQ(Doc().FigureCount(), figures);
            EXPECT_TRUE(Doc().Updated());
        }
        // The saved file exists only for Yes with a name chosen.
        EXPECT_EQ(QFileInfo::exists(saved), c.Answer == TAnswer::Yes && !c.SaveDialogCancelled);
    }
}

} // namespace

namespace {

// Closing the window asks once, with the exit question; the exit command of
// the drawing closes the window after asking the same way, and not again.
TEST_F(MainWindowFileTest, ClosingAsksOnceWithTheExitQuestion) {
    // Cancel keeps the window open for both close() and command 5; each asks the exit question
    // once, with the same text.
    Modify();
    const QString exitQuestion =
        QStringLiteral("Möchten Sie die Änderungen in  %1 vor dem Beenden speichern?").arg(Window.Drawing().ActiveFile());
    Ui.Answer(TAnswer::Cancel);
    EXPECT_FALSE(Window.close());
    Ui.Answer(TAnswer::Cancel);
    Window.Drawing().ExecuteTBCommand(5);
    EXPECT_EQ(Ui.Questions(), (std::vector<QString>{exitQuestion, exitQuestion}));
    EXPECT_TRUE(Doc().Updated());

    Ui.Reset();
    // Answered No, command 5 closes after one question; the later close() returns true without
    // asking again.
    Ui.Answer(TAnswer::No);
    Window.Drawing().ExecuteTBCommand(5);
    EXPECT_EQ(Ui.Questions(), std::vector<QString>{exitQuestion});
    EXPECT_EQ(Ui.UnansweredCalls(), 0u);
    // Closed once: a further close asks nothing.
    EXPECT_TRUE(Window.close());
    EXPECT_EQ(Ui.Questions().size(), 1u);
}

// Every way of closing writes the layout before the exit question: the
// title bar (close), Datei → Beenden (command 5) and the desktop's logout
// (which closes every window).
TEST(MainWindowClosing, EveryWayWritesTheLayoutBeforeTheQuestion) {
    const struct {
        const char* Way;
        std::function<void(TMainWindow&)> Close;
    } ways[] = {{"title bar", [](TMainWindow& w) { w.close(); }},
                {"Beenden", [](TMainWindow& w) { w.Drawing().ExecuteTBCommand(5); }},
                {"logout", [](TMainWindow&) { QApplication::closeAllWindows(); }}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Way);
        // WrittenAtQuestion being true means the layout file existed when the question was asked;
        // Written is the check the watch uses.
        TQuestionWatch ui;
        TUiServicesScope scope(ui);
        TMainWindow window;
        // The window is shown, so isVisible is meaningful and closeAllWindows reaches it.
        window.show();
        // The old layout file is removed, so its existence reflects this close alone.
        QFile::remove(window.LayoutFileName());
        ui.Written = [&] { return QFileInfo::exists(window.LayoutFileName()); };
        // The verbal command changes the drawing, so closing has to ask.
        window.Drawing().ExecuteVerbalCommand(QStringLiteral("line 0,0,10,10"));
        ui.Answer(TAnswer::No);
        way.Close(window);
        EXPECT_EQ(ui.Questions().size(), 1u);
        EXPECT_TRUE(ui.WrittenAtQuestion);
        EXPECT_FALSE(window.isVisible());
    }
}

// The drawing's file name reaches the title whichever way it changes.
TEST_F(MainWindowFileTest, TitleFollowsTheDrawingsFileName) {
    const QString plan = CopyOfSample(QStringLiteral("plan.qld"));
    Ui.ChooseFile(plan);
    // Command 2 opens through the scripted file dialog and the title names the file; after command
    // 1 the title shows an unnamed "Zeichnung" drawing.
    Window.Drawing().ExecuteTBCommand(2);
    EXPECT_PRED2(CaptionNames, Window.windowTitle(), "plan.qld");
    Window.Drawing().ExecuteTBCommand(1);
    EXPECT_TRUE(Window.windowTitle().startsWith(QStringLiteral("KELDRA Version 2.0 Zeichnung")));
    EXPECT_EQ(Ui.UnansweredCalls(), 0u);
}

} // namespace
