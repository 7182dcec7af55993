#pragma once
// Writes enhanced-metafile records one after the other and finishes the file
// with its header: the recorder and the old-style metafile converter both
// build their records here.

#include "metafile/ByteIO.h"
#include "metafile/EmfRecords.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>
#include <span>
#include <vector>

namespace Emf {

struct TRect32 {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRect32&) const = default;
};

// Bounds with both edges inside, as the record and header bounds are kept;
// Empty() until something is added.
class TBoundsAccumulator {
public:
    void Add(const QRect& rect);
    bool Empty() const { return FEmpty; }
    TRect32 Rect() const;

private:
    bool FEmpty = true;
    std::int64_t FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;
};

struct THeaderFields {
    TRect32 Bounds;         // device units, inclusive
    TRect32 Frame;          // 0.01 mm, inclusive
    std::int32_t DeviceCx = 1920, DeviceCy = 1440;
    std::int32_t MillimetersCx = 508, MillimetersCy = 381;
    std::uint32_t MicrometersX = 508000, MicrometersY = 381000;
    QString Description;
};

// Fills the device fields for a reference device of the given resolution.
void SetReferenceDevice(THeaderFields& fields, double dotsPerInch);

class TEmfBuilder {
public:
    TEmfBuilder();

    // Starts a record; End() writes its size. Records never nest.
    void Begin(std::uint32_t type);
    void End();
    TByteWriter& Out() { return FOut; }

    // Records of a few fixed shapes.
    void Simple(std::uint32_t type);
    void U32Record(std::uint32_t type, std::uint32_t value);
    void PointRecord(std::uint32_t type, std::int32_t x, std::int32_t y);
    void RectRecord(std::uint32_t type, const TRect32& rect);
    // Points with their bounds; the 16-bit form when every coordinate fits.
    void Points(std::uint32_t type32, std::uint32_t type16, const TRect32& bounds, std::span<const QPoint> points);
    void PolyPoints(std::uint32_t type32, std::uint32_t type16, const TRect32& bounds,
                    std::span<const std::uint32_t> counts, std::span<const QPoint> points);
    void ArcRecord(std::uint32_t type, const TRect32& box, QPoint start, QPoint end);
    void Rect32(const TRect32& rect);

    // Object indexes: the lowest free one is handed out; 0 is reserved.
    std::uint32_t AllocateObject();
    void FreeObject(std::uint32_t index);
    // Notes an index the caller chose itself, for the header's object count.
    void NoteObject(std::uint32_t index) { FMaxObjects = std::max(FMaxObjects, index + 1); }

    std::uint32_t RecordCount() const { return FRecords; }
    // Writes the end-of-file record and the header; the builder is spent.
    std::vector<std::uint8_t> Finish(const THeaderFields& fields);

private:
    // The points as 16-bit pairs when small, else as 32-bit pairs.
    void PointList(std::span<const QPoint> points, bool small);

    TByteWriter FOut;
    std::size_t FRecordStart = 0;
    std::uint32_t FRecords = 0;
    std::vector<bool> FObjectUsed{true};
    std::uint32_t FMaxObjects = 1;
};

bool FitsInt16(std::span<const QPoint> points);
TRect32 ToRect32(const QRect& rect);

} // namespace Emf
