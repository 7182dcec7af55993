// Copying, cutting and pasting figures through the application's clipboard:
// the private figure block, the metafile and the bitmap beside it, and the
// insert step of a paste.
#include "ClipboardTestSupport.h"

#include "document/ClipboardBlock.h"
#include "metafile/Metafile.h"
#include "model/figures/Group.h"
#include "model/pictures/WMFObject.h"
#include "platform/Bmp.h"

#include <QImage>
#include <cmath>

namespace {

using ClipboardBlock::TBlockState;

TEST_F(ClipboardDocTest, CopyAndPasteOfOneLineAddsASelectedCopyWithANewNameOnThePasteLayer) {
    // NewLayer returns the new layer's index, which is then passed as the paste target.
    const int second = Doc.NewLayer(QStringLiteral("Zweite"));
    TFigure* line = AddLine(0, 10, 20, 30, 50, 0xFF, true);
    const QString name = line->FName;
    Doc.CopyToClipBoard();
    Doc.DeselectAll(0);
    // The update flag and the step count are reset so that the paste's effects are measured alone.
    Doc.SetUpdated(false);
    const int steps = Doc.UndoStepCount();

    Doc.PasteFromClipBoard(second);
    ASSERT_EQ(Doc.FigureCount(), 2);
    TFigure* copy = Doc.GetFigure(1);
    EXPECT_EQ(copy->Class().Name, QStringLiteral("TLine"));
    // Names are compared without regard to case, and the copy's name must differ from the
    // original's.
    EXPECT_NE(copy->FName.compare(name, Qt::CaseInsensitive), 0);
    EXPECT_EQ(copy->FLayer, Doc.LayerAt(second));
    EXPECT_EQ(copy->GetPoint(1), line->GetPoint(1));
    EXPECT_EQ(copy->GetPoint(2), line->GetPoint(2));
    EXPECT_EQ(copy->FPenColor, 0xFF);
    EXPECT_TRUE(copy->FSelected);
    EXPECT_FALSE(line->FSelected);
    EXPECT_TRUE(Doc.HasSelection());
    // The pasted copy is the whole selection.
    EXPECT_EQ(Doc.Selection(), std::vector<TFigure*>{copy});
    EXPECT_TRUE(Doc.Updated());
    EXPECT_EQ(Doc.UndoStepCount(), steps + 1);

    // Undo removes the copy and leaves the original and its name as they were.
    Doc.UnDo();
    ASSERT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Doc.GetFigure(0), line);
    EXPECT_EQ(line->FName, name);
    Doc.ReDo();
    EXPECT_EQ(Doc.FigureCount(), 2);
}

TEST_F(ClipboardDocTest, ALayerNumberOutsideTheDrawingKeepsTheLayerOfTheRecord) {
    Doc.NewLayer(QStringLiteral("Eins"));
    const int two = Doc.NewLayer(QStringLiteral("Zwei"));
    AddLine(two, 0, 0, 10, 10, 0, true);
    Doc.CopyToClipBoard();
    // Layers 0 to 2 exist, so -1, 3 and 99 lie outside the drawing, and each pasted line keeps
    // layer two from its record.
    for (const int layer : {-1, 3, 99}) {
        SCOPED_TRACE(layer);
        Doc.PasteFromClipBoard(layer);
        EXPECT_EQ(Doc.GetFigure(Doc.FigureCount() - 1)->FLayer, Doc.LayerAt(two));
    }
    // Layer 0 is a layer like any other here: the base layer.
    Doc.PasteFromClipBoard(0);
    EXPECT_EQ(Doc.GetFigure(Doc.FigureCount() - 1)->FLayer, Doc.LayerAt(0));
    // One original and four pastes.
    EXPECT_EQ(Doc.FigureCount(), 5);
}

TEST_F(ClipboardDocTest, CopyingTwoFiguresPutsTheBlockAMetafileAndABitmapOnTheClipboard) {
    // Text set beforehand is gone after the copy, so copying replaces the whole clipboard content.
    QGuiApplication::clipboard()->setText(QStringLiteral("alter Text"));
    TFigure* first = AddLine(0, 10, 20, 30, 50, 0, true);
    AddLine(0, 200, 200, 210, 210, 0, false); // not selected: not copied
    TFigure* second = AddPolyline(0, {DoublePoint(40, 20), DoublePoint(60, 30), DoublePoint(45, 35)}, true);
    Doc.CopyToClipBoard();

    const QMimeData& data = Data();
    EXPECT_FALSE(data.hasText());
    // The private block: the count, then each selected figure's record in z-order.
    ASSERT_TRUE(data.hasFormat(kFigureMimeType));
    const std::vector<std::uint8_t> block = Bytes(data.data(kFigureMimeType));
    const ClipboardBlock::TDecodedBlock decoded = ClipboardBlock::Decode(block);
    EXPECT_EQ(decoded.State, TBlockState::Whole);
    ASSERT_EQ(decoded.Records.size(), 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(decoded.Records[0].begin(), decoded.Records[0].end()),
              Record(*first));
    EXPECT_EQ(std::vector<std::uint8_t>(decoded.Records[1].begin(), decoded.Records[1].end()),
              Record(*second));
    // The first byte is 2 and the next three are zero, so the count fills four bytes with the low
    // byte first.
    EXPECT_EQ(block[0], 2);
    EXPECT_EQ(block[1] | block[2] | block[3], 0);

    // The selection rectangle is 50 × 30 mm (x 10..60, y 20..50).
    // The metafile at 4 units per millimetre: 201 × 121 units, 50.25 × 30.25 mm.
    for (const QString& name : EmfMimeTypes())
        EXPECT_TRUE(data.hasFormat(name)) << name.toStdString();
    // The selection is 50 × 30 mm. At 4 units per mm that gives 50 × 4 + 1 = 201 wide and 30 × 4 +
    // 1 = 121 high. The physical size is in hundredths of a millimetre: 201 / 4 = 50.25 mm, stored
    // as 5025.
    TMetafile metafile;
    ASSERT_TRUE(metafile.LoadFromBytes(Bytes(data.data(kEmfMimeType))));
    EXPECT_EQ(metafile.Width(), 201);
    EXPECT_EQ(metafile.Height(), 121);
    EXPECT_EQ(metafile.MMWidth(), 5025);
    EXPECT_EQ(metafile.MMHeight(), 3025);
    EXPECT_EQ(metafile.CheckRecords(), QString());
    // What was drawn starts at the picture's top-left corner.
    EXPECT_LE(metafile.Header().Bounds.Left, 1);
    EXPECT_LE(metafile.Header().Bounds.Top, 1);

    // The bitmap at 80 dots per inch: nearest(50 × 80 / 25.4) + 1 = 158 by nearest(30 × 80 / 25.4) + 1 = 95.
    ASSERT_TRUE(data.hasImage());
    const QImage image = qvariant_cast<QImage>(data.imageData());
    EXPECT_EQ(image.size(), QSize(158, 95));
    ASSERT_TRUE(data.hasFormat(kPngMimeType));
    ASSERT_TRUE(data.hasFormat(kBmpMimeType));
    QImage png;
    ASSERT_TRUE(png.loadFromData(data.data(kPngMimeType), "PNG"));
    EXPECT_EQ(png.size(), QSize(158, 95));
    const QByteArray bmp = data.data(kBmpMimeType);
    ASSERT_TRUE(bmp.startsWith("BM"));
    const QImage decodedBmp = Bmp::Decode(Bytes(bmp));
    EXPECT_EQ(decodedBmp.size(), QSize(158, 95));
    // 3150 dots per metre is 80 dots per inch: 80 / 0.0254 ≈ 3149.6, rounded.
    EXPECT_EQ(decodedBmp.dotsPerMeterX(), 3150);
    // The line from (10, 20) starts in the top-left pixel.
    EXPECT_NE(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ClipboardDocTest, CopyWithNothingSelectedLeavesTheClipboardAlone) {
    AddLine(0, 0, 0, 10, 10);
    QGuiApplication::clipboard()->setText(QStringLiteral("bleibt"));
    Doc.CopyToClipBoard();
    // The text put there before survives, so with no selection the clipboard is not touched.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bleibt"));
    EXPECT_FALSE(Data().hasFormat(kFigureMimeType));
}

TEST_F(ClipboardDocTest, CutRemovesTheSelectionAndUndoBringsItBack) {
    TFigure* kept = AddLine(0, 0, 0, 10, 10);
    TFigure* cut = AddLine(0, 20, 20, 30, 30, 0, true);
    // The record is taken before the cut so that undo can be checked to restore it byte for byte.
    const std::vector<std::uint8_t> record = Record(*cut);
    Doc.SetUpdated(false);
    Doc.CutToClipBoard();
    ASSERT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Doc.GetFigure(0), kept);
    EXPECT_TRUE(Doc.Updated());
    EXPECT_FALSE(Doc.HasSelection());

    // Undo puts the same figure object back at its old position.
    Doc.UnDo();
    ASSERT_EQ(Doc.FigureCount(), 2);
    EXPECT_EQ(Doc.GetFigure(1), cut);
    EXPECT_EQ(Record(*cut), record);

    // The cut figure is on the clipboard: pasting it while it is back needs a new name.
    Doc.PasteFromClipBoard(-1);
    ASSERT_EQ(Doc.FigureCount(), 3);
    EXPECT_NE(Doc.GetFigure(2)->FName.compare(cut->FName, Qt::CaseInsensitive), 0);
}

TEST_F(ClipboardDocTest, PastedGroupsAndTheirMembersTakeNamesNoOtherFigureHas) {
    AddLine(0, 0, 0, 10, 10, 0, true);
    AddLine(0, 10, 10, 20, 0, 0, true);
    // The two selected lines become one group, the only figure left.
    Doc.GroupSelection();
    ASSERT_EQ(Doc.FigureCount(), 1);
    Doc.SelectAll(0);
    Doc.CopyToClipBoard();
    Doc.PasteFromClipBoard(-1);
    // Two pastes give three groups of two members each, nine names in all.
    Doc.PasteFromClipBoard(-1);
    ASSERT_EQ(Doc.FigureCount(), 3);
    QSet<QString> names;
    int total = 0;
    for (int i = 0; i < Doc.FigureCount(); ++i) {
        const auto* group = dynamic_cast<const TFigureGrp*>(Doc.GetFigure(i));
        ASSERT_NE(group, nullptr);
        // Names are lower-cased so that names differing only in case count as the same; the set
        // reaches the total only if all nine differ.
        names.insert(group->FName.toLower());
        ++total;
        for (int k = 0; k < group->Count(); ++k) {
            names.insert(group->Member(k)->FName.toLower());
            ++total;
        }
    }
    EXPECT_EQ(names.size(), total);
}

TEST_F(ClipboardDocTest, EachPastedFigureIsAnnouncedAsPasted) {
    AddLine(0, 0, 0, 10, 10, 0, true);
    AddLine(0, 10, 10, 20, 0, 0, true);
    Doc.CopyToClipBoard();
    std::vector<TInsertReason> reasons;
    // The callback collects the reason of every insert during the paste, one per figure.
    Doc.OnObjectInserted = [&](TDrawingDocument*, TInsertReason reason) { reasons.push_back(reason); };
    Doc.PasteFromClipBoard(-1);
    EXPECT_EQ(reasons, (std::vector<TInsertReason>{TInsertReason::irPaste, TInsertReason::irPaste}));
}

TEST_F(ClipboardDocTest, AMetafileFromAnotherProgramBecomesAPictureAtTheOriginOfTheBaseLayer) {
    // Another program's picture: a metafile of a selection, offered under LibreOffice's flavour name only.
    const int other = Doc.NewLayer(QStringLiteral("Andere"));
    Doc.SetActiveLayer(other);
    // The line goes on layer 0, the first argument, although another layer is active.
    AddLine(0, 10, 20, 30, 50, 0, true);
    const TMetafile picture = Doc.SelectionAsMetaFile();
    ASSERT_FALSE(picture.IsEmpty());
    // Clearing the drawing and the undo list leaves the paste as the only figure and the only
    // step.
    Doc.Clear(0, false);
    Doc.ClearUndoList();
    auto* data = new QMimeData;
    const std::vector<std::uint8_t>& emf = picture.EmfBytes();
    // Only the last metafile flavour name is offered, with no figure block beside it.
    data->setData(EmfMimeTypes().last(),
                  QByteArray(reinterpret_cast<const char*>(emf.data()), static_cast<qsizetype>(emf.size())));
    QGuiApplication::clipboard()->setMimeData(data);

    Doc.PasteFromClipBoard(other);
    ASSERT_EQ(Doc.FigureCount(), 1);
    const auto* pasted = dynamic_cast<const TWMFObject*>(Doc.GetFigure(0));
    ASSERT_NE(pasted, nullptr);
    // The picture goes to the base layer even though layer other was asked for, and its first
    // point sits at the origin.
    EXPECT_EQ(pasted->FLayer, Doc.LayerAt(0));
    EXPECT_EQ(pasted->Metafile().EmfBytes(), emf);
    EXPECT_TRUE(pasted->FSelected);
    EXPECT_DOUBLE_EQ(pasted->GetPoint(1).X, 0.0);
    EXPECT_DOUBLE_EQ(pasted->GetPoint(1).Y, 0.0);
    // The picture keeps the selection's size: 20 × 30 mm and the quarter millimetre of the last unit.
    EXPECT_NEAR(std::hypot(pasted->GetPoint(2).X - pasted->GetPoint(1).X,
                           pasted->GetPoint(2).Y - pasted->GetPoint(1).Y),
                20.25, 0.01);
    // The paste is one step like any other.
    EXPECT_EQ(Doc.UndoStepCount(), 1);
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 0);
}

TEST_F(ClipboardDocTest, PastingWithoutFiguresOrAPictureChangesNothing) {
    TFigure* line = AddLine(0, 0, 0, 10, 10);
    Doc.SetUpdated(false);
    const int steps = Doc.UndoStepCount();
    // Plain text, and a metafile flavour whose bytes are not a metafile.
    for (const char* format : {"text/plain", "image/emf"}) {
        SCOPED_TRACE(format);
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(format), "kein Bild");
        QGuiApplication::clipboard()->setMimeData(data);
        Doc.PasteFromClipBoard(0);
        EXPECT_EQ(Doc.FigureCount(), 1);
        EXPECT_EQ(Doc.UndoStepCount(), steps);
        EXPECT_FALSE(Doc.Updated());
        EXPECT_FALSE(Doc.HasSelection());
        EXPECT_FALSE(line->FSelected);
    }
    // An empty clipboard changes nothing either.
    QGuiApplication::clipboard()->clear();
    Doc.PasteFromClipBoard(0);
    EXPECT_EQ(Doc.FigureCount(), 1);
}

// The picture's frame follows the zero corners: the selection always starts at the top-left.
TEST_F(ClipboardDocTest, SelectionPicturesStartAtTheTopLeftWhateverTheZeroCorner) {
    Doc.SetWorkWidth(200);
    Doc.SetWorkHeight(100);
    AddLine(0, 10, 20, 30, 50, 0, true);
    struct TCase {
        TVertZero Vertical;
        THorzZero Horizontal;
        double Dx, Dy;
    };
    // Dx and Dy shift the drawing into the picture at 4 units per mm. With the zero at the top
    // left, x 10 gives -40 and y 20 gives -80. With the zero at the bottom, the top edge at y 50
    // lies 100 - 50 from it, giving -200. With the zero at the right, the right edge at x 30 lies
    // 200 - 30 from it.
    for (const TCase& c : {TCase{TVertZero::vzTop, THorzZero::vzLeft, -40, -80},
                           TCase{TVertZero::vzBottom, THorzZero::vzLeft, -40, -4 * (100 - 50)},
                           TCase{TVertZero::vzTop, THorzZero::vzRight, -4 * (200 - 30), -80}}) {
        Doc.SetVerticalZero(c.Vertical);
        Doc.SetHorizontalZero(c.Horizontal);
        const auto frame = Doc.SelectionFrame(4.0);
        ASSERT_TRUE(frame);
        // 81 = 20 × 4 + 1 and 121 = 30 × 4 + 1, the same for every zero corner.
        EXPECT_EQ(frame->Width, 81);
        EXPECT_EQ(frame->Height, 121);
        EXPECT_DOUBLE_EQ(frame->Dx, c.Dx);
        EXPECT_DOUBLE_EQ(frame->Dy, c.Dy);
        const QImage image = Doc.SelectionAsBitmap();
        ASSERT_FALSE(image.isNull());
        // The line runs corner to corner of the picture: both ends are on it
        // (the last pixel of a line may be left out).
        const auto marked = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (image.valid(x + dx, y + dy) && (image.pixel(x + dx, y + dy) & 0xFFFFFF) != 0xFFFFFF)
                        return true;
            return false;
        };
        // The line falls from the top left to the bottom right when neither zero corner is flipped
        // or both are, and rises when exactly one is flipped.
        const bool falling = (c.Vertical == TVertZero::vzTop) == (c.Horizontal == THorzZero::vzLeft);
        const int last = image.height() - 1;
        EXPECT_TRUE(marked(0, falling ? 0 : last));
        EXPECT_TRUE(marked(image.width() - 1, falling ? last : 0));
    }
}

TEST_F(ClipboardDocTest, NoPictureWithoutASelectionOrForAHugeOne) {
    // With nothing selected there is no frame, no metafile, no bitmap and no figure block.
    EXPECT_FALSE(Doc.SelectionFrame(4.0));
    EXPECT_TRUE(Doc.SelectionAsMetaFile().IsEmpty());
    EXPECT_TRUE(Doc.SelectionAsBitmap().isNull());
    EXPECT_TRUE(Doc.SelectionFigureBlock().empty());

    // 100 m square at 80 dots per inch would be a billion pixels: the bitmap is left out.
    AddLine(0, 0, 0, 100'000, 100'000, 0, true);
    EXPECT_TRUE(Doc.SelectionAsBitmap().isNull());
    // The huge selection still gets its metafile.
    EXPECT_FALSE(Doc.SelectionAsMetaFile().IsEmpty());
    Doc.CopyToClipBoard();
    EXPECT_TRUE(Data().hasFormat(kFigureMimeType));
    EXPECT_TRUE(Data().hasFormat(kEmfMimeType));
    // The figure block and the metafile still reach the clipboard, and only the image is left out.
    EXPECT_FALSE(Data().hasImage());
}

} // namespace
