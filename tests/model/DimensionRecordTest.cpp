// Dimension records: written, recreated by class name and written again
// byte for byte; the items in their stored order; older and damaged records.
#include "DimensionTestSupport.h"

#include <functional>
#include <numbers>

using namespace dimension_test;

namespace {


// Runs the writer into a fresh memory stream and returns the bytes, which are the expected end of
// a saved record.
std::vector<std::uint8_t> Tail(const std::function<void(TStream&)>& write) {
    TMemoryStream out;
    write(out);
    return out.TakeData();
}

// Returns false when the tail is longer than the record. Otherwise it compares the tail with the
// record's last bytes.
bool EndsWith(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& tail) {
    return bytes.size() >= tail.size() &&
           std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

// Settings that differ from every initial value.
void Decorate(TDimLine& d) {
    d.FLabel = QStringLiteral("Länge");
    d.FPrefix = QStringLiteral("L=");
    d.FSuffix = QStringLiteral(" mm");
    d.FAutoText = false;
    d.FTextPosition = 2;
    d.FFontName = QStringLiteral("Arial");
    d.FFontHeight = 3.5;
    d.FFontBold = true;
    d.FEndType = 3;
    d.FLabeling = 2;
    // Toggled instead of set, because the initial value differs by class: off for the horizontal
    // one, on for the diameter.
    d.FAlwaysHorizontal = !d.FAlwaysHorizontal;
    d.FInnerGuide = true;
    d.FOuterGuide = false;
    d.FPenColor = 0x345678;
    d.FInfo = QStringLiteral("Maß");
}

// Name is also the class name the loaded figure must report.
struct TRecordCase {
    const char* Name;
    std::function<std::unique_ptr<TFigure>(TFakeDocument&)> Make;
    // The items after the base record (and the arc's items).
    std::function<void(TStream&)> Items;
};

TEST(DimensionRecord, WrittenRecreatedByClassNameAndWrittenAgainByteForByte) {
    RegisterDimensionClasses();
    // Items shared by the four line classes: strings 180 to 183 for label, prefix, suffix and font
    // name, 220 for the font height, then the bytes 90 to 92. Only 90 is 1, matching bold, the
    // only one of bold, italic and AutoText that Decorate leaves on.
    const auto common = [](TStream& s) {
        WriteTaggedStr(180, s, QStringLiteral("Länge"));
        WriteTaggedStr(181, s, QStringLiteral("L="));
        WriteTaggedStr(182, s, QStringLiteral(" mm"));
        WriteTaggedStr(183, s, QStringLiteral("Arial"));
        WriteTaggedDouble(220, s, 3.5);
        WriteTaggedByte(90, s, 1);
        WriteTaggedByte(91, s, 0);
        WriteTaggedByte(92, s, 0);
    };
    const TRecordCase cases[] = {
        {"THDimLine",
         [](TFakeDocument& doc) {
             auto d = MakeDimension<THDimLine>(&doc, DoublePoint(1, 2), DoublePoint(31, 2), DoublePoint(16, -8));
             Decorate(*d);
             return std::unique_ptr<TFigure>(std::move(d));
         },
         [&](TStream& s) {
             common(s);
             WriteTaggedByte(93, s, 2); // text position
             WriteTaggedByte(94, s, 3); // end type
             WriteTaggedByte(95, s, 2); // labelling
         }},
        {"TVDimLine",
         [](TFakeDocument& doc) {
             auto d = MakeDimension<TVDimLine>(&doc, DoublePoint(1, 2), DoublePoint(1, 32), DoublePoint(-9, 17));
             Decorate(*d);
             return std::unique_ptr<TFigure>(std::move(d));
         },
         [&](TStream& s) {
             common(s);
             WriteTaggedByte(93, s, 2);
             WriteTaggedByte(94, s, 3);
             WriteTaggedByte(95, s, 2);
         }},
        {"TADimLine",
         [](TFakeDocument& doc) {
             auto d = MakeDimension<TADimLine>(&doc, DoublePoint(0, 0), DoublePoint(30, 40), DoublePoint(-5, 30));
             Decorate(*d);
             return std::unique_ptr<TFigure>(std::move(d));
         },
         [&](TStream& s) {
             // The aligned class writes "always horizontal" at 93, so its text position, end type
             // and labelling move up to 94, 95 and 96.
             common(s);
             WriteTaggedByte(93, s, 1); // always horizontal
             WriteTaggedByte(94, s, 2);
             WriteTaggedByte(95, s, 3);
             WriteTaggedByte(96, s, 2);
         }},
        {"TCDimLine",
         [](TFakeDocument& doc) {
             auto d = MakeDimension<TCDimLine>(&doc, DoublePoint(0, 0), DoublePoint(30, 40), DoublePoint(15, 20));
             Decorate(*d);
             return std::unique_ptr<TFigure>(std::move(d));
         },
         [&](TStream& s) {
             // The diameter class has the aligned class's items and adds its two guide flags at 97
             // and 98.
             common(s);
             WriteTaggedByte(93, s, 0); // always horizontal: on for a new diameter, turned off
             WriteTaggedByte(94, s, 2);
             WriteTaggedByte(95, s, 3);
             WriteTaggedByte(96, s, 2);
             WriteTaggedByte(97, s, 1); // inner guide
             WriteTaggedByte(98, s, 0); // outer guide
         }},
        {"TArcDimLine",
         [](TFakeDocument& doc) {
             auto arc = MakeArcDimension(&doc, DoublePoint(3, 4), 12.5, std::numbers::pi / 6, std::numbers::pi);
             arc->FLabel = QStringLiteral("Winkel");
             arc->FPrefix = QStringLiteral("<");
             arc->FSuffix = QStringLiteral(" Grad");
             arc->FFontName = QStringLiteral("Arial");
             arc->FFontHeight = 2.5;
             arc->FGuideLength = 7.25;
             arc->FFontItalic = true;
             arc->FAutoText = false;
             arc->FDrawGuides = false;
             arc->FArcPosition = 1;
             return std::unique_ptr<TFigure>(std::move(arc));
         },
         [](TStream& s) {
             // The arc writes its font height under 230, not 220, and its guide length under 231.
             // Among the bytes 100 to 104 the 1s are 101 and 104, matching italic and the arc
             // position 1, the only settings here set to 1 among the arc's flags and its position.
             WriteTaggedStr(180, s, QStringLiteral("Winkel"));
             WriteTaggedStr(181, s, QStringLiteral("<"));
             WriteTaggedStr(182, s, QStringLiteral(" Grad"));
             WriteTaggedStr(183, s, QStringLiteral("Arial"));
             WriteTaggedDouble(230, s, 2.5);
             WriteTaggedDouble(231, s, 7.25);
             WriteTaggedByte(100, s, 0);
             WriteTaggedByte(101, s, 1);
             WriteTaggedByte(102, s, 0);
             WriteTaggedByte(103, s, 0);
             WriteTaggedByte(104, s, 1);
         }},
    };
    for (const TRecordCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Two layers, with the figure moved to the second, so the layer reference must round-trip
        // to a layer other than the first.
        TFakeDocument doc(2);
        std::unique_ptr<TFigure> figure = c.Make(doc);
        figure->FLayer = doc.LayerAt(1);
        // The saved record must end with exactly this class's items, in this order.
        const std::vector<std::uint8_t> first = Save(*figure);
        EXPECT_TRUE(EndsWith(first, Tail(c.Items)));
        // Load picks the class by the name stored in the record and resolves the layer within doc.
        std::unique_ptr<TFigure> loaded = Load(first, &doc);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->Class().Name, QString::fromLatin1(c.Name));
        EXPECT_EQ(loaded->FLayer, doc.LayerAt(1));
        EXPECT_EQ(loaded->FPenColor, figure->FPenColor);
        EXPECT_EQ(DimensionTextOf(*loaded), DimensionTextOf(*figure));
        // Saving the loaded figure must give the same bytes, so every stored item round-trips.
        EXPECT_EQ(Save(*loaded), first);
        // A direct copy carries the same record.
        std::unique_ptr<TFigure> copy = figure->Clone();
        EXPECT_EQ(&copy->Class(), &figure->Class());
        EXPECT_EQ(Save(*copy), first);
    }
}

TEST(DimensionRecord, NewDimensionsStartFromTheirInitialValues) {
    RegisterDimensionClasses();
    TFakeDocument doc;
    doc.Scale = 25;
    // The points are left at their defaults. The scale is copied from the document, 25.
    auto h = MakeDimension<THDimLine>(&doc, {}, {}, {});
    EXPECT_EQ(h->FLabel, QStringLiteral("Label"));
    EXPECT_TRUE(h->FPrefix.isEmpty());
    EXPECT_TRUE(h->FSuffix.isEmpty());
    EXPECT_TRUE(h->FAutoText);
    EXPECT_EQ(h->FTextPosition, 1);
    EXPECT_EQ(h->FFontName, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(h->FFontHeight, 4.0);
    EXPECT_FALSE(h->FFontBold);
    EXPECT_FALSE(h->FFontItalic);
    EXPECT_EQ(h->FFontColor, 0);
    EXPECT_EQ(h->FEndType, 1);
    EXPECT_EQ(h->FDimScale, 25);
    EXPECT_EQ(h->FLabeling, 0);
    EXPECT_FALSE(h->FAlwaysHorizontal);
    EXPECT_FALSE(h->FInnerGuide);
    EXPECT_TRUE(h->FOuterGuide);
    EXPECT_EQ(h->PointCount(), 3);
    EXPECT_EQ(h->GetTypeName(), QStringLiteral("HDimLine"));
    // Without a document the scale is 1.
    auto c = MakeDimension<TCDimLine>(nullptr, {}, {}, {});
    EXPECT_EQ(c->FPrefix, QStringLiteral("Ø"));
    EXPECT_TRUE(c->FAlwaysHorizontal);
    EXPECT_EQ(c->PointCount(), 2);
    EXPECT_EQ(c->FDimScale, 1);
    auto arc = MakeArcDimension(nullptr, {}, 1, 0, 0);
    EXPECT_EQ(arc->FLabel, QStringLiteral("Label"));
    EXPECT_EQ(arc->FSuffix, QStringLiteral("°"));
    EXPECT_TRUE(arc->FDrawGuides);
    EXPECT_DOUBLE_EQ(arc->FGuideLength, 10.0);
    EXPECT_EQ(arc->FArcPosition, 0);
    EXPECT_EQ(arc->PointCount(), 3);
    EXPECT_EQ(arc->GetTypeName(), QStringLiteral("ArcDimLine"));
}

// A record written item by item, with the base's old integer points.
class TOldRecord {
public:
    // Each pair of values is one point in tenths of a unit, so the count under tag 24 is half the
    // number of values. The values go as a nested stream under tag 150, followed by a 180 string.
    TOldRecord(const char* className, std::initializer_list<std::int32_t> tenths) {
        WriteStr(FStream, QString::fromLatin1(className));
        WriteStr(FStream, QStringLiteral("Alt7"));
        WriteTaggedInt(24, FStream, static_cast<std::int32_t>(tenths.size() / 2));
        TMemoryStream points;
        for (std::int32_t v : tenths) points.WriteI32(v);
        WriteTaggedStream(150, FStream, points);
        WriteTaggedStr(180, FStream, QStringLiteral("BaseEnd"));
    }
    TStream& Stream() { return FStream; }
    std::vector<std::uint8_t> Bytes() { return FStream.TakeData(); }

private:
    TMemoryStream FStream;
};

TEST(DimensionRecord, OldRecordsAreRead) {
    RegisterDimensionClasses();
    TSettingsGuard settings;
    {
        SCOPED_TRACE("integer points, flags stored as 2, settings out of range");
        // Six values, three points: (100,250) becomes (10,25), (-30,0) becomes (-3,0), and
        // (35,-40) becomes (3.5,-4). The second 180 item, "alt", is the label the figure ends up
        // with.
        TOldRecord record("THDimLine", {100, 250, -30, 0, 35, -40});
        WriteTaggedStr(180, record.Stream(), QStringLiteral("alt"));
        // Flags stored as 2 are read as false. Bold stays off, and AutoText, on for a new
        // dimension, is turned off.
        WriteTaggedByte(90, record.Stream(), 2);
        WriteTaggedByte(92, record.Stream(), 2);
        // End type 7 and labelling 9 are beyond the values the pop-up offers, and are kept as
        // stored.
        WriteTaggedByte(94, record.Stream(), 7);
        WriteTaggedByte(95, record.Stream(), 9);
        // Items of no meaning here are passed over.
        WriteTaggedInt(60, record.Stream(), 5);
        // 97 holds a guide flag for the diameter class. The horizontal class passes over it and
        // FInnerGuide stays off.
        WriteTaggedByte(97, record.Stream(), 1);
        auto figure = Load(record.Bytes());
        auto* h = As<THDimLine>(figure);
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->FLegacyPoints);
        EXPECT_EQ(h->GetPoint(1), DoublePoint(10, 25));
        EXPECT_EQ(h->GetPoint(2), DoublePoint(-3, 0));
        EXPECT_EQ(h->GetPoint(3), DoublePoint(3.5, -4));
        // Flags are true only for 1; the byte settings are kept as stored.
        EXPECT_FALSE(h->FFontBold);
        EXPECT_FALSE(h->FAutoText);
        EXPECT_EQ(h->DimensionText(), QStringLiteral("alt"));
        EXPECT_EQ(h->FEndType, 7);
        EXPECT_EQ(h->FLabeling, 9);
        // Text position was not written, so it keeps its initial 1.
        EXPECT_EQ(h->FTextPosition, 1);
        EXPECT_FALSE(h->FInnerGuide);
        // Written in the current layout, stable from then on.
        const std::vector<std::uint8_t> current = Save(*h);
        auto again = Load(current);
        EXPECT_EQ(again->GetPoint(3), DoublePoint(3.5, -4));
        EXPECT_EQ(Save(*again), current);
    }
    {
        SCOPED_TRACE("arc dimension with the radius in tenths");
        TOldRecord record("TArcDimLine", {0, 0, 0, 0, 0, 0});
        // Tag 21 holds the radius in tenths, so 125 becomes 12.5. Here 220 and 221 are the start
        // and end angles, π/2 apart, so the text reads 90°.
        WriteTaggedInt(21, record.Stream(), 125);
        WriteTaggedDouble(220, record.Stream(), 0);
        WriteTaggedDouble(221, record.Stream(), std::numbers::pi / 2);
        WriteTaggedDouble(231, record.Stream(), 3);
        WriteTaggedByte(104, record.Stream(), 1);
        auto figure = Load(record.Bytes());
        auto* arc = As<TArcDimLine>(figure);
        ASSERT_NE(arc, nullptr);
        EXPECT_DOUBLE_EQ(arc->FRadius, 12.5);
        EXPECT_DOUBLE_EQ(arc->FGuideLength, 3);
        EXPECT_EQ(arc->FArcPosition, 1);
        EXPECT_EQ(arc->DimensionText(), QStringLiteral("90°"));
        // Point 3 lies on the end angle at the radius: (0, 12.5) around the centre (0,0).
        EXPECT_POINT_NEAR(arc->GetPoint(3), 0, 12.5, 1e-4);
    }
    {
        SCOPED_TRACE("a diameter record without its own items keeps its initial values");
        // Two points 20 apart and nothing past the base part. The diameter text is "Ø20", and the
        // flags keep their initial values.
        TOldRecord record("TCDimLine", {0, 0, 200, 0});
        auto figure = Load(record.Bytes());
        auto* c = As<TCDimLine>(figure);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->PointCount(), 2);
        EXPECT_EQ(c->DimensionText(), QStringLiteral("Ø20"));
        EXPECT_TRUE(c->FAlwaysHorizontal);
        EXPECT_TRUE(c->FOuterGuide);
    }
}

TEST(DimensionRecord, DamagedRecordsAreRefusedWithoutHarm) {
    RegisterDimensionClasses();
    TFakeDocument doc;
    std::vector<std::unique_ptr<TFigure>> figures;
    figures.push_back(MakeDimension<THDimLine>(&doc, DoublePoint(0, 0), DoublePoint(5, 0), DoublePoint(2, 2)));
    figures.push_back(MakeDimension<TCDimLine>(&doc, DoublePoint(0, 0), DoublePoint(5, 0), DoublePoint(2, 2)));
    figures.push_back(MakeArcDimension(&doc, DoublePoint(0, 0), 5, 0, 1));
    for (const auto& figure : figures) {
        SCOPED_TRACE(figure->Class().Name.toStdString());
        const std::vector<std::uint8_t> record = Save(*figure);
        // Every cut either reads (the items so far) or is refused with a read error.
        for (std::size_t cut = 0; cut < record.size(); ++cut) {
            // Each prefix of the saved record, from empty up to one byte short of the whole.
            const std::vector<std::uint8_t> part(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(cut));
            try {
                auto loaded = Load(part);
                // Load may return null for a prefix. Any figure it does return must still draw and
                // save. Exceptions other than EReadError are not caught and end the test.
                if (loaded) {
                    loaded->Draw(doc.EngineInstance, false);
                    (void)Save(*loaded);
                }
            } catch (const EReadError&) {
            }
        }
    }
    // A font height that is not a number, and a string length beyond the record, are refused.
    TOldRecord nan("THDimLine", {0, 0, 10, 0, 5, 5});
    // A NaN height in a record is refused with EReadError. SetFontAttribute, by contrast, ignores
    // a NaN and keeps the old value.
    WriteTaggedDouble(220, nan.Stream(), std::nan(""));
    EXPECT_THROW(Load(nan.Bytes()), EReadError);
    TOldRecord blob("TADimLine", {0, 0, 10, 0, 5, 5});
    // Tag 160 is written by hand, followed by a length of 0x7FFFFFF0, far beyond the bytes that
    // follow it.
    blob.Stream().WriteU8(160);
    blob.Stream().WriteI32(0x7FFFFFF0);
    EXPECT_THROW(Load(blob.Bytes()), EReadError);
}

} // namespace
