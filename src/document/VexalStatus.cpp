// TVexal: the status texts of the mouse position (channels 166 to 168 and
// OnStatusMessages): coordinates always, length and angle while the tool
// creates a figure or spans a rectangle.
#include "document/StatusTexts.h"
#include "document/Vexal.h"

#include <cmath>

// Coordinates are rebuilt on every move. Length and angle are rebuilt only while the tool has a
// rubber figure and at least one click; otherwise they keep their last texts until
// ClearMeasureStatus empties them.
void TVexal::UpdateStatus(double x, double y) {
    FCoordinateText = StatusText::Coordinates(x, y, RulerSystem() == TRulerSystem::rsWhitworth);
    const std::vector<TDoublePoint>& clicks = FTool->Clicks();
    const TFigure* rubber = FTool->Rubber();
    if (rubber && FTool->ClickCount() > 0 && !clicks.empty()) {
        const TDoublePoint anchor = clicks.back();
        // Distance from the last click to the cursor: a click at (0, 0) and a cursor at (3, 4)
        // give 5 before MapScale is applied.
        FLengthText = StatusText::Length(std::hypot(x - anchor.X, y - anchor.Y), MapScale());
        const bool yDown = VerticalZero() == TVertZero::vzTop;
        const double direction = StatusText::ScreenAngle(anchor.X, anchor.Y, x, y, yDown);
        // Precedence: first the tool's rotation angle, then, for a polyline with two clicks or
        // more, the turn against the previous segment, else the absolute direction.
        if (const std::optional<double> turn = FTool->RotationDegrees()) {
            FAngleText = StatusText::Angle(*turn);
        } else if (rubber->IsPolyline() && clicks.size() >= 2) {
            const TDoublePoint before = clicks[clicks.size() - 2];
            const double last = StatusText::ScreenAngle(before.X, before.Y, anchor.X, anchor.Y, yDown);
            FAngleText = StatusText::TurnAngle(direction - last);
        } else {
            FAngleText = StatusText::Angle(direction);
        }
    }
    PublishStatus();
}

void TVexal::ClearMeasureStatus() {
    FLengthText.clear();
    FAngleText.clear();
    PublishStatus();
}

void TVexal::PublishStatus() {
    if (TEventEngine* channel = FindEventEngine(StatusChannel::Coordinates))
        channel->SetText(FCoordinateText);
    if (TEventEngine* channel = FindEventEngine(StatusChannel::Length)) channel->SetText(FLengthText);
    if (TEventEngine* channel = FindEventEngine(StatusChannel::Angle)) channel->SetText(FAngleText);
    // The handler's second text is always empty.
    if (OnStatusMessages) OnStatusMessages(this, FCoordinateText, QString(), FAngleText, FLengthText);
}
