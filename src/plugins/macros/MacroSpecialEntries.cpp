/*
 * Supplies script entries whose arguments or results do not map one to one onto a single library
 * call: a shared point buffer for polylines, coordinate conversions with in/out arguments, byte
 * streams, and single coordinates of points and rectangles. Each entry pairs a script name and a
 * parameter string with a function over the call's arguments. SetPointArray and FillPointArray
 * write the static buffer, PolyLine reads it, and MacroPointBuffer exposes it. The points
 * therefore carry over from one call to the next until they are replaced or cleared.
 */
#include "plugins/macros/MacroSpecialEntries.h"

#include "keldra_plugin.h"
#include "plugins/macros/MacroArguments.h"
#include "script/ScriptErrors.h"

#include <QString>
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace {

// More points than a polyline of a drawing sensibly holds are refused
// before the buffer takes the memory.
constexpr std::int32_t kMaxBufferPoints = 10'000'000;

// A function-local static: one buffer for the whole program, stored as x, y pairs.
std::vector<double>& Buffer() {
    static std::vector<double> points;
    return points;
}

TScriptValue SetPointArray(TMacroArguments& a) {
    const std::int32_t index = a.Int(0);
    const double x = a.Dbl(1);
    const double y = a.Dbl(2);
    // The check comes before the resize, so a huge index never allocates; the top index,
    // 9,999,999, needs 20,000,000 doubles.
    if (index < 0 || index >= kMaxBufferPoints)
        throw EScriptError("SetPointArray: point index " + std::to_string(index) + " is out of range (0 to " +
                           std::to_string(kMaxBufferPoints - 1) + ")");
    std::vector<double>& points = Buffer();
    const auto at = static_cast<std::size_t>(index) * 2;
    // The buffer grows to hold the point and zero-fills any gap: index 3 on an empty buffer gives
    // 8 values, with points 0 to 2 at (0, 0).
    if (at >= points.size()) points.resize(at + 2, 0.0);
    points[at] = x;
    points[at + 1] = y;
    return {};
}

// Digits, points and minus signs make a number; anything else separates
// numbers. The numbers are taken in pairs as x and y.
TScriptValue FillPointArray(TMacroArguments& a) {
    const std::string text = a.Call().Args[0].AsString();
    std::vector<double>& points = Buffer();
    // The buffer is cleared up front, so a text that throws leaves it empty rather than holding
    // the old points.
    points.clear();
    std::vector<double> numbers;
    // "10,20 30;40" gives the points (10, 20) and (30, 40); "1-2" forms one token and fails as no
    // number.
    const auto isNumberChar = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; };
    for (std::size_t k = 0; k < text.size();) {
        if (!isNumberChar(text[k])) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < text.size() && isNumberChar(text[end])) ++end;
        const std::string token = text.substr(k, end - k);
        bool ok = false;
        const double value = QString::fromLatin1(token.data(), static_cast<qsizetype>(token.size())).toDouble(&ok);
        if (!ok) throw EScriptError("FillPointArray: '" + token + "' is no number");
        // The check comes before the push, so at most 20,000,000 numbers are taken and the next
        // one throws.
        if (numbers.size() / 2 >= static_cast<std::size_t>(kMaxBufferPoints))
            throw EScriptError("FillPointArray: more than " + std::to_string(kMaxBufferPoints) + " points");
        numbers.push_back(value);
        k = end;
    }
    if (numbers.empty()) throw EScriptError("FillPointArray: the text holds no numbers");
    if (numbers.size() % 2 != 0)
        throw EScriptError("FillPointArray: the text holds " + std::to_string(numbers.size()) +
                           " numbers; points need them in pairs (x, y)");
    // Only a complete, even list replaces the buffer.
    points = std::move(numbers);
    return {};
}

TScriptValue PolyLine(TMacroArguments& a) {
    const std::vector<double>& points = Buffer();
    // The count is in whole points; both fillers write pairs, so the buffer's size is even here.
    return MacroResult::Fig(vxPolyLine(a.Int(0), points.data(), static_cast<int32_t>(points.size() / 2), a.Int(1),
                                       a.Enum(2), a.Color(3), a.Enum(4), a.Enum(5), a.Color(6), a.Bool(7),
                                       a.Bool(8)));
}

// ConvertXY(x, y, z) and DeConvertXY(x, y, z) take a point of three
// coordinates; the page is flat, so z comes back 0. The device position is
// given in pixels as reals (DeConvertXY rounds it to whole pixels).
TScriptValue ConvertXY(TMacroArguments& a) {
    double* x = a.DblInOut(0);
    double* y = a.DblInOut(1);
    VXIPOINT device{};
    // The device point filled here is not returned. WriteBack then gives the values behind x and y
    // back to the script, and the third argument is set to 0 directly.
    vxConvertXY(x, y, &device);
    a.WriteBack();
    a.Call().Args[2] = TScriptValue::FromReal(0);
    return {};
}

TScriptValue DeConvertXY(TMacroArguments& a) {
    const double px = a.Dbl(0);
    const double py = a.Dbl(1);
    // The range check comes before the cast, so NaN or 1e12 throws; 12.5 rounds to 13 and -12.5 to
    // -13.
    if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > INT_MAX || std::abs(py) > INT_MAX)
        throw EScriptError("DeConvertXY: the device position is out of range");
    const VXIPOINT device{static_cast<std::int32_t>(std::lround(px)), static_cast<std::int32_t>(std::lround(py))};
    double* x = a.DblOut(0);
    double* y = a.DblOut(1);
    vxDeConvertXY(x, y, &device);
    a.WriteBack();
    a.Call().Args[2] = TScriptValue::FromReal(0);
    return {};
}

TScriptValue Bytes(const void* data, std::int32_t size) {
    // A null pointer or a size of 0 or less gives an empty string, so no bytes are read through
    // null.
    if (!data || size <= 0) return TScriptValue::FromString({});
    return TScriptValue::FromString(std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size)));
}

// A size beyond the script's text takes the text only.
std::int32_t BytesToSend(std::int32_t size, const std::string& data) {
    // Widening to 64 bits lets the size be clamped between 0 and the string's length: 100 with 5
    // bytes sends 5, and -1 sends 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(size, 0, static_cast<std::int64_t>(data.size())));
}

TScriptValue GetCustomStream(TMacroArguments& a) {
    std::int32_t* size = a.IntOut(0);
    const void* data = vxGetCustomStream(size);
    // *size is read only after the library call has filled it, and the same size goes back to the
    // script's first argument.
    const TScriptValue result = Bytes(data, *size);
    a.WriteBack();
    return result;
}

TScriptValue SetCustomStream(TMacroArguments& a) {
    const std::string data = a.Call().Args[1].AsString();
    vxSetCustomStream(BytesToSend(a.Int(0), data), data.data());
    return {};
}

TScriptValue GetFigureCustomStream(TMacroArguments& a) {
    VXFIGURE figure = a.Fig(0);
    std::int32_t* size = a.IntOut(1);
    const void* data = vxGetFigureCustomStream(figure, size);
    const TScriptValue result = Bytes(data, *size);
    a.WriteBack();
    return result;
}

TScriptValue SetFigureCustomStream(TMacroArguments& a) {
    const std::string data = a.Call().Args[2].AsString();
    vxSetFigureCustomStream(a.Fig(0), BytesToSend(a.Int(1), data), data.data());
    return {};
}

// Wraps the getters that fill a rectangle through a pointer, so each entry can return one side.
VXRECT RectOf(void (*get)(VXRECT*)) {
    VXRECT rect{};
    get(&rect);
    return rect;
}

// Each _X and _Y entry converts the point anew and keeps just one coordinate.
VXIPOINT ClientToScreen(TMacroArguments& a) {
    const VXIPOINT in{a.Int(0), a.Int(1)};
    VXIPOINT out{};
    vxClientToScreen(&in, &out);
    return out;
}

VXIPOINT ScreenToClient(TMacroArguments& a) {
    const VXIPOINT in{a.Int(0), a.Int(1)};
    VXIPOINT out{};
    vxScreenToClient(&in, &out);
    return out;
}

} // namespace

const std::vector<TMacroSpecialEntry>& MacroSpecialEntries() {
    using R = TScriptValue;
    using A = TMacroArguments;
    // Built once on first use and then returned by reference for every later call.
    static const std::vector<TMacroSpecialEntry> entries = {
        {"SetPointArray", "vvv", &SetPointArray},
        {"FillPointArray", "v", &FillPointArray},
        {"PolyLine", "vvvvvvvvv", &PolyLine},
        {"ConvertXY", "rrr", &ConvertXY},
        {"DeConvertXY", "rrr", &DeConvertXY},
        {"GetCustomStream", "r", &GetCustomStream},
        {"SetCustomStream", "vr", &SetCustomStream},
        {"GetFigureCustomStream", "vr", &GetFigureCustomStream},
        {"SetFigureCustomStream", "vvr", &SetFigureCustomStream},
        // One coordinate of a point or rectangle each.
        {"FigureGetPoint_X", "vv", [](A& a) -> R { return MacroResult::Dbl(vxFigureGetPoint(a.Fig(0), a.Int(1)).X); }},
        {"FigureGetPoint_Y", "vv", [](A& a) -> R { return MacroResult::Dbl(vxFigureGetPoint(a.Fig(0), a.Int(1)).Y); }},
        {"FigureGetDCPoint_X", "vv",
         [](A& a) -> R { return MacroResult::Int(vxFigureGetDCPoint(a.Fig(0), a.Int(1)).X); }},
        {"FigureGetDCPoint_Y", "vv",
         [](A& a) -> R { return MacroResult::Int(vxFigureGetDCPoint(a.Fig(0), a.Int(1)).Y); }},
        {"FigureGetCenter_X", "v", [](A& a) -> R { return MacroResult::Dbl(vxFigureGetCenter(a.Fig(0)).X); }},
        {"FigureGetCenter_Y", "v", [](A& a) -> R { return MacroResult::Dbl(vxFigureGetCenter(a.Fig(0)).Y); }},
        {"FigureGetRect_Left", "v", [](A& a) -> R { return MacroResult::Dbl(vxFigureGetRect(a.Fig(0)).Left); }},
        {"FigureGetRect_Right", "v", [](A& a) -> R { return MacroResult::Dbl(vxFigureGetRect(a.Fig(0)).Right); }},
        {"FigureGetRect_Top", "v", [](A& a) -> R { return MacroResult::Dbl(vxFigureGetRect(a.Fig(0)).Top); }},
        {"FigureGetRect_Bottom", "v",
         [](A& a) -> R { return MacroResult::Dbl(vxFigureGetRect(a.Fig(0)).Bottom); }},
        {"GetDCPoint_X", "vv", [](A& a) -> R { return MacroResult::Dbl(vxGetDCPoint(a.Pt(0)).X); }},
        {"GetDCPoint_Y", "vv", [](A& a) -> R { return MacroResult::Dbl(vxGetDCPoint(a.Pt(0)).Y); }},
        {"FigureGetControlPoint_X", "vvv",
         [](A& a) -> R { return MacroResult::Dbl(vxFigureGetControlPoint(a.Fig(0), a.Int(1), a.Int(2)).X); }},
        {"FigureGetControlPoint_Y", "vvv",
         [](A& a) -> R { return MacroResult::Dbl(vxFigureGetControlPoint(a.Fig(0), a.Int(1), a.Int(2)).Y); }},
        {"GetSelectionRect_Left", "", [](A&) -> R { return MacroResult::Dbl(RectOf(vxGetSelectionRect).Left); }},
        {"GetSelectionRect_Right", "",
         [](A&) -> R { return MacroResult::Dbl(RectOf(vxGetSelectionRect).Right); }},
        {"GetSelectionRect_Top", "", [](A&) -> R { return MacroResult::Dbl(RectOf(vxGetSelectionRect).Top); }},
        {"GetSelectionRect_Bottom", "",
         [](A&) -> R { return MacroResult::Dbl(RectOf(vxGetSelectionRect).Bottom); }},
        {"GetDrawingRect_Left", "", [](A&) -> R { return MacroResult::Dbl(RectOf(vxGetDrawingRect).Left); }},
        {"GetDrawingRect_Right", "", [](A&) -> R { return MacroResult::Dbl(RectOf(vxGetDrawingRect).Right); }},
        {"GetDrawingRect_Top", "", [](A&) -> R { return MacroResult::Dbl(RectOf(vxGetDrawingRect).Top); }},
        {"GetDrawingRect_Bottom", "",
         [](A&) -> R { return MacroResult::Dbl(RectOf(vxGetDrawingRect).Bottom); }},
        {"GetVisibleRect_Left", "", [](A&) -> R { return MacroResult::Dbl(RectOf(vxGetVisibleRect).Left); }},
        {"GetVisibleRect_Right", "", [](A&) -> R { return MacroResult::Dbl(RectOf(vxGetVisibleRect).Right); }},
        {"GetVisibleRect_Top", "", [](A&) -> R { return MacroResult::Dbl(RectOf(vxGetVisibleRect).Top); }},
        {"GetVisibleRect_Bottom", "",
         [](A&) -> R { return MacroResult::Dbl(RectOf(vxGetVisibleRect).Bottom); }},
        {"ClientToScreen_X", "vv", [](A& a) -> R { return MacroResult::Int(ClientToScreen(a).X); }},
        {"ClientToScreen_Y", "vv", [](A& a) -> R { return MacroResult::Int(ClientToScreen(a).Y); }},
        {"ScreenToClient_X", "vv", [](A& a) -> R { return MacroResult::Int(ScreenToClient(a).X); }},
        {"ScreenToClient_Y", "vv", [](A& a) -> R { return MacroResult::Int(ScreenToClient(a).Y); }},
    };
    return entries;
}

namespace MacroPointBuffer {
// Read-only access to the buffer that PolyLine draws from.
const std::vector<double>& Points() { return Buffer(); }
// Empties the buffer; a later PolyLine then passes a count of 0 points.
void Clear() { Buffer().clear(); }
} // namespace MacroPointBuffer
