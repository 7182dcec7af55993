/*
 * Runs the macro editor window and the file helpers behind it. The selector is filled from the
 * folder's macro files, with each entry's text being the macro name and its data the full path.
 * FCurrent and FCurrentFile name the macro that the editor text belongs to. Every switch of macro,
 * whether through the selector, New, Open or Delete, first passes ConfirmDiscard, which may save
 * through SaveMacro; only then do LoadFile or WriteFile touch the disk. SelectName moves the
 * selector without going back into SelectMacro, so after each step, including refused or failed
 * ones, the selector is put back in line with FCurrent.
 */
#include "plugins/macros/MacroForm.h"

#include "platform/Cp1252.h"
#include "platform/UiServices.h"
#include "plugins/macros/PasMemo.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QPainter>
#include <QSaveFile>
#include <QStatusBar>
#include <QStringDecoder>
#include <QStyle>
#include <QToolBar>

namespace {

const QString& MacroFormCaption() {
    static const QString caption = QStringLiteral("KELDRA Macro Dialog");
    return caption;
}

// Function-local statics are built on first use, so they exist before any other code of the file
// needs them.
const QString& MacroExtension() {
    static const QString extension = QStringLiteral(".cmf");
    return extension;
}

// The Font button's picture: a serif "A".
QIcon MacroFontIcon() {
    // The 16 by 16 pixmap matches the tool bar's icon size set in the constructor.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 128));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("A"));
    return QIcon(pixmap);
}

// A name the user typed for a new macro: without a ".cmf" typed along; empty
// when it cannot name a file of the folder.
QString MacroNameFromInput(QString name) {
    name = name.trimmed();
    // The extension is stripped in any case, so "Foo.CMF" and "Foo" both give "Foo"; only one
    // trailing extension goes, so "a.cmf.cmf" gives "a.cmf".
    if (name.endsWith(MacroExtension(), Qt::CaseInsensitive)) name.chop(MacroExtension().size());
    // A leading dot would give a hidden file or "..", a slash would reach outside the folder, and
    // a NUL cannot stand in a file name; all of these give the empty result that NewMacro reports.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/')) ||
        name.contains(QChar(0)))
        return {};
    return name;
}

void MacroFileError(const QString& text) {
    // Every file error becomes a modal error box with the window's caption; the callers then
    // return false.
    UiServices().MessageBox(text, MacroFormCaption(), TMessageKind::Error);
}

} // namespace

QStringList MacroFilesOf(const QString& folder) {
    QStringList files;
    // QDir with an empty path would list the current directory, so an empty folder name yields no
    // files instead.
    if (folder.isEmpty()) return files;
    const QDir dir(folder);
    // Without QDir::CaseSensitive the pattern matches any case of the extension, and IgnoreCase
    // sorts "b" between "A" and "C".
    for (const QString& name :
         dir.entryList({QLatin1Char('*') + MacroExtension()}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        files.append(dir.filePath(name));
    return files;
}

QString MacroTextFromBytes(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // The decoder records invalid sequences, so only a byte string that is wholly valid UTF-8 is
    // taken as it is.
    if (!utf8.hasError()) return text;
    // Otherwise the whole byte string is decoded again as Windows-1252 instead of keeping the
    // UTF-8 pass with its replacement characters.
    return Cp1252::Decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QByteArray MacroFileBytes(const QString& text) {
    QString lines = text;
    // The order matters: CR LF first becomes LF so it is not doubled later, then lone CRs become
    // LF, then every LF becomes CR LF; "a\r\nb\rc\n" ends as "a\r\nb\r\nc\r\n".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return lines.toUtf8();
}

TMacroForm::TMacroForm(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("MacroForm"));
    setWindowTitle(MacroFormCaption());
    // Closing only hides the window, so the same window, with its editor text and current macro,
    // comes back on the next show.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* bar = addToolBar(QStringLiteral("Macro"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    FSelector = new QComboBox(bar);
    FSelector->setObjectName(QStringLiteral("cbMacros"));
    FSelector->setToolTip(QStringLiteral("Macro"));
    FSelector->setFont(QFont(QStringLiteral("Tahoma"), 8));
    FSelector->setMinimumContentsLength(16);
    QPalette navy = FSelector->palette();
    navy.setColor(QPalette::Text, QColor(0, 0, 128));
    navy.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    FSelector->setPalette(navy);
    bar->addWidget(FSelector);

    const auto button = [&](const char* name, const char* text, const QString& tip, const QIcon& icon) {
        QAction* action = bar->addAction(icon, QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(QString::fromLatin1(text) + QStringLiteral(" – ") + tip);
        return action;
    };
    QStyle* look = style();
    FNew = button("actNew", "New", QStringLiteral("Neues Makro"), look->standardIcon(QStyle::SP_FileIcon));
    FOpen = button("actOpen", "Open", QStringLiteral("Makrodatei öffnen"),
                   look->standardIcon(QStyle::SP_DialogOpenButton));
    FSave = button("actSave", "Save", QStringLiteral("Makro speichern"),
                   look->standardIcon(QStyle::SP_DialogSaveButton));
    FDelete = button("actDelete", "Delete", QStringLiteral("Makro löschen"), look->standardIcon(QStyle::SP_TrashIcon));
    FRun = button("actRun", "Run", QStringLiteral("Makro ausführen"), look->standardIcon(QStyle::SP_MediaPlay));
    FFont = button("actFont", "Font", QStringLiteral("Schriftart des Editors"), MacroFontIcon());

    FEditor = new TPasMemo(this);
    setCentralWidget(FEditor);

    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(true);
    // Panel 0 takes the stretch and the messages. Odd panels 1 and 3 (at least 34 pixels) hold the
    // labels, and even panels 2 and 4 (at least 40 pixels) hold the column and line numbers as
    // permanent widgets on the right.
    for (int k = 0; k < 5; ++k) {
        FPanels[k] = new QLabel(status);
        FPanels[k]->setObjectName(QStringLiteral("Panel%1").arg(k));
        FPanels[k]->setFrameShape(QFrame::StyledPanel);
        if (k == 0) {
            // Plain text, so a message that holds "<" is never taken as rich text.
            FPanels[k]->setTextFormat(Qt::PlainText);
            status->addWidget(FPanels[k], 1);
        } else {
            FPanels[k]->setMinimumWidth(k % 2 == 1 ? 34 : 40);
            FPanels[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            status->addPermanentWidget(FPanels[k]);
        }
    }
    FPanels[1]->setText(QStringLiteral("Col"));
    FPanels[3]->setText(QStringLiteral("Line"));

    // ChooseFont goes through AskFont, so replacing this default changes how a font is picked
    // without a real font dialog being needed.
    AskFont = [this](QFont& font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, this, QStringLiteral("Schriftart"));
        if (ok) font = chosen;
        return ok;
    };

    // activated comes only from user choices; the index changes made by SelectName never call
    // SelectMacro.
    connect(FSelector, &QComboBox::activated, this, [this](int index) { SelectMacro(index); });
    connect(FNew, &QAction::triggered, this, [this] { NewMacro(); });
    connect(FOpen, &QAction::triggered, this, [this] { OpenMacro(); });
    connect(FSave, &QAction::triggered, this, [this] { SaveMacro(); });
    connect(FDelete, &QAction::triggered, this, [this] { DeleteMacro(); });
    connect(FRun, &QAction::triggered, this, [this] { RunMacro(); });
    connect(FFont, &QAction::triggered, this, [this] { ChooseFont(); });
    connect(FEditor, &QPlainTextEdit::cursorPositionChanged, this, [this] { UpdatePosition(); });
    // A contentsChange can report zero removed and zero added characters, as for a change of
    // format only; such calls keep the message.
    connect(FEditor->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed != 0 || added != 0) FPanels[0]->clear();
    });
    // Fills the column and line panels before the first cursor move.
    UpdatePosition();
    resize(400, 330);
}

void TMacroForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Each show, including the re-show of a hidden window, brings it to the front and gives it the
    // focus.
    raise();
    activateWindow();
}

void TMacroForm::UpdatePosition() {
    FPanels[2]->setText(QString::number(FEditor->CursorColumn()));
    FPanels[4]->setText(QString::number(FEditor->CursorLine()));
}

void TMacroForm::ShowMessage(const QString& message, int line) {
    // Lines count from 1; 0 or less shows the message without moving the cursor.
    if (line > 0) FEditor->SelectLine(line);
    // The message stays until the text changes.
    FPanels[0]->setText(message);
    FPanels[0]->setToolTip(message);
}

void TMacroForm::SetCurrent(const QString& name, const QString& file) {
    FCurrent = name;
    FCurrentFile = file;
}

// The match is exact and case-sensitive; -1 when the name is absent, which setCurrentIndex turns
// into an empty selection.
int TMacroForm::IndexOfName(const QString& name) const {
    for (int k = 0; k < FSelector->count(); ++k)
        if (FSelector->itemText(k) == name) return k;
    return -1;
}

void TMacroForm::SelectName(const QString& name) {
    // The blocker keeps listeners of the selector's signals from taking this move for a change.
    const QSignalBlocker quiet(FSelector);
    FSelector->setCurrentIndex(IndexOfName(name));
}

void TMacroForm::RefreshList() {
    const QSignalBlocker quiet(FSelector);
    FSelector->clear();
    for (const QString& path : MacroFilesOf(FDirectory)) {
        const QString file = QFileInfo(path).fileName();
        // Each entry's data is the full path and its text is the file name less the extension:
        // "/m/Foo.cmf" gives "Foo".
        FSelector->addItem(file.left(file.size() - MacroExtension().size()), path);
    }
    // The selection follows FCurrent; when the current macro's file has gone, the selector shows
    // none.
    SelectName(FCurrent);
}

void TMacroForm::LoadFirst(bool reportErrors) {
    // The editor and the current macro are reset before the list is read, so with an empty folder
    // no macro is left current.
    FEditor->clear();
    FEditor->document()->setModified(false);
    SetCurrent(QString(), QString());
    if (FSelector->count() == 0) {
        SelectName(QString());
        return;
    }
    SelectName(FSelector->itemText(0));
    // FCurrent is set only after a successful read; a failed one leaves the first entry selected
    // but no macro current.
    if (LoadFile(FSelector->itemData(0).toString(), reportErrors))
        SetCurrent(FSelector->itemText(0), FSelector->itemData(0).toString());
}

bool TMacroForm::SelectMacro(int index) {
    if (index < 0 || index >= FSelector->count()) return false;
    // Picking the current, unchanged macro again reloads nothing.
    if (FSelector->itemText(index) == FCurrent && !FCurrent.isEmpty() && !FEditor->document()->isModified()) {
        SelectName(FCurrent);
        return true;
    }
    // When the user cancels, or the save fails, the selector goes back to the current macro.
    if (!ConfirmDiscard()) {
        SelectName(FCurrent);
        return false;
    }
    const QString name = FSelector->itemText(index);
    const QString path = FSelector->itemData(index).toString();
    SelectName(name);
    // A failed read changes neither the editor nor FCurrent, so the selector simply returns to
    // FCurrent.
    if (!LoadFile(path)) {
        SelectName(FCurrent);
        return false;
    }
    SetCurrent(name, path);
    return true;
}

bool TMacroForm::LoadFile(const QString& path, bool reportErrors) {
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    // This covers both cases: isOpen is false when open failed, and error() reports a failure of
    // readAll.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        if (reportErrors)
            MacroFileError(QStringLiteral("Die Makrodatei %1 kann nicht gelesen werden: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    FEditor->setPlainText(MacroTextFromBytes(bytes));
    // Loading is not an edit; clearing the flag keeps ConfirmDiscard from asking about the freshly
    // read text.
    FEditor->document()->setModified(false);
    return true;
}

bool TMacroForm::WriteFile(const QString& path, const QString& text, const QString& name) {
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed or
    // short write leaves the old macro file as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        const QByteArray bytes = MacroFileBytes(text);
        // A short write skips commit, and QSaveFile then drops the temporary file when it is
        // destroyed.
        if (file.write(bytes) == bytes.size() && file.commit()) return true;
    }
    MacroFileError(QStringLiteral("Das Makro %1 kann nicht gespeichert werden (%2): %3")
                       .arg(name, QDir::toNativeSeparators(path), file.errorString()));
    return false;
}

bool TMacroForm::ConfirmDiscard() {
    // With no current macro the text belongs to no file, so it is given up without asking, even
    // when modified.
    if (FCurrent.isEmpty() || !FEditor->document()->isModified()) return true;
    switch (UiServices().Question(QStringLiteral("Die Änderungen am Makro %1 speichern?").arg(FCurrent),
                                  MacroFormCaption(), TQuestionButtons::YesNoCancel)) {
    // A failed save returns false, and the caller abandons its switch.
    case TAnswer::Yes: return SaveMacro();
    case TAnswer::No: return true;
    case TAnswer::Cancel: break;
    }
    return false;
}

bool TMacroForm::NewMacro() {
    if (FDirectory.isEmpty()) {
        MacroFileError(QStringLiteral("Macro directory is not specified"));
        return false;
    }
    QString answer = QStringLiteral("Macro1");
    // The trim here only catches an all-blank answer; MacroNameFromInput trims again.
    if (!UiServices().InputText(QStringLiteral("New Macro"), QStringLiteral("Enter a name for the new Macro"), answer) ||
        answer.trimmed().isEmpty())
        return false;
    const QString name = MacroNameFromInput(answer);
    if (name.isEmpty()) {
        MacroFileError(QStringLiteral("„%1“ taugt nicht als Name eines Makros.").arg(answer));
        return false;
    }
    // FDirectory ends with "/", so "Macros/" plus "Foo" gives "Macros/Foo.cmf".
    const QString path = FDirectory + name + MacroExtension();
    if (QFileInfo::exists(path)) {
        // An existing macro is never overwritten with the empty text.
        MacroFileError(QStringLiteral("Das Makro %1 gibt es schon.").arg(name));
        // The refresh lets a file created elsewhere show up before it is selected; SelectMacro
        // still asks about unsaved changes.
        RefreshList();
        const int index = IndexOfName(name);
        if (index >= 0) SelectMacro(index);
        return false;
    }
    // Unsaved changes are settled only once the name is known to be free, so cancelling leaves
    // nothing created.
    if (!ConfirmDiscard()) return false;
    // The empty file is written first, so the new macro exists on disk even if nothing is ever
    // typed.
    if (!WriteFile(path, QString(), name)) return false;
    SetCurrent(name, path);
    FEditor->clear();
    FEditor->document()->setModified(false);
    RefreshList();
    SelectName(name);
    return true;
}

bool TMacroForm::OpenMacro() {
    if (!ConfirmDiscard()) return false;
    const QString path = UiServices().OpenFileName(QStringLiteral("Makrodatei öffnen"),
                                                   QStringLiteral("Makros (*.cmf);;Alle Dateien (*)"), FDirectory);
    // An empty path means the dialog was cancelled; the editor then keeps its text.
    if (path.isEmpty() || !LoadFile(path)) return false;
    // The text is not the current macro's file: Save writes it there.
    FEditor->document()->setModified(!FCurrent.isEmpty());
    return true;
}

bool TMacroForm::SaveMacro() {
    if (FCurrent.isEmpty()) return false;
    // The text always goes to FCurrentFile, even when Open loaded it from another file.
    if (!WriteFile(FCurrentFile, FEditor->toPlainText(), FCurrent)) return false;
    FEditor->document()->setModified(false);
    return true;
}

bool TMacroForm::DeleteMacro() {
    if (FCurrent.isEmpty()) return false;
    if (UiServices().Question(QStringLiteral("The macro ") + FCurrent + QStringLiteral(" will be deleted"),
                              MacroFormCaption(), TQuestionButtons::OkCancel) != TAnswer::Yes)
        return false;
    QFile file(FCurrentFile);
    // A file that is already gone counts as deleted; only a failed remove stops here.
    if (file.exists() && !file.remove()) {
        MacroFileError(QStringLiteral("Das Makro %1 kann nicht gelöscht werden: %2").arg(FCurrent, file.errorString()));
        return false;
    }
    FEditor->clear();
    FEditor->document()->setModified(false);
    SetCurrent(QString(), QString());
    RefreshList();
    // The first remaining macro becomes current, or none when the folder holds no macro.
    LoadFirst();
    return true;
}

void TMacroForm::RunMacro() {
    // Without a handler, Run does nothing; the handler gets the text as shown, whether saved or
    // not.
    if (OnRunMacro) OnRunMacro(FEditor->toPlainText());
}

void TMacroForm::ChooseFont() {
    QFont font = FEditor->font();
    // The editor's font seeds the dialog; a missing asker or a cancel keeps the font as it is.
    if (AskFont && AskFont(font)) FEditor->setFont(font);
}
