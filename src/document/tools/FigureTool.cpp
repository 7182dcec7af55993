// TFigureTool: creating figures with the mouse.
#include "document/tools/FigureTool.h"

#include "document/Vexal.h"
#include "platform/UiServices.h"

#include <cmath>
#include <exception>

namespace {
// A press and release at least this many pixels apart drag a figure out.
constexpr double kDragOutPixels = 4.0;
} // namespace

const TFigureClass* ToolClassNamed(const QString& name) {
    if (name.isEmpty()) return nullptr;
    if (const TFigureClass* exact = FindFigureClass(name)) return exact;
    for (const TFigureClass* cls : RegisteredFigureClasses())
        if (cls->Name.compare(name, Qt::CaseInsensitive) == 0) return cls;
    return nullptr;
}

void TFigureTool::Press(const TMouseEvent&) {
    // The clicks are taken at the release.
}

void TFigureTool::Move(TMouseEvent& event) {
    if (!Creating()) return;
    ConstrainToAnchor(event.Shift, event.X, event.Y);
    FRubber->RubberMove(FClickCount, event.X, event.Y);
    RepaintOverlay();
}

void TFigureTool::ConstrainToAnchor(TShiftState shift, double& x, double& y) const {
    if (!(shift & Shift::ssCtrl) || FClicks.empty() || !Creating()) return;
    const TDoublePoint anchor = FClicks.back();
    // The coordinate that moved less is taken from the anchor.
    if (std::abs(x - anchor.X) >= std::abs(y - anchor.Y))
        y = anchor.Y;
    else
        x = anchor.X;
}

void TFigureTool::Release(const TMouseEvent& event) {
    double x = event.X;
    double y = event.Y;
    ConstrainToAnchor(event.Shift, x, y);
    ++FClickCount;
    const TFigureClass* cls = ToolClassNamed(Host().ToolInfo());
    if (!cls) {
        // An unknown tool class creates nothing.
        const bool shown = HasOverlay();
        Reset();
        if (shown) RepaintOverlay();
        return;
    }
    bool complete = false;
    if (FClickCount == 1) {
        complete = StartRubber(*cls, event, x, y);
        if (!FRubber) {
            Reset();
            return;
        }
    } else if (FRubber) {
        FClicks.push_back(DoublePoint(x, y));
        complete = FRubber->RubberClick(FClickCount, x, y);
        if (event.Button == TMouseButton::mbRight || FFinishOnRelease) complete = true;
    } else {
        Reset();
        return;
    }
    FFinishOnRelease = false;
    if (!complete) {
        RepaintOverlay();
        return;
    }
    Complete(*cls, event.Shift);
}

bool TFigureTool::StartRubber(const TFigureClass& cls, const TMouseEvent& event, double x, double y) {
    TVexal& host = Host();
    // A figure dragged out with the left button starts where the button
    // went down and takes the release as its second click.
    const TMousePress& press = LastPress();
    const TDoublePoint pressed = host.WorldToDevice(press.Point.X, press.Point.Y);
    const TDoublePoint released = host.WorldToDevice(x, y);
    const bool dragged = event.Button == TMouseButton::mbLeft && press.Button == TMouseButton::mbLeft &&
                         std::hypot(released.X - pressed.X, released.Y - pressed.Y) >= kDragOutPixels;
    const TDoublePoint start = dragged ? press.Point : DoublePoint(x, y);
    FRubber.reset();
    try {
        FRubber = CreateRubber(cls, start.X, start.Y);
    } catch (const std::exception&) {
        FRubber.reset();
    }
    if (!FRubber) return false;
    FState = TState::SetNextPoint;
    PrepareRubber(*FRubber);
    FRubber->FVertZero = static_cast<std::uint8_t>(host.VerticalZero());
    FRubber->FHorzZero = static_cast<std::uint8_t>(host.HorizontalZero());
    FClicks = {start};
    // A point is complete at its first click.
    bool complete = FRubber->IsMetafile() || FRubber->RubberClick(1, start.X, start.Y);
    if (!complete && dragged) {
        ++FClickCount;
        FRubber->RubberMove(FClickCount, x, y);
        FClicks.push_back(DoublePoint(x, y));
        complete = FRubber->RubberClick(FClickCount, x, y);
    }
    return complete;
}

void TFigureTool::Complete(const TFigureClass& cls, TShiftState shift) {
    TVexal& host = Host();
    std::unique_ptr<TFigure> rubber = std::move(FRubber);
    Reset();
    if (!host.ToolExtra().isEmpty()) host.SetUserFigureName(host.ToolExtra());
    std::unique_ptr<TFigure> figure = Commit(cls, *rubber);
    rubber.reset();
    if (figure) InsertCreated(std::move(figure), shift);
    // The one-shot tool ends here; the control keeps this tool alive until
    // the release has been handled.
    if (host.ToolIdx() == ToolKind::FigureOnce) host.SetTool(ToolKind::Select, QString());
    host.Refresh();
}

void TFigureTool::PrepareRubber(TFigure&) const {}

std::unique_ptr<TFigure> TFigureTool::Commit(const TFigureClass& cls, TFigure& rubber) {
    TVexal& host = Host();
    try {
        return CommitRubber(cls, &host, host.LayerAt(host.ActiveLayer()), &rubber);
    } catch (const std::exception& e) {
        ReportFailure(e);
    }
    return nullptr;
}

void TFigureTool::ReportFailure(const std::exception& error) const {
    UiServices().MessageBox(
        QStringLiteral("Die Figur kann nicht erzeugt werden: %1").arg(QString::fromUtf8(error.what())),
        QStringLiteral("Fehler"), TMessageKind::Error);
}

void TFigureTool::InsertCreated(std::unique_ptr<TFigure> figure, TShiftState shift) {
    TVexal& host = Host();
    TInsertState state = TInsertState::isInsert;
    if (host.BeforeFigureInsert) host.BeforeFigureInsert(&host, figure.get(), state);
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
    if (!AddsToSelection(shift)) host.DeselectAll(0);
    host.AddFigure(std::move(figure), host.AutoSelect(), TInsertReason::irCreate, kOwnUndoStep);
}

void TFigureTool::DoubleClick() {
    // The release of the double click completes the figure.
    if (Creating()) FFinishOnRelease = true;
}

void TFigureTool::Cancel() {
    Reset();
}

void TFigureTool::Reset() {
    FState = TState::SetFirstPoint;
    FRubber.reset();
    FClickCount = 0;
    FClicks.clear();
    FFinishOnRelease = false;
}

QString TFigureTool::StateName() const {
    return FState == TState::SetFirstPoint ? QStringLiteral("SetFirstPoint") : QStringLiteral("SetNextPoint");
}
