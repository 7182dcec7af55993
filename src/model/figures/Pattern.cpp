/*
 * Reads, writes and compares pen patterns: a motif of a given length and gap, described by a
 * TVector of segments and closed objects. Read looks for the format marker. Without it, Read
 * rewinds and uses the older layout, where sizes and coordinates are stored in tenths and the
 * motif is either an old vector or a whole stored figure whose outline becomes objects. Each count
 * read from a stream is checked against the bytes left before anything is reserved. A per-thread
 * counter limits how deeply figure motifs may nest. BuiltInPatterns supplies the default set.
 */
#include "model/figures/Pattern.h"

#include "model/figures/DrawObjects.h"
#include "model/figures/UnknownFigure.h"
#include "model/io/TaggedStream.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Write puts this first. Read takes any other first four bytes as the start of an older record, so
// an older record whose first four bytes read as 100 would be taken for the new layout.
constexpr std::int32_t kFormatMarker = 100;
// Smallest stored sizes, to check announced counts against the bytes left.
constexpr std::int64_t kMinSegmentBytes = 1 + 2 * 8;
// An object needs at least its kind byte and its 32-bit point count.
constexpr std::int64_t kMinObjectBytes = 1 + 4;
constexpr std::int64_t kPointBytes = 2 * 8;
// An old segment needs at least its kind byte and an end point of two 32-bit tenths.
constexpr std::int64_t kMinOldSegmentBytes = 1 + 2 * 4;
// Values of the form byte that follows Gap and Length in an older record.
constexpr std::uint8_t kOldVectorForm = 1;
constexpr std::uint8_t kFigureForm = 2;
// Used when an older figure motif gives no length and its width is zero or not finite.
constexpr double kDefaultFigureLength = 10.0;
// An older pattern's figure may be a polyline with an older pattern of its
// own, and so on: a damaged file could nest them until the stack runs out.
constexpr int kMaxFigureNesting = 8;
// Per thread, so reads running at the same time on different threads each count their own depth.
thread_local int figureNesting = 0;

class TFigureNestingGuard {
public:
    // If the constructor throws at the limit, no destructor runs, so the counter is raised and
    // lowered only for guards that were fully built.
    TFigureNestingGuard();
    ~TFigureNestingGuard() { --figureNesting; }
    TFigureNestingGuard(const TFigureNestingGuard&) = delete;
    TFigureNestingGuard& operator=(const TFigureNestingGuard&) = delete;
};

EReadError PatternError(const QString& what) {
    return EReadError(QStringLiteral("Beschädigtes Stiftmuster: %1").arg(what));
}

// Raises unless `count` records of at least `size` bytes each can follow.
void RequireCount(const TStream& stream, std::int32_t count, std::int64_t size, const QString& what) {
    // The product is taken in 64 bits, so even a count near the 32-bit maximum cannot overflow.
    // For example, 1000 segments of at least 17 bytes need 17000 bytes, and with 500 bytes left
    // this throws before any memory is reserved.
    if (count < 0)
        throw PatternError(QStringLiteral("negative Anzahl %1 (%2)").arg(what).arg(count));
    if (static_cast<std::int64_t>(count) * size > stream.Remaining())
        throw PatternError(QStringLiteral("%1 %2 angekündigt, aber nur %3 Bytes vorhanden")
                               .arg(count)
                               .arg(what)
                               .arg(stream.Remaining()));
}

TDoublePoint ReadPoint(TStream& stream) {
    const double x = stream.ReadDouble();
    const double y = stream.ReadDouble();
    return DoublePoint(x, y);
}

void WritePoint(TStream& stream, const TDoublePoint& p) {
    stream.WriteDouble(p.X);
    stream.WriteDouble(p.Y);
}

TDoublePoint ReadOldPoint(TStream& stream) {
    // A stored 25 reads as 2.5.
    const double x = stream.ReadI32() / 10.0;
    const double y = stream.ReadI32() / 10.0;
    return DoublePoint(x, y);
}

// The old vector: offset and coordinates as integer tenths, no objects.
void ReadOldVector(TStream& stream, TVector& vector) {
    vector.Offset = stream.ReadI32() / 10.0;
    const std::int32_t count = stream.ReadI32();
    RequireCount(stream, count, kMinOldSegmentBytes, QStringLiteral("alte Segmente"));
    vector.Segments.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        TVectorSegment segment;
        // Only Bezier segments carry two controls; a segment of any other kind byte reads just its
        // end point.
        segment.Kind = stream.ReadU8();
        segment.EndPoint = ReadOldPoint(stream);
        if (segment.Kind == TVectorSegment::Bezier) {
            segment.Control1 = ReadOldPoint(stream);
            segment.Control2 = ReadOldPoint(stream);
        }
        vector.Segments.push_back(segment);
    }
}

TFigureNestingGuard::TFigureNestingGuard() {
    if (figureNesting >= kMaxFigureNesting)
        throw PatternError(QStringLiteral("zu tief verschachtelte Musterfiguren"));
    ++figureNesting;
}

// A figure record whose outline becomes the motif's objects.
void ReadFigureVector(TStream& stream, TPattern& pattern) {
    // The guard stays alive while the figure is read, because reading a figure can reach
    // TPattern::Read again through a polyline's own pattern.
    const TFigureNestingGuard guard;
    std::unique_ptr<TFigure> figure = TFigure::CreateFromStream(stream, nullptr, nullptr, false);
    // A record the factory could not place as a known figure gives no outline, so it is refused.
    if (!figure || dynamic_cast<const TUnknownFigure*>(figure.get()))
        throw PatternError(QStringLiteral("unbekannte Figur als Muster"));
    double maxX, maxY, minX, minY;
    figure->GetBounds(maxX, maxY, minX, minY);
    // The outlines are taken relative to the corner named by the figure's zero flags: the right
    // edge when FHorzZero is set, otherwise the left, and maxY only when FVertZero is 1.
    const TDoublePoint origin = DoublePoint(figure->FHorzZero != 0 ? maxX : minX,
                                            figure->FVertZero == 1 ? maxY : minY);
    std::vector<TVectorObject> outlines;
    figure->CollectVectors(outlines, origin);
    // Outlines with no points are dropped.
    for (TVectorObject& outline : outlines)
        if (!outline.Points.empty()) pattern.Vector->AddObject(std::move(outline));
    // The figure's width is used only when the record gave a length of 0. For example, bounds from
    // x = 2 to x = 7 give a length of 5.
    if (pattern.Length == 0) {
        const double width = maxX - minX;
        pattern.Length = width != 0 && std::isfinite(width) ? width : kDefaultFigureLength;
    }
}

std::unique_ptr<TPattern> ReadOldPattern(TStream& stream) {
    auto pattern = std::make_unique<TPattern>();
    // In the older layout Gap and Length are doubles in tenths, and the 8 bytes between them are
    // read past.
    pattern->Gap = stream.ReadDouble() / 10.0;
    stream.Skip(8);
    pattern->Length = stream.ReadDouble() / 10.0;
    const std::uint8_t form = stream.ReadU8();
    switch (form) {
    case kOldVectorForm:
        ReadOldVector(stream, *pattern->Vector);
        break;
    case kFigureForm:
        ReadFigureVector(stream, *pattern);
        break;
    default:
        throw PatternError(QStringLiteral("unbekannte Form %1").arg(form));
    }
    return pattern;
}
} // namespace

// --- TVector ---

void TVector::AddLine(const TDoublePoint& p) {
    TVectorSegment segment;
    segment.Kind = TVectorSegment::Line;
    segment.EndPoint = p;
    Segments.push_back(segment);
}

void TVector::AddBezier(const TDoublePoint& c1, const TDoublePoint& c2, const TDoublePoint& p) {
    TVectorSegment segment;
    segment.Kind = TVectorSegment::Bezier;
    segment.EndPoint = p;
    segment.Control1 = c1;
    segment.Control2 = c2;
    Segments.push_back(segment);
}

void TVector::AddObject(TVectorObject object) { Objects.push_back(std::move(object)); }

std::unique_ptr<TVector> TVector::Copy() const { return std::make_unique<TVector>(*this); }

void TVector::Write(TStream& stream) const {
    stream.WriteDouble(Offset);
    stream.WriteI32(static_cast<std::int32_t>(Segments.size()));
    for (const TVectorSegment& segment : Segments) {
        stream.WriteU8(segment.Kind);
        WritePoint(stream, segment.EndPoint);
        if (segment.Kind == TVectorSegment::Bezier) {
            WritePoint(stream, segment.Control1);
            WritePoint(stream, segment.Control2);
        }
    }
    stream.WriteI32(static_cast<std::int32_t>(Objects.size()));
    for (const TVectorObject& object : Objects) {
        stream.WriteU8(object.Kind);
        stream.WriteI32(static_cast<std::int32_t>(object.Points.size()));
        for (const TDoublePoint& p : object.Points) WritePoint(stream, p);
    }
}

// Read clears both lists first, so reading into a vector that is already in use replaces its
// content instead of appending to it.
void TVector::Read(TStream& stream) {
    Segments.clear();
    Objects.clear();
    Offset = stream.ReadDouble();
    const std::int32_t segmentCount = stream.ReadI32();
    // Each count is checked before it is reserved, so a damaged count cannot cause a huge
    // allocation.
    RequireCount(stream, segmentCount, kMinSegmentBytes, QStringLiteral("Segmente"));
    Segments.reserve(static_cast<std::size_t>(segmentCount));
    for (std::int32_t i = 0; i < segmentCount; ++i) {
        TVectorSegment segment;
        segment.Kind = stream.ReadU8();
        segment.EndPoint = ReadPoint(stream);
        if (segment.Kind == TVectorSegment::Bezier) {
            segment.Control1 = ReadPoint(stream);
            segment.Control2 = ReadPoint(stream);
        }
        Segments.push_back(segment);
    }
    const std::int32_t objectCount = stream.ReadI32();
    RequireCount(stream, objectCount, kMinObjectBytes, QStringLiteral("Objekte"));
    Objects.reserve(static_cast<std::size_t>(objectCount));
    for (std::int32_t i = 0; i < objectCount; ++i) {
        TVectorObject object;
        object.Kind = stream.ReadU8();
        const std::int32_t pointCount = stream.ReadI32();
        // Each object's point count is checked on its own against the bytes left at that moment.
        RequireCount(stream, pointCount, kPointBytes, QStringLiteral("Punkte"));
        object.Points.reserve(static_cast<std::size_t>(pointCount));
        for (std::int32_t k = 0; k < pointCount; ++k) object.Points.push_back(ReadPoint(stream));
        Objects.push_back(std::move(object));
    }
}

// --- TPattern ---

TPattern::TPattern() : Vector(std::make_unique<TVector>()) {}

TPattern::TPattern(const QString& name, double length, double gap)
    : Name(name), Gap(gap), Length(length), Vector(std::make_unique<TVector>()) {}

std::unique_ptr<TPattern> TPattern::Copy() const {
    auto copy = std::make_unique<TPattern>(Name, Length, Gap);
    // A pattern without a vector is copied with an empty one, so the copy always owns a vector.
    copy->Vector = Vector ? Vector->Copy() : std::make_unique<TVector>();
    return copy;
}

void TPattern::Write(TStream& stream) const {
    stream.WriteI32(kFormatMarker);
    stream.WriteDouble(Gap);
    stream.WriteDouble(Length);
    WriteStr(stream, Name);
    (Vector ? *Vector : TVector{}).Write(stream);
}

std::unique_ptr<TPattern> TPattern::Read(TStream& stream) {
    // The position is kept so the older reader can start again from the first byte.
    const std::int64_t start = stream.Position();
    if (stream.ReadI32() != kFormatMarker) {
        stream.Seek(start);
        return ReadOldPattern(stream);
    }
    auto pattern = std::make_unique<TPattern>();
    pattern->Gap = stream.ReadDouble();
    pattern->Length = stream.ReadDouble();
    pattern->Name = ReadStr(stream);
    pattern->Vector->Read(stream);
    return pattern;
}

bool TPattern::operator==(const TPattern& other) const {
    const TVector empty;
    return Name == other.Name && Gap == other.Gap && Length == other.Length &&
           (Vector ? *Vector : empty) == (other.Vector ? *other.Vector : empty);
}

// --- built-in patterns ---

std::vector<std::unique_ptr<TPattern>> BuiltInPatterns() {
    std::vector<std::unique_ptr<TPattern>> patterns;
    const auto p = [](double x, double y) { return DoublePoint(x, y); };

    // Two straight segments rise to (2, 2) and return to the axis at (4, 0), matching the length
    // of 4.
    auto zigZag = std::make_unique<TPattern>(QStringLiteral("Zig Zag"), 4, 0);
    zigZag->Vector->AddLine(p(2, 2));
    zigZag->Vector->AddLine(p(4, 0));
    patterns.push_back(std::move(zigZag));

    auto flower = std::make_unique<TPattern>(QStringLiteral("Blume"), 3, 0);
    // A single curve whose controls lift it to height 2 and bring it back to the axis at x = 3.
    flower->Vector->AddBezier(p(0, 2), p(3, 2), p(3, 0));
    patterns.push_back(std::move(flower));

    auto sine = std::make_unique<TPattern>(QStringLiteral("Sinus"), 6, 0);
    sine->Vector->AddBezier(p(0, 2), p(3, 2), p(3, 0));
    // A second curve below the axis follows the first, so one repeat over the length of 6 runs up
    // and then down.
    sine->Vector->AddBezier(p(3, -2), p(6, -2), p(6, 0));
    patterns.push_back(std::move(sine));

    auto buttons = std::make_unique<TPattern>(QStringLiteral("Buttons"), 3, 0.5);
    // A circle object whose two stored points are both (1.5, 0), with a gap of 0.5 after each
    // length of 3.
    buttons->Vector->AddObject({TVectorObject::Circle, {p(1.5, 0), p(1.5, 0)}});
    patterns.push_back(std::move(buttons));

    auto rectangle = std::make_unique<TPattern>(QStringLiteral("Rechteck"), 3, 0.5);
    // A 3 by 3 square standing on the axis, repeated with a gap of 0.5.
    rectangle->Vector->AddObject({TVectorObject::Polygon, {p(0, 0), p(3, 0), p(3, 3), p(0, 3)}});
    patterns.push_back(std::move(rectangle));

    auto miniSine = std::make_unique<TPattern>(QStringLiteral("MiniSinus"), 3, 0);
    // Built like "Sinus" at half the length and half the height.
    miniSine->Vector->AddBezier(p(0, 1), p(1.5, 1), p(1.5, 0));
    miniSine->Vector->AddBezier(p(1.5, -1), p(3, -1), p(3, 0));
    patterns.push_back(std::move(miniSine));

    return patterns;
}

