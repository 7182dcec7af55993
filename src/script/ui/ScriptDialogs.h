#pragma once
// The common dialogs of scripts: open and save, colour, font, print and
// printer set-up, find and replace. A dialog is a component without a window
// while it is closed: Execute builds the Qt dialog, runs it and keeps what
// the user chose. In runs from a list of answers the next answer stands for
// the user ("Abbrechen" or "Cancel" cancels). The dialog's events (OnShow,
// OnClose, the find dialog's OnFind and OnReplace) bind like those of
// controls: the component stands for a QObject of its own.

#include "script/ui/FontText.h"
#include "script/ui/ScriptControl.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QDialog;
class QPrinter;

class TScriptDialog : public TScriptQtComponent {
public:
    // `className` is the upper-cased class scripts see (TOPENDIALOG, …).
    explicit TScriptDialog(std::string className);

    // Shows the dialog; true when the user confirmed it.
    virtual bool Execute() = 0;

    // ONSHOW and ONCLOSE (TNotifyEvent) of every dialog.
    std::string EventType(std::string_view name) const override;

    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool on) { FCtl3D = on; }
    std::int32_t HelpContext() const { return FHelpContext; }
    void SetHelpContext(std::int32_t context) { FHelpContext = context; }

protected:
    // The answer that stands for the user from the list of answers, or
    // nothing when the user answers in the window. `title` names the dialog
    // in the message about a missing answer.
    std::optional<QString> TakeAnswer(const QString& title) const;
    static bool IsCancel(const QString& answer);
    // The window the dialog belongs to; raises when the program has no
    // windows (a run without a list of answers outside the program).
    static QWidget* DialogParent();
    // Runs a modal dialog (made with new; deleted here) between OnShow and
    // OnClose; `take` reads what the user chose when the dialog was
    // accepted. Whether it was.
    bool RunModal(QDialog* dialog, const std::function<void()>& take);

private:
    bool FCtl3D = true;
    std::int32_t FHelpContext = 0;
};

// TOpenDialog and TSaveDialog.
class TScriptOpenDialog : public TScriptDialog {
public:
    explicit TScriptOpenDialog(bool save);
    ~TScriptOpenDialog() override;

    bool Execute() override;
    bool IsSave() const { return FSave; }

    // The files chosen by the last Execute (the file name alone unless
    // several were chosen).
    TScriptStringList& Files() { return *FFiles; }
    // The folders and files offered as the dialog's history.
    TScriptStringList& HistoryList() { return *FHistory; }

    // Windows-1252 texts as scripts set them.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(std::string name) { FFileName = std::move(name); }
    // Pascal form: 'Zeichnungen (*.qld)|*.qld|Alle Dateien|*.*'.
    const std::string& Filter() const { return FFilter; }
    void SetFilter(std::string filter) { FFilter = std::move(filter); }
    // 1-based position of the filter chosen in Filter.
    std::int32_t FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(std::int32_t index) { FFilterIndex = index; }
    // The extension (without its point) given to a name typed without one.
    const std::string& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(std::string ext);
    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(std::string dir) { FInitialDir = std::move(dir); }
    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string title) { FTitle = std::move(title); }
    // fsEdit 0 or fsComboBox 1.
    std::int32_t FileEditStyle() const { return FFileEditStyle; }
    void SetFileEditStyle(std::int32_t style);

    // Qt name filters for a Pascal filter ("*.*" means every file).
    static QStringList NameFilters(const std::string& filter);
    // The name with DefaultExt appended when it has no extension.
    QString WithDefaultExt(const QString& name) const;

private:
    QString DialogTitle() const;
    void Choose(const QStringList& files);

    bool FSave;
    std::unique_ptr<TScriptStringList> FFiles;
    std::unique_ptr<TScriptStringList> FHistory;
    std::string FFileName;
    std::string FFilter;
    std::int32_t FFilterIndex = 1;
    std::string FDefaultExt;
    std::string FInitialDir;
    std::string FTitle;
    std::int32_t FFileEditStyle = 0;
};

class TScriptColorDialog : public TScriptDialog {
public:
    TScriptColorDialog();
    ~TScriptColorDialog() override;

    bool Execute() override;
    // 0x00BBGGRR.
    std::int32_t Color() const { return FColor; }
    void SetColor(std::int32_t color) { FColor = color; }
    // Lines "ColorA=808022" … "ColorP=…": the sixteen custom colours as
    // hexadecimal 0xBBGGRR numbers.
    TScriptStringList& CustomColors() { return *FCustomColors; }

private:
    std::int32_t FColor = 0;
    std::unique_ptr<TScriptStringList> FCustomColors;
};

class TScriptFontDialog : public TScriptDialog {
public:
    TScriptFontDialog();

    bool Execute() override;
    std::string FontText() const { return FFont.Text(); }
    void SetFontText(const std::string& text) { FFont = TScriptFontSpec::Parse(text, FFont); }
    // fdScreen 0, fdPrinter 1, fdBoth 2.
    std::int32_t Device() const { return FDevice; }
    void SetDevice(std::int32_t device);
    // The sizes the user may choose (0: no limit).
    std::int32_t MinFontSize() const { return FMinSize; }
    void SetMinFontSize(std::int32_t size);
    std::int32_t MaxFontSize() const { return FMaxSize; }
    void SetMaxFontSize(std::int32_t size);

private:
    void Choose(TScriptFontSpec font);

    TScriptFontSpec FFont;
    std::int32_t FDevice = 0;
    std::int32_t FMinSize = 0;
    std::int32_t FMaxSize = 0;
};

// TPrintDialog and TPrinterSetupDialog: both set up the printer scripts and
// forms print on (ScriptUi::Printer).
class TScriptPrintDialog : public TScriptDialog {
public:
    // `setup`: the printer set-up dialog (TPRINTERSETUPDIALOG).
    explicit TScriptPrintDialog(bool setup);

    bool Execute() override;

    bool Collate() const { return FCollate; }
    void SetCollate(bool on) { FCollate = on; }
    std::int32_t Copies() const { return FCopies; }
    void SetCopies(std::int32_t copies);
    std::int32_t FromPage() const { return FFromPage; }
    void SetFromPage(std::int32_t page);
    std::int32_t ToPage() const { return FToPage; }
    void SetToPage(std::int32_t page);
    std::int32_t MinPage() const { return FMinPage; }
    void SetMinPage(std::int32_t page);
    std::int32_t MaxPage() const { return FMaxPage; }
    void SetMaxPage(std::int32_t page);
    bool PrintToFile() const { return FPrintToFile; }
    void SetPrintToFile(bool on) { FPrintToFile = on; }
    // prAllPages 0, prSelection 1, prPageNums 2.
    std::int32_t PrintRange() const { return FPrintRange; }
    void SetPrintRange(std::int32_t range);

private:
    bool FSetup;
    bool FCollate = false;
    std::int32_t FCopies = 1;
    std::int32_t FFromPage = 0;
    std::int32_t FToPage = 0;
    std::int32_t FMinPage = 0;
    std::int32_t FMaxPage = 0;
    bool FPrintToFile = false;
    std::int32_t FPrintRange = 0;
};

// TFindDialog and TReplaceDialog: modeless; Execute shows the dialog and
// returns at once, its buttons fire OnFind ("Weitersuchen") and OnReplace
// ("Ersetzen").
class TScriptFindDialog : public TScriptDialog {
public:
    explicit TScriptFindDialog(bool replace);
    ~TScriptFindDialog() override;

    bool Execute() override;
    void CloseDialog();
    bool IsReplace() const { return FReplace; }
    std::string EventType(std::string_view name) const override;

    // Windows-1252 texts; set while the dialog is open they show in it.
    std::string FindText() const;
    void SetFindText(const std::string& text);
    std::string ReplaceText() const;
    void SetReplaceText(const std::string& text);
    // The dialog's place on the screen.
    std::int32_t Left() const;
    void SetLeft(std::int32_t left);
    std::int32_t Top() const;
    void SetTop(std::int32_t top);
    // The window's handle while the dialog is open, 0 otherwise.
    std::int32_t Handle() const;

    // The open dialog's window (tests and form files reach its buttons).
    QDialog* Window() const;

private:
    QDialog* BuildWindow();

    bool FReplace;
    std::string FFindText;
    std::string FReplaceText;
    std::int32_t FLeft = -1;
    std::int32_t FTop = -1;
    QPointer<QDialog> FWindow;
};

namespace ScriptUi {

// The printer that print dialogs set up and forms print on; one for the
// process.
QPrinter& Printer();

// CreateMessageDialog: a hidden form (TFORM, adopted, without owner) with the
// type's icon, the text in a label "Message" and the buttons of the set
// (components named Yes, No, OK, …, each giving its modal result). Returns
// the form's id.
std::int32_t CreateMessageForm(const QString& text, std::int32_t type, std::uint32_t buttons);

} // namespace ScriptUi
