#include "metafile/EmfBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Emf {
namespace {

std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void TBoundsAccumulator::Add(const QRect& rect) {
    if (rect.isEmpty()) return;
    if (FEmpty) {
        FLeft = rect.left();
        FTop = rect.top();
        FRight = rect.right();
        FBottom = rect.bottom();
        FEmpty = false;
        return;
    }
    FLeft = std::min<std::int64_t>(FLeft, rect.left());
    FTop = std::min<std::int64_t>(FTop, rect.top());
    FRight = std::max<std::int64_t>(FRight, rect.right());
    FBottom = std::max<std::int64_t>(FBottom, rect.bottom());
}

TRect32 TBoundsAccumulator::Rect() const {
    // An empty picture has the bounds (0, 0, -1, -1).
    if (FEmpty) return {0, 0, -1, -1};
    return {Clamp32(FLeft), Clamp32(FTop), Clamp32(FRight), Clamp32(FBottom)};
}

void SetReferenceDevice(THeaderFields& fields, double dotsPerInch) {
    if (!(dotsPerInch > 0) || !std::isfinite(dotsPerInch)) dotsPerInch = 96.0;
    fields.DeviceCx = 1920;
    fields.DeviceCy = 1440;
    const double umX = fields.DeviceCx * 25400.0 / dotsPerInch;
    const double umY = fields.DeviceCy * 25400.0 / dotsPerInch;
    fields.MicrometersX = static_cast<std::uint32_t>(std::clamp(std::nearbyint(umX), 1.0, 4e9));
    fields.MicrometersY = static_cast<std::uint32_t>(std::clamp(std::nearbyint(umY), 1.0, 4e9));
    fields.MillimetersCx = static_cast<std::int32_t>(std::clamp(std::nearbyint(umX / 1000.0), 1.0, 2e9));
    fields.MillimetersCy = static_cast<std::int32_t>(std::clamp(std::nearbyint(umY / 1000.0), 1.0, 2e9));
}

bool FitsInt16(std::span<const QPoint> points) {
    return std::all_of(points.begin(), points.end(), [](const QPoint& p) {
        return p.x() >= -32768 && p.x() <= 32767 && p.y() >= -32768 && p.y() <= 32767;
    });
}

TRect32 ToRect32(const QRect& rect) { return {rect.left(), rect.top(), rect.right(), rect.bottom()}; }

TEmfBuilder::TEmfBuilder() {
    // Room for the header; Finish() fills it in.
    FOut.Zeros(kHeaderSize);
    FRecords = 1;
}

void TEmfBuilder::Begin(std::uint32_t type) {
    FRecordStart = FOut.Size();
    FOut.U32(type);
    FOut.U32(0);
}

void TEmfBuilder::End() {
    FOut.PadTo4();
    FOut.PatchU32(FRecordStart + 4, static_cast<std::uint32_t>(FOut.Size() - FRecordStart));
    ++FRecords;
}

void TEmfBuilder::Simple(std::uint32_t type) {
    Begin(type);
    End();
}

void TEmfBuilder::U32Record(std::uint32_t type, std::uint32_t value) {
    Begin(type);
    FOut.U32(value);
    End();
}

void TEmfBuilder::PointRecord(std::uint32_t type, std::int32_t x, std::int32_t y) {
    Begin(type);
    FOut.I32(x);
    FOut.I32(y);
    End();
}

void TEmfBuilder::Rect32(const TRect32& rect) {
    FOut.I32(rect.Left);
    FOut.I32(rect.Top);
    FOut.I32(rect.Right);
    FOut.I32(rect.Bottom);
}

void TEmfBuilder::RectRecord(std::uint32_t type, const TRect32& rect) {
    Begin(type);
    Rect32(rect);
    End();
}

void TEmfBuilder::PointList(std::span<const QPoint> points, bool small) {
    for (const QPoint& p : points) {
        if (small) {
            FOut.I16(static_cast<std::int16_t>(p.x()));
            FOut.I16(static_cast<std::int16_t>(p.y()));
        } else {
            FOut.I32(p.x());
            FOut.I32(p.y());
        }
    }
}

void TEmfBuilder::Points(std::uint32_t type32, std::uint32_t type16, const TRect32& bounds,
                         std::span<const QPoint> points) {
    const bool small = FitsInt16(points);
    Begin(small ? type16 : type32);
    Rect32(bounds);
    FOut.U32(static_cast<std::uint32_t>(points.size()));
    PointList(points, small);
    End();
}

void TEmfBuilder::PolyPoints(std::uint32_t type32, std::uint32_t type16, const TRect32& bounds,
                             std::span<const std::uint32_t> counts, std::span<const QPoint> points) {
    const bool small = FitsInt16(points);
    Begin(small ? type16 : type32);
    Rect32(bounds);
    FOut.U32(static_cast<std::uint32_t>(counts.size()));
    FOut.U32(static_cast<std::uint32_t>(points.size()));
    for (const std::uint32_t count : counts) FOut.U32(count);
    PointList(points, small);
    End();
}

void TEmfBuilder::ArcRecord(std::uint32_t type, const TRect32& box, QPoint start, QPoint end) {
    Begin(type);
    Rect32(box);
    FOut.I32(start.x());
    FOut.I32(start.y());
    FOut.I32(end.x());
    FOut.I32(end.y());
    End();
}

std::uint32_t TEmfBuilder::AllocateObject() {
    const auto it = std::find(FObjectUsed.begin(), FObjectUsed.end(), false);
    const auto index = static_cast<std::uint32_t>(it - FObjectUsed.begin());
    if (it == FObjectUsed.end()) FObjectUsed.push_back(true);
    else *it = true;
    FMaxObjects = std::max(FMaxObjects, index + 1);
    return index;
}

void TEmfBuilder::FreeObject(std::uint32_t index) {
    if (index > 0 && index < FObjectUsed.size()) FObjectUsed[index] = false;
}

std::vector<std::uint8_t> TEmfBuilder::Finish(const THeaderFields& fields) {
    Begin(EMR_EOF);
    FOut.U32(0);  // no palette entries
    FOut.U32(16); // where they would start
    FOut.U32(20); // size of this record, repeated at its end
    End();

    // The description follows the header, as two NUL-terminated strings.
    TByteWriter description;
    if (!fields.Description.isEmpty()) {
        description.Utf16(fields.Description);
        description.U16(0);
        description.U16(0);
    }
    std::vector<std::uint8_t> records = FOut.Take();
    const std::size_t descriptionBytes = (description.Size() + 3) / 4 * 4;
    TByteWriter header;
    header.U32(EMR_HEADER);
    header.U32(static_cast<std::uint32_t>(kHeaderSize + descriptionBytes));
    const TRect32 rects[2] = {fields.Bounds, fields.Frame};
    for (const TRect32& r : rects) {
        header.I32(r.Left);
        header.I32(r.Top);
        header.I32(r.Right);
        header.I32(r.Bottom);
    }
    header.U32(kSignature);
    header.U32(kVersion);
    header.U32(static_cast<std::uint32_t>(records.size() + descriptionBytes));
    header.U32(FRecords);
    header.U16(static_cast<std::uint16_t>(std::min<std::uint32_t>(FMaxObjects, 0xFFFF)));
    header.U16(0);
    header.U32(static_cast<std::uint32_t>(description.Size() / 2));
    header.U32(description.Size() == 0 ? 0 : kHeaderSize);
    header.U32(0); // palette entries
    header.I32(fields.DeviceCx);
    header.I32(fields.DeviceCy);
    header.I32(fields.MillimetersCx);
    header.I32(fields.MillimetersCy);
    header.U32(0); // no pixel format
    header.U32(0);
    header.U32(0); // not OpenGL
    header.U32(fields.MicrometersX);
    header.U32(fields.MicrometersY);
    header.Bytes(description.Data());
    header.PadTo4();
    std::vector<std::uint8_t> result = header.Take();
    result.insert(result.end(), records.begin() + kHeaderSize, records.end());
    return result;
}

} // namespace Emf
