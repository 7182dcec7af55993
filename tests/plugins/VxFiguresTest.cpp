// Figures by handle as a plug-in reaches them: enumeration, the getters and
// setters of every figure class, the operations on one figure and the device
// positions. Every change is one undo step of the drawing; bad handles,
// figures of other classes and an unbound control give the empty result.
#include "VxSupport.h"

#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/Ellipse.h"
#include "model/figures/ElpArc.h"
#include "model/figures/FigureClass.h"
#include "model/figures/Group.h"
#include "model/figures/Line.h"
#include "model/figures/Polyline.h"
#include "model/figures/Rectangle.h"
#include "model/figures/Text.h"
#include "model/pictures/BMPObject.h"
#include "model/pictures/RichText.h"
#include "platform/Bmp.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Angles given to the arc, elliptic arc, rotation and angle calls are in radians here; Arc() spans
// 0 to kVxFigPi / 2, a quarter turn, and ArcStyleAndAngles reads that back as the finish angle.
constexpr double kVxFigPi = std::numbers::pi;

// Turns the integer that Doc's creating calls return into the opaque handle the vx functions take.
// The cast checks nothing, so a handle made this way is only as good as the integer it came from.
VXFIGURE VxFigHandle(std::intptr_t handle) { return reinterpret_cast<VXFIGURE>(handle); }

// An image of one colour in a format without alpha. The tests use different sizes (8 by 4, 6 by 6,
// 5 by 9), so the size alone shows which bitmap a picture currently holds.
QImage VxFigImage(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// Encodes the image with Bmp::Encode and writes it to a file in the temporary directory. A failed
// open is reported but does not stop the test, and the write's result is not checked. Returns the
// full path, which callers pass on as the file name.
QString VxFigWriteBmp(const QTemporaryDir& dir, const QString& name, const QImage& image) {
    const std::vector<std::uint8_t> bytes = Bmp::Encode(image);
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return file.fileName();
}

// Each helper adds one figure to Doc with fixed coordinates and returns it cast to its class. The
// tests then compare vx results against those numbers, so changing a helper's arguments changes
// what many tests expect.
class VxFiguresTest : public VxTest {
protected:
    // The line runs from (10,10) to (30,10) with pen width 1 and pen colour 0x0000FF.
    // PointsCountFromOne, AttributeGettersReadTheFigure and every case of
    // TransformationsOfOneFigure depend on these values.
    TFigure* Line() {
        return static_cast<TFigure*>(VxFigHandle(Doc.Line(0, 10, 10, 30, 10, 1, 0, 0x0000FF, 0, false)));
    }
    // The text reads "Hallo" in Arial at height 5, with colour 0x00FF00 and character set 0, as
    // FontGettersReadTheText expects.
    TText* Text() {
        return static_cast<TText*>(VxFigHandle(Doc.TextOut(0, 20, 20, 0, 5, 0, QStringLiteral("Hallo"),
                                                            QStringLiteral("Arial"), 0, 0x00FF00, false)));
    }
    TPolyline* Polyline(bool closed = false) {
        // The four corners of a 20 by 20 square at the origin; all segments start straight (kind
        // 0). Closed, the polyline also has a fourth segment back to the first corner, which
        // PolylinesConvertToCurvesAndBack counts.
        const std::vector<TDoublePoint> points = {DoublePoint(0, 0), DoublePoint(20, 0), DoublePoint(20, 20),
                                                  DoublePoint(0, 20)};
        return static_cast<TPolyline*>(VxFigHandle(Doc.PolyLine(0, points, 1, 0, 0, 0, 1, 0xFFFF, closed, false)));
    }
    TArc* Arc() {
        // Centre (50,50), radius 10, from 0 to a quarter turn, arc style 0. RadiusOfCirclesAndArcs
        // and ArcStyleAndAngles read these values back.
        return static_cast<TArc*>(
            VxFigHandle(Doc.Arc(0, 50, 50, 10, 0, kVxFigPi / 2, 1, 0, 0, 1, 0xFFFF, 0, false)));
    }
    TCircle* Circle() {
        // Centre (60,60), radius 8.
        return static_cast<TCircle*>(VxFigHandle(Doc.DrawCircle(0, 60, 60, 8, 1, 0, 0, 1, 0xFFFF, false)));
    }
    TEllipse* Ellipse() {
        // Centre (70,40), half axes 12 and 6, angle 0; TheAngleOfAnEllipseTurnsItsAxis turns this
        // axis by a quarter.
        return static_cast<TEllipse*>(VxFigHandle(Doc.Ellipse(0, 70, 40, 12, 6, 0, 1, 0, 0, 1, 0xFFFF, false)));
    }
    TElpArc* ElpArc() {
        // Same centre and half axes as Ellipse(), running from 0 to kVxFigPi. ArcStyleAndAngles
        // reads its arc style as 1.
        return static_cast<TElpArc*>(
            VxFigHandle(Doc.ElpArc(0, 70, 40, 12, 6, 0, 0, kVxFigPi, 1, 0, 0, 1, 0xFFFF, 1, false)));
    }
    TRectangle* Rectangle() {
        // Corners (40,40) and (60,50), so the centre is (50,45); the pen colour is 0, which
        // PenAndBrushAttributesAreReadAndWritten checks again at its end.
        return static_cast<TRectangle*>(VxFigHandle(Doc.Rectangle(0, 40, 40, 60, 50, 1, 0, 0, 0, 0xFFFF, false)));
    }
    TBMPObject* Picture() {
        // An 8 by 4 red bitmap built in memory and placed on layer 0 at (10,10). The unique_ptr
        // moves the figure into the document; kNoUndoStep keeps its creation out of the undo list,
        // so Steps() counts only what the test does.
        std::unique_ptr<TBMPObject> picture =
            TBMPObject::CreateFromBitmap(VxFigImage(8, 4, qRgb(255, 0, 0)), &Doc, true, Doc.LayerAt(0), 10, 10);
        return static_cast<TBMPObject*>(Doc.AddFigure(std::move(picture), false, TInsertReason::irCreate, kNoUndoStep));
    }
    TRichText* RichText() {
        // An empty rich text of the registered class, added without an undo step;
        // RichTextIsTheStoredRtf gives it its content.
        return static_cast<TRichText*>(Doc.AddFigure(NewFigure(TRichText::StaticClass(), Doc.LayerAt(0), &Doc),
                                                     false, TInsertReason::irCreate, kNoUndoStep));
    }
    // A group of a line and a rectangle (members in that order).
    TFigureGrp* Group() {
        // Both members are made first and are then selected and the selection refreshed, the same
        // order the enumeration test uses before the selection is read; GroupSelection works on
        // that selection.
        TFigure* line = Line();
        TFigure* rectangle = Rectangle();
        Doc.SelectFigure(line);
        Doc.SelectFigure(rectangle);
        Doc.RefreshSelection();
        // GroupSelection returns an integer handle like the other creating calls; tests that use
        // the group assert first that it is not null.
        return static_cast<TFigureGrp*>(VxFigHandle(Doc.GroupSelection()));
    }
    TBlock* Block() {
        // A block named "Schraube" with no members; BlocksAnswerTheirName reads its name and a
        // member count of 0.
        return static_cast<TBlock*>(Doc.AddFigure(TBlock::Create(QStringLiteral("Schraube"), Doc.LayerAt(0), &Doc),
                                                  false, TInsertReason::irCreate, kNoUndoStep));
    }
    // A figure taken out by deleting the selection: kept alive for undo.
    TFigure* Deleted() {
        TFigure* figure = Line();
        // DeselectAll comes first so that RemoveSelection takes out only this line, and not
        // figures a test selected earlier.
        Doc.DeselectAll(0);
        Doc.SelectFigure(figure);
        Doc.RefreshSelection();
        // The removal is undoable, so the document keeps the figure alive;
        // AStaleHandleGivesTheEmptyResult clears the undo list to free it.
        Doc.RemoveSelection();
        return figure;
    }
    // The steps that undo can take back (undone ones are not counted).
    int Steps() const { return Doc.UndoStepCount() - Doc.UndoPosition(); }
};

// --- enumeration ---

TEST_F(VxFiguresTest, FiguresAreEnumeratedInZOrderAndEndAtTheFigureCount) {
    // Two figures added in order occupy z positions 0 and 1.
    TFigure* line = Line();
    TFigure* text = Text();
    EXPECT_EQ(vxFigureGetHandle(0), line);
    EXPECT_EQ(vxFigureGetHandle(1), text);
    // An index equal to the figure count is one past the last figure and gives null, as does a
    // negative index.
    EXPECT_EQ(vxFigureGetHandle(vxGetPropFigureCount()), nullptr);
    EXPECT_EQ(vxFigureGetHandle(-1), nullptr);
}

TEST_F(VxFiguresTest, SelectedFiguresAreEnumeratedInListOrder) {
    // The first line is never selected; it shifts the other two to positions 1 and 2.
    Line();
    TFigure* second = Line();
    TFigure* third = Line();
    // Nothing is selected yet, so even index 0 gives null.
    EXPECT_EQ(vxGetSelectedHandle(0), nullptr);
    // The third line is selected before the second, yet the enumeration returns the second first:
    // the order follows the drawing's list, not the order of selecting.
    Doc.SelectFigure(third);
    Doc.SelectFigure(second);
    Doc.RefreshSelection();
    EXPECT_EQ(vxGetSelectedHandle(0), second);
    EXPECT_EQ(vxGetSelectedHandle(1), third);
    EXPECT_EQ(vxGetSelectedHandle(2), nullptr);
    EXPECT_EQ(vxGetSelectedHandle(-1), nullptr);
}

TEST_F(VxFiguresTest, FindsAFigureByItsName) {
    Line();
    TFigure* text = Text();
    // The name is set on the figure directly, not through a vx call, so the lookup is shown to
    // read the stored name.
    text->SetName(QStringLiteral("Überschrift"));
    // The literal is passed as UTF-8 bytes, so the lookup has to decode it to match "Überschrift".
    EXPECT_EQ(vxFindFigureByName("Überschrift"), text);
    EXPECT_EQ(vxFindFigureByName("Nichts"), nullptr);
    // A null name finds nothing rather than failing.
    EXPECT_EQ(vxFindFigureByName(nullptr), nullptr);
}

// --- bad handles ---

// Every getter of the group gives its empty result for the handle; texts are
// "" (not null) while a control is bound.
void VxFigExpectEmptyGetters(VXFIGURE h) {
    // The string getters are collected into one list so that each is checked against the same
    // rule.
    for (const char* text : {vxFigureGetName(h), vxFigureGetClass(h), vxFigureGetFontName(h), vxFigureGetInfo(h),
                             vxFigureGetText(h), vxFigureGetRichText(h), vxFigureGetPictureName(h),
                             vxFigureBlockGetBlockname(h)}) {
        // ASSERT stops this helper before EXPECT_STREQ would read a null pointer.
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "");
    }
    // Segment type is asked for segment 1, which exists on a polyline, so a 0 here comes from the
    // handle and not from the index.
    for (int32_t value : {vxFigureGetPointCount(h), vxFigureGetFontCharset(h), vxFigureGetFontColor(h),
                          vxFigureGetPenColor(h), vxFigureGetBrushColor(h), vxFigureGetPenStyle(h),
                          vxFigureGetBrushStyle(h), vxFigureGetRowStyle(h), vxFigureGetPenWidth(h),
                          vxFigureGetSegmentType(h, 1), vxFigureGetArcStyle(h), vxFigureGrpGetFigureCount(h)})
        EXPECT_EQ(value, 0);
    for (unsigned char flag : {vxFigureGetFontBold(h), vxFigureGetFontItalic(h), vxFigureGetFontUnderline(h),
                               vxFigureGetFontStrike(h), vxFigureGetDiagonal(h), vxFigureGetLockMove(h),
                               vxFigureGetLockModify(h), vxFigureGetSelected(h), vxFigureGetTransparent(h),
                               vxFigureGetClosed(h), vxFigureGrpGetCombined(h)})
        EXPECT_EQ(flag, 0);
    // Exact comparison with 0.0 is intended: the empty result is zero itself, not a value near it.
    for (double value : {vxFigureGetRadius(h), vxFigureGetFontSize(h), vxFigureGetAngle(h), vxFigureGetElpALen(h),
                         vxFigureGetElpBLen(h), vxFigureGetArcSAngle(h), vxFigureGetArcFAngle(h)})
        EXPECT_EQ(value, 0.0);
    // Point 1, the centre and the first control point of segment 1 all come back as the all-zero
    // point.
    for (VXPOINT p : {vxFigureGetPoint(h, 1), vxFigureGetCenter(h), vxFigureGetControlPoint(h, 1, 1)}) {
        EXPECT_EQ(p.X, 0.0);
        EXPECT_EQ(p.Y, 0.0);
        EXPECT_EQ(p.Z, 0.0);
    }
    // The device point is the integer point type, which has only X and Y.
    const VXIPOINT device = vxFigureGetDCPoint(h, 1);
    EXPECT_EQ(device.X, 0);
    EXPECT_EQ(device.Y, 0);
    const VXRECT rect = vxFigureGetRect(h);
    EXPECT_EQ(rect.Left, 0.0);
    EXPECT_EQ(rect.Top, 0.0);
    EXPECT_EQ(rect.Right, 0.0);
    EXPECT_EQ(rect.Bottom, 0.0);
    // The pointer results cover the layer, the region, both join ends and member 0 of a group.
    for (void* pointer : {vxFigureGetLayerHandle(h), vxFigureGetRgnHandle(h), vxFigureGetJoin1(h),
                          vxFigureGetJoin2(h), vxFigureGrpGetFigureHandle(h, 0)})
        EXPECT_EQ(pointer, nullptr);
    // (20,10) lies on the line Line() draws, and the rectangle covers every figure in these tests,
    // so a 0 comes from the handle and not from a miss.
    const VXPOINT2 point{20, 10};
    const VXRECT all{-1000, -1000, 1000, 1000};
    EXPECT_EQ(vxFigureTestPoint(h, &point), 0);
    EXPECT_EQ(vxFigureTestRect(h, &all), 0);
}

// Every setter and operation of the group with the handle.
void VxFigCallEverySetter(VXFIGURE h, VXLAYER layer, VXFIGURE target, const QString& bitmapFile) {
    // p and q are different points, so mirroring has a real axis and the two control points
    // differ; a rejection can then come only from the handle.
    const VXPOINT p{5, 5, 0};
    const VXPOINT q{9, 9, 0};
    // An int whose address is passed as a region that the figure does not own.
    int region = 0;
    // Keeps the bytes alive for the c_str pointers passed to the save and load calls below; an
    // empty QString gives an empty file name.
    const std::string file = bitmapFile.toStdString();
    vxFigureSetPoint(h, 1, &p);
    vxFigureSetFontName(h, "Courier");
    vxFigureSetFontBold(h, 1);
    vxFigureSetFontItalic(h, 1);
    vxFigureSetFontUnderline(h, 1);
    vxFigureSetFontStrike(h, 1);
    vxFigureSetFontSize(h, 12);
    vxFigureSetFontCharset(h, 2);
    vxFigureSetFontColor(h, 0x123456);
    vxFigureSetPenColor(h, 0x123456);
    vxFigureSetBrushColor(h, 0x123456);
    vxFigureSetPenStyle(h, 2);
    vxFigureSetBrushStyle(h, 3);
    vxFigureSetRowStyle(h, 3);
    vxFigureSetPenWidth(h, 7);
    vxFigureSetInfo(h, "Info");
    vxFigureSetAngle(h, 1);
    // Layer and join target are valid objects of Doc, so any refusal must be due to h.
    vxFigureSetLayerHandle(h, layer);
    vxFigureSetDiagonal(h, 1);
    vxFigureSetLockMove(h, 1);
    vxFigureSetLockModify(h, 1);
    vxFigureSetRgnHandle(h, &region);
    vxFigureSetText(h, "Neu");
    vxFigureSetRichText(h, "{\\rtf1 Neu}");
    vxFigureSetTransparent(h, 1);
    vxFigureSetClosed(h, 1);
    vxFigureSetSegmentType(h, 1, 2);
    vxFigureSetControlPoints(h, 1, &p, &q);
    vxFigureSetJoin1(h, target);
    vxFigureSetJoin2(h, target);
    vxFigureSetArcStyle(h, 1);
    vxFigureSetArcAngles(h, 1, 2);
    vxFigureGrpSetCombined(h, 1);
    // Ungrouping comes before the selection calls, so a wrongly dissolved group would show up as a
    // changed figure count in the caller.
    vxFigureGrpUngroup(h);
    vxFigureSelect(h);
    vxFigureSelectAsRotate(h);
    vxFigureDeSelect(h);
    vxFigureEdit(h);
    vxFigureMove(h, 3, 4);
    vxFigureRotate(h, 1);
    vxFigureRotateByPoint(h, 1, &p);
    vxFigureMirror(h, &p, &q);
    vxFigureScale(h, 2, 3);
    vxFigureScaleByPoint(h, 2, 3, &p);
    vxFigureInvertArcSegment(h, 1);
    vxFigureConvertPLBezier(h);
    vxFigureConvertPLPolyline(h);
    vxFigureInvertArc(h);
    vxFigureFlipHorz(h);
    vxFigureFlipVert(h);
    vxFigureSkewBitmap(h);
    // Saving comes before loading, so with a bad handle the file must not appear;
    // BadHandlesGiveTheEmptyResultAndChangeNothing checks exactly that.
    vxFigureSaveBitmapToFile(h, file.c_str());
    vxFigureLoadBitmapFromFile(h, file.c_str());
}

TEST_F(VxFiguresTest, BadHandlesGiveTheEmptyResultAndChangeNothing) {
    QTemporaryDir dir;
    // The path lies in the temporary directory but is never created; each case checks that it
    // still does not exist.
    const QString savedFile = dir.filePath(QStringLiteral("nie.bmp"));
    // A figure that does not belong to Doc; its handle looks like a real figure.
    TForeignFigure foreign;
    // The deleted line is made before the live one, so the document holds exactly one figure and
    // FigureCount stays 1 if nothing changes.
    TFigure* deleted = Deleted();
    TFigure* line = Line();
    // Clearing the updated flag lets any change made through a bad handle show up as Updated()
    // being true.
    Doc.SetUpdated(false);
    // The address of a plain int stands in for a handle that points at no figure.
    int notAFigure = 0;
    const struct {
        const char* Name;
        VXFIGURE Handle;
    } cases[] = {{"null", nullptr},
                 {"foreign", foreign.Handle},
                 {"deleted, held by undo", deleted},
                 {"no figure at all", &notAFigure}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        VxFigExpectEmptyGetters(c.Handle);
        const int steps = Steps();
        // The live line is passed as a valid join target, so a join could only be refused because
        // of the handle.
        VxFigCallEverySetter(c.Handle, Doc.GetLayerHandle(0), line, savedFile);
        EXPECT_EQ(Steps(), steps);
        EXPECT_EQ(Doc.FigureCount(), 1);
        EXPECT_FALSE(Doc.Updated());
        // No selection may arise from vxFigureSelect or vxFigureSelectAsRotate on a bad handle.
        EXPECT_EQ(Doc.SelectedCount(), 0);
        EXPECT_FALSE(QFileInfo::exists(savedFile));
    }
    // The foreign figure is untouched too.
    auto* other = static_cast<TFigure*>(foreign.Handle);
    // The setters tried to move, colour and select the foreign figure; its point, pen colour and
    // selection flag are still the defaults.
    EXPECT_EQ(other->GetPoint(1), DoublePoint(0, 0));
    EXPECT_EQ(other->FPenColor, 0);
    EXPECT_FALSE(other->FSelected);
}

TEST_F(VxFiguresTest, AStaleHandleGivesTheEmptyResult) {
    // The handle is copied before the figure is freed, so it then points at released memory.
    TFigure* deleted = Deleted();
    VXFIGURE handle = deleted;
    Doc.ClearUndoList(); // the last holder lets go: the figure is freed
    // No held figures remain, which confirms that the handle is now stale and not merely removed.
    ASSERT_EQ(Doc.HeldFigureCount(), 0);
    VxFigExpectEmptyGetters(handle);
    // A null join target and an empty file name keep the setters from depending on any other
    // object.
    VxFigCallEverySetter(handle, Doc.GetLayerHandle(0), nullptr, QString());
    // The only figure was the deleted one, so the drawing stays empty.
    EXPECT_EQ(Doc.FigureCount(), 0);
    // Clearing the undo list leaves zero steps, and the setters on the stale handle recorded none.
    EXPECT_EQ(Steps(), 0);
}

// --- getters on figures of other classes ---

TEST_F(VxFiguresTest, ClassSpecificGettersOnALineGiveTheEmptyResult) {
    // A line has no font, text, picture, block, radius, closed flag, arc angles, half axes or
    // members, so each class-specific getter gives its empty result while the handle itself is
    // valid.
    VXFIGURE line = Line();
    const char* fontName = vxFigureGetFontName(line);
    ASSERT_NE(fontName, nullptr);
    EXPECT_STREQ(fontName, "");
    EXPECT_STREQ(vxFigureGetText(line), "");
    EXPECT_STREQ(vxFigureGetRichText(line), "");
    EXPECT_STREQ(vxFigureGetPictureName(line), "");
    EXPECT_STREQ(vxFigureBlockGetBlockname(line), "");
    EXPECT_EQ(vxFigureGetFontSize(line), 0.0);
    EXPECT_EQ(vxFigureGetFontBold(line), 0);
    EXPECT_EQ(vxFigureGetRadius(line), 0.0);
    EXPECT_EQ(vxFigureGetClosed(line), 0);
    EXPECT_EQ(vxFigureGetArcSAngle(line), 0.0);
    EXPECT_EQ(vxFigureGetElpALen(line), 0.0);
    EXPECT_EQ(vxFigureGrpGetFigureCount(line), 0);
    EXPECT_EQ(vxFigureGrpGetFigureHandle(line, 0), nullptr);
    EXPECT_EQ(vxFigureGetTransparent(line), 0);
    // Only X and Y are checked here; the bad-handle helper also checks Z.
    const VXPOINT control = vxFigureGetControlPoint(line, 1, 1);
    EXPECT_EQ(control.X, 0.0);
    EXPECT_EQ(control.Y, 0.0);
}

TEST_F(VxFiguresTest, ClassSpecificSettersOnOtherClassesChangeNothing) {
    // A rectangle is valid for the common setters but is none of the classes these setters are
    // for.
    TFigure* rectangle = Rectangle();
    // Counting steps before the calls shows that a refused class-specific setter records nothing.
    const int steps = Steps();
    vxFigureSetFontName(rectangle, "Courier");
    vxFigureSetText(rectangle, "Neu");
    vxFigureSetClosed(rectangle, 1);
    vxFigureSetArcStyle(rectangle, 1);
    vxFigureSetArcAngles(rectangle, 1, 2);
    vxFigureGrpSetCombined(rectangle, 1);
    vxFigureSetTransparent(rectangle, 1);
    vxFigureSetRichText(rectangle, "{\\rtf1 x}");
    vxFigureInvertArc(rectangle);
    vxFigureConvertPLBezier(rectangle);
    vxFigureFlipHorz(rectangle);
    // Ungrouping a non-group would change the figure count, which the test checks next.
    vxFigureGrpUngroup(rectangle);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Doc.FigureCount(), 1);
}

// --- identity, points and bounds ---

TEST_F(VxFiguresTest, NameAndClassOfEveryKind) {
    // The helpers run in the order the braced list names them, so all eleven figures are in Doc at
    // once.
    const struct {
        TFigure* Figure;
        const char* Class;
    } cases[] = {{Line(), "TLine"},         {Text(), "TText"},       {Polyline(), "TPolyline"},
                 {Arc(), "TArc"},           {Circle(), "TCircle"},   {Ellipse(), "TEllipse"},
                 {ElpArc(), "TElpArc"},     {Rectangle(), "TRectangle"}, {Picture(), "TBMPObject"},
                 {RichText(), "TRichText"}, {Block(), "TBlock"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Class);
        EXPECT_STREQ(vxFigureGetClass(c.Figure), c.Class);
        // The name getter returns the stored name as UTF-8, and the next check shows every kind
        // gets a name when created.
        EXPECT_EQ(QString::fromUtf8(vxFigureGetName(c.Figure)), c.Figure->FName);
        EXPECT_FALSE(c.Figure->FName.isEmpty());
    }
    TFigure* line = cases[0].Figure;
    // "Maß" has a non-ASCII letter, so the string must come back as UTF-8.
    line->SetName(QStringLiteral("Maß"));
    EXPECT_STREQ(vxFigureGetName(line), "Maß");
}

TEST_F(VxFiguresTest, PointsCountFromOne) {
    VXFIGURE line = Line();
    // Points are numbered from 1: a line has points 1 and 2.
    EXPECT_EQ(vxFigureGetPointCount(line), 2);
    const VXPOINT first = vxFigureGetPoint(line, 1);
    const VXPOINT second = vxFigureGetPoint(line, 2);
    EXPECT_EQ(first.X, 10.0);
    EXPECT_EQ(first.Y, 10.0);
    EXPECT_EQ(second.X, 30.0);
    EXPECT_EQ(second.Y, 10.0);
    // 0 is below the first point, 3 is past the last and -1 is negative; each gives the zero
    // point.
    for (int index : {0, 3, -1}) {
        SCOPED_TRACE(index);
        const VXPOINT none = vxFigureGetPoint(line, index);
        EXPECT_EQ(none.X, 0.0);
        EXPECT_EQ(none.Y, 0.0);
    }
}

TEST_F(VxFiguresTest, SettingAPointIsOneUndoStep) {
    TFigure* line = Line();
    const int steps = Steps();
    // With the flag cleared, Updated() becoming true shows that setting a point marks the drawing
    // as changed.
    Doc.SetUpdated(false);
    const VXPOINT to{15, 25, 0};
    vxFigureSetPoint(line, 2, &to);
    EXPECT_EQ(line->GetPoint(2), DoublePoint(15, 25));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_TRUE(Doc.Updated());
    // One UnDo restores (30,10), which proves that the change was a single step.
    Doc.UnDo();
    EXPECT_EQ(line->GetPoint(2), DoublePoint(30, 10));
    // Outside the points, or without a point, nothing happens.
    vxFigureSetPoint(line, 3, &to);
    vxFigureSetPoint(line, 0, &to);
    vxFigureSetPoint(line, 1, nullptr);
    EXPECT_EQ(line->PointCount(), 2);
    EXPECT_EQ(line->GetPoint(1), DoublePoint(10, 10));
    EXPECT_EQ(line->GetPoint(2), DoublePoint(30, 10));
}

TEST_F(VxFiguresTest, DevicePointsFollowThePageMapping) {
    VXFIGURE line = Line();
    // The expected value comes from the document's own mapping, so the test holds at any page
    // mapping or zoom.
    const TDoublePoint device = Doc.WorldToDevice(30, 10);
    const VXIPOINT p = vxFigureGetDCPoint(line, 2);
    // vxFigureGetDCPoint rounds to the nearest integer, so it is compared with the rounded device
    // point.
    EXPECT_EQ(p.X, static_cast<int32_t>(std::nearbyint(device.X)));
    EXPECT_EQ(p.Y, static_cast<int32_t>(std::nearbyint(device.Y)));
    const VXIPOINT none = vxFigureGetDCPoint(line, 3);
    EXPECT_EQ(none.X, 0);
    EXPECT_EQ(none.Y, 0);

    // World coordinates with fractions show that vxGetDCPoint returns doubles without rounding,
    // unlike vxFigureGetDCPoint.
    const VXPOINT world{12.5, 7.25, 0};
    const TDoublePoint expected = Doc.WorldToDevice(12.5, 7.25);
    const VXPOINT dc = vxGetDCPoint(&world);
    EXPECT_DOUBLE_EQ(dc.X, expected.X);
    EXPECT_DOUBLE_EQ(dc.Y, expected.Y);
    const VXPOINT null = vxGetDCPoint(nullptr);
    EXPECT_EQ(null.X, 0.0);
    EXPECT_EQ(null.Y, 0.0);

    // The device length is the world length times the document's factor, rounded. Zooming to 200
    // changes the factor, so the same call is checked again after the zoom.
    EXPECT_EQ(vxGetDCLen(10), static_cast<int32_t>(std::nearbyint(10 * Doc.Factor())));
    Doc.SetZoomScale(200);
    EXPECT_EQ(vxGetDCLen(10), static_cast<int32_t>(std::nearbyint(10 * Doc.Factor())));
    // Zero length maps to zero at any factor.
    EXPECT_EQ(vxGetDCLen(0), 0);
}

TEST_F(VxFiguresTest, CentreAndBoundsAreThoseOfTheFigure) {
    VXFIGURE rectangle = Rectangle();
    // The centre is the midpoint of the corners (40,40) and (60,50), that is (50,45).
    const VXPOINT centre = vxFigureGetCenter(rectangle);
    EXPECT_DOUBLE_EQ(centre.X, 50);
    EXPECT_DOUBLE_EQ(centre.Y, 45);
    const VXRECT r = vxFigureGetRect(rectangle);
    // Top is the smaller Y (40) and Bottom the larger (50), as the rectangle was made.
    EXPECT_DOUBLE_EQ(r.Left, 40);
    EXPECT_DOUBLE_EQ(r.Top, 40);
    EXPECT_DOUBLE_EQ(r.Right, 60);
    EXPECT_DOUBLE_EQ(r.Bottom, 50);
}

TEST_F(VxFiguresTest, RadiusOfCirclesAndArcs) {
    EXPECT_DOUBLE_EQ(vxFigureGetRadius(Circle()), 8);
    EXPECT_DOUBLE_EQ(vxFigureGetRadius(Arc()), 10);
    // An ellipse is neither a circle nor an arc, so it has no radius to report.
    EXPECT_EQ(vxFigureGetRadius(Ellipse()), 0.0);
}

// --- fonts of texts ---

TEST_F(VxFiguresTest, FontGettersReadTheText) {
    TText* text = Text();
    // Bold and strike-out are set on the font record directly, so the getters are shown to read
    // that record.
    text->FFont.Bold = true;
    text->FFont.StrikeOut = true;
    EXPECT_STREQ(vxFigureGetFontName(text), "Arial");
    EXPECT_EQ(vxFigureGetFontBold(text), 1);
    EXPECT_EQ(vxFigureGetFontItalic(text), 0);
    EXPECT_EQ(vxFigureGetFontUnderline(text), 0);
    EXPECT_EQ(vxFigureGetFontStrike(text), 1);
    EXPECT_DOUBLE_EQ(vxFigureGetFontSize(text), 5);
    EXPECT_EQ(vxFigureGetFontCharset(text), 0);
    EXPECT_EQ(vxFigureGetFontColor(text), 0x00FF00);
    EXPECT_STREQ(vxFigureGetText(text), "Hallo");
}

TEST_F(VxFiguresTest, EveryFontSetterIsOneUndoStepAndReportsTheChange) {
    TText* text = Text();
    int modified = 0;
    // Counts only the modify reports for this text, so reports about other figures cannot pass the
    // check.
    Doc.OnFigureModify = [&](TDrawingDocument*, TFigure* figure) { modified += figure == text ? 1 : 0; };
    const struct {
        const char* Name;
        std::function<void()> Set;
        std::function<bool()> Took;
    } cases[] = {
        {"name", [&] { vxFigureSetFontName(text, "Courier New"); },
         [&] { return QString::fromUtf8(vxFigureGetFontName(text)) == QStringLiteral("Courier New"); }},
        {"bold", [&] { vxFigureSetFontBold(text, 2); }, [&] { return vxFigureGetFontBold(text) == 1; }},
        {"italic", [&] { vxFigureSetFontItalic(text, 1); }, [&] { return vxFigureGetFontItalic(text) == 1; }},
        {"underline", [&] { vxFigureSetFontUnderline(text, 1); }, [&] { return vxFigureGetFontUnderline(text) == 1; }},
        {"strike", [&] { vxFigureSetFontStrike(text, 1); }, [&] { return vxFigureGetFontStrike(text) == 1; }},
        {"size", [&] { vxFigureSetFontSize(text, 12.5); }, [&] { return vxFigureGetFontSize(text) == 12.5; }},
        {"colour", [&] { vxFigureSetFontColor(text, 0x112233); },
         [&] { return vxFigureGetFontColor(text) == 0x112233 && text->FPenColor == 0x112233; }},
        {"text", [&] { vxFigureSetText(text, "Grüße"); },
         [&] { return QString::fromUtf8(vxFigureGetText(text)) == QStringLiteral("Grüße"); }},
    };
    // Each case must add exactly one step and at least one report, and must survive an UnDo and
    // ReDo round trip.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const int steps = Steps();
        const int reports = modified;
        c.Set();
        EXPECT_TRUE(c.Took());
        EXPECT_EQ(Steps(), steps + 1);
        // At least, not exactly: one setter may report the same figure more than once.
        EXPECT_GE(modified, reports + 1);
        Doc.UnDo();
        EXPECT_FALSE(c.Took());
        Doc.ReDo();
        EXPECT_TRUE(c.Took());
    }
    // The character set is the Windows value; the text's record does not
    // keep it, so it is taken without an undo step.
    vxFigureSetFontCharset(text, 204);
    // The record keeps 204, the value the setter was given.
    EXPECT_EQ(vxFigureGetFontCharset(text), 204);
    EXPECT_EQ(text->FFont.Charset, 204);
}

TEST_F(VxFiguresTest, FontValuesTheTextCannotTakeAreRefused) {
    TText* text = Text();
    const int steps = Steps();
    // A size of zero, a negative size or NaN is refused, and so is a character set outside 0 to
    // 255; the height stays 5 and the character set stays 0.
    vxFigureSetFontSize(text, 0);
    vxFigureSetFontSize(text, -3);
    vxFigureSetFontSize(text, std::nan(""));
    vxFigureSetFontCharset(text, 256);
    vxFigureSetFontCharset(text, -1);
    EXPECT_DOUBLE_EQ(text->FHeight, 5);
    EXPECT_EQ(text->FFont.Charset, 0);
    EXPECT_EQ(Steps(), steps);
    // The same value again changes nothing and records nothing.
    vxFigureSetFontName(text, "Arial");
    EXPECT_EQ(Steps(), steps);
}

// --- pen and brush ---

TEST_F(VxFiguresTest, PenAndBrushAttributesAreReadAndWritten) {
    TFigure* rectangle = Rectangle();
    // Refused is a value the setter must reject; 0 there means the case has none, because colours
    // take every value.
    const struct {
        const char* Name;
        void (*Set)(VXFIGURE, int32_t);
        int32_t (*Get)(VXFIGURE);
        int32_t Value;
        int32_t Refused;
    } cases[] = {
        {"pen colour", vxFigureSetPenColor, vxFigureGetPenColor, 0x0000FF, 0},
        {"brush colour", vxFigureSetBrushColor, vxFigureGetBrushColor, -255, 0},
        {"pen style", vxFigureSetPenStyle, vxFigureGetPenStyle, 2, 7},
        {"brush style", vxFigureSetBrushStyle, vxFigureGetBrushStyle, 7, 8},
        {"row style", vxFigureSetRowStyle, vxFigureGetRowStyle, 6, 7},
        {"pen width", vxFigureSetPenWidth, vxFigureGetPenWidth, 5, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The value is read first so that both the UnDo and the refused value can be compared with
        // it.
        const int32_t before = c.Get(rectangle);
        const int steps = Steps();
        c.Set(rectangle, c.Value);
        EXPECT_EQ(c.Get(rectangle), c.Value);
        EXPECT_EQ(Steps(), steps + 1);
        Doc.UnDo();
        EXPECT_EQ(c.Get(rectangle), before);
        // Colours take every value; styles and widths refuse what is not one.
        if (c.Refused != 0) {
            // The refused value is tried after the UnDo, so a wrongly accepted value would differ
            // from before.
            c.Set(rectangle, c.Refused);
            EXPECT_EQ(c.Get(rectangle), before);
        }
    }
    // The undone pen colour and the refused-free case leave the rectangle's original pen colour 0.
    EXPECT_EQ(rectangle->FPenColor, 0);
}

TEST_F(VxFiguresTest, AttributeGettersReadTheFigure) {
    VXFIGURE line = Line();
    EXPECT_EQ(vxFigureGetPenColor(line), 0x0000FF);
    EXPECT_EQ(vxFigureGetPenWidth(line), 1);
    EXPECT_EQ(vxFigureGetPenStyle(line), 0);
    EXPECT_EQ(vxFigureGetRowStyle(line), 0);
    // 255 is stored to mean that no row style is set, and the getter reports that as -1.
    static_cast<TFigure*>(line)->FRowStyle = 255; // none stored
    EXPECT_EQ(vxFigureGetRowStyle(line), -1);
}

// --- info, angle, layer, flags and regions ---

TEST_F(VxFiguresTest, InfoAngleAndFlagsAreReadAndWritten) {
    TFigure* rectangle = Rectangle();
    const int steps = Steps();
    // The info text goes in and comes out as UTF-8.
    vxFigureSetInfo(rectangle, "Träger");
    EXPECT_EQ(rectangle->FInfo, QStringLiteral("Träger"));
    EXPECT_STREQ(vxFigureGetInfo(rectangle), "Träger");
    // A null info text clears the info to "" rather than being refused.
    vxFigureSetInfo(rectangle, nullptr);
    EXPECT_STREQ(vxFigureGetInfo(rectangle), "");
    vxFigureSetAngle(rectangle, 0.5);
    EXPECT_DOUBLE_EQ(vxFigureGetAngle(rectangle), 0.5);
    vxFigureSetDiagonal(rectangle, 1);
    EXPECT_EQ(vxFigureGetDiagonal(rectangle), 1);
    vxFigureSetLockMove(rectangle, 1);
    EXPECT_EQ(vxFigureGetLockMove(rectangle), 1);
    EXPECT_TRUE(rectangle->FLockMove);
    vxFigureSetLockModify(rectangle, 1);
    EXPECT_EQ(vxFigureGetLockModify(rectangle), 1);
    // Clearing the flag is checked on the figure itself, not only through the getter.
    vxFigureSetLockModify(rectangle, 0);
    EXPECT_FALSE(rectangle->FLockModify);
    // Only "more than before" is checked: this test does not fix how many steps each of these
    // setters records.
    EXPECT_GT(Steps(), steps);
}

TEST_F(VxFiguresTest, TheAngleOfAnEllipseTurnsItsAxis) {
    TEllipse* ellipse = Ellipse();
    vxFigureSetAngle(ellipse, kVxFigPi / 2);
    EXPECT_NEAR(vxFigureGetAngle(ellipse), kVxFigPi / 2, 1e-9);
    // Point 2 is the end of the A axis: now straight up the Y axis.
    EXPECT_NEAR(ellipse->GetPoint(2).X, 70, 1e-6);
    EXPECT_NEAR(std::abs(ellipse->GetPoint(2).Y - 40), 12, 1e-6);
    // NaN is refused and FAngle keeps the quarter turn.
    vxFigureSetAngle(ellipse, std::nan(""));
    EXPECT_NEAR(ellipse->FAngle, kVxFigPi / 2, 1e-9);
}

TEST_F(VxFiguresTest, TheLayerHandleMovesTheFigureToThatLayer) {
    TFigure* line = Line();
    EXPECT_EQ(vxFigureGetLayerHandle(line), Doc.GetLayerHandle(0));
    // NewLayer returns the layer's number, and GetLayerHandle turns that number into the handle
    // the vx call takes.
    const int number = Doc.NewLayer(QStringLiteral("Maße"));
    TLayer* layer = Doc.GetLayerHandle(number);
    const int steps = Steps();
    vxFigureSetLayerHandle(line, layer);
    EXPECT_EQ(line->FLayer, layer);
    EXPECT_EQ(vxFigureGetLayerHandle(line), layer);
    EXPECT_EQ(Steps(), steps + 1);
    // A layer of another drawing or none is not taken.
    TVexal other;
    // Neither a layer of another drawing nor null is taken, and neither records a step.
    vxFigureSetLayerHandle(line, other.GetLayerHandle(0));
    vxFigureSetLayerHandle(line, nullptr);
    EXPECT_EQ(line->FLayer, layer);
    // One UnDo goes back to layer 0; had the refused calls recorded steps, this UnDo would have
    // taken one of those instead.
    Doc.UnDo();
    EXPECT_EQ(vxFigureGetLayerHandle(line), Doc.GetLayerHandle(0));
}

TEST_F(VxFiguresTest, SelectedFlagAndRegionAreThoseOfTheFigure) {
    TFigure* rectangle = Rectangle();
    // A solid brush fills the rectangle before the paint.
    rectangle->FBrushStyle = static_cast<int>(TBrushStyle::bsSolid);
    EXPECT_EQ(vxFigureGetSelected(rectangle), 0);
    Doc.SelectFigure(rectangle);
    EXPECT_EQ(vxFigureGetSelected(rectangle), 1);
    QImage image;
    // The region is compared only after a paint, and after FreeRegion the getter gives null, so
    // the getter returns the figure's own region pointer, whatever that holds at the time.
    Doc.PaintTo(image);
    EXPECT_EQ(vxFigureGetRgnHandle(rectangle), static_cast<void*>(rectangle->FRegion.get()));
    // A region from outside is never taken.
    int foreignRegion = 0;
    void* before = rectangle->FRegion.get();
    // The int's address is refused as a region; the figure keeps its own.
    vxFigureSetRgnHandle(rectangle, &foreignRegion);
    EXPECT_EQ(rectangle->FRegion.get(), before);
    rectangle->FreeRegion();
    EXPECT_EQ(vxFigureGetRgnHandle(rectangle), nullptr);
}

// --- rich texts and pictures ---

TEST_F(VxFiguresTest, RichTextIsTheStoredRtf) {
    TRichText* rich = RichText();
    const std::string rtf = "{\\rtf1\\ansi Hallo Welt\\par}";
    const int steps = Steps();
    vxFigureSetRichText(rich, rtf.c_str());
    // The RTF bytes are stored exactly as given, and the getter returns those same bytes.
    EXPECT_EQ(std::string(rich->RtfBytes().begin(), rich->RtfBytes().end()), rtf);
    EXPECT_EQ(std::string(vxFigureGetRichText(rich)), rtf);
    // The plain text is derived from the RTF, so the words between the control codes appear in it.
    EXPECT_TRUE(rich->PlainText().contains(QStringLiteral("Hallo Welt")));
    EXPECT_EQ(Steps(), steps + 1);
    // A null RTF is refused and the earlier content stays.
    vxFigureSetRichText(rich, nullptr);
    EXPECT_EQ(std::string(vxFigureGetRichText(rich)), rtf);
}

TEST_F(VxFiguresTest, PictureNameAndTransparency) {
    QTemporaryDir dir;
    const QString file = VxFigWriteBmp(dir, QStringLiteral("rot.bmp"), VxFigImage(6, 6, qRgb(255, 0, 0)));
    // InsertBitmap loads the 6 by 6 file written above; its picture name is the file name it was
    // loaded from.
    auto* picture = static_cast<TBMPObject*>(VxFigHandle(Doc.InsertBitmap(0, file, false, 10, 10)));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(QString::fromUtf8(vxFigureGetPictureName(picture)), picture->FileName());
    EXPECT_TRUE(QString::fromUtf8(vxFigureGetPictureName(picture)).contains(QStringLiteral("rot")));
    EXPECT_EQ(vxFigureGetTransparent(picture), 0);
    const int steps = Steps();
    // Transparency is one undo step, and one UnDo turns it off again.
    vxFigureSetTransparent(picture, 1);
    EXPECT_TRUE(picture->Transparent());
    EXPECT_EQ(vxFigureGetTransparent(picture), 1);
    EXPECT_EQ(Steps(), steps + 1);
    Doc.UnDo();
    EXPECT_FALSE(picture->Transparent());
}

// --- polylines ---

TEST_F(VxFiguresTest, PolylineClosedAndSegmentKinds) {
    TPolyline* polyline = Polyline();
    // Closing the polyline is done before the step count is taken, so only the segment changes are
    // counted later.
    EXPECT_EQ(vxFigureGetClosed(polyline), 0);
    vxFigureSetClosed(polyline, 1);
    EXPECT_TRUE(polyline->Closed());
    EXPECT_EQ(vxFigureGetClosed(polyline), 1);

    // Segment kinds seen in this file: 0 straight, 1 Bezier, 2 arc.
    EXPECT_EQ(vxFigureGetSegmentType(polyline, 2), 0);
    const int steps = Steps();
    vxFigureSetSegmentType(polyline, 2, 1);
    EXPECT_EQ(vxFigureGetSegmentType(polyline, 2), 1);
    EXPECT_EQ(Steps(), steps + 1);
    vxFigureSetSegmentType(polyline, 3, 2);
    EXPECT_EQ(polyline->GetSegmentKind(3), 2);
    // Kinds and segments that do not exist.
    vxFigureSetSegmentType(polyline, 2, 3);
    vxFigureSetSegmentType(polyline, 5, 1);
    vxFigureSetSegmentType(polyline, 0, 1);
    EXPECT_EQ(polyline->GetSegmentKind(2), 1);
    EXPECT_EQ(vxFigureGetSegmentType(polyline, 5), 0);
    // Two UnDo calls take back exactly the two accepted changes, to segments 2 and 3, because the
    // refused ones recorded nothing.
    Doc.UnDo();
    Doc.UnDo();
    EXPECT_EQ(polyline->GetSegmentKind(2), 0);
    EXPECT_EQ(polyline->GetSegmentKind(3), 0);
}

TEST_F(VxFiguresTest, ControlPointsOfBezierSegments) {
    TPolyline* polyline = Polyline();
    // Segment 1 becomes a Bezier curve, so it gets control points that the getter can read.
    vxFigureSetSegmentType(polyline, 1, 1);
    const TPlSegment* segment = polyline->Segment(1);
    ASSERT_NE(segment, nullptr);
    const VXPOINT c1 = vxFigureGetControlPoint(polyline, 1, 1);
    const VXPOINT c2 = vxFigureGetControlPoint(polyline, 1, 2);
    EXPECT_EQ(c1.X, segment->Ctrl1.X);
    EXPECT_EQ(c1.Y, segment->Ctrl1.Y);
    EXPECT_EQ(c2.X, segment->Ctrl2.X);
    EXPECT_EQ(c2.Y, segment->Ctrl2.Y);
    // New control points below the segment; reading Ctrl2 back gives (15,-5).
    const VXPOINT a{5, -5, 0};
    const VXPOINT b{15, -5, 0};
    vxFigureSetControlPoints(polyline, 1, &a, &b);
    EXPECT_EQ(polyline->Segment(1)->Ctrl1, DoublePoint(5, -5));
    EXPECT_EQ(polyline->Segment(1)->Ctrl2, DoublePoint(15, -5));
    const VXPOINT read = vxFigureGetControlPoint(polyline, 1, 2);
    EXPECT_EQ(read.X, 15.0);
    EXPECT_EQ(read.Y, -5.0);
    // Which is 1 or 2; straight segments have no control points.
    for (const VXPOINT none : {vxFigureGetControlPoint(polyline, 1, 3), vxFigureGetControlPoint(polyline, 2, 1),
                               vxFigureGetControlPoint(polyline, 9, 1)}) {
        EXPECT_EQ(none.X, 0.0);
        EXPECT_EQ(none.Y, 0.0);
    }
    // A copy of the straight segment, for comparison after the attempt to give it control points.
    const TPlSegment straight = *polyline->Segment(2);
    vxFigureSetControlPoints(polyline, 2, &a, &b);
    EXPECT_EQ(polyline->Segment(2)->Ctrl1, straight.Ctrl1);
    // With the second point missing the call is refused; Ctrl2 keeps (15,-5).
    vxFigureSetControlPoints(polyline, 1, &a, nullptr);
    EXPECT_EQ(polyline->Segment(1)->Ctrl2, DoublePoint(15, -5));
}

TEST_F(VxFiguresTest, InvertingAnArcSegmentTwiceLeavesItAsItWas) {
    TPolyline* polyline = Polyline();
    // Making segment 2 an arc happens before the step count, so only the two inversions are
    // counted.
    vxFigureSetSegmentType(polyline, 2, 2);
    const TPlSegment before = *polyline->Segment(2);
    const int steps = Steps();
    vxFigureInvertArcSegment(polyline, 2);
    // Each inversion flips the Inverted flag; the kind and the control points are unchanged.
    EXPECT_NE(polyline->Segment(2)->Inverted, before.Inverted);
    vxFigureInvertArcSegment(polyline, 2);
    const TPlSegment after = *polyline->Segment(2);
    EXPECT_EQ(after.Inverted, before.Inverted);
    EXPECT_EQ(after.Kind, before.Kind);
    EXPECT_EQ(after.Ctrl1, before.Ctrl1);
    EXPECT_EQ(after.Ctrl2, before.Ctrl2);
    // Each inversion is its own step: two calls, two steps.
    EXPECT_EQ(Steps(), steps + 2);
    // Segment 0 and segment 5 do not exist, so neither records a step.
    vxFigureInvertArcSegment(polyline, 0);
    vxFigureInvertArcSegment(polyline, 5);
    EXPECT_EQ(Steps(), steps + 2);
}

TEST_F(VxFiguresTest, PolylinesConvertToCurvesAndBack) {
    // Closed, the four corners give four segments, each of which the loops check.
    TPolyline* polyline = Polyline(true);
    vxFigureConvertPLBezier(polyline);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(vxFigureGetSegmentType(polyline, i), 1) << i;
    vxFigureConvertPLPolyline(polyline);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(vxFigureGetSegmentType(polyline, i), 0) << i;
    // Converting to curves and back keeps the four nodes: only the segment kinds change.
    EXPECT_EQ(polyline->NodeCount(), 4);
}

// --- joins ---

TEST_F(VxFiguresTest, LineEndsAreBoundAndReleased) {
    TFigure* line = Line();
    TFigure* rectangle = Rectangle();
    TFigure* circle = Circle();
    EXPECT_EQ(vxFigureGetJoin1(line), nullptr);
    // The two ends are joined to different figures, so a change to one end could be told apart
    // from a change to the other.
    vxFigureSetJoin1(line, rectangle);
    vxFigureSetJoin2(line, circle);
    EXPECT_EQ(vxFigureGetJoin1(line), rectangle);
    EXPECT_EQ(vxFigureGetJoin2(line), circle);
    EXPECT_EQ(line->FJoin1, rectangle);
    // A bad target changes nothing; null releases the end.
    TForeignFigure foreign;
    // A figure of another drawing is not a target; end 1 stays joined to the rectangle.
    vxFigureSetJoin1(line, foreign.Handle);
    EXPECT_EQ(line->FJoin1, rectangle);
    // Null releases only end 1; end 2 keeps the circle.
    vxFigureSetJoin1(line, nullptr);
    EXPECT_EQ(vxFigureGetJoin1(line), nullptr);
    EXPECT_EQ(vxFigureGetJoin2(line), circle);
    // Figures that have no ends bind nothing.
    vxFigureSetJoin1(rectangle, circle);
    EXPECT_EQ(rectangle->FJoin1, nullptr);
    EXPECT_EQ(vxFigureGetJoin1(rectangle), nullptr);
}

// --- ellipses and arcs ---

TEST_F(VxFiguresTest, HalfAxesOfEllipsesAndEllipticArcs) {
    VXFIGURE ellipse = Ellipse();
    VXFIGURE arc = ElpArc();
    EXPECT_DOUBLE_EQ(vxFigureGetElpALen(ellipse), 12);
    EXPECT_DOUBLE_EQ(vxFigureGetElpBLen(ellipse), 6);
    EXPECT_DOUBLE_EQ(vxFigureGetElpALen(arc), 12);
    EXPECT_DOUBLE_EQ(vxFigureGetElpBLen(arc), 6);
    // A circle has no half axes to report.
    EXPECT_EQ(vxFigureGetElpALen(Circle()), 0.0);
}

TEST_F(VxFiguresTest, ArcStyleAndAngles) {
    TArc* arc = Arc();
    EXPECT_EQ(vxFigureGetArcStyle(arc), 0);
    EXPECT_DOUBLE_EQ(vxFigureGetArcSAngle(arc), 0);
    EXPECT_DOUBLE_EQ(vxFigureGetArcFAngle(arc), kVxFigPi / 2);
    // Arc style 2 is the chord style; 3 and -1 are refused and style 2 stays.
    vxFigureSetArcStyle(arc, 2);
    EXPECT_EQ(arc->ArcStyle(), TArcStyle::asChord);
    vxFigureSetArcStyle(arc, 3);
    vxFigureSetArcStyle(arc, -1);
    EXPECT_EQ(vxFigureGetArcStyle(arc), 2);
    const int steps = Steps();
    // Setting both angles together is one step.
    vxFigureSetArcAngles(arc, kVxFigPi, 1.5 * kVxFigPi);
    EXPECT_DOUBLE_EQ(vxFigureGetArcSAngle(arc), kVxFigPi);
    EXPECT_DOUBLE_EQ(vxFigureGetArcFAngle(arc), 1.5 * kVxFigPi);
    EXPECT_EQ(Steps(), steps + 1);
    // Inverting swaps start and finish: from kVxFigPi to 1.5 kVxFigPi becomes from 1.5 kVxFigPi to
    // kVxFigPi, one more step.
    vxFigureInvertArc(arc);
    EXPECT_DOUBLE_EQ(arc->StartAngle(), 1.5 * kVxFigPi);
    EXPECT_DOUBLE_EQ(arc->EndAngle(), kVxFigPi);
    EXPECT_EQ(Steps(), steps + 2);
    // Two UnDo calls take back the inversion and then the angle change, which restores 0 and a
    // quarter turn.
    Doc.UnDo();
    Doc.UnDo();
    EXPECT_DOUBLE_EQ(arc->StartAngle(), 0);
    EXPECT_DOUBLE_EQ(arc->EndAngle(), kVxFigPi / 2);
    // Elliptic arcs answer as arcs.
    VXFIGURE elliptic = ElpArc();
    // An elliptic arc answers the arc getters with its own style 1 and finish angle kVxFigPi.
    EXPECT_EQ(vxFigureGetArcStyle(elliptic), 1);
    EXPECT_DOUBLE_EQ(vxFigureGetArcFAngle(elliptic), kVxFigPi);
}

// --- groups and blocks ---

TEST_F(VxFiguresTest, GroupMembersAreReachedByIndexFromZero) {
    TFigureGrp* group = Group();
    ASSERT_NE(group, nullptr);
    // Members count from 0, unlike points, which count from 1; 2 and -1 are out of range.
    ASSERT_EQ(vxFigureGrpGetFigureCount(group), 2);
    EXPECT_EQ(vxFigureGrpGetFigureHandle(group, 0), group->Member(0));
    EXPECT_EQ(vxFigureGrpGetFigureHandle(group, 1), group->Member(1));
    EXPECT_EQ(vxFigureGrpGetFigureHandle(group, 2), nullptr);
    EXPECT_EQ(vxFigureGrpGetFigureHandle(group, -1), nullptr);
    // A member is a figure of the drawing for the getters.
    VXFIGURE member = vxFigureGrpGetFigureHandle(group, 0);
    // A member's handle is valid for the ordinary getters even though the member lies inside a
    // group.
    EXPECT_EQ(vxFigureGetPointCount(member), group->Member(0)->PointCount());
}

TEST_F(VxFiguresTest, ChangingAMemberIsOneUndoStepOfItsGroup) {
    TFigureGrp* group = Group();
    ASSERT_NE(group, nullptr);
    // Member 1 is the rectangle, because Group() adds the line first.
    TFigure* member = group->Member(1);
    const TColor before = member->FPenColor;
    const int steps = Steps();
    vxFigureSetPenColor(member, 0x00FFFF);
    EXPECT_EQ(member->FPenColor, 0x00FFFF);
    EXPECT_EQ(Steps(), steps + 1);
    vxFigureMove(member, 100, 0);
    // Moving the member by 100 widens the group: the group's right edge follows the member's right
    // edge.
    EXPECT_DOUBLE_EQ(vxFigureGetRect(group).Right, member->GetBoundsRect().Right);
    Doc.UnDo();
    // Two UnDo calls take back the move and the colour change; the group still has both members.
    Doc.UnDo();
    ASSERT_EQ(group->Count(), 2);
    EXPECT_EQ(group->Member(1)->FPenColor, before);
}

TEST_F(VxFiguresTest, CombiningAndDissolvingAGroup) {
    TFigureGrp* group = Group();
    ASSERT_NE(group, nullptr);
    TFigure* first = group->Member(0);
    TFigure* second = group->Member(1);
    EXPECT_EQ(vxFigureGrpGetCombined(group), 0);
    vxFigureGrpSetCombined(group, 1);
    EXPECT_TRUE(group->Combined());
    EXPECT_EQ(vxFigureGrpGetCombined(group), 1);
    const int steps = Steps();
    // The group was the only figure (Group() used up the line and the rectangle), so after
    // dissolving it the drawing holds exactly those two.
    vxFigureGrpUngroup(group);
    EXPECT_EQ(Doc.FigureCount(), 2);
    EXPECT_GE(Doc.IndexOfFigure(first), 0);
    EXPECT_GE(Doc.IndexOfFigure(second), 0);
    EXPECT_EQ(Steps(), steps + 1);
    // The dissolved group, held for undo, is no figure of the drawing any more.
    EXPECT_EQ(vxFigureGrpGetFigureCount(group), 0);
    // UnDo restores the group as the one figure with its two members.
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(vxFigureGrpGetFigureCount(group), 2);
}

TEST_F(VxFiguresTest, BlocksAnswerTheirName) {
    VXFIGURE block = Block();
    // A block reports its own name and its class.
    EXPECT_STREQ(vxFigureBlockGetBlockname(block), "Schraube");
    EXPECT_STREQ(vxFigureGetClass(block), "TBlock");
    // A block is a group.
    EXPECT_EQ(vxFigureGrpGetFigureCount(block), 0);
}

// --- operations ---

TEST_F(VxFiguresTest, HitTestsOfPointAndRectangle) {
    TFigure* line = Line();
    QImage image;
    // The line is painted before the hit tests, as the region test does before reading a region.
    Doc.PaintTo(image);
    const VXPOINT2 on{20, 10};
    // 50 units below the line misses it.
    const VXPOINT2 off{20, 60};
    EXPECT_EQ(vxFigureTestPoint(line, &on), 1);
    EXPECT_EQ(vxFigureTestPoint(line, &off), 0);
    EXPECT_EQ(vxFigureTestPoint(line, nullptr), 0);
    const VXRECT around{5, 5, 35, 15};
    // This rectangle starts at x = 15 and leaves out the end at (10,10), so it does not hold the
    // whole line and the test gives 0.
    const VXRECT part{15, 5, 35, 15};
    EXPECT_EQ(vxFigureTestRect(line, &around), 1);
    EXPECT_EQ(vxFigureTestRect(line, &part), 0);
    EXPECT_EQ(vxFigureTestRect(line, nullptr), 0);
}

TEST_F(VxFiguresTest, SelectingAndDeselectingAFigure) {
    TFigure* line = Line();
    vxFigureSelect(line);
    EXPECT_TRUE(line->FSelected);
    EXPECT_TRUE(Doc.HasSelection());
    // A plain select does not set the rotation mode.
    EXPECT_FALSE(line->FRotateSelection);
    vxFigureDeSelect(line);
    EXPECT_FALSE(line->FSelected);
    EXPECT_FALSE(Doc.HasSelection());
    vxFigureSelectAsRotate(line);
    EXPECT_TRUE(line->FSelected);
    EXPECT_TRUE(line->FRotateSelection);
    // Selecting for rotation sets the rotation centre to the figure's centre, here (20,10).
    EXPECT_EQ(line->FRotCentre, line->GetCentre());
    EXPECT_EQ(vxFigureGetSelected(line), 1);
}

TEST_F(VxFiguresTest, MembersOfAGroupAreNotSelectedAlone) {
    TFigureGrp* group = Group();
    ASSERT_NE(group, nullptr);
    // DeselectAll clears whatever grouping left selected, so a set flag afterwards could come only
    // from the vx calls.
    Doc.DeselectAll(0);
    TFigure* member = group->Member(0);
    vxFigureSelect(member);
    vxFigureSelectAsRotate(member);
    // Neither select call picks out a member on its own.
    EXPECT_FALSE(member->FSelected);
}

TEST_F(VxFiguresTest, EditingATextAsksForTheTextAsOneUndoStep) {
    TText* text = Text();
    const int steps = Steps();
    // EnterText queues the answer the next text dialog receives; Cancel queues a cancellation.
    Ui.EnterText(QStringLiteral("Geändert"));
    vxFigureEdit(text);
    EXPECT_EQ(text->FText, QStringLiteral("Geändert"));
    EXPECT_EQ(Steps(), steps + 1);
    // Cancelled, nothing changes and nothing is recorded.
    Ui.Cancel();
    vxFigureEdit(text);
    EXPECT_EQ(text->FText, QStringLiteral("Geändert"));
    EXPECT_EQ(Steps(), steps + 1);
    // No answers are left, so the second edit did ask and took the cancellation.
    EXPECT_EQ(Ui.PendingAnswers(), 0u);
    // One UnDo returns to "Hallo", so the cancelled edit recorded nothing.
    Doc.UnDo();
    EXPECT_EQ(text->FText, QStringLiteral("Hallo"));
}

TEST_F(VxFiguresTest, TransformationsOfOneFigure) {
    // Each case starts from a fresh line from (10,10) to (30,10), whose centre is (20,10).
    const VXPOINT origin{10, 10, 0};
    const VXPOINT axisA{0, 0, 0};
    const VXPOINT axisB{0, 1, 0};
    const struct {
        const char* Name;
        std::function<void(VXFIGURE)> Apply;
        TDoublePoint P1;
        TDoublePoint P2;
    } cases[] = {
        {"move", [](VXFIGURE f) { vxFigureMove(f, 5, 7); }, DoublePoint(15, 17), DoublePoint(35, 17)},
        {"rotate about the centre", [](VXFIGURE f) { vxFigureRotate(f, kVxFigPi / 2); }, DoublePoint(20, 0),
         DoublePoint(20, 20)},
        {"rotate about a point", [&](VXFIGURE f) { vxFigureRotateByPoint(f, kVxFigPi, &origin); },
         DoublePoint(10, 10), DoublePoint(-10, 10)},
        {"mirror", [&](VXFIGURE f) { vxFigureMirror(f, &axisA, &axisB); }, DoublePoint(-10, 10),
         DoublePoint(-30, 10)},
        {"scale about the centre", [](VXFIGURE f) { vxFigureScale(f, 2, 1); }, DoublePoint(0, 10),
         DoublePoint(40, 10)},
        {"scale about a point", [&](VXFIGURE f) { vxFigureScaleByPoint(f, 2, 1, &origin); }, DoublePoint(10, 10),
         DoublePoint(50, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFigure* line = Line();
        const int steps = Steps();
        c.Apply(line);
        EXPECT_NEAR(line->GetPoint(1).X, c.P1.X, 1e-9);
        EXPECT_NEAR(line->GetPoint(1).Y, c.P1.Y, 1e-9);
        EXPECT_NEAR(line->GetPoint(2).X, c.P2.X, 1e-9);
        EXPECT_NEAR(line->GetPoint(2).Y, c.P2.Y, 1e-9);
        EXPECT_EQ(Steps(), steps + 1);
        // UnDo takes back only the transformation; the line itself stays, because its creation was
        // not one of the counted steps.
        Doc.UnDo();
        EXPECT_EQ(line->GetPoint(1), DoublePoint(10, 10));
        EXPECT_EQ(line->GetPoint(2), DoublePoint(30, 10));
    }
}

TEST_F(VxFiguresTest, TransformationsRefuseMissingPointsAndLockedMoves) {
    TFigure* line = Line();
    const int steps = Steps();
    const VXPOINT p{3, 3, 0};
    vxFigureRotateByPoint(line, 1, nullptr);
    vxFigureScaleByPoint(line, 2, 2, nullptr);
    // A mirror axis needs two different points; one missing point or the same point twice gives no
    // axis, so the call is refused.
    vxFigureMirror(line, &p, nullptr);
    vxFigureMirror(line, &p, &p);
    // A NaN offset is refused.
    vxFigureMove(line, std::nan(""), 1);
    // With the move lock set, a valid move is refused too.
    line->FLockMove = true;
    vxFigureMove(line, 5, 5);
    EXPECT_EQ(line->GetPoint(1), DoublePoint(10, 10));
    EXPECT_EQ(line->GetPoint(2), DoublePoint(30, 10));
    EXPECT_EQ(Steps(), steps);
}

TEST_F(VxFiguresTest, PictureFlipsAndFreeCorners) {
    TBMPObject* picture = Picture();
    const int steps = Steps();
    // Flipping toggles: twice horizontally is back to not flipped.
    vxFigureFlipHorz(picture);
    EXPECT_TRUE(picture->FlippedHorizontally());
    vxFigureFlipHorz(picture);
    EXPECT_FALSE(picture->FlippedHorizontally());
    vxFigureFlipVert(picture);
    EXPECT_TRUE(picture->FlippedVertically());
    vxFigureSkewBitmap(picture);
    EXPECT_TRUE(picture->Skew());
    // Skewing again keeps the skew. Five calls add only four steps, so the second skew records
    // nothing, and one UnDo then clears the skew.
    vxFigureSkewBitmap(picture);
    EXPECT_TRUE(picture->Skew());
    EXPECT_EQ(Steps(), steps + 4);
    Doc.UnDo();
    EXPECT_FALSE(picture->Skew());
}

TEST_F(VxFiguresTest, PicturesAreSavedToAndLoadedFromFiles) {
    QTemporaryDir dir;
    TBMPObject* picture = Picture();
    const std::string saved = dir.filePath(QStringLiteral("bild.bmp")).toStdString();
    // Saving writes the picture's 8 by 4 bitmap to the file, where QImage can read it back.
    vxFigureSaveBitmapToFile(picture, saved.c_str());
    const QImage written(QString::fromStdString(saved));
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(8, 4));

    const std::string other =
        VxFigWriteBmp(dir, QStringLiteral("gruen.bmp"), VxFigImage(5, 9, qRgb(0, 255, 0))).toStdString();
    const int steps = Steps();
    // Loading replaces the bitmap, here with the 5 by 9 one, as one undo step.
    vxFigureLoadBitmapFromFile(picture, other.c_str());
    EXPECT_EQ(picture->Bitmap().size(), QSize(5, 9));
    EXPECT_EQ(Steps(), steps + 1);
    // No picture, no name: nothing changes.
    const std::string text = dir.filePath(QStringLiteral("kein.bmp")).toStdString();
    QFile notAPicture(QString::fromStdString(text));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    // A file with that name whose content is no bitmap.
    notAPicture.write("kein Bild");
    notAPicture.close();
    // Loading this file, loading with no name, and saving with a null or empty name all change
    // nothing and record no step.
    vxFigureLoadBitmapFromFile(picture, text.c_str());
    vxFigureLoadBitmapFromFile(picture, nullptr);
    vxFigureSaveBitmapToFile(picture, nullptr);
    vxFigureSaveBitmapToFile(picture, "");
    EXPECT_EQ(picture->Bitmap().size(), QSize(5, 9));
    EXPECT_EQ(Steps(), steps + 1);
    Doc.UnDo();
    // UnDo brings back the 8 by 4 bitmap.
    EXPECT_EQ(picture->Bitmap().size(), QSize(8, 4));
}

// --- unbound ---

TEST_F(VxFiguresTest, WithoutABoundControlEverythingIsEmpty) {
    TFigure* line = Line();
    TText* text = Text();
    TPolyline* polyline = Polyline();
    TArc* arc = Arc();
    // The line is selected and named before unbinding, so that the checks below can see that
    // nothing cleared either.
    Doc.SelectFigure(line);
    Doc.RefreshSelection();
    line->SetName(QStringLiteral("Linie"));
    const int steps = Steps();
    // From here on no control is bound, and every vx call must act as if there were no drawing.
    vxSetControlForPlugins(nullptr);

    EXPECT_EQ(vxFigureGetHandle(0), nullptr);
    EXPECT_EQ(vxGetSelectedHandle(0), nullptr);
    EXPECT_EQ(vxFindFigureByName("Linie"), nullptr);
    for (VXFIGURE h : {static_cast<VXFIGURE>(line), static_cast<VXFIGURE>(text), static_cast<VXFIGURE>(polyline),
                       static_cast<VXFIGURE>(arc)}) {
        for (const char* s : {vxFigureGetName(h), vxFigureGetClass(h), vxFigureGetFontName(h), vxFigureGetInfo(h),
                              vxFigureGetText(h), vxFigureGetRichText(h), vxFigureGetPictureName(h),
                              vxFigureBlockGetBlockname(h)})
            EXPECT_EQ(s, nullptr);
        for (int32_t value : {vxFigureGetPointCount(h), vxFigureGetFontCharset(h), vxFigureGetFontColor(h),
                              vxFigureGetPenColor(h), vxFigureGetBrushColor(h), vxFigureGetPenStyle(h),
                              vxFigureGetBrushStyle(h), vxFigureGetRowStyle(h), vxFigureGetPenWidth(h),
                              vxFigureGetSegmentType(h, 1), vxFigureGetArcStyle(h), vxFigureGrpGetFigureCount(h)})
            EXPECT_EQ(value, 0);
        for (unsigned char flag : {vxFigureGetFontBold(h), vxFigureGetFontItalic(h), vxFigureGetFontUnderline(h),
                                   vxFigureGetFontStrike(h), vxFigureGetDiagonal(h), vxFigureGetLockMove(h),
                                   vxFigureGetLockModify(h), vxFigureGetSelected(h), vxFigureGetTransparent(h),
                                   vxFigureGetClosed(h), vxFigureGrpGetCombined(h)})
            EXPECT_EQ(flag, 0);
        for (double value : {vxFigureGetRadius(h), vxFigureGetFontSize(h), vxFigureGetAngle(h),
                             vxFigureGetElpALen(h), vxFigureGetElpBLen(h), vxFigureGetArcSAngle(h),
                             vxFigureGetArcFAngle(h)})
            EXPECT_EQ(value, 0.0);
        for (VXPOINT p : {vxFigureGetPoint(h, 1), vxFigureGetCenter(h), vxFigureGetControlPoint(h, 1, 1)}) {
            EXPECT_EQ(p.X, 0.0);
            EXPECT_EQ(p.Y, 0.0);
        }
        EXPECT_EQ(vxFigureGetDCPoint(h, 1).X, 0);
        EXPECT_EQ(vxFigureGetRect(h).Right, 0.0);
        for (void* pointer : {vxFigureGetLayerHandle(h), vxFigureGetRgnHandle(h), vxFigureGetJoin1(h),
                              vxFigureGetJoin2(h), vxFigureGrpGetFigureHandle(h, 0)})
            EXPECT_EQ(pointer, nullptr);
        const VXPOINT2 on{20, 10};
        const VXRECT all{-1000, -1000, 1000, 1000};
        EXPECT_EQ(vxFigureTestPoint(h, &on), 0);
        EXPECT_EQ(vxFigureTestRect(h, &all), 0);
        // Valid handles and a valid layer and join target are used, so nothing but the missing
        // binding can explain why the setters change nothing.
        VxFigCallEverySetter(h, Doc.GetLayerHandle(0), line, QString());
    }
    const VXPOINT world{10, 10, 0};
    // The device mapping also needs a bound control and gives zero without one.
    EXPECT_EQ(vxGetDCPoint(&world).X, 0.0);
    EXPECT_EQ(vxGetDCLen(10), 0);

    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Doc.FigureCount(), 4);
    EXPECT_EQ(line->GetPoint(1), DoublePoint(10, 10));
    EXPECT_EQ(line->FPenColor, 0x0000FF);
    EXPECT_TRUE(line->FSelected);
    EXPECT_EQ(text->FText, QStringLiteral("Hallo"));
    EXPECT_FALSE(polyline->Closed());
    EXPECT_EQ(arc->ArcStyle(), TArcStyle::asOpen);
    // No dialog was opened: the unbound vxFigureEdit did not ask for text.
    EXPECT_EQ(Ui.Calls().size(), 0u);
}

} // namespace
