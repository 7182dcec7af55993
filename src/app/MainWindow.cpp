#include "app/MainWindow.h"
#include "app/CatalogueMenus.h"
#include "app/CommandLineEdit.h"
#include "app/DimensionSettingsDialog.h"
#include "app/MacroBatch.h"
#include "app/MessageArea.h"

#include "app/DrawingFileDialogs.h"
#include "app/PrintCommands.h"
#include "document/Vexal.h"
#include "gui/CadInterface.h"
#include "gui/VexalCommand.h"
#include "model/Text.h"
#include "platform/Cp1252.h"
#include "platform/UiServices.h"
#include "script/HalComp.h"
#include "script/ScriptErrors.h"

#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <algorithm>
#include <exception>

TMainWindow::TMainWindow(QWidget* parent) : QMainWindow(parent), FDrawing(new TVexal(this)) {
    FDrawing->setObjectName(QStringLiteral("Vexal1"));
    // The striped text is the program's own figure class.
    FDrawing->RegisterFigureClass(TStripedText::StaticClass());
    FDrawing->setFocusPolicy(Qt::StrongFocus);
    setCentralWidget(FDrawing);
    FCad = new TCadInterface(this);
    FCad->setObjectName(QStringLiteral("CadInterface1"));
    FCad->SetCadControl(FDrawing);
    FMessages = new TMessageArea(this);
    addDockWidget(Qt::BottomDockWidgetArea, FMessages);
    BuildMenus();
    BuildStatusBar();
    resize(1000, 750);
    InstallFileHooks();
    FDrawing->setFocus();
}

void TMainWindow::InstallFileHooks() {
    // The drawing's file commands ask through the window's dialogs.
    FDrawing->OnOpenDrawingDialog = [this](TVexal*, const QString& current) {
        return ChooseDrawingToOpen(this, current.isEmpty() ? QString() : QFileInfo(current).absolutePath());
    };
    FDrawing->OnSaveDrawingDialog = [this](TVexal* sender, const QString& current) {
        return ChooseDrawingToSave(this,
                                   sender->IsUnNamed() ? QString() : QFileInfo(current).absolutePath());
    };
    // The window's print command shows the dialog and prints with its
    // progress window itself, so the drawing has nothing left to print.
    FDrawing->OnPrintDialog = [this](TVexal* sender) {
        PrintWithDialog(*sender, this);
        return false;
    };
    FDrawing->OnPrintPreview = [this](TVexal* sender) { ShowPrintPreview(*sender, this); };
    FDrawing->OnPrinterSetup = [this](TVexal*) { SetupPrinterWithDialog(this); };
    FDrawing->OnExitApplication = [this](TVexal*) {
        // From the close event the window closes anyway.
        if (FInCloseEvent) return;
        FExitConfirmed = true;
        close();
    };
    FDrawing->SetOnFileNameChange([this](TVexal*) { UpdateTitle(); });
}

TMainWindow::~TMainWindow() = default;

void TMainWindow::BuildMenus() {
    // The menus and tool bars come from the command catalogue; its commands
    // hand their numbers to the drawing control.
    FCad->AddDefaultCategories();
    FCad->BuildCatalogue();
    FCad->ColorDialog = [this](std::int32_t current) -> std::optional<std::int32_t> {
        const QColor preset = current < 0 ? QColor(Qt::black)
                                          : QColor(current & 0xFF, (current >> 8) & 0xFF, (current >> 16) & 0xFF);
        const QColor chosen = QColorDialog::getColor(preset, this);
        if (!chosen.isValid()) return std::nullopt;
        return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    };
    BuildCatalogueMenus(*this, *menuBar(), *FCad);
    InstallPrintPreviewHandler(*this);

    // What the window offers beyond the catalogue: macros from a file, the
    // dimension settings, and zooming and scrolling by keys.
    QMenu* extras = menuBar()->addMenu(QStringLiteral("E&xtras"));
    extras->setObjectName(QStringLiteral("menuExtras"));
    QAction* macro =
        extras->addAction(QStringLiteral("&Makro ausführen…"), this, [this] { RunMacroWithDialog(); });
    macro->setObjectName(QStringLiteral("actRunMacro"));
    QAction* dimensions = extras->addAction(QStringLiteral("Bemaßung"), this, [this] {
        TDimensionSettingsDialog dialog(*FDrawing, this);
        dialog.exec();
    });
    dimensions->setObjectName(QStringLiteral("actDimensionSettings"));
    extras->addSeparator();
    // Window shortcuts come before the surface's own key handling.
    QAction* in = extras->addAction(QStringLiteral("Ver&größern"), this, [this] { FDrawing->ZoomIn(); });
    in->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(QKeySequence::ZoomIn)});
    QAction* out = extras->addAction(QStringLiteral("Ver&kleinern"), this, [this] { FDrawing->ZoomOut(); });
    out->setShortcuts({QKeySequence(Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut)});
    QAction* actual =
        extras->addAction(QStringLiteral("&Originalgröße"), this, [this] { FDrawing->ActualSize(); });
    actual->setShortcut(QKeySequence(Qt::Key_0));
    QAction* fit = extras->addAction(QStringLiteral("Ganze &Seite"), this, [this] { FDrawing->FitToWindow(); });
    fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    extras->addSeparator();
    QAction* up = extras->addAction(QStringLiteral("Seite nach oben"), this, [this] { ScrollPages(-1, true); });
    up->setShortcut(QKeySequence(Qt::Key_PageUp));
    QAction* down =
        extras->addAction(QStringLiteral("Seite nach unten"), this, [this] { ScrollPages(1, true); });
    down->setShortcut(QKeySequence(Qt::Key_PageDown));
    QAction* left =
        extras->addAction(QStringLiteral("Seite nach links"), this, [this] { ScrollPages(-1, false); });
    left->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    QAction* right =
        extras->addAction(QStringLiteral("Seite nach rechts"), this, [this] { ScrollPages(1, false); });
    right->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
}

void TMainWindow::BuildStatusBar() {
    FCoordinates = new QLabel(this);
    FLength = new QLabel(this);
    FAngle = new QLabel(this);
    FCoordinates->setObjectName(QStringLiteral("statusCoordinates"));
    FLength->setObjectName(QStringLiteral("statusLength"));
    FAngle->setObjectName(QStringLiteral("statusAngle"));
    FCoordinates->setMinimumWidth(200);
    FLength->setMinimumWidth(170);
    statusBar()->addWidget(FCoordinates);
    statusBar()->addWidget(FLength);
    statusBar()->addWidget(FAngle, 1);
    // The command line (the catalogue's "Kommandos") at the right of the status bar.
    if (auto* command = dynamic_cast<TEditCommand*>(FCad->FindCommand(QStringLiteral("Kommandos")))) {
        auto* edit = new TCommandLineEdit(command, this);
        edit->setMinimumWidth(260);
        statusBar()->addPermanentWidget(edit);
    }
    const std::pair<int, QLabel*> texts[] = {{StatusChannel::Coordinates, FCoordinates},
                                             {StatusChannel::Length, FLength},
                                             {StatusChannel::Angle, FAngle}};
    for (const auto& [channel, label] : texts) {
        if (TEventEngine* engine = FDrawing->FindEventEngine(channel))
            engine->Subscribe(label, [](QObject* target, int, int, const QString& text, double, bool) {
                static_cast<QLabel*>(target)->setText(text);
            });
    }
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
    const QString path = UiServices().OpenFileName(
        QStringLiteral("Makro ausführen"), QStringLiteral("Makros (*.pas *.txt);;Alle Dateien (*)"), {});
    return !path.isEmpty() && RunMacro(path);
}

bool TMainWindow::RunMacro(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        UiServices().MessageBox(QStringLiteral("Die Makrodatei %1 kann nicht gelesen werden.").arg(path),
                                QStringLiteral("Makro"), TMessageKind::Error);
        return false;
    }
    THalComp component;
    component.SetScriptText(MacroSourceFromBytes(file.readAll()));
    try {
        component.Evaluate();
    } catch (const EScriptError& error) {
        const QString message = Cp1252::Decode(error.what());
        FMessages->AddError(message);
        UiServices().MessageBox(message, QStringLiteral("Makro"), TMessageKind::Error);
        return false;
    }
    return true;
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

void TMainWindow::UpdateTitle() {
    const QString name =
        FDrawing->FileName.isEmpty() ? QStringLiteral("Unbenannt") : QFileInfo(FDrawing->FileName).fileName();
    setWindowTitle(QStringLiteral("quellin – %1").arg(name));
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    if (FExitConfirmed) {
        event->accept();
        return;
    }
    FInCloseEvent = true;
    const bool leave = FDrawing->ExitApplication();
    FInCloseEvent = false;
    if (!leave) {
        event->ignore();
        return;
    }
    event->accept();
}
