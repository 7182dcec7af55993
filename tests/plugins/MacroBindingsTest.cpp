// The drawing entries of macros: what is registered (the names, kinds and
// parameters of the drawing's table), the entries that are more than one
// host call (the point buffer, the splitters, the conversions, the custom
// data), ids in scripts, dialogs answered from a list, and running without
// a drawing.
#include "VxSupport.h"

#include "model/ObjectIds.h"
#include "plugins/macros/MacroArguments.h"
#include "plugins/macros/MacroBindings.h"
#include "plugins/macros/MacroSpecialEntries.h"
#include "script/HalComp.h"
#include "script/ScriptErrors.h"
#include "script/ui/MacroPrompts.h"

#include <QRegularExpression>
#include <string>
#include <vector>

namespace {

// The drawing's table: "/n" the number of value parameters, "(…)" the
// parameters with var for by-reference ones, nothing: no parameters.
const char* const kProperties =
    "MouseCommands, PopStyle, ActiveFile, CurrentColor, CurrentStyle, CurrentString, CurrentFlag, "
    "CurrentFileName, CurrentValue, ActiveLayer, DefaultPenColor, DefaultBrushColor, DefaultPenWidth, "
    "DefaultPenStyle, DefaultBrushStyle, DefaultRowStyle, DefaultTextHeight, DefaultTextRatio, "
    "DefaultPLineClosed, DefaultArcStyle, LayerCount (read-only), FigureCount (read-only), "
    "SelectedCount (read-only), MapScale, RescaleToMap, AutoSelect, KeyCommands, RecordUndo, UndoCount, "
    "DefaultPictureFolder, SaveWithPreview, RulerMode, ToolIdx (read-only), ToolInfo (read-only), "
    "ZoomScale, GuidesVisible, BackGround, PageColor, Grids, DrawShadow, CenterGuide, GridColor, "
    "GuideColor, GridStep, WorkHeight, WorkWidth, PageLayout, PageOrient, GuideTrace, SnapToGuides, "
    "SnapToNearPoint, SnapToGrids, ScrollBars, Locked, Updated, RulerVisible, RulerSystem, VerticalZero, "
    "HorizontalZero, CustomPopItems, GridType";
const char* const kProcedures =
    "SetPointArray/3, FillPointArray/1, CancelActions, ExecuteCustomCommand/1, ExecuteVerbalCommand/1, "
    "SetTool/2, DeleteAllUserLayers, UnDo, ReDo, ClearUndoList, ShowLayer/1, HideLayer/1, HideAllLayers, "
    "GrayLayer/1, ExGrayLayer/1, ExHideLayer/1, ShowAllLayers, MergeAllLayers, MergeVisibleLayers, "
    "FigureSelect/1, FigureSelectAsRotate/1, FigureDeSelect/1, FigureEdit/1, FigureMove/3, FigureRotate/2, "
    "FigureRotateByPoint/4, FigureMirror/5, FigureScale/3, FigureScaleByPoint/5, FigureSetFontName/2, "
    "FigureSetFontBold/2, FigureSetFontItalic/2, FigureSetFontUnderline/2, FigureSetFontStrike/2, "
    "FigureSetFontSize/2, FigureSetFontCharset/2, FigureSetFontColor/2, FigureSetPenColor/2, "
    "FigureSetBrushColor/2, FigureSetPenStyle/2, FigureSetBrushStyle/2, FigureSetRowStyle/2, "
    "FigureSetPenWidth/2, FigureSetPoint/4, FigureSetInfo/2, FigureSetAngle/2, FigureSetLayerHandle/2, "
    "FigureSetDiagonal/2, FigureSetLockMove/2, FigureSetLockModify/2, FigureSetRgnHandle/2, "
    "FigureGrpSetCombined/2, FigureGrpUngroup/1, FigureSetJoin1/2, FigureSetJoin2/2, FigureSetClosed/2, "
    "FigureSetControlPoints/6, FigureSetSegmentType/3, FigureInvertArcSegment/2, FigureConvertPLBezier/1, "
    "FigureConvertPLPolyline/1, FigureSetArcStyle/2, FigureInvertArc/1, FigureSetArcAngles/3, "
    "FigureSetRichText/2, FigureSetTransparent/2, FigureFlipHorz/1, FigureFlipVert/1, FigureSkewBitmap/1, "
    "FigureSaveBitmapToFile/2, FigureLoadBitmapFromFile/2, FigureSetText/2, Draw, DrawFigures/1, "
    "DrawSelectedFigures, DrawSelectionPoints, DrawFigureGuides, SelectAll/1, DeselectAll/1, "
    "InvertSelection, UngroupSelection, OrderSelection/1, RemoveSelection, RotateSelection/3, "
    "MirrorSelection/5, KnifeSelection/4, InterBreakSelection, LockSelectionToMove/1, "
    "LockSelectionToModify/1, InvertArcsOfSelection, ArrangeArcStyleOfSelection/1, CloseSelectedPolyline, "
    "OpenSelectedPolyline, ConvertPLToBezier, ConvertPLToPolyline, FlipImagesOfSelection/1, "
    "setTransparentOfSelection/1, ScaleSelection/4, ScaleDrawing/2, ModifyFontName/1, ModifyFontBold/1, "
    "ModifyFontItalic/1, ModifyFontUnderline/1, ModifyFontStrike/1, ModifyFontSize/1, ModifyFontCharset/1, "
    "ModifyFontColor/1, ModifyPenColor/1, ModifyBrushColor/1, ModifyPenStyle/1, ModifyBrushStyle/1, "
    "ModifyRowStyle/1, ModifyPenWidth/1, GetSelectionBoundS(var, var, var, var), GetDrawingBounds(var, "
    "var, var, var), AlignSelection/2, ReDrawSelection, ManualRefresh, RefreshSelection, Reselect, "
    "SelectFigure/1, DeSelectFigure/1, MoveSelection/2, DuplicateSelection/2, "
    "DuplicateSelectionAsBezier/2, ConvertSelectionToBezier, ArrayRectSelection/4, ArrayPolarSelection/3, "
    "MakeSelectionBlock/1, BoundSelectedLine, BoundLineToFigures/3, BoundLinePoint/4, BoundLineByText/2, "
    "BoundPLineByText/2, UnBoundLine, OffSetSelection/1, ClipSelBitmapToSelFigure, UnClipSelBitmap, "
    "SaveToFile/2, LoadFromFile/1, SetBlockInfo/2, ExportAsWmf/1, SaveAsBitmap/1, DrawToDC/4, "
    "StretchToDC/5, PrintDrawing/1, PrnStartJob/1, PrnDoJob/1, PrnEndJob, PrnAbortJob, PrintByTiling/3, "
    "ImportDXF/3, Clear/1, CopyToClipBoard, CutToClipBoard, PasteFromClipBoard/1, "
    "SetFigureCustomStream(value, value, var), SetCustomStream(value, var), PrintPreview, "
    "ExecuteTBCommand/1, ReLocate, SetCustomSurface/2, DoSurfaceMove/3, DoSurfaceClick, DoSurfaceDblClick, "
    "DoSurfaceLeave, DoSurfaceDragDrop/3, DoSurfaceDragEnd/2, DoSurfaceDragOver(value, value, value, "
    "value, var), DoSurfacePull/4, DoSurfacePush/4, DeConvertXY(var, var, var), DeConvertDim(var), "
    "ConvertXY(var, var, var), ConvertDim(var), ZoomArea/4, FitToWindow, ActualSize, SetScrollPositions/2, "
    "SetHScrollPosition/2, SetVScrollPosition/2, SetHScrollDelta/2, SetVScrollDelta/2, PrintMessage/1, "
    "Refresh, DoResize, SetSurfaceMargin/1, CollectFaces, View3D";
const char* const kFunctions =
    "PolyLine/9, ExitApplication, IsUnNamed, NewLayer/1, DeleteLayer/1, DeleteLayerWithNbr/1, "
    "GetLayerName/1, GetLayerHandle/1, GetLayerVisible/1, GetLayerGrayed/1, GetSelectedHandle/1, "
    "FigureGetHandle/1, FigureGetName/1, FigureGetClass/1, FigureGetPointCount/1, FigureGetPoint_X/2, "
    "FigureGetPoint_Y/2, FigureGetDCPoint_X/2, FigureGetDCPoint_Y/2, FigureGetCenter_X/1, "
    "FigureGetCenter_Y/1, FigureGetRect_Left/1, FigureGetRect_Right/1, FigureGetRect_Top/1, "
    "FigureGetRect_Bottom/1, FigureGetRadius/1, FigureGetFontName/1, FigureGetFontBold/1, "
    "FigureGetFontItalic/1, FigureGetFontUnderline/1, FigureGetFontStrike/1, FigureGetFontSize/1, "
    "FigureGetFontCharset/1, FigureGetFontColor/1, FigureGetPenColor/1, FigureGetBrushColor/1, "
    "FigureGetPenStyle/1, FigureGetBrushStyle/1, FigureGetRowStyle/1, FigureGetPenWidth/1, "
    "FigureGetInfo/1, FigureGetAngle/1, FigureGetLayerHandle/1, FigureGetDiagonal/1, FigureGetLockMove/1, "
    "FigureGetLockModify/1, FigureGetSelected/1, FigureTestPoint/3, FigureTestRect/5, "
    "FigureGetRgnHandle/1, GetDCPoint_X/2, GetDCPoint_Y/2, GetDCLen/1, FigureGrpGetFigureCount/1, "
    "FigureGrpGetFigureHandle/2, FigureGrpGetCombined/1, FigureBlockGetBlockname/1, FigureGetJoin1/1, "
    "FigureGetJoin2/1, FigureGetClosed/1, FigureGetControlPoint_X/3, FigureGetControlPoint_Y/3, "
    "FigureGetSegmentType/2, FigureGetElpALen/1, FigureGetElpBLen/1, FigureGetArcStyle/1, "
    "FigureGetArcSAngle/1, FigureGetArcFAngle/1, FigureGetRichText/1, FigureGetPictureName/1, "
    "FigureGetTransparent/1, FigureGetText/1, GroupSelection, IsTextSelected, GetSurfaceBitmapHandle, "
    "SelectByPoint/4, SelectWithInArea/6, MakeSelectedLinesPolyline, WeldIntoPolyline, "
    "InsertBlockwithFileName/4, SelectionAsMetaFile, HitTestModPointInt/2, GetLayerNbr/1, "
    "FindFigureByName/1, Line/10, Vertex/4, Ellipse/12, DrawCircle/10, Arc/13, ElpArc/15, Rectangle/11, "
    "InsertBitmap/6, InsertWMF/5, ImportWMF/3, TextOut/11, GetFigureCustomStream(value, var), "
    "GetCustomStream(var), GetSlcPenStyle, GetSlcPenWidth, GetSlcPenColor, GetSlcRowStyle, "
    "GetSlcBrushStyle, GetSlcBrushColor, GetSlcFontName, GetSlcFontBold, GetSlcFontItalic, "
    "GetSlcFontUnderline, GetSlcFontStrike, GetSlcFontSize, GetSlcFontCharset, GetSlcFontColor, "
    "GetSlcPolylineClosed, GetSlcImageTransparent, GetSlcImageClipped, GetSlcArcStyle, GetSlcLineBounded, "
    "CountBlock/1, GetVersion, GetBuildNumber, BlockAsMetafile/1, DoKeyStroke/2, CheckForGuideDrop/2, "
    "GetSelectionRect_Left, GetSelectionRect_Right, GetSelectionRect_Top, GetSelectionRect_Bottom, "
    "GetDrawingRect_Left, GetDrawingRect_Right, GetDrawingRect_Top, GetDrawingRect_Bottom, "
    "GetVisibleRect_Left, GetVisibleRect_Right, GetVisibleRect_Top, GetVisibleRect_Bottom, "
    "CheckGuideLine/2, SurfaceWidth, SurfaceHeight, HSCBarPosition, VSCBarPosition, PointInHScroll/2, "
    "PointInVScroll/2, PointInHRuler/2, PointInVRuler/2, ClientToScreen_X/2, ClientToScreen_Y/2, "
    "ScreenToClient_X/2, ScreenToClient_Y/2";

struct TListed {
    std::string Name;
    std::vector<std::uint8_t> Kinds;
};

std::vector<TListed> Parse(const char* list) {
    std::vector<TListed> entries;
    static const QRegularExpression entry(QStringLiteral(R"((\w+)(?:/(\d+)|\(([^)]*)\))?)"));
    auto matches = entry.globalMatch(QString::fromLatin1(list).remove(QStringLiteral(" (read-only)")));
    while (matches.hasNext()) {
        const auto m = matches.next();
        TListed listed{m.captured(1).toStdString(), {}};
        if (!m.captured(2).isEmpty()) listed.Kinds.assign(m.captured(2).toInt(), pkValue);
        for (const QString& parameter : m.captured(3).split(QLatin1Char(','), Qt::SkipEmptyParts))
            listed.Kinds.push_back(parameter.trimmed() == QLatin1String("var") ? pkByRef : pkValue);
        entries.push_back(listed);
    }
    return entries;
}

TEST(MacroTable, EveryEntryOfTheDrawingIsRegisteredWithItsParameters) {
    MacroBindings::Register();
    const TScriptRuntime& runtime = TScriptRuntime::Instance();
    const auto properties = Parse(kProperties);
    const auto procedures = Parse(kProcedures);
    const auto functions = Parse(kFunctions);
    EXPECT_EQ(properties.size(), 61u);
    EXPECT_EQ(procedures.size(), 189u);
    EXPECT_EQ(functions.size(), 147u);
    const std::vector<std::string> readOnly{"LayerCount", "FigureCount", "SelectedCount", "ToolIdx", "ToolInfo"};
    for (const TListed& property : properties) {
        SCOPED_TRACE(property.Name);
        const auto getter = runtime.FindNative(property.Name);
        ASSERT_TRUE(getter);
        EXPECT_EQ(runtime.Native(*getter).ParamCount(), 0);
        const bool isReadOnly = std::find(readOnly.begin(), readOnly.end(), property.Name) != readOnly.end();
        EXPECT_EQ(runtime.FindNative(property.Name + "_SET").has_value(), !isReadOnly);
    }
    for (const auto& [list, kind] : {std::pair{&procedures, ekProcedure}, std::pair{&functions, ekFunction}}) {
        for (const TListed& listed : *list) {
            SCOPED_TRACE(listed.Name);
            const auto index = runtime.FindNative(listed.Name);
            ASSERT_TRUE(index);
            const TFunListItem& item = runtime.Native(*index);
            EXPECT_EQ(item.Kind, kind);
            EXPECT_EQ(item.ParamKinds, listed.Kinds);
        }
    }
}

// A drawing bound for macros, with the Print lines collected.
class MacroTest : public VxTest {
protected:
    MacroTest() : Drawing(&Doc), Prompts({}, [this](const QString& text) { Messages << text; }), PromptScope(Prompts) {
        TScriptRuntime::Instance().PrintSink = [this](const std::string& text) { Printed.push_back(text); };
    }
    ~MacroTest() override { TScriptRuntime::Instance().PrintSink = nullptr; }

    // Runs a macro; the error text when it failed.
    std::string Run(const std::string& text) {
        THalComp component;
        component.SetScriptText(text);
        try {
            component.Evaluate();
        } catch (const EScriptError& error) {
            return error.what();
        }
        return {};
    }

    MacroBindings::TScope Drawing;
    TAnswerPrompts Prompts;
    MacroPrompts::TScope PromptScope;
    std::vector<std::string> Printed;
    QStringList Messages;
};

TEST_F(MacroTest, ReadOnlyPropertiesDoNotCompileAsTargets) {
    EXPECT_EQ(Run("begin LayerCount := 3; end."), "Syntax error in  (1): \r\nVariable <LAYERCOUNT> not defined.");
    EXPECT_EQ(Run("begin DefaultPenWidth := 3; Print(IntToStr(DefaultPenWidth)); end."), "");
    EXPECT_EQ(Printed, std::vector<std::string>{"3"});
}

TEST_F(MacroTest, VarParametersChangeTheScriptsVariables) {
    ASSERT_EQ(Run("var x, y, z, l: double;\n"
                  "begin x := 10.0; y := 20.0; z := 7; l := 5.0;\n"
                  "  ConvertXY(x, y, z); ConvertDim(l);\n"
                  "  Print(FloatToStr(x) + ';' + FloatToStr(y) + ';' + FloatToStr(z) + ';' + FloatToStr(l));\n"
                  "  z := 7; DeConvertXY(x, y, z); Print(FloatToStr(x) + ';' + FloatToStr(y) + ';' + FloatToStr(z));\n"
                  "end."),
              "");
    ASSERT_EQ(Printed.size(), 2u);
    const TDoublePoint device = Doc.WorldToDevice(10, 20);
    double length = 5;
    Doc.PageMapping().ConvertDim(length);
    EXPECT_EQ(Printed[0], QStringLiteral("%1;%2;0;%3").arg(device.X).arg(device.Y).arg(length).toStdString());
    const TDoublePoint back = Doc.DeviceToWorld(qRound(device.X), qRound(device.Y));
    EXPECT_EQ(Printed[1], QStringLiteral("%1;%2;0").arg(back.X).arg(back.Y).toStdString());

    ASSERT_EQ(Run("var l, t, r, b: double;\n"
                  "begin GetDrawingBounds(l, t, r, b); Print(FloatToStr(l) + ' ' + FloatToStr(t) + ' ' + FloatToStr(r) + ' ' + FloatToStr(b)); end."),
              "");
    EXPECT_EQ(Printed.back(), "0 0 0 0") << "an empty drawing";
}

TEST_F(MacroTest, PointBufferAndPolyLine) {
    MacroPointBuffer::Clear();
    ASSERT_EQ(Run("begin SetPointArray(5, 1.0, 2.0); end."), "");
    const std::vector<double> six{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2};
    EXPECT_EQ(MacroPointBuffer::Points(), six);
    ASSERT_EQ(Run("begin SetPointArray(1, 7, 8); end."), "") << "within the buffer: no growth";
    EXPECT_EQ(MacroPointBuffer::Points().size(), 12u);
    EXPECT_EQ(MacroPointBuffer::Points()[2], 7);

    struct TFill {
        const char* Text;
        std::vector<double> Points;
        const char* Error;
    };
    const TFill fills[] = {
        {"10,20 30;40", {10, 20, 30, 40}, ""},
        {"x=-1.5 y=2.25 | 3 4", {-1.5, 2.25, 3, 4}, ""},
        {"1 2 3", {}, "FillPointArray: the text holds 3 numbers; points need them in pairs (x, y)"},
        {"keine Zahlen", {}, "FillPointArray: the text holds no numbers"},
        {"1-2 3", {}, "FillPointArray: '1-2' is no number"},
        {"", {}, "FillPointArray: the text holds no numbers"},
    };
    for (const TFill& fill : fills) {
        SCOPED_TRACE(fill.Text);
        MacroPointBuffer::Clear();
        ASSERT_EQ(Run("begin SetPointArray(0, 9, 9); end."), "");
        EXPECT_EQ(Run(std::string("begin FillPointArray('") + fill.Text + "'); end."), fill.Error);
        EXPECT_EQ(MacroPointBuffer::Points(), fill.Points) << "a failing text leaves the buffer empty";
    }

    ASSERT_EQ(Run("var f: integer; begin FillPointArray('0 0 40 0 40 30'); "
                  "f := PolyLine(0, 2, psDash, clRed, rsNone, bsClear, clWhite, True, True); "
                  "Print(IntToStr(FigureGetPointCount(f)) + ' ' + FigureGetClass(f)); end."),
              "");
    EXPECT_EQ(Printed.back(), "3 TPolyline");
    ASSERT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(vxFigureGetPenStyle(Doc.GetFigure(0)), 1);
    EXPECT_EQ(vxFigureGetPenColor(Doc.GetFigure(0)), 255);
    EXPECT_EQ(vxFigureGetClosed(Doc.GetFigure(0)), 1);

    EXPECT_EQ(Run("begin SetPointArray(-1, 0, 0); end."), "SetPointArray: point index -1 is out of range (0 to 9999999)");
    EXPECT_EQ(Run("begin SetPointArray(2147483647, 0, 0); end."),
              "SetPointArray: point index 2147483647 is out of range (0 to 9999999)");
}

TEST_F(MacroTest, SplittersGiveOneCoordinateEach) {
    ASSERT_EQ(Run("var f: integer; begin\n"
                  "  f := Line(0, 10, 20, 60, 40, 1, psSolid, clBlack, rsNone, False);\n"
                  "  Print(FloatToStr(FigureGetPoint_X(f, 2)) + ' ' + FloatToStr(FigureGetPoint_Y(f, 2)));\n"
                  "  Print(FloatToStr(FigureGetCenter_X(f)) + ' ' + FloatToStr(FigureGetCenter_Y(f)));\n"
                  "  Print(FloatToStr(FigureGetRect_Left(f)) + ' ' + FloatToStr(FigureGetRect_Top(f)) + ' ' +\n"
                  "        FloatToStr(FigureGetRect_Right(f)) + ' ' + FloatToStr(FigureGetRect_Bottom(f)));\n"
                  "  Print(IntToStr(FigureGetDCPoint_X(f, 1)) + ' ' + IntToStr(FigureGetDCPoint_Y(f, 1)));\n"
                  "  Print(FloatToStr(GetDrawingRect_Left) + ' ' + FloatToStr(GetDrawingRect_Right));\n"
                  "end."),
              "");
    VXFIGURE line = Doc.GetFigure(0);
    const VXPOINT p2 = vxFigureGetPoint(line, 2);
    const VXPOINT centre = vxFigureGetCenter(line);
    const VXRECT rect = vxFigureGetRect(line);
    const VXIPOINT dc = vxFigureGetDCPoint(line, 1);
    VXRECT drawing{};
    vxGetDrawingRect(&drawing);
    const auto text = [](double v) { return QString::number(v).toStdString(); };
    const std::vector<std::string> expected{
        text(p2.X) + " " + text(p2.Y), text(centre.X) + " " + text(centre.Y),
        text(rect.Left) + " " + text(rect.Top) + " " + text(rect.Right) + " " + text(rect.Bottom),
        std::to_string(dc.X) + " " + std::to_string(dc.Y), text(drawing.Left) + " " + text(drawing.Right)};
    EXPECT_EQ(Printed, expected);
    EXPECT_EQ(Printed[0], "60 40");
}

TEST_F(MacroTest, IdsNameOneObjectForItsLifeAndAreCheckedOnUse) {
    ASSERT_EQ(Run("var f, l: integer; begin\n"
                  "  f := Line(0, 0, 0, 10, 10, 1, psSolid, clBlack, rsNone, False);\n"
                  "  l := GetLayerHandle(0);\n"
                  "  Print(IntToStr(f)); Print(IntToStr(l));\n"
                  "  Print(GetLayerName(GetLayerNbr('Base Layer')));\n"
                  "end."),
              "");
    ASSERT_EQ(Printed.size(), 3u);
    const std::int32_t figureId = std::stoi(Printed[0]);
    const std::int32_t layerId = std::stoi(Printed[1]);
    EXPECT_EQ(ObjectIds::Find(figureId), Doc.GetFigure(0));
    EXPECT_EQ(ObjectIds::Find(layerId), Doc.LayerAt(0));
    EXPECT_EQ(ObjectIds::IdOf(Doc.GetFigure(0)), figureId) << "the same id on every request";

    TForeignFigure foreign;
    const std::int32_t foreignId = ObjectIds::IdOf(foreign.Handle);
    std::int32_t staleId = 0;
    {
        TVexal gone;
        gone.Line(0, 0, 0, 1, 1, 1, 0, 0, 0, false);
        staleId = ObjectIds::IdOf(gone.GetFigure(0));
    }
    EXPECT_EQ(ObjectIds::Find(staleId), nullptr) << "an object gone takes its id with it";
    struct TWrong {
        std::int32_t Id;
        const char* What;
    };
    for (const TWrong& wrong : {TWrong{0, "none"}, TWrong{staleId, "stale"}, TWrong{foreignId, "foreign"},
                                TWrong{layerId, "a layer as figure"}, TWrong{2'000'000'000, "made up"}}) {
        SCOPED_TRACE(wrong.What);
        Printed.clear();
        const std::string id = std::to_string(wrong.Id);
        ASSERT_EQ(Run("begin Print(FigureGetClass(" + id + ") + '|' + IntToStr(FigureGetPointCount(" + id +
                      "))); FigureMove(" + id + ", 5, 5); FigureSetText(" + id + ", 'x'); end."),
                  "");
        EXPECT_EQ(Printed, std::vector<std::string>{"|0"});
    }
    EXPECT_EQ(vxFigureGetPoint(foreign.Handle, 1).X, 0) << "another drawing's figure is not touched";
    // A figure's id where a layer's belongs: the figure stays where it is.
    ASSERT_EQ(Run("begin FigureSetLayerHandle(" + std::to_string(figureId) + ", " + std::to_string(figureId) +
                  "); end."),
              "");
    EXPECT_EQ(vxFigureGetLayerHandle(Doc.GetFigure(0)), Doc.LayerAt(0));
}

TEST_F(MacroTest, CustomDataGoesInAndComesBackAsText) {
    ASSERT_EQ(Run("var s: string; n: integer; f: integer; begin\n"
                  "  s := 'Daten mit Text'; SetCustomStream(Length(s), s);\n"
                  "  Print(IntToStr(Length(GetCustomStream(n))) + ' ' + IntToStr(n));\n"
                  "  s := 'abc'; SetCustomStream(1000, s); Print(GetCustomStream(n) + ' ' + IntToStr(n));\n"
                  "  f := Line(0, 0, 0, 10, 10, 1, psSolid, clBlack, rsNone, False);\n"
                  "  s := 'Figurdaten'; SetFigureCustomStream(f, 5, s); Print(GetFigureCustomStream(f, n) + ' ' + IntToStr(n));\n"
                  "end."),
              "");
    EXPECT_EQ(Printed, (std::vector<std::string>{"14 14", "abc 3", "Figur 5"}));
}

TEST_F(MacroTest, DialogsTakeTheirAnswersInTurn) {
    TAnswerPrompts answers({QStringLiteral("42"), QStringLiteral("no"), QStringLiteral("Egal"), QStringLiteral("6")},
                           [this](const QString& text) { Messages << text; });
    const MacroPrompts::TScope scope(answers);
    ASSERT_EQ(Run("var s: string; begin\n"
                  "  Print(InputBox('Titel', 'Zahl', '1'));\n"
                  "  ShowMessage('Nur zur Kenntnis');\n"
                  "  Print(IntToStr(MessageDlg('Sicher?', mtConfirmation, [mbYes, mbNo], 0)));\n"
                  "  s := 'vorher'; if InputQuery('T', 'Text', s) then Print(s);\n"
                  "  if MessageDlg('Weiter?', mtConfirmation, [mbYes, mbNo, mbCancel], 0) = mrYes then Print('ja');\n"
                  "end."),
              "");
    EXPECT_EQ(Printed, (std::vector<std::string>{"42", "7", "Egal", "ja"}));
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Nur zur Kenntnis")});
    EXPECT_EQ(Run("begin Print(InputBox('Titel', 'Noch eine Zahl', '1')); end."),
              "No answer is left for \"Noch eine Zahl\" (answers are read from --answers FILE, one a line)");
    TAnswerPrompts wrong({QStringLiteral("Vielleicht")});
    const MacroPrompts::TScope wrongScope(wrong);
    EXPECT_EQ(Run("begin MessageDlg('Sicher?', mtConfirmation, [mbYes, mbNo], 0); end."),
              "The answer \"Vielleicht\" names no button of \"Sicher?\"");
}

TEST(MacroScope, NoDrawingMeansAClearErrorAndScopesNest) {
    MacroBindings::Register();
    TVexal outer;
    TVexal inner;
    THalComp component;
    component.SetScriptText("begin Line(0, 0, 0, 10, 10, 1, 0, 0, 0, False); end.");
    try {
        component.Evaluate();
        FAIL() << "ran without a drawing";
    } catch (const EScriptError& error) {
        EXPECT_STREQ(error.what(), "No drawing is bound to the macro");
    }
    {
        const MacroBindings::TScope outerScope(&outer);
        {
            const MacroBindings::TScope innerScope(&inner);
            component.Evaluate();
            EXPECT_EQ(MacroBindings::Current(), &inner);
        }
        EXPECT_EQ(MacroBindings::Current(), &outer) << "the outer drawing comes back";
        try {
            const MacroBindings::TScope failing(&inner);
            component.SetScriptText("begin Line(0, 0, 0, 10, 10, 1, 0, 0, 0, False); FigureGetClass(1 div 0); end.");
            component.Evaluate();
        } catch (const EScriptError&) {
        }
        EXPECT_EQ(MacroBindings::Current(), &outer) << "also after a failure";
    }
    EXPECT_EQ(MacroBindings::Current(), nullptr);
    EXPECT_EQ(inner.FigureCount(), 2);
    EXPECT_EQ(outer.FigureCount(), 0);
    {
        auto gone = std::make_unique<TVexal>();
        const MacroBindings::TScope scope(gone.get());
        gone.reset();
        EXPECT_EQ(MacroBindings::Current(), nullptr) << "a drawing destroyed is no longer current";
    }
}

} // namespace
