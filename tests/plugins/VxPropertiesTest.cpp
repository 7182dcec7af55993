// The control's properties as plug-ins read and write them (vxGetProp…,
// vxSetProp…), and the version functions: each value reaches the control
// through its own setter, wrong ordinals and counts are refused, and without
// a bound control nothing is read or written.
#include "plugins/VxSupport.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

// Get returns 0 or 1 to the plug-in, Set takes any int, and Read asks the control directly, so a
// setter can be checked without going through its own getter.
struct VxPropsBoolCase {
    const char* Name;
    unsigned char (*Get)();
    void (*Set)(int);
    bool (*Read)(TVexal&);
};

// CurrentFlag is a plain field and is read as non-zero; the SnapToNearPoint pair reads
// SnapToNearPointEnabled.
const VxPropsBoolCase kVxPropsBools[] = {
    {"MouseCommands", vxGetPropMouseCommands, vxSetPropMouseCommands, [](TVexal& d) { return d.MouseCommands(); }},
    {"CurrentFlag", vxGetPropCurrentFlag, vxSetPropCurrentFlag, [](TVexal& d) { return d.CurrentFlag != 0; }},
    {"DefaultPLineClosed", vxGetPropDefaultPLineClosed, vxSetPropDefaultPLineClosed,
     [](TVexal& d) { return d.DefaultPLineClosed(); }},
    {"AutoSelect", vxGetPropAutoSelect, vxSetPropAutoSelect, [](TVexal& d) { return d.AutoSelect(); }},
    {"KeyCommands", vxGetPropKeyCommands, vxSetPropKeyCommands, [](TVexal& d) { return d.KeyCommands(); }},
    {"RecordUndo", vxGetPropRecordUndo, vxSetPropRecordUndo, [](TVexal& d) { return d.RecordUndo(); }},
    {"SaveWithPreview", vxGetPropSaveWithPreview, vxSetPropSaveWithPreview,
     [](TVexal& d) { return d.SaveWithPreview(); }},
    {"GuidesVisible", vxGetPropGuidesVisible, vxSetPropGuidesVisible, [](TVexal& d) { return d.GuidesVisible(); }},
    {"Grids", vxGetPropGrids, vxSetPropGrids, [](TVexal& d) { return d.Grids(); }},
    {"DrawShadow", vxGetPropDrawShadow, vxSetPropDrawShadow, [](TVexal& d) { return d.DrawShadow(); }},
    {"CenterGuide", vxGetPropCenterGuide, vxSetPropCenterGuide, [](TVexal& d) { return d.CenterGuide(); }},
    {"SnapToGuides", vxGetPropSnapToGuides, vxSetPropSnapToGuides, [](TVexal& d) { return d.SnapToGuides(); }},
    {"SnapToNearPoint", vxGetPropSnapToNearPoint, vxSetPropSnapToNearPoint,
     [](TVexal& d) { return d.SnapToNearPointEnabled(); }},
    {"SnapToGrids", vxGetPropSnapToGrids, vxSetPropSnapToGrids, [](TVexal& d) { return d.SnapToGrids(); }},
    {"ScrollBars", vxGetPropScrollBars, vxSetPropScrollBars, [](TVexal& d) { return d.ScrollBars(); }},
    {"RulerVisible", vxGetPropRulerVisible, vxSetPropRulerVisible, [](TVexal& d) { return d.RulerVisible(); }},
    {"Locked", vxGetPropLocked, vxSetPropLocked, [](TVexal& d) { return d.Locked(); }},
    {"Updated", vxGetPropUpdated, vxSetPropUpdated, [](TVexal& d) { return d.Updated(); }},
};

// Integers and colours, each with a value the control does not start with.
struct VxPropsIntCase {
    // Used by SCOPED_TRACE to name the property that failed.
    const char* Name;
    int32_t (*Get)();
    void (*Set)(int32_t);
    int (*Read)(TVexal&);
    // Must differ from the control's starting value, which the test asserts, so a setter that
    // writes nothing is caught.
    int32_t Value;
};

// Brace initialisation with int{} rejects narrowing, so each read compiles only if the field's
// type converts to int without loss. ActiveLayer can only take 1 once a second layer exists, and
// the test adds one first.
const VxPropsIntCase kVxPropsInts[] = {
    {"CurrentColor", vxGetPropCurrentColor, vxSetPropCurrentColor, [](TVexal& d) { return int{d.CurrentColor}; },
     0x00123456},
    {"CurrentStyle", vxGetPropCurrentStyle, vxSetPropCurrentStyle, [](TVexal& d) { return int{d.CurrentStyle}; },
     200},
    {"ActiveLayer", vxGetPropActiveLayer, vxSetPropActiveLayer, [](TVexal& d) { return d.ActiveLayer(); }, 1},
    {"DefaultPenColor", vxGetPropDefaultPenColor, vxSetPropDefaultPenColor,
     [](TVexal& d) { return int{d.DefaultPenColor()}; }, 0x000000FF},
    {"DefaultBrushColor", vxGetPropDefaultBrushColor, vxSetPropDefaultBrushColor,
     [](TVexal& d) { return int{d.DefaultBrushColor()}; }, 0x00FF8000},
    {"DefaultPenWidth", vxGetPropDefaultPenWidth, vxSetPropDefaultPenWidth,
     [](TVexal& d) { return d.DefaultPenWidth(); }, 7},
    {"MapScale", vxGetPropMapScale, vxSetPropMapScale, [](TVexal& d) { return d.MapScale(); }, 250},
    {"UndoCount", vxGetPropUndoCount, vxSetPropUndoCount, [](TVexal& d) { return d.UndoCount(); }, 3},
    {"ZoomScale", vxGetPropZoomScale, vxSetPropZoomScale, [](TVexal& d) { return d.ZoomScale(); }, 250},
    {"BackGround", vxGetPropBackGround, vxSetPropBackGround, [](TVexal& d) { return int{d.BackGround()}; },
     0x00102030},
    {"PageColor", vxGetPropPageColor, vxSetPropPageColor, [](TVexal& d) { return int{d.PageColor()}; },
     0x00405060},
    {"GridColor", vxGetPropGridColor, vxSetPropGridColor, [](TVexal& d) { return int{d.GridColor()}; },
     0x00708090},
    {"GuideColor", vxGetPropGuideColor, vxSetPropGuideColor, [](TVexal& d) { return int{d.GuideColor()}; },
     0x00A0B0C0},
};

// Doubles are compared with EXPECT_DOUBLE_EQ, which allows for rounding in the last bits.
struct VxPropsDoubleCase {
    const char* Name;
    double (*Get)();
    void (*Set)(double);
    double (*Read)(TVexal&);
    double Value;
};

// As with the integers, the test asserts that each value differs from the starting value before
// writing it.
const VxPropsDoubleCase kVxPropsDoubles[] = {
    {"CurrentValue", vxGetPropCurrentValue, vxSetPropCurrentValue, [](TVexal& d) { return d.CurrentValue; }, 12.5},
    {"DefaultTextHeight", vxGetPropDefaultTextHeight, vxSetPropDefaultTextHeight,
     [](TVexal& d) { return d.DefaultTextHeight(); }, 7.25},
    {"DefaultTextRatio", vxGetPropDefaultTextRatio, vxSetPropDefaultTextRatio,
     [](TVexal& d) { return d.DefaultTextRatio(); }, 0.75},
    {"GridStep", vxGetPropGridStep, vxSetPropGridStep, [](TVexal& d) { return d.GridStep(); }, 2.5},
    {"WorkHeight", vxGetPropWorkHeight, vxSetPropWorkHeight, [](TVexal& d) { return d.WorkHeight(); }, 333.5},
    {"WorkWidth", vxGetPropWorkWidth, vxSetPropWorkWidth, [](TVexal& d) { return d.WorkWidth(); }, 444.5},
};

// Enumerations with their number of values.
struct VxPropsEnumCase {
    const char* Name;
    int32_t (*Get)();
    void (*Set)(int32_t);
    int (*Read)(TVexal&);
    // The valid ordinals run from 0 to Count-1, so Count itself is the first ordinal the setter
    // must refuse.
    int Count;
};

// Turns a value of any enum type into its ordinal, so every enum case can share one int Read
// signature.
template <class E> int VxPropsOrd(E value) { return static_cast<int>(value); }

// PageLayout with Count 12, for example, takes ordinals 0 to 11 and must refuse 12. Every Count is
// at least 2, which the test relies on when it parks each property at 1.
const VxPropsEnumCase kVxPropsEnums[] = {
    {"PopStyle", vxGetPropPopStyle, vxSetPropPopStyle, [](TVexal& d) { return VxPropsOrd(d.PopStyle()); }, 2},
    {"DefaultPenStyle", vxGetPropDefaultPenStyle, vxSetPropDefaultPenStyle,
     [](TVexal& d) { return VxPropsOrd(d.DefaultPenStyle()); }, 7},
    {"DefaultBrushStyle", vxGetPropDefaultBrushStyle, vxSetPropDefaultBrushStyle,
     [](TVexal& d) { return VxPropsOrd(d.DefaultBrushStyle()); }, 8},
    {"DefaultRowStyle", vxGetPropDefaultRowStyle, vxSetPropDefaultRowStyle,
     [](TVexal& d) { return VxPropsOrd(d.DefaultRowStyle()); }, 7},
    {"DefaultArcStyle", vxGetPropDefaultArcStyle, vxSetPropDefaultArcStyle,
     [](TVexal& d) { return VxPropsOrd(d.DefaultArcStyle()); }, 3},
    {"RescaleToMap", vxGetPropRescaleToMap, vxSetPropRescaleToMap,
     [](TVexal& d) { return VxPropsOrd(d.RescaleToMap()); }, 3},
    {"RulerMode", vxGetPropRulerMode, vxSetPropRulerMode, [](TVexal& d) { return VxPropsOrd(d.RulerMode()); }, 2},
    {"PageLayout", vxGetPropPageLayout, vxSetPropPageLayout, [](TVexal& d) { return VxPropsOrd(d.PageLayout()); },
     12},
    {"PageOrient", vxGetPropPageOrient, vxSetPropPageOrient, [](TVexal& d) { return VxPropsOrd(d.PageOrient()); },
     2},
    {"GuideTrace", vxGetPropGuideTrace, vxSetPropGuideTrace, [](TVexal& d) { return VxPropsOrd(d.GuideTrace()); },
     5},
    {"RulerSystem", vxGetPropRulerSystem, vxSetPropRulerSystem,
     [](TVexal& d) { return VxPropsOrd(d.RulerSystem()); }, 2},
    {"VerticalZero", vxGetPropVerticalZero, vxSetPropVerticalZero,
     [](TVexal& d) { return VxPropsOrd(d.VerticalZero()); }, 2},
    {"HorizontalZero", vxGetPropHorizontalZero, vxSetPropHorizontalZero,
     [](TVexal& d) { return VxPropsOrd(d.HorizontalZero()); }, 2},
    {"GridType", vxGetPropGridType, vxSetPropGridType, [](TVexal& d) { return VxPropsOrd(d.GridType()); }, 3},
};

// Texts that are plain values of the control (the file name has rules of its own).
struct VxPropsTextCase {
    const char* Name;
    const char* (*Get)();
    void (*Set)(const char*);
    // Read returns a QString, so comparing it with QString::fromUtf8 checks how the setter decoded
    // the bytes.
    QString (*Read)(TVexal&);
};

// CurrentString, CurrentFileName and CustomPopItems are public fields of the control;
// DefaultPictureFolder is read through an accessor.
const VxPropsTextCase kVxPropsTexts[] = {
    {"CurrentString", vxGetPropCurrentString, vxSetPropCurrentString, [](TVexal& d) { return d.CurrentString; }},
    {"CurrentFileName", vxGetPropCurrentFileName, vxSetPropCurrentFileName,
     [](TVexal& d) { return d.CurrentFileName; }},
    {"DefaultPictureFolder", vxGetPropDefaultPictureFolder, vxSetPropDefaultPictureFolder,
     [](TVexal& d) { return d.DefaultPictureFolder(); }},
    {"CustomPopItems", vxGetPropCustomPopItems, vxSetPropCustomPopItems,
     [](TVexal& d) { return d.CustomPopItems; }},
};

// Holds letters outside ASCII, so a round trip proves that setters decode UTF-8 and that getters
// hand back the same bytes.
const char* const kVxPropsUmlauts = "Grüße, Maß/Übersicht";

} // namespace

class VxPropertiesTest : public VxTest {
protected:
    // Adds a line between two points on the given layer (base by default) and returns its handle
    // as TFigure*.
    TFigure* AddLine(double x1, double y1, double x2, double y2, int layer = 0) {
        return reinterpret_cast<TFigure*>(Doc.Line(layer, x1, y1, x2, y2, 1, 0, 0, 0, false));
    }
};

// Every non-zero value is true; the control's own getter sees what was written.
TEST_F(VxPropertiesTest, BoolPropertiesReachTheControl) {
    for (const VxPropsBoolCase& c : kVxPropsBools) {
        SCOPED_TRACE(c.Name);
        // Remembered so the flag is restored at the end and properties such as Locked or
        // RecordUndo do not stay changed for the cases that follow.
        const bool initial = c.Read(Doc);
        c.Set(0);
        EXPECT_FALSE(c.Read(Doc));
        EXPECT_EQ(c.Get(), 0);
        // 0x100 has a zero low byte, so a setter that narrowed the value to a byte before testing
        // it would read it as false.
        c.Set(0x100); // only zero is false
        EXPECT_TRUE(c.Read(Doc));
        // The getter gives exactly 1, not the value that was written.
        EXPECT_EQ(c.Get(), 1);
        c.Set(-1);
        EXPECT_TRUE(c.Read(Doc));
        c.Set(0);
        EXPECT_FALSE(c.Read(Doc));
        c.Set(initial ? 1 : 0);
        EXPECT_EQ(c.Read(Doc), initial);
    }
}

TEST_F(VxPropertiesTest, IntAndColourPropertiesReachTheControl) {
    // The second layer makes 1 a valid active layer.
    Doc.NewLayer(QStringLiteral("Zweite"));
    for (const VxPropsIntCase& c : kVxPropsInts) {
        SCOPED_TRACE(c.Name);
        // If the case value equalled the starting value, writing it would prove nothing, so the
        // test stops here.
        ASSERT_NE(c.Read(Doc), c.Value);
        // Before writing, the plug-in getter must already agree with the control.
        EXPECT_EQ(c.Get(), c.Read(Doc));
        c.Set(c.Value);
        EXPECT_EQ(c.Read(Doc), c.Value);
        EXPECT_EQ(c.Get(), c.Value);
    }
}

TEST_F(VxPropertiesTest, DoublePropertiesReachTheControl) {
    for (const VxPropsDoubleCase& c : kVxPropsDoubles) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.Read(Doc), c.Value);
        EXPECT_DOUBLE_EQ(c.Get(), c.Read(Doc));
        c.Set(c.Value);
        EXPECT_DOUBLE_EQ(c.Read(Doc), c.Value);
        EXPECT_DOUBLE_EQ(c.Get(), c.Value);
    }
}

// Each ordinal of the enumeration is taken; anything outside it changes nothing.
TEST_F(VxPropertiesTest, EnumPropertiesTakeEveryOrdinalAndRefuseOthers) {
    for (const VxPropsEnumCase& c : kVxPropsEnums) {
        SCOPED_TRACE(c.Name);
        // Each ordinal from 0 to Count-1 must round-trip through the setter, the control and the
        // getter.
        for (int ordinal = 0; ordinal < c.Count; ++ordinal) {
            c.Set(ordinal);
            EXPECT_EQ(c.Read(Doc), ordinal);
            EXPECT_EQ(c.Get(), ordinal);
        }
        // Parks the property at 1, which is valid for every enum, so a refused value shows up as
        // the value staying 1.
        c.Set(1);
        // -1 and Count lie just outside the range. 256 would wrap to the valid ordinal 0 if
        // narrowed to a byte, and the int32 extremes check that no overflow wraps into range.
        for (int32_t wrong : {-1, c.Count, 255, 256, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max()}) {
            c.Set(wrong);
            EXPECT_EQ(c.Read(Doc), 1) << wrong;
            EXPECT_EQ(c.Get(), 1) << wrong;
        }
    }
}

TEST_F(VxPropertiesTest, TextPropertiesCarryUtf8AndNullReadsAsEmpty) {
    for (const VxPropsTextCase& c : kVxPropsTexts) {
        SCOPED_TRACE(c.Name);
        c.Set(kVxPropsUmlauts);
        EXPECT_EQ(c.Read(Doc), QString::fromUtf8(kVxPropsUmlauts));
        EXPECT_STREQ(c.Get(), kVxPropsUmlauts);
        // A null text clears the value instead of being refused.
        c.Set(nullptr);
        EXPECT_TRUE(c.Read(Doc).isEmpty());
        EXPECT_STREQ(c.Get(), ""); // empty, not null, while a control is bound
    }
}

// A text handed out stays as it was while other texts are read.
TEST_F(VxPropertiesTest, EachTextGetterKeepsItsOwnCopy) {
    vxSetPropCurrentString("eins");
    vxSetPropCurrentFileName("zwei");
    vxSetPropCustomPopItems("drei,vier");
    const char* first = vxGetPropCurrentString();
    const char* second = vxGetPropCurrentFileName();
    const char* third = vxGetPropCustomPopItems();
    // These two getters run after the three texts above were handed out, so if the getters shared
    // one buffer, the checks below would fail.
    const char* file = vxGetPropActiveFile();
    const char* tool = vxGetPropToolInfo();
    ASSERT_NE(file, nullptr);
    ASSERT_NE(tool, nullptr);
    EXPECT_STREQ(first, "eins");
    EXPECT_STREQ(second, "zwei");
    EXPECT_STREQ(third, "drei,vier");
}

TEST_F(VxPropertiesTest, ActiveFileGoesThroughTheControlsFileNameRules) {
    int changes = 0;
    Doc.SetOnFileNameChange([&](TVexal*) { ++changes; });
    // Reset after the handler is installed, so only the changes made below are counted.
    changes = 0;

    const char* named = "/tmp/Pläne/Haus.qld";
    vxSetPropActiveFile(named);
    // The control stores the path decoded from UTF-8.
    EXPECT_EQ(Doc.FileName, QString::fromUtf8(named));
    EXPECT_STREQ(vxGetPropActiveFile(), named);
    EXPECT_EQ(vxIsUnNamed(), 0);
    EXPECT_EQ(changes, 1);

    // A name of the unnamed series, or none, makes the drawing unnamed again;
    // the name read back is then the drawing's unnamed name, never empty.
    vxSetPropActiveFile("Zeichnung42");
    EXPECT_TRUE(Doc.FileName.isEmpty());
    EXPECT_STREQ(vxGetPropActiveFile(), "Zeichnung42");
    EXPECT_EQ(vxIsUnNamed(), 1);
    vxSetPropActiveFile(nullptr);
    EXPECT_TRUE(Doc.FileName.isEmpty());
    EXPECT_STREQ(vxGetPropActiveFile(), "Zeichnung42");
    // Three notifications: one for the named file, one for the unnamed-series name and one for
    // null, even though the last two both leave the drawing unnamed.
    EXPECT_EQ(changes, 3);
}

TEST_F(VxPropertiesTest, CountsFollowTheDrawing) {
    // A fresh drawing has one layer, no figures and no selection.
    EXPECT_EQ(vxGetPropLayerCount(), 1);
    EXPECT_EQ(vxGetPropFigureCount(), 0);
    EXPECT_EQ(vxGetPropSelectedCount(), 0);

    Doc.NewLayer(QStringLiteral("A"));
    Doc.NewLayer(QStringLiteral("B"));
    TFigure* a = AddLine(0, 0, 10, 10);
    TFigure* b = AddLine(20, 20, 30, 30, 1);
    AddLine(40, 40, 50, 50, 2);
    EXPECT_EQ(vxGetPropLayerCount(), 3);
    EXPECT_EQ(vxGetPropFigureCount(), 3);
    EXPECT_EQ(vxGetPropFigureCount(), Doc.FigureCount());

    Doc.SelectFigure(a);
    // The selected count reads the selection list, which RefreshSelection brings up to date after
    // SelectFigure.
    Doc.RefreshSelection();
    EXPECT_EQ(vxGetPropSelectedCount(), 1);

    // While the control is locked the selection list is rebuilt when asked for.
    vxSetPropLocked(1);
    Doc.SelectFigure(b);
    // Only Refresh runs here, not RefreshSelection; the count still includes b because, while
    // locked, the list is rebuilt when it is read.
    Doc.Refresh();
    EXPECT_EQ(vxGetPropSelectedCount(), 2);
    EXPECT_EQ(Doc.GetSelectedHandle(1), b);
    // Unlocks again, so the drawing is not left locked.
    vxSetPropLocked(0);
}

TEST_F(VxPropertiesTest, ToolIdxAndToolInfoDescribeTheCurrentTool) {
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TLine>Maß"));
    EXPECT_EQ(vxGetPropToolIdx(), ToolKind::Figure);
    // Only the text before '>' is returned, so "TLine>Maß" gives "TLine".
    EXPECT_STREQ(vxGetPropToolInfo(), "TLine");
    Doc.SetTool(ToolKind::ZoomArea, QString());
    EXPECT_EQ(vxGetPropToolIdx(), ToolKind::ZoomArea);
    // With no tool text the getter gives an empty string, not null.
    EXPECT_STREQ(vxGetPropToolInfo(), "");
}

// Values the control itself refuses, and counts the host refuses, leave the
// property as it was.
TEST_F(VxPropertiesTest, RefusedValuesLeaveThePropertyAlone) {
    // 250 is accepted, so the refused values show up as the value staying 250.
    vxSetPropZoomScale(250);
    for (int32_t wrong : {0, -5, 3001}) {
        vxSetPropZoomScale(wrong);
        EXPECT_EQ(Doc.ZoomScale(), 250) << wrong;
    }
    // 17 is accepted, while 256 and larger values are refused, as is any negative one.
    vxSetPropCurrentStyle(17);
    for (int32_t wrong : {-1, 256, 1000}) {
        vxSetPropCurrentStyle(wrong);
        EXPECT_EQ(Doc.CurrentStyle, 17) << wrong;
    }
    vxSetPropUndoCount(5);
    // A negative undo count is refused, but zero is accepted.
    vxSetPropUndoCount(-1);
    EXPECT_EQ(Doc.UndoCount(), 5);
    vxSetPropUndoCount(0);
    EXPECT_EQ(Doc.UndoCount(), 0);
    vxSetPropGridStep(2.5);
    // A zero, negative or NaN grid step is refused; NaN is also why the loop names the value in
    // each message.
    for (double wrong : {0.0, -1.0, std::nan("")}) {
        vxSetPropGridStep(wrong);
        EXPECT_DOUBLE_EQ(Doc.GridStep(), 2.5) << wrong;
    }
    const double width = Doc.WorkWidth();
    vxSetPropWorkWidth(-10);
    EXPECT_DOUBLE_EQ(Doc.WorkWidth(), width);
}

// Only layers 0 and 1 exist, so 2 and -1 are both out of range.
TEST_F(VxPropertiesTest, ActiveLayerOutOfRangeIsReportedAndKept) {
    Doc.NewLayer(QStringLiteral("Zweite"));
    vxSetPropActiveLayer(1);
    vxSetPropActiveLayer(2);
    vxSetPropActiveLayer(-1);
    EXPECT_EQ(Doc.ActiveLayer(), 1);
    EXPECT_EQ(vxGetPropActiveLayer(), 1);
    // Each refused number reports exactly one message through Ui, which gives two messages.
    EXPECT_EQ(Ui.Messages().size(), 2u);
}

// With a selection the default attributes change the selected figures, as
// the attribute controls of the window do; a wrong ordinal reaches no figure.
TEST_F(VxPropertiesTest, DefaultAttributesWithASelectionChangeTheSelectedFigures) {
    TFigure* line = AddLine(0, 0, 10, 10);
    TFigure* other = AddLine(20, 20, 30, 30);
    Doc.SelectFigure(line);
    Doc.RefreshSelection();
    const TColor defaultPen = Doc.DefaultPenColor();
    const TColor otherPen = other->FPenColor;

    // With a selection, the setter changes only the selected line's pen colour; the other line and
    // the control's default stay as they were.
    vxSetPropDefaultPenColor(0x000000FF);
    EXPECT_EQ(line->FPenColor, 0x000000FF);
    EXPECT_EQ(other->FPenColor, otherPen);
    EXPECT_EQ(Doc.DefaultPenColor(), defaultPen);

    vxSetPropDefaultPenWidth(5);
    EXPECT_EQ(line->FPenWidth, 5);

    vxSetPropDefaultPenStyle(static_cast<int32_t>(TPenStyle::psDot));
    EXPECT_EQ(line->FPenStyle, static_cast<int>(TPenStyle::psDot));
    // These are recorded so the refused ordinals below can be shown to change nothing on the
    // figure.
    const int brushStyle = line->FBrushStyle;
    const int rowStyle = line->FRowStyle;
    // 99 is past the 7 pen styles, -3 is negative and 40 is past the 7 row styles; each is refused
    // before it reaches the line.
    vxSetPropDefaultPenStyle(99);
    vxSetPropDefaultBrushStyle(-3);
    vxSetPropDefaultRowStyle(40);
    EXPECT_EQ(line->FPenStyle, static_cast<int>(TPenStyle::psDot));
    EXPECT_EQ(line->FBrushStyle, brushStyle);
    EXPECT_EQ(line->FRowStyle, rowStyle);
}

TEST_F(VxPropertiesTest, SettersHaveTheControlsSideEffects) {
    // The page size makes the layout a custom one.
    vxSetPropPageLayout(static_cast<int32_t>(TPageLayout::plA4));
    ASSERT_EQ(vxGetPropPageLayout(), static_cast<int32_t>(TPageLayout::plA4));
    // Setting the width on its own switches the layout from A4 to custom.
    vxSetPropWorkWidth(444.5);
    EXPECT_EQ(vxGetPropPageLayout(), static_cast<int32_t>(TPageLayout::plCustom));

    // A new map scale rescales the drawing when the drawing asks for it.
    TFigure* line = AddLine(10, 10, 30, 30);
    vxSetPropRescaleToMap(static_cast<int32_t>(TMapRescale::rsAlways));
    vxSetPropMapScale(vxGetPropMapScale() * 2);
    EXPECT_NEAR(line->LastPoint().X - line->FirstPoint().X, 10.0, 1e-6);
    EXPECT_NEAR(line->LastPoint().Y - line->FirstPoint().Y, 10.0, 1e-6);

    // The modified flag reads what the drawing did and can be cleared.
    EXPECT_EQ(vxGetPropUpdated(), 1);
    vxSetPropUpdated(0);
    EXPECT_FALSE(Doc.Updated());

    // Recording undo off: a new figure leaves no step.
    vxSetPropRecordUndo(0);
    // With recording off, the line added below leaves the step count unchanged.
    const int steps = Doc.UndoStepCount();
    AddLine(0, 0, 5, 5);
    EXPECT_EQ(Doc.UndoStepCount(), steps);
}

TEST_F(VxPropertiesTest, VersionAndBuildNumber) {
    EXPECT_EQ(vxGetVersion(), 290);
    EXPECT_EQ(vxGetBuildNumber(), 2900);
}

// Unbound, every getter gives the empty result and no setter reaches the
// control that was bound before.
TEST_F(VxPropertiesTest, UnboundReadsNothingAndWritesNothing) {
    Doc.NewLayer(QStringLiteral("Zweite"));
    AddLine(0, 0, 10, 10);
    Doc.SelectFigure(Doc.GetFigure(0));
    Doc.RefreshSelection();
    Doc.SetTool(ToolKind::ZoomArea, QStringLiteral("TZoom"));
    Doc.CurrentString = QStringLiteral("Text");
    Doc.CustomPopItems = QStringLiteral("a,b");
    const QString file = Doc.ActiveFile();
    // Detaches plug-ins from Doc, after filling the drawing with values the getters below could
    // otherwise read.
    ASSERT_EQ(vxSetControlForPlugins(nullptr), nullptr);

    // Unbound, every count, the tool index and both version numbers read 0, while the text getters
    // give null.
    EXPECT_EQ(vxGetPropFigureCount(), 0);
    EXPECT_EQ(vxGetPropLayerCount(), 0);
    EXPECT_EQ(vxGetPropSelectedCount(), 0);
    EXPECT_EQ(vxGetPropToolIdx(), 0);
    EXPECT_EQ(vxGetPropToolInfo(), nullptr);
    EXPECT_EQ(vxGetPropActiveFile(), nullptr);
    EXPECT_EQ(vxGetVersion(), 0);
    EXPECT_EQ(vxGetBuildNumber(), 0);
    vxSetPropActiveFile("/tmp/anders.qld");
    // The active file is read through Doc itself, because the plug-in getter now gives null.
    EXPECT_EQ(Doc.ActiveFile(), file);

    for (const VxPropsBoolCase& c : kVxPropsBools) {
        SCOPED_TRACE(c.Name);
        const bool before = c.Read(Doc);
        EXPECT_EQ(c.Get(), 0);
        // Writes the opposite of the current value, so any write that got through would show.
        c.Set(before ? 0 : 1);
        EXPECT_EQ(c.Read(Doc), before);
    }
    for (const VxPropsIntCase& c : kVxPropsInts) {
        SCOPED_TRACE(c.Name);
        const int before = c.Read(Doc);
        EXPECT_EQ(c.Get(), 0);
        c.Set(c.Value);
        EXPECT_EQ(c.Read(Doc), before);
    }
    for (const VxPropsDoubleCase& c : kVxPropsDoubles) {
        SCOPED_TRACE(c.Name);
        const double before = c.Read(Doc);
        EXPECT_EQ(c.Get(), 0.0);
        c.Set(c.Value);
        EXPECT_EQ(c.Read(Doc), before);
    }
    for (const VxPropsEnumCase& c : kVxPropsEnums) {
        SCOPED_TRACE(c.Name);
        const int before = c.Read(Doc);
        EXPECT_EQ(c.Get(), 0);
        // Chooses an ordinal other than the current one; both 0 and 1 are valid for every enum.
        c.Set(before == 0 ? 1 : 0);
        EXPECT_EQ(c.Read(Doc), before);
    }
    for (const VxPropsTextCase& c : kVxPropsTexts) {
        SCOPED_TRACE(c.Name);
        const QString before = c.Read(Doc);
        EXPECT_EQ(c.Get(), nullptr);
        // Any text differs from the stored value in at least one case, so a write that reached the
        // control would change Read.
        c.Set("anders");
        EXPECT_EQ(c.Read(Doc), before);
    }
}

// Only a living drawing control is bound: any other address, or a control
// that was destroyed, reads as no control.
TEST_F(VxPropertiesTest, OnlyALivingControlIsBound) {
    AddLine(0, 0, 10, 10);
    ASSERT_EQ(vxGetPropFigureCount(), 1);

    int notAControl = 0;
    // The address of an int is not a control, so binding it returns null and every read gives the
    // empty result.
    EXPECT_EQ(vxSetControlForPlugins(&notAControl), nullptr);
    EXPECT_EQ(vxGetPropFigureCount(), 0);

    auto other = std::make_unique<TVexal>();
    other->Line(0, 0, 0, 10, 10, 1, 0, 0, 0, false);
    other->Line(0, 0, 0, 20, 20, 1, 0, 0, 0, false);
    // Binding another living control returns it, and reads now see its two lines.
    EXPECT_EQ(vxSetControlForPlugins(other.get()), other.get());
    EXPECT_EQ(vxGetPropFigureCount(), 2);
    other.reset();
    // Once that control is destroyed, reads return the empty result rather than reaching it.
    EXPECT_EQ(vxGetPropFigureCount(), 0);
    EXPECT_EQ(vxGetPropActiveFile(), nullptr);

    // Binding Doc again returns it, and its single figure is read once more.
    EXPECT_EQ(vxSetControlForPlugins(&Doc), &Doc);
    EXPECT_EQ(vxGetPropFigureCount(), 1);
}
