// The host functions that create figures and edit the selection, called as a
// plug-in calls them: each gives what the document's own operation gives on a
// twin drawing, refuses missing pointers, bad handles and values out of range,
// and does nothing while no control is bound.
#include "VxSupport.h"

#include "metafile/MetafileRecorder.h"
#include "model/PictureFeatures.h"
#include "model/figures/Group.h"
#include "model/figures/Layer.h"
#include "model/figures/Text.h"
#include "model/pictures/BMPObject.h"
#include "model/pictures/WMFObject.h"
#include "platform/Stream.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using TVxCsBytes = std::vector<std::uint8_t>;

// Saves the figure through its own SaveToStream into a memory stream and takes the bytes, so two
// figures count as equal only when their saved records match byte for byte.
TVxCsBytes VxCsRecord(const TFigure& figure) {
    TMemoryStream out;
    figure.SaveToStream(out);
    return out.TakeData();
}

// Names of figures the drawing names itself carry their addresses, and tag
// numbers count every figure of the program: the
// records are compared under names by position (members too), and the
// figures keep their own.
void VxCsRename(TFigure& figure, const QString& name, std::vector<QString>* kept) {
    // Keeps the old name and tag number as one string, name first and then the number after a
    // newline. Entries are pushed in pre-order, a group before its members, which is the order
    // VxCsRestoreNames reads them back in.
    if (kept) kept->push_back(figure.FName + QLatin1Char('\n') + QString::number(figure.FTagNumber));
    // The figure gets a name that depends only on its position, so figures at the same index of
    // two twin drawings get the same name.
    figure.SetName(name);
    // The tag number counts the figures of the whole program.
    figure.FTagNumber = 0;
    // Members of a group take the group's name plus their own position. A group renamed F3 with
    // two members gives F3.0 and F3.1, and a member nested one level deeper gives F3.0.0.
    if (auto* group = dynamic_cast<TFigureGrp*>(&figure))
        for (int i = 0; i < group->Count(); ++i)
            VxCsRename(*group->Member(i), name + QLatin1Char('.') + QString::number(i), kept);
}

// Walks the figure tree in the same pre-order as VxCsRename. next is shared by reference across
// the recursion, so each figure takes its own saved entry. The group structure must not change
// between the renaming and this call.
void VxCsRestoreNames(TFigure& figure, const std::vector<QString>& kept, std::size_t& next) {
    // Takes the entry at the shared cursor and moves the cursor on for the next figure or member.
    const QString& saved = kept[next++];
    // The first section, before the newline, is the old name.
    figure.SetName(saved.section(QLatin1Char('\n'), 0, 0));
    // Everything after the first newline is the old tag number, read back as an int.
    figure.FTagNumber = saved.section(QLatin1Char('\n'), 1).toInt();
    if (auto* group = dynamic_cast<TFigureGrp*>(&figure))
        for (int i = 0; i < group->Count(); ++i)
            VxCsRestoreNames(*group->Member(i), kept, next);
}

// Renames the figure and its members by position, records it, then restores the old names and tag
// numbers. The snapshot therefore leaves the drawing as it found it, while twin drawings whose
// figures match give equal records.
TVxCsBytes VxCsRecordByPosition(TFigure& figure, int index) {
    std::vector<QString> kept;
    // The figure at index 2 becomes F2, and its members become F2.0, F2.1 and so on.
    VxCsRename(figure, QStringLiteral("F%1").arg(index), &kept);
    TVxCsBytes record = VxCsRecord(figure);
    std::size_t next = 0;
    VxCsRestoreNames(figure, kept, next);
    return record;
}

// What a drawing looks like to a plug-in: every figure's record, flags and
// joins, the selection, the history and the defaults.
struct TVxCsState {
    // One saved record per figure, taken under position names, in the drawing's figure order.
    std::vector<TVxCsBytes> Records;
    std::vector<int> Flags; // per figure: selected, lock move, lock modify, join 1, join 2
    int SelectedCount = 0;
    // Steps on the undo history. An operation that records one step more or fewer than its twin
    // shows up here.
    int UndoSteps = 0;
    // The drawing's changed flag. Tests clear it before the call, so true means the call under
    // test set it.
    bool Updated = false;
    // The default pen and brush settings, with enums as their integers, in the order VxCsSnapshot
    // fills them.
    std::vector<int> Defaults;
    double TextHeight = 0;
    TFontSpec Font;
    // The defaulted equality compares every field. VxCsExpectSame is used where a test needs to
    // see which field differs.
    bool operator==(const TVxCsState&) const = default;
};

// Reads a drawing's state through its public getters only. Figure records come from
// VxCsRecordByPosition, which puts each figure's own name and tag back afterwards.
TVxCsState VxCsSnapshot(TVexal& d) {
    TVxCsState s;
    for (int i = 0; i < d.FigureCount(); ++i) {
        TFigure* f = d.GetFigure(i);
        s.Records.push_back(VxCsRecordByPosition(*f, i));
        // Joins are stored as the index of the joined figure, not as a pointer. Pointers of two
        // separate drawings differ, but the indexes agree when the drawings do.
        s.Flags.insert(s.Flags.end(), {f->FSelected ? 1 : 0, f->FLockMove ? 1 : 0, f->FLockModify ? 1 : 0,
                                       d.IndexOfFigure(f->FJoin1), d.IndexOfFigure(f->FJoin2)});
    }
    s.SelectedCount = d.SelectedCount();
    s.UndoSteps = d.UndoStepCount();
    s.Updated = d.Updated();
    // Pen colour, brush colour, pen width, then the pen, brush, row and arc styles, then whether
    // new polylines are closed. The order is fixed so the vectors compare position by position.
    s.Defaults = {d.DefaultPenColor(),
                  d.DefaultBrushColor(),
                  d.DefaultPenWidth(),
                  static_cast<int>(d.DefaultPenStyle()),
                  static_cast<int>(d.DefaultBrushStyle()),
                  static_cast<int>(d.DefaultRowStyle()),
                  static_cast<int>(d.DefaultArcStyle()),
                  d.DefaultPLineClosed() ? 1 : 0};
    s.TextHeight = d.DefaultTextHeight();
    s.Font = d.Font();
    return s;
}

// Compares two snapshots field by field, so that a failure says what differs.
void VxCsExpectSame(const TVxCsState& got, const TVxCsState& want) {
    // A different figure count is reported here. The loop below compares only the figures that
    // both snapshots have.
    EXPECT_EQ(got.Records.size(), want.Records.size());
    for (std::size_t r = 0; r < got.Records.size() && r < want.Records.size(); ++r) {
        const auto& a = got.Records[r];
        const auto& b = want.Records[r];
        // Finds the first byte that differs, for the message. Records of 120 and 118 bytes that
        // agree on their first 118 give at = 118.
        std::size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        // The check itself compares whole vectors, lengths included; the byte position only helps
        // the reader of the failure.
        EXPECT_TRUE(a == b) << "the records of figure " << r << " differ from byte " << at << " of " << a.size()
                            << " (" << b.size() << ")";
    }
    EXPECT_EQ(got.Flags, want.Flags);
    EXPECT_EQ(got.SelectedCount, want.SelectedCount);
    EXPECT_EQ(got.UndoSteps, want.UndoSteps);
    EXPECT_EQ(got.Updated, want.Updated);
    EXPECT_EQ(got.Defaults, want.Defaults);
    EXPECT_EQ(got.TextHeight, want.TextHeight);
    // Fonts are compared with == under a fixed message, so their values are not printed on
    // failure.
    EXPECT_TRUE(got.Font == want.Font) << "the control's font differs";
}

// Gives a drawing a 640 × 480 size and calls ReLocate. Both drawings of a comparison go through
// this, so they start from the same control geometry.
void VxCsPrepare(TVexal& d) {
    d.resize(640, 480);
    d.ReLocate();
}

// Writes a 16 × 8 picture in one colour as a BMP in the test folder and returns its path. The
// picture cases read it back through the insert functions.
QString VxCsWriteBitmap(const QTemporaryDir& dir) {
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    const QString path = dir.filePath(QStringLiteral("bild.bmp"));
    image.save(path, "BMP");
    return path;
}

// 40 × 20 pixels at 101.6 dots per inch: two filled rectangles.
QString VxCsWriteMetafile(const QTemporaryDir& dir) {
    TMetafileRecorder recorder(40, 20, 101.6);
    recorder.SetPen({0, 1, TPenStyle::psSolid});
    recorder.SetBrush({0x0000FF, TBrushStyle::bsSolid});
    recorder.Rectangle(0, 0, 21, 21);
    recorder.SetBrush({0xFF0000, TBrushStyle::bsSolid});
    recorder.Rectangle(20, 0, 41, 21);
    // The finished metafile comes back as bytes, which are written to the file unchanged. The path
    // is returned even when the file could not be opened.
    const std::vector<std::uint8_t> bytes = recorder.FinishBytes();
    const QString path = dir.filePath(QStringLiteral("bild.emf"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// A block file of a line and a circle, written by a drawing of its own.
QString VxCsWriteBlock(const QTemporaryDir& dir) {
    // A drawing of its own keeps the block's figures out of the bound document that the tests
    // inspect.
    TVexal maker;
    // Both figures are created with the last argument true, so they are selected;
    // MakeSelectionBlock writes the selection.
    maker.Line(0, 10, 10, 30, 10, 1, 0, 0, 0, true);
    maker.DrawCircle(0, 20, 20, 5, 1, 0, 0, 1, 0, true);
    const QString path = dir.filePath(QStringLiteral("Teil.qlb"));
    maker.MakeSelectionBlock(path);
    return path;
}

// The drawing the editing cases start from, every figure selected:
// 0, 1 two lines meeting at (40, 10); 2 an open polyline; 3 an arc; 4 a
// filled circle; 5 a text; 6 a picture (when a file is given).
void VxCsScene(TVexal& d, const QString& picture) {
    // The first line ends at (40, 10), where the second begins, so figures 0 and 1 meet end to
    // start. The bind and weld cases use this pair.
    d.Line(0, 10, 10, 40, 10, 1, 0, 0x0000FF, 0, true);
    d.Line(0, 40, 10, 40, 30, 2, 0, 0x00FF00, 0, true);
    const std::vector<TDoublePoint> nodes = {DoublePoint(50, 50), DoublePoint(70, 50), DoublePoint(70, 70)};
    // The false before the last argument leaves the polyline open, so the close and open cases
    // have something to change.
    d.PolyLine(0, nodes, 1, 0, 0x0000FF, 0, 1, 0, false, true);
    d.Arc(0, 100, 100, 10, 0, 1.5, 1, 0, 0, 1, 0, 0, true);
    d.DrawCircle(0, 30, 80, 8, 1, 0, 0, 0, 0x00FFFF, true);
    d.TextOut(0, 120, 40, 0, 6, 0, QStringLiteral("Probe"), QStringLiteral("Arial"), 0, 0x123456, true);
    // kNoUndoStep is passed for the picture. The picture is added only when a path is given, so
    // figure 6 exists only then.
    if (!picture.isEmpty()) d.InsertBitmapFigure(0, picture, true, 150, 120, kNoUndoStep);
    // There are seven names for at most seven figures. The loop below names each figure by its
    // index, so figure 4 is Fünf, a name the bind-by-names case looks up.
    const QString names[] = {QStringLiteral("Eins"),  QStringLiteral("Zwei"), QStringLiteral("Drei"),
                             QStringLiteral("Vier"),  QStringLiteral("Fünf"), QStringLiteral("Sechs"),
                             QStringLiteral("Sieben")};
    for (int i = 0; i < d.FigureCount(); ++i)
        d.GetFigure(i)->SetName(names[i]);
    // Every scene figure lies on layer 0. Selecting all there and refreshing makes the selection
    // list and its handles match the flags for the cases that start from everything selected.
    d.SelectAll(0);
    d.RefreshSelection();
}

// Replaces the selection on layer 0 with the figures at the given indexes, then refreshes so the
// selection list follows the flags.
void VxCsSelectOnly(TVexal& d, const std::vector<int>& indexes) {
    d.DeselectAll(0);
    for (const int i : indexes)
        d.SelectFigure(d.GetFigure(i));
    d.RefreshSelection();
}

// Scans every selection handle for one at exactly (x, y). The coordinates are compared with ==,
// which suits the whole numbers the tests use.
bool VxCsHandleAt(const TVexal& d, double x, double y) {
    for (int i = 0; i < d.ModPoints().Count(); ++i) {
        const TModPoint* h = d.ModPoints().At(i);
        if (h->X == x && h->Y == y) return true;
    }
    return false;
}

class VxCreateSelectionTest : public VxTest {
protected:
    // Every insert notification of the bound document is recorded with its reason, so tests can
    // count notifications or check that none came.
    VxCreateSelectionTest() {
        Doc.OnObjectInserted = [this](TDrawingDocument*, TInsertReason reason) { Inserted.push_back(reason); };
    }
    // Host functions hand out figures as opaque handles; this casts a handle back so the test can
    // read the figure's fields.
    static TFigure* Fig(VXFIGURE handle) { return static_cast<TFigure*>(handle); }
    // Draws a line through the host functions on layer 0 with width 1 and the given colour. select
    // becomes the 0 or 1 that the C interface takes.
    VXFIGURE AddLine(double x1, double y1, double x2, double y2, bool select = false, int color = 0) {
        return vxLine(0, x1, y1, x2, y2, 1, 0, color, 0, select ? 1 : 0);
    }

    QTemporaryDir Dir;
    std::vector<TInsertReason> Inserted;
};

} // namespace

// --- creating figures ---

TEST_F(VxCreateSelectionTest, EachCreationGivesTheFigureOfItsDocumentOperation) {
    // The picture, metafile and block files are made first, so each creation case reads the same
    // files in both drawings.
    const QString bitmap = VxCsWriteBitmap(Dir);
    const QString metafile = VxCsWriteMetafile(Dir);
    const QString block = VxCsWriteBlock(Dir);
    // The host interface takes file names as char strings. toStdString gives their UTF-8 bytes,
    // kept in locals that outlive the lambdas below.
    const std::string bitmapUtf8 = bitmap.toStdString(), metafileUtf8 = metafile.toStdString(),
                      blockUtf8 = block.toStdString();
    // The host takes polyline nodes as flat x, y pairs. These four pairs are the same points the
    // document call gets as TDoublePoint values.
    const double nodes[] = {0, 0, 10, 5, 20, 0, 30, 5};
    const std::vector<TDoublePoint> points = {DoublePoint(0, 0), DoublePoint(10, 5), DoublePoint(20, 0),
                                              DoublePoint(30, 5)};

    // The twin drawing is never bound to the host. It changes only through document operations and
    // counts its own insert notifications.
    TVexal ref;
    VxCsPrepare(ref);
    int refInserted = 0;
    ref.OnObjectInserted = [&](TDrawingDocument*, TInsertReason) { ++refInserted; };

    struct TCase {
        const char* Name;
        std::function<VXFIGURE()> ViaHost;
        std::function<TFigure*(TVexal&)> ViaDocument;
    };
    // Document creation calls return the figure as an integer handle; this turns the handle back
    // into a pointer.
    const auto fig = [](std::intptr_t handle) { return reinterpret_cast<TFigure*>(handle); };
    const TCase cases[] = {
        {"line", [] { return vxLine(0, 1, 2, 30, 40, 3, 2, 0x0000FF, 3, 1); },
         [&](TVexal& d) { return fig(d.Line(0, 1, 2, 30, 40, 3, 2, 0x0000FF, 3, true)); }},
        {"vertex", [] { return vxVertex(0, 7, 8, 0); },
         [&](TVexal& d) { return fig(d.Vertex(0, 7, 8, false)); }},
        {"polyline", [&] { return vxPolyLine(0, nodes, 4, 2, 1, 0x00FF00, 2, 3, 0x0000FF, 1, 1); },
         [&](TVexal& d) { return fig(d.PolyLine(0, points, 2, 1, 0x00FF00, 2, 3, 0x0000FF, true, true)); }},
        {"rectangle", [] { return vxRectangle(0, 5, 6, 45, 26, 2, 1, 0x00FF00, 0, 0x00FFFF, 0); },
         [&](TVexal& d) { return fig(d.Rectangle(0, 5, 6, 45, 26, 2, 1, 0x00FF00, 0, 0x00FFFF, false)); }},
        {"circle", [] { return vxDrawCircle(0, 50, 60, 7, 3, 0, 0xFF0000, 6, 0x00FF00, 1); },
         [&](TVexal& d) { return fig(d.DrawCircle(0, 50, 60, 7, 3, 0, 0xFF0000, 6, 0x00FF00, true)); }},
        {"ellipse", [] { return vxEllipse(0, 50, 60, 20, 10, 0.3, 1, 2, 0x0000FF, 2, 0xFF00FF, 1); },
         [&](TVexal& d) {
             return fig(d.Ellipse(0, 50, 60, 20, 10, 0.3, 1, 2, 0x0000FF, 2, 0xFF00FF, true));
         }},
        {"arc", [] { return vxArc(0, 80, 90, 12, 0.2, 2.0, 2, 0, 0x00FF00, 0, 0x0000FF, 1, 1); },
         [&](TVexal& d) {
             return fig(d.Arc(0, 80, 90, 12, 0.2, 2.0, 2, 0, 0x00FF00, 0, 0x0000FF, 1, true));
         }},
        {"elliptic arc", [] { return vxElpArc(0, 80, 90, 15, 6, 0.4, 0.5, 2.5, 1, 1, 0xFF0000, 0, 0, 2, 0); },
         [&](TVexal& d) {
             return fig(d.ElpArc(0, 80, 90, 15, 6, 0.4, 0.5, 2.5, 1, 1, 0xFF0000, 0, 0, 2, false));
         }},
        {"text", [] { return vxTextOut(0, 20, 30, 0.5, 6, 0.8, "Grüße", "Courier New", 204, 0x123456, 1); },
         [&](TVexal& d) {
             return fig(d.TextOut(0, 20, 30, 0.5, 6, 0.8, QStringLiteral("Grüße"),
                                  QStringLiteral("Courier New"), 204, 0x123456, true));
         }},
        {"picture", [&] { return vxInsertBitmap(0, 15, 25, bitmapUtf8.c_str(), 0, 1); },
         [&](TVexal& d) { return d.InsertBitmapFigure(0, bitmap, true, 15, 25, kNoUndoStep); }},
        {"metafile picture", [&] { return vxInsertWMF(0, 35, 45, metafileUtf8.c_str(), 0); },
         [&](TVexal& d) { return d.InsertWMFFigure(0, metafile, false, 35, 45, kNoUndoStep); }},
        {"imported metafile", [&] { return vxImportWMF(0, metafileUtf8.c_str(), 1); },
         [&](TVexal& d) { return d.ImportWMF(0, metafile, true); }},
        {"block", [&] { return vxInsertBlockwithFileName(0, blockUtf8.c_str(), 60, 70); },
         [&](TVexal& d) { return d.InsertBlockwithFileName(0, block, 60, 70, kNoUndoStep); }},
    };
    // Every case adds to both drawings and nothing is removed, so each snapshot compares all the
    // figures made so far, not just the newest.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::size_t insertedBefore = Inserted.size();
        const int refInsertedBefore = refInserted;
        // Clearing the changed flag first lets the Updated check below show that this call set it.
        Doc.SetUpdated(false);
        ref.SetUpdated(false);
        VXFIGURE made = c.ViaHost();
        TFigure* want = c.ViaDocument(ref);
        ASSERT_NE(want, nullptr);
        ASSERT_NE(made, nullptr);
        // The new figure is the last one in the list, and the returned handle is that figure.
        EXPECT_EQ(Fig(made), Doc.GetFigure(Doc.FigureCount() - 1));
        EXPECT_EQ(Fig(made)->FClassName, want->FClassName);
        EXPECT_EQ(Fig(made)->FSelected, want->FSelected);
        // The host function must send as many insert notifications as the document operation sends
        // to the twin, whether that is none or one.
        EXPECT_EQ(Inserted.size() - insertedBefore,
                  static_cast<std::size_t>(refInserted - refInsertedBefore));
        EXPECT_TRUE(Doc.Updated());
        // Beyond class and selection, the whole drawing must match: records, joins, history, flags
        // and defaults.
        VxCsExpectSame(VxCsSnapshot(Doc), VxCsSnapshot(ref));
    }
}

TEST_F(VxCreateSelectionTest, CreationOnALayerOutOfRangeGoesToTheBaseLayer) {
    // A second layer makes index 1 valid. Indexes 2, 99 and -1 name no layer, so those figures
    // land on layer 0.
    Doc.NewLayer(QStringLiteral("Zwei"));
    const double nodes[] = {0, 0, 10, 10};
    const std::function<VXFIGURE(int)> creators[] = {
        [](int layer) { return vxLine(layer, 0, 0, 10, 10, 1, 0, 0, 0, 0); },
        [](int layer) { return vxVertex(layer, 5, 5, 0); },
        [&](int layer) { return vxPolyLine(layer, nodes, 2, 1, 0, 0, 0, 1, 0, 0, 0); },
        [](int layer) { return vxRectangle(layer, 0, 0, 10, 10, 1, 0, 0, 1, 0, 0); },
        [](int layer) { return vxDrawCircle(layer, 5, 5, 3, 1, 0, 0, 1, 0, 0); },
        [](int layer) { return vxTextOut(layer, 5, 5, 0, 4, 0, "a", "Arial", 0, 0, 0); },
    };
    struct TCase {
        int Layer;
        int Expected;
    };
    // Each pair gives the layer asked for and the layer the figure is expected on, for each of the
    // six creators.
    const TCase cases[] = {{0, 0}, {1, 1}, {2, 0}, {99, 0}, {-1, 0}};
    for (const TCase& c : cases)
        for (std::size_t k = 0; k < std::size(creators); ++k) {
            SCOPED_TRACE(testing::Message() << "layer " << c.Layer << ", creator " << k);
            VXFIGURE made = creators[k](c.Layer);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(Fig(made)->FLayer, Doc.LayerAt(c.Expected));
        }
}

TEST_F(VxCreateSelectionTest, PolyLineTakesCountPairsAndNeedsTwoOfThem) {
    const double nodes[] = {0, 0, 10, 0, 10, 10};
    struct TCase {
        const double* Points;
        int Count;
    };
    // A null array or fewer than two pairs is refused, whatever count comes with it. {nullptr, 0}
    // covers both at once.
    const TCase refused[] = {{nullptr, 3}, {nodes, 1}, {nodes, 0}, {nodes, -4}, {nullptr, 0}};
    for (const TCase& c : refused) {
        SCOPED_TRACE(c.Count);
        EXPECT_EQ(vxPolyLine(0, c.Points, c.Count, 1, 0, 0, 0, 1, 0, 0, 1), nullptr);
    }
    // The refusals create nothing, send no notification and leave the selection empty.
    EXPECT_EQ(Doc.FigureCount(), 0);
    EXPECT_TRUE(Inserted.empty());
    EXPECT_FALSE(Doc.HasSelection());

    // Only the pairs counted are read.
    VXFIGURE two = vxPolyLine(0, nodes, 2, 1, 0, 0, 0, 1, 0, 0, 1);
    ASSERT_NE(two, nullptr);
    // The array holds three pairs, but only the two counted are read: (0, 0) and (10, 0). GetPoint
    // numbers from 1, so point 2 is (10, 0).
    EXPECT_EQ(Fig(two)->PointCount(), 2);
    EXPECT_EQ(Fig(two)->GetPoint(2), DoublePoint(10, 0));
    // The last argument 1 creates the polyline selected.
    EXPECT_TRUE(Fig(two)->FSelected);
}

TEST_F(VxCreateSelectionTest, PicturesBlocksAndMetafilesFromFiles) {
    const std::string bitmap = VxCsWriteBitmap(Dir).toStdString();
    // The fifth argument sets transparency. 0 gives an opaque picture; a nonzero value such as 7
    // gives a transparent one.
    auto* opaque = dynamic_cast<TPictureFeatures*>(Fig(vxInsertBitmap(0, 10, 10, bitmap.c_str(), 0, 0)));
    auto* transparent = dynamic_cast<TPictureFeatures*>(Fig(vxInsertBitmap(0, 30, 10, bitmap.c_str(), 7, 0)));
    ASSERT_NE(opaque, nullptr);
    ASSERT_NE(transparent, nullptr);
    EXPECT_FALSE(opaque->Transparent());
    EXPECT_TRUE(transparent->Transparent());
    ASSERT_EQ(Doc.FigureCount(), 2);

    // Files that cannot be read give no figure; the document says why where it does.
    const std::string missing = Dir.filePath(QStringLiteral("fehlt.bmp")).toStdString();
    const std::string missingEmf = Dir.filePath(QStringLiteral("fehlt.emf")).toStdString();
    const std::string missingBlock = Dir.filePath(QStringLiteral("fehlt.qlb")).toStdString();
    // Each missing file, and the null name further down, gives null and leaves the two pictures as
    // the only figures.
    EXPECT_EQ(vxInsertBitmap(0, 0, 0, missing.c_str(), 0, 1), nullptr);
    EXPECT_EQ(vxInsertWMF(0, 0, 0, missingEmf.c_str(), 1), nullptr);
    EXPECT_EQ(vxImportWMF(0, missingEmf.c_str(), 1), nullptr);
    EXPECT_EQ(vxInsertBlockwithFileName(0, missingBlock.c_str(), 0, 0), nullptr);
    EXPECT_EQ(vxInsertBlockwithFileName(0, nullptr, 0, 0), nullptr);
    EXPECT_EQ(Doc.FigureCount(), 2);

    // A block written from the selection comes back as one block at the point.
    Doc.DeselectAll(0);
    // The drawing was deselected first, so only this line and the circle below, both created
    // selected, go into the block.
    VXFIGURE line = AddLine(0, 0, 20, 0, true);
    vxDrawCircle(0, 10, 10, 5, 1, 0, 0, 1, 0, 1);
    const std::string blockFile = Dir.filePath(QStringLiteral("Stück.qlb")).toStdString();
    vxMakeSelectionBlock(blockFile.c_str());
    ASSERT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("Stück.qlb"))));
    // Writing a block keeps its figures in the drawing: two pictures, the line and the circle make
    // four.
    EXPECT_EQ(Doc.FigureCount(), 4); // the selection stays in the drawing
    EXPECT_GE(Doc.IndexOfFigure(Fig(line)), 0);
    // The block is placed so its bounds are centred on the given point (100, 100). The midpoints
    // of x and y are each checked against 100.
    VXFIGURE block = vxInsertBlockwithFileName(0, blockFile.c_str(), 100, 100);
    ASSERT_NE(block, nullptr);
    EXPECT_NE(dynamic_cast<TBlock*>(Fig(block)), nullptr);
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    // GetBounds fills maximum x, maximum y, minimum x and minimum y, in that order.
    Fig(block)->GetBounds(maxX, maxY, minX, minY);
    EXPECT_NEAR((minX + maxX) / 2, 100, 1e-9);
    EXPECT_NEAR((minY + maxY) / 2, 100, 1e-9);
}

// --- editing the selection: the host function against the operation ---

TEST_F(VxCreateSelectionTest, EditingFunctionsDoWhatTheDocumentOperationsDo) {
    // The scene is given a picture, so the picture cases find one as figure 6.
    const QString picture = VxCsWriteBitmap(Dir);
    // Host points carry three numbers and are passed by pointer. The document calls get the same x
    // and y as DoublePoint values.
    const VXPOINT centre{10, 20, 0}, axis1{0, 0, 0}, axis2{30, 50, 0}, knife1{25, 0, 0}, knife2{25, 100, 0};
    const VXPOINT2 lineEnd{40, 10};
    const VXRECT area{0, 0, 45, 35};
    const auto all = [](TVexal&) {};
    const auto only = [](std::initializer_list<int> indexes) {
        // The list's numbers are kept: an initializer list ends with its expression.
        return [kept = std::vector<int>(indexes)](TVexal& d) { VxCsSelectOnly(d, kept); };
    };
    const auto none = [](TVexal& d) {
        d.DeselectAll(0);
        d.RefreshSelection();
    };
    using TPrepare = std::function<void(TVexal&)>;
    struct TCase {
        const char* Name;
        TPrepare Prepare;
        std::function<void(TVexal&)> ViaHost; // the drawing is bound
        std::function<void(TVexal&)> ViaDocument;
    };
    // Where host and document order their arguments differently, each case passes the same values
    // in each side's order. The rectangular array takes 5, 7 first on the host and last in the
    // document, and select by point puts the add flag last on the host. Nonzero integers such as
    // 2, 3, 5 and 9 stand for true.
    const TCase cases[] = {
        {"move", all, [](TVexal&) { vxMoveSelection(3, -7); }, [](TVexal& d) { d.MoveSelection(3, -7); }},
        {"duplicate", all, [](TVexal&) { vxDuplicateSelection(5, 2); },
         [](TVexal& d) { d.DuplicateSelection(5, 2); }},
        {"duplicate as outlines", all, [](TVexal&) { vxDuplicateSelectionAsBezier(5, 2); },
         [](TVexal& d) { d.DuplicateSelectionAsBezier(5, 2); }},
        {"rotate", all, [&](TVexal&) { vxRotateSelection(0.3, &centre); },
         [](TVexal& d) { d.RotateSelection(DoublePoint(10, 20), 0.3); }},
        {"mirror", all, [&](TVexal&) { vxMirrorSelection(&axis1, &axis2, 0); },
         [](TVexal& d) { d.MirrorSelection(DoublePoint(0, 0), DoublePoint(30, 50), false); }},
        {"mirror a copy", all, [&](TVexal&) { vxMirrorSelection(&axis1, &axis2, 2); },
         [](TVexal& d) { d.MirrorSelection(DoublePoint(0, 0), DoublePoint(30, 50), true); }},
        {"scale", all, [&](TVexal&) { vxScaleSelection(2, 0.5, &centre); },
         [](TVexal& d) { d.ScaleSelection(DoublePoint(10, 20), 2, 0.5); }},
        {"scale the drawing", only({0}), [](TVexal&) { vxScaleDrawing(2, 0.5); },
         [](TVexal& d) { d.ScaleDrawing(2, 0.5); }},
        {"rectangular array", only({0}), [](TVexal&) { vxArrayRectSelection(5, 7, 3, 2); },
         [](TVexal& d) { d.ArrayRectSelection(3, 2, 5, 7); }},
        {"polar array", only({0, 4}), [&](TVexal&) { vxArrayPolarSelection(&centre, std::numbers::pi / 2); },
         [](TVexal& d) { d.ArrayPolarSelection(DoublePoint(10, 20), std::numbers::pi / 2); }},
        {"offset", all, [](TVexal&) { vxOffSetSelection(2); }, [](TVexal& d) { d.OffSetSelection(2); }},
        {"knife", all, [&](TVexal&) { vxKnifeSelection(&knife1, &knife2); },
         [](TVexal& d) { d.KnifeSelection(DoublePoint(25, 0), DoublePoint(25, 100)); }},
        {"break at intersections", only({0, 1, 4}), [](TVexal&) { vxInterBreakSelection(); },
         [](TVexal& d) { d.InterBreakSelection(); }},
        {"lock against moving", only({1, 2}), [](TVexal&) { vxLockSelectionToMove(5); },
         [](TVexal& d) { d.LockSelectionToMove(true); }},
        {"lock against changes", only({3}), [](TVexal&) { vxLockSelectionToModify(1); },
         [](TVexal& d) { d.LockSelectionToModify(true); }},
        {"invert arcs", all, [](TVexal&) { vxInvertArcsOfSelection(); },
         [](TVexal& d) { d.InvertArcsOfSelection(); }},
        {"arc style", all, [](TVexal&) { vxArrangeArcStyleOfSelection(2); },
         [](TVexal& d) { d.ArrangeArcStyleOfSelection(TArcStyle::asChord); }},
        {"arc style without arcs", only({0}), [](TVexal&) { vxArrangeArcStyleOfSelection(1); },
         [](TVexal& d) { d.ArrangeArcStyleOfSelection(TArcStyle::asPie); }},
        {"close polylines", all, [](TVexal&) { vxCloseSelectedPolyline(); },
         [](TVexal& d) { d.CloseSelectedPolyline(); }},
        {"open polylines", [](TVexal& d) { d.CloseSelectedPolyline(); },
         [](TVexal&) { vxOpenSelectedPolyline(); }, [](TVexal& d) { d.OpenSelectedPolyline(); }},
        {"polylines curved", all, [](TVexal&) { vxConvertPLToBezier(); },
         [](TVexal& d) { d.ConvertPLToBezier(); }},
        {"polylines straight", [](TVexal& d) { d.ConvertPLToBezier(); },
         [](TVexal&) { vxConvertPLToPolyline(); }, [](TVexal& d) { d.ConvertPLToPolyline(); }},
        {"to outlines", all, [](TVexal&) { vxConvertSelectionToBezier(); },
         [](TVexal& d) { d.ConvertSelectionToBezier(); }},
        {"flip pictures across", all, [](TVexal&) { vxFlipImagesOfSelection(1); },
         [](TVexal& d) { d.FlipImagesOfSelection(1); }},
        {"flip pictures up", all, [](TVexal&) { vxFlipImagesOfSelection(2); },
         [](TVexal& d) { d.FlipImagesOfSelection(2); }},
        {"pictures transparent", all, [](TVexal&) { vxsetTransparentOfSelection(3); },
         [](TVexal& d) { d.setTransparentOfSelection(true); }},
        {"clip a picture", only({4, 6}), [](TVexal&) { vxClipSelBitmapToSelFigure(); },
         [](TVexal& d) { d.ClipSelBitmapToSelFigure(); }},
        {"unclip a picture",
         [](TVexal& d) {
             // The picture is clipped to the circle during preparation, then everything is
             // selected again, so the unclip call starts from a clipped picture in a full
             // selection.
             VxCsSelectOnly(d, {4, 6});
             d.ClipSelBitmapToSelFigure();
             d.SelectAll(0);
             d.RefreshSelection();
         },
         [](TVexal&) { vxUnClipSelBitmap(); }, [](TVexal& d) { d.UnClipSelBitmap(); }},
        {"group", only({1, 3}), [](TVexal&) { vxGroupSelection(); }, [](TVexal& d) { d.GroupSelection(); }},
        {"ungroup",
         [](TVexal& d) {
             // Grouping figures 1 and 3 during preparation gives the ungroup call a group to
             // split.
             VxCsSelectOnly(d, {1, 3});
             d.GroupSelection();
         },
         [](TVexal&) { vxUngroupSelection(); }, [](TVexal& d) { d.UngroupSelection(); }},
        {"to the back", only({3, 5}), [](TVexal&) { vxOrderSelection(0); },
         [](TVexal& d) { d.OrderSelection(0); }},
        {"to the front", only({1, 3}), [](TVexal&) { vxOrderSelection(1); },
         [](TVexal& d) { d.OrderSelection(1); }},
        {"one back", only({3, 5}), [](TVexal&) { vxOrderSelection(2); },
         [](TVexal& d) { d.OrderSelection(2); }},
        {"one forward", only({1, 3}), [](TVexal&) { vxOrderSelection(3); },
         [](TVexal& d) { d.OrderSelection(3); }},
        {"remove", only({2, 5}), [](TVexal&) { vxRemoveSelection(); },
         [](TVexal& d) { d.RemoveSelection(); }},
        {"align", only({0, 4, 5}), [](TVexal&) { vxAlignSelection(1, 3); },
         [](TVexal& d) { d.AlignSelection(1, 3); }},
        {"align the other way", only({0, 4, 5}), [](TVexal&) { vxAlignSelection(3, 2); },
         [](TVexal& d) { d.AlignSelection(3, 2); }},
        {"distribute", only({0, 4, 5}), [](TVexal&) { vxAlignSelection(4, 0); },
         [](TVexal& d) { d.AlignSelection(4, 0); }},
        {"pen colour", all, [](TVexal&) { vxModifyPenColor(0x336699); },
         [](TVexal& d) { d.ModifyPenColor(0x336699); }},
        {"pen colour as default", none, [](TVexal&) { vxModifyPenColor(0x336699); },
         [](TVexal& d) { d.ModifyPenColor(0x336699); }},
        {"brush colour", all, [](TVexal&) { vxModifyBrushColor(0x00AA00); },
         [](TVexal& d) { d.ModifyBrushColor(0x00AA00); }},
        {"pen style", all, [](TVexal&) { vxModifyPenStyle(2); },
         [](TVexal& d) { d.ModifyPenStyle(TPenStyle::psDot); }},
        {"brush style as default", none, [](TVexal&) { vxModifyBrushStyle(6); },
         [](TVexal& d) { d.ModifyBrushStyle(TBrushStyle::bsCross); }},
        {"brush style", all, [](TVexal&) { vxModifyBrushStyle(7); },
         [](TVexal& d) { d.ModifyBrushStyle(TBrushStyle::bsDiagCross); }},
        {"row style", all, [](TVexal&) { vxModifyRowStyle(3); },
         [](TVexal& d) { d.ModifyRowStyle(TRowStyle::rsBothSolid); }},
        {"pen width", all, [](TVexal&) { vxModifyPenWidth(4); }, [](TVexal& d) { d.ModifyPenWidth(4); }},
        {"font name", all, [](TVexal&) { vxModifyFontName("Courier New"); },
         [](TVexal& d) { d.ModifyFontName(QStringLiteral("Courier New")); }},
        {"font name as default", none, [](TVexal&) { vxModifyFontName("Schrift ä"); },
         [](TVexal& d) { d.ModifyFontName(QStringLiteral("Schrift ä")); }},
        {"bold", all, [](TVexal&) { vxModifyFontBold(9); }, [](TVexal& d) { d.ModifyFontBold(true); }},
        {"bold as default", none, [](TVexal&) { vxModifyFontBold(1); },
         [](TVexal& d) { d.ModifyFontBold(true); }},
        {"italic", all, [](TVexal&) { vxModifyFontItalic(1); }, [](TVexal& d) { d.ModifyFontItalic(true); }},
        {"underline", all, [](TVexal&) { vxModifyFontUnderline(1); },
         [](TVexal& d) { d.ModifyFontUnderline(true); }},
        {"strike-out", all, [](TVexal&) { vxModifyFontStrike(1); },
         [](TVexal& d) { d.ModifyFontStrike(true); }},
        {"text height", all, [](TVexal&) { vxModifyFontSize(12.5); },
         [](TVexal& d) { d.ModifyFontSize(12.5); }},
        {"charset", all, [](TVexal&) { vxModifyFontCharset(15); },
         [](TVexal& d) { d.ModifyFontCharset(15); }},
        {"font colour", all, [](TVexal&) { vxModifyFontColor(0x654321); },
         [](TVexal& d) { d.ModifyFontColor(0x654321); }},
        {"bind selected lines", only({0, 1}), [](TVexal&) { vxBoundSelectedLine(); },
         [](TVexal& d) { d.BoundSelectedLine(); }},
        {"unbind lines",
         [](TVexal& d) {
             // The two meeting lines are bound during preparation, so the unbind call has a
             // binding to remove.
             VxCsSelectOnly(d, {0, 1});
             d.BoundSelectedLine();
         },
         [](TVexal&) { vxUnBoundLine(); }, [](TVexal& d) { d.UnBoundLine(); }},
        {"bind by names", all, [](TVexal&) { vxBoundLineByText("Eins,F\xC3\xBCnf", 2); },
         [](TVexal& d) { d.BoundLineByText(QStringLiteral("Eins,Fünf"), 2); }},
        {"bind polyline by names", all, [](TVexal&) { vxBoundPLineByText("Drei,Vier", 1); },
         [](TVexal& d) { d.BoundPLineByText(QStringLiteral("Drei,Vier"), 1); }},
        {"bind to figures by index", all, [](TVexal& d) { vxBoundLineToFigures(d.GetFigure(0), 4, 3); },
         [](TVexal& d) { d.BoundLineToFigures(d.GetFigure(0), d.GetFigure(4), d.GetFigure(3)); }},
        {"bind a line end", all, [&](TVexal& d) { vxBoundLinePoint(d.GetFigure(0), 2, &lineEnd); },
         [](TVexal& d) { d.BoundLinePoint(d.GetFigure(0), 2, DoublePoint(40, 10)); }},
        {"weld", only({0, 1}), [](TVexal&) { vxWeldIntoPolyline(); },
         [](TVexal& d) { d.WeldIntoPolyline(); }},
        {"lines to a polyline", only({0, 1}), [](TVexal&) { vxMakeSelectedLinesPolyline(); },
         [](TVexal& d) { d.MakeSelectedLinesPolyline(); }},
        {"select by point", only({5}), [](TVexal&) { vxSelectByPoint(0, 25, 10, 0); },
         [](TVexal& d) { d.SelectByPoint(0, false, 25, 10); }},
        {"add by point", only({5}), [](TVexal&) { vxSelectByPoint(0, 25, 10, 1); },
         [](TVexal& d) { d.SelectByPoint(0, true, 25, 10); }},
        {"select in an area", only({5}), [&](TVexal&) { vxSelectWithInArea(0, &area, 0); },
         [](TVexal& d) {
             // The document takes the area by value as a TDoubleRect with the same corners as the
             // host's VXRECT.
             d.SelectWithInArea(0, TDoubleRect{0, 0, 45, 35}, false);
         }},
        {"add in an area", only({5}), [&](TVexal&) { vxSelectWithInArea(0, &area, 1); },
         [](TVexal& d) {
             d.SelectWithInArea(0, TDoubleRect{0, 0, 45, 35}, true);
         }},
        {"invert the selection", only({0, 1}), [](TVexal&) { vxInvertSelection(); },
         [](TVexal& d) { d.InvertSelection(); }},
        {"deselect all", all, [](TVexal&) { vxDeselectAll(0); }, [](TVexal& d) { d.DeselectAll(0); }},
        {"select all", none, [](TVexal&) { vxSelectAll(0); }, [](TVexal& d) { d.SelectAll(0); }},
    };
    // Each case starts from two fresh drawings, so no case sees another case's changes.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TVexal host, ref;
        for (TVexal* d : {&host, &ref}) {
            VxCsPrepare(*d);
            VxCsScene(*d, picture);
            c.Prepare(*d);
            // The flag is cleared after preparation, so it reflects only the call under test.
            d->SetUpdated(false);
        }
        // Checking that the two starts are equal first means any later difference comes from the
        // call, not from the preparation.
        VxCsExpectSame(VxCsSnapshot(host), VxCsSnapshot(ref)); // the same start
        // Host functions act on whichever drawing is bound, so the host drawing is bound just for
        // its own call.
        vxSetControlForPlugins(&host);
        c.ViaHost(host);
        // Doc is bound again before the host drawing leaves scope at the end of the iteration. The
        // document call then changes the twin directly.
        vxSetControlForPlugins(&Doc);
        c.ViaDocument(ref);
        VxCsExpectSame(VxCsSnapshot(host), VxCsSnapshot(ref));
    }
}

TEST_F(VxCreateSelectionTest, OperationsThatMakeAFigureReturnIt) {
    // Two lines meet at (10, 0) and form one chain. The polyline made from them gets three points,
    // with the shared end counted once.
    AddLine(0, 0, 10, 0, true);
    AddLine(10, 0, 10, 5, true);
    vxRefreshSelection();
    VXFIGURE polyline = vxMakeSelectedLinesPolyline();
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(Fig(polyline), Doc.GetFigure(Doc.FigureCount() - 1));
    EXPECT_EQ(Fig(polyline)->PointCount(), 3);
    EXPECT_TRUE(Fig(polyline)->FSelected);

    // The group takes the selected polyline. The two lines were already replaced, so the drawing
    // holds one figure.
    VXFIGURE group = vxGroupSelection();
    ASSERT_NE(group, nullptr);
    EXPECT_NE(dynamic_cast<TFigureGrp*>(Fig(group)), nullptr);
    EXPECT_EQ(Doc.FigureCount(), 1);

    // Nothing to make: null.
    vxDeselectAll(0);
    // With nothing selected, none of the three calls has anything to make a figure from.
    EXPECT_EQ(vxGroupSelection(), nullptr);
    EXPECT_EQ(vxMakeSelectedLinesPolyline(), nullptr);
    EXPECT_EQ(vxWeldIntoPolyline(), nullptr);
    AddLine(50, 50, 60, 50, true);
    AddLine(80, 80, 90, 90, true); // not touching: no chain
    vxRefreshSelection();
    EXPECT_EQ(vxWeldIntoPolyline(), nullptr);
    // This line joins (60, 50) to (80, 80) and links the other two into one chain of four points:
    // (50, 50), (60, 50), (80, 80), (90, 90).
    AddLine(60, 50, 80, 80, true);
    vxRefreshSelection();
    VXFIGURE welded = vxWeldIntoPolyline();
    ASSERT_NE(welded, nullptr);
    EXPECT_EQ(Fig(welded), Doc.GetFigure(Doc.FigureCount() - 1));
    EXPECT_EQ(Fig(welded)->PointCount(), 4);
}

// --- selecting by handle, the selection list and its handles ---

TEST_F(VxCreateSelectionTest, SelectingByHandle) {
    VXFIGURE a = AddLine(0, 0, 10, 0);
    VXFIGURE b = AddLine(0, 20, 10, 20);
    TForeignFigure foreign;

    // Selecting by handle sets the figure's flag at once; the selected count reflects it after the
    // refresh.
    vxSelectFigure(a);
    EXPECT_TRUE(Fig(a)->FSelected);
    EXPECT_TRUE(Doc.HasSelection());
    vxRefreshSelection();
    EXPECT_EQ(Doc.SelectedCount(), 1);
    // The count is read after vxReDrawSelection and is 2 for both lines.
    vxSelectFigure(b);
    vxReDrawSelection();
    EXPECT_EQ(Doc.SelectedCount(), 2);
    vxDeSelectFigure(a);
    EXPECT_FALSE(Fig(a)->FSelected);
    EXPECT_TRUE(Fig(b)->FSelected);

    // Null, foreign and stale handles change nothing.
    for (VXFIGURE bad : {static_cast<VXFIGURE>(nullptr), foreign.Handle}) {
        vxSelectFigure(bad);
        vxDeSelectFigure(bad);
    }
    EXPECT_FALSE(static_cast<TFigure*>(foreign.Handle)->FSelected);
    // Only a is left selected, so removing the selection deletes a and keeps b.
    vxDeSelectFigure(b);
    vxSelectFigure(a);
    vxRefreshSelection();
    vxRemoveSelection();
    ASSERT_EQ(Doc.FigureCount(), 1);
    // a's handle now names a deleted figure. Selecting it adds nothing, as the count of 0 after
    // the refresh shows.
    vxSelectFigure(a); // deleted: stale
    vxDeSelectFigure(b);
    EXPECT_FALSE(Fig(b)->FSelected);
    vxRefreshSelection();
    EXPECT_EQ(Doc.SelectedCount(), 0);
    EXPECT_FALSE(Doc.HasSelection());
}

TEST_F(VxCreateSelectionTest, LayersOfSelectAllAndDeselectAll) {
    // Layer 1 is made here, and the two lines are placed on layers 0 and 1.
    Doc.NewLayer(QStringLiteral("Zwei"));
    VXFIGURE onBase = AddLine(0, 0, 10, 0);
    VXFIGURE onTwo = vxLine(1, 0, 5, 10, 5, 1, 0, 0, 0, 0);
    // The argument is a layer index: selecting all on layer 1 takes only the figure that lies on
    // it.
    vxSelectAll(1);
    EXPECT_FALSE(Fig(onBase)->FSelected);
    EXPECT_TRUE(Fig(onTwo)->FSelected);
    vxSelectAll(0);
    EXPECT_TRUE(Fig(onBase)->FSelected);
    vxDeselectAll(1);
    EXPECT_TRUE(Fig(onBase)->FSelected);
    EXPECT_FALSE(Fig(onTwo)->FSelected);
    // An index with no layer behind it selects nothing.
    vxSelectAll(5); // no such layer
    EXPECT_FALSE(Fig(onTwo)->FSelected);
    vxDeselectAll(0);
    EXPECT_FALSE(Fig(onBase)->FSelected);
}

TEST_F(VxCreateSelectionTest, SelectingByPointAndArea) {
    VXFIGURE a = AddLine(10, 10, 40, 10);
    VXFIGURE b = AddLine(10, 60, 40, 60);
    // The result is 1 when the click leaves the hit figure selected and 0 when it selects none.
    EXPECT_EQ(vxSelectByPoint(0, 25, 10, 0), 1);
    EXPECT_TRUE(Fig(a)->FSelected);
    EXPECT_EQ(vxSelectByPoint(0, 25, 60, 1), 1);
    EXPECT_TRUE(Fig(a)->FSelected);
    EXPECT_TRUE(Fig(b)->FSelected);
    EXPECT_EQ(vxSelectByPoint(0, 25, 60, 1), 0); // a second click with add takes it out
    EXPECT_FALSE(Fig(b)->FSelected);
    EXPECT_EQ(vxSelectByPoint(0, 200, 200, 0), 0); // a miss deselects
    EXPECT_FALSE(Fig(a)->FSelected);

    const VXRECT aroundB{0, 50, 50, 70};
    // A new area, with last argument 0, first deselects and then selects what lies inside: b is
    // in, a is not.
    EXPECT_EQ(vxSelectWithInArea(0, &aroundB, 0), 1);
    EXPECT_TRUE(Fig(b)->FSelected);
    EXPECT_FALSE(Fig(a)->FSelected);
    const VXRECT empty{100, 100, 120, 120};
    // Adding an area that holds no figure selects nothing and keeps b selected.
    EXPECT_EQ(vxSelectWithInArea(0, &empty, 1), 0);
    EXPECT_TRUE(Fig(b)->FSelected);
    // No rectangle: nothing, not even the deselection a new area starts with.
    EXPECT_EQ(vxSelectWithInArea(0, nullptr, 0), 0);
    EXPECT_TRUE(Fig(b)->FSelected);
}

TEST_F(VxCreateSelectionTest, ReselectRebuildsTheHandlesAtTheFiguresPoints) {
    VXFIGURE line = AddLine(10, 10, 40, 10, true);
    vxRefreshSelection();
    // The refresh builds a handle at the line's end (40, 10).
    ASSERT_TRUE(VxCsHandleAt(Doc, 40, 10));
    // Moving the figure's second point directly leaves its handle where it was; only vxReselect
    // rebuilds the handles from the figure's points.
    Fig(line)->SetPoint(2, DoublePoint(40, 30));
    EXPECT_FALSE(VxCsHandleAt(Doc, 40, 30));
    vxReselect();
    EXPECT_TRUE(VxCsHandleAt(Doc, 40, 30));
    EXPECT_FALSE(VxCsHandleAt(Doc, 40, 10));
}

// --- queries ---

TEST_F(VxCreateSelectionTest, BoundsOfTheSelectionAndOfTheDrawing) {
    // A value that no call would write shows whether a function touched its outputs.
    const double sentinel = -12345.5;
    double v[4] = {sentinel, sentinel, sentinel, sentinel};
    // With nothing selected, the selection bounds are not written. The bounds of the empty
    // drawing, by contrast, are written as zeros.
    vxGetSelectionBoundS(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(std::vector<double>(v, v + 4), std::vector<double>(4, sentinel));
    vxGetDrawingBounds(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(std::vector<double>(v, v + 4), std::vector<double>(4, 0.0));

    // The first line is selected and the second is not. The selection spans x 10 to 50 and y 20 to
    // 25, while the drawing reaches x -5 and y 90.
    AddLine(10, 20, 50, 25, true);
    AddLine(-5, 0, 0, 90);
    vxRefreshSelection();
    double want[4] = {0, 0, 0, 0};
    // The host result must equal the document's own, in the order max x, max y, min x, min y.
    ASSERT_TRUE(Doc.GetSelectionBoundS(want[0], want[1], want[2], want[3]));
    std::fill(v, v + 4, sentinel);
    vxGetSelectionBoundS(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(std::vector<double>(v, v + 4), std::vector<double>(want, want + 4));
    EXPECT_DOUBLE_EQ(v[0], 50); // largest x first
    EXPECT_DOUBLE_EQ(v[3], 20); // smallest y last

    ASSERT_TRUE(Doc.GetDrawingBounds(want[0], want[1], want[2], want[3]));
    vxGetDrawingBounds(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(std::vector<double>(v, v + 4), std::vector<double>(want, want + 4));
    EXPECT_DOUBLE_EQ(v[2], -5);

    // One pointer missing: none is written.
    std::fill(v, v + 4, sentinel);
    // Each pointer is left out in turn, for both functions. All four values keep the sentinel, so
    // a call with a missing pointer writes none of them.
    for (int missing = 0; missing < 4; ++missing) {
        double* p[4] = {&v[0], &v[1], &v[2], &v[3]};
        p[missing] = nullptr;
        vxGetSelectionBoundS(p[0], p[1], p[2], p[3]);
        vxGetDrawingBounds(p[0], p[1], p[2], p[3]);
    }
    EXPECT_EQ(std::vector<double>(v, v + 4), std::vector<double>(4, sentinel));
}

TEST_F(VxCreateSelectionTest, IsTextSelected) {
    AddLine(0, 0, 10, 0, true);
    vxRefreshSelection();
    // The line alone gives 0. Once a selected text is added beside it, a selection holding any
    // text gives 1.
    EXPECT_EQ(vxIsTextSelected(), 0);
    vxTextOut(0, 20, 20, 0, 5, 0, "Hallo", "Arial", 0, 0, 1);
    vxRefreshSelection();
    EXPECT_EQ(vxIsTextSelected(), 1);
}

TEST_F(VxCreateSelectionTest, CommonValuesOfTheSelection) {
    const std::string picture = VxCsWriteBitmap(Dir).toStdString();
    // Both lines have width 2 and row style 3 but differ in pen style (1 and 2) and in colour. The
    // two-line case below relies on this.
    VXFIGURE red = vxLine(0, 0, 0, 10, 0, 2, 1, 0x0000FF, 3, 0);
    VXFIGURE green = vxLine(0, 0, 5, 10, 5, 2, 2, 0x00FF00, 3, 0);
    const double nodes[] = {0, 0, 10, 0, 10, 10};
    // The second last argument 1 makes the polyline closed.
    VXFIGURE closed = vxPolyLine(0, nodes, 3, 1, 0, 0, 0, 6, 0x0000FF, 1, 0);
    // The arc is created with arc style 2, which the three-figure case reads back.
    VXFIGURE arc = vxArc(0, 50, 50, 5, 0, 1, 1, 0, 0, 1, 0, 2, 0);
    VXFIGURE text1 = vxTextOut(0, 20, 20, 0, 5, 0, "a", "Courier New", 204, 0x123456, 0);
    VXFIGURE text2 = vxTextOut(0, 20, 40, 0, 7, 0, "b", "Courier New", 204, 0x123456, 0);
    // Transparency 1 makes the picture transparent; the picture case below reads this back.
    VXFIGURE image = vxInsertBitmap(0, 80, 80, picture.c_str(), 1, 0);
    ASSERT_NE(image, nullptr);
    Fig(text1)->SetFontAttribute(12, QString(), true, 0, 0);
    Fig(text2)->SetFontAttribute(12, QString(), true, 0, 0);
    Fig(text2)->SetFontAttribute(13, QString(), true, 0, 0);
    // Joining red to the arc makes red a bound line while green is not, so the pair has no binding
    // in common.
    Fig(red)->SetJoin1(Fig(arc));

    // Selection goes through the host functions: deselect all, select each handle, then refresh.
    const auto select = [&](std::initializer_list<VXFIGURE> figures) {
        vxDeselectAll(0);
        for (VXFIGURE f : figures)
            vxSelectFigure(f);
        vxRefreshSelection();
    };
    // Every getter is the document's common value, whatever is selected.
    const auto expectForwarded = [&] {
        EXPECT_EQ(vxGetSlcPenStyle(), static_cast<int>(Doc.GetSlcPenStyle()));
        EXPECT_EQ(vxGetSlcPenWidth(), Doc.GetSlcPenWidth());
        EXPECT_EQ(vxGetSlcPenColor(), Doc.GetSlcPenColor());
        EXPECT_EQ(vxGetSlcRowStyle(), static_cast<int>(Doc.GetSlcRowStyle()));
        EXPECT_EQ(vxGetSlcBrushStyle(), static_cast<int>(Doc.GetSlcBrushStyle()));
        EXPECT_EQ(vxGetSlcBrushColor(), Doc.GetSlcBrushColor());
        EXPECT_EQ(vxGetSlcFontCharset(), Doc.GetSlcFont().Charset);
        ASSERT_NE(vxGetSlcFontName(), nullptr);
        EXPECT_EQ(QString::fromUtf8(vxGetSlcFontName()), Doc.GetSlcFont().Name);
        EXPECT_EQ(vxGetSlcFontSize(), Doc.GetSlcFontSize());
        EXPECT_EQ(vxGetSlcFontBold(), Doc.GetSlcFont().Bold ? 1 : 0);
        EXPECT_EQ(vxGetSlcFontItalic(), Doc.GetSlcFont().Italic ? 1 : 0);
        EXPECT_EQ(vxGetSlcFontUnderline(), Doc.GetSlcFont().Underline ? 1 : 0);
        EXPECT_EQ(vxGetSlcFontStrike(), Doc.GetSlcFont().StrikeOut ? 1 : 0);
        // The host gives only the low byte of the font colour, so 0x123456 gives 0x56.
        EXPECT_EQ(vxGetSlcFontColor(), Doc.GetSlcFont().Color & 0xFF);
        EXPECT_EQ(vxGetSlcPolylineClosed(), Doc.GetSlcPolylineClosed() ? 1 : 0);
        EXPECT_EQ(vxGetSlcImageTransparent(), Doc.GetSlcImageTransparent() ? 1 : 0);
        EXPECT_EQ(vxGetSlcImageClipped(), Doc.GetSlcImageClipped() ? 1 : 0);
        EXPECT_EQ(vxGetSlcArcStyle(), static_cast<int>(Doc.GetSlcArcStyle()));
        EXPECT_EQ(vxGetSlcLineBounded(), Doc.GetSlcLineBounded() ? 1 : 0);
    };

    {
        SCOPED_TRACE("nothing selected: the defaults");
        select({});
        expectForwarded();
        // With nothing selected, the common values are the drawing's defaults.
        EXPECT_EQ(vxGetSlcPenColor(), Doc.DefaultPenColor());
        EXPECT_EQ(vxGetSlcFontSize(), Doc.DefaultTextHeight());
    }
    {
        SCOPED_TRACE("two lines that share width and row style, not colour or style");
        select({red, green});
        expectForwarded();
        EXPECT_EQ(vxGetSlcPenWidth(), 2);
        EXPECT_EQ(vxGetSlcRowStyle(), 3);
        // Where the selected figures disagree, the getter gives the default instead.
        EXPECT_EQ(vxGetSlcPenColor(), Doc.DefaultPenColor());
        EXPECT_EQ(vxGetSlcPenStyle(), static_cast<int>(Doc.DefaultPenStyle()));
        EXPECT_EQ(vxGetSlcLineBounded(), 0); // one of two bound
    }
    {
        SCOPED_TRACE("the bound line, the closed polyline and the arc");
        select({red, closed, arc});
        expectForwarded();
        EXPECT_EQ(vxGetSlcPolylineClosed(), 1);
        EXPECT_EQ(vxGetSlcArcStyle(), 2);
    }
    {
        SCOPED_TRACE("two texts");
        select({text1, text2});
        expectForwarded();
        EXPECT_STREQ(vxGetSlcFontName(), "Courier New");
        EXPECT_EQ(vxGetSlcFontCharset(), 204);
        EXPECT_EQ(vxGetSlcFontColor(), 0x56); // the low byte of 0x123456
        EXPECT_EQ(vxGetSlcFontBold(), 1);
        // The heights 5 and 7 differ, so the default text height comes back; with text1 alone it
        // is 5.
        EXPECT_EQ(vxGetSlcFontSize(), Doc.DefaultTextHeight()); // 5 and 7 differ
        select({text1});
        expectForwarded();
        EXPECT_EQ(vxGetSlcFontSize(), 5);
    }
    {
        SCOPED_TRACE("the transparent picture");
        select({image});
        expectForwarded();
        EXPECT_EQ(vxGetSlcImageTransparent(), 1);
        EXPECT_EQ(vxGetSlcImageClipped(), 0);
    }
}

// --- refusals ---

TEST_F(VxCreateSelectionTest, MissingPointsBadHandlesAndValuesOutOfRangeChangeNothing) {
    // The scene is built on the bound Doc itself, so every refused call below is aimed at it.
    VxCsScene(Doc, VxCsWriteBitmap(Dir));
    Doc.BoundLineToFigures(Doc.GetFigure(0), Doc.GetFigure(4), Doc.GetFigure(3));
    VXFIGURE line = Doc.GetFigure(0);
    // Figure 1 is removed below through the host. That leaves this handle naming a deleted figure
    // for the stale-handle cases.
    VXFIGURE doomed = Doc.GetFigure(1);
    VxCsSelectOnly(Doc, {1});
    vxRemoveSelection();
    // Everything is selected again, so the selection calls would find figures to change if a
    // refusal let them through.
    Doc.SelectAll(0);
    Doc.RefreshSelection();
    TForeignFigure foreign;
    const VXPOINT p{5, 5, 0};
    const VXPOINT2 q{10, 10};
    // The figure count is one past the last valid index.
    const int last = Doc.FigureCount();
    Doc.SetUpdated(false);
    // Every case is compared to this one snapshot, so a case that changed anything would also fail
    // every later comparison.
    const TVxCsState before = VxCsSnapshot(Doc);

    struct TCase {
        const char* Name;
        std::function<void()> Call;
    };
    const TCase cases[] = {
        {"rotate without centre", [] { vxRotateSelection(1, nullptr); }},
        {"mirror without first point", [&] { vxMirrorSelection(nullptr, &p, 0); }},
        {"mirror without second point", [&] { vxMirrorSelection(&p, nullptr, 1); }},
        {"scale without centre", [] { vxScaleSelection(2, 3, nullptr); }},
        {"polar array without centre", [] { vxArrayPolarSelection(nullptr, 1); }},
        {"knife without first point", [&] { vxKnifeSelection(nullptr, &p); }},
        {"knife without second point", [&] { vxKnifeSelection(&p, nullptr); }},
        {"array of negative columns", [] { vxArrayRectSelection(5, 5, -2, 3); }},
        {"array of negative rows", [] { vxArrayRectSelection(5, 5, 2, -3); }},
        {"line end without point", [&] { vxBoundLinePoint(line, 1, nullptr); }},
        {"line end of no figure", [&] { vxBoundLinePoint(nullptr, 1, &q); }},
        {"line end of a foreign figure", [&] { vxBoundLinePoint(foreign.Handle, 1, &q); }},
        {"line end of a deleted figure", [&] { vxBoundLinePoint(doomed, 1, &q); }},
        {"bind no line", [] { vxBoundLineToFigures(nullptr, 1, 2); }},
        {"bind a foreign line", [&] { vxBoundLineToFigures(foreign.Handle, 1, 2); }},
        {"bind a deleted line", [&] { vxBoundLineToFigures(doomed, 1, 2); }},
        {"bind to a negative index", [&] { vxBoundLineToFigures(line, -1, 2); }},
        {"bind to an index past the end", [&] { vxBoundLineToFigures(line, 1, last); }},
        {"bind by a text without comma", [] { vxBoundLineByText("Eins", 1); }},
        {"bind by no text", [] { vxBoundPLineByText(nullptr, 1); }},
        {"select a foreign figure", [&] { vxSelectFigure(foreign.Handle); }},
        {"deselect a foreign figure", [&] { vxDeSelectFigure(foreign.Handle); }},
        {"deselect a deleted figure", [&] { vxDeSelectFigure(doomed); }},
        {"area without rectangle", [] { vxSelectWithInArea(0, nullptr, 0); }},
        {"pen style past the last", [] { vxModifyPenStyle(7); }},
        {"negative pen style", [] { vxModifyPenStyle(-1); }},
        {"brush style past the last", [] { vxModifyBrushStyle(8); }},
        {"row style past the last", [] { vxModifyRowStyle(7); }},
        {"negative row style", [] { vxModifyRowStyle(-3); }},
        {"arc style past the last", [] { vxArrangeArcStyleOfSelection(3); }},
        {"charset index past the table", [] { vxModifyFontCharset(18); }},
        {"negative charset index", [] { vxModifyFontCharset(-1); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Call();
        VxCsExpectSame(VxCsSnapshot(Doc), before);
    }
    // The foreign figure's own flag is checked too, since the snapshot covers only the drawing's
    // figures.
    EXPECT_FALSE(static_cast<TFigure*>(foreign.Handle)->FSelected);
}

// --- without a bound control ---

TEST_F(VxCreateSelectionTest, UnboundEveryFunctionGivesTheEmptyResult) {
    // Real files are written, so the creation calls below can fail only for lack of a bound
    // control, not for a missing file.
    const QString bitmap = VxCsWriteBitmap(Dir);
    const std::string bitmapUtf8 = bitmap.toStdString();
    const std::string metafile = VxCsWriteMetafile(Dir).toStdString();
    const std::string block = VxCsWriteBlock(Dir).toStdString();
    const std::string blockOut = Dir.filePath(QStringLiteral("neu.qlb")).toStdString();
    // The scene is built while Doc is still bound. Updated and the insert list are cleared
    // afterwards, so the final checks cover only the unbound calls.
    VxCsScene(Doc, bitmap);
    VXFIGURE line = Doc.GetFigure(0);
    Doc.SetUpdated(false);
    Inserted.clear();
    const TVxCsState before = VxCsSnapshot(Doc);
    // From here on no control is bound, and every call must give null, 0 or nothing at all.
    vxSetControlForPlugins(nullptr);

    const double nodes[] = {0, 0, 10, 10};
    const VXPOINT p{1, 2, 0}, r{30, 40, 0};
    const VXPOINT2 q{40, 10};
    const VXRECT area{0, 0, 200, 200};
    EXPECT_EQ(vxLine(0, 0, 0, 10, 10, 1, 0, 0, 0, 1), nullptr);
    EXPECT_EQ(vxVertex(0, 1, 1, 1), nullptr);
    EXPECT_EQ(vxPolyLine(0, nodes, 2, 1, 0, 0, 0, 1, 0, 0, 1), nullptr);
    EXPECT_EQ(vxRectangle(0, 0, 0, 10, 10, 1, 0, 0, 1, 0, 1), nullptr);
    EXPECT_EQ(vxDrawCircle(0, 5, 5, 2, 1, 0, 0, 1, 0, 1), nullptr);
    EXPECT_EQ(vxEllipse(0, 5, 5, 3, 2, 0, 1, 0, 0, 1, 0, 1), nullptr);
    EXPECT_EQ(vxArc(0, 5, 5, 3, 0, 1, 1, 0, 0, 1, 0, 0, 1), nullptr);
    EXPECT_EQ(vxElpArc(0, 5, 5, 3, 2, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1), nullptr);
    EXPECT_EQ(vxTextOut(0, 5, 5, 0, 4, 0, "x", "Arial", 0, 0, 1), nullptr);
    EXPECT_EQ(vxInsertBitmap(0, 5, 5, bitmapUtf8.c_str(), 1, 1), nullptr);
    EXPECT_EQ(vxInsertWMF(0, 5, 5, metafile.c_str(), 1), nullptr);
    EXPECT_EQ(vxImportWMF(0, metafile.c_str(), 1), nullptr);
    EXPECT_EQ(vxInsertBlockwithFileName(0, block.c_str(), 5, 5), nullptr);

    vxDeselectAll(0);
    vxSelectAll(0);
    vxInvertSelection();
    EXPECT_EQ(vxSelectByPoint(0, 25, 10, 0), 0);
    EXPECT_EQ(vxSelectWithInArea(0, &area, 0), 0);
    vxSelectFigure(line);
    vxDeSelectFigure(line);
    vxReselect();
    vxRefreshSelection();
    vxReDrawSelection();
    EXPECT_EQ(vxGroupSelection(), nullptr);
    vxUngroupSelection();
    vxOrderSelection(0);
    vxAlignSelection(1, 1);
    vxMoveSelection(5, 5);
    vxDuplicateSelection(5, 5);
    vxDuplicateSelectionAsBezier(5, 5);
    vxRotateSelection(1, &p);
    vxMirrorSelection(&p, &r, 1);
    vxScaleSelection(2, 2, &p);
    vxScaleDrawing(2, 2);
    vxArrayRectSelection(5, 5, 2, 2);
    vxArrayPolarSelection(&p, 1);
    vxOffSetSelection(2);
    vxKnifeSelection(&p, &r);
    vxInterBreakSelection();
    vxLockSelectionToMove(1);
    vxLockSelectionToModify(1);
    vxInvertArcsOfSelection();
    vxArrangeArcStyleOfSelection(2);
    vxCloseSelectedPolyline();
    vxOpenSelectedPolyline();
    vxConvertPLToBezier();
    vxConvertPLToPolyline();
    vxConvertSelectionToBezier();
    vxFlipImagesOfSelection(1);
    vxsetTransparentOfSelection(1);
    vxClipSelBitmapToSelFigure();
    vxUnClipSelBitmap();
    // A block written while unbound would leave a file behind; the end of the test checks that
    // none exists.
    vxMakeSelectionBlock(blockOut.c_str());
    EXPECT_EQ(vxMakeSelectedLinesPolyline(), nullptr);
    EXPECT_EQ(vxWeldIntoPolyline(), nullptr);
    vxBoundSelectedLine();
    vxBoundLineToFigures(line, 4, 3);
    vxBoundLinePoint(line, 2, &q);
    vxBoundLineByText("Eins,Vier", 1);
    vxBoundPLineByText("Drei,Vier", 2);
    vxUnBoundLine();
    EXPECT_EQ(vxIsTextSelected(), 0);
    // Unlike the bound case, where an empty drawing's bounds come back as zeros, both bound
    // queries leave their outputs alone while unbound.
    const double sentinel = 77.25;
    double v[4] = {sentinel, sentinel, sentinel, sentinel};
    vxGetSelectionBoundS(&v[0], &v[1], &v[2], &v[3]);
    vxGetDrawingBounds(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(std::vector<double>(v, v + 4), std::vector<double>(4, sentinel));
    vxModifyFontName("Courier New");
    vxModifyFontBold(1);
    vxModifyFontItalic(1);
    vxModifyFontUnderline(1);
    vxModifyFontStrike(1);
    vxModifyFontSize(20);
    vxModifyFontCharset(3);
    vxModifyFontColor(0xFF);
    vxModifyPenColor(0xFF);
    vxModifyBrushColor(0xFF);
    vxModifyPenStyle(2);
    vxModifyBrushStyle(2);
    vxModifyRowStyle(2);
    vxModifyPenWidth(5);
    // Every getter gives 0, or null for the font name, instead of any value read from Doc.
    EXPECT_EQ(vxGetSlcPenStyle(), 0);
    EXPECT_EQ(vxGetSlcPenWidth(), 0);
    EXPECT_EQ(vxGetSlcPenColor(), 0);
    EXPECT_EQ(vxGetSlcRowStyle(), 0);
    EXPECT_EQ(vxGetSlcBrushStyle(), 0);
    EXPECT_EQ(vxGetSlcBrushColor(), 0);
    EXPECT_EQ(vxGetSlcFontCharset(), 0);
    EXPECT_EQ(vxGetSlcFontName(), nullptr);
    EXPECT_EQ(vxGetSlcFontSize(), 0.0);
    EXPECT_EQ(vxGetSlcFontBold(), 0);
    EXPECT_EQ(vxGetSlcFontItalic(), 0);
    EXPECT_EQ(vxGetSlcFontUnderline(), 0);
    EXPECT_EQ(vxGetSlcFontStrike(), 0);
    EXPECT_EQ(vxGetSlcFontColor(), 0);
    EXPECT_EQ(vxGetSlcPolylineClosed(), 0);
    EXPECT_EQ(vxGetSlcImageTransparent(), 0);
    EXPECT_EQ(vxGetSlcImageClipped(), 0);
    EXPECT_EQ(vxGetSlcArcStyle(), 0);
    EXPECT_EQ(vxGetSlcLineBounded(), 0);

    // The drawing, the output file and the notification list must all be exactly as they were
    // before unbinding.
    VxCsExpectSame(VxCsSnapshot(Doc), before);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(blockOut)));
    EXPECT_TRUE(Inserted.empty());
}
