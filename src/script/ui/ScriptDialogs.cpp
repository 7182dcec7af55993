/*
 * Runs the script's file, colour and font dialogs. Each Execute first asks the macro prompts
 * through TakeAnswer: when they are answering, the answer text is parsed into the dialog's result
 * and no window opens, and "Abbrechen" or "Cancel" yields false. Otherwise Execute builds a
 * non-native Qt dialog from the component's properties and hands it to RunModal. RunModal fires
 * ONSHOW, runs the dialog modally, calls a callback that copies the selection back into the
 * component's fields, deletes the dialog and fires ONCLOSE.
 */
#include "script/ui/ScriptDialogs.h"

#include "script/RtlObjects.h"
#include "script/ui/MacroPrompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace {

// EventType checks these before falling back to the parent's events. RunModal fires both, ONSHOW
// before the modal run and ONCLOSE after it.
const std::pair<const char*, const char*> kScriptDialogEvents[] = {
    {"ONSHOW", "TNOTIFYEVENT"},
    {"ONCLOSE", "TNOTIFYEVENT"},
};

// "ColorA" … "ColorP": the names of the custom colours in CustomColors.
QString DialogCustomColorName(int index) {
    // The letter is 'A' plus the index, so index 0 gives "ColorA" and 15 gives "ColorP". Callers
    // pass only 0 to kDialogCustomColors - 1.
    return QStringLiteral("Color") + QChar(static_cast<char16_t>(u'A' + index));
}
constexpr int kDialogCustomColors = 16;

// A colour from a script's text: decimal, $hex or 0xhex.
std::optional<std::int32_t> DialogColorNumber(const QString& text) {
    // Surrounding blanks are ignored. For example "$FF" gives 255, "0x10" gives 16 and " 42 "
    // gives 42.
    const QString trimmed = text.trimmed();
    bool ok = false;
    qlonglong value = 0;
    if (trimmed.startsWith(QLatin1Char('$')))
        value = trimmed.mid(1).toLongLong(&ok, 16);
    else if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = trimmed.mid(2).toLongLong(&ok, 16);
    else
        value = trimmed.toLongLong(&ok, 10);
    // Negative values, values above $FFFFFF (such as "$1000000") and text that does not parse all
    // give nullopt.
    if (!ok || value < 0 || value > 0xFFFFFF) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

// --- TScriptDialog ---

TScriptDialog::TScriptDialog(std::string className) : TScriptQtComponent(std::move(className), new QObject) {}

// The names are compared exactly, so callers pass them upper-cased, such as "ONSHOW".
std::string TScriptDialog::EventType(std::string_view name) const {
    for (const auto& [event, type] : kScriptDialogEvents)
        if (name == event) return type;
    return TScriptQtComponent::EventType(name);
}

// Returns nullopt unless the macro prompts are answering, which is the signal for Execute to open
// a real dialog. A named component adds its name in parentheses to the question, so two dialogs
// with one title can be told apart.
std::optional<QString> TScriptDialog::TakeAnswer(const QString& title) const {
    TMacroPrompts& prompts = MacroPrompts::Current();
    if (!prompts.Answering()) return std::nullopt;
    QString question = title;
    if (!Name().empty()) question += QStringLiteral(" (%1)").arg(ScriptUi::QtText(Name()));
    return prompts.Answer(question);
}

// The test is case-insensitive after trimming, so " cancel " counts as a cancel but "Cancelled"
// does not.
bool TScriptDialog::IsCancel(const QString& answer) {
    const QString trimmed = answer.trimmed();
    return trimmed.compare(QLatin1String("Abbrechen"), Qt::CaseInsensitive) == 0 ||
           trimmed.compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0;
}

// Without a QApplication (only a core application) no widget can exist, so the script gets an
// error. If no window is active, activeWindow returns nullptr and the dialog gets no parent.
QWidget* TScriptDialog::DialogParent() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EScriptError("A dialog needs the program window");
    return QApplication::activeWindow();
}

// Takes the dialog and deletes it here. The result is true only when the user accepted and the
// component still exists after the modal run.
bool TScriptDialog::RunModal(QDialog* dialog, const std::function<void()>& take) {
    // A handler may free this component, a window the dialog's parent: both
    // are looked up again after every step that runs other code.
    const std::int32_t id = ScriptId();
    // Looks up the id in the object table rather than using this, because after a handler frees
    // the component this points to freed memory.
    const auto alive = [id] { return TScriptObjectTable::Instance().Find(id) != nullptr; };
    const QPointer<QDialog> window(dialog);
    FireEvent("ONSHOW");
    bool accepted = false;
    // exec is skipped when ONSHOW freed the component or deleted the dialog (for example with its
    // parent window); accepted then stays false.
    if (alive() && window) accepted = window->exec() == QDialog::Accepted;
    // take reads the dialog's selection, so it has to run before the dialog is deleted.
    if (accepted && window && alive()) take();
    // Deleting through the QPointer does nothing when the dialog has already gone with its parent.
    delete window.data();
    // If the component was freed during exec or take, ONCLOSE is not fired and the result is false
    // even after an accept.
    if (!alive()) return false;
    FireEvent("ONCLOSE");
    return accepted;
}

// --- TScriptOpenDialog ---

TScriptOpenDialog::TScriptOpenDialog(bool save)
    : TScriptDialog(save ? "TSAVEDIALOG" : "TOPENDIALOG"), FSave(save),
      FFiles(std::make_unique<TScriptStringList>()), FHistory(std::make_unique<TScriptStringList>()) {}

TScriptOpenDialog::~TScriptOpenDialog() = default;

void TScriptOpenDialog::SetDefaultExt(std::string ext) {
    // Only one leading dot is dropped: ".txt" is stored as "txt", while "..txt" becomes ".txt".
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    FDefaultExt = std::move(ext);
}

void TScriptOpenDialog::SetFileEditStyle(std::int32_t style) {
    if (style < 0 || style > 1) throw EScriptError("Invalid property value");
    FFileEditStyle = style;
}

// The script's filter holds "description|patterns" pairs. For "Text|*.txt;*.log|All (*.*)|*.*"
// this gives "Text (*.txt *.log)" and "All (*)". A last description with no patterns after it is
// ignored by the k + 1 < size test.
QStringList TScriptOpenDialog::NameFilters(const std::string& filter) {
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = ScriptUi::QtText(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype k = 0; k + 1 < parts.size(); k += 2) {
        QStringList patterns = parts.at(k + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
        }
        // A pair whose patterns are all blank is skipped, so the entries that FFilterIndex numbers
        // are only the kept pairs.
        patterns.removeAll(QString());
        if (patterns.isEmpty()) continue;
        // Qt reads the patterns from the parentheses that end the text.
        QString description = parts.at(k).trimmed();
        // "All (*.*)" loses its "(*.*)", so the patterns are not written twice.
        description.remove(trailingPatterns);
        if (description.isEmpty()) description = patterns.join(QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

// The default extension is added only when the file part has no dot. With "txt", "C:/a/report"
// becomes "C:/a/report.txt", while "report.csv" is unchanged. A name ending in a separator has an
// empty file part and is kept as it is.
QString TScriptOpenDialog::WithDefaultExt(const QString& name) const {
    if (FDefaultExt.empty() || name.isEmpty()) return name;
    const QString file = QFileInfo(name).fileName();
    if (file.isEmpty() || file.contains(QLatin1Char('.'))) return name;
    return name + QLatin1Char('.') + ScriptUi::QtText(FDefaultExt);
}

QString TScriptOpenDialog::DialogTitle() const {
    if (!FTitle.empty()) return ScriptUi::QtText(FTitle);
    return FSave ? QStringLiteral("Speichern unter") : QStringLiteral("Öffnen");
}

void TScriptOpenDialog::Choose(const QStringList& files) {
    FFiles->Clear();
    for (const QString& file : files)
        FFiles->Add(ScriptUi::ScriptText(file));
    // FFileName is the first chosen file, or empty when the list is empty.
    FFileName = files.isEmpty() ? std::string() : ScriptUi::ScriptText(files.front());
}

bool TScriptOpenDialog::Execute() {
    const QString title = DialogTitle();
    if (const std::optional<QString> answer = TakeAnswer(title)) {
        if (IsCancel(*answer)) return false;
        // Several files of an open dialog are separated by ";".
        QStringList files = FSave ? QStringList{*answer} : answer->split(QLatin1Char(';'));
        for (QString& file : files)
            file = WithDefaultExt(file.trimmed());
        // Entries that are blank after trimming are dropped, so an answer of only ";" names no
        // file and raises an error.
        files.removeAll(QString());
        if (files.isEmpty())
            throw EScriptError(
                ScriptUi::ScriptText(QStringLiteral("The answer for \"%1\" names no file").arg(title)));
        Choose(files);
        return true;
    }

    // From here RunModal owns the dialog and deletes it.
    auto* dialog = new QFileDialog(DialogParent());
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setWindowTitle(title);
    dialog->setAcceptMode(FSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(FSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // As the dialog of the Pascal library: the script asks about
    // overwriting itself.
    if (FSave) dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
    dialog->setLabelText(QFileDialog::Accept, FSave ? QStringLiteral("Speichern") : QStringLiteral("Öffnen"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    const QStringList filters = NameFilters(FFilter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // FFilterIndex counts from 1 and is clamped: 0 or less selects the first filter, and 5
        // with two filters selects the second.
        dialog->selectNameFilter(
            filters.value(std::clamp<qsizetype>(FFilterIndex - 1, 0, filters.size() - 1)));
    }
    if (!FDefaultExt.empty()) dialog->setDefaultSuffix(ScriptUi::QtText(FDefaultExt));
    QStringList history;
    for (std::int32_t k = 0; k < FHistory->Count(); ++k)
        history << ScriptUi::QtText(FHistory->Get(k));
    if (!history.isEmpty()) dialog->setHistory(history);
    if (!FInitialDir.empty()) dialog->setDirectory(ScriptUi::QtText(FInitialDir));
    if (!FFileName.empty()) dialog->selectFile(ScriptUi::QtText(FFileName));

    return RunModal(dialog, [this, dialog, filters] {
        Choose(dialog->selectedFiles());
        // The chosen filter maps back to a 1-based index. When the selected filter is not found in
        // the list, FFilterIndex keeps its value.
        const qsizetype chosen = filters.indexOf(dialog->selectedNameFilter());
        if (chosen >= 0) FFilterIndex = static_cast<std::int32_t>(chosen + 1);
    });
}

// --- TScriptColorDialog ---

TScriptColorDialog::TScriptColorDialog()
    : TScriptDialog("TCOLORDIALOG"), FCustomColors(std::make_unique<TScriptStringList>()) {}

TScriptColorDialog::~TScriptColorDialog() = default;

bool TScriptColorDialog::Execute() {
    const QString title = QStringLiteral("Farbe");
    if (const std::optional<QString> answer = TakeAnswer(title)) {
        if (IsCancel(*answer)) return false;
        // The answer is a colour number in the script's 0x00BBGGRR form, so "$0000FF" is red.
        const std::optional<std::int32_t> color = DialogColorNumber(*answer);
        if (!color)
            throw EScriptError(
                ScriptUi::ScriptText(QStringLiteral("The answer \"%1\" is no colour (a number 0 to $FFFFFF)")
                                         .arg(answer->trimmed())));
        FColor = *color;
        return true;
    }

    auto* dialog = new QColorDialog(TScriptControl::QtColor(FColor), DialogParent());
    dialog->setOption(QColorDialog::DontUseNativeDialog, true);
    dialog->setWindowTitle(title);
    // FCustomColors holds entries named ColorA to ColorP whose values are hex digits without a
    // "$". Empty or unparsable entries leave Qt's custom colour slot at its current value; these
    // slots are static members of QColorDialog.
    for (int k = 0; k < kDialogCustomColors; ++k) {
        const QString value =
            ScriptUi::QtText(FCustomColors->Value(ScriptUi::ScriptText(DialogCustomColorName(k))));
        if (value.isEmpty()) continue;
        if (const std::optional<std::int32_t> color = DialogColorNumber(QLatin1Char('$') + value))
            QColorDialog::setCustomColor(k, TScriptControl::QtColor(*color));
    }
    return RunModal(dialog, [this, dialog] {
        FColor = TScriptControl::ScriptColor(dialog->selectedColor());
        // As the Pascal dialog does: all sixteen come back.
        for (int k = 0; k < kDialogCustomColors; ++k) {
            // Each colour is written back as six upper-case hex digits, so 255 becomes "0000FF",
            // which the next Execute reads with the "$" prefix added.
            const std::int32_t color = TScriptControl::ScriptColor(QColorDialog::customColor(k));
            FCustomColors->SetValue(
                ScriptUi::ScriptText(DialogCustomColorName(k)),
                ScriptUi::ScriptText(QStringLiteral("%1").arg(color, 6, 16, QLatin1Char('0')).toUpper()));
        }
    });
}

// --- TScriptFontDialog ---

TScriptFontDialog::TScriptFontDialog() : TScriptDialog("TFONTDIALOG") {
    // At first the program's font (a new QFont is the application's), in
    // points.
    if (FFont.Font.pointSize() <= 0) FFont.Font.setPointSize(8);
}

void TScriptFontDialog::SetDevice(std::int32_t device) {
    // Only the values 0, 1 and 2 are accepted.
    if (device < 0 || device > 2) throw EScriptError("Invalid property value");
    FDevice = device;
}

void TScriptFontDialog::SetMinFontSize(std::int32_t size) {
    // A size of 0 means no limit, because Choose applies a bound only when it is above zero.
    if (size < 0) throw EScriptError("Invalid property value");
    FMinSize = size;
}

void TScriptFontDialog::SetMaxFontSize(std::int32_t size) {
    if (size < 0) throw EScriptError("Invalid property value");
    FMaxSize = size;
}

// The point size is clamped into the set bounds. Size 6 with a minimum of 8 becomes 8, and a
// maximum of 0 sets no upper bound. A font with no point size (pointSize below 1) keeps it when no
// minimum raises it above zero.
void TScriptFontDialog::Choose(TScriptFontSpec font) {
    int size = font.Font.pointSize();
    if (FMinSize > 0) size = std::max(size, FMinSize);
    if (FMaxSize > 0) size = std::min(size, FMaxSize);
    if (size > 0) font.Font.setPointSize(size);
    FFont = std::move(font);
}

bool TScriptFontDialog::Execute() {
    const QString title = QStringLiteral("Schriftart");
    if (const std::optional<QString> answer = TakeAnswer(title)) {
        if (IsCancel(*answer)) return false;
        // The trimmed answer is parsed as font text, with the current font passed to Parse as the
        // second argument.
        Choose(TScriptFontSpec::Parse(ScriptUi::ScriptText(answer->trimmed()), FFont));
        return true;
    }

    auto* dialog = new QFontDialog(FFont.Font, DialogParent());
    dialog->setOption(QFontDialog::DontUseNativeDialog, true);
    dialog->setWindowTitle(title);
    return RunModal(dialog, [this, dialog] {
        // Starts from a copy of FFont, so only Font is replaced and the spec's other fields keep
        // their current values.
        TScriptFontSpec chosen = FFont;
        chosen.Font = dialog->selectedFont();
        Choose(std::move(chosen));
    });
}
