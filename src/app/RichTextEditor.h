#pragma once
// The rich-text editor "Rich Text Editor": a text field with a small tool
// bar (bold, italic, underline, font, size, colour, alignment) and
// OK/Abbrechen. Rich-text boxes reach it through the hook the program
// installs at start-up.

#include <QDialog>

class QComboBox;
class QFontComboBox;
class QTextDocument;
class QTextEdit;
class QAction;
class QTextCharFormat;

class TRichTextEditorDialog : public QDialog {
    Q_OBJECT
public:
    // Edits the document in place; the caller hands in a copy it may throw away.
    explicit TRichTextEditorDialog(QTextDocument& content, QWidget* parent = nullptr);

    QTextEdit* TextEdit() const { return FEdit; }
    QAction* BoldAction() const { return FBold; }
    QAction* ItalicAction() const { return FItalic; }
    QAction* UnderlineAction() const { return FUnderline; }
    QFontComboBox* FontBox() const { return FFont; }
    QComboBox* SizeBox() const { return FSize; }
    // Sets the colour of the selection (the colour button asks the user for it).
    void ApplyColor(const QColor& color);
    // Left, centre, right or justify for the selected paragraphs.
    void ApplyAlignment(Qt::Alignment alignment);

private:
    void Merge(const QTextCharFormat& format);
    void ShowFormat(const QTextCharFormat& format);

    QTextEdit* FEdit = nullptr;
    QAction* FBold = nullptr;
    QAction* FItalic = nullptr;
    QAction* FUnderline = nullptr;
    QFontComboBox* FFont = nullptr;
    QComboBox* FSize = nullptr;
};

// Makes the dialog, owned by `owner`, the editor of every rich-text box.
void InstallRichTextEditor(QWidget* owner);
