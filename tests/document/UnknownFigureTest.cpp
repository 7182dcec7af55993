// A drawing holding figures of a class this program does not know: they load,
// survive every operation over all figures unchanged and are written back
// byte for byte in their place.

#include "DocumentFixture.h"
#include "DrawingFileTestSupport.h"

#include "model/figures/Group.h"
#include "model/figures/UnknownFigure.h"

#include <QTemporaryDir>
#include <algorithm>

namespace {

// Replaces every occurrence of `from` by `to` (same length).
TBytes Replaced(TBytes bytes, const QByteArray& from, const QByteArray& to) {
    for (auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end()); it != bytes.end();
         it = std::search(it, bytes.end(), from.begin(), from.end()))
        it = std::copy(to.begin(), to.end(), it);
    return bytes;
}

class UnknownFigureDocTest : public DocumentTest {
protected:
    UnknownFigureDocTest() { Doc.SetSaveWithPreview(false); }
    QString Path(const QString& name) const { return Dir.filePath(name); }

    // A drawing file of three figures whose middle one is of the class
    // "TRectangleX", which no program version knows: a rectangle record
    // renamed, with the same length.
    TBytes ThreeFigureFile() {
        AddLine(0, 10, 10, 50, 10);
        Doc.Rectangle(0, 20, 20, 60, 40, 1, 0, 0, 0, 0xFF, false);
        AddLine(0, 10, 50, 50, 50);
        EXPECT_TRUE(Doc.SaveToFile(Path("drei.qld")));
        Doc.Clear(0, false);
        return Replaced(ReadAll(Path("drei.qld")), "TRectangle", "TRectangX_");
    }

    QTemporaryDir Dir;
};

} // namespace

TEST_F(UnknownFigureDocTest, UnknownRecordBetweenTwoKnownOnesIsWrittenBackByteForByte) {
    const TBytes file = ThreeFigureFile();
    WriteAll(Path("fremd.qld"), file);
    ASSERT_TRUE(Doc.LoadFromFile(Path("fremd.qld")));
    ASSERT_EQ(Doc.FigureCount(), 3);
    EXPECT_EQ(Doc.GetFigure(0)->Class().Name, QStringLiteral("TLine"));
    const auto* unknown = dynamic_cast<const TUnknownFigure*>(Doc.GetFigure(1));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->StoredClassName(), QStringLiteral("TRectangX_"));
    EXPECT_EQ(Doc.GetFigure(2)->Class().Name, QStringLiteral("TLine"));
    ASSERT_TRUE(Doc.SaveToFile(Path("wieder.qld")));
    EXPECT_EQ(ReadAll(Path("wieder.qld")), file);
}

TEST_F(UnknownFigureDocTest, OperationsOverAllFiguresLeaveItAsItIs) {
    const TBytes file = ThreeFigureFile();
    WriteAll(Path("fremd.qld"), file);
    ASSERT_TRUE(Doc.LoadFromFile(Path("fremd.qld")));
    TFigure* unknown = Doc.GetFigure(1);
    ASSERT_NE(dynamic_cast<TUnknownFigure*>(unknown), nullptr);
    const TDoublePoint corner = unknown->GetPoint(1);

    // It may be selected, but it shows no handles and no operation changes it.
    Doc.SelectAll(0);
    EXPECT_TRUE(unknown->FSelected);
    EXPECT_TRUE(unknown->FHandles.empty());
    Doc.MoveSelection(5, 5);
    Doc.RotateSelection(DoublePoint(0, 0), 0.5);
    Doc.MirrorSelection(DoublePoint(0, 0), DoublePoint(1, 1), false);
    Doc.ScaleSelection(DoublePoint(0, 0), 2, 2);
    Doc.ModifyPenColor(0x00FF00);
    Doc.ModifyPenWidth(3);
    Doc.ConvertSelectionToBezier();
    Doc.KnifeSelection(DoublePoint(0, 30), DoublePoint(100, 30));
    Doc.OffSetSelection(2);
    EXPECT_EQ(unknown->GetPoint(1), corner);
    for (int i = 0; i < 12; ++i)
        Doc.UnDo();
    for (int i = 0; i < 12; ++i)
        Doc.ReDo();
    for (int i = 0; i < 12; ++i)
        Doc.UnDo();
    QImage image;
    Doc.PaintTo(image);

    ASSERT_EQ(Doc.FigureCount(), 3);
    ASSERT_TRUE(Doc.SaveToFile(Path("wieder.qld")));
    EXPECT_EQ(ReadAll(Path("wieder.qld")), file);

    // Grouped with the others and dissolved again, it keeps its bytes too.
    Doc.SelectAll(0);
    ASSERT_NE(Doc.GroupSelection(), 0);
    ASSERT_EQ(Doc.FigureCount(), 1);
    Doc.MoveSelection(1, 1);
    Doc.UnDo();
    Doc.UnDo();
    ASSERT_EQ(Doc.FigureCount(), 3);
    ASSERT_TRUE(Doc.SaveToFile(Path("gruppe.qld")));
    EXPECT_EQ(ReadAll(Path("gruppe.qld")), file);

    // And it can be deleted.
    Doc.SelectAll(0);
    Doc.RemoveSelection();
    EXPECT_EQ(Doc.FigureCount(), 0);
}

TEST_F(UnknownFigureDocTest, GroupWithAnUnknownMemberRoundTrips) {
    AddLine(0, 10, 10, 50, 10, 0, true);
    Doc.Rectangle(0, 20, 20, 60, 40, 1, 0, 0, 0, 0xFF, true);
    ASSERT_NE(Doc.GroupSelection(), 0);
    ASSERT_TRUE(Doc.SaveToFile(Path("gruppe.qld")));
    const TBytes file = Replaced(ReadAll(Path("gruppe.qld")), "TRectangle", "TRectangX_");
    WriteAll(Path("fremd.qld"), file);
    Doc.Clear(0, false);
    ASSERT_TRUE(Doc.LoadFromFile(Path("fremd.qld")));
    ASSERT_EQ(Doc.FigureCount(), 1);
    auto* group = dynamic_cast<TFigureGrp*>(Doc.GetFigure(0));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Count(), 2);
    EXPECT_NE(dynamic_cast<TUnknownFigure*>(group->Member(1)), nullptr);
    ASSERT_TRUE(Doc.SaveToFile(Path("wieder.qld")));
    EXPECT_EQ(ReadAll(Path("wieder.qld")), file);
}
