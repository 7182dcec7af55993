// TVexal: a mouse release on the page. It applies a drag, ends a selection,
// zoom or detail rectangle, inserts a block or a picture, or takes the next
// click of a figure being created, and commits the figure when it is complete.
#include "document/Vexal.h"

#include <cmath>

#include "model/geometry/Geometry.h"
#include "model/pictures/BMPObject.h"
#include "platform/PictureLoader.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

#include "render/ScreenMapping.h"

#include <algorithm>
#include <exception>

namespace {

bool AddsToSelection(TShiftState shift) {
    return (shift & (Shift::ssShift | Shift::ssCtrl)) != 0;
}

// The registered figure class of a tool name, ignoring case.
const TFigureClass* ToolClassNamed(const QString& name) {
    if (name.isEmpty()) return nullptr;
    if (const TFigureClass* exact = FindFigureClass(name)) return exact;
    for (const TFigureClass* cls : RegisteredFigureClasses())
        if (cls->Name.compare(name, Qt::CaseInsensitive) == 0) return cls;
    return nullptr;
}

const QString kBlockFilter = QStringLiteral("KELDRA Blocks (*.qlb *.QLB)");
} // namespace

void TVexal::SurfaceMouseUp(TMouseButton button, TShiftState shift, double x, double y) {
    // A press swallowed after a double click is matched by this release.
    FSkipNextPress = false;
    if (!FMouseCommands) return;
    const bool pressed = FPressed;
    FPressed = false;
    shift = WithButtonBit(shift, button);
    ClearMeasureStatus();

    if (FDragMode != TDragMode::None) {
        const bool dragged = !FDragPending;
        if (dragged && pressed) ApplyDrag(shift, x, y);
        FDragMode = TDragMode::None;
        FDragPending = false;
        FGhost.reset();
        FHitHandle = nullptr;
        FHitFigure = nullptr;
        ShowToolCursor();
        if (dragged) {
            FClickCount = 0;
            Refresh();
            return;
        }
    }

    ConstrainToAnchor(shift, x, y);
    const int kind = ToolIdx();
    if (kind == ToolKind::MoveAll || kind == ToolKind::Delete) {
        // A rectangle started on empty space with the delete tool selects nothing.
        if (FRubber) {
            FRubber.reset();
            RepaintOverlay();
        }
        FClickCount = 0;
        return;
    }
    ++FClickCount;
    switch (kind) {
    case ToolKind::Select:
    case ToolKind::ZoomArea:
    case ToolKind::DetailArea:
        ReleaseRectangle(x, y);
        break;
    case ToolKind::BlockDialog:
    case ToolKind::BlockFile:
        ReleaseBlockTool(button, shift, x, y);
        break;
    case ToolKind::Picture:
        ReleasePictureTool(button, shift, x, y);
        break;
    case ToolKind::Figure:
    case ToolKind::FigureOnce:
        ReleaseFigureTool(button, shift, x, y);
        break;
    default:
        FClickCount = 0;
        break;
    }
}

void TVexal::ApplyDrag(TShiftState shift, double x, double y) {
    switch (FDragMode) {
    case TDragMode::MoveSelection: {
        TFigure* single = SelectedCount() == 1 ? Selection().front() : nullptr;
        if (OnBeforeMove) OnBeforeMove(this, single);
        MoveSelection(x - FPressPoint.X, y - FPressPoint.Y);
        SetToolState(ToolIdx(), QString());
        break;
    }
    case TDragMode::Handle: {
        TFigure* figure = FHitFigure;
        TModPoint* handle = FHitHandle;
        if (!figure || !handle || IndexOfFigure(figure) < 0) break;
        if (OnBeforeModify) OnBeforeModify(this, figure);
        if (IndexOfFigure(figure) < 0) break;
        RecordModify(figure);
        if (handle->Kind == HandleKind::RotateCorner || handle->Kind == HandleKind::RotateCentre) {
            figure->ApplyRotateDrag(handle, x, y, FGhost.get());
        } else {
            figure->ApplyDrag(handle, static_cast<int>(shift), x, y, FGhost.get());
            figure->RefreshHandles();
        }
        figure->NoteChange();
        figure->Modified();
        SetUpdated(true);
        break;
    }
    case TDragMode::MoveAll:
        MoveAll(x - FPressPoint.X, y - FPressPoint.Y);
        break;
    case TDragMode::None:
        break;
    }
}

void TVexal::ReleaseRectangle(double x, double y) {
    if (!FRubber || FClickCount != 2) {
        FRubber.reset();
        FClickCount = 0;
        FClicks.clear();
        return;
    }
    FRubber.reset();
    FClickCount = 0;
    FClicks.clear();
    const bool spans = x != FPressPoint.X && y != FPressPoint.Y;
    const TDoubleRect rect = RectOfPoints(FPressPoint, DoublePoint(x, y));
    const int kind = ToolIdx();
    if (kind == ToolKind::Select) {
        if (spans) {
            if (ZoomRect())
                ZoomArea(rect);
            else
                SelectWithInArea(ActiveLayer(), rect, AddsToSelection(FPressShift));
        }
        RepaintOverlay();
        return;
    }
    if (spans) {
        if (kind == ToolKind::ZoomArea) {
            ZoomArea(rect);
        } else {
            // The detail window shows the rectangle, measured from the page's top-left corner.
            const double left = HorizontalZero() == THorzZero::vzRight ? WorkWidth() - rect.Right : rect.Left;
            const double top = VerticalZero() == TVertZero::vzBottom ? WorkHeight() - rect.Bottom : rect.Top;
            const double fit =
                std::min(DetailWidth() / (rect.Right - rect.Left), DetailHeight() / (rect.Bottom - rect.Top));
            SetDetailScale(static_cast<int>(fit / TScreenMapping::BaseFactor * 100.0));
            SetDetailOffset(DoublePoint(left, top));
            SetDetailWindow(true);
        }
    }
    Refresh();
}

namespace {
// A press and release at least this many pixels apart drag a figure out.
constexpr double kDragCreatePixels = 4.0;
} // namespace

void TVexal::ReleaseFigureTool(TMouseButton button, TShiftState shift, double x, double y) {
    const TFigureClass* cls = ToolClassNamed(ToolInfo());
    if (!cls) {
        // An unknown tool class creates nothing.
        const bool shown = HasOverlay();
        FRubber.reset();
        FClickCount = 0;
        FClicks.clear();
        if (shown) RepaintOverlay();
        return;
    }
    bool complete = false;
    if (FClickCount == 1) {
        // A figure dragged out with the left button starts where the button
        // went down and takes the release as its second click.
        const TDoublePoint pressed = WorldToDevice(FPressPoint.X, FPressPoint.Y);
        const TDoublePoint released = WorldToDevice(x, y);
        const bool dragged = button == TMouseButton::mbLeft && FPressButton == TMouseButton::mbLeft &&
                             std::hypot(released.X - pressed.X, released.Y - pressed.Y) >= kDragCreatePixels;
        const TDoublePoint start = dragged ? FPressPoint : DoublePoint(x, y);
        FRubber.reset();
        try {
            FRubber = CreateRubber(*cls, start.X, start.Y);
        } catch (const std::exception&) {
            FRubber.reset();
        }
        if (!FRubber) {
            FClickCount = 0;
            return;
        }
        PrepareToolRubber(*FRubber);
        FRubber->FVertZero = static_cast<std::uint8_t>(VerticalZero());
        FRubber->FHorzZero = static_cast<std::uint8_t>(HorizontalZero());
        FClicks = {start};
        // A point is complete at its first click.
        complete = FRubber->IsMetafile() || FRubber->RubberClick(1, start.X, start.Y);
        if (!complete && dragged) {
            ++FClickCount;
            FRubber->RubberMove(FClickCount, x, y);
            FClicks.push_back(DoublePoint(x, y));
            complete = FRubber->RubberClick(FClickCount, x, y);
        }
    } else if (FRubber) {
        FClicks.push_back(DoublePoint(x, y));
        complete = FRubber->RubberClick(FClickCount, x, y);
        if (button == TMouseButton::mbRight || FFinishOnRelease) complete = true;
    } else {
        FClickCount = 0;
        return;
    }
    FFinishOnRelease = false;
    if (!complete) {
        RepaintOverlay();
        return;
    }
    std::unique_ptr<TFigure> rubber = std::move(FRubber);
    FClickCount = 0;
    FClicks.clear();
    if (!FToolExtra.isEmpty()) SetUserFigureName(FToolExtra);
    std::unique_ptr<TFigure> figure;
    try {
        figure = CommitRubber(*cls, this, LayerAt(ActiveLayer()), rubber.get());
    } catch (const std::exception& e) {
        figure.reset();
        UiServices().MessageBox(
            QStringLiteral("Die Figur kann nicht erzeugt werden: %1").arg(QString::fromUtf8(e.what())),
            QStringLiteral("Fehler"), TMessageKind::Error);
    }
    rubber.reset();
    if (figure) InsertCreated(std::move(figure), shift);
    if (ToolIdx() == ToolKind::FigureOnce) SetTool(ToolKind::Select, QString());
    Refresh();
}

void TVexal::InsertCreated(std::unique_ptr<TFigure> figure, TShiftState shift) {
    TInsertState state = TInsertState::isInsert;
    if (BeforeFigureInsert) BeforeFigureInsert(this, figure.get(), state);
    switch (state) {
    case TInsertState::isDelete:
        return; // the figure is destroyed here
    case TInsertState::isDontInsert:
        // The handler has taken the figure over.
        (void)figure.release();
        return;
    case TInsertState::isInsert:
        break;
    }
    if (!AddsToSelection(shift)) DeselectAll(0);
    AddFigure(std::move(figure), AutoSelect(), TInsertReason::irCreate, kOwnUndoStep);
}

void TVexal::ReleaseBlockTool(TMouseButton button, TShiftState shift, double x, double y) {
    FClickCount = 0;
    if (button == TMouseButton::mbRight) {
        CancelActions();
        return;
    }
    QString file = ToolInfo();
    if (ToolIdx() == ToolKind::BlockDialog)
        file = UiServices().OpenFileName(QStringLiteral("Block einfügen"), kBlockFilter,
                                         RegReadSetting(QStringLiteral("BlockDir"), kKeldraSettingsKey));
    if (!AddsToSelection(shift)) {
        DeselectAll(0);
        ReDrawSelection();
    }
    if (file.isEmpty()) return;
    InsertBlockwithFileName(ActiveLayer(), file, x, y, kOwnUndoStep);
}

TFigure* TVexal::InsertPictureFromTool(double x, double y) {
    // Without a file the picture dialog asks for one; cancelling inserts nothing.
    QString file = ToolInfo();
    if (file.isEmpty())
        file = UiServices().OpenFileName(QStringLiteral("Bild einfügen"), PictureLoader::FileFilter(),
                                         DefaultPictureFolder());
    return PlacePictureFile(file, x, y, kOwnUndoStep);
}

bool TVexal::InsertPictureFile(const QString& fileName, double x, double y) {
    CancelActions();
    TFigure* picture = nullptr;
    if (InsertPicture) {
        // The handler placed a picture of its own making: its insertion is recorded here.
        picture = InsertPicture(this, fileName, 0, x, y);
        if (picture) RecordInsert(picture, 0);
    } else {
        picture = PlacePictureFile(fileName, x, y, kOwnUndoStep);
    }
    if (!picture) return false;
    Refresh();
    return true;
}

bool TVexal::InsertBlockFile(const QString& fileName, double x, double y) {
    CancelActions();
    return InsertBlockwithFileName(ActiveLayer(), fileName, x, y, kOwnUndoStep) != nullptr;
}

TFigure* TVexal::PlacePictureFile(const QString& file, double x, double y, TUndoStep undo) {
    if (file.isEmpty()) return nullptr;
    if (PictureLoader::IsMetafileName(file)) {
        const TMetafilePictureFactory factory = MetafilePictureFactory();
        if (!factory) return nullptr;
        std::unique_ptr<TFigure> metafile = factory(file, this, LayerAt(ActiveLayer()), x, y);
        return metafile ? AddFigure(std::move(metafile), false, TInsertReason::irCreate, undo) : nullptr;
    }
    return InsertBitmapFigure(ActiveLayer(), file, false, x, y, undo);
}

void TVexal::ReleasePictureTool(TMouseButton button, TShiftState shift, double x, double y) {
    FClickCount = 0;
    if (button == TMouseButton::mbRight) {
        CancelActions();
        return;
    }
    if (!AddsToSelection(shift)) {
        DeselectAll(0);
        ReDrawSelection();
    }
    if (!InsertPicture) {
        if (InsertPictureFromTool(x, y)) Refresh();
        return;
    }
    // The handler placed a picture of its own making: its insertion is recorded here.
    if (TFigure* picture = InsertPicture(this, ToolInfo(), FToolValue, x, y)) {
        RecordInsert(picture, 0);
        Refresh();
    }
}
