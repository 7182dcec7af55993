// The macro editor "KELDRA Macro Dialog" and its text field, without the
// running of macros: the macro folder, New, Open, Save, Delete, the
// selector, Return and Tab, the colours of the macro language.
#include "platform/Settings.h"
#include "platform/UiServices.h"
#include "plugins/macros/MacroDialog.h"
#include "plugins/macros/MacroForm.h"
#include "plugins/macros/PasMemo.h"
#include "plugins/macros/PascalHighlighter.h"

#include "support/ScopedFolderSettings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// Returns the file's bytes, or the marker "<fehlt>" when it cannot be opened, so a missing file
// passes for no expected content in these tests, not even an empty one.
QByteArray MacroEditorFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
}

// ASSERT_TRUE in a void helper only leaves the helper; the calling test goes on after a failed
// open.
void MacroEditorWrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Fixture around one macro dialog in a temporary folder. Members are built in declaration order:
// Ui comes before the Scope made from it, and Dialog comes last, so it is built after the scripted
// services and the settings scope are in place and destroyed before them.
class MacroEditorTest : public ::testing::Test {
protected:
    MacroEditorTest() : Scope(Ui) {}
    // If the temporary folder could not be made, every path below would be meaningless.
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }
    // The folder as a name without the trailing "/".
    QString Dir() const { return Folder.path(); }
    // The full path of a file in the folder.
    QString File(const char* name) const { return Folder.filePath(QString::fromUtf8(name)); }
    // The form the dialog holds; most tests drive it directly rather than through Execute.
    TMacroForm& Form() { return Dialog.Form(); }
    // Text as typed: it counts as a change (setPlainText does not).
    void TypeOver(const QString& text) {
        // Selecting all first makes the insert replace the whole text in one edit.
        Form().Editor()->selectAll();
        Form().Editor()->insertPlainText(text);
    }
    // The selector's entries in their shown order.
    QStringList SelectorNames() {
        QStringList names;
        for (int k = 0; k < Form().Selector()->count(); ++k) names << Form().Selector()->itemText(k);
        return names;
    }

    // Gives the scripted answers to the dialog's questions, input boxes and file choices, and
    // records its messages and calls.
    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    QTemporaryDir Folder;
    // The folder the dialog stores is gone after the test.
    TScopedFolderSettings Settings;
    // The dialog under test; its Form() is what the tests inspect.
    TVXMacroDialog Dialog;
};

// A folder given with or without a trailing "/" is stored with exactly one, and an empty folder
// stays empty. The dialog, its form and the MacroDir setting all hold the same value.
TEST_F(MacroEditorTest, TheFolderGetsOneTrailingSeparatorAndIsStoredAsTheProgramsSetting) {
    const struct {
        QString Given;
        QString Stored;
    } cases[] = {{Dir(), Dir() + "/"}, {Dir() + "/", Dir() + "/"}, {QString(), QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Given.toStdString());
        Dialog.SetMacroDirectory(c.Given);
        EXPECT_EQ(Dialog.MacroDirectory(), c.Stored);
        EXPECT_EQ(Form().MacroDirectory(), c.Stored);
        EXPECT_EQ(RegReadSetting(QStringLiteral("MacroDir"), kKeldraSettingsKey), c.Stored);
    }
    // Without a folder there is nothing to list and no editor to show.
    QStringList list;
    // The loop's last case left the folder empty, which is the state checked here.
    Dialog.ListMacros(list);
    EXPECT_TRUE(list.isEmpty());
    // Execute with no folder shows one message and leaves the form hidden.
    Dialog.Execute();
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Messages()[0], QStringLiteral("Macro directory is not specified"));
    EXPECT_FALSE(Form().isVisible());
}

// Checks the form's title, stay-on-top flag, size, toolbar actions with their icons, and five
// status panels: 1 and 3 are fixed labels, 2 and 4 show the cursor's column and line, and 0 shows
// the message.
TEST_F(MacroEditorTest, TheWindowIsTheMacroDialogOnTopWithItsBarAndFivePanels) {
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("KELDRA Macro Dialog"));
    EXPECT_TRUE(Form().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Form().size(), QSize(400, 330));
    EXPECT_EQ(Form().Selector()->toolTip(), QStringLiteral("Macro"));
    QStringList buttons;
    for (QAction* action : {Form().ActionNew(), Form().ActionOpen(), Form().ActionSave(), Form().ActionDelete(),
                            Form().ActionRun(), Form().ActionFont()}) {
        buttons << action->text();
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
    }
    EXPECT_EQ(buttons, QStringList({"New", "Open", "Save", "Delete", "Run", "Font"}));
    EXPECT_EQ(Form().Panel(1)->text(), QStringLiteral("Col"));
    EXPECT_EQ(Form().Panel(3)->text(), QStringLiteral("Line"));
    // The other panels: the message, the column and the line of the cursor.
    Form().Editor()->setPlainText(QStringLiteral("begin\n  Print('x');\nend."));
    QTextCursor cursor = Form().Editor()->textCursor();
    cursor.setPosition(Form().Editor()->document()->findBlockByNumber(1).position() + 4);
    Form().Editor()->setTextCursor(cursor);
    EXPECT_EQ(Form().Panel(2)->text(), QStringLiteral("5"));
    EXPECT_EQ(Form().Panel(4)->text(), QStringLiteral("2"));
    // A plain cursor move shows no message.
    EXPECT_TRUE(Form().Panel(0)->text().isEmpty());
    // The editor: no frame, no wrap, Tahoma 8.
    EXPECT_EQ(Form().Editor()->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(Form().Editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(Form().Editor()->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Form().Editor()->font().pointSize(), 8);
}

// Execute on a folder with no macros shows the form, clears the text left in the editor and asks
// nothing. setPlainText does not count as a change, so no save is offered for "übrig".
TEST_F(MacroEditorTest, AnEmptyFolderShowsAnEmptySelectorAndAnEmptyEditor) {
    Dialog.SetMacroDirectory(Dir());
    Form().Editor()->setPlainText(QStringLiteral("übrig"));
    Dialog.Execute();
    EXPECT_TRUE(Form().isVisible());
    EXPECT_EQ(Form().Selector()->count(), 0);
    EXPECT_TRUE(Form().Editor()->toPlainText().isEmpty());
    EXPECT_TRUE(Form().CurrentMacro().isEmpty());
    EXPECT_TRUE(Ui.Calls().empty());
}

// ListMacros appends to the list it is given, keeping what it held: the full paths of the folder's
// .cmf files, in any case of the extension. Other files and a folder named ordner.cmf are left
// out. Names are sorted without regard to case (Alpha, beta, GROSS), the selector shows them
// without the extension, and setting the folder loads the first.
TEST_F(MacroEditorTest, TheListHoldsTheFolderCmfFilesByNameAndTheFirstIsLoaded) {
    MacroEditorWrite(File("beta.cmf"), "begin\r\n  Print('b');\r\nend.\r\n");
    MacroEditorWrite(File("Alpha.cmf"), "{ A }\r\nbegin end.\r\n");
    MacroEditorWrite(File("GROSS.CMF"), "begin end.");
    MacroEditorWrite(File("notiz.txt"), "kein Makro");
    QDir(Dir()).mkdir(QStringLiteral("ordner.cmf"));
    Dialog.SetMacroDirectory(Dir());
    QStringList list{QStringLiteral("schon da")};
    Dialog.ListMacros(list);
    EXPECT_EQ(list, QStringList({"schon da", File("Alpha.cmf"), File("beta.cmf"), File("GROSS.CMF")}));
    EXPECT_EQ(SelectorNames(), QStringList({"Alpha", "beta", "GROSS"}));
    EXPECT_EQ(Form().CurrentMacro(), QStringLiteral("Alpha"));
    // The file's CRLF line ends become \n in the editor.
    EXPECT_EQ(Form().Editor()->toPlainText(), QStringLiteral("{ A }\nbegin end.\n"));
    // Picking another macro loads its file (any case of the extension).
    ASSERT_TRUE(Form().SelectMacro(2));
    EXPECT_EQ(Form().CurrentMacro(), QStringLiteral("GROSS"));
    EXPECT_EQ(Form().Editor()->toPlainText(), QStringLiteral("begin end."));
    EXPECT_EQ(Form().Selector()->currentText(), QStringLiteral("GROSS"));
}

// New asks for a name and offers "Macro1". It then creates an empty file of that name plus .cmf,
// adds it to the selector in name order and makes it the current macro.
TEST_F(MacroEditorTest, NewTestMakesAnEmptyTestCmfAndSelectsIt) {
    MacroEditorWrite(File("alt.cmf"), "begin end.");
    Dialog.SetMacroDirectory(Dir());
    Ui.EnterText(QStringLiteral("Test"));
    ASSERT_TRUE(Form().NewMacro());
    ASSERT_EQ(Ui.Calls().size(), 1u);
    EXPECT_EQ(Ui.Calls()[0].Kind, TUiCallKind::InputText);
    EXPECT_EQ(Ui.Calls()[0].Caption, QStringLiteral("New Macro"));
    EXPECT_EQ(Ui.Calls()[0].Text, QStringLiteral("Enter a name for the new Macro"));
    EXPECT_EQ(Ui.Calls()[0].Detail, QStringLiteral("Macro1"));
    EXPECT_TRUE(QFile::exists(File("Test.cmf")));
    // Empty, not the "<fehlt>" marker, so the file exists and holds no bytes.
    EXPECT_EQ(MacroEditorFileBytes(File("Test.cmf")), QByteArray());
    EXPECT_EQ(Form().CurrentMacro(), QStringLiteral("Test"));
    EXPECT_EQ(Form().Selector()->currentText(), QStringLiteral("Test"));
    EXPECT_EQ(SelectorNames(), QStringList({"alt", "Test"}));
    EXPECT_TRUE(Form().Editor()->toPlainText().isEmpty());
}

// New refuses, each time with a message, a name that exists (with or without ".cmf"), a name with
// a path part and a name with a leading dot; a blank name counts as a cancel.
TEST_F(MacroEditorTest, NewNeverOverwritesAMacroNorWritesOutsideTheFolder) {
    MacroEditorWrite(File("Vorhanden.cmf"), "begin Print('bleibt'); end.");
    Dialog.SetMacroDirectory(Dir());
    const struct {
        const char* Answer;
        const char* Message; // nullptr: a cancel, nothing said
    } cases[] = {{"Vorhanden", "Das Makro Vorhanden gibt es schon."},
                 {"Vorhanden.cmf", "Das Makro Vorhanden gibt es schon."},
                 {"../draussen", "„../draussen“ taugt nicht als Name eines Makros."},
                 {".versteckt", "„.versteckt“ taugt nicht als Name eines Makros."},
                 {"   ", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        // Reset clears the record, so each case sees only its own message.
        Ui.Reset();
        Ui.EnterText(QString::fromUtf8(c.Answer));
        EXPECT_FALSE(Form().NewMacro());
        if (c.Message) {
            ASSERT_EQ(Ui.Messages().size(), 1u);
            EXPECT_EQ(Ui.Messages()[0], QString::fromUtf8(c.Message));
        } else {
            EXPECT_TRUE(Ui.Messages().empty());
        }
    }
    EXPECT_EQ(MacroEditorFileBytes(File("Vorhanden.cmf")), QByteArray("begin Print('bleibt'); end."));
    // The folder still holds only the one macro, so no case made a file.
    EXPECT_EQ(QDir(Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"Vorhanden.cmf"}));
    // Nothing was written beside the folder either.
    EXPECT_FALSE(QFile::exists(QDir(Dir()).filePath(QStringLiteral("../draussen.cmf"))));
    // The existing macro is the current one, its text untouched.
    EXPECT_EQ(Form().CurrentMacro(), QStringLiteral("Vorhanden"));
    EXPECT_EQ(Form().Editor()->toPlainText(), QStringLiteral("begin Print('bleibt'); end."));
}

// A Windows-1252 file is read into the editor correctly. Save writes UTF-8, turns \n into CRLF,
// adds no final line end and clears the modified flag.
TEST_F(MacroEditorTest, SaveWritesUtf8WithCrLfAndWindows1252FilesAreRead) {
    MacroEditorWrite(File("alt.cmf"), "begin\r\n  Print('Gr\xfc\xdf" "e');\r\nend.\r\n");
    Dialog.SetMacroDirectory(Dir());
    EXPECT_EQ(Form().Editor()->toPlainText(), QStringLiteral("begin\n  Print('Grüße');\nend.\n"));
    Form().Editor()->setPlainText(QStringLiteral("begin\n  Print('Größe € 5');\nend."));
    ASSERT_TRUE(Form().SaveMacro());
    EXPECT_EQ(MacroEditorFileBytes(File("alt.cmf")),
              QByteArray("begin\r\n  Print('Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac 5');\r\nend."));
    EXPECT_FALSE(Form().Editor()->document()->isModified());
    // A file that cannot be written is said so.
    QFile::setPermissions(Dir(), QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(File("alt.cmf"), QFile::ReadOwner);
    const bool writable = QFile(File("alt.cmf")).open(QIODevice::Append);
    // A typed change, so the failed save has a change to keep.
    TypeOver(QStringLiteral("neu"));
    if (!writable) {
        EXPECT_FALSE(Form().SaveMacro());
        ASSERT_EQ(Ui.Messages().size(), 1u);
        EXPECT_TRUE(Ui.Messages()[0].startsWith(QStringLiteral("Das Makro alt kann nicht gespeichert werden")))
            << Ui.Messages()[0].toStdString();
        // The modified flag stays set, so the change is still offered for saving.
        EXPECT_TRUE(Form().Editor()->document()->isModified());
    }
    // Write access is given back so QTemporaryDir can delete the folder.
    QFile::setPermissions(Dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(File("alt.cmf"), QFile::ReadOwner | QFile::WriteOwner);
}

// Open puts the chosen file's text into the editor without making that file the current macro.
// Save then writes the text to ziel.cmf and leaves the opened file untouched.
TEST_F(MacroEditorTest, OpenLoadsAFileButSaveStillWritesTheCurrentMacro) {
    MacroEditorWrite(File("ziel.cmf"), "begin end.");
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(QStringLiteral("fremd.pas"));
    MacroEditorWrite(other, "begin Print('fremd'); end.\n");
    Dialog.SetMacroDirectory(Dir());
    Ui.ChooseFile(other);
    ASSERT_TRUE(Form().OpenMacro());
    EXPECT_EQ(Form().Editor()->toPlainText(), QStringLiteral("begin Print('fremd'); end.\n"));
    EXPECT_EQ(Form().CurrentMacro(), QStringLiteral("ziel"));
    ASSERT_TRUE(Form().SaveMacro());
    // The \n at the end is written as CRLF.
    EXPECT_EQ(MacroEditorFileBytes(File("ziel.cmf")), QByteArray("begin Print('fremd'); end.\r\n"));
    EXPECT_EQ(MacroEditorFileBytes(other), QByteArray("begin Print('fremd'); end.\n"));
}

// Delete asks with OK and Cancel, and Cancel keeps the file. Once the last macro is gone there is
// no current macro, and Save and Delete return false without writing a file or asking anything.
TEST_F(MacroEditorTest, DeletingTheLastMacroLeavesNoMacroAndSaveAndDeleteThenDoNothing) {
    MacroEditorWrite(File("Einzig.cmf"), "begin end.");
    Dialog.SetMacroDirectory(Dir());
    ASSERT_EQ(Form().CurrentMacro(), QStringLiteral("Einzig"));
    // Cancel keeps it.
    Ui.Answer(TAnswer::Cancel);
    EXPECT_FALSE(Form().DeleteMacro());
    EXPECT_TRUE(QFile::exists(File("Einzig.cmf")));
    ASSERT_EQ(Ui.Questions().size(), 1u);
    EXPECT_EQ(Ui.Questions()[0], QStringLiteral("The macro Einzig will be deleted"));
    EXPECT_EQ(Ui.Calls()[0].Buttons, TQuestionButtons::OkCancel);
    // OK deletes it.
    Ui.Answer(TAnswer::Yes);
    ASSERT_TRUE(Form().DeleteMacro());
    EXPECT_FALSE(QFile::exists(File("Einzig.cmf")));
    EXPECT_TRUE(Form().Editor()->toPlainText().isEmpty());
    EXPECT_TRUE(Form().CurrentMacro().isEmpty());
    EXPECT_EQ(Form().Selector()->count(), 0);
    // Nothing left to save or delete: no file appears, nothing is asked.
    Form().Editor()->setPlainText(QStringLiteral("begin end."));
    EXPECT_FALSE(Form().SaveMacro());
    EXPECT_FALSE(Form().DeleteMacro());
    // Still 2 questions: the last Delete asked nothing.
    EXPECT_EQ(Ui.Questions().size(), 2u);
    // The text in the editor went into no new file.
    EXPECT_TRUE(QDir(Dir()).isEmpty());
}

// After the middle macro is deleted, the first of the remaining ones, a, is loaded.
TEST_F(MacroEditorTest, DeletingOneOfSeveralLoadsTheFirstOfTheRest) {
    for (const char* name : {"a.cmf", "b.cmf", "c.cmf"})
        MacroEditorWrite(File(name), QByteArray("{") + name + "}");
    Dialog.SetMacroDirectory(Dir());
    ASSERT_TRUE(Form().SelectMacro(1));
    Ui.Answer(TAnswer::Yes);
    ASSERT_TRUE(Form().DeleteMacro());
    EXPECT_EQ(SelectorNames(), QStringList({"a", "c"}));
    EXPECT_EQ(Form().CurrentMacro(), QStringLiteral("a"));
    EXPECT_EQ(Form().Editor()->toPlainText(), QStringLiteral("{a.cmf}"));
}

// Switching macros with an edited text asks whether to save it. Cancel stops the switch and
// returns false, Yes saves before loading the other macro, and No drops the edits.
TEST_F(MacroEditorTest, ChangesAreOfferedForSavingBeforeAnotherMacroReplacesThem) {
    MacroEditorWrite(File("eins.cmf"), "{1}");
    MacroEditorWrite(File("zwei.cmf"), "{2}");
    Dialog.SetMacroDirectory(Dir());
    TypeOver(QStringLiteral("{1 geändert}"));
    // Cancel: the changed text and the current macro stay.
    Ui.Answer(TAnswer::Cancel);
    EXPECT_FALSE(Form().SelectMacro(1));
    EXPECT_EQ(Form().CurrentMacro(), QStringLiteral("eins"));
    EXPECT_EQ(Form().Selector()->currentText(), QStringLiteral("eins"));
    EXPECT_EQ(Form().Editor()->toPlainText(), QStringLiteral("{1 geändert}"));
    ASSERT_EQ(Ui.Questions().size(), 1u);
    EXPECT_EQ(Ui.Questions()[0], QStringLiteral("Die Änderungen am Makro eins speichern?"));
    // Yes: saved, then the other is loaded.
    Ui.Answer(TAnswer::Yes);
    EXPECT_TRUE(Form().SelectMacro(1));
    // Saved as UTF-8: ä is the two bytes c3 a4.
    EXPECT_EQ(MacroEditorFileBytes(File("eins.cmf")), QByteArray("{1 ge\xc3\xa4ndert}"));
    EXPECT_EQ(Form().Editor()->toPlainText(), QStringLiteral("{2}"));
    // No: dropped. Unchanged text is not asked about.
    TypeOver(QStringLiteral("{2 verworfen}"));
    Ui.Answer(TAnswer::No);
    EXPECT_TRUE(Form().SelectMacro(0));
    EXPECT_EQ(MacroEditorFileBytes(File("zwei.cmf")), QByteArray("{2}"));
    EXPECT_TRUE(Form().SelectMacro(1));
    // 3 = the Cancel, Yes and No questions; the last switch, with unchanged text, asked nothing.
    EXPECT_EQ(Ui.Questions().size(), 3u);
}

// AskFont stands in for the font dialog, and the font it sets is applied to the editor; Run passes
// the whole editor text to OnRunMacro.
TEST_F(MacroEditorTest, TheFontButtonTakesTheChosenFontAndRunHandsOverTheWholeText) {
    Form().AskFont = [](QFont& font) {
        font = QFont(QStringLiteral("Courier New"), 12);
        return true;
    };
    Form().ChooseFont();
    EXPECT_EQ(Form().Editor()->font().pointSize(), 12);
    QString ran;
    Form().OnRunMacro = [&](const QString& text) { ran = text; };
    Form().Editor()->setPlainText(QStringLiteral("begin\n  Print('a');\nend."));
    Form().ActionRun()->trigger();
    EXPECT_EQ(ran, QStringLiteral("begin\n  Print('a');\nend."));
}

// Return keeps the indentation of the line it ends; Tab inserts two spaces.
TEST(PasMemo, ReturnIndentsLikeTheEndedLineAndTabInsertsTwoSpaces) {
    // Each case presses one key at the "|" position, then compares the text and the cursor. A tab
    // in the leading white space is not copied: "\t x" gets two spaces. Shift+Return and keypad
    // Enter indent like Return, and Tab inserts two spaces at the start of a line as well as after
    // text.
    const struct {
        const char* Before; // | marks the cursor
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* After;
    } cases[] = {
        {"    begin|", Qt::Key_Return, Qt::NoModifier, "    begin\n    |"},
        {"begin|", Qt::Key_Return, Qt::NoModifier, "begin\n|"},
        {"  ab|cd", Qt::Key_Return, Qt::NoModifier, "  ab\n  |cd"},
        {"\t x|", Qt::Key_Enter, Qt::KeypadModifier, "\t x\n  |"},
        {"   |", Qt::Key_Return, Qt::ShiftModifier, "   \n   |"},
        {"x|", Qt::Key_Tab, Qt::NoModifier, "x  |"},
        {"|y", Qt::Key_Tab, Qt::NoModifier, "  |y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Before);
        TPasMemo memo;
        const QString before = QString::fromUtf8(c.Before);
        // The text without the marker; the marker's index is then the cursor position.
        memo.setPlainText(QString(before).remove(QLatin1Char('|')));
        QTextCursor cursor = memo.textCursor();
        cursor.setPosition(static_cast<int>(before.indexOf(QLatin1Char('|'))));
        memo.setTextCursor(cursor);
        QTest::keyClick(&memo, c.Key, c.Modifiers);
        QString after = memo.toPlainText();
        // The marker goes back in at the new cursor position, so text and cursor are compared at
        // once.
        after.insert(memo.textCursor().position(), QLatin1Char('|'));
        EXPECT_EQ(after, QString::fromUtf8(c.After));
        // One undo takes the break with its indentation back.
        memo.undo();
        EXPECT_EQ(memo.toPlainText(), QString(before).remove(QLatin1Char('|')));
    }
}

// Lines count from 1: SelectLine(2) selects the second line without its line end and CursorLine
// reports 2, while 0 or a number past the last line gives false.
TEST(PasMemo, SelectLineSelectsOneWholeLine) {
    TPasMemo memo;
    memo.setPlainText(QStringLiteral("begin\n  y := 1;\nend."));
    ASSERT_TRUE(memo.SelectLine(2));
    EXPECT_EQ(memo.textCursor().selectedText(), QStringLiteral("  y := 1;"));
    EXPECT_EQ(memo.CursorLine(), 2);
    EXPECT_FALSE(memo.SelectLine(4));
    EXPECT_FALSE(memo.SelectLine(0));
    EXPECT_GT(memo.GutterWidth(), 0);
}

// The colour class at a place of the text: k keyword, s string, c comment,
// n number, - none.
char PasMemoKindAt(const TPasMemo& memo, int line, int column) {
    // Line counts from 0 here. The highlighter leaves its ranges in the block's layout formats,
    // and the first range that covers the column with one of the four formats decides; a covering
    // range with any other format is skipped.
    const QTextBlock block = memo.document()->findBlockByNumber(line);
    const TPascalHighlighter& colours = *memo.Highlighter();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (column < range.start || column >= range.start + range.length) continue;
        if (range.format == colours.KeywordFormat()) return 'k';
        if (range.format == colours.StringFormat()) return 's';
        if (range.format == colours.CommentFormat()) return 'c';
        if (range.format == colours.NumberFormat()) return 'n';
    }
    return '-';
}

// The highlighter carries comments and strings on to the next line: a { } comment, a (* *) comment
// and a quoted string each span two lines. A "{" inside a string starts no comment, the text after
// // and after -- is coloured as a comment, keywords after a comment's end are coloured again, $FF
// and 12 are numbers, and Print and Integer get no colour.
TEST(PasMemo, TheMacroLanguageIsColouredOverSeveralLines) {
    TPasMemo memo;
    memo.setPlainText(QStringLiteral("program P; { ein\n"
                                     "Kommentar } var s: Integer;\n"
                                     "begin s := $FF + 12; // Rest begin\n"
                                     "  Print('a { b', \"c\"); (* x\n"
                                     "*) -- end\n"
                                     "  Writeln('zwei\n"
                                     "Zeilen'); end."));
    // rehighlight makes the formats present now, before the layout is read.
    memo.Highlighter()->rehighlight();
    const QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
    const struct {
        int Line;
        const char* Word; // its first character
        char Kind;
    } cases[] = {{0, "program", 'k'}, {0, "P;", '-'},       {0, "{ ein", 'c'},    {1, "Kommentar", 'c'},
                 {1, "} var", 'c'},   {1, "var", 'k'},      {1, "Integer", '-'},  {2, "begin", 'k'},
                 {2, "$FF", 'n'},     {2, "12", 'n'},       {2, "// Rest", 'c'},  {2, "Rest", 'c'},
                 {3, "Print", '-'},   {3, "'a { b'", 's'},  {3, "\"c\"", 's'},    {3, "(* x", 'c'},
                 {4, "*)", 'c'},      {4, "-- end", 'c'},   {5, "'zwei", 's'},    {6, "Zeilen'", 's'},
                 {6, "end.", 'k'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Line) + ": " + c.Word);
        const int column = static_cast<int>(lines[c.Line].indexOf(QString::fromUtf8(c.Word)));
        ASSERT_GE(column, 0);
        EXPECT_EQ(PasMemoKindAt(memo, c.Line, column), c.Kind);
    }
}

} // namespace
