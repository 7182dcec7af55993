// Importing a metafile into the drawing: one group of the figures, centred on
// the page and selected; one undo step takes the whole import back; a
// metafile that cannot be imported changes nothing; the metafile picture's
// pop-up item imports its content into the active layer.
#include "DocumentFixture.h"
#include "ImportTestSupport.h"

#include "document/MetafileImport.h"
#include "model/PopupMenu.h"
#include "model/figures/Arc.h"
#include "model/figures/Ellipse.h"
#include "model/figures/Group.h"
#include "model/figures/Layer.h"
#include "model/figures/Rectangle.h"
#include "model/figures/Text.h"
#include "model/pictures/WMFObject.h"
#include "platform/UiServices.h"

#include <QFile>
#include <QTemporaryDir>

using namespace importtest;
using namespace Emf;

namespace {

// In tenths of a millimetre: a rectangle 20 × 10 mm, a line, a triangle, a
// curve, an ellipse, a pie and a text.
std::vector<std::uint8_t> Shapes() {
    THandEmf emf = TenPerMM();
    emf.Record(EMR_SETMAPMODE, {MM_LOMETRIC});
    emf.Record(EMR_RECTANGLE, {0, 0, 200, 100});
    Line(emf, 0, 0, 100, 100);
    Points16(emf, EMR_POLYGON16, {0, 0, 100, 0, 100, 100});
    Points16(emf, EMR_POLYBEZIER16, {0, 0, 10, 10, 20, 10, 30, 0});
    emf.Record(EMR_ELLIPSE, {0, 0, 200, 100});
    emf.Record(EMR_PIE, {0, 0, 200, 200, 400, 100, 100, 400});
    Font(emf, 1, -40, 0, 0, 400, QStringLiteral("Arial"));
    Text(emf, 0, 300, QStringLiteral("Plan"));
    return emf.Finish();
}

std::vector<std::uint8_t> Lines(int count) {
    THandEmf emf = TenPerMM();
    emf.Record(EMR_SETMAPMODE, {MM_LOMETRIC});
    for (int i = 0; i < count; ++i) Line(emf, 0, 10 * i, 100, 10 * i);
    return emf.Finish();
}

std::vector<std::uint8_t> Degenerate() {
    THandEmf emf = TenPerMM();
    Line(emf, 0, 0, 100, 100);
    emf.Raw(EMR_SETWORLDTRANSFORM, Floats({0, 0, 0, 1, 0, 0}));
    return emf.Finish();
}

class ImportWMFTest : public DocumentTest {
protected:
    ImportWMFTest() { Doc.OnObjectInserted = [this](TDrawingDocument*, TInsertReason) { ++Inserted; }; }

    TFigure* Import(const std::vector<std::uint8_t>& bytes, bool select = true, int layer = 0) {
        return Doc.ImportWMF(layer, metafiletest::Load(bytes), select);
    }
    static void ExpectCentred(TVXDrawing& doc, TFigure* figure) {
        double maxX = 0, maxY = 0, minX = 0, minY = 0;
        figure->GetBounds(maxX, maxY, minX, minY);
        EXPECT_NEAR((minX + maxX) / 2, doc.WorkWidth() / 2, 1e-9);
        EXPECT_NEAR((minY + maxY) / 2, doc.WorkHeight() / 2, 1e-9);
    }

    TScriptedUiServices Ui;
    TUiServicesScope Scope{Ui};
    int Inserted = 0;
};

} // namespace

TEST_F(ImportWMFTest, TheFiguresBecomeOneSelectedGroupCentredOnThePage) {
    AddLine(0, 1, 1, 5, 5, 0, true);
    Inserted = 0;
    Doc.SetUpdated(false);
    TFigure* result = Import(Shapes());
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(Doc.FigureCount(), 2);
    auto* group = dynamic_cast<TFigureGrp*>(Doc.GetFigure(1));
    ASSERT_EQ(group, result);
    EXPECT_TRUE(group->FDiagonal);
    EXPECT_TRUE(group->FSelected);
    EXPECT_FALSE(Doc.GetFigure(0)->FSelected);
    EXPECT_EQ(Doc.SelectedCount(), 1);
    EXPECT_TRUE(Doc.HasSelection());
    EXPECT_TRUE(Doc.Updated());
    EXPECT_EQ(group->FLayer, Doc.LayerAt(0));
    // The members in record order, with the classes the creation operations make.
    ASSERT_EQ(group->Count(), 7);
    const char* classes[] = {"TRectangle", "TLine", "TPolyline", "TPolyline", "TEllipse", "TArc", "TText"};
    for (int i = 0; i < group->Count(); ++i) EXPECT_EQ(group->Member(i)->Class().Name, QString::fromLatin1(classes[i])) << i;
    EXPECT_TRUE(static_cast<TPolyline*>(group->Member(2))->FClosed);
    EXPECT_TRUE(static_cast<TPolyline*>(group->Member(3))->Segment(1)->IsBezier());
    EXPECT_EQ(static_cast<TText*>(group->Member(6))->FText, QStringLiteral("Plan"));
    // Each figure fired its insertion, the group once more.
    EXPECT_EQ(Inserted, 8);
    ExpectCentred(Doc, group);
    // The shapes keep their sizes and their places relative to one another.
    const TFigure* rectangle = group->Member(0);
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    rectangle->GetBounds(maxX, maxY, minX, minY);
    EXPECT_NEAR(maxX - minX, 20, 1e-9);
    EXPECT_NEAR(maxY - minY, 10, 1e-9);
    const TDoublePoint lineStart = group->Member(1)->GetPoint(1);
    EXPECT_NEAR(lineStart.X, minX, 1e-9);
    EXPECT_TRUE(Ui.Messages().empty());
}

TEST_F(ImportWMFTest, OneUndoTakesTheWholeImportBackAndRedoBringsItAgain) {
    AddLine(0, 1, 1, 5, 5);
    ASSERT_EQ(Doc.UndoStepCount(), 1);
    TFigure* group = Import(Shapes());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(Doc.FigureCount(), 2);
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Doc.GetFigure(0)->Class().Name, QStringLiteral("TLine"));
    EXPECT_TRUE(Doc.CanUndo());
    Doc.ReDo();
    ASSERT_EQ(Doc.FigureCount(), 2);
    EXPECT_EQ(Doc.GetFigure(1), group);
    EXPECT_EQ(static_cast<TFigureGrp*>(group)->Count(), 7);
    ExpectCentred(Doc, group);
    EXPECT_FALSE(Doc.CanRedo());
    Doc.UnDo();
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 0);
    EXPECT_FALSE(Doc.CanUndo());
}

TEST_F(ImportWMFTest, AnImportLongerThanTheHistoryStaysOneStep) {
    Doc.SetUndoCount(3);
    AddLine(0, 1, 1, 5, 5);
    // Ten lines record ten steps, then the rest, the grouping and the move.
    ASSERT_NE(Import(Lines(10)), nullptr);
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_FALSE(Doc.CanUndo());
    Doc.ReDo();
    ASSERT_EQ(Doc.FigureCount(), 2);
    EXPECT_EQ(static_cast<TFigureGrp*>(Doc.GetFigure(1))->Count(), 10);
    // The next step trims the whole import away, never a part of it.
    AddLine(0, 2, 2, 6, 6);
    EXPECT_EQ(Doc.UndoStepCount(), 1);
}

TEST_F(ImportWMFTest, ARefusedImportChangesNothing) {
    TFigure* line = AddLine(0, 1, 1, 5, 5, 0, true);
    Doc.SetUpdated(false);
    for (const auto& bytes : {Degenerate(), Lines(static_cast<int>(kMaxImportFigures) + 1)}) {
        Ui.Reset();
        EXPECT_EQ(Import(bytes), nullptr);
        EXPECT_EQ(Doc.FigureCount(), 1);
        EXPECT_TRUE(line->FSelected);
        EXPECT_EQ(Doc.UndoStepCount(), 1);
        EXPECT_FALSE(Doc.Updated());
        ASSERT_EQ(Ui.Messages().size(), 1u);
        EXPECT_TRUE(Ui.Messages()[0].endsWith(QStringLiteral("Es wurde nichts importiert.")));
    }
    EXPECT_EQ(Ui.Messages()[0], QStringLiteral("Das Metafile ergibt mehr als 10000 Figuren. Es wurde nichts importiert."));
}

TEST_F(ImportWMFTest, AMetafileWithoutFiguresOnlyDeselects) {
    TFigure* line = AddLine(0, 1, 1, 5, 5, 0, true);
    THandEmf emf = TenPerMM();
    emf.Record(EMR_SETMAPMODE, {MM_LOMETRIC});
    EXPECT_EQ(Import(emf.Finish()), nullptr);
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_FALSE(line->FSelected);
    EXPECT_EQ(Doc.UndoStepCount(), 1);
    EXPECT_TRUE(Ui.Messages().empty());
}

TEST_F(ImportWMFTest, UnselectedImportsAndLayers) {
    Doc.NewLayer(QStringLiteral("Import"));
    TFigure* group = Import(Lines(2), false, 1);
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->FSelected);
    EXPECT_FALSE(Doc.HasSelection());
    EXPECT_EQ(group->FLayer, Doc.LayerAt(1));
    // A layer number that does not exist means the base layer.
    EXPECT_EQ(Import(Lines(2), true, 7)->FLayer, Doc.LayerAt(0));
    // A hidden layer takes nothing: its figures could not be grouped.
    Doc.HideLayer(1);
    EXPECT_EQ(Import(Lines(2), true, 1), nullptr);
    EXPECT_EQ(Doc.FigureCount(), 2);
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Messages()[0], QStringLiteral("Die Ebene \"Import\" ist ausgeblendet. Es wurde nichts importiert."));
}

TEST_F(ImportWMFTest, FilesOfBothMetafileFormats) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& name, const std::vector<std::uint8_t>& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return file.fileName();
    };
    ASSERT_NE(Doc.ImportWMF(0, write(QStringLiteral("a.emf"), Shapes()), true), nullptr);
    // An old-style file: a rectangle of 1000 × 500 units at 1000 units per inch.
    metafiletest::THandWmf wmf;
    wmf.Placeable(0, 0, 1000, 500, 1000).Record(0x020C, {500, 1000}).Record(0x041B, {500, 1000, 0, 0});
    TFigure* group = Doc.ImportWMF(0, write(QStringLiteral("b.wmf"), wmf.Finish()), true);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(static_cast<TFigureGrp*>(group)->Count(), 1);
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    group->GetBounds(maxX, maxY, minX, minY);
    EXPECT_NEAR(maxX - minX, 25.4, 0.1);
    EXPECT_NEAR(maxY - minY, 12.7, 0.1);
    EXPECT_TRUE(Ui.Messages().empty());
    EXPECT_EQ(Doc.ImportWMF(0, dir.filePath(QStringLiteral("missing.emf")), true), nullptr);
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("kann nicht geöffnet werden")));
}

TEST_F(ImportWMFTest, ThePicturesPopupItemClonesItsContentIntoTheActiveLayer) {
    Doc.NewLayer(QStringLiteral("Kopie"));
    Doc.SetActiveLayer(1);
    std::unique_ptr<TWMFObject> made =
        TWMFObject::CreateFromMetafile(metafiletest::Load(Shapes()), &Doc, true, Doc.LayerAt(0), 10, 100);
    auto* picture = static_cast<TWMFObject*>(Doc.AddFigure(std::move(made), true, TInsertReason::irCreate, kNoUndoStep));
    struct : TPopupMenuBuilder {
        void AddItem(const QString&, int, bool, bool) override {}
    } menu;
    int tag = 30;
    picture->AddPopupItems(menu, tag);
    picture->PopupItemClicked(30);
    ASSERT_EQ(Doc.FigureCount(), 2);
    auto* group = dynamic_cast<TFigureGrp*>(Doc.GetFigure(1));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->FLayer, Doc.LayerAt(1));
    EXPECT_EQ(group->Count(), 7);
    EXPECT_TRUE(group->FSelected);
    EXPECT_FALSE(picture->FSelected);
    ExpectCentred(Doc, group);
}
