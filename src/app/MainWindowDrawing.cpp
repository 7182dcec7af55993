#include "app/MainWindowDrawing.h"

#include "document/Vexal.h"

void ApplyMainWindowDrawingSettings(TVexal& d) {
    const bool locked = d.Locked();
    // One layout at the end instead of one per property.
    d.SetLocked(true);
    d.SetRulerVisible(true);
    d.SetVerticalZero(TVertZero::vzTop);
    d.SetHorizontalZero(THorzZero::vzLeft);
    d.SetGuidesVisible(true);
    d.SetBackGround(0xFFFFFF);
    d.SetPageColor(0xFFFFFF);
    d.SetGrids(true);
    d.SetGridType(TGridType::grtLine);
    d.SetCenterGuide(true);
    d.SetDrawShadow(true);
    d.SetGridColor(0xC0C0C0);
    d.SetGuideColor(0x008000);
    d.SetRulerColor(0xC0C0C0);
    d.SetRulerSystem(TRulerSystem::rsMetric);
    d.SetGridStep(5.0);
    d.SetPageLayout(TPageLayout::plCustom);
    d.SetPageOrient(TPageOrient::poPortrait);
    d.SetWorkWidth(150.0);
    d.SetWorkHeight(200.0);
    d.SetGuideTrace(TGuideTraces::gtNone);
    d.SetSnapToGuides(false);
    d.SetSnapToNearPoint(false);
    d.SetSnapToGrids(false);
    d.SetScrollBars(true);
    d.SetDetailWindow(false);
    d.SetDetailScale(100);
    d.SetDetailStyle(TDetailStyle::dsZoom);
    d.SetIsometric(false);
    d.SetDefaultPenColor(0x000000);
    d.SetDefaultPenWidth(1);
    d.SetDefaultPenStyle(TPenStyle::psSolid);
    d.SetDefaultBrushStyle(TBrushStyle::bsClear);
    d.SetDefaultRowStyle(TRowStyle::rsNone);
    d.SetDefaultTextHeight(8.0);
    d.SetDefaultPLineClosed(false);
    d.SetDefaultArcStyle(TArcStyle::asOpen);
    d.SetMapScale(1);
    d.SetRescaleToMap(TMapRescale::rsAskUser);
    d.SetAutoSelect(true);
    d.SetKeyCommands(true);
    d.SetRecordUndo(true);
    d.SetUndoCount(24);
    d.SetSaveWithPreview(true);
    d.SetRulerMode(TRulerMode::rmPage);
    d.SetZoomRect(false);
    d.SetRangeCheck(false);
    d.SetAutoTilePrint(true);
    d.SetFigureGuides(true);
    d.SetMouseCommands(true);
    d.SetPopStyle(TPopStyle::psStandart);
    d.SetMirrorStraight(false);
    d.SetDrawingPop(true);
    d.SetLocked(locked);
    d.SetZoomScale(100);
    d.CustomPopItems = QString::fromUtf8(kMainWindowPopItems);
}
