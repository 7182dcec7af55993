// quellin: the KELDRA drawing program.
//   quellin [FILE.qld]          opens the drawing in the program window
//   quellin OPTION …            batch work without a window (quellin --help
//                               lists the options of BatchOptions.cpp)
#include "app/BatchOptions.h"
#include "app/MainWindow.h"
#include "app/ProgramFigures.h"
#include "app/QtTranslations.h"
#include "app/RichTextEditor.h"
#include "dxf/DxfExchange.h"
#include "platform/MemoryPolicy.h"
#include "platform/UiServices.h"
#include "plugins/VxExportTable.h"

#include <QApplication>
#include <QTextStream>

namespace {

// Batch output is for other programs: stderr carries the one-line error and
// nothing else, so Qt's own notes (missing runtime folder, fonts) are dropped.
void BatchMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) QTextStream(stderr) << message << Qt::endl;
}

void NameApplication() {
    QApplication::setOrganizationName(QStringLiteral("Keldra"));
    QApplication::setApplicationName(QStringLiteral("Keldra"));
}

// A batch command never opens a window: it draws off screen, with or
// without a display. Qt sees no argument of ours (an expression such as
// "-reverse" is not one of Qt's options).
int RunBatchCommand(const TBatchOption& command, const TBatchCall& call, char* program) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    if (!command.NeedsApplication) return command.Run(call, out, err);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(BatchMessageHandler);
    int qtArgc = 1;
    char* qtArgv[] = {program, nullptr};
    QApplication app(qtArgc, qtArgv);
    NameApplication();
    return command.Run(call, out, err);
}

} // namespace

int main(int argc, char** argv) {
    // The host functions plug-ins call stay in the program.
    if (VxExports::Count() == 0) return 1;
    KeepFreedMemoryForReuse();
    InstallDxfExchange();
    // Batch mode reads and draws the same figures as the window.
    RegisterProgramFigureClasses();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Decided before any application object exists: a wrong command line
    // needs no display and never starts the window.
    const TCommandLine line = ParseCommandLine(args);
    if (!line.Error.isEmpty()) {
        QTextStream err(stderr);
        err.setEncoding(QStringConverter::Utf8);
        err << line.Error << Qt::endl;
        return kUsageErrorStatus;
    }
    if (line.Command->Run) return RunBatchCommand(*line.Command, line.Call, argv[0]);

    QApplication app(argc, argv);
    NameApplication();
    InstallGermanQtTexts(app);
    TQtUiServices dialogs;
    TUiServicesScope dialogScope(dialogs);
    TMainWindow window;
    // The scan window lives from the start to the end of the run (the about
    // box is made when it is shown).
    window.ScanForm();
    dialogs.SetOwner(&window);
    InstallRichTextEditor(&window);
    window.show();
    if (!line.Call.Arguments.isEmpty()) window.OpenFile(line.Call.Arguments.front());
    // After a crash: the changes autosave kept.
    window.OfferRecovery();
    return QApplication::exec();
}
