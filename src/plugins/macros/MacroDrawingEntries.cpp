// The drawing's properties, procedures and functions as macros call them.
// Most are one call of the host function of the same name that plug-ins
// call (property P: vxGetPropP and vxSetPropP; entry F: vxF), with the
// conversions the build makes from the list of host functions
// (VxScriptCalls.inc); the others are in MacroSpecialEntries.
#include "keldra_plugin.h"
#include "plugins/macros/MacroArguments.h"
#include "plugins/macros/MacroBindings.h"
#include "plugins/macros/MacroSpecialEntries.h"
#include "plugins/macros/MacroTables.h"
#include "script/ScriptErrors.h"

#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// One row per host function listed in VxScriptCalls.inc. Host is the function's name as text, the
// key by which TDrawingRegistration finds the row.
struct THostEntry {
    const char* Host;
    // ParameterKinds turns these letters into the runtime's parameter kinds; "vvr", for example,
    // gives value, value, by reference.
    const char* Kinds; // one letter per script parameter: v value, r var
    // The lambdas in the macros capture nothing, so they convert to this plain function pointer.
    void (*Call)(TNativeCall& call);
};

// #name turns the host function's name into the row's key. A wraps the native call; args is pasted
// after name as the call's parenthesised argument list, so it can use A. The host result is
// converted by MacroResult::result, and WriteBack then copies var arguments back to the script.
#define VX_SCRIPT_FUNC(name, result, kinds, args)                                                         \
    {#name, kinds, [](TNativeCall& call) {                                                                 \
         TMacroArguments A(call);                                                                          \
         call.Result = MacroResult::result(name args);                                                     \
         A.WriteBack();                                                                                    \
     }},
// Same as VX_SCRIPT_FUNC, without a result; call.Result is left as it is.
#define VX_SCRIPT_PROC(name, kinds, args)                                                                  \
    {#name, kinds, [](TNativeCall& call) {                                                                 \
         TMacroArguments A(call);                                                                          \
         name args;                                                                                        \
         A.WriteBack();                                                                                    \
     }},
// Each line of the include expands one of the two macros into one braced row ending in a comma.
// The macros are undefined straight after, so they apply to this table only.
const THostEntry kHostEntries[] = {
#include "VxScriptCalls.inc"
};
#undef VX_SCRIPT_FUNC
#undef VX_SCRIPT_PROC

// The names in the order they are registered.
const char* const kProperties[] = {
    "MouseCommands", "PopStyle", "ActiveFile", "CurrentColor", "CurrentStyle", "CurrentString", "CurrentFlag",
    "CurrentFileName", "CurrentValue", "ActiveLayer", "DefaultPenColor", "DefaultBrushColor",
    "DefaultPenWidth", "DefaultPenStyle", "DefaultBrushStyle", "DefaultRowStyle", "DefaultTextHeight",
    "DefaultTextRatio", "DefaultPLineClosed", "DefaultArcStyle", "LayerCount", "FigureCount", "SelectedCount",
    "MapScale", "RescaleToMap", "AutoSelect", "KeyCommands", "RecordUndo", "UndoCount",
    "DefaultPictureFolder", "SaveWithPreview", "RulerMode", "ToolIdx", "ToolInfo", "ZoomScale",
    "GuidesVisible", "BackGround", "PageColor", "Grids", "DrawShadow", "CenterGuide", "GridColor",
    "GuideColor", "GridStep", "WorkHeight", "WorkWidth", "PageLayout", "PageOrient", "GuideTrace",
    "SnapToGuides", "SnapToNearPoint", "SnapToGrids", "ScrollBars", "Locked", "Updated", "RulerVisible",
    "RulerSystem", "VerticalZero", "HorizontalZero", "CustomPopItems", "GridType",
};
// Every procedure name needs either a special entry of the same name or a host row "vx" followed
// by the name spelled exactly alike (the lookup is case-sensitive, so "setTransparentOfSelection"
// looks for "vxsetTransparentOfSelection"). Otherwise registration throws.
const char* const kProcedures[] = {
    "SetPointArray", "FillPointArray", "CancelActions", "ExecuteCustomCommand", "ExecuteVerbalCommand",
    "SetTool", "DeleteAllUserLayers", "UnDo", "ReDo", "ClearUndoList", "ShowLayer", "HideLayer",
    "HideAllLayers", "GrayLayer", "ExGrayLayer", "ExHideLayer", "ShowAllLayers", "MergeAllLayers",
    "MergeVisibleLayers", "FigureSelect", "FigureSelectAsRotate", "FigureDeSelect", "FigureEdit",
    "FigureMove", "FigureRotate", "FigureRotateByPoint", "FigureMirror", "FigureScale", "FigureScaleByPoint",
    "FigureSetFontName", "FigureSetFontBold", "FigureSetFontItalic", "FigureSetFontUnderline",
    "FigureSetFontStrike", "FigureSetFontSize", "FigureSetFontCharset", "FigureSetFontColor",
    "FigureSetPenColor", "FigureSetBrushColor", "FigureSetPenStyle", "FigureSetBrushStyle",
    "FigureSetRowStyle", "FigureSetPenWidth", "FigureSetPoint", "FigureSetInfo", "FigureSetAngle",
    "FigureSetLayerHandle", "FigureSetDiagonal", "FigureSetLockMove", "FigureSetLockModify",
    "FigureSetRgnHandle", "FigureGrpSetCombined", "FigureGrpUngroup", "FigureSetJoin1", "FigureSetJoin2",
    "FigureSetClosed", "FigureSetControlPoints", "FigureSetSegmentType", "FigureInvertArcSegment",
    "FigureConvertPLBezier", "FigureConvertPLPolyline", "FigureSetArcStyle", "FigureInvertArc",
    "FigureSetArcAngles", "FigureSetRichText", "FigureSetTransparent", "FigureFlipHorz", "FigureFlipVert",
    "FigureSkewBitmap", "FigureSaveBitmapToFile", "FigureLoadBitmapFromFile", "FigureSetText", "Draw",
    "DrawFigures", "DrawSelectedFigures", "DrawSelectionPoints", "DrawFigureGuides", "SelectAll",
    "DeselectAll", "InvertSelection", "UngroupSelection", "OrderSelection", "RemoveSelection",
    "RotateSelection", "MirrorSelection", "KnifeSelection", "InterBreakSelection", "LockSelectionToMove",
    "LockSelectionToModify", "InvertArcsOfSelection", "ArrangeArcStyleOfSelection", "CloseSelectedPolyline",
    "OpenSelectedPolyline", "ConvertPLToBezier", "ConvertPLToPolyline", "FlipImagesOfSelection",
    "setTransparentOfSelection", "ScaleSelection", "ScaleDrawing", "ModifyFontName", "ModifyFontBold",
    "ModifyFontItalic", "ModifyFontUnderline", "ModifyFontStrike", "ModifyFontSize", "ModifyFontCharset",
    "ModifyFontColor", "ModifyPenColor", "ModifyBrushColor", "ModifyPenStyle", "ModifyBrushStyle",
    "ModifyRowStyle", "ModifyPenWidth", "GetSelectionBoundS", "GetDrawingBounds", "AlignSelection",
    "ReDrawSelection", "ManualRefresh", "RefreshSelection", "Reselect", "SelectFigure", "DeSelectFigure",
    "MoveSelection", "DuplicateSelection", "DuplicateSelectionAsBezier", "ConvertSelectionToBezier",
    "ArrayRectSelection", "ArrayPolarSelection", "MakeSelectionBlock", "BoundSelectedLine",
    "BoundLineToFigures", "BoundLinePoint", "BoundLineByText", "BoundPLineByText", "UnBoundLine",
    "OffSetSelection", "ClipSelBitmapToSelFigure", "UnClipSelBitmap", "SaveToFile", "LoadFromFile",
    "SetBlockInfo", "ExportAsWmf", "SaveAsBitmap", "DrawToDC", "StretchToDC", "PrintDrawing", "PrnStartJob",
    "PrnDoJob", "PrnEndJob", "PrnAbortJob", "PrintByTiling", "ImportDXF", "Clear", "CopyToClipBoard",
    "CutToClipBoard", "PasteFromClipBoard", "SetFigureCustomStream", "SetCustomStream", "PrintPreview",
    "ExecuteTBCommand", "ReLocate", "SetCustomSurface", "DoSurfaceMove", "DoSurfaceClick",
    "DoSurfaceDblClick", "DoSurfaceLeave", "DoSurfaceDragDrop", "DoSurfaceDragEnd", "DoSurfaceDragOver",
    "DoSurfacePull", "DoSurfacePush", "DeConvertXY", "DeConvertDim", "ConvertXY", "ConvertDim", "ZoomArea",
    "FitToWindow", "ActualSize", "SetScrollPositions", "SetHScrollPosition", "SetVScrollPosition",
    "SetHScrollDelta", "SetVScrollDelta", "PrintMessage", "Refresh", "DoResize", "SetSurfaceMargin",
    "CollectFaces", "View3D",
};
// These names are registered with RegisterFunc, so calling one gives a value; the same lookup
// rules as for procedures apply.
const char* const kFunctions[] = {
    "PolyLine", "ExitApplication", "IsUnNamed", "NewLayer", "DeleteLayer", "DeleteLayerWithNbr",
    "GetLayerName", "GetLayerHandle", "GetLayerVisible", "GetLayerGrayed", "GetSelectedHandle",
    "FigureGetHandle", "FigureGetName", "FigureGetClass", "FigureGetPointCount", "FigureGetPoint_X",
    "FigureGetPoint_Y", "FigureGetDCPoint_X", "FigureGetDCPoint_Y", "FigureGetCenter_X", "FigureGetCenter_Y",
    "FigureGetRect_Left", "FigureGetRect_Right", "FigureGetRect_Top", "FigureGetRect_Bottom",
    "FigureGetRadius", "FigureGetFontName", "FigureGetFontBold", "FigureGetFontItalic",
    "FigureGetFontUnderline", "FigureGetFontStrike", "FigureGetFontSize", "FigureGetFontCharset",
    "FigureGetFontColor", "FigureGetPenColor", "FigureGetBrushColor", "FigureGetPenStyle",
    "FigureGetBrushStyle", "FigureGetRowStyle", "FigureGetPenWidth", "FigureGetInfo", "FigureGetAngle",
    "FigureGetLayerHandle", "FigureGetDiagonal", "FigureGetLockMove", "FigureGetLockModify",
    "FigureGetSelected", "FigureTestPoint", "FigureTestRect", "FigureGetRgnHandle", "GetDCPoint_X",
    "GetDCPoint_Y", "GetDCLen", "FigureGrpGetFigureCount", "FigureGrpGetFigureHandle", "FigureGrpGetCombined",
    "FigureBlockGetBlockname", "FigureGetJoin1", "FigureGetJoin2", "FigureGetClosed",
    "FigureGetControlPoint_X", "FigureGetControlPoint_Y", "FigureGetSegmentType", "FigureGetElpALen",
    "FigureGetElpBLen", "FigureGetArcStyle", "FigureGetArcSAngle", "FigureGetArcFAngle", "FigureGetRichText",
    "FigureGetPictureName", "FigureGetTransparent", "FigureGetText", "GroupSelection", "IsTextSelected",
    "GetSurfaceBitmapHandle", "SelectByPoint", "SelectWithInArea", "MakeSelectedLinesPolyline",
    "WeldIntoPolyline", "InsertBlockwithFileName", "SelectionAsMetaFile", "HitTestModPointInt", "GetLayerNbr",
    "FindFigureByName", "Line", "Vertex", "Ellipse", "DrawCircle", "Arc", "ElpArc", "Rectangle",
    "InsertBitmap", "InsertWMF", "ImportWMF", "TextOut", "GetFigureCustomStream", "GetCustomStream",
    "GetSlcPenStyle", "GetSlcPenWidth", "GetSlcPenColor", "GetSlcRowStyle", "GetSlcBrushStyle",
    "GetSlcBrushColor", "GetSlcFontName", "GetSlcFontBold", "GetSlcFontItalic", "GetSlcFontUnderline",
    "GetSlcFontStrike", "GetSlcFontSize", "GetSlcFontCharset", "GetSlcFontColor", "GetSlcPolylineClosed",
    "GetSlcImageTransparent", "GetSlcImageClipped", "GetSlcArcStyle", "GetSlcLineBounded", "CountBlock",
    "GetVersion", "GetBuildNumber", "BlockAsMetafile", "DoKeyStroke", "CheckForGuideDrop",
    "GetSelectionRect_Left", "GetSelectionRect_Right", "GetSelectionRect_Top", "GetSelectionRect_Bottom",
    "GetDrawingRect_Left", "GetDrawingRect_Right", "GetDrawingRect_Top", "GetDrawingRect_Bottom",
    "GetVisibleRect_Left", "GetVisibleRect_Right", "GetVisibleRect_Top", "GetVisibleRect_Bottom",
    "CheckGuideLine", "SurfaceWidth", "SurfaceHeight", "HSCBarPosition", "VSCBarPosition", "PointInHScroll",
    "PointInVScroll", "PointInHRuler", "PointInVRuler", "ClientToScreen_X", "ClientToScreen_Y",
    "ScreenToClient_X", "ScreenToClient_Y",
};

// Any letter other than 'r' counts as a value parameter, so "vr" gives {pkValue, pkByRef} and an
// empty string gives no parameters.
std::vector<std::uint8_t> ParameterKinds(std::string_view letters) {
    std::vector<std::uint8_t> kinds;
    for (const char letter : letters) kinds.push_back(letter == 'r' ? pkByRef : pkValue);
    return kinds;
}

// Indexes the host rows and the special entries by name, then registers the names one at a time.
// It exists only during one RegisterDrawingEntries call and holds a reference to the runtime.
class TDrawingRegistration {
public:
    // emplace leaves an existing key alone, so if a host name is listed twice, the first row wins.
    explicit TDrawingRegistration(TScriptRuntime& runtime) : FRuntime(runtime) {
        for (const THostEntry& entry : kHostEntries) FHost.emplace(entry.Host, &entry);
        // Special entries are indexed separately so that Entry can check them before the host
        // rows.
        for (const TMacroSpecialEntry& entry : MacroSpecialEntries()) FSpecial.emplace(entry.Name, &entry);
    }

    // A property needs a host getter "vxGetProp" followed by its name, and throws without one. The
    // setter is optional: "FigureCount" is registered read-only unless a row
    // "vxSetPropFigureCount" exists.
    void Property(const char* name) {
        const THostEntry& getter = Host("vxGetProp" + std::string(name));
        const auto setter = FHost.find("vxSetProp" + std::string(name));
        if (setter == FHost.end())
            FRuntime.RegisterProp(name, getter.Call); // read-only: assigning does not compile
        else
            FRuntime.RegisterProp(name, getter.Call, setter->second->Call);
    }

    // A special entry is looked up first, so it takes the place of a host row with the same name.
    void Entry(const char* name, bool function) {
        TNativeRoutine routine;
        std::string_view kinds;
        if (const auto special = FSpecial.find(name); special != FSpecial.end()) {
            auto* const call = special->second->Call;
            // The special call takes the wrapped arguments and returns the result, which is stored
            // in native.Result for procedures as well.
            routine = [call](TNativeCall& native) {
                TMacroArguments arguments(native);
                native.Result = call(arguments);
            };
            kinds = special->second->Kinds;
        } else {
            // Without a special entry the host row is "vx" followed by the name; "SetTool", for
            // example, looks for "vxSetTool".
            const THostEntry& host = Host("vx" + std::string(name));
            routine = host.Call;
            kinds = host.Kinds;
        }
        // The same parameter kinds are used whichever way the name is registered; only the flag
        // decides between function and procedure.
        if (function)
            FRuntime.RegisterFunc(name, std::move(routine), ParameterKinds(kinds));
        else
            FRuntime.RegisterProc(name, std::move(routine), ParameterKinds(kinds));
    }

private:
    // Looks up a host row by its exact name.
    const THostEntry& Host(const std::string& name) const {
        const auto found = FHost.find(name);
        // The list of host functions and the names above are made together.
        if (found == FHost.end()) throw std::logic_error("no host function " + name + " for a macro entry");
        return *found->second;
    }

    TScriptRuntime& FRuntime;
    // The values point into the static kHostEntries, so they stay valid for the program's life.
    std::unordered_map<std::string, const THostEntry*> FHost;
    std::unordered_map<std::string, const TMacroSpecialEntry*> FSpecial;
};

} // namespace

namespace MacroBindings {

// Built on the first call by copying the three arrays into strings. The order matches the
// registration order in RegisterDrawingEntries.
const TEntryNames& EntryNames() {
    static const TEntryNames names{{std::begin(kProperties), std::end(kProperties)},
                                   {std::begin(kProcedures), std::end(kProcedures)},
                                   {std::begin(kFunctions), std::end(kFunctions)}};
    return names;
}

// Registers properties first, then procedures, then functions, and stops at the first name that
// has no host row.
void RegisterDrawingEntries(TScriptRuntime& runtime) {
    TDrawingRegistration registration(runtime);
    for (const char* name : kProperties) registration.Property(name);
    for (const char* name : kProcedures) registration.Entry(name, false);
    for (const char* name : kFunctions) registration.Entry(name, true);
}

} // namespace MacroBindings
