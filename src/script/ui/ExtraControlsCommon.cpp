/*
 * Helpers shared by the extra controls: range and answer checks that raise EScriptError, a
 * liveness test through the object table, and frame drawing that paints one-pixel rings and
 * shrinks the caller's rectangle, so frames drawn one after another nest inward.
 */
#include "script/ui/ExtraControlsCommon.h"

#include "script/RtlText.h"
#include "script/ScriptObjects.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <charconv>

namespace ExtraControls {

std::int32_t CheckRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    if (value < low || value > high) throw EScriptError("Invalid property value");
    return value;
}

std::int32_t AnswerIndex(const std::string& answer, const std::vector<std::string>& texts,
                         const std::string& controlName) {
    const auto count = static_cast<std::int32_t>(texts.size());
    if (answer.size() > 1 && answer[0] == '#') {
        std::int32_t index = -1;
        const char* first = answer.data() + 1;
        const char* last = answer.data() + answer.size();
        // Everything after '#' must be a decimal index in range: among three texts, "#2" gives 2,
        // while "#2x", "#-1" or "#5" fall through and are matched as text.
        const auto [end, error] = std::from_chars(first, last, index);
        if (error == std::errc() && end == last && index >= 0 && index < count) return index;
    }
    // The first equal text wins, so among duplicate texts the lower index is returned.
    for (std::int32_t k = 0; k < count; ++k)
        if (ScriptRtl::AnsiSameText(texts[static_cast<std::size_t>(k)], answer)) return k;
    throw EScriptError("The answer \"" + answer + "\" names no item of " + controlName);
}

bool Alive(std::int32_t id) {
    return TScriptObjectTable::Instance().Find(id) != nullptr;
}

QColor FrameLight(const QWidget& widget) {
    return widget.palette().color(QPalette::Light);
}

QColor FrameDark(const QWidget& widget) {
    return widget.palette().color(QPalette::Dark);
}

void Frame3D(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width) {
    // Stops once the rectangle is empty, so a frame wider than the widget paints only the rings
    // that fit.
    for (int ring = 0; ring < width && rect.width() > 0 && rect.height() > 0; ++ring) {
        // The corner at the top right belongs to the dark side, the one at
        // the bottom left to the light side.
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
        painter.fillRect(QRect(rect.left() + 1, rect.bottom(), rect.width() - 1, 1), bottomRight);
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}

} // namespace ExtraControls
