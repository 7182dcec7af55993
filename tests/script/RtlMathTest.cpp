// The mathematical routines for macros: values, kinds and domain errors.
#include "script/HalComp.h"
#include "script/ScriptErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The value of an expression as a macro computes it: kind and text, or the
// error's text.
struct TMathOutcome {
    // Kind stays Empty when evaluation threw, so an error row can never pass a check against the
    // Integer, Real or Boolean kinds of the value table.
    TValueKind Kind = TValueKind::Empty;
    // Holds the value's AsString text on success, or "error: " followed by the script error's
    // message when evaluation failed.
    std::string Text;
};

// Each call builds a new component for its one expression, and a script error becomes an outcome
// instead of escaping. One table can therefore hold both values and errors.
TMathOutcome EvaluateMath(const std::string& expression) {
    THalComp component;
    component.SetExpression(expression);
    try {
        const TScriptValue value = component.Evaluate();
        // Kind and text come from the same value: "Sqr(-7)" gives Integer with "49", while
        // "Sqr(1.5)" gives Real with "2.25".
        return {value.Kind(), value.AsString()};
    } catch (const EScriptError& error) {
        // Only EScriptError is caught; any other exception leaves EvaluateMath and fails the test
        // that called it.
        return {TValueKind::Empty, std::string("error: ") + error.what()};
    }
}

} // namespace

// Each row checks both the printed text and the kind. Integer arguments keep Sqr, Abs, Min and Max
// integral unless the result leaves the integer range, Round sends halves to the even neighbour,
// and a comparison yields Boolean.
TEST(RtlMath, ValuesAndKindsAsPascalHasThem) {
    // Short aliases keep each row of the table on one line.
    const TValueKind I = TValueKind::Integer;
    const TValueKind R = TValueKind::Real;
    struct TCase {
        const char* Expression;
        TValueKind Kind;
        const char* Text;
    } const cases[] = {
        {"2*sin(pi/2)", R, "2"},
        {"Cos(0)", R, "1"},
        {"Tan(pi/4) > 0.9999", TValueKind::Boolean, "True"},
        {"ArcSin(1) = pi/2", TValueKind::Boolean, "True"},
        {"ArcCos(1)", R, "0"},
        {"ArcTan(1) * 4 = pi", TValueKind::Boolean, "True"},
        {"ArcTan2(1, 0) = pi/2", TValueKind::Boolean, "True"},
        {"ArcTan2(0, -1) = pi", TValueKind::Boolean, "True"},
        {"Sqrt(16)", R, "4"},
        {"Sqrt(0)", R, "0"},
        {"Sqr(-7)", I, "49"},
        {"Sqr(1.5)", R, "2.25"},
        {"Sqr(100000)", R, "10000000000"}, // beyond the integers: a real, as for *
        {"Abs(-7)", I, "7"},
        {"Abs(-2.5)", R, "2.5"},
        {"Abs(-2147483647 - 1)", R, "2147483648"},
        {"Exp(0)", R, "1"},
        {"Ln(1)", R, "0"},
        {"Log10(1000)", R, "3"},
        {"Power(2, 10)", R, "1024"},
        {"Power(-8, 3)", R, "-512"},
        {"Power(2, 0.5) = Sqrt(2)", TValueKind::Boolean, "True"},
        {"Round(2.5)", I, "2"}, // halves to even
        {"Round(3.5)", I, "4"},
        {"Round(-2.5)", I, "-2"},
        {"Round(2.6)", I, "3"},
        {"Round(7)", I, "7"},
        {"Trunc(-2.7)", I, "-2"},
        {"Trunc(2.7)", I, "2"},
        {"Frac(2.75)", R, "0.75"},
        {"Frac(-2.75)", R, "-0.75"},
        {"Int(-2.75)", R, "-2"},
        {"Min(3, 2)", I, "2"},
        {"Max(3, 2)", I, "3"},
        {"Min(3, 2.5)", R, "2.5"},
        {"Max(-1.5, -2)", R, "-1.5"},
        {"DegToRad(180) = pi", TValueKind::Boolean, "True"},
        {"RadToDeg(pi)", R, "180"},
        {"Hypot(3, 4)", R, "5"},
        {"Sqrt('9')", R, "3"}, // a numeric text converts
    };
    // SCOPED_TRACE attaches the expression to any failed check, since one test runs every row.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expression);
        const TMathOutcome outcome = EvaluateMath(c.Expression);
        EXPECT_EQ(outcome.Text, c.Text);
        EXPECT_EQ(outcome.Kind, c.Kind);
    }
}

// Each message names the routine and prints its arguments; 1/3 appears as "0.333333333333333",
// with fifteen significant digits.
TEST(RtlMath, DomainErrorsAndOverflowsAreScriptErrors) {
    struct TCase {
        const char* Expression;
        const char* Error;
    } const cases[] = {
        {"Sqrt(-1)", "Invalid argument to Sqrt: -1"},
        {"Ln(0)", "Invalid argument to Ln: 0"},
        {"Ln(-2.5)", "Invalid argument to Ln: -2.5"},
        {"Log10(0)", "Invalid argument to Log10: 0"},
        {"ArcSin(2)", "Invalid argument to ArcSin: 2"},
        {"ArcCos(-1.5)", "Invalid argument to ArcCos: -1.5"},
        {"Power(-8, 1/3)", "Invalid argument to Power: -8, 0.333333333333333"},
        {"Power(0, -1)", "Invalid argument to Power: 0, -1"},
        {"Power(10, 400)", "Floating point overflow in Power: 10, 400"},
        {"Exp(1000)", "Floating point overflow in Exp: 1000"},
        {"Hypot(Power(10, 308) * 1.5, Power(10, 308) * 1.5)",
         "Floating point overflow in Hypot: 1.5E308, 1.5E308"},
        {"Sqr(Power(10, 200))", "Floating point overflow in Sqr: 1E200"},
        {"Round(3000000000.0)", "Integer overflow in Round: 3000000000"},
        {"Trunc(-2147483649.5)", "Integer overflow in Trunc: -2147483649.5"},
        {"Sqrt('x')", "Could not convert variant of type (String) into type (Double)"},
    };
    // The whole message is compared, with the "error: " prefix that EvaluateMath adds to failed
    // evaluations.
    for (const TCase& c : cases)
        EXPECT_EQ(EvaluateMath(c.Expression).Text, std::string("error: ") + c.Error) << c.Expression;
}
