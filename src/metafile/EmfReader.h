#pragma once
// Bounded reading of enhanced-metafile bytes: the header and the records one
// by one. Every record size is checked against the bytes left before the
// record is handed out; a damaged file stops at the last sound record with a
// message that names the problem.

#include "metafile/ByteIO.h"
#include "metafile/EmfBuilder.h"

#include <QString>
#include <cstdint>
#include <span>

namespace Emf {

struct THeader {
    TRect32 Bounds;
    TRect32 Frame;
    std::uint32_t Bytes = 0;
    std::uint32_t Records = 0;
    std::uint16_t Handles = 0;
    std::int32_t DeviceCx = 0, DeviceCy = 0;
    std::int32_t MillimetersCx = 0, MillimetersCy = 0;
    std::uint32_t MicrometersX = 0, MicrometersY = 0;
    QString Description;

    // Reference-device pixels per millimetre, from the micrometre fields
    // when present; 96 dots per inch when the header gives no sane value.
    double PixelsPerMMX() const;
    double PixelsPerMMY() const;
};

// False with a message when the bytes do not start with a sound header.
bool ParseHeader(std::span<const std::uint8_t> bytes, THeader& header, QString* error);

// One record: its type, its size and all of its bytes (type and size included,
// so offsets inside it are those the format documents).
struct TRecord {
    std::uint32_t Type = 0;
    std::uint32_t Size = 0;
    std::size_t Offset = 0;
    std::size_t Index = 0;
    TByteView Bytes;
};

class TRecordReader {
public:
    explicit TRecordReader(std::span<const std::uint8_t> bytes);

    // The next record, or false at the end-of-file record's end, at the end
    // of the bytes or at damage (then Error() says what).
    bool Next(TRecord& record);
    const QString& Error() const { return FError; }
    bool SawEndOfFile() const { return FSawEof; }

private:
    bool Fail(const QString& message);

    std::span<const std::uint8_t> FBytes;
    std::size_t FPosition = 0;
    std::size_t FIndex = 0;
    bool FDone = false;
    bool FSawEof = false;
    QString FError;
};

// Walks every record and reports the first damage; empty when the records are sound.
QString CheckRecords(std::span<const std::uint8_t> bytes);

// Name of a record type, as Microsoft's documentation spells it ("EMR_LINETO").
QString RecordTypeName(std::uint32_t type);

} // namespace Emf
