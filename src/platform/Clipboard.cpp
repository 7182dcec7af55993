#include "platform/Clipboard.h"

#include "platform/Bmp.h"
#include "platform/Stream.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Image data that makes its PNG and BMP files only when a program asks for
// them: a large selection's picture costs nothing to encode unless pasted.
class TFlavourData : public QMimeData {
public:
    explicit TFlavourData(const QImage& bitmap) : FBitmap(bitmap) {
        if (!FBitmap.isNull()) setImageData(FBitmap);
    }

    QStringList formats() const override {
        QStringList list = QMimeData::formats();
        if (!FBitmap.isNull()) list << kPngMimeType << kBmpMimeType;
        return list;
    }

    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (FBitmap.isNull() || (mimeType != kPngMimeType && mimeType != kBmpMimeType))
            return QMimeData::retrieveData(mimeType, type);
        if (mimeType == kPngMimeType) {
            if (FPng.isEmpty()) {
                QBuffer buffer(&FPng);
                buffer.open(QIODevice::WriteOnly);
                FBitmap.save(&buffer, "PNG");
            }
            return FPng;
        }
        if (FBmp.isEmpty()) {
            const std::vector<std::uint8_t> bytes = Bmp::Encode(FBitmap);
            FBmp =
                QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        }
        return FBmp;
    }

private:
    QImage FBitmap;
    mutable QByteArray FPng;
    mutable QByteArray FBmp;
};

QClipboard* SystemClipboard() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
    return QGuiApplication::clipboard();
}

void Replace(QClipboard* clipboard, QMimeData* data) {
    clipboard->clear();
    clipboard->setMimeData(data); // the clipboard takes ownership
}

} // namespace

const QStringList& EmfMimeTypes() {
    static const QStringList names{
        kEmfMimeType, QStringLiteral("image/x-emf"),
        QStringLiteral("application/x-openoffice-emf;windows_formatname=\"Image EMF\"")};
    return names;
}

const QStringList& WmfMimeTypes() {
    static const QStringList names{
        QStringLiteral("image/wmf"), QStringLiteral("image/x-wmf"),
        QStringLiteral("application/x-openoffice-wmf;windows_formatname=\"Image WMF\"")};
    return names;
}

bool ClipboardAvailable() { return SystemClipboard() != nullptr; }

void StreamToClipboard(TMemoryStream& stream, const QString& mimeType) {
    QClipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr) return;
    const std::vector<std::uint8_t>& bytes = stream.Data();
    auto* data = new QMimeData;
    data->setData(mimeType, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                       static_cast<qsizetype>(bytes.size())));
    Replace(clipboard, data);
}

bool ClipboardToStream(TMemoryStream& stream, const QString& mimeType) {
    QClipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr) return false;
    const QMimeData* data = clipboard->mimeData();
    if (data == nullptr || !data->hasFormat(mimeType)) return false;
    const QByteArray bytes = data->data(mimeType);
    stream.Seek(stream.Size());
    stream.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    stream.Seek(0);
    return true;
}

bool ClipboardHasFormat(const QString& mimeType) {
    QClipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr) return false;
    const QMimeData* data = clipboard->mimeData();
    return data != nullptr && data->hasFormat(mimeType);
}

std::optional<QByteArray> ClipboardData(const QStringList& mimeTypes) {
    QClipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr) return std::nullopt;
    const QMimeData* data = clipboard->mimeData();
    if (data == nullptr) return std::nullopt;
    for (const QString& mimeType : mimeTypes)
        if (data->hasFormat(mimeType)) return data->data(mimeType);
    return std::nullopt;
}

void FlavoursToClipboard(const TClipboardFlavours& flavours) {
    QClipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr) return;
    auto* data = new TFlavourData(flavours.Bitmap);
    if (!flavours.Figures.isEmpty()) data->setData(kFigureMimeType, flavours.Figures);
    if (!flavours.Emf.isEmpty())
        for (const QString& name : EmfMimeTypes())
            data->setData(name, flavours.Emf);
    Replace(clipboard, data);
}
