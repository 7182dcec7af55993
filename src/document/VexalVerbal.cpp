// The command line: a verb and its numbers, typed as text.
//
// "LINE 10,10,20,10" draws a line; numbers are read in pairs of x and y,
// each one also moving the command line's last point; ">" and "<" make the
// numbers from there on relative to the last point. Lengths are in
// centimetres or millimetres at page or real scale, angles in degrees or
// radians.
#include "document/Vexal.h"

#include "platform/UiServices.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Shown by refuse for an unknown verb, a wrong number count, or a number that is not valid or not
// finite.
const QString kUnknownCommand = QStringLiteral("unbekanntes Kommando");
const QString kWrongParameters = QStringLiteral("falscher Parameter für diese Kommando");
const QString kInvalidParameter = QStringLiteral("ungültiger Parameter");

struct TVerbalArgument {
    double Value = 0; // after the relative mode: the coordinate it stands for
    bool Valid = false;
};

// A number in the locale's form, else with either decimal separator.
bool ParseVerbalNumber(const QString& text, double& value) {
    // The locale is tried first, with group separators rejected, and its result is kept only when
    // finite; otherwise ParseUiFloat decides.
    if (text.isEmpty()) return false;
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double parsed = locale.toDouble(text, &ok);
    if (ok && std::isfinite(parsed)) {
        value = parsed;
        return true;
    }
    return ParseUiFloat(text, value);
}

// Splits the text after the verb at every comma and blank.
QStringList SplitArguments(const QString& rest) {
    // Every comma and every blank ends a part, so neighbouring separators give empty parts: "10,
    // 20" yields "10", "" and "20", three arguments of which the empty one is invalid.
    QStringList parts;
    QString current;
    for (const QChar c : rest) {
        if (c == QLatin1Char(',') || c == QLatin1Char(' ')) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

// Case-insensitive match against any of the aliases.
bool IsVerb(const QString& verb, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (verb.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

void TVexal::VerbalMessage(const QString& text) {
    UiServices().MessageBox(text, QStringLiteral("quellin"), TMessageKind::Information);
}

// Real scale divides by the map scale, taken as at least 1, and then centimetres are multiplied by
// 10. Example: 5 cm at real scale 1:100 gives 5 / 100 × 10 = 0.5.
double TVexal::VerbalLength(double value) const {
    if (FVerbalRealScale) value /= std::max(1, MapScale());
    if (FVerbalUnit == TVerbalUnit::Centimetre) value *= 10.0;
    return value;
}

double TVexal::VerbalAngleValue(double value) const {
    // Degrees become radians, so 90 gives π/2; radians pass through unchanged.
    return FVerbalAngle == TVerbalAngle::Degree ? value * std::numbers::pi / 180.0 : value;
}

void TVexal::ExecuteVerbalCommand(const QString& text) {
    // Cleared on every call and set only by refuse, so it reports whether this command was
    // refused.
    FVerbalRefused = false;
    const QString line = text.trimmed();
    if (line.isEmpty()) return;
    // The verb runs to the first blank; a line without a blank has no arguments.
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    const QString verb = blank < 0 ? line : line.left(blank);
    const QStringList texts = blank < 0 ? QStringList() : SplitArguments(line.mid(blank + 1));

    // Reading the numbers moves the last point, whatever the verb turns out to be.
    const TDoublePoint start = FVerbalLast;
    // Once set, the mode holds for every later number. Example: with the last point at (10, 10),
    // "LINE >5,0,5,5" gives (15, 10) and then (20, 15).
    int relative = 0; // +1 relative plus, −1 relative minus
    std::vector<TVerbalArgument> args;
    bool outOfRange = false;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QString number = texts[i];
        if (number.startsWith(QLatin1Char('>'))) {
            relative = 1;
            number.remove(0, 1);
        } else if (number.startsWith(QLatin1Char('<'))) {
            relative = -1;
            number.remove(0, 1);
        }
        TVerbalArgument arg;
        double value = 0;
        arg.Valid = ParseVerbalNumber(number, value);
        // An invalid number counts as 0: it leaves the coordinate unchanged in relative mode and
        // sets it to 0 otherwise.
        if (!arg.Valid) value = 0;
        // Even positions update X and odd ones update Y, so with an odd count the last number
        // moves only X.
        double& coordinate = i % 2 == 0 ? FVerbalLast.X : FVerbalLast.Y;
        const double next = relative == 0 ? value : coordinate + relative * value;
        // A sum beyond the range of numbers leaves the point where it was.
        if (std::isfinite(next))
            coordinate = next;
        else
            outOfRange = true;
        arg.Value = coordinate;
        args.push_back(arg);
    }
    const std::size_t count = args.size();
    const auto length = [&](std::size_t i) { return VerbalLength(args[i].Value); };
    // Lengths beyond the range of numbers once converted make no figure.
    const auto lengthsFinite = [&]() {
        for (std::size_t i = 0; i < args.size(); ++i)
            if (!std::isfinite(length(i))) return false;
        // The start point is checked too, because LINE with two numbers draws from it.
        return std::isfinite(VerbalLength(start.X)) && std::isfinite(VerbalLength(start.Y));
    };
    const TFigureDefaults d = Defaults();
    const int layer = ActiveLayer();
    const int penStyle = static_cast<int>(d.PenStyle);
    const int brushStyle = static_cast<int>(d.BrushStyle);
    const int rowStyle = static_cast<int>(d.RowStyle);
    // Marks the command refused, tells the user and repaints; callers return its void result.
    const auto refuse = [&](const QString& message) {
        FVerbalRefused = true;
        VerbalMessage(message);
        Refresh();
    };
    // Angles must be numbers.
    const auto anglesValid = [&](std::size_t from) {
        for (std::size_t i = from; i < count; ++i)
            if (!args[i].Valid) return false;
        return true;
    };

    const bool shape = IsVerb(verb, {"LINE", "RECTANGLE", "RECT", "POLYLINE", "POLYGON", "CIRCLE", "CIRC",
                                     "ELLIPSE", "ELP", "ARC", "MOVE"});
    // Only these verbs are checked here; ROTATE and REALSCALE test their own numbers.
    if (shape && (outOfRange || !lengthsFinite())) return refuse(kInvalidParameter);

    if (IsVerb(verb, {"LINE"})) {
        if (count == 4) {
            Line(layer, length(0), length(1), length(2), length(3), d.PenWidth, penStyle, d.PenColor, rowStyle, true);
        } else if (count == 2) {
            Line(layer, VerbalLength(start.X), VerbalLength(start.Y), length(0), length(1), d.PenWidth, penStyle,
                 d.PenColor, rowStyle, true);
        } else {
            return refuse(kWrongParameters);
        }
    } else if (IsVerb(verb, {"RECTANGLE", "RECT"})) {
        if (count != 4) return refuse(kWrongParameters);
        Rectangle(layer, length(0), length(1), length(2), length(3), d.PenWidth, penStyle, d.PenColor, brushStyle,
                  d.BrushColor, true);
    } else if (IsVerb(verb, {"POLYLINE", "POLYGON"})) {
        // Pairs of coordinates, at least two points.
        if (count < 4 || count % 2 != 0) return refuse(kWrongParameters);
        std::vector<TDoublePoint> points;
        for (std::size_t i = 0; i + 1 < count; i += 2) points.push_back({length(i), length(i + 1), 0});
        // POLYGON closes the outline; POLYLINE leaves it open.
        const bool closed = IsVerb(verb, {"POLYGON"});
        PolyLine(layer, points, d.PenWidth, penStyle, d.PenColor, rowStyle, brushStyle, d.BrushColor, closed, true);
    } else if (IsVerb(verb, {"CIRCLE", "CIRC"})) {
        if (count != 3) return refuse(kWrongParameters);
        DrawCircle(layer, length(0), length(1), length(2), d.PenWidth, penStyle, d.PenColor, brushStyle,
                   d.BrushColor, true);
    } else if (IsVerb(verb, {"ELLIPSE", "ELP"})) {
        if (count != 4) return refuse(kWrongParameters);
        Ellipse(layer, length(0), length(1), length(2), length(3), 0.0, d.PenWidth, penStyle, d.PenColor,
                brushStyle, d.BrushColor, true);
    } else if (IsVerb(verb, {"ARC"})) {
        // Four numbers give one angle, with the first angle set to 0; five numbers give both
        // angles.
        if (count != 4 && count != 5) return refuse(kWrongParameters);
        // The numbers from index 3 on are angles and must have parsed.
        if (!anglesValid(3)) return refuse(kInvalidParameter);
        const double a1 = count == 5 ? VerbalAngleValue(args[3].Value) : 0.0;
        const double a2 = VerbalAngleValue(args[count - 1].Value);
        Arc(layer, length(0), length(1), length(2), a1, a2, d.PenWidth, penStyle, d.PenColor, brushStyle,
            d.BrushColor, static_cast<int>(d.ArcStyle), true);
    } else if (IsVerb(verb, {"ROTATE", "ROT"})) {
        if (count != 1) return refuse(kWrongParameters);
        if (!anglesValid(0)) return refuse(kInvalidParameter);
        // About the centre of the rectangle round the selected figures (the
        // selection list may not be rebuilt yet).
        bool any = false;
        // Bounds come back largest first, and the first selected figure seeds the box. With
        // nothing selected, nothing turns and no message is shown.
        double maxX = 0, maxY = 0, minX = 0, minY = 0;
        for (int i = 0; i < FigureCount(); ++i) {
            const TFigure* figure = GetFigure(i);
            if (!figure->FSelected) continue;
            double x2 = 0, y2 = 0, x1 = 0, y1 = 0;
            figure->GetBounds(x2, y2, x1, y1);
            maxX = any ? std::max(maxX, x2) : x2;
            maxY = any ? std::max(maxY, y2) : y2;
            minX = any ? std::min(minX, x1) : x1;
            minY = any ? std::min(minY, y1) : y1;
            any = true;
        }
        // The angle is rounded in the current unit before conversion, so 45.6 degrees turns by 46
        // degrees.
        if (any)
            RotateSelection({(minX + maxX) / 2, (minY + maxY) / 2, 0}, VerbalAngleValue(std::round(args[0].Value)));
    } else if (IsVerb(verb, {"MOVE"})) {
        if (count != 2) return refuse(kWrongParameters);
        MoveSelection(length(0), length(1));
    } else if (IsVerb(verb, {"SELECTALL", "SALL"})) {
        if (count != 0) return refuse(kWrongParameters);
        SelectAll(layer);
    } else if (IsVerb(verb, {"SETMM", "MM", "SETCM", "CM", "SETDEG", "DEG", "SETRAD", "RAD", "PAGESCALE", "PSC"})) {
        if (count != 0) return refuse(kWrongParameters);
        if (IsVerb(verb, {"SETMM", "MM"})) FVerbalUnit = TVerbalUnit::Millimetre;
        if (IsVerb(verb, {"SETCM", "CM"})) FVerbalUnit = TVerbalUnit::Centimetre;
        if (IsVerb(verb, {"SETDEG", "DEG"})) FVerbalAngle = TVerbalAngle::Degree;
        if (IsVerb(verb, {"SETRAD", "RAD"})) FVerbalAngle = TVerbalAngle::Radian;
        if (IsVerb(verb, {"PAGESCALE", "PSC"})) FVerbalRealScale = false;
    } else if (IsVerb(verb, {"REALSCALE", "RSC"})) {
        // An optional number sets the map scale, rounded and kept between 1 and 1e9 so it fits an
        // int; without a number, only real scale is switched on. Example: "RSC 100" makes later
        // lengths divide by 100.
        if (count > 1) return refuse(kWrongParameters);
        if (count == 1) {
            if (!args[0].Valid) return refuse(kInvalidParameter);
            const double scale = std::round(args[0].Value);
            if (scale < 1 || scale > 1e9) return refuse(kInvalidParameter);
            SetMapScale(static_cast<int>(scale));
        }
        FVerbalRealScale = true;
    } else {
        // The last point has already moved, even for an unknown or refused verb.
        return refuse(kUnknownCommand);
    }
    Refresh();
}
