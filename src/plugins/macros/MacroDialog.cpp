#include "plugins/macros/MacroDialog.h"

#include "document/Vexal.h"
#include "platform/Cp1252.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"
#include "plugins/macros/MacroBindings.h"
#include "plugins/macros/MacroForm.h"
#include "plugins/macros/MacroRunGuard.h"
#include "plugins/macros/PasMemo.h"
#include "script/HalComp.h"
#include "script/MacroSource.h"
#include "script/ScriptErrors.h"
#include "script/ScriptObjects.h"

#include <QPointer>
#include <exception>

namespace {

// What a macro run from the window sees as Self: the program's macro
// component (it cannot be freed by a script).
class TMacroDialogSelf : public TScriptObject {
public:
    std::string ScriptClassName() const override { return "THALCOMP"; }
};

const QString& MacroRunCaption() {
    static const QString caption = QStringLiteral("Makro");
    return caption;
}

// The engine's message for a status bar line: its line breaks as spaces.
QString MacroStatusText(QString message) {
    message.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return message.simplified();
}

} // namespace

struct TVXMacroDialog::TRefs {
    QPointer<TVexal> Control;
    QPointer<TMacroForm> Form;
};

TVXMacroDialog::TVXMacroDialog()
    : FRefs(std::make_unique<TRefs>()), FComponent(std::make_unique<THalComp>()),
      FSelf(std::make_unique<TMacroDialogSelf>()) {
    MacroBindings::Register();
    MakeForm();
}

TVXMacroDialog::~TVXMacroDialog() {
    OnError = nullptr;
    OnNote = nullptr;
    delete FRefs->Form.data();
}

TMacroForm& TVXMacroDialog::MakeForm() const {
    QWidget* parent = FRefs->Control ? FRefs->Control->window() : nullptr;
    auto* form = new TMacroForm(parent);
    form->SetMacroDirectory(FDirectory);
    // The editor's Run runs its text here.
    auto* self = const_cast<TVXMacroDialog*>(this);
    form->OnRunMacro = [self](const QString& text) { self->RunText(text); };
    FRefs->Form = form;
    return *form;
}

TMacroForm& TVXMacroDialog::Form() const { return FRefs->Form ? *FRefs->Form : MakeForm(); }

TVexal* TVXMacroDialog::CadControl() const { return FRefs->Control.data(); }

void TVXMacroDialog::SetCadControl(TVexal* control) {
    FRefs->Control = control;
    // The editor belongs to the drawing's window: it closes with it and
    // stays above it.
    TMacroForm& form = Form();
    QWidget* parent = control ? control->window() : nullptr;
    if (parent != form.parentWidget()) form.setParent(parent, form.windowFlags());
}

void TVXMacroDialog::SetMacroDirectory(const QString& folder) {
    QString value = folder;
    // An empty folder stays empty: no macros rather than the root's.
    if (!value.isEmpty() && !value.endsWith(QLatin1Char('/'))) value += QLatin1Char('/');
    FDirectory = value;
    RegWriteSetting(QStringLiteral("MacroDir"), value, kKeldraSettingsKey);
    Form().SetMacroDirectory(value);
    ShowFirstMacro(false);
}

void TVXMacroDialog::ShowFirstMacro(bool reportErrors) {
    TMacroForm& form = Form();
    if (!form.ConfirmDiscard()) return;
    form.RefreshList();
    form.LoadFirst(reportErrors);
}

void TVXMacroDialog::Execute() {
    if (FDirectory.isEmpty()) {
        UiServices().MessageBox(QStringLiteral("Macro directory is not specified"), MacroRunCaption(),
                                TMessageKind::Error);
        return;
    }
    ShowFirstMacro(true);
    TMacroForm& form = Form();
    form.show();
    form.raise();
    form.activateWindow();
}

void TVXMacroDialog::SetPosition(int left, int top) { Form().move(left, top); }

void TVXMacroDialog::ListMacros(QStringList& list) const { list.append(MacroFilesOf(FDirectory)); }

bool TVXMacroDialog::RunText(const QString& text) {
    const bool fromEditor = Form().isVisible() && Form().Editor()->toPlainText() == text;
    if (FRunning) {
        Note(QStringLiteral("Es läuft schon ein Makro."), false);
        return false;
    }
    // The same text keeps its compiled program and its global variables.
    std::string source = Cp1252::Encode(text);
    if (!FCompiledOnce || source != FSource) {
        FComponent->SetScriptText(source);
        FSource = std::move(source);
        FCompiledOnce = true;
    }
    QPointer<TVexal> control = CadControl();
    int figuresBefore = 0;
    int stepsBefore = 0;
    if (TVexal* const drawing = control.data()) {
        figuresBefore = drawing->FigureCount();
        stepsBefore = drawing->UndoStepCount() - drawing->UndoPosition();
    }
    FRunning = true;
    FCancel = false;
    std::exception_ptr failure;
    {
        TMacroRunGuard guard(FCancel, control ? control->window() : nullptr, CancelButtonDelay);
        FComponent->CancelFlag = &FCancel;
        FComponent->OnPoll = [&guard] { guard.Poll(); };
        MacroBindings::TScope scope(control);
        // Forms and macros the macro names lie in the macro folder.
        const MacroFolder::TScope folder(FDirectory);
        // Failures are caught inside, so that what the macro did before is
        // one undo step all the same.
        const auto run = [&] {
            try {
                FComponent->Prepare("Self", FSelf->ScriptId());
                FComponent->Run();
            } catch (...) {
                failure = std::current_exception();
            }
        };
        if (TVexal* const drawing = control.data())
            drawing->RunAsOneStep(run);
        else
            run();
        FComponent->OnPoll = nullptr;
        FComponent->CancelFlag = nullptr;
    }
    FRunning = false;
    const bool cancelled = FCancel.exchange(false);
    // The macro may have closed the drawing's window.
    if (TVexal* const drawing = control.data()) {
        if (drawing->FigureCount() != figuresBefore ||
            drawing->UndoStepCount() - drawing->UndoPosition() != stepsBefore)
            drawing->SetUpdated(true);
        drawing->Refresh();
    }
    if (!failure) return true;
    try {
        std::rethrow_exception(failure);
    } catch (const ECompilerError& error) {
        Report(Cp1252::Decode(error.what()), error.Line, fromEditor);
    } catch (const EScriptError& error) {
        if (cancelled)
            Note(QStringLiteral("Makro abgebrochen"), fromEditor);
        else
            Report(Cp1252::Decode(error.what()), 0, fromEditor);
    } catch (const std::exception& error) {
        Report(QString::fromLocal8Bit(error.what()), 0, fromEditor);
    } catch (...) {
        Report(QStringLiteral("Das Makro ist mit einem unbekannten Fehler abgebrochen."), 0, fromEditor);
    }
    return false;
}

void TVXMacroDialog::Report(const QString& message, int line, bool fromEditor) {
    // The line first, so that it shows selected beside the message box.
    if (fromEditor && FRefs->Form) FRefs->Form->ShowMessage(MacroStatusText(message), line);
    if (OnError) OnError(message);
    UiServices().MessageBox(message, MacroRunCaption(), TMessageKind::Error);
}

void TVXMacroDialog::Note(const QString& message, bool fromEditor) {
    if (fromEditor && FRefs->Form) FRefs->Form->ShowMessage(message);
    if (OnNote) OnNote(message);
}
