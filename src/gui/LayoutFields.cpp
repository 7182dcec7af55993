// The fields of the layout file: strings, line lists, bitmaps and counts,
// each checked against the bytes that are left.
#include "gui/LayoutRecords.h"

#include "platform/Bmp.h"
#include "platform/Cp1252.h"
#include "platform/Stream.h"

#include <cstring>
#include <string>

namespace LayoutFile {

namespace {

[[noreturn]] void Damaged(const QString& why) {
    throw EReadError(why);
}

QString What(const char* what) {
    return QString::fromUtf8(what);
}

} // namespace

QString ReadString(TStream& stream, const char* what) {
    std::string bytes;
    const std::span<const std::uint8_t> ahead = stream.Ahead();
    if (!ahead.empty()) {
        const void* end = std::memchr(ahead.data(), 0, ahead.size());
        if (!end) Damaged(QStringLiteral("%1: die Zeichenkette endet nicht vor dem Ende der Daten").arg(What(what)));
        const auto length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - ahead.data());
        bytes.assign(reinterpret_cast<const char*>(ahead.data()), length);
        stream.Skip(static_cast<std::int64_t>(length) + 1);
        return Cp1252::Decode(bytes);
    }
    // Streams that do not hold their bytes in memory: byte by byte.
    for (;;) {
        if (stream.AtEnd())
            Damaged(QStringLiteral("%1: die Zeichenkette endet nicht vor dem Ende der Daten").arg(What(what)));
        const std::uint8_t byte = stream.ReadU8();
        if (byte == 0) break;
        bytes.push_back(static_cast<char>(byte));
    }
    return Cp1252::Decode(bytes);
}

void WriteString(TStream& stream, const QString& text) {
    std::string bytes = Cp1252::Encode(text);
    for (char& c : bytes)
        if (c == '\0') c = '?';
    bytes.push_back('\0');
    stream.Write(bytes.data(), bytes.size());
}

QStringList ReadLines(TStream& stream, const char* what) {
    const QString text = ReadString(stream, what);
    if (text.isEmpty()) return {};
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void WriteLines(TStream& stream, const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    WriteString(stream, text);
}

QImage ReadBitmap(TStream& stream, const char* what) {
    // The file header: "BM", then the size of the whole file.
    stream.Require(14, what);
    const std::int64_t start = stream.Position();
    const std::uint8_t b = stream.ReadU8();
    const std::uint8_t m = stream.ReadU8();
    const std::uint32_t size = stream.ReadU32();
    stream.Seek(start);
    if (b != 'B' || m != 'M') Damaged(QStringLiteral("%1: kein Windows-Bitmap").arg(What(what)));
    if (size < kMinBitmapBytes || static_cast<std::int64_t>(size) > stream.Remaining())
        Damaged(QStringLiteral("%1: die Bitmap-Größe %2 passt nicht zu den %3 verbliebenen Bytes")
                    .arg(What(what))
                    .arg(size)
                    .arg(stream.Remaining()));
    const std::vector<std::uint8_t> bytes = stream.ReadBytes(size);
    QString error;
    const QImage image = Bmp::Decode(bytes, &error);
    if (image.isNull()) Damaged(QStringLiteral("%1: das Bild ist nicht lesbar (%2)").arg(What(what), error));
    return GlyphFromFile(image);
}

void WriteBitmap(TStream& stream, const QImage& image) {
    const std::vector<std::uint8_t> bytes = Bmp::Encode(GlyphForFile(image));
    if (bytes.empty())
        throw EWriteError(QStringLiteral("Ein Bild von %1 × %2 Punkten lässt sich nicht als Bitmap speichern")
                              .arg(image.width())
                              .arg(image.height()));
    stream.WriteBytes(bytes);
}

std::int64_t ReadCountI32(TStream& stream, std::int64_t minBytesEach, const char* what) {
    const std::int32_t count = stream.ReadI32();
    CheckCount(stream, count, minBytesEach, what);
    return count;
}

void CheckCount(const TStream& stream, std::int64_t count, std::int64_t minBytesEach, const char* what) {
    if (count < 0) Damaged(QStringLiteral("%1: ungültige Anzahl %2").arg(What(what)).arg(count));
    if (count > stream.Remaining() / minBytesEach)
        Damaged(QStringLiteral("%1: die Anzahl %2 passt nicht zu den %3 verbliebenen Bytes")
                    .arg(What(what))
                    .arg(count)
                    .arg(stream.Remaining()));
}

QImage GlyphForFile(const QImage& glyph) {
    if (glyph.isNull()) return glyph;
    QImage source = glyph.convertToFormat(QImage::Format_ARGB32);
    QImage stored(source.size(), QImage::Format_RGB888);
    const QRgb key = kTransparentKey;
    // The nearest colour that is not the key: one step less blue.
    const QRgb nearKey = key - 1;
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = stored.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            QRgb rgb = qAlpha(in[x]) < 128 ? key : (in[x] & 0xFFFFFF);
            if (qAlpha(in[x]) >= 128 && rgb == key) rgb = nearKey;
            out[3 * x] = static_cast<uchar>(qRed(rgb));
            out[3 * x + 1] = static_cast<uchar>(qGreen(rgb));
            out[3 * x + 2] = static_cast<uchar>(qBlue(rgb));
        }
    }
    return stored;
}

QImage GlyphFromFile(const QImage& stored) {
    QImage glyph = stored.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == kTransparentKey ? 0 : (line[x] | 0xFF000000u);
    }
    return glyph.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace LayoutFile
