// TVexal: construction, the current tool, cancelling, keys, losing the mouse,
// the near-point snap and the overlay of the tool's rubber bands and ghosts.
#include "document/Vexal.h"

#include "model/figures/FigureEngine.h"
#include "model/geometry/Geometry.h"
#include "platform/QtCanvas.h"
#include "render/PaintBoxExt.h"
#include "render/ToolCursors.h"

#include <unordered_set>
#include <QFocusEvent>

namespace {
constexpr int kEscapeKey = 0x1B;
// Margin added to each side of a figure's bounds within which its points are tried for a snap.
constexpr double kNearPointReach = 10.0;

int CursorOfTool(int kind) {
    switch (kind) {
    case ToolKind::Select:
        return CursorNumber::Default;
    case ToolKind::ZoomArea:
    case ToolKind::DetailArea:
        return CursorNumber::Zoom;
    case ToolKind::MoveAll:
        return CursorNumber::MoveAll;
    case ToolKind::Delete:
        return CursorNumber::Delete;
    default:
        return CursorNumber::Cross;
    }
}
} // namespace

namespace {
// Holds the addresses of the controls alive now, so that code holding a raw pointer can check it
// with IsLiveControl.
std::unordered_set<const void*>& LiveControls() {
    static std::unordered_set<const void*> controls;
    return controls;
}
} // namespace

bool TVexal::IsLiveControl(const void* address) { return address && LiveControls().count(address) != 0; }

TVexal::TVexal(QWidget* parent) : TVXDrawing(parent) {
    LiveControls().insert(this);
    const QString noText;
    AddEventEngine(StatusChannel::Coordinates, 0, 0, noText);
    AddEventEngine(StatusChannel::Length, 0, 0, noText);
    AddEventEngine(StatusChannel::Angle, 0, 0, noText);
    // Focus and mouse grab losses of the paint box end drags.
    PaintBox()->installEventFilter(this);
    // Each control's default name takes the next untitled number.
    FUntitledName = QStringLiteral("Zeichnung%1").arg(NextUntitledNumber());
    // The tool is made from the current tool state before the channels are subscribed.
    FTool = MakeMouseTool(*this, ToolIdx(), ToolInfo());
    SubscribeChannels();
}

TVexal::~TVexal() {
    LiveControls().erase(this);
    UnsubscribeChannels();
    // The overlay must not be painted from a half-destroyed control.
    FRetiredTools.clear();
    // The current tool is cancelled without the overlay repaint that DropInteraction does.
    FTool->Cancel();
}

void TVexal::SetMouseCommands(bool value) {
    // A change of mode first drops any interaction in progress.
    if (FMouseCommands == value) return;
    DropInteraction();
    FMouseCommands = value;
}

TFigure* TVexal::Rubber() const {
    return FTool->Rubber();
}

TFigure* TVexal::Ghost() const {
    return FTool->Ghost();
}

TModPoint* TVexal::HitHandle() const {
    return FTool->HitHandle();
}

bool TVexal::Idle() const {
    // Idle means no clicks counted, no overlay and no drag.
    return FTool->ClickCount() == 0 && !FTool->HasOverlay() && FTool->DragMode() == TDragMode::None;
}

void TVexal::SetTool(int kind, const QString& className, int value) {
    // A kind out of range falls back to Select.
    if (kind < ToolKind::Select || kind > ToolKind::Delete) kind = ToolKind::Select;
    QString info = className;
    FToolExtra.clear();
    if (kind == ToolKind::Figure) {
        // For the figure tool, the text after the first '>' goes to FToolExtra and the tool gets
        // only the part before it; "A>B" gives "A" and "B". FLastToolClass keeps the whole name.
        const qsizetype split = info.indexOf(QLatin1Char('>'));
        if (split >= 0) {
            FToolExtra = info.mid(split + 1);
            info.truncate(split);
        }
    }
    SetToolState(kind, info);
    FToolValue = value;
    ShowToolCursor();
    if (TEventEngine* channel = FindEventEngine(DocChannel::Control)) channel->Notify();
    // The tool in hand ends unapplied; while it still handles an event it is
    // kept alive until the event is done.
    DropInteraction();
    FRetiredTools.push_back(std::move(FTool));
    FTool = MakeMouseTool(*this, ToolIdx(), ToolInfo());
    // When no tool event is being handled, the retired tool can be freed at once.
    if (FToolEvents == 0) FRetiredTools.clear();
    FLastToolClass = className;
    if (OnToolChanged) OnToolChanged(this);
}

void TVexal::CancelActions() {
    // An unfinished figure creation with a figure tool keeps that tool; in every other case the
    // tool goes back to Select.
    const bool creating =
        CreationInProgress() && (ToolIdx() == ToolKind::Figure || ToolIdx() == ToolKind::FigureOnce);
    DropInteraction();
    if (!creating) SetTool(ToolKind::Select, QString());
    Refresh();
}

void TVexal::BeforeHistoryStep() {
    // Undo and redo end what is in progress; they repaint themselves.
    const bool creating =
        CreationInProgress() && (ToolIdx() == ToolKind::Figure || ToolIdx() == ToolKind::FigureOnce);
    DropInteraction();
    // Same rule as CancelActions, but with no Refresh, and Select is not set again when it is
    // already the tool.
    if (!creating && ToolIdx() != ToolKind::Select) SetTool(ToolKind::Select, QString());
}

void TVexal::DropInteraction() {
    // Read before Cancel clears the tool's state, so feedback shown before the cancel is still
    // repainted away.
    const bool shown = HasOverlay();
    FTool->Cancel();
    FPressed = false;
    FPress.Shift = 0;
    ShowToolCursor();
    if (shown) RepaintOverlay();
}

void TVexal::ShowToolCursor() {
    SetCursorKind(IdleCursor());
}

int TVexal::IdleCursor() const {
    return CursorOfTool(ToolIdx());
}

void TVexal::RepaintOverlay() {
    ShowWorkBitmap();
}

void TVexal::DoKeyStroke(int key, TShiftState shift) {
    // With key commands on, keys they do not handle go on to the base. With them off, Escape
    // cancels only while mouse commands are on.
    if (KeyCommands()) {
        if (HandleKeyStroke(key, shift)) return;
    } else if (key == kEscapeKey && FMouseCommands) {
        CancelActions();
        return;
    }
    TVXDrawing::DoKeyStroke(key, shift);
}

void TVexal::LoseMouse() {
    // The release will never come: a drag or a dragged rectangle ends unapplied.
    if (FPressed && FTool->EndsOnLostMouse()) DropInteraction();
    FPressed = false;
}

void TVexal::focusOutEvent(QFocusEvent* event) {
    TVXDrawing::focusOutEvent(event);
    // A menu or a pop-up opened over the control keeps the operation.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::MenuBarFocusReason) LoseMouse();
}

bool TVexal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PaintBox()) {
        // Losing the mouse grab or the window ends a drag just as losing focus does.
        if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate) LoseMouse();
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason) LoseMouse();
        }
    }
    return TVXDrawing::eventFilter(watched, event);
}

void TVexal::PrintMessage(const QString& text) {
    // The message shows in the angle part of the status.
    FAngleText = text;
    PublishStatus();
}

// Tries the figures in list order and stops at the first snap: the figure's own points first, then
// OnSnapToFigure. Figures on a hidden layer are skipped, and so are figures whose bounds, widened
// by kNearPointReach, miss the point; bounds 0..100 accept x from -10 to 110. Figures with no
// layer are always tried.
bool TVexal::SnapToNearPoint(double& x, double& y) {
    for (int i = 0; i < FigureCount(); ++i) {
        TFigure* figure = GetFigure(i);
        if (figure->FLayer && !figure->FLayer->IsVisible()) continue;
        double maxX = 0, maxY = 0, minX = 0, minY = 0;
        figure->GetBounds(maxX, maxY, minX, minY);
        if (x < minX - kNearPointReach || x > maxX + kNearPointReach || y < minY - kNearPointReach ||
            y > maxY + kNearPointReach)
            continue;
        if (figure->SnapToPoint(x, y)) return true;
        if (OnSnapToFigure && OnSnapToFigure(this, figure, x, y)) return true;
    }
    return false;
}

bool TVexal::HasOverlay() const {
    return FTool && FTool->HasOverlay();
}

// Draws the tool's feedback on the image, first with the page mapping, then again inside the
// detail rectangle with the detail mapping. Afterwards the page mapping is put back and the
// engine's previous canvas and region flag are restored, even after an exception.
void TVexal::PaintOverlay(QImage& image) const {
    if (!FTool) return;
    TVXDrawEngine& engine = DrawEngine();
    TCanvas* previous = engine.Canvas();
    const bool skipRegions = engine.SkipRegions();
    const auto drawFeedback = [&](bool trace) { FTool->DrawOverlay(engine, trace); };
    try {
        // Feedback is never hit-tested.
        engine.SetSkipRegions(true);
        {
            TQtCanvas canvas(&image);
            ApplyFigureClip(canvas);
            PageMapping().InstallInto(engine);
            engine.SetCanvas(&canvas);
            drawFeedback(true);
            engine.SetCanvas(nullptr); // before the canvas ends
        }
        if (DetailWindow()) {
            // The detail window shows the same feedback, magnified.
            const QRect r = DetailRect();
            TQtCanvas canvas(&image);
            canvas.IntersectClipRect({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
            InstallDetailMapping(QPoint(0, 0));
            engine.SetCanvas(&canvas);
            drawFeedback(false);
            engine.SetCanvas(nullptr);
        }
    } catch (const std::exception&) {
        // Feedback is decoration: a failure shows the plain picture.
    }
    PageMapping().InstallInto(engine);
    engine.SetCanvas(previous);
    engine.SetSkipRegions(skipRegions);
}
