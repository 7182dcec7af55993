// The control's properties: vxGetProp… reads one, vxSetProp… writes it
// through the control's own setter, so that repaints, state channels and the
// modified flag follow as for any other caller.
#include "document/Vexal.h"
#include "plugins/PluginHost.h"

#include <cstdint>

using namespace PluginHost;

namespace {

// An ordinal from a plug-in stored through `store` when it names one of the
// `count` values of E; any other value changes nothing.
template <class E, class F> void VxPropsSetEnum(int32_t value, int count, F&& store) {
    // The range check runs before Run, so a refused ordinal never reaches the control. With count
    // 3, for example, 0, 1 and 2 are stored, while -1 or 3 return at once and the property keeps
    // its old value.
    if (value < 0 || value >= count) return;
    // The cast to E happens only after the check, so store only ever receives one of the first
    // count enumerators.
    Run([&](TVexal& c) { store(c, static_cast<E>(value)); });
}

// Getters hand out the enumerator's plain integer value, which is the same number the matching
// setter takes. A value read can therefore be written back unchanged.
template <class E> int32_t VxPropsOrdinal(E value) { return static_cast<int32_t>(value); }

// The enumerations without a count of their own in the model.
constexpr int kVxPropsPenStyles = static_cast<int>(TPenStyle::psInsideFrame) + 1;
// Each count here is the named enumerator's value plus one. It stays right only while that
// enumerator is the last one and the values run from 0 without gaps. A value added after it in the
// model is refused by its setter until the matching line here changes.
constexpr int kVxPropsBrushStyles = static_cast<int>(TBrushStyle::bsDiagCross) + 1;
constexpr int kVxPropsPopStyles = static_cast<int>(TPopStyle::psNone) + 1;
// The map rescale setter accepts the ordinals from 0 through rsAskUser.
constexpr int kVxPropsMapRescales = static_cast<int>(TMapRescale::rsAskUser) + 1;
constexpr int kVxPropsRulerModes = static_cast<int>(TRulerMode::rmWorld) + 1;

} // namespace

extern "C" {

// --- the control's tools, files and command parameters ---

unsigned char vxGetPropMouseCommands(void) {
    // AsBool narrows the control's answer to the unsigned char that the C side reads.
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.MouseCommands()); });
}
void vxSetPropMouseCommands(int value) {
    // Any nonzero int switches mouse commands on, not only 1.
    Run([&](TVexal& c) { c.SetMouseCommands(value != 0); });
}

int32_t vxGetPropPopStyle(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return VxPropsOrdinal(c.PopStyle()); });
}
void vxSetPropPopStyle(int32_t value) {
    // Ordinals from 0 through psNone are accepted. Anything else leaves the pop style as it was.
    VxPropsSetEnum<TPopStyle>(value, kVxPropsPopStyles, [](TVexal& c, TPopStyle v) { c.SetPopStyle(v); });
}

const char *vxGetPropActiveFile(void) {
    // Each text getter in this file owns a static slot like this one, and the pointer it returns
    // refers to that slot. A second call of the same getter replaces the text that an earlier
    // caller may still hold.
    static std::string slot;
    return Guard<const char*>(nullptr, [](TVexal& c) { return Keep(slot, c.ActiveFile()); });
}
void vxSetPropActiveFile(const char *value) {
    Run([&](TVexal& c) { c.SetActiveFile(FromUtf8(value)); });
}

// CurrentColor is read and written as a member directly, so this pair calls none of the control's
// setter methods, unlike the properties further down.
int32_t vxGetPropCurrentColor(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.CurrentColor; });
}
void vxSetPropCurrentColor(int32_t value) {
    Run([&](TVexal& c) { c.CurrentColor = value; });
}

int32_t vxGetPropCurrentStyle(void) {
    // The stored option index comes back widened to int32_t.
    return Guard<int32_t>(0, [](TVexal& c) { return static_cast<int32_t>(c.CurrentStyle); });
}
void vxSetPropCurrentStyle(int32_t value) {
    // An option index is a byte: other values are refused rather than cut.
    if (value < 0 || value > 255) return;
    Run([&](TVexal& c) { c.CurrentStyle = static_cast<std::uint8_t>(value); });
}

const char *vxGetPropCurrentString(void) {
    static std::string slot;
    return Guard<const char*>(nullptr, [](TVexal& c) { return Keep(slot, c.CurrentString); });
}
void vxSetPropCurrentString(const char *value) {
    // The assignment is a direct member write, as with CurrentColor. FromUtf8 converts the
    // plug-in's UTF-8 bytes into the control's string type first.
    Run([&](TVexal& c) { c.CurrentString = FromUtf8(value); });
}

unsigned char vxGetPropCurrentFlag(void) {
    // The setter below stores only 1 or 0, but the read compares against 0. Any other stored value
    // therefore also reads as set.
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.CurrentFlag != 0); });
}
void vxSetPropCurrentFlag(int value) {
    // Every nonzero input becomes 1. After vxSetPropCurrentFlag(5), for example, the field holds 1
    // and the getter returns true.
    Run([&](TVexal& c) { c.CurrentFlag = value != 0 ? 1 : 0; });
}

double vxGetPropCurrentValue(void) {
    return Guard<double>(0, [](TVexal& c) { return c.CurrentValue; });
}
void vxSetPropCurrentValue(double value) {
    Run([&](TVexal& c) { c.CurrentValue = value; });
}

const char *vxGetPropCurrentFileName(void) {
    static std::string slot;
    // The slot pattern is the same as in vxGetPropActiveFile, but the text comes from the
    // CurrentFileName member rather than a control method.
    return Guard<const char*>(nullptr, [](TVexal& c) { return Keep(slot, c.CurrentFileName); });
}
void vxSetPropCurrentFileName(const char *value) {
    Run([&](TVexal& c) { c.CurrentFileName = FromUtf8(value); });
}

// The tool index and tool info have getters only; no setter for either is exported in this file.
int32_t vxGetPropToolIdx(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.ToolIdx(); });
}

const char *vxGetPropToolInfo(void) {
    static std::string slot;
    return Guard<const char*>(nullptr, [](TVexal& c) { return Keep(slot, c.ToolInfo()); });
}

unsigned char vxGetPropLocked(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.Locked()); });
}
// Any nonzero value locks, and the change goes through SetLocked rather than a direct member
// write.
void vxSetPropLocked(int value) {
    Run([&](TVexal& c) { c.SetLocked(value != 0); });
}

unsigned char vxGetPropUpdated(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.Updated()); });
}
// Any nonzero value is passed to SetUpdated as true.
void vxSetPropUpdated(int value) {
    Run([&](TVexal& c) { c.SetUpdated(value != 0); });
}

const char *vxGetPropCustomPopItems(void) {
    static std::string slot;
    // The custom pop items are a member read and written directly, like CurrentString, so setting
    // them runs no control method.
    return Guard<const char*>(nullptr, [](TVexal& c) { return Keep(slot, c.CustomPopItems); });
}
void vxSetPropCustomPopItems(const char *value) {
    Run([&](TVexal& c) { c.CustomPopItems = FromUtf8(value); });
}

// --- the document: defaults of new figures (with a selection the setters
// change the selected figures instead), counts, scale, undo ---

int32_t vxGetPropActiveLayer(void) {
    // The active layer travels as a plain number. Unlike the enumerated properties, its range is
    // not checked here, so whatever limits apply are left to SetActiveLayer.
    return Guard<int32_t>(0, [](TVexal& c) { return c.ActiveLayer(); });
}
void vxSetPropActiveLayer(int32_t value) {
    Run([&](TVexal& c) { c.SetActiveLayer(value); });
}

int32_t vxGetPropDefaultPenColor(void) {
    // Colours travel as raw int32_t values in both directions; this file neither splits nor checks
    // them.
    return Guard<int32_t>(0, [](TVexal& c) { return c.DefaultPenColor(); });
}
void vxSetPropDefaultPenColor(int32_t value) {
    Run([&](TVexal& c) { c.SetDefaultPenColor(value); });
}

int32_t vxGetPropDefaultBrushColor(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.DefaultBrushColor(); });
}
void vxSetPropDefaultBrushColor(int32_t value) {
    Run([&](TVexal& c) { c.SetDefaultBrushColor(value); });
}

int32_t vxGetPropDefaultPenWidth(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.DefaultPenWidth(); });
}
void vxSetPropDefaultPenWidth(int32_t value) {
    // The pen width is passed on as given. Limits, if any, belong to SetDefaultPenWidth.
    Run([&](TVexal& c) { c.SetDefaultPenWidth(value); });
}

int32_t vxGetPropDefaultPenStyle(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return VxPropsOrdinal(c.DefaultPenStyle()); });
}
void vxSetPropDefaultPenStyle(int32_t value) {
    // Accepted ordinals run from 0 through psInsideFrame, through kVxPropsPenStyles.
    VxPropsSetEnum<TPenStyle>(value, kVxPropsPenStyles, [](TVexal& c, TPenStyle v) { c.SetDefaultPenStyle(v); });
}

int32_t vxGetPropDefaultBrushStyle(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return VxPropsOrdinal(c.DefaultBrushStyle()); });
}
void vxSetPropDefaultBrushStyle(int32_t value) {
    // Accepted ordinals run from 0 through bsDiagCross, through kVxPropsBrushStyles.
    VxPropsSetEnum<TBrushStyle>(value, kVxPropsBrushStyles,
                                [](TVexal& c, TBrushStyle v) { c.SetDefaultBrushStyle(v); });
}

int32_t vxGetPropDefaultRowStyle(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return VxPropsOrdinal(c.DefaultRowStyle()); });
}
void vxSetPropDefaultRowStyle(int32_t value) {
    // EnumCount<TRowStyle>() supplies the bound here, as it does for every enumeration below that
    // has a count in the model.
    VxPropsSetEnum<TRowStyle>(value, EnumCount<TRowStyle>(), [](TVexal& c, TRowStyle v) { c.SetDefaultRowStyle(v); });
}

int32_t vxGetPropDefaultArcStyle(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return VxPropsOrdinal(c.DefaultArcStyle()); });
}
void vxSetPropDefaultArcStyle(int32_t value) {
    VxPropsSetEnum<TArcStyle>(value, EnumCount<TArcStyle>(), [](TVexal& c, TArcStyle v) { c.SetDefaultArcStyle(v); });
}

double vxGetPropDefaultTextHeight(void) {
    return Guard<double>(0, [](TVexal& c) { return c.DefaultTextHeight(); });
}
void vxSetPropDefaultTextHeight(double value) {
    // Text height and ratio are doubles handed to the control's setters without a check in this
    // file.
    Run([&](TVexal& c) { c.SetDefaultTextHeight(value); });
}

double vxGetPropDefaultTextRatio(void) {
    return Guard<double>(0, [](TVexal& c) { return c.DefaultTextRatio(); });
}
void vxSetPropDefaultTextRatio(double value) {
    Run([&](TVexal& c) { c.SetDefaultTextRatio(value); });
}

unsigned char vxGetPropDefaultPLineClosed(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.DefaultPLineClosed()); });
}
void vxSetPropDefaultPLineClosed(int value) {
    Run([&](TVexal& c) { c.SetDefaultPLineClosed(value != 0); });
}

int32_t vxGetPropLayerCount(void) {
    // Layer, figure and selected counts have getters only.
    return Guard<int32_t>(0, [](TVexal& c) { return c.LayerCount(); });
}

int32_t vxGetPropFigureCount(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.FigureCount(); });
}

// This is the only getter in this file that calls a document method before reading, so it can do
// work rather than just report a stored value.
int32_t vxGetPropSelectedCount(void) {
    return Guard<int32_t>(0, [](TVexal& c) {
        // The list may lag behind the figures while painting was held back.
        c.EnsureSelectionCurrent();
        return c.SelectedCount();
    });
}

int32_t vxGetPropMapScale(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.MapScale(); });
}
void vxSetPropMapScale(int32_t value) {
    // The map scale is a whole number passed through unchanged in both directions.
    Run([&](TVexal& c) { c.SetMapScale(value); });
}

int32_t vxGetPropRescaleToMap(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return VxPropsOrdinal(c.RescaleToMap()); });
}
void vxSetPropRescaleToMap(int32_t value) {
    // rsAskUser bounds the accepted ordinals; values from 0 through rsAskUser reach
    // SetRescaleToMap.
    VxPropsSetEnum<TMapRescale>(value, kVxPropsMapRescales,
                                [](TVexal& c, TMapRescale v) { c.SetRescaleToMap(v); });
}

unsigned char vxGetPropAutoSelect(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.AutoSelect()); });
}
void vxSetPropAutoSelect(int value) {
    Run([&](TVexal& c) { c.SetAutoSelect(value != 0); });
}

unsigned char vxGetPropKeyCommands(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.KeyCommands()); });
}
void vxSetPropKeyCommands(int value) {
    Run([&](TVexal& c) { c.SetKeyCommands(value != 0); });
}

unsigned char vxGetPropRecordUndo(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.RecordUndo()); });
}
void vxSetPropRecordUndo(int value) {
    // Any nonzero value turns undo recording on, through SetRecordUndo.
    Run([&](TVexal& c) { c.SetRecordUndo(value != 0); });
}

unsigned char vxGetPropSaveWithPreview(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.SaveWithPreview()); });
}
void vxSetPropSaveWithPreview(int value) {
    Run([&](TVexal& c) { c.SetSaveWithPreview(value != 0); });
}

int32_t vxGetPropUndoCount(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.UndoCount(); });
}
void vxSetPropUndoCount(int32_t value) {
    // A negative number of steps would throw away every step recorded next.
    if (value < 0) return;
    // Zero passes the check and reaches SetUndoCount; only negative values are stopped here.
    Run([&](TVexal& c) { c.SetUndoCount(value); });
}

const char *vxGetPropDefaultPictureFolder(void) {
    static std::string slot;
    // The folder text is kept in this getter's own static slot, apart from every other text
    // property.
    return Guard<const char*>(nullptr, [](TVexal& c) { return Keep(slot, c.DefaultPictureFolder()); });
}
void vxSetPropDefaultPictureFolder(const char *value) {
    Run([&](TVexal& c) { c.SetDefaultPictureFolder(FromUtf8(value)); });
}

int32_t vxGetPropRulerMode(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return VxPropsOrdinal(c.RulerMode()); });
}
void vxSetPropRulerMode(int32_t value) {
    // Ruler modes from 0 through rmWorld are accepted, through kVxPropsRulerModes.
    VxPropsSetEnum<TRulerMode>(value, kVxPropsRulerModes, [](TVexal& c, TRulerMode v) { c.SetRulerMode(v); });
}

// --- the surface: zoom, page, grid, guides, rulers ---

int32_t vxGetPropZoomScale(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.ZoomScale(); });
}
void vxSetPropZoomScale(int32_t value) {
    // The zoom scale travels as a whole number. Any bounds on it are left to SetZoomScale.
    Run([&](TVexal& c) { c.SetZoomScale(value); });
}

unsigned char vxGetPropGuidesVisible(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.GuidesVisible()); });
}
void vxSetPropGuidesVisible(int value) {
    // Each of the surface flags below takes any nonzero int as true and returns the control's
    // answer through AsBool.
    Run([&](TVexal& c) { c.SetGuidesVisible(value != 0); });
}

unsigned char vxGetPropGrids(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.Grids()); });
}
void vxSetPropGrids(int value) {
    Run([&](TVexal& c) { c.SetGrids(value != 0); });
}

unsigned char vxGetPropDrawShadow(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.DrawShadow()); });
}
void vxSetPropDrawShadow(int value) {
    Run([&](TVexal& c) { c.SetDrawShadow(value != 0); });
}

unsigned char vxGetPropCenterGuide(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.CenterGuide()); });
}
void vxSetPropCenterGuide(int value) {
    Run([&](TVexal& c) { c.SetCenterGuide(value != 0); });
}

unsigned char vxGetPropSnapToGuides(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.SnapToGuides()); });
}
void vxSetPropSnapToGuides(int value) {
    Run([&](TVexal& c) { c.SetSnapToGuides(value != 0); });
}

unsigned char vxGetPropSnapToNearPoint(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.SnapToNearPointEnabled()); });
}
void vxSetPropSnapToNearPoint(int value) {
    Run([&](TVexal& c) { c.SetSnapToNearPoint(value != 0); });
}

unsigned char vxGetPropSnapToGrids(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.SnapToGrids()); });
}
void vxSetPropSnapToGrids(int value) {
    Run([&](TVexal& c) { c.SetSnapToGrids(value != 0); });
}

unsigned char vxGetPropScrollBars(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.ScrollBars()); });
}
void vxSetPropScrollBars(int value) {
    Run([&](TVexal& c) { c.SetScrollBars(value != 0); });
}

unsigned char vxGetPropRulerVisible(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.RulerVisible()); });
}
void vxSetPropRulerVisible(int value) {
    Run([&](TVexal& c) { c.SetRulerVisible(value != 0); });
}

int32_t vxGetPropBackGround(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.BackGround(); });
}
void vxSetPropBackGround(int32_t value) {
    // The background, page, grid and guide colours pass through as raw int32_t values, like the
    // default colours above.
    Run([&](TVexal& c) { c.SetBackGround(value); });
}

int32_t vxGetPropPageColor(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.PageColor(); });
}
void vxSetPropPageColor(int32_t value) {
    Run([&](TVexal& c) { c.SetPageColor(value); });
}

int32_t vxGetPropGridColor(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.GridColor(); });
}
void vxSetPropGridColor(int32_t value) {
    Run([&](TVexal& c) { c.SetGridColor(value); });
}

int32_t vxGetPropGuideColor(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return c.GuideColor(); });
}
void vxSetPropGuideColor(int32_t value) {
    Run([&](TVexal& c) { c.SetGuideColor(value); });
}

double vxGetPropGridStep(void) {
    return Guard<double>(0, [](TVexal& c) { return c.GridStep(); });
}
void vxSetPropGridStep(double value) {
    // The grid step is a double passed on without a check here; limits, if any, belong to
    // SetGridStep.
    Run([&](TVexal& c) { c.SetGridStep(value); });
}

double vxGetPropWorkHeight(void) {
    return Guard<double>(0, [](TVexal& c) { return c.WorkHeight(); });
}
void vxSetPropWorkHeight(double value) {
    // The work height and width are handed to the control's setters as given.
    Run([&](TVexal& c) { c.SetWorkHeight(value); });
}

double vxGetPropWorkWidth(void) {
    return Guard<double>(0, [](TVexal& c) { return c.WorkWidth(); });
}
void vxSetPropWorkWidth(double value) {
    Run([&](TVexal& c) { c.SetWorkWidth(value); });
}

int32_t vxGetPropPageLayout(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return VxPropsOrdinal(c.PageLayout()); });
}
void vxSetPropPageLayout(int32_t value) {
    // Page layout, page orientation, guide trace, ruler system, both zero corners and grid type
    // all bound their ordinals with the model's EnumCount. Each of their setters therefore refuses
    // anything past the model's last value.
    VxPropsSetEnum<TPageLayout>(value, EnumCount<TPageLayout>(),
                                [](TVexal& c, TPageLayout v) { c.SetPageLayout(v); });
}

int32_t vxGetPropPageOrient(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return VxPropsOrdinal(c.PageOrient()); });
}
void vxSetPropPageOrient(int32_t value) {
    VxPropsSetEnum<TPageOrient>(value, EnumCount<TPageOrient>(),
                                [](TVexal& c, TPageOrient v) { c.SetPageOrient(v); });
}

int32_t vxGetPropGuideTrace(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return VxPropsOrdinal(c.GuideTrace()); });
}
void vxSetPropGuideTrace(int32_t value) {
    VxPropsSetEnum<TGuideTraces>(value, EnumCount<TGuideTraces>(),
                                 [](TVexal& c, TGuideTraces v) { c.SetGuideTrace(v); });
}

int32_t vxGetPropRulerSystem(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return VxPropsOrdinal(c.RulerSystem()); });
}
void vxSetPropRulerSystem(int32_t value) {
    VxPropsSetEnum<TRulerSystem>(value, EnumCount<TRulerSystem>(),
                                 [](TVexal& c, TRulerSystem v) { c.SetRulerSystem(v); });
}

int32_t vxGetPropVerticalZero(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return VxPropsOrdinal(c.VerticalZero()); });
}
void vxSetPropVerticalZero(int32_t value) {
    // TVertZero is the same enumeration that BlockFileAsMetafile compares with a block's FVertZero
    // to decide whether Y is flipped.
    VxPropsSetEnum<TVertZero>(value, EnumCount<TVertZero>(), [](TVexal& c, TVertZero v) { c.SetVerticalZero(v); });
}

int32_t vxGetPropHorizontalZero(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return VxPropsOrdinal(c.HorizontalZero()); });
}
void vxSetPropHorizontalZero(int32_t value) {
    VxPropsSetEnum<THorzZero>(value, EnumCount<THorzZero>(),
                              [](TVexal& c, THorzZero v) { c.SetHorizontalZero(v); });
}

int32_t vxGetPropGridType(void) {
    return Guard<int32_t>(0, [](TVexal& c) { return VxPropsOrdinal(c.GridType()); });
}
void vxSetPropGridType(int32_t value) {
    // Grid types outside 0 to EnumCount<TGridType>() - 1 leave the grid type unchanged.
    VxPropsSetEnum<TGridType>(value, EnumCount<TGridType>(), [](TVexal& c, TGridType v) { c.SetGridType(v); });
}

} // extern "C"
