// Records of classes this program does not know: kept as their bytes, shown
// as a frame when their base part can be read, never edited.
#include "model/FigureRecordSupport.h"

#include "support/FakeDocument.h"

#include "model/figures/UnknownFigure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

// Wraps the bytes in a memory stream and reads them through the figure factory, as a document load
// does. The layer given here is what the figure keeps when the record's own layer cannot be read.
std::unique_ptr<TFigure> Load(const std::vector<std::uint8_t>& bytes, TFigureDocument* document,
                              TLayer* layer) {
    TMemoryStream s(bytes);
    return TFigure::CreateFromStream(s, layer, document, true);
}

// Renames the class at the start of a record (names of the same length).
std::vector<std::uint8_t> Renamed(std::vector<std::uint8_t> record, const QByteArray& from,
                                  const QByteArray& to) {
    // Only the first match is overwritten, in place and without resizing, so to must be no longer
    // than from. If from does not occur, the record comes back unchanged.
    auto it = std::search(record.begin(), record.end(), from.begin(), from.end());
    if (it != record.end()) std::copy(to.begin(), to.end(), it);
    return record;
}

// Each test gets a fresh three-layer document and a registered TTestPoints class, whose saved
// records ReadableRecord renames.
class UnknownFigure : public ::testing::Test {
protected:
    void SetUp() override { RegisterFigureClass(TTestPoints::StaticClass()); }

    // A record of "TNirgends04" whose base part holds name, layer 2 and three
    // points, followed by class items this program cannot read (or none).
    std::vector<std::uint8_t> ReadableRecord(bool classItems = true) {
        // Built on layer 2 rather than the layer later passed to Load, so the tests can tell that
        // the figure's layer came from the record.
        auto f = MakeTestFigure<TTestPoints>(&Doc, Doc.LayerAt(2));
        f->FName = QStringLiteral("Fremd1");
        f->SetPoint(1, DoublePoint(10, 20));
        f->SetPoint(2, DoublePoint(30, 5));
        f->SetPoint(3, DoublePoint(15, 40));
        f->SetPointCount(3);
        // TTestShape4 and TNirgends04 both have eleven characters, so the renamed record stays
        // valid byte for byte but names a class that is not registered.
        std::vector<std::uint8_t> record = Renamed(Save(*f), "TTestShape4", "TNirgends04");
        // Bytes after the base part that no known class reads; the loaded figure has to keep them
        // and write them back untouched.
        if (classItems)
            for (std::uint8_t b : {0xFE, 0x01, 0x02, 0xFF, 0x00, 0x7F})
                record.push_back(b);
        return record;
    }
    // A record whose base part cannot be read (a point that is not a number).
    static std::vector<std::uint8_t> DamagedRecord() {
        // Written by hand: class name, figure name, then a tagged blob of two doubles whose first
        // is NaN, which the tests expect to make the base part unreadable.
        TMemoryStream s;
        WriteStr(s, QStringLiteral("TNirgends"));
        WriteStr(s, QStringLiteral("Kaputt"));
        TMemoryStream points;
        points.WriteDouble(std::numeric_limits<double>::quiet_NaN());
        points.WriteDouble(1);
        WriteTaggedBlob(152, s, points.Data().data(), static_cast<std::int32_t>(points.Size()));
        return s.Data();
    }

    TFakeDocument Doc{3};
};

} // namespace

TEST_F(UnknownFigure, ReadableBaseGivesNameLayerAndPointsAndTheBytesComeBackUnchanged) {
    const std::vector<std::uint8_t> record = ReadableRecord();
    std::unique_ptr<TFigure> figure = Load(record, &Doc, Doc.LayerAt(0));
    auto* unknown = dynamic_cast<TUnknownFigure*>(figure.get());
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->StoredClassName(), QStringLiteral("TNirgends04"));
    EXPECT_EQ(unknown->FClassName, QStringLiteral("TNirgends04"));
    EXPECT_TRUE(unknown->BaseRead());
    EXPECT_EQ(unknown->FName, QStringLiteral("Fremd1"));
    EXPECT_EQ(unknown->FLayer, Doc.LayerAt(2));
    ASSERT_EQ(unknown->PointCount(), 3);
    // Whole-record equality, so the trailing class items survive the round trip too, both through
    // Save and through Record().
    EXPECT_EQ(Save(*unknown), record);
    EXPECT_EQ(unknown->Record(), record);
    // Its class is in no registry: nothing a file names reaches it.
    EXPECT_EQ(FindFigureClass(TUnknownFigure::StaticClass().Name), nullptr);

    // GetBounds fills max before min; from x 10, 30, 15 and y 20, 5, 40 it must give x 10 to 30
    // and y 5 to 40.
    double maxX, maxY, minX, minY;
    unknown->GetBounds(maxX, maxY, minX, minY);
    EXPECT_EQ(minX, 10);
    EXPECT_EQ(minY, 5);
    EXPECT_EQ(maxX, 30);
    EXPECT_EQ(maxY, 40);

    // A thin frame round the points and nothing else.
    TRecordingEngine engine;
    unknown->Draw(engine, false);
    unknown->DrawExtras(engine);
    EXPECT_EQ(engine.Calls, (std::vector<QString>(4, QStringLiteral("DrawLine"))));
}

// NaN among the point data means nothing from the base part is kept: empty name, no points, layer
// 1 from Load, yet saving still returns the input bytes.
TEST_F(UnknownFigure, UnreadableBaseKeepsOnlyTheBytes) {
    const std::vector<std::uint8_t> record = DamagedRecord();
    std::unique_ptr<TFigure> figure = Load(record, &Doc, Doc.LayerAt(1));
    auto* unknown = dynamic_cast<TUnknownFigure*>(figure.get());
    ASSERT_NE(unknown, nullptr);
    EXPECT_FALSE(unknown->BaseRead());
    EXPECT_EQ(unknown->FName, QString());
    EXPECT_EQ(unknown->PointCount(), 0);
    EXPECT_EQ(unknown->FLayer, Doc.LayerAt(1));
    EXPECT_EQ(Save(*unknown), record);
    TRecordingEngine engine;
    unknown->Draw(engine, false);
    EXPECT_TRUE(engine.Calls.empty());
    // No extent: it widens no running bounds and touches no rectangle.
    double maxX = 5, maxY = 5, minX = 1, minY = 1;
    unknown->UnionBounds(maxX, maxY, minX, minY);
    EXPECT_EQ(minX, 1);
    EXPECT_EQ(maxX, 5);
    bool inside = true;
    // inside starts true; a rectangle from -100 to 100 around the origin still gives false.
    EXPECT_FALSE(unknown->TouchesRect(TDoubleRect{-100, -100, 100, 100}, inside));
}

// Loaded figures come locked against moving and modifying, and every edit call below must leave
// the points and the saved bytes as they were.
TEST_F(UnknownFigure, CannotBeEditedOrTransformed) {
    const std::vector<std::uint8_t> record = ReadableRecord();
    std::unique_ptr<TFigure> figure = Load(record, &Doc, Doc.LayerAt(0));
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->FLockMove);
    EXPECT_TRUE(figure->FLockModify);
    TDoublePointArr before;
    figure->GetPoints(before);

    // Selecting still works and sets FSelected, but neither normal nor rotate selection creates
    // handles, so there is nothing to drag.
    figure->Select();
    EXPECT_TRUE(figure->FSelected);
    EXPECT_TRUE(figure->FHandles.empty());
    figure->Deselect();
    figure->SelectAsRotate();
    EXPECT_TRUE(figure->FHandles.empty());
    figure->Deselect();

    figure->Move(5, 5);
    figure->Rotate(DoublePoint(0, 0), 1);
    figure->Mirror(DoublePoint(0, 0), DoublePoint(1, 1));
    figure->Scale(DoublePoint(0, 0), 2, 3);
    figure->ApplyZeroOrigin(TVertZero::vzBottom, THorzZero::vzRight);
    for (int kind = 0; kind <= 5; ++kind)
        figure->SetAttribute(kind, 7);
    figure->SetFontAttribute(0, QStringLiteral("Arial"), true, 1, 12);
    TDoublePointArr after;
    figure->GetPoints(after);
    EXPECT_EQ(after, before);
    // (10, 20) is one of the figure's own points, yet it is not hit.
    EXPECT_FALSE(figure->HitTest(10, 20));
    std::vector<TFigure*> pieces;
    // Cutting, Bezier conversion, offset and ghost all refuse: false with no pieces, or a null
    // figure.
    EXPECT_FALSE(figure->CutByLine(DoublePoint(0, 0), DoublePoint(100, 100), pieces));
    EXPECT_TRUE(pieces.empty());
    EXPECT_EQ(figure->ConvertToBezier(), nullptr);
    EXPECT_EQ(figure->CreateOffsetFigure(2), nullptr);
    EXPECT_EQ(figure->CreateGhost(), nullptr);
    EXPECT_EQ(Save(*figure), record);
}

// Runs for a readable and a damaged record; Clone has to give another unknown figure with the same
// bytes, layer and point count.
TEST_F(UnknownFigure, CopiesAndReloadingKeepTheRecord) {
    for (const std::vector<std::uint8_t>& record : {ReadableRecord(), DamagedRecord()}) {
        std::unique_ptr<TFigure> figure = Load(record, &Doc, Doc.LayerAt(0));
        ASSERT_NE(figure, nullptr);
        const std::unique_ptr<TFigure> copy = figure->Clone();
        ASSERT_NE(dynamic_cast<TUnknownFigure*>(copy.get()), nullptr);
        EXPECT_EQ(Save(*copy), record);
        EXPECT_EQ(copy->FLayer, figure->FLayer);
        EXPECT_EQ(copy->PointCount(), figure->PointCount());
        // Read again from its own record, as undo does: nothing changes and
        // nothing fails.
        TMemoryStream again(Save(*figure));
        // The class name is consumed first because LoadBase reads from just after it; AtEnd then
        // shows LoadBase used up the whole rest, class items included.
        ReadStr(again);
        figure->LoadBase(again);
        EXPECT_TRUE(again.AtEnd());
        EXPECT_EQ(Save(*figure), record);
        EXPECT_EQ(figure->PointCount(), copy->PointCount());
    }
}

TEST_F(UnknownFigure, TheSameBytesLoadNormallyOnceTheClassExists) {
    // A name of its own: the class stays registered for the whole test program.
    std::unique_ptr<TFigure> figure =
        Load(Renamed(ReadableRecord(false), "TNirgends04", "TLaterOn004"), &Doc, Doc.LayerAt(0));
    ASSERT_NE(dynamic_cast<TUnknownFigure*>(figure.get()), nullptr);
    // Saved from the unknown figure, so the second load also checks that its output is a record
    // TTestPoints can read.
    const std::vector<std::uint8_t> saved = Save(*figure);
    // static, so the class object lives on as long as its registration, which outlasts this test.
    static const TFigureClass later = MakeFigureClass<TTestPoints>(QStringLiteral("TLaterOn004"), 4);
    RegisterFigureClass(later);
    std::unique_ptr<TFigure> known = Load(saved, &Doc, Doc.LayerAt(0));
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(dynamic_cast<TUnknownFigure*>(known.get()), nullptr);
    EXPECT_NE(dynamic_cast<TTestPoints*>(known.get()), nullptr);
    EXPECT_EQ(known->FName, QStringLiteral("Fremd1"));
    EXPECT_EQ(known->GetPoint(3), DoublePoint(15, 40));
}
