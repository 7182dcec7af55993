// Round figures: their stored records written and read back, and the older
// record layouts (radii in tenths, the three-point ellipse).
#include "model/RoundTestSupport.h"

#include "model/geometry/Geometry.h"

#include <numbers>

using namespace round_test;

namespace {


// Attributes that differ from every default.
void Decorate(TFigure& figure) {
    figure.FPenWidth = 3;
    figure.FPenColor = 0x123456;
    figure.FPenStyle = static_cast<int>(TPenStyle::psDashDot);
    figure.FBrushColor = 0x00FF80;
    figure.FBrushStyle = static_cast<int>(TBrushStyle::bsCross);
    figure.FRowStyle = static_cast<std::uint8_t>(TRowStyle::rsBothLight);
    figure.FInfo = QStringLiteral("Maß ä");
    figure.FCName = QStringLiteral("Zahnrad");
    figure.FTag30 = 77;
    figure.FTag31 = -5;
}

// One case per class: the name expected from Class().Name and a factory that builds the figure on
// layer 1 of the given document.
struct TRoundTrip {
    const char* Name;
    std::unique_ptr<TFigure> (*Make)(TFakeDocument& doc);
};

std::unique_ptr<TFigure> MakeCircle(TFakeDocument& doc) {
    return TCircle::Create(doc.LayerAt(1), &doc, true, DoublePoint(12.5, -3.25), 7.125);
}
// The user variants are made from their class through NewFigure and then given their geometry
// through the base class's setter.
std::unique_ptr<TFigure> MakeUserCircle(TFakeDocument& doc) {
    auto circle = NewFigure(TUserCircle::StaticClass(), doc.LayerAt(1), &doc);
    static_cast<TCircle*>(circle.get())->SetCircle(DoublePoint(1, 2), 3);
    return circle;
}
std::unique_ptr<TFigure> MakeEllipse(TFakeDocument& doc) {
    return TEllipse::Create(doc.LayerAt(1), &doc, true, DoublePoint(40, 30), 20, 8.5, std::numbers::pi / 6);
}
std::unique_ptr<TFigure> MakeUserEllipse(TFakeDocument& doc) {
    auto ellipse = NewFigure(TUserEllipse::StaticClass(), doc.LayerAt(1), &doc);
    static_cast<TEllipse*>(ellipse.get())->SetEllipse(DoublePoint(-4, 9), 6, 2, 2.5);
    return ellipse;
}
std::unique_ptr<TFigure> MakeArc(TFakeDocument& doc) {
    return TArc::Create(doc.LayerAt(1), &doc, true, DoublePoint(5, 6), 12.5, 3 * std::numbers::pi / 2, std::numbers::pi / 2, TArcStyle::asPie);
}
std::unique_ptr<TFigure> MakeUserArc(TFakeDocument& doc) {
    auto arc = NewFigure(TUserArc::StaticClass(), doc.LayerAt(1), &doc);
    auto* a = static_cast<TArc*>(arc.get());
    a->FArcStyle = TArcStyle::asChord;
    a->SetArc(DoublePoint(0, 0), 4, 1, 2);
    return arc;
}
std::unique_ptr<TFigure> MakeElpArc(TFakeDocument& doc) {
    return TElpArc::Create(doc.LayerAt(1), &doc, true, DoublePoint(10, 20), 15, 5, std::numbers::pi / 5, 0.5, 4.0,
                           TArcStyle::asChord);
}
std::unique_ptr<TFigure> MakeHellical(TFakeDocument& doc) {
    return THellical::Create(doc.LayerAt(1), &doc, true, 1, 2, 11, 7);
}

// For each round class: decorate, save, load into the same document, check class, layer 1, fill
// and stored name, and require equal bytes from both the loaded figure and a clone.
TEST(RoundRecord, EveryClassWritesBackTheBytesItRead) {
    RegisterRoundClasses();
    const TRoundTrip cases[] = {
        {"TCircle", &MakeCircle},   {"TUserCircle", &MakeUserCircle}, {"TEllipse", &MakeEllipse},
        {"TUserEllipse", &MakeUserEllipse}, {"TArc", &MakeArc}, {"TUserArc", &MakeUserArc},
        {"TElpArc", &MakeElpArc},   {"THellical", &MakeHellical},
    };
    for (const TRoundTrip& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh two-layer document for each case, so layer 1 exists and no case sees another's
        // figures.
        TFakeDocument doc(2);
        std::unique_ptr<TFigure> figure = c.Make(doc);
        Decorate(*figure);
        const std::vector<std::uint8_t> first = Save(*figure);
        std::unique_ptr<TFigure> loaded = Load(first, &doc);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->Class().Name, QString::fromLatin1(c.Name));
        EXPECT_EQ(loaded->FLayer, doc.LayerAt(1));
        // The spiral has no fill and keeps none.
        if (loaded->Class().Name != QStringLiteral("THellical")) {
            EXPECT_EQ(loaded->FBrushStyle, static_cast<int>(TBrushStyle::bsCross));
            EXPECT_EQ(loaded->FBrushColor, 0x00FF80);
        }
        EXPECT_EQ(loaded->FCName, QStringLiteral("Zahnrad"));
        // Equal bytes show that every stored item, base and class, is read back.
        EXPECT_EQ(Save(*loaded), first);
        // The same for a direct copy.
        std::unique_ptr<TFigure> copy = figure->Clone();
        EXPECT_EQ(Save(*copy), first);
    }
}

// Compares only the end of each record, because the class items follow the base record and must be
// its last bytes.
TEST(RoundRecord, ClassItemsFollowTheBaseRecordInTheirOrder) {
    RegisterRoundClasses();
    TFakeDocument doc;
    auto arc = TArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 12.5, 1.0, 2.0, TArcStyle::asChord, 1, 0,
                            0, 0x0000FF, static_cast<int>(TBrushStyle::bsSolid));
    const std::vector<std::uint8_t> bytes = Save(*arc);
    // 90 brush style, 91 arc style, 20 brush colour, 222 radius, 220 start, 221 end.
    TMemoryStream tail;
    // Expected encodings of the Create arguments: bsSolid as byte 0, asChord as byte 2, then
    // radius 12.5 and angles 1.0 and 2.0 as doubles.
    WriteTaggedByte(90, tail, 0);
    WriteTaggedByte(91, tail, 2);
    WriteTaggedInt(20, tail, 0x0000FF);
    WriteTaggedDouble(222, tail, 12.5);
    WriteTaggedDouble(220, tail, 1.0);
    WriteTaggedDouble(221, tail, 2.0);
    const std::vector<std::uint8_t> expected = tail.TakeData();
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.end() - static_cast<std::ptrdiff_t>(expected.size())));

    // The ellipse has no arc style item; created without brush arguments, it writes brush style 1
    // and colour 0xFFFFFF, then radii 9 and 4 under 220 and 221.
    auto ellipse = TEllipse::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 9, 4, 0);
    const std::vector<std::uint8_t> ebytes = Save(*ellipse);
    TMemoryStream etail;
    WriteTaggedByte(90, etail, 1);
    WriteTaggedInt(20, etail, 0xFFFFFF);
    WriteTaggedDouble(220, etail, 9);
    WriteTaggedDouble(221, etail, 4);
    const std::vector<std::uint8_t> eexpected = etail.TakeData();
    EXPECT_TRUE(
        std::equal(eexpected.begin(), eexpected.end(), ebytes.end() - static_cast<std::ptrdiff_t>(eexpected.size())));
}

// Older records held radii as integer tenths under tags 21 and 22 instead of doubles.
TEST(RoundRecord, LegacyRadiiInTenthsAreRead) {
    RegisterRoundClasses();
    {
        SCOPED_TRACE("arc: tag 21 = 125 and no 222");
        TRecordBuilder b;
        b.Base("TArc", {0, 0, 0, 0, 0, 0});
        b.Byte(90, 1);
        b.Byte(91, 0);
        b.Int(20, 0);
        // With no tag 222 present, 125 tenths give radius 12.5.
        b.Int(21, 125);
        b.Double(220, 0);
        b.Double(221, std::numbers::pi / 2);
        auto figure = Load(b.Bytes());
        auto* arc = As<TArc>(figure);
        ASSERT_NE(arc, nullptr);
        EXPECT_DOUBLE_EQ(arc->FRadius, 12.5);
        // Points 2 and 3 lie on the arc's ends at once.
        EXPECT_POINT_NEAR(arc->GetPoint(2), 12.5, 0, 1e-4);
        EXPECT_POINT_NEAR(arc->GetPoint(3), 0, 12.5, 1e-4);
    }
    {
        SCOPED_TRACE("circle: tag 21");
        TRecordBuilder b;
        b.Base("TCircle", {3, 4});
        b.Int(21, 55);
        auto figure = Load(b.Bytes());
        ASSERT_NE(As<TCircle>(figure), nullptr);
        // 55 tenths give 5.5.
        EXPECT_DOUBLE_EQ(figure->FRadius, 5.5);
    }
    {
        SCOPED_TRACE("ellipse: tags 21 and 22");
        TRecordBuilder b;
        b.Base("TEllipse", {0, 0, 7.5, 0});
        b.Int(21, 75);
        b.Int(22, 30);
        auto figure = Load(b.Bytes());
        auto* ellipse = As<TEllipse>(figure);
        ASSERT_NE(ellipse, nullptr);
        // Tag 21 = 75 gives radius A 7.5 and tag 22 = 30 gives radius B 3.
        EXPECT_DOUBLE_EQ(ellipse->FRadiusA, 7.5);
        EXPECT_DOUBLE_EQ(ellipse->FRadiusB, 3.0);
    }
}

// An old ellipse record stored three points; reading keeps two and rebuilds point 2 on the major
// axis.
TEST(RoundRecord, ThreePointEllipseIsReadAsTwoPointsWithPointTwoOnItsAxis) {
    RegisterRoundClasses();
    TRecordBuilder b;
    // Centre, an old second and third point, angle 30°.
    b.Base("TEllipse", {10, 10, 99, 99, 10, 15}, std::numbers::pi / 6);
    b.Byte(90, 1);
    b.Int(20, 0);
    // Radii in tenths: 100 gives 10 and 50 gives 5.
    b.Int(21, 100);
    b.Int(22, 50);
    const std::vector<std::uint8_t> record = b.Bytes();
    auto figure = Load(record);
    auto* ellipse = As<TEllipse>(figure);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->PointCount(), 2);
    EXPECT_DOUBLE_EQ(ellipse->FRadiusA, 10);
    EXPECT_DOUBLE_EQ(ellipse->FRadiusB, 5);
    EXPECT_NEAR(ellipse->FAngle, std::numbers::pi / 6, 1e-12);
    // Point 2 is the centre plus radius A along the angle, (10 + 10·cos 30°, 10 + 10·sin 30°) ≈
    // (18.66, 15); the stored (99, 99) is dropped.
    EXPECT_POINT_NEAR(ellipse->GetPoint(2), 10 + 10 * std::cos(std::numbers::pi / 6), 10 + 10 * std::sin(std::numbers::pi / 6), 1e-9);
    // Written in the current layout, and stable from then on.
    const std::vector<std::uint8_t> first = Save(*ellipse);
    auto again = Load(first);
    EXPECT_EQ(again->PointCount(), 2);
    EXPECT_EQ(Save(*again), first);
}

TEST(RoundRecord, ArcWithoutAnglesTakesThemFromItsPointsAndNormalisesThem) {
    RegisterRoundClasses();
    {
        SCOPED_TRACE("both angles 0: from points 2 and 3");
        TRecordBuilder b;
        b.Base("TArc", {0, 0, 0, 10, -10, 0});
        b.Double(222, 10);
        b.Double(220, 0);
        b.Double(221, 0);
        auto figure = Load(b.Bytes());
        auto* arc = As<TArc>(figure);
        ASSERT_NE(arc, nullptr);
        // Both stored angles are zero, so they come from the points: centre (0, 0), point 2 (0,
        // 10) and point 3 (-10, 0) give start π/2 and end π.
        EXPECT_NEAR(arc->FStartAngle, std::numbers::pi / 2, 1e-12);
        EXPECT_NEAR(arc->FEndAngle, std::numbers::pi, 1e-12);
    }
    {
        SCOPED_TRACE("angles outside [0, 2π)");
        TRecordBuilder b;
        b.Base("TElpArc", {0, 0, 0, 0, 0, 0, 0, 0});
        b.Double(222, 8);
        b.Double(223, 4);
        b.Double(220, -std::numbers::pi / 2);
        b.Double(221, 5 * std::numbers::pi);
        auto figure = Load(b.Bytes());
        auto* arc = As<TElpArc>(figure);
        ASSERT_NE(arc, nullptr);
        // -π/2 plus 2π gives 3π/2, and 5π minus 4π gives π.
        EXPECT_NEAR(arc->FStartAngle, 3 * std::numbers::pi / 2, 1e-12);
        EXPECT_NEAR(arc->FEndAngle, std::numbers::pi, 1e-12);
        // The elliptic arc holds four points: the ends at radii 8 and 4, (0, -4) and (-8, 0), and
        // (8, 0) on the major axis.
        EXPECT_EQ(arc->PointCount(), 4);
        EXPECT_POINT_NEAR(arc->GetPoint(2), 0, -4, 1e-4);
        EXPECT_POINT_NEAR(arc->GetPoint(3), -8, 0, 1e-4);
        EXPECT_POINT_NEAR(arc->GetPoint(4), 8, 0, 1e-12);
    }
}

// A spiral writes no class items, so its record ends with the base marker.
TEST(RoundRecord, HellicalStoresOnlyTheBaseRecord) {
    RegisterRoundClasses();
    auto spiral = THellical::Create(nullptr, nullptr, true, 0, 0, 10, 0);
    const std::vector<std::uint8_t> bytes = Save(*spiral);
    const char end[] = "BaseEnd";
    ASSERT_GE(bytes.size(), sizeof end);
    // sizeof end counts the terminating zero, so the last eight bytes must be "BaseEnd" followed
    // by a zero byte.
    EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - sizeof end, end, sizeof end), 0);
}

} // namespace
