// Numbered commands and named host commands.
#include "document/Vexal.h"

#include "model/Enums.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

#include <QDir>
#include <cmath>

namespace {

// An option index the enumeration has; other indices change nothing.
template <typename E> bool OptionOf(std::uint8_t index, E& value) {
    if (index >= EnumCount<E>()) return false;
    value = static_cast<E>(index);
    return true;
}

// The figure classes of the drawing tools (kind 4) by command number.
QString FigureToolClass(int id) {
    switch (id) {
    case 13: return QStringLiteral("TLine");
    case 14: return QStringLiteral("TRectangle");
    case 15: return QStringLiteral("TCircle");
    case 16: return QStringLiteral("TEllipse");
    case 17: return QStringLiteral("TArc");
    case 18: return QStringLiteral("TPolyline");
    case 19: return QStringLiteral("TVertex");
    case 20: return QStringLiteral("TText");
    case 57: return QStringLiteral("TBmpObject");
    case 85: return QStringLiteral("TRichText");
    case 86: return QStringLiteral("TOleObject");
    case 87: return QStringLiteral("TMathGraph");
    case 122: return QStringLiteral("THDimLine");
    case 123: return QStringLiteral("TVDimLine");
    case 124: return QStringLiteral("TADimLine");
    case 187: return QStringLiteral("TCDimLine");
    case 188: return QStringLiteral("TArcDimLine");
    case 192: return QStringLiteral("TElpArc");
    case 195: return QStringLiteral("TFreehand");
    default: return {};
    }
}

// The transform tools (kind 5) by command number.
QString TransformToolClass(int id) {
    switch (id) {
    case 32: return QStringLiteral("TMove");
    case 33: return QStringLiteral("TDuplicate");
    case 34: return QStringLiteral("TRotate");
    case 35: return QStringLiteral("TMirror");
    case 36: return QStringLiteral("TArrayPol");
    case 37: return QStringLiteral("TArrayRect");
    case 191: return QStringLiteral("TDuplicateAsBezier");
    case 194: return QStringLiteral("TKnife");
    default: return {};
    }
}

const QString kMetricPrompt = QStringLiteral("rechne in mm um ");

} // namespace

void TVexal::ExecuteCustomCommand(const QString& name) {
    if (OnCustomCommand) OnCustomCommand(this, name);
}

void TVexal::ExecuteTBCommand(int id) {
    // Toggles and attribute commands read the selection's channels.
    EnsureSelectionCurrent();
    if (const QString figure = FigureToolClass(id); !figure.isEmpty()) {
        SetTool(ToolKind::Figure, figure);
        return;
    }
    if (const QString transform = TransformToolClass(id); !transform.isEmpty()) {
        SetTool(ToolKind::FigureOnce, transform);
        return;
    }
    const bool flag = CurrentFlag != 0;
    const TColor color = static_cast<TColor>(CurrentColor);
    switch (id) {
    case 1: NewDrawing(); break;
    case 2: OpenDrawing(); break;
    case 3: SaveDrawing(); break;
    case 4: SaveDrawingAs(); break;
    case 5: ExitApplication(); break;
    case 6: PrintWithDialog(); break;
    case 7:
        if (OnPrintPreview) OnPrintPreview(this);
        else PrintPreview();
        break;
    case 8:
        if (OnPrinterSetup) OnPrinterSetup(this);
        break;
    case 9: ExportDrawing(); break;
    case 10: ImportDrawing(); break;
    case 12: SetTool(ToolKind::Select, QString()); break;
    case 21: UnDo(); break;
    case 22: ReDo(); break;
    case 23: CutToClipBoard(); break;
    case 24: CopyToClipBoard(); break;
    case 25: PasteFromClipBoard(ActiveLayer()); break;
    case 26: RemoveSelection(); break;
    case 27: Clear(0, false); break;
    case 28: ModifyFontBold(flag); break;
    case 29: ModifyFontItalic(flag); break;
    case 30: ModifyFontUnderline(flag); break;
    case 31: ModifyFontStrike(flag); break;
    case 38: GroupSelection(); break;
    case 39: UngroupSelection(); break;
    case 40: OrderSelection(1); break;
    case 41: OrderSelection(0); break;
    case 42: OrderSelection(3); break;
    case 43: OrderSelection(2); break;
    case 44: InvertArcsOfSelection(); break;
    case 45: ArrangeArcStyleOfSelection(TArcStyle::asOpen); break;
    case 46: ArrangeArcStyleOfSelection(TArcStyle::asPie); break;
    case 47: ArrangeArcStyleOfSelection(TArcStyle::asChord); break;
    case 48: FlipImagesOfSelection(1); break;
    case 49: FlipImagesOfSelection(2); break;
    case 50: setTransparentOfSelection(flag); break;
    case 51:
        if (flag) ClipSelBitmapToSelFigure();
        else UnClipSelBitmap();
        break;
    case 52:
        if (flag) BoundSelectedLine();
        else UnBoundLine();
        break;
    case 53: WeldIntoPolyline(); break;
    case 54: ConvertPLToPolyline(); break;
    case 55: ConvertPLToBezier(); break;
    case 56: SetDefaultPLineClosed(flag); break;
    case 58: SetTool(ToolKind::BlockDialog, QString()); break;
    case 59: MakeBlockOfSelection(); break;
    case 60: AlignSelection(1, 0); break;
    case 61: AlignSelection(2, 0); break;
    case 62: AlignSelection(3, 0); break;
    case 63: AlignSelection(0, 1); break;
    case 64: AlignSelection(0, 2); break;
    case 65: AlignSelection(0, 3); break;
    case 66: AlignSelection(4, 0); break;
    case 67: AlignSelection(0, 4); break;
    case 73: ActualSize(); break;
    case 74: FitToWindow(); break;
    case 75: SetZoomScale(50); break;
    case 76: SetZoomScale(75); break;
    case 77: SetZoomScale(25); break;
    case 78: SetZoomScale(150); break;
    case 79: SetZoomScale(200); break;
    case 80: SetZoomScale(125); break;
    case 81: SetZoomScale(175); break;
    case 82: ZoomIn(); break;
    case 83: ZoomOut(); break;
    case 91: ModifyFontColor(color); break;
    case 92: SetDefaultPenColor(color); break;
    case 93: SetDefaultBrushColor(color); break;
    case 94:
        if (CurrentStyle <= static_cast<int>(TPenStyle::psInsideFrame))
            SetDefaultPenStyle(static_cast<TPenStyle>(CurrentStyle));
        break;
    case 95:
        if (CurrentStyle <= static_cast<int>(TBrushStyle::bsDiagCross))
            SetDefaultBrushStyle(static_cast<TBrushStyle>(CurrentStyle));
        break;
    case 96:
        if (TRowStyle style{}; OptionOf(CurrentStyle, style)) SetDefaultRowStyle(style);
        break;
    case 97: SetDefaultPenWidth(CurrentStyle + 1); break;
    case 98: ModifyFontName(CurrentString); break;
    case 104:
        if (TArcStyle style{}; OptionOf(CurrentStyle, style)) SetDefaultArcStyle(style);
        break;
    case 112: SelectAll(0); break;
    case 113: DeselectAll(0); break;
    case 114: InvertSelection(); break;
    case 117: SetTool(ToolKind::ZoomArea, QString()); break;
    case 118: SetTool(ToolKind::BlockFile, CurrentFileName); break;
    case 119:
        if (OnRunMacroFile) OnRunMacroFile(this, CurrentFileName);
        break;
    case 125: ModifyFontCharset(CurrentStyle); break;
    case 126: SetDefaultTextHeight(CurrentValue); break;
    case 134: SetGrids(!Grids()); break;
    case 135: SetRulerVisible(!RulerVisible()); break;
    case 136: SetGuidesVisible(!GuidesVisible()); break;
    case 137: SetSnapToGrids(!SnapToGrids()); break;
    case 138: SetSnapToGuides(!SnapToGuides()); break;
    case 139: SetSnapToNearPoint(!SnapToNearPointEnabled()); break;
    case 140: SetGridColor(color); break;
    case 141: SetGuideColor(color); break;
    case 142:
        if (TGuideTraces trace{}; OptionOf(CurrentStyle, trace)) SetGuideTrace(trace);
        break;
    case 143:
        if (TRulerSystem system{}; OptionOf(CurrentStyle, system)) SetRulerSystem(system);
        break;
    case 147:
        if (TPageLayout layout{}; OptionOf(CurrentStyle, layout)) SetPageLayout(layout);
        break;
    case 148:
        if (TPageOrient orient{}; OptionOf(CurrentStyle, orient)) SetPageOrient(orient);
        break;
    case 149: SetBackGround(color); break;
    case 169: ExecuteVerbalCommand(CurrentString); break;
    case 170: SetPageColor(color); break;
    case 172: AskGridStep(); break;
    case 173: AskMapScale(); break;
    case 181: SetCenterGuide(!CenterGuide()); break;
    case 183: AskPageSize(true); break;
    case 184: AskPageSize(false); break;
    case 185:
        if (CurrentStyle <= static_cast<int>(TRulerMode::rmWorld))
            SetRulerMode(static_cast<TRulerMode>(CurrentStyle));
        break;
    case 186:
        if (TGridType type{}; OptionOf(CurrentStyle, type)) SetGridType(type);
        break;
    case 189: AskOffset(); break;
    case 190: ConvertSelectionToBezier(); break;
    case 193: InterBreakSelection(); break;
    default: break;
    }
}

void TVexal::PrintWithDialog() {
    if (OnPrintDialog && !OnPrintDialog(this)) return;
    PrintDrawing(ActiveFile());
}

void TVexal::AskGridStep() {
    double step = GridStep();
    const QString prompt =
        RulerSystem() == TRulerSystem::rsWhitworth ? QStringLiteral("rechne in 1/16 inch um") : kMetricPrompt;
    if (!UiServices().InputFloat(QStringLiteral("Gittergröße..."), prompt, step)) return;
    // A grid without a positive step would never end drawing.
    if (!(step > 0) || !std::isfinite(step)) return;
    SetGridStep(step);
}

void TVexal::AskMapScale() {
    int scale = MapScale();
    if (!UiServices().InputInteger(QStringLiteral("Maßstab..."), QStringLiteral("rechne in 1/X um"), scale)) return;
    // A scale below 1 reads as 1:1.
    SetMapScale(scale);
}

void TVexal::AskPageSize(bool width) {
    const bool inches = RulerSystem() == TRulerSystem::rsWhitworth;
    double value = width ? WorkWidth() : WorkHeight();
    if (inches) value /= 25.4;
    const QString caption = width ? QStringLiteral("Seitenbreite...") : QStringLiteral("Seitenhöhe...");
    const QString prompt = inches ? QStringLiteral("rechne in inch um") : kMetricPrompt;
    if (!UiServices().InputFloat(caption, prompt, value)) return;
    if (inches) value *= 25.4;
    if (!(value > 0) || !std::isfinite(value)) return;
    if (width)
        SetWorkWidth(value);
    else
        SetWorkHeight(value);
}

void TVexal::AskOffset() {
    double distance = 3.0;
    if (!UiServices().InputFloat(QStringLiteral("Rand..."), kMetricPrompt, distance)) return;
    if (!std::isfinite(distance)) return;
    OffSetSelection(distance);
}

void TVexal::MakeBlockOfSelection() {
    const QString folder = RegReadSetting(QStringLiteral("BlockDir"), kKeldraSettingsKey);
    QString name;
    if (!UiServices().InputText(QStringLiteral("Shape erstellen"), QStringLiteral("Shapename"), name)) return;
    name = name.trimmed();
    if (name.isEmpty()) return;
    // The name is a file in the block folder, never a path elsewhere.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QStringLiteral("..")) {
        UiServices().MessageBox(QStringLiteral("Der Shapename \"%1\" ist kein gültiger Dateiname.").arg(name),
                                QStringLiteral("Shape erstellen"), TMessageKind::Error);
        return;
    }
    MakeSelectionBlock(QDir(folder).filePath(name + QStringLiteral(".qlb")));
}
