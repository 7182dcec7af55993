/* keldra_plugin.h: the functions KELDRA offers its plug-ins.
 *
 * Made from the program's table of exports (src/plugins/VxExports.txt); a
 * test keeps this copy and the table the same.
 *
 * A plug-in is a shared object (*.pce or *.so) in the plug-ins folder. It
 * may export, with C linkage:
 *   void Init(void *host);            the program's handle (dlopen(NULL)):
 *                                     find the functions below with dlsym,
 *                                     or link against their names directly
 *   void GetName(char **text);        also GetDesc, GetCompany, GetDate,
 *                                     GetVersion, GetLicence: store a pointer
 *                                     to a zero-terminated UTF-8 text that
 *                                     stays valid until the plug-in is
 *                                     unloaded (the host copies at most 64 KiB)
 *   const char *GetVerbs(void);       the verbs, one per line
 *   void DoVerb(int index);           runs verb index (from 0)
 *
 * Calling contract (Linux x86-64): plain C calls of the platform's C ABI.
 * int32_t for integers, colours and enumerations; Bool arguments are int
 * (non-zero is true), Bool results unsigned char 0 or 1; texts are UTF-8,
 * results are the host's copies, valid until the value changes or the next
 * call of the same function. Figure and layer handles are pointer-sized and
 * checked by the host against its live objects: a null, stale or foreign
 * handle, an unbound control, a wrong class or an index out of range gives
 * the empty result (0, "", false, null) and changes nothing. Call only on
 * the program's main thread, from DoVerb or the plug-in's own windows.
 * Points are in millimetres of the page (world coordinates).
 */
#ifndef KELDRA_PLUGIN_H
#define KELDRA_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef VXAPI
#define VXAPI
#endif

typedef void *VXFIGURE;
typedef void *VXLAYER;
typedef struct VXPOINT { double X, Y, Z; } VXPOINT;
typedef struct VXPOINT2 { double X, Y; } VXPOINT2;
typedef struct VXIPOINT { int32_t X, Y; } VXIPOINT;
typedef struct VXRECT { double Left, Top, Right, Bottom; } VXRECT;

/* The event callbacks (vxSetEvent…): called by the host with the bound
   control set; a callback returning int answers 0 to refuse. */
typedef void (*VXEventCustomCommand)(const char *name);
typedef void (*VXEventPopMenuClicked)(int32_t index);
typedef void (*VXEventFileNameChange)(const char *fileName);
typedef void (*VXEventStatusMessages)(const char *s1, const char *s2, const char *s3, const char *s4);
typedef void (*VXEventSelectionChange)(void);
typedef void (*VXEventObjectInserted)(void *figure, int32_t reason);
typedef void (*VXEventFigureMoved)(void *figure);
typedef void (*VXEventFigureModify)(void *figure);
typedef void (*VXEventFigureSelect)(void *figure);
typedef int (*VXEventBeforeDelete)(void *figure);
typedef void (*VXEventAfterDelete)(void);
typedef void (*VXEventBeforeUndo)(void);
typedef void (*VXEventAfterUndo)(void);
typedef void (*VXEventSurfacePaint)(void);
typedef void (*VXEventMapScaleChanged)(int32_t mapScale);
typedef void (*VXEventScaleChanged)(int32_t zoomScale);
typedef void (*VXEventCursorChange)(int32_t cursor);
typedef void (*VXEventSurfaceMove)(int32_t shift, double x, double y);
typedef void (*VXEventSurfaceMouseDown)(int32_t button, int32_t shift, double x, double y);
typedef void (*VXEventSurfaceMouseUp)(int32_t button, int32_t shift, double x, double y);
typedef void (*VXEventSurfaceLeave)(void);
typedef void (*VXEventSurfaceClick)(void);
typedef void (*VXEventSurfaceDblClick)(void);
typedef void (*VXEventSurfaceDragDrop)(int32_t sourceKind, double x, double y);
typedef int (*VXEventSurfaceDragOver)(int32_t sourceKind, double x, double y, int32_t state);
typedef int (*VXEventUserDraw)(void *figure);
typedef int (*VXEventUserHitTest)(void *figure, double x, double y);
typedef void (*VXEventGUIEvent)(int32_t eventId, int32_t numVal, const char *strVal, double dblVal, int enabled);
typedef void (*VXEventBeforeClear)(void);
typedef void (*VXEventBeforePaint)(void);

#define VX_FUNCTION_COUNT 463

/* binds the drawing control all functions act on; returns it */
VXAPI void *vxSetControlForPlugins(void *control);
/* reads: the built-in mouse tools are active */
VXAPI unsigned char vxGetPropMouseCommands(void);
/* writes: the built-in mouse tools are active */
VXAPI void vxSetPropMouseCommands(int value);
/* reads: the pop-up menu style (0 standard, 1 custom items only) */
VXAPI int32_t vxGetPropPopStyle(void);
/* writes: the pop-up menu style (0 standard, 1 custom items only) */
VXAPI void vxSetPropPopStyle(int32_t value);
/* reads: the drawing's file name */
VXAPI const char *vxGetPropActiveFile(void);
/* writes: the drawing's file name */
VXAPI void vxSetPropActiveFile(const char *value);
/* reads: colour parameter of the numbered commands */
VXAPI int32_t vxGetPropCurrentColor(void);
/* writes: colour parameter of the numbered commands */
VXAPI void vxSetPropCurrentColor(int32_t value);
/* reads: option parameter (0..255) of the numbered commands */
VXAPI int32_t vxGetPropCurrentStyle(void);
/* writes: option parameter (0..255) of the numbered commands */
VXAPI void vxSetPropCurrentStyle(int32_t value);
/* reads: text parameter of the numbered commands */
VXAPI const char *vxGetPropCurrentString(void);
/* writes: text parameter of the numbered commands */
VXAPI void vxSetPropCurrentString(const char *value);
/* reads: toggle parameter of the numbered commands */
VXAPI unsigned char vxGetPropCurrentFlag(void);
/* writes: toggle parameter of the numbered commands */
VXAPI void vxSetPropCurrentFlag(int value);
/* reads: number parameter of the numbered commands */
VXAPI double vxGetPropCurrentValue(void);
/* writes: number parameter of the numbered commands */
VXAPI void vxSetPropCurrentValue(double value);
/* reads: file parameter of the numbered commands */
VXAPI const char *vxGetPropCurrentFileName(void);
/* writes: file parameter of the numbered commands */
VXAPI void vxSetPropCurrentFileName(const char *value);
/* reads: the layer new figures go to */
VXAPI int32_t vxGetPropActiveLayer(void);
/* writes: the layer new figures go to */
VXAPI void vxSetPropActiveLayer(int32_t value);
/* reads: pen colour of new figures */
VXAPI int32_t vxGetPropDefaultPenColor(void);
/* writes: pen colour of new figures */
VXAPI void vxSetPropDefaultPenColor(int32_t value);
/* reads: fill colour of new figures */
VXAPI int32_t vxGetPropDefaultBrushColor(void);
/* writes: fill colour of new figures */
VXAPI void vxSetPropDefaultBrushColor(int32_t value);
/* reads: pen width of new figures */
VXAPI int32_t vxGetPropDefaultPenWidth(void);
/* writes: pen width of new figures */
VXAPI void vxSetPropDefaultPenWidth(int32_t value);
/* reads: pen style of new figures */
VXAPI int32_t vxGetPropDefaultPenStyle(void);
/* writes: pen style of new figures */
VXAPI void vxSetPropDefaultPenStyle(int32_t value);
/* reads: fill pattern of new figures */
VXAPI int32_t vxGetPropDefaultBrushStyle(void);
/* writes: fill pattern of new figures */
VXAPI void vxSetPropDefaultBrushStyle(int32_t value);
/* reads: line ends of new figures */
VXAPI int32_t vxGetPropDefaultRowStyle(void);
/* writes: line ends of new figures */
VXAPI void vxSetPropDefaultRowStyle(int32_t value);
/* reads: arc style of new arcs */
VXAPI int32_t vxGetPropDefaultArcStyle(void);
/* writes: arc style of new arcs */
VXAPI void vxSetPropDefaultArcStyle(int32_t value);
/* reads: text height of new texts */
VXAPI double vxGetPropDefaultTextHeight(void);
/* writes: text height of new texts */
VXAPI void vxSetPropDefaultTextHeight(double value);
/* reads: width ratio of new texts */
VXAPI double vxGetPropDefaultTextRatio(void);
/* writes: width ratio of new texts */
VXAPI void vxSetPropDefaultTextRatio(double value);
/* reads: new polylines are closed */
VXAPI unsigned char vxGetPropDefaultPLineClosed(void);
/* writes: new polylines are closed */
VXAPI void vxSetPropDefaultPLineClosed(int value);
/* reads: number of layers */
VXAPI int32_t vxGetPropLayerCount(void);
/* reads: number of figures */
VXAPI int32_t vxGetPropFigureCount(void);
/* reads: number of selected figures */
VXAPI int32_t vxGetPropSelectedCount(void);
/* reads: the drawing's scale 1:MapScale */
VXAPI int32_t vxGetPropMapScale(void);
/* writes: the drawing's scale 1:MapScale */
VXAPI void vxSetPropMapScale(int32_t value);
/* reads: what happens to figures when the scale changes */
VXAPI int32_t vxGetPropRescaleToMap(void);
/* writes: what happens to figures when the scale changes */
VXAPI void vxSetPropRescaleToMap(int32_t value);
/* reads: new figures are selected */
VXAPI unsigned char vxGetPropAutoSelect(void);
/* writes: new figures are selected */
VXAPI void vxSetPropAutoSelect(int value);
/* reads: the key table is active */
VXAPI unsigned char vxGetPropKeyCommands(void);
/* writes: the key table is active */
VXAPI void vxSetPropKeyCommands(int value);
/* reads: undo steps are recorded */
VXAPI unsigned char vxGetPropRecordUndo(void);
/* writes: undo steps are recorded */
VXAPI void vxSetPropRecordUndo(int value);
/* reads: saved drawings carry a preview */
VXAPI unsigned char vxGetPropSaveWithPreview(void);
/* writes: saved drawings carry a preview */
VXAPI void vxSetPropSaveWithPreview(int value);
/* reads: maximum number of undo steps */
VXAPI int32_t vxGetPropUndoCount(void);
/* writes: maximum number of undo steps */
VXAPI void vxSetPropUndoCount(int32_t value);
/* reads: folder the picture dialog starts in */
VXAPI const char *vxGetPropDefaultPictureFolder(void);
/* writes: folder the picture dialog starts in */
VXAPI void vxSetPropDefaultPictureFolder(const char *value);
/* reads: page or world rulers */
VXAPI int32_t vxGetPropRulerMode(void);
/* writes: page or world rulers */
VXAPI void vxSetPropRulerMode(int32_t value);
/* reads: the current tool kind */
VXAPI int32_t vxGetPropToolIdx(void);
/* reads: the current tool's class name */
VXAPI const char *vxGetPropToolInfo(void);
/* reads: zoom in percent */
VXAPI int32_t vxGetPropZoomScale(void);
/* writes: zoom in percent */
VXAPI void vxSetPropZoomScale(int32_t value);
/* reads: guide lines shown */
VXAPI unsigned char vxGetPropGuidesVisible(void);
/* writes: guide lines shown */
VXAPI void vxSetPropGuidesVisible(int value);
/* reads: grid shown */
VXAPI unsigned char vxGetPropGrids(void);
/* writes: grid shown */
VXAPI void vxSetPropGrids(int value);
/* reads: page shadow drawn */
VXAPI unsigned char vxGetPropDrawShadow(void);
/* writes: page shadow drawn */
VXAPI void vxSetPropDrawShadow(int value);
/* reads: centre cross shown */
VXAPI unsigned char vxGetPropCenterGuide(void);
/* writes: centre cross shown */
VXAPI void vxSetPropCenterGuide(int value);
/* reads: points snap to guide lines */
VXAPI unsigned char vxGetPropSnapToGuides(void);
/* writes: points snap to guide lines */
VXAPI void vxSetPropSnapToGuides(int value);
/* reads: points snap to near control points */
VXAPI unsigned char vxGetPropSnapToNearPoint(void);
/* writes: points snap to near control points */
VXAPI void vxSetPropSnapToNearPoint(int value);
/* reads: points snap to the grid */
VXAPI unsigned char vxGetPropSnapToGrids(void);
/* writes: points snap to the grid */
VXAPI void vxSetPropSnapToGrids(int value);
/* reads: scroll bars shown */
VXAPI unsigned char vxGetPropScrollBars(void);
/* writes: scroll bars shown */
VXAPI void vxSetPropScrollBars(int value);
/* reads: rulers shown */
VXAPI unsigned char vxGetPropRulerVisible(void);
/* writes: rulers shown */
VXAPI void vxSetPropRulerVisible(int value);
/* reads: colour around the page */
VXAPI int32_t vxGetPropBackGround(void);
/* writes: colour around the page */
VXAPI void vxSetPropBackGround(int32_t value);
/* reads: colour of the page */
VXAPI int32_t vxGetPropPageColor(void);
/* writes: colour of the page */
VXAPI void vxSetPropPageColor(int32_t value);
/* reads: colour of the grid */
VXAPI int32_t vxGetPropGridColor(void);
/* writes: colour of the grid */
VXAPI void vxSetPropGridColor(int32_t value);
/* reads: colour of guide lines */
VXAPI int32_t vxGetPropGuideColor(void);
/* writes: colour of guide lines */
VXAPI void vxSetPropGuideColor(int32_t value);
/* reads: grid step in mm */
VXAPI double vxGetPropGridStep(void);
/* writes: grid step in mm */
VXAPI void vxSetPropGridStep(double value);
/* reads: page height in mm */
VXAPI double vxGetPropWorkHeight(void);
/* writes: page height in mm */
VXAPI void vxSetPropWorkHeight(double value);
/* reads: page width in mm */
VXAPI double vxGetPropWorkWidth(void);
/* writes: page width in mm */
VXAPI void vxSetPropWorkWidth(double value);
/* reads: paper format */
VXAPI int32_t vxGetPropPageLayout(void);
/* writes: paper format */
VXAPI void vxSetPropPageLayout(int32_t value);
/* reads: paper orientation */
VXAPI int32_t vxGetPropPageOrient(void);
/* writes: paper orientation */
VXAPI void vxSetPropPageOrient(int32_t value);
/* reads: angle of the guide trace */
VXAPI int32_t vxGetPropGuideTrace(void);
/* writes: angle of the guide trace */
VXAPI void vxSetPropGuideTrace(int32_t value);
/* reads: metric or inch rulers */
VXAPI int32_t vxGetPropRulerSystem(void);
/* writes: metric or inch rulers */
VXAPI void vxSetPropRulerSystem(int32_t value);
/* reads: where y is 0 (top or bottom) */
VXAPI int32_t vxGetPropVerticalZero(void);
/* writes: where y is 0 (top or bottom) */
VXAPI void vxSetPropVerticalZero(int32_t value);
/* reads: where x is 0 (left or right) */
VXAPI int32_t vxGetPropHorizontalZero(void);
/* writes: where x is 0 (left or right) */
VXAPI void vxSetPropHorizontalZero(int32_t value);
/* reads: lines or dots */
VXAPI int32_t vxGetPropGridType(void);
/* writes: lines or dots */
VXAPI void vxSetPropGridType(int32_t value);
/* reads: the control is locked */
VXAPI unsigned char vxGetPropLocked(void);
/* writes: the control is locked */
VXAPI void vxSetPropLocked(int value);
/* reads: the drawing has unsaved changes */
VXAPI unsigned char vxGetPropUpdated(void);
/* writes: the drawing has unsaved changes */
VXAPI void vxSetPropUpdated(int value);
/* reads: comma-separated captions of the custom pop-up items */
VXAPI const char *vxGetPropCustomPopItems(void);
/* writes: comma-separated captions of the custom pop-up items */
VXAPI void vxSetPropCustomPopItems(const char *value);
/* ends the current mouse action */
VXAPI void vxCancelActions(void);
/* hands a named command to the host's custom command event */
VXAPI void vxExecuteCustomCommand(const char *name);
/* runs one line of the command language */
VXAPI void vxExecuteVerbalCommand(const char *line);
/* runs a numbered command with the Current parameters */
VXAPI void vxExecuteTBCommand(int32_t commandId);
/* sets the mouse tool (kind and class name) */
VXAPI void vxSetTool(int32_t toolIdx, const char *toolInfo);
/* asks to save changes before the program ends; false when cancelled */
VXAPI unsigned char vxExitApplication(void);
/* true while the drawing has no file name of its own */
VXAPI unsigned char vxIsUnNamed(void);
/* 290 (0 while no control is bound) */
VXAPI int32_t vxGetVersion(void);
/* 2900 (0 while no control is bound) */
VXAPI int32_t vxGetBuildNumber(void);
/* adds a layer; returns its number */
VXAPI int32_t vxNewLayer(const char *name);
/* deletes the layer of that name */
VXAPI unsigned char vxDeleteLayer(const char *name);
/* deletes the layer of that number */
VXAPI unsigned char vxDeleteLayerWithNbr(int32_t layer);
/* deletes every layer but the base layer */
VXAPI void vxDeleteAllUserLayers(void);
/* shows the layer */
VXAPI void vxShowLayer(int32_t layer);
/* hides the layer */
VXAPI void vxHideLayer(int32_t layer);
/* hides every layer */
VXAPI void vxHideAllLayers(void);
/* shows every layer */
VXAPI void vxShowAllLayers(void);
/* grays the layer */
VXAPI void vxGrayLayer(int32_t layer);
/* grays every layer but this one */
VXAPI void vxExGrayLayer(int32_t layer);
/* hides every layer but this one */
VXAPI void vxExHideLayer(int32_t layer);
/* moves every figure to the base layer */
VXAPI void vxMergeAllLayers(void);
/* moves the figures of visible layers to the base layer */
VXAPI void vxMergeVisibleLayers(void);
/* the layer's name */
VXAPI const char *vxGetLayerName(int32_t layer);
/* the layer's handle; null when out of range */
VXAPI VXLAYER vxGetLayerHandle(int32_t layer);
/* whether the layer is shown */
VXAPI unsigned char vxGetLayerVisible(int32_t layer);
/* whether the layer is grayed */
VXAPI unsigned char vxGetLayerGrayed(int32_t layer);
/* the number of the layer of that name */
VXAPI int32_t vxGetLayerNbr(const char *name);
/* undoes the last step */
VXAPI void vxUnDo(void);
/* redoes the last undone step */
VXAPI void vxReDo(void);
/* empties the undo history */
VXAPI void vxClearUndoList(void);
/* the figure at that z-order index; null out of range */
VXAPI VXFIGURE vxFigureGetHandle(int32_t index);
/* the selected figure of that index; null out of range */
VXAPI VXFIGURE vxGetSelectedHandle(int32_t index);
/* the figure of that name; null when none */
VXAPI VXFIGURE vxFindFigureByName(const char *name);
/* the figure's name */
VXAPI const char *vxFigureGetName(VXFIGURE figure);
/* the figure's class name ("TLine" …) */
VXAPI const char *vxFigureGetClass(VXFIGURE figure);
/* number of control points */
VXAPI int32_t vxFigureGetPointCount(VXFIGURE figure);
/* control point index (from 1) */
VXAPI VXPOINT vxFigureGetPoint(VXFIGURE figure, int32_t index);
/* moves control point index (from 1) */
VXAPI void vxFigureSetPoint(VXFIGURE figure, int32_t index, const VXPOINT *point);
/* control point index in device pixels */
VXAPI VXIPOINT vxFigureGetDCPoint(VXFIGURE figure, int32_t index);
/* the figure's centre */
VXAPI VXPOINT vxFigureGetCenter(VXFIGURE figure);
/* the figure's bounds */
VXAPI VXRECT vxFigureGetRect(VXFIGURE figure);
/* radius of a circle or arc */
VXAPI double vxFigureGetRadius(VXFIGURE figure);
/* texts: font name */
VXAPI const char *vxFigureGetFontName(VXFIGURE figure);
/* texts: font name */
VXAPI void vxFigureSetFontName(VXFIGURE figure, const char *value);
/* texts: bold */
VXAPI unsigned char vxFigureGetFontBold(VXFIGURE figure);
/* texts: bold */
VXAPI void vxFigureSetFontBold(VXFIGURE figure, int value);
/* texts: italic */
VXAPI unsigned char vxFigureGetFontItalic(VXFIGURE figure);
/* texts: italic */
VXAPI void vxFigureSetFontItalic(VXFIGURE figure, int value);
/* texts: underlined */
VXAPI unsigned char vxFigureGetFontUnderline(VXFIGURE figure);
/* texts: underlined */
VXAPI void vxFigureSetFontUnderline(VXFIGURE figure, int value);
/* texts: struck out */
VXAPI unsigned char vxFigureGetFontStrike(VXFIGURE figure);
/* texts: struck out */
VXAPI void vxFigureSetFontStrike(VXFIGURE figure, int value);
/* texts: height */
VXAPI double vxFigureGetFontSize(VXFIGURE figure);
/* texts: height */
VXAPI void vxFigureSetFontSize(VXFIGURE figure, double value);
/* texts: character set */
VXAPI int32_t vxFigureGetFontCharset(VXFIGURE figure);
/* texts: character set */
VXAPI void vxFigureSetFontCharset(VXFIGURE figure, int32_t value);
/* texts: colour */
VXAPI int32_t vxFigureGetFontColor(VXFIGURE figure);
/* texts: colour */
VXAPI void vxFigureSetFontColor(VXFIGURE figure, int32_t value);
/* pen colour */
VXAPI int32_t vxFigureGetPenColor(VXFIGURE figure);
/* pen colour */
VXAPI void vxFigureSetPenColor(VXFIGURE figure, int32_t value);
/* fill colour */
VXAPI int32_t vxFigureGetBrushColor(VXFIGURE figure);
/* fill colour */
VXAPI void vxFigureSetBrushColor(VXFIGURE figure, int32_t value);
/* pen style */
VXAPI int32_t vxFigureGetPenStyle(VXFIGURE figure);
/* pen style */
VXAPI void vxFigureSetPenStyle(VXFIGURE figure, int32_t value);
/* fill pattern */
VXAPI int32_t vxFigureGetBrushStyle(VXFIGURE figure);
/* fill pattern */
VXAPI void vxFigureSetBrushStyle(VXFIGURE figure, int32_t value);
/* line ends */
VXAPI int32_t vxFigureGetRowStyle(VXFIGURE figure);
/* line ends */
VXAPI void vxFigureSetRowStyle(VXFIGURE figure, int32_t value);
/* pen width */
VXAPI int32_t vxFigureGetPenWidth(VXFIGURE figure);
/* pen width */
VXAPI void vxFigureSetPenWidth(VXFIGURE figure, int32_t value);
/* the figure's info text */
VXAPI const char *vxFigureGetInfo(VXFIGURE figure);
/* the figure's info text */
VXAPI void vxFigureSetInfo(VXFIGURE figure, const char *value);
/* the figure's angle */
VXAPI double vxFigureGetAngle(VXFIGURE figure);
/* the figure's angle */
VXAPI void vxFigureSetAngle(VXFIGURE figure, double value);
/* the figure's layer */
VXAPI VXLAYER vxFigureGetLayerHandle(VXFIGURE figure);
/* the figure's layer */
VXAPI void vxFigureSetLayerHandle(VXFIGURE figure, VXLAYER value);
/* the figure's diagonal flag */
VXAPI unsigned char vxFigureGetDiagonal(VXFIGURE figure);
/* the figure's diagonal flag */
VXAPI void vxFigureSetDiagonal(VXFIGURE figure, int value);
/* locked against moving */
VXAPI unsigned char vxFigureGetLockMove(VXFIGURE figure);
/* locked against moving */
VXAPI void vxFigureSetLockMove(VXFIGURE figure, int value);
/* locked against changes */
VXAPI unsigned char vxFigureGetLockModify(VXFIGURE figure);
/* locked against changes */
VXAPI void vxFigureSetLockModify(VXFIGURE figure, int value);
/* whether the figure is selected */
VXAPI unsigned char vxFigureGetSelected(VXFIGURE figure);
/* the figure's device region */
VXAPI void *vxFigureGetRgnHandle(VXFIGURE figure);
/* replaces the figure's device region (ignored: regions are the host's) */
VXAPI void vxFigureSetRgnHandle(VXFIGURE figure, void *region);
/* texts: the text */
VXAPI const char *vxFigureGetText(VXFIGURE figure);
/* texts: the text */
VXAPI void vxFigureSetText(VXFIGURE figure, const char *value);
/* rich texts: the formatted text */
VXAPI const char *vxFigureGetRichText(VXFIGURE figure);
/* rich texts: the formatted text */
VXAPI void vxFigureSetRichText(VXFIGURE figure, const char *value);
/* pictures: the file name */
VXAPI const char *vxFigureGetPictureName(VXFIGURE figure);
/* pictures: transparent */
VXAPI unsigned char vxFigureGetTransparent(VXFIGURE figure);
/* pictures: transparent */
VXAPI void vxFigureSetTransparent(VXFIGURE figure, int value);
/* polylines: closed */
VXAPI unsigned char vxFigureGetClosed(VXFIGURE figure);
/* polylines: closed */
VXAPI void vxFigureSetClosed(VXFIGURE figure, int value);
/* polylines: the segment's kind */
VXAPI int32_t vxFigureGetSegmentType(VXFIGURE figure, int32_t index);
/* polylines: the segment's kind */
VXAPI void vxFigureSetSegmentType(VXFIGURE figure, int32_t index, int32_t type);
/* polylines: a Bézier segment's control point (which 1 or 2) */
VXAPI VXPOINT vxFigureGetControlPoint(VXFIGURE figure, int32_t index, int32_t which);
/* polylines: a Bézier segment's two control points */
VXAPI void vxFigureSetControlPoints(VXFIGURE figure, int32_t index, const VXPOINT *p1, const VXPOINT *p2);
/* lines: the figure the first end is bound to */
VXAPI VXFIGURE vxFigureGetJoin1(VXFIGURE figure);
/* lines: binds the first end */
VXAPI void vxFigureSetJoin1(VXFIGURE figure, VXFIGURE target);
/* lines: the figure the second end is bound to */
VXAPI VXFIGURE vxFigureGetJoin2(VXFIGURE figure);
/* lines: binds the second end */
VXAPI void vxFigureSetJoin2(VXFIGURE figure, VXFIGURE target);
/* ellipses: half axis a */
VXAPI double vxFigureGetElpALen(VXFIGURE figure);
/* ellipses: half axis b */
VXAPI double vxFigureGetElpBLen(VXFIGURE figure);
/* arcs: open, pie or chord */
VXAPI int32_t vxFigureGetArcStyle(VXFIGURE figure);
/* arcs: open, pie or chord */
VXAPI void vxFigureSetArcStyle(VXFIGURE figure, int32_t value);
/* arcs: start angle */
VXAPI double vxFigureGetArcSAngle(VXFIGURE figure);
/* arcs: end angle */
VXAPI double vxFigureGetArcFAngle(VXFIGURE figure);
/* arcs: start and end angle */
VXAPI void vxFigureSetArcAngles(VXFIGURE figure, double sAngle, double fAngle);
/* groups: number of members */
VXAPI int32_t vxFigureGrpGetFigureCount(VXFIGURE figure);
/* groups: a member; null out of range */
VXAPI VXFIGURE vxFigureGrpGetFigureHandle(VXFIGURE figure, int32_t index);
/* groups: combined into one outline */
VXAPI unsigned char vxFigureGrpGetCombined(VXFIGURE figure);
/* groups: combined into one outline */
VXAPI void vxFigureGrpSetCombined(VXFIGURE figure, int value);
/* groups: dissolves the group */
VXAPI void vxFigureGrpUngroup(VXFIGURE figure);
/* blocks: the block's name */
VXAPI const char *vxFigureBlockGetBlockname(VXFIGURE figure);
/* whether the point hits the figure */
VXAPI unsigned char vxFigureTestPoint(VXFIGURE figure, const VXPOINT2 *point);
/* whether the figure lies in the rectangle */
VXAPI unsigned char vxFigureTestRect(VXFIGURE figure, const VXRECT *rect);
/* selects the figure */
VXAPI void vxFigureSelect(VXFIGURE figure);
/* selects the figure with its rotation handles */
VXAPI void vxFigureSelectAsRotate(VXFIGURE figure);
/* deselects the figure */
VXAPI void vxFigureDeSelect(VXFIGURE figure);
/* opens the figure's own editing */
VXAPI void vxFigureEdit(VXFIGURE figure);
/* moves the figure */
VXAPI void vxFigureMove(VXFIGURE figure, double dx, double dy);
/* turns the figure about its centre */
VXAPI void vxFigureRotate(VXFIGURE figure, double angle);
/* turns the figure about a point */
VXAPI void vxFigureRotateByPoint(VXFIGURE figure, double angle, const VXPOINT *centre);
/* mirrors the figure at the axis p1-p2 */
VXAPI void vxFigureMirror(VXFIGURE figure, const VXPOINT *p1, const VXPOINT *p2);
/* scales the figure about its centre */
VXAPI void vxFigureScale(VXFIGURE figure, double sx, double sy);
/* scales the figure about a point */
VXAPI void vxFigureScaleByPoint(VXFIGURE figure, double sx, double sy, const VXPOINT *centre);
/* polylines: inverts the arc direction of a segment */
VXAPI void vxFigureInvertArcSegment(VXFIGURE figure, int32_t index);
/* polylines: every segment curved */
VXAPI void vxFigureConvertPLBezier(VXFIGURE figure);
/* polylines: every segment straight */
VXAPI void vxFigureConvertPLPolyline(VXFIGURE figure);
/* arcs: the other part of the circle */
VXAPI void vxFigureInvertArc(VXFIGURE figure);
/* pictures: flips left to right */
VXAPI void vxFigureFlipHorz(VXFIGURE figure);
/* pictures: flips top to bottom */
VXAPI void vxFigureFlipVert(VXFIGURE figure);
/* pictures: skews the picture */
VXAPI void vxFigureSkewBitmap(VXFIGURE figure);
/* pictures: writes the picture to a file */
VXAPI void vxFigureSaveBitmapToFile(VXFIGURE figure, const char *fileName);
/* pictures: reads the picture from a file */
VXAPI void vxFigureLoadBitmapFromFile(VXFIGURE figure, const char *fileName);
/* the device position of a world point (as doubles) */
VXAPI VXPOINT vxGetDCPoint(const VXPOINT *world);
/* a world length in device pixels */
VXAPI int32_t vxGetDCLen(double length);
/* a line */
VXAPI VXFIGURE vxLine(int32_t layer, double x1, double y1, double x2, double y2, int32_t penWidth, int32_t penStyle, int32_t penColor, int32_t rowStyle, int select);
/* a point */
VXAPI VXFIGURE vxVertex(int32_t layer, double x, double y, int select);
/* a polyline through count points (x, y pairs); fewer than two create nothing */
VXAPI VXFIGURE vxPolyLine(int32_t layer, const double *points, int32_t count, int32_t penWidth, int32_t penStyle, int32_t penColor, int32_t rowStyle, int32_t brushStyle, int32_t brushColor, int closed, int select);
/* a rectangle */
VXAPI VXFIGURE vxRectangle(int32_t layer, double x1, double y1, double x2, double y2, int32_t penWidth, int32_t penStyle, int32_t penColor, int32_t brushStyle, int32_t brushColor, int select);
/* a circle */
VXAPI VXFIGURE vxDrawCircle(int32_t layer, double cx, double cy, double radius, int32_t penWidth, int32_t penStyle, int32_t penColor, int32_t brushStyle, int32_t brushColor, int select);
/* an ellipse */
VXAPI VXFIGURE vxEllipse(int32_t layer, double cx, double cy, double a, double b, double angle, int32_t penWidth, int32_t penStyle, int32_t penColor, int32_t brushStyle, int32_t brushColor, int select);
/* an arc */
VXAPI VXFIGURE vxArc(int32_t layer, double cx, double cy, double radius, double sAngle, double fAngle, int32_t penWidth, int32_t penStyle, int32_t penColor, int32_t brushStyle, int32_t brushColor, int32_t arcStyle, int select);
/* an elliptic arc */
VXAPI VXFIGURE vxElpArc(int32_t layer, double cx, double cy, double a, double b, double angle, double sAngle, double fAngle, int32_t penWidth, int32_t penStyle, int32_t penColor, int32_t brushStyle, int32_t brushColor, int32_t arcStyle, int select);
/* a text */
VXAPI VXFIGURE vxTextOut(int32_t layer, double x, double y, double angle, double height, double ratio, const char *text, const char *fontName, int32_t charset, int32_t color, int select);
/* a raster picture from a file */
VXAPI VXFIGURE vxInsertBitmap(int32_t layer, double x, double y, const char *fileName, int transparent, int select);
/* a metafile picture from a file */
VXAPI VXFIGURE vxInsertWMF(int32_t layer, double x, double y, const char *fileName, int select);
/* a metafile's drawing as a group of figures */
VXAPI VXFIGURE vxImportWMF(int32_t layer, const char *fileName, int select);
/* a block from a block file */
VXAPI VXFIGURE vxInsertBlockwithFileName(int32_t layer, const char *fileName, double x, double y);
/* selects every figure of the layer (0: all) */
VXAPI void vxSelectAll(int32_t layer);
/* deselects every figure of the layer (0: all) */
VXAPI void vxDeselectAll(int32_t layer);
/* inverts the selection */
VXAPI void vxInvertSelection(void);
/* selects the figure at a point */
VXAPI unsigned char vxSelectByPoint(int32_t layer, double x, double y, int add);
/* selects the figures inside a rectangle */
VXAPI unsigned char vxSelectWithInArea(int32_t layer, const VXRECT *rect, int add);
/* adds the figure to the selection */
VXAPI void vxSelectFigure(VXFIGURE figure);
/* takes the figure from the selection */
VXAPI void vxDeSelectFigure(VXFIGURE figure);
/* selects the last selection again */
VXAPI void vxReselect(void);
/* rebuilds the selection from the figures' flags */
VXAPI void vxRefreshSelection(void);
/* repaints the selection */
VXAPI void vxReDrawSelection(void);
/* groups the selection; returns the group */
VXAPI VXFIGURE vxGroupSelection(void);
/* dissolves the selected groups */
VXAPI void vxUngroupSelection(void);
/* z-order: 0 to back, 1 to front, 2 one back, 3 one forward */
VXAPI void vxOrderSelection(int32_t order);
/* deletes the selection */
VXAPI void vxRemoveSelection(void);
/* aligns or distributes the selection */
VXAPI void vxAlignSelection(int32_t vertical, int32_t horizontal);
/* moves the selection */
VXAPI void vxMoveSelection(double dx, double dy);
/* copies the selection, moved */
VXAPI void vxDuplicateSelection(double dx, double dy);
/* copies the selection as outlines, moved */
VXAPI void vxDuplicateSelectionAsBezier(double dx, double dy);
/* turns the selection */
VXAPI void vxRotateSelection(double angle, const VXPOINT *centre);
/* mirrors the selection */
VXAPI void vxMirrorSelection(const VXPOINT *p1, const VXPOINT *p2, int copy);
/* scales the selection */
VXAPI void vxScaleSelection(double sx, double sy, const VXPOINT *centre);
/* scales the whole drawing */
VXAPI void vxScaleDrawing(double sx, double sy);
/* rectangular array of the selection */
VXAPI void vxArrayRectSelection(double dx, double dy, int32_t columns, int32_t rows);
/* polar array of the selection */
VXAPI void vxArrayPolarSelection(const VXPOINT *centre, double angle);
/* offset outlines of the selection */
VXAPI void vxOffSetSelection(double distance);
/* cuts the selection along a line */
VXAPI void vxKnifeSelection(const VXPOINT *p1, const VXPOINT *p2);
/* breaks the selection at its intersections */
VXAPI void vxInterBreakSelection(void);
/* locks the selection against moving */
VXAPI void vxLockSelectionToMove(int value);
/* locks the selection against changes */
VXAPI void vxLockSelectionToModify(int value);
/* inverts the selected arcs */
VXAPI void vxInvertArcsOfSelection(void);
/* arc style of the selected arcs */
VXAPI void vxArrangeArcStyleOfSelection(int32_t value);
/* closes the selected polylines */
VXAPI void vxCloseSelectedPolyline(void);
/* opens the selected polylines */
VXAPI void vxOpenSelectedPolyline(void);
/* selected polylines: every segment curved */
VXAPI void vxConvertPLToBezier(void);
/* selected polylines: every segment straight */
VXAPI void vxConvertPLToPolyline(void);
/* converts the selection into outlines */
VXAPI void vxConvertSelectionToBezier(void);
/* flips the selected pictures */
VXAPI void vxFlipImagesOfSelection(int32_t direction);
/* selected pictures transparent */
VXAPI void vxsetTransparentOfSelection(int value);
/* clips the selected picture to the selected figure */
VXAPI void vxClipSelBitmapToSelFigure(void);
/* removes the selected picture's clip */
VXAPI void vxUnClipSelBitmap(void);
/* writes the selection as a block file */
VXAPI void vxMakeSelectionBlock(const char *fileName);
/* joins the selected lines into a polyline */
VXAPI VXFIGURE vxMakeSelectedLinesPolyline(void);
/* welds the selection into one polyline */
VXAPI VXFIGURE vxWeldIntoPolyline(void);
/* binds the selected line to the figures at its ends */
VXAPI void vxBoundSelectedLine(void);
/* binds a line's ends to two figures (z-order indexes) */
VXAPI void vxBoundLineToFigures(VXFIGURE line, int32_t figure1, int32_t figure2);
/* binds a line end to a point */
VXAPI void vxBoundLinePoint(VXFIGURE figure, int32_t index, const VXPOINT2 *point);
/* binds lines by their info text */
VXAPI void vxBoundLineByText(const char *text, int32_t value);
/* binds polylines by their info text */
VXAPI void vxBoundPLineByText(const char *text, int32_t value);
/* frees the selected line's ends */
VXAPI void vxUnBoundLine(void);
/* whether a text is selected */
VXAPI unsigned char vxIsTextSelected(void);
/* bounds of the selection (unchanged when nothing is selected) */
VXAPI void vxGetSelectionBoundS(double *maxX, double *maxY, double *minX, double *minY);
/* bounds of the drawing (0 when empty) */
VXAPI void vxGetDrawingBounds(double *maxX, double *maxY, double *minX, double *minY);
/* selection: font name */
VXAPI void vxModifyFontName(const char *value);
/* selection: bold */
VXAPI void vxModifyFontBold(int value);
/* selection: italic */
VXAPI void vxModifyFontItalic(int value);
/* selection: underline */
VXAPI void vxModifyFontUnderline(int value);
/* selection: strike-out */
VXAPI void vxModifyFontStrike(int value);
/* selection: text height */
VXAPI void vxModifyFontSize(double value);
/* selection: character set */
VXAPI void vxModifyFontCharset(int32_t value);
/* selection: text colour */
VXAPI void vxModifyFontColor(int32_t value);
/* selection: pen colour */
VXAPI void vxModifyPenColor(int32_t value);
/* selection: fill colour */
VXAPI void vxModifyBrushColor(int32_t value);
/* selection: pen style */
VXAPI void vxModifyPenStyle(int32_t value);
/* selection: fill pattern */
VXAPI void vxModifyBrushStyle(int32_t value);
/* selection: line ends */
VXAPI void vxModifyRowStyle(int32_t value);
/* selection: pen width */
VXAPI void vxModifyPenWidth(int32_t value);
/* the selection's common pen style */
VXAPI int32_t vxGetSlcPenStyle(void);
/* the selection's common pen width */
VXAPI int32_t vxGetSlcPenWidth(void);
/* the selection's common pen colour */
VXAPI int32_t vxGetSlcPenColor(void);
/* the selection's common line ends */
VXAPI int32_t vxGetSlcRowStyle(void);
/* the selection's common fill pattern */
VXAPI int32_t vxGetSlcBrushStyle(void);
/* the selection's common fill colour */
VXAPI int32_t vxGetSlcBrushColor(void);
/* the selection's common character set */
VXAPI int32_t vxGetSlcFontCharset(void);
/* the selection's common font name */
VXAPI const char *vxGetSlcFontName(void);
/* the selection's common text height */
VXAPI double vxGetSlcFontSize(void);
/* the selection's common bold */
VXAPI unsigned char vxGetSlcFontBold(void);
/* the selection's common italic */
VXAPI unsigned char vxGetSlcFontItalic(void);
/* the selection's common underline */
VXAPI unsigned char vxGetSlcFontUnderline(void);
/* the selection's common strike-out */
VXAPI unsigned char vxGetSlcFontStrike(void);
/* the selection's common text colour (low byte) */
VXAPI unsigned char vxGetSlcFontColor(void);
/* the selection's common polylines closed */
VXAPI unsigned char vxGetSlcPolylineClosed(void);
/* the selection's common pictures transparent */
VXAPI unsigned char vxGetSlcImageTransparent(void);
/* the selection's common pictures clipped */
VXAPI unsigned char vxGetSlcImageClipped(void);
/* the selection's common arc style */
VXAPI unsigned char vxGetSlcArcStyle(void);
/* the selection's common lines bound */
VXAPI unsigned char vxGetSlcLineBounded(void);
/* saves the drawing */
VXAPI void vxSaveToFile(int32_t ignored, const char *fileName);
/* loads a drawing */
VXAPI void vxLoadFromFile(const char *fileName);
/* removes the figures (no undo) */
VXAPI void vxClear(int32_t layer);
/* sets a block's info text */
VXAPI void vxSetBlockInfo(VXFIGURE figure, const char *info);
/* number of blocks of that name */
VXAPI int32_t vxCountBlock(const char *name);
/* a block file drawn as a metafile (host-owned, valid until the next call) */
VXAPI void *vxBlockAsMetafile(const char *fileName);
/* writes the page as a metafile */
VXAPI void vxExportAsWmf(const char *fileName);
/* the selection drawn as a metafile (host-owned, valid until the next call) */
VXAPI void *vxSelectionAsMetaFile(void);
/* writes the page as a bitmap */
VXAPI void vxSaveAsBitmap(const char *fileName);
/* draws the page onto a device (a QPainter) */
VXAPI void vxDrawToDC(void *dc, int32_t x, int32_t y, double scale);
/* draws the page stretched onto a device (a QPainter) */
VXAPI void vxStretchToDC(void *dc, int32_t x, int32_t y, int32_t width, int32_t height);
/* prints the drawing */
VXAPI void vxPrintDrawing(const char *title);
/* starts a print job */
VXAPI void vxPrnStartJob(const char *title);
/* prints the page into the job */
VXAPI void vxPrnDoJob(int value);
/* ends the print job */
VXAPI void vxPrnEndJob(void);
/* abandons the print job */
VXAPI void vxPrnAbortJob(void);
/* prints on tiles */
VXAPI void vxPrintByTiling(const char *title, double x, double y);
/* shows the print preview */
VXAPI void vxPrintPreview(void);
/* imports a DXF file */
VXAPI void vxImportDXF(const char *fileName, int layersFromFile, int importPoints);
/* copies the selection */
VXAPI void vxCopyToClipBoard(void);
/* cuts the selection */
VXAPI void vxCutToClipBoard(void);
/* pastes into the layer */
VXAPI void vxPasteFromClipBoard(int32_t layer);
/* the drawing's custom data (host-owned) */
VXAPI void *vxGetCustomStream(int32_t *size);
/* sets the drawing's custom data */
VXAPI void vxSetCustomStream(int32_t size, const void *data);
/* a figure's custom data (host-owned) */
VXAPI void *vxGetFigureCustomStream(VXFIGURE figure, int32_t *size);
/* sets a figure's custom data */
VXAPI void vxSetFigureCustomStream(VXFIGURE figure, int32_t size, const void *data);
/* paints the drawing */
VXAPI void vxDraw(void);
/* paints the figures */
VXAPI void vxDrawFigures(int32_t rangeCheck);
/* paints the selected figures */
VXAPI void vxDrawSelectedFigures(void);
/* paints the selection handles */
VXAPI void vxDrawSelectionPoints(void);
/* paints the figure guides */
VXAPI void vxDrawFigureGuides(void);
/* repaints without notification */
VXAPI void vxManualRefresh(void);
/* repaints and notifies */
VXAPI void vxRefresh(void);
/* the surface picture (a QImage, host-owned) */
VXAPI void *vxGetSurfaceBitmapHandle(void);
/* lays the surface out again */
VXAPI void vxReLocate(void);
/* follows a size change */
VXAPI void vxDoResize(void);
/* the margin around the page */
VXAPI void vxSetSurfaceMargin(int32_t margin);
/* draws into another window (a QWidget; null: back to the own) */
VXAPI void vxSetCustomSurface(void *window, void *dc);
/* zooms to a rectangle */
VXAPI void vxZoomArea(const VXRECT *rect);
/* whole page */
VXAPI void vxFitToWindow(void);
/* 100 % */
VXAPI void vxActualSize(void);
/* surface width in pixels */
VXAPI int32_t vxSurfaceWidth(void);
/* surface height in pixels */
VXAPI int32_t vxSurfaceHeight(void);
/* scrolls to a position */
VXAPI void vxSetScrollPositions(int32_t x, int32_t y);
/* horizontal scroll position */
VXAPI void vxSetHScrollPosition(int32_t position, int repaint);
/* vertical scroll position */
VXAPI void vxSetVScrollPosition(int32_t position, int repaint);
/* horizontal scroll step */
VXAPI void vxSetHScrollDelta(double delta, int32_t value);
/* vertical scroll step */
VXAPI void vxSetVScrollDelta(double delta, int32_t value);
/* horizontal scroll position */
VXAPI int32_t vxHSCBarPosition(void);
/* vertical scroll position */
VXAPI int32_t vxVSCBarPosition(void);
/* whether the point is on the horizontal scroll bar */
VXAPI unsigned char vxPointInHScroll(double x, double y);
/* whether the point is on the vertical scroll bar */
VXAPI unsigned char vxPointInVScroll(double x, double y);
/* whether the point is on the horizontal ruler */
VXAPI unsigned char vxPointInHRuler(double x, double y);
/* whether the point is on the vertical ruler */
VXAPI unsigned char vxPointInVRuler(double x, double y);
/* whether a guide line is at the point */
VXAPI unsigned char vxCheckGuideLine(double x, double y);
/* whether a guide dragged to the pixel is dropped */
VXAPI unsigned char vxCheckForGuideDrop(int32_t x, int32_t y);
/* the selection's rectangle */
VXAPI void vxGetSelectionRect(VXRECT *rect);
/* the drawing's rectangle */
VXAPI void vxGetDrawingRect(VXRECT *rect);
/* the visible world rectangle */
VXAPI void vxGetVisibleRect(VXRECT *rect);
/* world to device */
VXAPI void vxConvertXY(double *x, double *y, VXIPOINT *device);
/* device to world */
VXAPI void vxDeConvertXY(double *x, double *y, const VXIPOINT *device);
/* world length to device */
VXAPI void vxConvertDim(double *length);
/* device length to world */
VXAPI void vxDeConvertDim(double *length);
/* surface pixel to screen pixel */
VXAPI void vxClientToScreen(const VXIPOINT *client, VXIPOINT *screen);
/* screen pixel to surface pixel */
VXAPI void vxScreenToClient(const VXIPOINT *screen, VXIPOINT *client);
/* the selection handle within 3 pixels, or null */
VXAPI void *vxHitTestModPointInt(double x, double y);
/* shows a system message in the status bar */
VXAPI void vxPrintMessage(const char *text);
/* collects the figures' faces */
VXAPI void vxCollectFaces(void);
/* the 3D view (does nothing) */
VXAPI void vxView3D(void);
/* a mouse move on the surface */
VXAPI void vxDoSurfaceMove(int32_t shift, int32_t x, int32_t y);
/* a click on the surface */
VXAPI void vxDoSurfaceClick(void);
/* a double click on the surface */
VXAPI void vxDoSurfaceDblClick(void);
/* the mouse left the surface */
VXAPI void vxDoSurfaceLeave(void);
/* a drop on the surface */
VXAPI void vxDoSurfaceDragDrop(int32_t sourceKind, int32_t x, int32_t y);
/* a drag from the surface ended */
VXAPI void vxDoSurfaceDragEnd(int32_t x, int32_t y);
/* a drag over the surface; accept receives 0 or 1 */
VXAPI void vxDoSurfaceDragOver(int32_t sourceKind, int32_t x, int32_t y, int32_t state, int32_t *accept);
/* a mouse button released on the surface */
VXAPI void vxDoSurfacePull(int32_t button, int32_t shift, int32_t x, int32_t y);
/* a mouse button pressed on the surface */
VXAPI void vxDoSurfacePush(int32_t button, int32_t shift, int32_t x, int32_t y);
/* a key (Windows virtual key and shift state) */
VXAPI unsigned char vxDoKeyStroke(int32_t key, int32_t shift);
/* callback: void (*)(const char *name) */
VXAPI void vxSetEventCustomCommand(VXEventCustomCommand callback);
/* callback: void (*)(int32_t index) */
VXAPI void vxSetEventPopMenuClicked(VXEventPopMenuClicked callback);
/* callback: void (*)(const char *fileName) */
VXAPI void vxSetEventFileNameChange(VXEventFileNameChange callback);
/* callback: void (*)(const char *s1, const char *s2, const char *s3, const char *s4) */
VXAPI void vxSetEventStatusMessages(VXEventStatusMessages callback);
/* callback: void (*)(void) */
VXAPI void vxSetEventSelectionChange(VXEventSelectionChange callback);
/* callback: void (*)(void *figure, int32_t reason) */
VXAPI void vxSetEventObjectInserted(VXEventObjectInserted callback);
/* callback: void (*)(void *figure) */
VXAPI void vxSetEventFigureMoved(VXEventFigureMoved callback);
/* callback: void (*)(void *figure) */
VXAPI void vxSetEventFigureModify(VXEventFigureModify callback);
/* callback: void (*)(void *figure) */
VXAPI void vxSetEventFigureSelect(VXEventFigureSelect callback);
/* callback: int (*)(void *figure) */
VXAPI void vxSetEventBeforeDelete(VXEventBeforeDelete callback);
/* callback: void (*)(void) */
VXAPI void vxSetEventAfterDelete(VXEventAfterDelete callback);
/* callback: void (*)(void) */
VXAPI void vxSetEventBeforeUndo(VXEventBeforeUndo callback);
/* callback: void (*)(void) */
VXAPI void vxSetEventAfterUndo(VXEventAfterUndo callback);
/* callback: void (*)(void) */
VXAPI void vxSetEventSurfacePaint(VXEventSurfacePaint callback);
/* callback: void (*)(int32_t mapScale) */
VXAPI void vxSetEventMapScaleChanged(VXEventMapScaleChanged callback);
/* callback: void (*)(int32_t zoomScale) */
VXAPI void vxSetEventScaleChanged(VXEventScaleChanged callback);
/* callback: void (*)(int32_t cursor) */
VXAPI void vxSetEventCursorChange(VXEventCursorChange callback);
/* callback: void (*)(int32_t shift, double x, double y) */
VXAPI void vxSetEventSurfaceMove(VXEventSurfaceMove callback);
/* callback: void (*)(int32_t button, int32_t shift, double x, double y) */
VXAPI void vxSetEventSurfaceMouseDown(VXEventSurfaceMouseDown callback);
/* callback: void (*)(int32_t button, int32_t shift, double x, double y) */
VXAPI void vxSetEventSurfaceMouseUp(VXEventSurfaceMouseUp callback);
/* callback: void (*)(void) */
VXAPI void vxSetEventSurfaceLeave(VXEventSurfaceLeave callback);
/* callback: void (*)(void) */
VXAPI void vxSetEventSurfaceClick(VXEventSurfaceClick callback);
/* callback: void (*)(void) */
VXAPI void vxSetEventSurfaceDblClick(VXEventSurfaceDblClick callback);
/* callback: void (*)(int32_t sourceKind, double x, double y) */
VXAPI void vxSetEventSurfaceDragDrop(VXEventSurfaceDragDrop callback);
/* callback: int (*)(int32_t sourceKind, double x, double y, int32_t state) */
VXAPI void vxSetEventSurfaceDragOver(VXEventSurfaceDragOver callback);
/* callback: int (*)(void *figure) */
VXAPI void vxSetEventUserDraw(VXEventUserDraw callback);
/* callback: int (*)(void *figure, double x, double y) */
VXAPI void vxSetEventUserHitTest(VXEventUserHitTest callback);
/* callback: void (*)(int32_t eventId, int32_t numVal, const char *strVal, double dblVal, int enabled) */
VXAPI void vxSetEventGUIEvent(VXEventGUIEvent callback);
/* callback: void (*)(void) */
VXAPI void vxSetEventBeforeClear(VXEventBeforeClear callback);
/* callback: void (*)(void) */
VXAPI void vxSetEventBeforePaint(VXEventBeforePaint callback);

#ifdef __cplusplus
}
#endif

#endif /* KELDRA_PLUGIN_H */
