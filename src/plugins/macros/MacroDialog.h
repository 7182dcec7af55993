#pragma once
// The macros of the macro folder for the drawing's window: the list of
// "*.cmf" files (the Macros menu), the editor "KELDRA Macro Dialog" and the
// running of macro text against the bound drawing control.
//
// A run is one undo step of the drawing however much the macro changes.
// While it runs, the window repaints and Esc or the button "Makro
// abbrechen" (in the main window's status bar once the run takes a moment)
// cancels it; other input is held off, and a second run is refused. Compile
// and run errors show the engine's message in a message box and through
// OnError; when the text came from the editor, the editor also selects the
// line of a syntax error and shows the message in its status bar.

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

class QWidget;
class THalComp;
class TMacroForm;
class TScriptObject;
class TVexal;

class TVXMacroDialog {
public:
    TVXMacroDialog();
    virtual ~TVXMacroDialog();
    TVXMacroDialog(const TVXMacroDialog&) = delete;
    TVXMacroDialog& operator=(const TVXMacroDialog&) = delete;

    // The drawing control macros act on; its window becomes the editor's
    // parent (the editor stays a window of its own).
    TVexal* CadControl() const;
    void SetCadControl(TVexal* control);

    // The macro folder, "" or ending with "/" (one is appended). Setting it
    // stores it as the setting "MacroDir" of the program and shows the
    // folder's first macro in the editor.
    QString MacroDirectory() const { return FDirectory; }
    void SetMacroDirectory(const QString& folder);

    // Shows the editor with the folder's first macro ("Macro directory is
    // not specified" without a folder).
    virtual void Execute();
    // Moves the editor window.
    virtual void SetPosition(int left, int top);
    // Appends the full paths of the folder's "*.cmf" files, sorted by name.
    void ListMacros(QStringList& list) const;

    // Runs macro text against the control; false after an error, a cancel
    // or when a macro is running already. The same text run again keeps its
    // compiled program and the values of its global variables.
    bool RunText(const QString& text);
    bool Running() const { return FRunning; }
    // Cancels the running macro (as Esc does).
    void Cancel() { FCancel = true; }

    // The editor window (made anew when its parent window took it along).
    TMacroForm& Form() const;
    THalComp& Component() const { return *FComponent; }

    // The window's message area: errors, and notes ("Makro abgebrochen").
    std::function<void(const QString& text)> OnError;
    std::function<void(const QString& text)> OnNote;
    // How long a run goes before the cancel button shows (milliseconds).
    int CancelButtonDelay = 300;

private:
    void Report(const QString& message, int line, bool fromEditor);
    void Note(const QString& message, bool fromEditor);
    void ShowFirstMacro(bool reportErrors);
    TMacroForm& MakeForm() const;

    QString FDirectory;
    struct TRefs;
    std::unique_ptr<TRefs> FRefs;
    std::unique_ptr<THalComp> FComponent;
    std::unique_ptr<TScriptObject> FSelf;
    std::string FSource;
    bool FCompiledOnce = false;
    bool FRunning = false;
    std::atomic<bool> FCancel{false};
};
