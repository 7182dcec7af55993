#include "app/MainWindow.h"
#include "app/AboutBox.h"
#include "app/AppFolders.h"
#include "app/AutoSave.h"
#include "app/Compass.h"
#include "app/DimensionSettingsDialog.h"
#include "app/FileDrop.h"
#include "app/HelpWindow.h"
#include "app/MacroFolderDialog.h"
#include "app/MainWindowDrawing.h"
#include "app/MessageArea.h"
#include "app/PluginCommands.h"
#include "app/ProgramFigures.h"
#include "app/RecentFiles.h"
#include "app/Recovery.h"
#include "app/SampleMacros.h"
#include "app/properties/PropertyPanel.h"
#include "app/windows/BlockDialog.h"
#include "app/windows/LayerDialog.h"
#include "app/windows/ToolWindows.h"
#include "plugins/PluginDialog.h"
#include "plugins/PluginHost.h"
#include "plugins/macros/MacroDialog.h"
#include "render/PaintBoxExt.h"
#include "scan/ScanForm.h"

#include "app/DrawingFileDialogs.h"
#include "app/PrintCommands.h"
#include "document/Vexal.h"
#include "gui/CadInterface.h"
#include "gui/LayoutStartup.h"
#include "gui/VexalCommand.h"
#include "gui/bars/BarBuilder.h"
#include "gui/customize/CustomizeDialog.h"
#include "model/dimensions/DimensionSettings.h"
#include "model/figures/Text.h"
#include "platform/Cp1252.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QColorDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <algorithm>
#include <exception>

TMainWindow::TMainWindow(QWidget* parent)
    : QMainWindow(parent), FDrawing(new TVexal(this)), FMacros(std::make_unique<TVXMacroDialog>()),
      FMacroDialog(std::make_unique<TMacroFolderDialog>(*FMacros)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QStringLiteral(":/keldra/keldra.svg")));
    FDrawing->setObjectName(QStringLiteral("Vexal1"));
    // The program's own figure classes (the striped text).
    RegisterProgramFigureClasses();
    ApplyMainWindowDrawingSettings(*FDrawing);
    InstallCompass(*FDrawing);
    FDrawing->setFocusPolicy(Qt::StrongFocus);
    setCentralWidget(FDrawing);
    FCad = new TCadInterface(this);
    FCad->setObjectName(QStringLiteral("CadInterface1"));
    FCad->SetCadControl(FDrawing);
    FCad->MacroDialog = FMacroDialog.get();
    FMacros->SetCadControl(FDrawing);
    FPlugins = std::make_unique<TVXPluginDlg>();
    FPlugins->SetCadControl(FDrawing);
    FPluginCommands = std::make_unique<TPluginCommands>(*FPlugins, this);
    FCad->PluginDialog = FPluginCommands.get();
    FMessages = new TMessageArea(this);
    addDockWidget(Qt::BottomDockWidgetArea, FMessages);
    FMacros->OnError = [this](const QString& text) { FMessages->AddError(text); };
    FMacros->OnNote = [this](const QString& text) { FMessages->AddLine(text); };
    FPropertyPanel = new TPropertyPanel(*FDrawing, this);
    addDockWidget(Qt::RightDockWidgetArea, FPropertyPanel);
    FPropertyPanel->hide();
    // The layer and block windows; the block folder follows at the start.
    FToolWindows = InstallToolWindows(*FCad, *FDrawing, this, QString());
    FDrawing->OnRefresh = [this](TVexal*) { FToolWindows->LayerDialog().Refresh(); };
    InstallUserInterface();
    InstallFileHooks();
    FAutoSave = std::make_unique<TAutoSave>(*FDrawing);
    FAutoSave->OnError = [this](const QString& message) { FMessages->AddError(message); };
    // Files from a file manager: over the drawing at the drop point,
    // elsewhere on the window in the middle of the page.
    FDrawing->OnFilesDropped = [this](TVXDrawBox*, const QStringList& files, const TDoublePoint& at) {
        ::DropFiles(*FDrawing, files, at);
        UpdateTitle();
    };
    setAcceptDrops(true);
    resize(1032, 670);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    StartUp();
    FDrawing->setFocus();
}

void TMainWindow::InstallUserInterface() {
    // Menus and bars come from the command interface's definitions; after
    // every rebuild the window adds its own entries again.
    InstallWidgetUi(*FCad, *this);
    InstallCustomizeDialog(*FCad, this);
    InstallPrintPreviewHandler(*this);
    auto rebuild = FCad->RebuildHook;
    FCad->RebuildHook = [this, rebuild](TCadInterface& cad) {
        if (rebuild) rebuild(cad);
        AddWindowMenuEntries();
    };
    FDrawing->OnPopMenuClicked = [this](TVexal*, int index) { PopMenuClicked(index); };
    FDrawing->OnRunMacroFile = [this](TVexal*, const QString& path) { RunMacro(path); };
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this, [this] { ShowHelp(this); });
    help->setContext(Qt::ApplicationShortcut);
    AddKeyActions();
}

void TMainWindow::StartUp() {
    FProgramFolder = ProgramFolder();
    // The layout file, or the built-in commands and the default layout.
    const TLayoutStartResult layout = LoadOrCreateLayout(*FCad, LayoutFileName());
    if (!layout.Message.isEmpty()) {
        // Told once, when the window is up.
        QTimer::singleShot(0, this, [message = layout.Message] {
            UiServices().MessageBox(message, QStringLiteral("KELDRA"), TMessageKind::Warning);
        });
    }
    const TAppFolders folders = ResolveAppFolders(FProgramFolder);
    FToolWindows->BlockDialog().SetBlockDirectory(folders.Blocks);
    // A macro folder without anything in it gets the sample macros.
    InstallSampleMacros(folders.Macros);
    FMacros->SetMacroDirectory(folders.Macros);
    // Loading the plug-ins builds their commands and menus (and again after
    // every reload or unload).
    FPlugins->OnPluginsChanged = [this] {
        FCad->AddPluginCommands();
        AddWindowMenuEntries();
    };
    PluginHost::SetMessageSink([this](const QString& text) { FMessages->AddLine(text); });
    FPlugins->SetPluginsDirectory(folders.Plugins);
    FCad->AddMacroCommands();
    FCad->AddBlockCommands();
    // A layout written at this start holds the commands of the folders too
    // (the sample macros of a first start), as every later one will.
    if (layout.Written) WriteLayout();
    FDrawing->SetUpdated(false);
    UpdateTitle();
    SetDimensionFormat(QStringLiteral("0"));
    SetDimensionDivisor(1);
}

QString TMainWindow::LayoutFileName() const { return FProgramFolder + QStringLiteral("German.dat"); }

void TMainWindow::AddWindowMenuEntries() {
    QMenuBar* bar = menuBar();
    // The entries of an earlier build go first.
    for (QObject* old : FWindowEntries)
        delete old;
    FWindowEntries.clear();
    // One menu per plug-in with its verbs.
    if (FPlugins) {
        for (int k = 0; k < FPlugins->PluginCount(); ++k) {
            const QStringList verbs = FPlugins->PluginVerbList(k);
            if (verbs.isEmpty()) continue;
            auto* menu = new QMenu(FPlugins->Entry(k).Name, bar);
            menu->setObjectName(QStringLiteral("menuPlugin%1").arg(k));
            for (int i = 0; i < verbs.size(); ++i)
                menu->addAction(verbs[i], this, [this, k, i] { FPlugins->ExecuteVerb(k, i); });
            bar->addMenu(menu);
            FWindowEntries.append(menu);
        }
    }
    // "Scannen" shows the scan window.
    auto* scan = new QMenu(QStringLiteral("Scannen"), bar);
    scan->setObjectName(QStringLiteral("menuScan"));
    QAction* scanEntry = scan->addAction(QStringLiteral("Scannen"), this, [this] { ShowScanForm(); });
    scanEntry->setObjectName(QStringLiteral("actScan"));
    bar->addMenu(scan);
    FWindowEntries.append(scan);
    auto* info = new QMenu(QStringLiteral("Info"), bar);
    info->setObjectName(QStringLiteral("menuInfo"));
    QAction* about = info->addAction(QStringLiteral("Info"), this, [this] { ShowAbout(); });
    about->setObjectName(QStringLiteral("actInfo"));
    QAction* helpEntry = info->addAction(QStringLiteral("Hilfe"), this, [this] { ShowHelp(this); });
    helpEntry->setObjectName(QStringLiteral("actHelp"));
    bar->addMenu(info);
    FWindowEntries.append(info);
    // "Bemaßung" and "Automatisch speichern..." in the menu "Optionen", when
    // the layout has one.
    for (QAction* top : bar->actions()) {
        if (top->text() != QLatin1String("Optionen") || !top->menu()) continue;
        QAction* dimensions = top->menu()->addAction(QStringLiteral("Bemaßung"), this, [this] {
            TDimensionSettingsDialog dialog(*FDrawing, this);
            dialog.exec();
        });
        dimensions->setObjectName(QStringLiteral("actDimensionSettings"));
        FWindowEntries.append(dimensions);
        QAction* autoSave =
            top->menu()->addAction(QStringLiteral("Automatisch speichern..."), this, [this] { AskAutoSaveMinutes(); });
        autoSave->setObjectName(QStringLiteral("actAutoSave"));
        FWindowEntries.append(autoSave);
        break;
    }
    // "Zuletzt geöffnet" in the menu "Datei", before "Beenden" (or at its end).
    for (QAction* top : bar->actions()) {
        if (top->text() != QLatin1String("Datei") || !top->menu()) continue;
        QMenu* file = top->menu();
        auto* recent = new QMenu(QStringLiteral("Zuletzt geöffnet"), file);
        recent->setObjectName(QStringLiteral("menuRecent"));
        connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentMenu(*recent); });
        QAction* before = nullptr;
        for (QAction* entry : file->actions())
            if (entry->property("CommandID").toInt() == 5) before = entry;
        if (before)
            file->insertMenu(before, recent);
        else
            file->addMenu(recent);
        FillRecentMenu(*recent);
        FWindowEntries.append(recent);
        break;
    }
    // "Makros" in the menu "Tools", behind "Macromanager": the macro folder's
    // macros and any other macro file.
    for (QAction* top : bar->actions()) {
        if (top->text() != QLatin1String("Tools") || !top->menu()) continue;
        QMenu* tools = top->menu();
        auto* macros = new QMenu(QStringLiteral("Makros"), tools);
        macros->setObjectName(QStringLiteral("menuMacros"));
        connect(macros, &QMenu::aboutToShow, this, [this, macros] { FillMacroMenu(*macros); });
        QAction* before = nullptr;
        const QList<QAction*> entries = tools->actions();
        for (int k = 0; k + 1 < entries.size(); ++k)
            if (entries[k]->property("CommandID").toInt() == 72) before = entries[k + 1];
        if (before)
            tools->insertMenu(before, macros);
        else
            tools->addMenu(macros);
        FillMacroMenu(*macros);
        FWindowEntries.append(macros);
        break;
    }
    // "Eigenschaften" in the menu "Ansicht" shows and hides the property panel.
    for (QAction* top : bar->actions()) {
        if (top->text() != QLatin1String("Ansicht") || !top->menu()) continue;
        QAction* properties = FPropertyPanel->NewMenuEntry(top->menu());
        top->menu()->addAction(properties);
        FWindowEntries.append(properties);
        break;
    }
}

void TMainWindow::AddKeyActions() {
    // Window shortcuts come before the surface's own key handling.
    const auto add = [this](const QList<QKeySequence>& keys, std::function<void()> run) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, std::move(run));
        addAction(action);
    };
    add({QKeySequence(Qt::Key_Plus), QKeySequence(QKeySequence::ZoomIn)}, [this] { FDrawing->ZoomIn(); });
    add({QKeySequence(Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut)}, [this] { FDrawing->ZoomOut(); });
    add({QKeySequence(Qt::Key_0)}, [this] { FDrawing->ActualSize(); });
    add({QKeySequence(Qt::CTRL | Qt::Key_1)}, [this] { FDrawing->FitToWindow(); });
    add({QKeySequence(Qt::Key_PageUp)}, [this] { ScrollPages(-1, true); });
    add({QKeySequence(Qt::Key_PageDown)}, [this] { ScrollPages(1, true); });
    add({QKeySequence(Qt::CTRL | Qt::Key_PageUp)}, [this] { ScrollPages(-1, false); });
    add({QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, [this] { ScrollPages(1, false); });
}

void TMainWindow::ShowAbout() {
    TAboutBox box(this);
    box.exec();
}

TFormScann& TMainWindow::ScanForm() {
    if (!FScanForm) FScanForm = std::make_unique<TFormScann>(*FDrawing, FProgramFolder, this);
    return *FScanForm;
}

void TMainWindow::ShowScanForm() {
    TFormScann& form = ScanForm();
    form.show();
    form.raise();
    form.activateWindow();
}

void TMainWindow::PopMenuClicked(int index) {
    switch (index) {
    case 0: FDrawing->SetTool(ToolKind::Figure, QStringLiteral("TUserCircle>Compass")); break;
    case 1: FDrawing->SetTool(ToolKind::Figure, QStringLiteral("TStripedText")); break;
    case 2: {
        const TDoublePoint at = FDrawing->PopupPoint();
        FDrawing->DeleteGuideAt(at.X, at.Y);
        break;
    }
    case 3: FDrawing->InterBreakSelection(); break;
    case 4:
        FPropertyPanel->show();
        FPropertyPanel->raise();
        break;
    case 5: ShowAbout(); break;
    default: break;
    }
}

void TMainWindow::keyPressEvent(QKeyEvent* event) {
    // Keys nobody else took (a bar button has the focus, say) go to the
    // drawing's key handling; text fields keep theirs.
    if (!FDrawing->hasFocus()) {
        QCoreApplication::sendEvent(FDrawing, event);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TMainWindow::InstallFileHooks() {
    // The drawing's file commands ask through the window's dialogs.
    FDrawing->OnOpenDrawingDialog = [this](TVexal*, const QString& current) {
        return ChooseDrawingToOpen(this, current.isEmpty() ? QString() : QFileInfo(current).absolutePath());
    };
    // Speichern unter and the save question offer the drawing's folder and name.
    FDrawing->OnSaveDrawingDialog = [this](TVexal* sender, const QString& /*current*/) {
        return ChooseDrawingToSave(this, sender->SavePreset());
    };
    // The window's print command shows the dialog and prints with its
    // progress window itself, so the drawing has nothing left to print.
    FDrawing->OnPrintDialog = [this](TVexal* sender) {
        PrintWithDialog(*sender, this);
        return false;
    };
    FDrawing->OnPrintPreview = [this](TVexal* sender) { ShowPrintPreview(*sender, this); };
    FDrawing->OnPrinterSetup = [this](TVexal*) { SetupPrinterWithDialog(this); };
    // Every way of closing (Beenden, the title bar, the desktop's logout)
    // passes the drawing's exit command, which has the layout written first.
    FDrawing->OnBeforeExit = [this](TVexal*) { WriteLayout(); };
    FDrawing->OnExitApplication = [this](TVexal*) {
        // From the close event the window closes anyway.
        if (FInCloseEvent) return;
        FExitConfirmed = true;
        close();
    };
    FDrawing->SetOnFileNameChange([this](TVexal* sender) {
        // A drawing opened or saved under a name joins the recent files.
        if (!sender->IsUnNamed() && QFileInfo(sender->ActiveFile()).isFile()) RecentFiles::Add(sender->ActiveFile());
        UpdateTitle();
        FToolWindows->LayerDialog().Refresh();
    });
}

TMainWindow::~TMainWindow() {
    // The plug-ins go first: nothing of theirs may be called from now on.
    FCad->PluginDialog = nullptr;
    FPlugins.reset();
    PluginHost::SetMessageSink(nullptr);
    // The interface outlives the members; it must not reach the dialogs.
    FDrawing->OnRefresh = nullptr;
    FToolWindows.reset();
    FCad->MacroDialog = nullptr;
    FMacros->OnError = nullptr;
    FMacros->OnNote = nullptr;
}

bool TMainWindow::ImportWithDialog() { return FDrawing->ImportDrawing(); }

bool TMainWindow::NewDrawing() {
    const bool made = FDrawing->NewDrawing();
    UpdateTitle();
    return made;
}

void TMainWindow::ScrollPages(int pages, bool vertical) {
    if (vertical) {
        FDrawing->SetVScrollPosition(
            FDrawing->VSCBarPosition() + pages * std::max(1, FDrawing->VScrollPage()), true);
    } else {
        FDrawing->SetHScrollPosition(
            FDrawing->HSCBarPosition() + pages * std::max(1, FDrawing->HScrollPage()), true);
    }
}

bool TMainWindow::OpenFile(const QString& path) {
    const bool loaded = FDrawing->LoadDrawingFile(path);
    UpdateTitle();
    return loaded;
}

bool TMainWindow::SaveFile(const QString& path) {
    const bool saved = FDrawing->SaveDrawingFile(path);
    UpdateTitle();
    return saved;
}

bool TMainWindow::RunMacroWithDialog() {
    const QString path = UiServices().OpenFileName(QStringLiteral("Makro ausführen"),
                                                   QStringLiteral("Makros (*.cmf *.pas *.txt);;Alle Dateien (*)"),
                                                   FMacros->MacroDirectory());
    return !path.isEmpty() && RunMacro(path);
}

bool TMainWindow::RunMacro(const QString& path) {
    QString text;
    QString error;
    if (!ReadMacroFile(path, text, error)) {
        const QString message = QStringLiteral("Die Makrodatei %1 kann nicht gelesen werden.").arg(path);
        FMessages->AddError(message + QLatin1Char(' ') + error);
        UiServices().MessageBox(message, QStringLiteral("Makro"), TMessageKind::Error);
        return false;
    }
    // Against the window's drawing, as one undo step.
    return FMacros->RunText(text);
}

void TMainWindow::FillMacroMenu(QMenu& menu) {
    menu.clear();
    // Macros saved since the last look get their commands.
    FCad->AddMacroCommands();
    const QStringList files = FMacroDialog->Files();
    for (const QString& path : files) {
        const QString caption = QFileInfo(path).fileName();
        QAction* entry = menu.addAction(caption, this, [this, caption, path] {
            // The macro's command (119) runs it, as from a bar button.
            if (auto* command = dynamic_cast<TVXFileNameCommand*>(FCad->FindCommand(caption)))
                command->Execute(nullptr);
            else
                RunMacro(path);
        });
        entry->setToolTip(path);
    }
    if (files.isEmpty()) menu.addAction(QStringLiteral("(keine Makros)"))->setEnabled(false);
    menu.addSeparator();
    QAction* choose = menu.addAction(QStringLiteral("Makro ausführen..."), this, [this] { RunMacroWithDialog(); });
    choose->setObjectName(QStringLiteral("actRunMacroFile"));
}

bool TMainWindow::OpenWithDialog() {
    const bool opened = FDrawing->OpenDrawing();
    UpdateTitle();
    return opened;
}

bool TMainWindow::SaveCurrent() {
    const bool saved = FDrawing->SaveDrawing();
    UpdateTitle();
    return saved;
}

bool TMainWindow::SaveAs() {
    const bool saved = FDrawing->SaveDrawingAs();
    UpdateTitle();
    return saved;
}

void TMainWindow::UpdateTitle() { setWindowTitle(ProgramCaption() + FDrawing->ActiveFile()); }

void TMainWindow::WriteLayout() {
    // The layout and the bar positions; a folder that cannot be written
    // never keeps the window open.
    try {
        FCad->SaveToFile(LayoutFileName());
    } catch (const std::exception&) {
    }
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    if (!FExitConfirmed) {
        FInCloseEvent = true;
        const bool leave = FDrawing->ExitApplication();
        FInCloseEvent = false;
        if (!leave) {
            event->ignore();
            return;
        }
    }
    // A normal end: the changes were saved or given up, nothing to recover.
    FAutoSave->Discard();
    event->accept();
}

void TMainWindow::FillRecentMenu(QMenu& menu) {
    menu.clear();
    const QStringList files = RecentFiles::Files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction* entry = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()), this,
                                        [this, path] { OpenRecent(path); });
        entry->setToolTip(path);
        entry->setStatusTip(path);
        entry->setData(path);
    }
    menu.setToolTipsVisible(true);
    if (files.isEmpty()) menu.addAction(QStringLiteral("(keine)"))->setEnabled(false);
}

bool TMainWindow::OpenRecent(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        UiServices().MessageBox(QStringLiteral("Die Datei \"%1\" gibt es nicht mehr.").arg(path),
                                QStringLiteral("Zuletzt geöffnet"), TMessageKind::Warning);
        RecentFiles::Files(); // drops it from the list
        return false;
    }
    const bool opened = FDrawing->OpenDrawingFile(path);
    UpdateTitle();
    return opened;
}

void TMainWindow::AskAutoSaveMinutes() {
    int minutes = FAutoSave->Minutes();
    if (!UiServices().InputInteger(QStringLiteral("Automatisch speichern"),
                                   QStringLiteral("Minuten zwischen zwei Sicherungen (0 = aus)"), minutes))
        return;
    if (minutes < 0 || minutes > 24 * 60) {
        UiServices().MessageBox(QStringLiteral("Bitte eine Zahl von 0 bis 1440 Minuten eingeben."),
                                QStringLiteral("Automatisch speichern"), TMessageKind::Warning);
        return;
    }
    FAutoSave->SetMinutes(minutes);
    TAutoSave::StoreMinutes(minutes);
}

int TMainWindow::OfferRecovery() {
    const int restored = Recovery::Offer(*FDrawing);
    UpdateTitle();
    // The restored changes are kept under this run's recovery file at once.
    if (restored > 0) FAutoSave->SaveNow();
    return restored;
}

int TMainWindow::DropFiles(const QStringList& files) {
    const TDoublePoint middle{FDrawing->WorkWidth() / 2, FDrawing->WorkHeight() / 2, 0};
    const int taken = ::DropFiles(*FDrawing, files, middle);
    UpdateTitle();
    return taken;
}


void TMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DraggedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QMainWindow::dragEnterEvent(event);
}

void TMainWindow::dropEvent(QDropEvent* event) {
    const QStringList files = DraggedFiles(event->mimeData());
    if (files.isEmpty()) {
        QMainWindow::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    DropFiles(files);
}
