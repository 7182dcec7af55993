// Pen patterns: the built-in motifs, the pattern record and its damaged and
// older forms.
#include "support/FakeDocument.h"

#include "model/figures/Circle.h"
#include "model/figures/Ellipse.h"
#include "model/figures/Group.h"
#include "model/figures/Line.h"
#include "model/figures/Pattern.h"
#include "model/figures/Polyline.h"
#include "model/figures/Rectangle.h"
#include "model/figures/Vertex.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Serialises one pattern into a fresh memory stream and returns the written bytes, so tests can
// compare, cut or patch them.
std::vector<std::uint8_t> Write(const TPattern& pattern) {
    TMemoryStream out;
    pattern.Write(out);
    return out.TakeData();
}

// Reads one pattern from the start of the given bytes; a refused record surfaces as EReadError,
// which many tests below expect.
std::unique_ptr<TPattern> Read(const std::vector<std::uint8_t>& bytes) {
    TMemoryStream in(bytes);
    return TPattern::Read(in);
}

// The two control points stay default-constructed, which matters because segments are compared
// whole with ==.
TVectorSegment Line(double x, double y) { return {TVectorSegment::Line, DoublePoint(x, y), {}, {}}; }
// Argument order differs from the stored order: both controls come first here, but the struct
// holds the end point before the controls.
TVectorSegment Bezier(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    return {TVectorSegment::Bezier, DoublePoint(x, y), DoublePoint(c1x, c1y), DoublePoint(c2x, c2y)};
}

// Motifs are checked by index, so adding or reordering a built-in pattern breaks this test even if
// every motif is right.
TEST(BuiltInPatterns, NamesSizesAndMotifsInMenuOrder) {
    const auto patterns = BuiltInPatterns();
    struct TExpected {
        const char* Name;
        double Length, Gap;
        std::vector<TVectorSegment> Segments;
        std::vector<TVectorObject> Objects;
    };
    // Circle objects hold the centre and then the radius as a point (as the group test further
    // down shows), so "Buttons" is a circle of radius 1.5 centred at (1.5, 0) filling length 3.
    const TExpected expected[] = {
        {"Zig Zag", 4, 0, {Line(2, 2), Line(4, 0)}, {}},
        {"Blume", 3, 0, {Bezier(0, 2, 3, 2, 3, 0)}, {}},
        {"Sinus", 6, 0, {Bezier(0, 2, 3, 2, 3, 0), Bezier(3, -2, 6, -2, 6, 0)}, {}},
        {"Buttons", 3, 0.5, {}, {{TVectorObject::Circle, {DoublePoint(1.5, 0), DoublePoint(1.5, 0)}}}},
        {"Rechteck", 3, 0.5, {},
         {{TVectorObject::Polygon, {DoublePoint(0, 0), DoublePoint(3, 0), DoublePoint(3, 3), DoublePoint(0, 3)}}}},
        {"MiniSinus", 3, 0, {Bezier(0, 1, 1.5, 1, 1.5, 0), Bezier(1.5, -1, 3, -1, 3, 0)}, {}},
    };
    // ASSERT rather than EXPECT, so a wrong count stops before the loop indexes past the expected
    // table.
    ASSERT_EQ(patterns.size(), std::size(expected));
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        SCOPED_TRACE(expected[i].Name);
        const TPattern& p = *patterns[i];
        EXPECT_EQ(p.Name, QString::fromUtf8(expected[i].Name));
        EXPECT_EQ(p.Length, expected[i].Length);
        EXPECT_EQ(p.Gap, expected[i].Gap);
        // All six built-ins start at offset zero.
        EXPECT_EQ(p.Vector->Offset, 0);
        EXPECT_EQ(p.Vector->Segments, expected[i].Segments);
        EXPECT_EQ(p.Vector->Objects, expected[i].Objects);
    }
}

// Pins the exact bytes of the first built-in: a leading Int32, gap before length, the name as its
// seven characters plus the literal's terminating zero with no length prefix, the offset, then the
// segment count and segments.
TEST(PatternRecord, LayoutOfTheZigZagRecord) {
    TMemoryStream expected;
    expected.WriteI32(100);
    expected.WriteDouble(0);  // Gap
    expected.WriteDouble(4);  // Length
    expected.Write("Zig Zag", 8);
    expected.WriteDouble(0);  // Offset
    expected.WriteI32(2);
    // Each line segment is a kind byte 0 followed only by its end point as two doubles, with no
    // control points.
    expected.WriteU8(0);
    expected.WriteDouble(2);
    expected.WriteDouble(2);
    expected.WriteU8(0);
    expected.WriteDouble(4);
    expected.WriteDouble(0);
    // An object count of zero ends the record; nothing follows it.
    expected.WriteI32(0);
    EXPECT_EQ(Write(*BuiltInPatterns()[0]), expected.Data());
}

// Each built-in must read back equal, leave the stream exactly at its end, and write again to the
// very same bytes.
TEST(PatternRecord, EveryBuiltInPatternRoundTrips) {
    for (const auto& pattern : BuiltInPatterns()) {
        SCOPED_TRACE(pattern->Name.toStdString());
        const std::vector<std::uint8_t> bytes = Write(*pattern);
        TMemoryStream in(bytes);
        auto read = TPattern::Read(in);
        // Confirms the reader consumes the whole record and stops there, leaving nothing unread.
        EXPECT_TRUE(in.AtEnd());
        EXPECT_TRUE(*read == *pattern);
        EXPECT_EQ(Write(*read), bytes);
    }
}

// Unlike the built-ins, this record mixes segments with objects and has a non-zero offset and gap,
// including an ellipse, a single point and a polyline object with no points at all.
TEST(PatternRecord, PathAndObjectsTogetherWithAnOffset) {
    TPattern p(QStringLiteral("Gemischt"), 5, 1.25);
    p.Vector->Offset = 0.5;
    p.Vector->AddLine(DoublePoint(1, 1));
    p.Vector->AddBezier(DoublePoint(2, 3), DoublePoint(4, 3), DoublePoint(5, 0));
    p.Vector->AddObject({TVectorObject::Ellipse, {DoublePoint(2, 0), DoublePoint(1, 0.5)}});
    p.Vector->AddObject({TVectorObject::Point, {DoublePoint(4, 4)}});
    p.Vector->AddObject({TVectorObject::Polyline, {}});
    auto read = Read(Write(p));
    EXPECT_TRUE(*read == p);
}

// Index 3 is "Buttons", which has one object and no segments; that is what makes the two checks at
// the end meaningful.
TEST(PatternRecord, CopiesAreDeep) {
    const auto patterns = BuiltInPatterns();
    const TPattern* original = patterns[3].get();
    auto copy = original->Copy();
    EXPECT_TRUE(*copy == *original);
    // Different Vector pointers show the copy owns its own vector rather than sharing the
    // original's.
    EXPECT_NE(copy->Vector.get(), original->Vector.get());
    // Changing the copy's circle and adding a segment must leave the original's centre at 1.5 and
    // its segment list empty.
    copy->Vector->Objects[0].Points[0].X = 99;
    copy->Vector->AddLine(DoublePoint(1, 1));
    EXPECT_EQ(original->Vector->Objects[0].Points[0].X, 1.5);
    EXPECT_TRUE(original->Vector->Segments.empty());
}

// Every prefix from zero bytes up to one short of the full record must throw, so every field is
// checked for running out of data, the empty input included.
TEST(PatternRecord, EveryTruncationIsARefusedRecord) {
    for (const auto& pattern : BuiltInPatterns()) {
        SCOPED_TRACE(pattern->Name.toStdString());
        const std::vector<std::uint8_t> bytes = Write(*pattern);
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_THROW(Read(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n))),
                         EReadError);
        }
    }
}

TEST(PatternRecord, ImpossibleCountsAreRefusedWithoutAllocating) {
    // "Buttons": marker, gap, length, name (8 bytes) = 28; offset to 36;
    // segment count at 36, object count at 40, object kind at 44, point count at 45.
    const std::vector<std::uint8_t> bytes = Write(*BuiltInPatterns()[3]);
    // Returns a copy of the record with four bytes at `at` replaced by value; the shared original
    // stays untouched for the next case.
    const auto patched = [&](std::size_t at, std::int32_t value) {
        std::vector<std::uint8_t> b = bytes;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    // "Buttons" already has two points, so writing 2 there must still read back a two-point
    // circle.
    ASSERT_EQ(Read(patched(45, 2))->Vector->Objects[0].Points.size(), 2u); // the offsets are right
    struct TCase {
        std::size_t At;
        std::int32_t Value;
    } const cases[] = {{36, 0x7FFFFFFF}, {36, -1}, {36, 2}, {40, 0x7FFFFFFF}, {40, -5},
                       {40, 2},          {45, 0x7FFFFFFF}, {45, -1}, {45, 3}};
    // Each value is huge, negative or one more than the data actually present at that count's
    // offset; every one must be refused with EReadError.
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.At << " = " << c.Value);
        try {
            Read(patched(c.At, c.Value));
            // Reached only if Read returned instead of throwing.
            ADD_FAILURE() << "accepted";
        } catch (const EReadError& e) {
            // A refusal must carry a message, not an empty string.
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
}

// --- older records ---

// Writes the header of an older record: gap and length in tenths, the form.
void OldHeader(TMemoryStream& s, double gapTenths, double lengthTenths, std::uint8_t form) {
    s.WriteDouble(gapTenths);
    s.WriteDouble(12345); // skipped
    s.WriteDouble(lengthTenths);
    // The form byte picks the body that follows: 1 is a vector in tenths, 2 a stored figure; 3 is
    // refused further down.
    s.WriteU8(form);
}

// Form 1 body: an Int32 offset, an Int32 segment count, then per segment a kind byte and Int32
// coordinates, all in tenths. Gap 5 gives 0.5, length 40 gives 4, offset 20 gives 2.
TEST(OldPatternRecord, FormOneIsAVectorInTenths) {
    TMemoryStream s;
    OldHeader(s, 5, 40, 1);
    s.WriteI32(20); // offset
    s.WriteI32(2);
    s.WriteU8(0);
    s.WriteI32(20);
    s.WriteI32(-20);
    s.WriteU8(1);
    // The Bézier's six ints are read as end point (40, 0), then first control (10, 20), then
    // second control (30, 25); in tenths these give Bezier(1, 2, 3, 2.5, 4, 0).
    for (std::int32_t v : {40, 0, 10, 20, 30, 25}) s.WriteI32(v);
    // Rewinds so Read starts at the header rather than at the end of the written data.
    s.Seek(0);
    auto p = TPattern::Read(s);
    EXPECT_TRUE(s.AtEnd());
    EXPECT_EQ(p->Gap, 0.5);
    EXPECT_EQ(p->Length, 4);
    EXPECT_EQ(p->Vector->Offset, 2);
    EXPECT_EQ(p->Vector->Segments, (std::vector<TVectorSegment>{Line(2, -2), Bezier(1, 2, 3, 2.5, 4, 0)}));
    EXPECT_TRUE(p->Vector->Objects.empty());
}

TEST(OldPatternRecord, StartsWhereTheCallerStands) {
    TMemoryStream s;
    s.WriteI32(7); // something before the record
    TMemoryStream old;
    OldHeader(old, 10, 30, 1);
    old.WriteI32(0);
    old.WriteI32(0);
    s.WriteBytes(old.Data());
    // Seeking past the leading Int32 shows the reader starts at the stream's current position, not
    // at offset zero: gap 10 and length 30 come out as 1 and 3.
    s.Seek(4);
    auto p = TPattern::Read(s);
    EXPECT_EQ(p->Gap, 1);
    EXPECT_EQ(p->Length, 3);
}

// Produces a saved TLine record to serve as a form 2 body; the class is registered first so the
// figure reader can find it by the class name it stores.
std::vector<std::uint8_t> LineRecord(double x1, double y1, double x2, double y2) {
    RegisterFigureClass(TLine::StaticClass());
    auto line = TLine::Create(1, nullptr, true, nullptr, TRowStyle::rsNone, 0, 0, x1, y1, x2, y2);
    TMemoryStream out;
    line->SaveToStream(out);
    return out.TakeData();
}

// Form 2 turns the stored figure into one Line object whose points are taken relative to the
// figure's left/top corner, e.g. (2, 3)–(9.5, 8) becomes (0, 0)–(7.5, 5).
TEST(OldPatternRecord, FormTwoTakesTheFiguresOutlineAndWidth) {
    struct TCase {
        double LengthTenths;
        TDoublePoint A, B;
        double Length;
        TDoublePointArr Outline;
    } const cases[] = {
        // zero length: the width of the stored figure; origin at its left/top corner
        {0, DoublePoint(2, 3), DoublePoint(9.5, 8), 7.5, {DoublePoint(0, 0), DoublePoint(7.5, 5)}},
        {0, DoublePoint(9.5, 8), DoublePoint(2, 3), 7.5, {DoublePoint(7.5, 5), DoublePoint(0, 0)}},
        // a figure without width: 10
        {0, DoublePoint(2, 3), DoublePoint(2, 8), 10, {DoublePoint(0, 0), DoublePoint(0, 5)}},
        // a stored length is kept
        {25, DoublePoint(2, 3), DoublePoint(9.5, 8), 2.5, {DoublePoint(0, 0), DoublePoint(7.5, 5)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.LengthTenths);
        TMemoryStream s;
    OldHeader(s, 0, c.LengthTenths, 2);
        s.WriteBytes(LineRecord(c.A.X, c.A.Y, c.B.X, c.B.Y));
        s.Seek(0);
        auto p = TPattern::Read(s);
        EXPECT_EQ(p->Length, c.Length);
        EXPECT_TRUE(p->Vector->Segments.empty());
        // ASSERT stops before indexing Objects[0] if the figure produced no object.
        ASSERT_EQ(p->Vector->Objects.size(), 1u);
        EXPECT_EQ(p->Vector->Objects[0].Kind, TVectorObject::Line);
        EXPECT_EQ(p->Vector->Objects[0].Points, c.Outline);
    }
}

TEST(OldPatternRecord, DamagedOlderRecordsAreRefused) {
    // an unknown form
    TMemoryStream unknown;
    OldHeader(unknown, 0, 10, 3);
    EXPECT_THROW(TPattern::Read(unknown), EReadError);
    // a figure of a class nobody knows
    TMemoryStream stranger;
    OldHeader(stranger, 0, 10, 2);
    // A form 2 body starts with the figure's class name; a name that was never registered must be
    // refused.
    WriteStr(stranger, QStringLiteral("TNoSuchFigure"));
    WriteStr(stranger, QStringLiteral("x"));
    stranger.Seek(0);
    EXPECT_THROW(TPattern::Read(stranger), EReadError);
    // a huge old segment count
    TMemoryStream huge;
    OldHeader(huge, 0, 10, 1);
    huge.WriteI32(0);
    // 0x40000000 segments follow a zero offset, with no segment data at all.
    huge.WriteI32(0x40000000);
    huge.Seek(0);
    EXPECT_THROW(TPattern::Read(huge), EReadError);
    // every truncation of a form 1 and a form 2 record
    TMemoryStream form1;
    OldHeader(form1, 5, 40, 1);
    form1.WriteI32(0);
    form1.WriteI32(1);
    form1.WriteU8(1);
    for (int i = 0; i < 6; ++i) form1.WriteI32(i);
    TMemoryStream form2;
    OldHeader(form2, 5, 0, 2);
    form2.WriteBytes(LineRecord(0, 0, 1, 1));
    // (The figure record of form 2 is the figure reader's; only its start is checked here.)
    struct TCut {
        std::vector<std::uint8_t> Bytes;
        std::size_t Cuts;
    } const cuts[] = {{form1.Data(), form1.Data().size()}, {form2.Data(), 25 + 6}};
    for (const TCut& cut : cuts) {
        for (std::size_t n = 0; n < cut.Cuts; ++n) {
            SCOPED_TRACE(n);
            EXPECT_THROW(Read(std::vector<std::uint8_t>(cut.Bytes.begin(), cut.Bytes.begin() + static_cast<long>(n))),
                         EReadError);
        }
    }
}

// All seven classes are registered so the group and each member kind can be read back by class
// name.
TEST(OldPatternRecord, FormTwoGroupGivesEveryMembersOutlineFromItsCorner) {
    for (const TFigureClass* cls : {&TFigureGrp::StaticClass(), &TLine::StaticClass(), &TVertex::StaticClass(),
                                    &TPolyline::StaticClass(), &TEllipse::StaticClass(), &TCircle::StaticClass(),
                                    &TRectangle::StaticClass()})
        RegisterFigureClass(*cls);
    // Builds an open or closed polyline through the given points; a closed one comes back as a
    // Polygon object, an open one as a Polyline.
    const auto polyline = [](const TDoublePointArr& points, bool closed) {
        return TPolyline::Create(points, nullptr, true, nullptr, closed, TRowStyle::rsNone, 0, 1, 0, 0, 1);
    };
    // The rectangle spans the group: its corner (100, 50) is the motif's origin.
    auto group = TFigureGrp::Create(nullptr, nullptr);
    group->Add(TLine::Create(1, nullptr, true, nullptr, TRowStyle::rsNone, 0, 0, 102, 52, 110, 55));
    group->Add(TVertex::Create(nullptr, nullptr, true, 105, 55));
    group->Add(polyline({DoublePoint(102, 62), DoublePoint(106, 68), DoublePoint(110, 62)}, false));
    group->Add(polyline({DoublePoint(120, 52), DoublePoint(125, 58), DoublePoint(115, 58)}, true));
    group->Add(TEllipse::Create(nullptr, nullptr, true, DoublePoint(130, 60), 4, 2, 0));
    group->Add(TCircle::Create(nullptr, nullptr, true, DoublePoint(120, 60), 3));
    // This rectangle, (100, 50) to (140, 70), is 40 wide and 20 high; its corner is the origin
    // every member point is measured from.
    group->Add(TRectangle::Create(1, 0, 0, 0, 1, nullptr, true, nullptr, 100, 50, 140, 70));
    TMemoryStream s;
    OldHeader(s, 5, 0, 2);
    group->SaveToStream(s);
    s.Seek(0);
    const auto p = TPattern::Read(s);
    EXPECT_TRUE(s.AtEnd());
    EXPECT_EQ(p->Gap, 0.5);
    EXPECT_EQ(p->Length, 40); // the group's width
    const auto pt = [](double x, double y) { return DoublePoint(x, y); };
    // Each member has (100, 50) subtracted: the line from (102, 52) gives (2, 2), the ellipse
    // centre (130, 60) gives (30, 10) while its radii (4, 2) stay as they were.
    const std::vector<TVectorObject> expected = {
        {TVectorObject::Line, {pt(2, 2), pt(10, 5)}},
        {TVectorObject::Point, {pt(5, 5)}},
        {TVectorObject::Polyline, {pt(2, 12), pt(6, 18), pt(10, 12)}},
        {TVectorObject::Polygon, {pt(20, 2), pt(25, 8), pt(15, 8)}},
        {TVectorObject::Ellipse, {pt(30, 10), pt(4, 2)}},
        {TVectorObject::Circle, {pt(20, 10), pt(3, 0)}},
    };
    // One object more than listed: the rectangle itself, checked separately after the loop.
    ASSERT_EQ(p->Vector->Objects.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p->Vector->Objects[i], expected[i]);
    }
    const TVectorObject& frame = p->Vector->Objects.back();
    EXPECT_EQ(frame.Kind, TVectorObject::Polygon);
    ASSERT_EQ(frame.Points.size(), 4u);
    // The frame's corner order is not pinned; each corner only has to lie on the 40 by 20 box.
    for (const TDoublePoint& corner : frame.Points) {
        EXPECT_TRUE(corner.X == 0 || corner.X == 40);
        EXPECT_TRUE(corner.Y == 0 || corner.Y == 20);
    }
}

// An older record of form 2 whose figure is a polyline with an older
// pattern of form 2 of its own (tag 152), `depth` times over.
std::vector<std::uint8_t> NestedOldPattern(int depth) {
    RegisterFigureClass(TPolyline::StaticClass());
    TMemoryStream innermost;
    // The innermost pattern is the smallest form 1 record: zero offset, zero segments.
    OldHeader(innermost, 0, 40, 1);
    innermost.WriteI32(0);
    innermost.WriteI32(0);
    std::vector<std::uint8_t> pattern = innermost.TakeData();
    const auto line = TPolyline::Create({DoublePoint(0, 0), DoublePoint(4, 1)}, nullptr, true, nullptr, false,
                                        TRowStyle::rsNone, 0, 1, 0, 0, 1);
    for (int level = 0; level < depth; ++level) {
        TMemoryStream outer;
        OldHeader(outer, 0, 40, 2);
        line->SaveToStream(outer);
        TMemoryStream blob(pattern);
        // Puts the previous level's bytes under tag 152 after the polyline's own record, so each
        // level holds one more nested pattern.
        WriteTaggedStream(152, outer, blob);
        pattern = outer.TakeData();
    }
    return pattern;
}

TEST(OldPatternRecord, FiguresNestedInOlderPatternsStopAtADepth) {
    // A few levels read; a damaged file nesting them without end is refused
    // before the stack runs out.
    const auto p = Read(NestedOldPattern(4));
    // The outer header stores 40 tenths, so the length is 4 rather than a width taken from the
    // polyline.
    EXPECT_EQ(p->Length, 4); // the stored length, in tenths
    ASSERT_EQ(p->Vector->Objects.size(), 1u);
    EXPECT_EQ(p->Vector->Objects[0].Points, (TDoublePointArr{DoublePoint(0, 0), DoublePoint(4, 1)}));
    // Nine levels are already refused, so the limit lies between four and nine; 2000 levels must
    // end in EReadError rather than exhaust the stack.
    EXPECT_THROW(Read(NestedOldPattern(9)), EReadError);
    EXPECT_THROW(Read(NestedOldPattern(2000)), EReadError);
}

TEST(PatternRecord, ValuesThatCannotBeDrawnAreKeptAsStored) {
    // The pen draws such a pattern as the plain curve; the record keeps them.
    TPattern p(QStringLiteral("Kaputt"), 1e308, 1e308);
    p.Vector->Offset = -1e300;
    p.Vector->AddLine(DoublePoint(1e300, 0));
    p.Vector->AddObject({TVectorObject::Circle, {DoublePoint(0, 0)}}); // too few points for a circle
    p.Vector->AddObject({42, {DoublePoint(1, 2)}});                      // a kind this program does not know
    const std::vector<std::uint8_t> bytes = Write(p);
    const auto read = Read(bytes);
    EXPECT_TRUE(*read == p);
    EXPECT_EQ(Write(*read), bytes);
    // A number that is none at all is a damaged record.
    std::vector<std::uint8_t> nan = bytes;
    const double value = std::numeric_limits<double>::quiet_NaN();
    // Offset 4 is the gap double, right after the leading Int32; a NaN there makes the whole
    // record refused.
    std::memcpy(nan.data() + 4, &value, 8); // the gap
    EXPECT_THROW(Read(nan), EReadError);
}

} // namespace
