// The "math" table: the routines of Pascal's System and Math units with
// their meanings. Integers stay integers where Pascal keeps them (Sqr, Abs,
// Min and Max of integers, Round and Trunc); everything else is real.
// Arguments outside a routine's domain and results beyond the reals raise a
// script error naming the routine and its arguments instead of giving NaN
// or infinity.

#include "script/Runtime.h"
#include "script/ScriptErrors.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

std::string MathArguments(std::initializer_list<double> args) {
    std::string text;
    for (const double arg : args) {
        if (!text.empty()) text += ", ";
        text += FloatToStr(arg);
    }
    return text;
}

[[noreturn]] void InvalidMathArgument(const char* routine, std::initializer_list<double> args) {
    throw EScriptError(std::string("Invalid argument to ") + routine + ": " + MathArguments(args));
}

[[noreturn]] void MathOverflow(const char* routine, std::initializer_list<double> args) {
    throw EScriptError(std::string("Floating point overflow in ") + routine + ": " + MathArguments(args));
}

// A real result, checked: NaN means the arguments were outside the domain,
// an infinity from finite arguments an overflow.
TScriptValue CheckedReal(const char* routine, double result, std::initializer_list<double> args) {
    if (std::isnan(result)) InvalidMathArgument(routine, args);
    if (std::isinf(result)) {
        for (const double arg : args)
            if (!std::isfinite(arg)) InvalidMathArgument(routine, args);
        MathOverflow(routine, args);
    }
    return TScriptValue::FromReal(result);
}

bool IsIntegerValue(const TScriptValue& v) {
    return v.Kind() == TValueKind::Integer;
}

// A real of the integer range as an integer (Round, Trunc).
TScriptValue IntegerResult(const char* routine, double value, double argument) {
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) {
        if (std::isnan(argument) || std::isinf(argument)) InvalidMathArgument(routine, {argument});
        throw EScriptError(std::string("Integer overflow in ") + routine + ": " + FloatToStr(argument));
    }
    return TScriptValue::FromInt(static_cast<std::int32_t>(value));
}

using TRealFunction = double (*)(double);

void RegisterReal(TScriptRuntime& rt, const char* name, TRealFunction function) {
    rt.RegisterFunc(
        name,
        [name, function](TNativeCall& c) {
            const double x = c.Args[0].AsReal();
            c.Result = CheckedReal(name, function(x), {x});
        },
        {pkValue});
}

// Logarithms: 0 and below are outside the domain (not −∞).
void RegisterLogarithm(TScriptRuntime& rt, const char* name, TRealFunction function) {
    rt.RegisterFunc(
        name,
        [name, function](TNativeCall& c) {
            const double x = c.Args[0].AsReal();
            if (!(x > 0.0)) InvalidMathArgument(name, {x});
            c.Result = CheckedReal(name, function(x), {x});
        },
        {pkValue});
}

// Round half to even, as Pascal's Round does.
double RoundHalfEven(double x) {
    return std::nearbyint(x); // the default rounding mode rounds halves to even
}

} // namespace

void RegisterMathTable(TScriptRuntime& runtime) {
    TScriptRuntime& rt = runtime;
    const std::vector<std::uint8_t> one{pkValue};
    const std::vector<std::uint8_t> two{pkValue, pkValue};

    RegisterReal(rt, "Sin", [](double x) { return std::sin(x); });
    RegisterReal(rt, "Cos", [](double x) { return std::cos(x); });
    RegisterReal(rt, "Tan", [](double x) { return std::tan(x); });
    RegisterReal(rt, "ArcSin", [](double x) { return std::asin(x); });
    RegisterReal(rt, "ArcCos", [](double x) { return std::acos(x); });
    RegisterReal(rt, "ArcTan", [](double x) { return std::atan(x); });
    RegisterReal(rt, "Sqrt", [](double x) { return std::sqrt(x); });
    RegisterReal(rt, "Exp", [](double x) { return std::exp(x); });
    RegisterLogarithm(rt, "Ln", [](double x) { return std::log(x); });
    RegisterLogarithm(rt, "Log10", [](double x) { return std::log10(x); });
    RegisterReal(rt, "Frac", [](double x) { return x - std::trunc(x); });
    RegisterReal(rt, "Int", [](double x) { return std::trunc(x); });
    RegisterReal(rt, "DegToRad", [](double x) { return x * (std::numbers::pi / 180.0); });
    RegisterReal(rt, "RadToDeg", [](double x) { return x * (180.0 / std::numbers::pi); });

    rt.RegisterFunc(
        "ArcTan2",
        [](TNativeCall& c) {
            const double y = c.Args[0].AsReal();
            const double x = c.Args[1].AsReal();
            c.Result = CheckedReal("ArcTan2", std::atan2(y, x), {y, x});
        },
        two);
    rt.RegisterFunc(
        "Hypot",
        [](TNativeCall& c) {
            const double x = c.Args[0].AsReal();
            const double y = c.Args[1].AsReal();
            c.Result = CheckedReal("Hypot", std::hypot(x, y), {x, y});
        },
        two);
    rt.RegisterFunc(
        "Power",
        [](TNativeCall& c) {
            const double base = c.Args[0].AsReal();
            const double exponent = c.Args[1].AsReal();
            // 0 to a negative power is a pole, not an overflow.
            if (base == 0.0 && exponent < 0.0) InvalidMathArgument("Power", {base, exponent});
            c.Result = CheckedReal("Power", std::pow(base, exponent), {base, exponent});
        },
        two);

    // Sqr and Abs keep integers integer (a result beyond the integer range
    // becomes a real, as the value rules have it for integer arithmetic).
    rt.RegisterFunc(
        "Sqr",
        [](TNativeCall& c) {
            const TScriptValue& v = c.Args[0];
            if (IsIntegerValue(v)) {
                std::int32_t square = 0;
                if (!__builtin_mul_overflow(v.IntField(), v.IntField(), &square)) {
                    c.Result = TScriptValue::FromInt(square);
                    return;
                }
            }
            const double x = v.AsReal();
            c.Result = CheckedReal("Sqr", x * x, {x});
        },
        one);
    rt.RegisterFunc(
        "Abs",
        [](TNativeCall& c) {
            const TScriptValue& v = c.Args[0];
            if (IsIntegerValue(v) && v.IntField() != std::numeric_limits<std::int32_t>::min()) {
                c.Result = TScriptValue::FromInt(v.IntField() < 0 ? -v.IntField() : v.IntField());
                return;
            }
            const double x = v.AsReal();
            c.Result = CheckedReal("Abs", std::fabs(x), {x});
        },
        one);
    rt.RegisterFunc(
        "Round",
        [](TNativeCall& c) {
            const double x = c.Args[0].AsReal();
            c.Result = IntegerResult("Round", RoundHalfEven(x), x);
        },
        one);
    rt.RegisterFunc(
        "Trunc",
        [](TNativeCall& c) {
            const double x = c.Args[0].AsReal();
            c.Result = IntegerResult("Trunc", std::trunc(x), x);
        },
        one);
    // Min and Max of two integers are integers; otherwise reals.
    for (const bool maximum : {false, true}) {
        rt.RegisterFunc(
            maximum ? "Max" : "Min",
            [maximum](TNativeCall& c) {
                const TScriptValue& a = c.Args[0];
                const TScriptValue& b = c.Args[1];
                if (IsIntegerValue(a) && IsIntegerValue(b)) {
                    const bool first = maximum ? a.IntField() >= b.IntField() : a.IntField() <= b.IntField();
                    c.Result = TScriptValue::FromInt(first ? a.IntField() : b.IntField());
                    return;
                }
                const double x = a.AsReal();
                const double y = b.AsReal();
                if (std::isnan(x) || std::isnan(y)) InvalidMathArgument(maximum ? "Max" : "Min", {x, y});
                c.Result = TScriptValue::FromReal(maximum ? (x >= y ? x : y) : (x <= y ? x : y));
            },
            two);
    }
}
