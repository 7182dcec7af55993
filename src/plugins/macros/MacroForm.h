#pragma once
// The macro editor "KELDRA Macro Dialog": a tool bar with the macro
// selector and the buttons New, Open, Save, Delete, Run and Font, the
// editor with its line numbers, and a status bar of five panels (the
// message, "Col" and the column, "Line" and the line). The macros are the
// "*.cmf" files of the macro folder; a macro's name is its file name
// without the extension. Files are written in UTF-8 with CR LF line ends
// and read as UTF-8, or as Windows-1252 when they are no UTF-8.

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class TPasMemo;

// The "*.cmf" files of a folder (any case of the extension), full paths in
// name order; none for an empty folder name.
QStringList MacroFilesOf(const QString& folder);
// A macro file's text: UTF-8, or Windows-1252 for bytes that are no UTF-8.
QString MacroTextFromBytes(const QByteArray& bytes);
// The bytes of a macro file: UTF-8 with CR LF line ends.
QByteArray MacroFileBytes(const QString& text);

class TMacroForm : public QMainWindow {
public:
    explicit TMacroForm(QWidget* parent = nullptr);

    // The macro folder, "" or ending with "/".
    QString MacroDirectory() const { return FDirectory; }
    void SetMacroDirectory(const QString& folder) { FDirectory = folder; }
    // The current macro's name (empty when there is none) and file.
    QString CurrentMacro() const { return FCurrent; }
    QString CurrentFile() const { return FCurrentFile; }

    // Refills the selector from the folder.
    void RefreshList();
    // Empties the editor and makes the selector's first macro the current
    // one (none when the folder has no macro); a file that cannot be read is
    // reported when asked.
    void LoadFirst(bool reportErrors = true);
    // The selector's entry `index` becomes the current macro (as when it is
    // picked); false when unsaved changes were kept or the file failed.
    bool SelectMacro(int index);
    // New: asks for a name and makes the empty macro <name>.cmf.
    bool NewMacro();
    // Open: loads a file chosen in the file dialog into the editor; the
    // current macro stays (Save writes the text under its name).
    bool OpenMacro();
    // Save and Delete act on the current macro; without one they do nothing.
    bool SaveMacro();
    bool DeleteMacro();
    // Run: the editor's whole text to OnRunMacro.
    void RunMacro();
    // Font: the chosen font becomes the editor's.
    void ChooseFont();

    // When the editor holds changes of the current macro: asks whether to
    // save them. False when the user cancels (or saving failed).
    bool ConfirmDiscard();
    // Shows a message in the status bar; a line from 1 is selected too.
    void ShowMessage(const QString& message, int line = 0);

    TPasMemo* Editor() const { return FEditor; }
    QComboBox* Selector() const { return FSelector; }
    // The status bar's panels 0…4.
    QLabel* Panel(int index) const { return FPanels[index]; }
    QAction* ActionNew() const { return FNew; }
    QAction* ActionOpen() const { return FOpen; }
    QAction* ActionSave() const { return FSave; }
    QAction* ActionDelete() const { return FDelete; }
    QAction* ActionRun() const { return FRun; }
    QAction* ActionFont() const { return FFont; }

    // The run handler (the macro dialog that owns the window).
    std::function<void(const QString& text)> OnRunMacro;
    // The font dialog; false when cancelled.
    std::function<bool(QFont& font)> AskFont;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool LoadFile(const QString& path, bool reportErrors = true);
    bool WriteFile(const QString& path, const QString& text, const QString& name);
    void SetCurrent(const QString& name, const QString& file);
    void SelectName(const QString& name);
    void UpdatePosition();
    int IndexOfName(const QString& name) const;

    QString FDirectory;
    QString FCurrent;
    QString FCurrentFile;
    TPasMemo* FEditor = nullptr;
    QComboBox* FSelector = nullptr;
    QLabel* FPanels[5] = {};
    QAction* FNew = nullptr;
    QAction* FOpen = nullptr;
    QAction* FSave = nullptr;
    QAction* FDelete = nullptr;
    QAction* FRun = nullptr;
    QAction* FFont = nullptr;
};
