// The file commands: new, open, save, save as, exit, export and import, with
// the question about unsaved changes and the names of unnamed drawings.
#include "document/Vexal.h"

#include "document/ExportChoice.h"

#include "platform/UiServices.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>
#include <exception>

namespace {

const QString kProgramCaption = QStringLiteral("quellin");
const QString kErrorCaption = QStringLiteral("Fehler");
const QString kUntitledPrefix = QStringLiteral("Zeichnung");
const QString kDrawingFilter = QStringLiteral("Zeichnungen (*.qld);;Alle Dateien (*)");
// Larger files are refused before they are read into memory.
constexpr qint64 kMaxDrawingSize = 1024LL * 1024 * 1024;

// The first format stands for a dialog that cannot tell the chosen filter.
const std::array<TExportFormat, 3>& ExportFormats() {
    static const std::array<TExportFormat, 3> formats{{
        {QStringLiteral("Windows Meta File (*.wmf *.WMF)"), QStringLiteral("wmf"), TExportKind::Metafile},
        {QStringLiteral("Windows Bitmap (*.bmp *.BMP)"), QStringLiteral("bmp"), TExportKind::Bitmap},
        {QStringLiteral("Autocad Exchange Format (*.dxf *.DXF)"), QStringLiteral("dxf"), TExportKind::Dxf},
    }};
    return formats;
}

const QString kImportFilter =
    QStringLiteral("AutoCad DXF12 File (*.dxf *.DXF);;Metafile (*.emf *.wmf *.EMF *.WMF)");

void ShowError(const QString& text, const QString& caption = kErrorCaption) {
    UiServices().MessageBox(text, caption, TMessageKind::Error);
}

QString FolderOf(const QString& name) {
    const QFileInfo info(name);
    return info.path() == QStringLiteral(".") ? QString() : info.absolutePath();
}

} // namespace

int TVexal::NextUntitledNumber() {
    static int counter = 1;
    return counter++;
}

void TVexal::SetActiveFile(const QString& name) {
    if (name.isEmpty() || name.startsWith(kUntitledPrefix)) {
        FileName.clear();
        if (!name.isEmpty()) FUntitledName = name;
    } else {
        FileName = name;
    }
    FileNameChanged();
}

bool TVexal::IsUnNamed() const {
    const QString name = ActiveFile();
    return name.isEmpty() || name.startsWith(kUntitledPrefix);
}

void TVexal::FileNameChanged() {
    if (FOnFileNameChange) FOnFileNameChange(this);
}

QString TVexal::AskDrawingToOpen() {
    const QString current = IsUnNamed() ? QString() : ActiveFile();
    if (OnOpenDrawingDialog) return OnOpenDrawingDialog(this, current);
    return UiServices().OpenFileName(QStringLiteral("Öffnen"), kDrawingFilter, FolderOf(current));
}

QString TVexal::SavePreset() const {
    if (!IsUnNamed()) return QFileInfo(ActiveFile()).absoluteFilePath();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return QDir(folder).filePath(ActiveFile() + QStringLiteral(".qld"));
}

QString TVexal::AskDrawingToSave() {
    QString name = OnSaveDrawingDialog
                       ? OnSaveDrawingDialog(this, ActiveFile())
                       : UiServices().SaveFileName(QStringLiteral("Speichern unter"), kDrawingFilter, SavePreset());
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".qld");
    return name;
}

bool TVexal::AskToSave(bool exiting) {
    if (!Updated()) return true;
    const QString name = QFileInfo(ActiveFile()).fileName();
    const QString question = exiting ? QStringLiteral("Möchten Sie die Änderungen in  %1 vor dem Beenden speichern?")
                                     : QStringLiteral("Möchten Sie die Änderungen in %1 speichern?");
    const TAnswer answer =
        UiServices().Question(question.arg(name), kProgramCaption, TQuestionButtons::YesNoCancel);
    if (answer == TAnswer::Cancel) return false;
    if (answer == TAnswer::No) return true;
    // A cancelled or failed save keeps the drawing.
    return SaveDrawing() && !Updated();
}

bool TVexal::LoadDrawingFile(const QString& fileName) {
    const QFileInfo info(fileName);
    QString error;
    if (!info.exists() || !info.isFile())
        error = QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(fileName);
    else if (info.size() > kMaxDrawingSize)
        error = QStringLiteral("Die Datei \"%1\" ist zu groß.").arg(fileName);
    if (!error.isEmpty()) {
        ShowError(error);
        return false;
    }
    CancelActions();
    // The document reports a file that is no drawing (and keeps its own) and
    // a damaged one (what was readable is loaded, unnamed and modified).
    bool loaded = false;
    try {
        loaded = LoadFromFile(fileName);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                      .arg(fileName, QString::fromUtf8(e.what())));
        return false;
    }
    if (loaded) FileNameChanged();
    return loaded;
}

bool TVexal::SaveDrawingFile(const QString& fileName) {
    const QString name = FileName;
    const bool updated = Updated();
    bool saved = false;
    try {
        saved = SaveToFile(fileName);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                      .arg(fileName, QString::fromUtf8(e.what())));
        saved = false;
    }
    if (!saved) {
        // A half-finished save (the drawing written, its sidecar not) must
        // neither rename the drawing nor mark it saved.
        FileName = name;
        SetUpdated(updated);
        return false;
    }
    if (name != FileName) FileNameChanged();
    return true;
}

bool TVexal::NewDrawing() {
    if (!AskToSave(false)) return false;
    CancelActions();
    Clear(0, false);
    DeleteAllUserLayers();
    SetCustomStream(0, nullptr);
    ClearGuides();
    ClearUndoList();
    FileName.clear();
    FUntitledName = kUntitledPrefix + QString::number(NextUntitledNumber());
    FileNameChanged();
    SetUpdated(false);
    Refresh();
    return true;
}

bool TVexal::OpenDrawing() {
    if (!AskToSave(false)) return false;
    const QString fileName = AskDrawingToOpen();
    if (fileName.isEmpty()) return false;
    return LoadDrawingFile(fileName);
}

bool TVexal::SaveDrawing() {
    if (IsUnNamed()) return SaveDrawingAs();
    return SaveDrawingFile(ActiveFile());
}

bool TVexal::SaveDrawingAs() {
    const QString fileName = AskDrawingToSave();
    if (fileName.isEmpty()) return false;
    return SaveDrawingFile(fileName);
}

bool TVexal::ExitApplication() {
    if (OnBeforeExit) OnBeforeExit(this);
    if (!AskToSave(true)) return false;
    if (OnExitApplication) OnExitApplication(this);
    return true;
}

bool TVexal::ExportDrawing() {
    const auto target = AskExportTarget(ExportFormats(), IsUnNamed() ? QString() : FolderOf(ActiveFile()));
    return target && ExportToTarget(*this, *target);
}

bool TVexal::OpenDrawingFile(const QString& fileName) {
    if (!AskToSave(false)) return false;
    return LoadDrawingFile(fileName);
}

bool TVexal::ImportDrawing() {
    const QString fileName = UiServices().OpenFileName(QStringLiteral("Import"), kImportFilter, {});
    if (fileName.isEmpty()) return false;
    return ImportFile(fileName);
}

bool TVexal::ImportFile(const QString& fileName) {
    CancelActions();
    if (QFileInfo(fileName).suffix().compare(QStringLiteral("dxf"), Qt::CaseInsensitive) == 0)
        return ImportDXF(fileName, false, false);
    return ImportWMF(ActiveLayer(), fileName, true) != nullptr;
}
