#include "metafile/EmfReader.h"

#include "metafile/EmfRecords.h"
#include "metafile/MetafileText.h"

namespace Emf {
namespace {

constexpr std::uint32_t kMinHeaderSize = 88;

} // namespace

double THeader::PixelsPerMMX() const {
    if (MicrometersX > 0 && DeviceCx > 0) return DeviceCx * 1000.0 / MicrometersX;
    if (MillimetersCx > 0 && DeviceCx > 0) return static_cast<double>(DeviceCx) / MillimetersCx;
    return 96.0 / 25.4;
}

double THeader::PixelsPerMMY() const {
    if (MicrometersY > 0 && DeviceCy > 0) return DeviceCy * 1000.0 / MicrometersY;
    if (MillimetersCy > 0 && DeviceCy > 0) return static_cast<double>(DeviceCy) / MillimetersCy;
    return 96.0 / 25.4;
}

bool ParseHeader(std::span<const std::uint8_t> bytes, THeader& header, QString* error) {
    const TByteView view(bytes);
    auto fail = [&](const QString& message) {
        if (error) *error = message;
        return false;
    };
    if (!view.Has(0, kMinHeaderSize))
        return fail(MetafileTr("Die Datei ist zu kurz für einen Metafile-Kopf."));
    if (view.U32(0) != EMR_HEADER) return fail(MetafileTr("Die Datei beginnt nicht mit einem EMF-Kopf."));
    const std::uint32_t size = view.U32(4);
    if (view.U32(40) != kSignature) return fail(MetafileTr("Die EMF-Kennung fehlt im Kopf."));
    if (size < kMinHeaderSize || size % 4 != 0 || !view.Has(0, size))
        return fail(MetafileTr("Die Länge des EMF-Kopfs (%1 Bytes) ist ungültig.").arg(size));
    auto rect = [&](std::uint64_t at) {
        return TRect32{view.I32(at), view.I32(at + 4), view.I32(at + 8), view.I32(at + 12)};
    };
    header = THeader{};
    header.Bounds = rect(8);
    header.Frame = rect(24);
    header.Bytes = view.U32(48);
    header.Records = view.U32(52);
    header.Handles = view.U16(56);
    const std::uint32_t descriptionChars = view.U32(60);
    const std::uint32_t descriptionOffset = view.U32(64);
    header.DeviceCx = view.I32(72);
    header.DeviceCy = view.I32(76);
    header.MillimetersCx = view.I32(80);
    header.MillimetersCy = view.I32(84);
    if (size >= 108) {
        header.MicrometersX = view.U32(100);
        header.MicrometersY = view.U32(104);
    }
    if (descriptionChars > 0 && descriptionOffset >= kMinHeaderSize &&
        view.Has(descriptionOffset, static_cast<std::uint64_t>(descriptionChars) * 2) &&
        static_cast<std::uint64_t>(descriptionOffset) + static_cast<std::uint64_t>(descriptionChars) * 2 <= size) {
        QString text;
        text.reserve(static_cast<qsizetype>(descriptionChars));
        for (std::uint32_t i = 0; i < descriptionChars; ++i)
            text.append(QChar(view.U16(descriptionOffset + 2 * static_cast<std::uint64_t>(i))));
        // Two NUL-terminated parts: the program and the picture's name.
        while (text.endsWith(QChar(0))) text.chop(1);
        text.replace(QChar(0), QLatin1Char('\n'));
        header.Description = text;
    }
    return true;
}

TRecordReader::TRecordReader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

bool TRecordReader::Fail(const QString& message) {
    FError = message;
    FDone = true;
    return false;
}

bool TRecordReader::Next(TRecord& record) {
    if (FDone) return false;
    const TByteView view(FBytes);
    if (FPosition >= FBytes.size()) {
        FDone = true;
        if (!FSawEof) FError = MetafileTr("Die Datei endet vor dem Ende-Datensatz (nach %1 Datensätzen).").arg(FIndex);
        return false;
    }
    if (!view.Has(FPosition, 8))
        return Fail(MetafileTr("Datensatz %1 ist abgeschnitten: weniger als 8 Bytes übrig.").arg(FIndex + 1));
    const std::uint32_t type = view.U32(FPosition);
    const std::uint32_t size = view.U32(FPosition + 4);
    if (size < 8 || size % 4 != 0)
        return Fail(MetafileTr("Datensatz %1 (%2) hat die ungültige Länge %3.")
                        .arg(FIndex + 1)
                        .arg(RecordTypeName(type))
                        .arg(size));
    if (!view.Has(FPosition, size))
        return Fail(MetafileTr("Datensatz %1 (%2) ist abgeschnitten: %3 Bytes angegeben, %4 vorhanden.")
                        .arg(FIndex + 1)
                        .arg(RecordTypeName(type))
                        .arg(size)
                        .arg(FBytes.size() - FPosition));
    if (FIndex == 0 && type != EMR_HEADER) return Fail(MetafileTr("Der erste Datensatz ist kein EMF-Kopf."));
    if (FIndex > 0 && type == EMR_HEADER) return Fail(MetafileTr("Datensatz %1 ist ein zweiter EMF-Kopf.").arg(FIndex + 1));
    record.Type = type;
    record.Size = size;
    record.Offset = FPosition;
    record.Index = FIndex;
    record.Bytes = TByteView(FBytes.subspan(FPosition, size));
    FPosition += size;
    ++FIndex;
    if (type == EMR_EOF) {
        FSawEof = true;
        FDone = true;
    }
    return true;
}

QString CheckRecords(std::span<const std::uint8_t> bytes) {
    TRecordReader reader(bytes);
    TRecord record;
    while (reader.Next(record)) {
    }
    return reader.Error();
}

QString RecordTypeName(std::uint32_t type) {
    static const char* const names[] = {
        nullptr, "EMR_HEADER", "EMR_POLYBEZIER", "EMR_POLYGON", "EMR_POLYLINE", "EMR_POLYBEZIERTO",
        "EMR_POLYLINETO", "EMR_POLYPOLYLINE", "EMR_POLYPOLYGON", "EMR_SETWINDOWEXTEX", "EMR_SETWINDOWORGEX",
        "EMR_SETVIEWPORTEXTEX", "EMR_SETVIEWPORTORGEX", "EMR_SETBRUSHORGEX", "EMR_EOF", "EMR_SETPIXELV",
        "EMR_SETMAPPERFLAGS", "EMR_SETMAPMODE", "EMR_SETBKMODE", "EMR_SETPOLYFILLMODE", "EMR_SETROP2",
        "EMR_SETSTRETCHBLTMODE", "EMR_SETTEXTALIGN", "EMR_SETCOLORADJUSTMENT", "EMR_SETTEXTCOLOR",
        "EMR_SETBKCOLOR", "EMR_OFFSETCLIPRGN", "EMR_MOVETOEX", "EMR_SETMETARGN", "EMR_EXCLUDECLIPRECT",
        "EMR_INTERSECTCLIPRECT", "EMR_SCALEVIEWPORTEXTEX", "EMR_SCALEWINDOWEXTEX", "EMR_SAVEDC", "EMR_RESTOREDC",
        "EMR_SETWORLDTRANSFORM", "EMR_MODIFYWORLDTRANSFORM", "EMR_SELECTOBJECT", "EMR_CREATEPEN",
        "EMR_CREATEBRUSHINDIRECT", "EMR_DELETEOBJECT", "EMR_ANGLEARC", "EMR_ELLIPSE", "EMR_RECTANGLE",
        "EMR_ROUNDRECT", "EMR_ARC", "EMR_CHORD", "EMR_PIE", "EMR_SELECTPALETTE", "EMR_CREATEPALETTE",
        "EMR_SETPALETTEENTRIES", "EMR_RESIZEPALETTE", "EMR_REALIZEPALETTE", "EMR_EXTFLOODFILL", "EMR_LINETO",
        "EMR_ARCTO", "EMR_POLYDRAW", "EMR_SETARCDIRECTION", "EMR_SETMITERLIMIT", "EMR_BEGINPATH", "EMR_ENDPATH",
        "EMR_CLOSEFIGURE", "EMR_FILLPATH", "EMR_STROKEANDFILLPATH", "EMR_STROKEPATH", "EMR_FLATTENPATH",
        "EMR_WIDENPATH", "EMR_SELECTCLIPPATH", "EMR_ABORTPATH", nullptr, "EMR_GDICOMMENT", "EMR_FILLRGN",
        "EMR_FRAMERGN", "EMR_INVERTRGN", "EMR_PAINTRGN", "EMR_EXTSELECTCLIPRGN", "EMR_BITBLT", "EMR_STRETCHBLT",
        "EMR_MASKBLT", "EMR_PLGBLT", "EMR_SETDIBITSTODEVICE", "EMR_STRETCHDIBITS", "EMR_EXTCREATEFONTINDIRECTW",
        "EMR_EXTTEXTOUTA", "EMR_EXTTEXTOUTW", "EMR_POLYBEZIER16", "EMR_POLYGON16", "EMR_POLYLINE16",
        "EMR_POLYBEZIERTO16", "EMR_POLYLINETO16", "EMR_POLYPOLYLINE16", "EMR_POLYPOLYGON16", "EMR_POLYDRAW16",
        "EMR_CREATEMONOBRUSH", "EMR_CREATEDIBPATTERNBRUSHPT", "EMR_EXTCREATEPEN", "EMR_POLYTEXTOUTA",
        "EMR_POLYTEXTOUTW"};
    if (type < std::size(names) && names[type]) return QString::fromLatin1(names[type]);
    if (type == EMR_ALPHABLEND) return QStringLiteral("EMR_ALPHABLEND");
    return QStringLiteral("Typ %1").arg(type);
}

} // namespace Emf
