// Autosave and recovery: a drawing with unsaved changes is written to a
// recovery file of the run; after the program was killed the next start
// offers it; a normal close and a save leave nothing behind. Runs off screen.
#include "app/AutoSave.h"
#include "app/MainWindow.h"
#include "app/Recovery.h"
#include "document/DrawingFile.h"
#include "document/Vexal.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

#include "WindowTestSupport.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

#ifndef KELDRA_SAMPLES
#define KELDRA_SAMPLES ""
#endif

namespace {

QStringList RecoveryFiles() {
    return QDir(TAutoSave::RecoveryFolder()).entryList({QStringLiteral("*.qld")}, QDir::Files);
}

void ClearRecoveryFolder() {
    QDir(TAutoSave::RecoveryFolder()).removeRecursively();
    QDir().mkpath(TAutoSave::RecoveryFolder());
}


class MainWindowRecovery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ClearRecoveryFolder();
    }
    void TearDown() override { ClearRecoveryFolder(); }

    QTemporaryDir Dir;
    TScriptedUiServices Ui;
    TUiServicesScope Scope{Ui};
};

// While there are unsaved changes the recovery file follows them; saving
// and a normal close remove it; without changes nothing is written.
TEST_F(MainWindowRecovery, AutosaveWritesOnlyUnsavedChangesAndCleansUp) {
    const QString plan = CopyOfFloorPlan(Dir, QStringLiteral("plan.qld"));
    {
        TMainWindow window;
        TAutoSave& autosave = window.AutoSave();
        EXPECT_EQ(autosave.Minutes(), TAutoSave::kDefaultMinutes);
        ASSERT_TRUE(window.OpenFile(plan));
        EXPECT_TRUE(autosave.SaveNow());
        EXPECT_TRUE(RecoveryFiles().isEmpty()) << "nothing unsaved";

        const int figures = window.Drawing().FigureCount();
        window.Drawing().ExecuteVerbalCommand(QStringLiteral("line 0,0,10,10"));
        ASSERT_TRUE(window.Drawing().Updated());
        autosave.SetIntervalMs(20);
        WaitFor([&] { return QFileInfo::exists(autosave.RecoveryFile()); }, 5000);
        ASSERT_TRUE(QFileInfo::exists(autosave.RecoveryFile()));
        // The copy is the drawing as it stands; the drawing keeps its name,
        // its modified flag and its history.
        TVXDrawing copy;
        ASSERT_TRUE(copy.LoadFromFile(autosave.RecoveryFile()));
        EXPECT_EQ(copy.FigureCount(), figures + 1);
        EXPECT_EQ(window.Drawing().ActiveFile(), plan);
        EXPECT_TRUE(window.Drawing().Updated());
        EXPECT_EQ(window.Drawing().UndoStepCount(), 1);
        const QString base = autosave.RecoveryFile().chopped(4);
        EXPECT_EQ(QSettings(base + QStringLiteral(".ini"), QSettings::IniFormat).value("Drawing").toString(), plan);

        // Saved: the next tick removes the recovery file.
        ASSERT_TRUE(window.SaveCurrent());
        WaitFor([&] { return !QFileInfo::exists(autosave.RecoveryFile()); }, 5000);
        EXPECT_TRUE(RecoveryFiles().isEmpty());

        // Changed again and closed normally (the changes given up).
        window.Drawing().ExecuteVerbalCommand(QStringLiteral("line 0,0,20,20"));
        ASSERT_TRUE(autosave.SaveNow());
        EXPECT_EQ(RecoveryFiles().size(), 1);
        Ui.Answer(TAnswer::No);
        EXPECT_TRUE(window.close());
        EXPECT_TRUE(RecoveryFiles().isEmpty());
    }
    EXPECT_TRUE(QDir(TAutoSave::RecoveryFolder()).entryList(QDir::Files).isEmpty()) << "lock files gone too";
}

// Optionen → "Automatisch speichern...": the minutes are asked, kept in the
// settings and used by the next window; 0 switches autosave off.
TEST_F(MainWindowRecovery, MinutesAreAskedAndKept) {
    TMainWindow window;
    QAction* entry = window.findChild<QAction*>(QStringLiteral("actAutoSave"));
    ASSERT_NE(entry, nullptr);
    Ui.EnterInteger(12);
    entry->trigger();
    EXPECT_EQ(window.AutoSave().Minutes(), 12);
    EXPECT_EQ(TAutoSave::StoredMinutes(), 12);
    Ui.EnterInteger(-3);
    entry->trigger();
    EXPECT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(TAutoSave::StoredMinutes(), 12);
    Ui.EnterInteger(0);
    entry->trigger();
    TMainWindow next;
    EXPECT_EQ(next.AutoSave().Minutes(), 0);
    next.Drawing().ExecuteVerbalCommand(QStringLiteral("line 0,0,10,10"));
    WaitFor([] { return false; }, 100);
    EXPECT_TRUE(RecoveryFiles().isEmpty());
    TAutoSave::StoreMinutes(TAutoSave::kDefaultMinutes);
}

// What a crashed run leaves: offered when newer than its drawing and no
// running program holds it; the answers restore, discard or keep it.
TEST_F(MainWindowRecovery, LeftoversAreOfferedByAgeAndLock) {
    const QString plan = CopyOfFloorPlan(Dir, QStringLiteral("plan.qld"));
    // Writes a recovery file for `drawing` as a crashed run would leave it.
    const auto leave = [&](const QString& name, const QString& drawing, int lines, int secondsAgo) {
        TVexal doc;
        if (!drawing.isEmpty()) doc.LoadDrawingFile(drawing);
        for (int i = 0; i < lines; ++i) doc.ExecuteVerbalCommand(QStringLiteral("line 0,0,%1,5").arg(i + 1));
        const QString file = QDir(TAutoSave::RecoveryFolder()).filePath(name + QStringLiteral(".qld"));
        QString error;
        EXPECT_TRUE(doc.WriteCopyTo(file, error)) << error.toStdString();
        QSettings ini(QDir(TAutoSave::RecoveryFolder()).filePath(name + QStringLiteral(".ini")), QSettings::IniFormat);
        ini.setValue("Drawing", drawing);
        ini.setValue("Name", drawing.isEmpty() ? QStringLiteral("Zeichnung7") : drawing);
        ini.sync();
        QFile f(file);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
        return file;
    };
    QFile planFile(plan);
    planFile.open(QIODevice::ReadWrite);
    planFile.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime);
    planFile.close();

    leave(QStringLiteral("old"), plan, 1, 900);      // older than the drawing: removed silently
    leave(QStringLiteral("plan"), plan, 2, 60);      // newer: offered first
    leave(QStringLiteral("unnamed"), QString(), 3, 120);
    leave(QStringLiteral("running"), QString(), 1, 30);
    QLockFile running(QDir(TAutoSave::RecoveryFolder()).filePath(QStringLiteral("running.lock")));
    running.setStaleLockTime(0);
    ASSERT_TRUE(running.tryLock(0)); // a program running beside this one

    const QList<TRecoveryFile> left = Recovery::LeftBehind();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].Drawing, plan);
    EXPECT_EQ(left[1].Name, QStringLiteral("Zeichnung7"));
    EXPECT_FALSE(QFileInfo::exists(QDir(TAutoSave::RecoveryFolder()).filePath(QStringLiteral("old.qld"))));

    // "Später" keeps both for the next start.
    Ui.Cancel().Cancel();
    TMainWindow window;
    EXPECT_EQ(window.OfferRecovery(), 0);
    EXPECT_EQ(Recovery::LeftBehind().size(), 2);

    // Restored: the first into the window under its own name, changed; the
    // second as a drawing in the documents folder, and where is said.
    Ui.Reset();
    Ui.Answer(TAnswer::Yes).Answer(TAnswer::Yes);
    const int figures = [&] {
        TVexal doc;
        doc.LoadDrawingFile(plan);
        return doc.FigureCount();
    }();
    EXPECT_EQ(window.OfferRecovery(), 2);
    EXPECT_EQ(window.Drawing().ActiveFile(), plan);
    EXPECT_TRUE(window.Drawing().Updated());
    EXPECT_EQ(window.Drawing().FigureCount(), figures + 2);
    EXPECT_TRUE(window.windowTitle().endsWith(plan));
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("Zeichnung7 (wiederhergestellt).qld")))
        << Ui.Messages()[0].toStdString();
    EXPECT_TRUE(Recovery::LeftBehind().isEmpty());
    // The restored changes are this run's recovery file now.
    EXPECT_TRUE(QFileInfo::exists(window.AutoSave().RecoveryFile()));

    // "Verwerfen" removes it.
    running.unlock();
    Ui.Reset();
    Ui.Answer(TAnswer::No);
    EXPECT_EQ(Recovery::LeftBehind().size(), 1);
    EXPECT_EQ(window.OfferRecovery(), 0);
    EXPECT_TRUE(Recovery::LeftBehind().isEmpty());
}

// A recovery file that cannot be read is said so; the drawing stays as it
// was and the file stays for "Verwerfen" (nothing is thrown away unasked).
TEST_F(MainWindowRecovery, UnreadableLeftoverIsReportedAndKept) {
    const QString file = QDir(TAutoSave::RecoveryFolder()).filePath(QStringLiteral("kaputt.qld"));
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(300, '\x5a'));
    }
    TMainWindow window;
    window.Drawing().ExecuteVerbalCommand(QStringLiteral("line 0,0,10,10"));
    const QString name = window.Drawing().ActiveFile();
    Ui.Answer(TAnswer::Yes).Answer(TAnswer::No); // restore; the drawing's own changes are given up
    EXPECT_EQ(window.OfferRecovery(), 0);
    EXPECT_FALSE(Ui.Messages().empty());
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(window.Drawing().ActiveFile(), name);
    Ui.Reset();
    Ui.Answer(TAnswer::No);
    EXPECT_EQ(window.OfferRecovery(), 0);
    EXPECT_FALSE(QFileInfo::exists(file));
}

// The program killed after edits (SIGKILL: no destructor, no close) leaves
// its recovery file; the next start offers it and brings the edits back.
TEST_F(MainWindowRecovery, KilledProgramsChangesComeBack) {
    const QString plan = CopyOfFloorPlan(Dir, QStringLiteral("plan.qld"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELDRA_TEST_INHERIT_FOLDERS"), QStringLiteral("1"));
    env.insert(QStringLiteral("KELDRA_RECOVERY_CHILD"), plan);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RecoveryChild.*")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (!out.contains("AUTOSAVED") && timer.elapsed() < 60000 && child.state() == QProcess::Running) {
        child.waitForReadyRead(200);
        out += child.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("AUTOSAVED")) << out.toStdString() << child.readAllStandardError().toStdString();
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(RecoveryFiles().size(), 1);

    // The next start: "Wiederherstellen".
    TVexal saved;
    ASSERT_TRUE(saved.LoadDrawingFile(plan));
    Ui.Answer(TAnswer::Yes);
    TMainWindow window;
    ASSERT_TRUE(window.OpenFile(plan));
    EXPECT_EQ(window.OfferRecovery(), 1);
    ASSERT_EQ(Ui.Questions().size(), 1u);
    EXPECT_TRUE(Ui.Questions()[0].contains(QStringLiteral("„plan.qld“"))) << Ui.Questions()[0].toStdString();
    EXPECT_EQ(window.Drawing().FigureCount(), saved.FigureCount() + 2);
    EXPECT_EQ(window.Drawing().ActiveFile(), plan);
    EXPECT_TRUE(window.Drawing().Updated());
    // Saved and closed: nothing is left to recover.
    ASSERT_TRUE(window.SaveCurrent());
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(Recovery::LeftBehind().isEmpty());
    EXPECT_TRUE(RecoveryFiles().isEmpty());
}

// The killed program of the test above: opens the drawing, draws two lines
// through the command line, waits for autosave and then for its end.
TEST(RecoveryChild, DrawsAndWaitsToBeKilled) {
    const QString plan = qEnvironmentVariable("KELDRA_RECOVERY_CHILD");
    if (plan.isEmpty()) GTEST_SKIP() << "started by KilledProgramsChangesComeBack";
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    TMainWindow window;
    ASSERT_TRUE(window.OpenFile(plan));
    window.Drawing().ExecuteVerbalCommand(QStringLiteral("line 0,0,10,10"));
    window.Drawing().ExecuteVerbalCommand(QStringLiteral("line 10,10,20,0"));
    window.AutoSave().SetIntervalMs(50);
    WaitFor([&] { return QFileInfo::exists(window.AutoSave().RecoveryFile()); }, 20000);
    std::printf("AUTOSAVED %s\n", qPrintable(window.AutoSave().RecoveryFile()));
    std::fflush(stdout);
    WaitFor([] { return false; }, 120000);
}

} // namespace
