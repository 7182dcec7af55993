#include "metafile/Metafile.h"

#include "metafile/WmfConverter.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Largest metafile file accepted.
constexpr qint64 kMaxFileSize = qint64{1} << 30;

int ToInt(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(std::nearbyint(v), -2147483647.0, 2147483647.0));
}

} // namespace

bool TMetafile::LoadFromBytes(std::vector<std::uint8_t> bytes, QString* error) {
    // An old-style file starts with its type (1 or 2) and the header size 9 in
    // 16-bit words, or with the placeable key: never with the header record's type.
    const bool enhanced = bytes.size() >= 4 && Emf::TByteView(bytes).U32(0) == Emf::EMR_HEADER;
    // A refusal always says why, even where the reader found nothing to name.
    const auto refuse = [error](const QString& reason) {
        if (error)
            *error = reason.isEmpty()
                         ? QCoreApplication::translate("Metafile", "Das Windows-Metafile ist beschädigt.")
                         : reason;
        return false;
    };
    Emf::THeader header;
    QString headerError;
    if (enhanced) {
        if (!Emf::ParseHeader(bytes, header, &headerError)) return refuse(headerError);
        FEmf = std::move(bytes);
        FOriginal.clear();
        FOldStyle = false;
        FWarning.clear();
        FHeader = header;
        return true;
    }
    if (!Wmf::LooksLikeWmf(bytes)) {
        if (error) *error = QCoreApplication::translate("Metafile", "Die Daten sind kein Windows-Metafile.");
        return false;
    }
    std::vector<std::uint8_t> converted;
    QString warning;
    if (!Wmf::ConvertToEmf(bytes, converted, &warning)) return refuse(warning);
    if (!Emf::ParseHeader(converted, header, &headerError)) return refuse(headerError);
    FWarning = warning;
    FEmf = std::move(converted);
    FOriginal = std::move(bytes);
    FOldStyle = true;
    FHeader = header;
    return true;
}

bool TMetafile::LoadFromFile(const QString& fileName, QString* error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QCoreApplication::translate("Metafile", "Die Datei \"%1\" kann nicht geöffnet werden.").arg(fileName);
        return false;
    }
    if (file.size() > kMaxFileSize) {
        if (error) *error = QCoreApplication::translate("Metafile", "Die Datei \"%1\" ist zu groß.").arg(fileName);
        return false;
    }
    const QByteArray data = file.readAll();
    return LoadFromBytes(std::vector<std::uint8_t>(data.begin(), data.end()), error);
}

bool TMetafile::SaveToFile(const QString& fileName, QString* error) const {
    QFile file(fileName);
    const std::vector<std::uint8_t>& bytes = StoredBytes();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size())) {
        if (error)
            *error = QCoreApplication::translate("Metafile", "Die Datei \"%1\" kann nicht geschrieben werden.").arg(fileName);
        return false;
    }
    return true;
}

int TMetafile::MMWidth() const {
    return ToInt(static_cast<double>(FHeader.Frame.Right) - static_cast<double>(FHeader.Frame.Left));
}

int TMetafile::MMHeight() const {
    return ToInt(static_cast<double>(FHeader.Frame.Bottom) - static_cast<double>(FHeader.Frame.Top));
}

int TMetafile::Width() const { return ToInt(MMWidth() * FHeader.PixelsPerMMX() / 100.0); }
int TMetafile::Height() const { return ToInt(MMHeight() * FHeader.PixelsPerMMY() / 100.0); }
