// Saving and loading a drawing with its ".pin" sidecar: both files are built
// in memory first and committed through temporary files, and a load replaces
// the drawing only once the file has turned out to be one.

#include "document/DrawingFile.h"
#include "document/DrawingDocument.h"
#include "platform/UiServices.h"

#include <future>
#include <optional>
#include <QFile>

namespace {

const QString kDrawingCaption = QStringLiteral("Zeichnung");

} // namespace

namespace {

enum class TWriteResult { Written, DrawingFailed, SidecarFailed };

// Both files through temporary files: the drawing first, then its sidecar
// (an old sidecar is removed where the drawing has none, or where the new
// one fails, since it would give the figures wrong attributes).
TWriteResult WriteDrawingFiles(TDrawingDocument& drawing, const QString& fileName, QString& error) {
    DrawingFile::TEncodedDrawing encoded = DrawingFile::Encode(drawing);
    TMemoryStream stream(std::move(encoded.Bytes));
    const QString pinName = DrawingFile::PinFileName(fileName);
    try {
        stream.SaveToFile(fileName);
    } catch (const EStreamError& e) {
        error = e.Message();
        return TWriteResult::DrawingFailed;
    }
    if (encoded.Pin.IsEmpty()) {
        QFile::remove(pinName);
        return TWriteResult::Written;
    }
    QString pinError;
    if (!encoded.Pin.Save(pinName, &pinError)) {
        QFile::remove(pinName);
        error = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(pinName, pinError);
        return TWriteResult::SidecarFailed;
    }
    return TWriteResult::Written;
}

} // namespace

bool TDrawingDocument::SaveToFile(const QString& fileName) {
    QString error;
    switch (WriteDrawingFiles(*this, fileName, error)) {
    case TWriteResult::DrawingFailed:
        UiServices().MessageBox(error, kDrawingCaption, TMessageKind::Error);
        return false;
    case TWriteResult::SidecarFailed:
        UiServices().MessageBox(error, kDrawingCaption, TMessageKind::Error);
        FileName = fileName;
        return false;
    case TWriteResult::Written:
        break;
    }
    FileName = fileName;
    SetUpdated(false);
    ClearUndoList();
    return true;
}

bool TDrawingDocument::WriteCopyTo(const QString& fileName, QString& error) {
    return WriteDrawingFiles(*this, fileName, error) == TWriteResult::Written;
}

bool TDrawingDocument::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        UiServices().MessageBox(
            QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2").arg(fileName, file.errorString()),
            kDrawingCaption, TMessageKind::Error);
        return false;
    }
    // The sidecar is read on a second thread while the drawing file is read.
    std::future<TIniFile> pinReader =
        std::async(std::launch::async, [pinName = DrawingFile::PinFileName(fileName)] { return TIniFile::Load(pinName); });
    const QByteArray content = file.readAll();
    file.close();
    const std::vector<std::uint8_t> bytes(content.begin(), content.end());
    std::optional<TIniFile> pin;
    const auto pinProvider = [&]() -> const TIniFile& {
        if (!pin) pin = pinReader.get();
        return *pin;
    };
    switch (DrawingFile::DecodeWithPinProvider(*this, bytes, pinProvider)) {
    case DrawingFile::TLoadResult::NotADrawing:
        UiServices().MessageBox(QStringLiteral("kein gültiges Stream Format"), QString(), TMessageKind::Information);
        return false;
    case DrawingFile::TLoadResult::Damaged:
        FileName.clear();
        ClearUndoList();
        SetUpdated(true);
        UiServices().MessageBox(
            QStringLiteral("Die Datei \"%1\" ist beschädigt; es wurde nur gelesen, was lesbar war.").arg(fileName),
            kDrawingCaption, TMessageKind::Warning);
        Refresh();
        return true;
    case DrawingFile::TLoadResult::Loaded:
        break;
    }
    FileName = fileName;
    ClearUndoList();
    SetUpdated(false);
    Refresh();
    return true;
}
