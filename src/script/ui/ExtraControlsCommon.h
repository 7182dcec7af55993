#pragma once
// What the extra controls (shapes, pictures, panels, notebooks, headers,
// radio groups, timers) share: the widget behind a component, value checks,
// answers that name an item, and the three-dimensional frames of panels and
// bevels.

#include "script/ScriptErrors.h"
#include "script/ui/ScriptControl.h"

#include <QColor>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;
class QWidget;

namespace ExtraControls {

// The Qt object of a component as W; a component whose Qt object is gone
// raises "Invalid object reference", as a freed one does. (The widgets of
// this library have no meta-objects of their own: dynamic_cast, not
// qobject_cast.)
template <typename W> W& QtOf(const TScriptQtComponent& component) {
    auto* object = dynamic_cast<W*>(component.QtObject());
    if (object == nullptr) throw EScriptError("Invalid object reference");
    return *object;
}

// Raises "Invalid property value" unless low <= value <= high.
std::int32_t CheckRange(std::int32_t value, std::int32_t low, std::int32_t high);

// The index an answer names among the texts: "#N" is index N, any other
// answer the first text equal to it (case does not matter). Raises a clear
// error naming the control when there is none.
std::int32_t AnswerIndex(const std::string& answer, const std::vector<std::string>& texts,
                         const std::string& controlName);

// Whether the component with this id still lives (a handler may free it).
bool Alive(std::int32_t id);

// The colours of raised and lowered frames: light above and left, dark below
// and right (raised); the other way round for lowered ones.
QColor FrameLight(const QWidget& widget);
QColor FrameDark(const QWidget& widget);

// Draws `width` rings of a frame inside `rect`, top and left in `topLeft`,
// bottom and right in `bottomRight`, and shrinks `rect` to what is inside.
void Frame3D(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width);

} // namespace ExtraControls
