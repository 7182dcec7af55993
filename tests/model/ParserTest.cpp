// The expression parser: values of compiled expressions, the operation kinds
// chosen, grouping, the nesting limits, the errors and their messages, and
// evaluation errors.
#include "model/parser/Parser.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <numbers>
#include <string>

namespace {


// --- values ---

struct TValueCase {
    // The text given to SetExpression; X is set before compiling, and Expected must match Value()
    // within 1e-12.
    const char* Expression;
    double X;
    double Expected;
};

class ParserValue : public ::testing::TestWithParam<TValueCase> {};

TEST_P(ParserValue, Evaluates) {
    const TValueCase& c = GetParam();
    TParser parser;
    parser.X = c.X;
    // Each case must compile without throwing and leave the error flag clear before its value is
    // checked.
    ASSERT_NO_THROW(parser.SetExpression(c.Expression)) << c.Expression;
    EXPECT_FALSE(parser.FParserError);
    EXPECT_NEAR(parser.Value(), c.Expected, 1e-12) << c.Expression;
}

// "-2^2" giving -4 shows that the power binds tighter than unary minus. "2^-1" shows that a
// negative numeric exponent is accepted. "-7MOD3" = -1 and "-7DIV2" = -3 show that the sign of the
// result follows the dividend. An empty or all-blank text evaluates to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParserValue,
    ::testing::Values(
        // Upper-cased first; outer blanks trimmed.
        TValueCase{"sin(x)", 0.5, std::sin(0.5)}, TValueCase{" 2*x ", 3, 6}, TValueCase{"\t2*x  ", 3, 6},
        TValueCase{"10-4-3", 0, 3}, TValueCase{"2^3", 0, 8}, TValueCase{"2^0.5", 0, std::sqrt(2.0)},
        TValueCase{"7MOD3", 0, 1}, TValueCase{"7DIV2", 0, 3}, TValueCase{"MAX(1,2)", 0, 2},
        TValueCase{"MIN(1,2)", 0, 1}, TValueCase{"", 0, 0}, TValueCase{"   ", 0, 0},
        // Precedence and grouping.
        TValueCase{"2+3*4", 0, 14}, TValueCase{"2*3+4", 0, 10}, TValueCase{"(2+3)*4", 0, 20},
        TValueCase{"2-3*4", 0, -10}, TValueCase{"10-2+3", 0, 11}, TValueCase{"10+2-3", 0, 9},
        TValueCase{"1-2-3-4", 0, -8}, TValueCase{"8/4/2", 0, 1}, TValueCase{"8/4*2", 0, 4},
        TValueCase{"2*8/4", 0, 4}, TValueCase{"3*5DIV2", 0, 7}, TValueCase{"17MOD5*2", 0, 4},
        TValueCase{"2*3^2", 0, 18}, TValueCase{"-2^2", 0, -4}, TValueCase{"(-2)^2", 0, 4},
        TValueCase{"2^-1", 0, 0.5}, TValueCase{"-x", 3, -3}, TValueCase{"-x+1", 3, -2},
        TValueCase{"-x-1", 3, -4}, TValueCase{"2*-x", 3, -6}, TValueCase{"2--3", 0, 5},
        TValueCase{"-(1+2)*3", 0, -9}, TValueCase{"-SIN(X)", 0.5, -std::sin(0.5)}, TValueCase{"((x))", 4, 4},
        TValueCase{"(1+2)*(3+4)", 0, 21}, TValueCase{"1.5E2+1", 0, 151}, TValueCase{"1E-2*100", 0, 1},
        TValueCase{".5+1.", 0, 1.5}, TValueCase{"X", 7, 7}, TValueCase{"42", 0, 42}, TValueCase{"-3", 0, -3},
        // PI and -PI.
        TValueCase{"PI", 0, std::numbers::pi}, TValueCase{"-PI", 0, -std::numbers::pi}, TValueCase{"2*PI", 0, 2 * std::numbers::pi},
        TValueCase{"X-PI", 1, 1 - std::numbers::pi}, TValueCase{"PI^2", 0, std::numbers::pi * std::numbers::pi},
        // Powers: kinds 9 to 13.
        TValueCase{"X^5", 2, 32}, TValueCase{"X^-2", 2, 0.25}, TValueCase{"X^0", 2, 1},
        TValueCase{"X^2", -3, 9}, TValueCase{"X^3", -3, -27}, TValueCase{"X^4", -3, 81},
        TValueCase{"X^X", 3, 27}, TValueCase{"2^(1+1)", 0, 4}, TValueCase{"2^SQRT(4)", 0, 4},
        // Functions.
        TValueCase{"HEAV(X)", 0, 1}, TValueCase{"HEAV(X)", -0.1, 0}, TValueCase{"SIGN(X)", -5, -1},
        TValueCase{"SIGN(X)", 0, 0}, TValueCase{"SIGN(X)", 2, 1}, TValueCase{"ZERO(X)", 0, 0},
        TValueCase{"ZERO(X)", -2, 1}, TValueCase{"PH(X)", 0.6366197723675813431, 0},
        TValueCase{"PH(X)", 0.6366197723675813431 * 1.25, 0.25 * 2 * std::numbers::pi},
        TValueCase{"PH(X)", 0.6366197723675813431 * 2.5, 0.5 * 2 * std::numbers::pi}, // halves to even: 2.5 → 2
        TValueCase{"SINH(X)", 1, std::sinh(1.0)}, TValueCase{"COSH(X)", 1, std::cosh(1.0)},
        TValueCase{"ARCTAN(X)", 1, std::numbers::pi / 4}, TValueCase{"EXP(LN(X))", 5, 5}, TValueCase{"ABS(X)", -2, 2},
        TValueCase{"TAN(X)", 0.3, std::tan(0.3)}, TValueCase{"COS(X)", 0.3, std::cos(0.3)},
        TValueCase{"MAX(MAX(1,5),3)", 0, 5}, TValueCase{"MAX(1,MIN(4,3))", 0, 3}, TValueCase{"-7MOD3", 0, -1},
        TValueCase{"-7DIV2", 0, -3}, TValueCase{"7.9DIV2.9", 0, 3}, TValueCase{"RND(0)", 0, 0}));

// Operands are read when Value runs, not when the expression is compiled. With A=2, B=1, X=3,
// "A*X+B" gives 7; setting X=-1 gives -1 with no new SetExpression.
TEST(Parser, VariablesAreReadAtEachEvaluation) {
    TParser parser;
    parser.SetExpression("A*X+B");
    parser.A = 2;
    parser.B = 1;
    parser.X = 3;
    EXPECT_EQ(parser.Value(), 7);
    parser.X = -1;
    EXPECT_EQ(parser.Value(), -1);
    // The other five variables are each set to 1, so their sum checks that every one of them is
    // wired to its name.
    for (double* v : {&parser.C, &parser.D, &parser.E, &parser.Y, &parser.T}) *v = 1;
    parser.SetExpression("C+D+E+Y+T");
    EXPECT_EQ(parser.Value(), 5);
}

// The bound 10.7 must never yield 10 or more, so results stay in [0, 10); a hundred draws probe
// this.
TEST(Parser, RandomIsBelowItsBound) {
    TParser parser;
    parser.SetExpression("RND(10.7)");
    for (int i = 0; i < 100; ++i) {
        const double v = parser.Value();
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 10);
    }
}

// --- the compiled operations ---

struct TKindCase {
    const char* Expression;
    // The Kind of each compiled operation, in the order Operations() returns them.
    std::vector<int> Kinds;
};

class ParserKinds : public ::testing::TestWithParam<TKindCase> {};

TEST_P(ParserKinds, CompilesToTheseOperations) {
    TParser parser;
    parser.SetExpression(GetParam().Expression);
    std::vector<int> kinds;
    for (const TParserOperation& op : parser.Operations()) kinds.push_back(op.Kind);
    EXPECT_EQ(kinds, GetParam().Kinds) << GetParam().Expression;
}

// Powers split by exponent. An integer constant gives kind 9, even when negative ("X^-1"). The
// constants 2, 3 and 4 get kinds 11 to 13. A fractional constant, a variable or a bracketed
// exponent ("X^(2)") gives kind 10. A bare variable still compiles to one operation (kind 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, ParserKinds,
    ::testing::Values(TKindCase{"X", {1}}, TKindCase{"-X", {2}}, TKindCase{"X+1", {3}}, TKindCase{"X-1", {4}},
                      TKindCase{"X*2", {5}}, TKindCase{"X/2", {6}}, TKindCase{"XMOD2", {7}},
                      TKindCase{"XDIV2", {8}}, TKindCase{"X^5", {9}}, TKindCase{"X^-1", {9}},
                      TKindCase{"X^2.5", {10}}, TKindCase{"X^Y", {10}}, TKindCase{"X^(2)", {10}},
                      TKindCase{"X^2", {11}}, TKindCase{"X^3", {12}}, TKindCase{"X^4", {13}},
                      TKindCase{"SIN(X)", {14}}, TKindCase{"MAX(X,Y)", {15}},
                      // Innermost first: every operand is ready when its operation runs.
                      TKindCase{"SIN(X+1)*2", {3, 14, 5}}, TKindCase{"10-4-3", {4, 4}},
                      TKindCase{"1+2*3", {5, 3}}));

// Operations chain by pointer. The first operation reads X directly and reads 2 from its own
// Constant2 slot. The second operation's Arg1 is the very Result pointer of the first.
TEST(Parser, OperandsPointAtVariablesConstantsAndEarlierResults) {
    TParser parser;
    parser.SetExpression("X*2+Y");
    const auto& ops = parser.Operations();
    ASSERT_EQ(ops.size(), 2U);
    EXPECT_EQ(ops[0].Arg1, &parser.X);
    EXPECT_EQ(ops[0].Arg2, &ops[0].Constant2);
    EXPECT_EQ(ops[0].Constant2, 2);
    EXPECT_EQ(ops[1].Arg1, ops[0].Result);
    EXPECT_EQ(ops[1].Arg2, &parser.Y);
}

// --- errors ---

struct TErrorCase {
    const char* Expression;
    // The exact what() text expected for the expression.
    const char* Message;
};

class ParserError : public ::testing::TestWithParam<TErrorCase> {};

// Whatever the failure, the parser is left in one state: error flag set, no operations, and
// Value() giving 0.
TEST_P(ParserError, RaisesWithTheMessage) {
    TParser parser;
    try {
        parser.SetExpression(GetParam().Expression);
        FAIL() << "no error for " << GetParam().Expression;
    } catch (const EMathParserError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().Message) << GetParam().Expression;
    }
    EXPECT_TRUE(parser.FParserError);
    EXPECT_TRUE(parser.Operations().empty());
    EXPECT_EQ(parser.Value(), 0);
}

// When a failure occurs after the text was split at an operator or comma, the message lists the
// operand texts after "\r". For example, "2*FOO(1)" reports "2" and "FOO(1)", and "2+" reports "2"
// and an empty right side. Otherwise the whole text is echoed. "1E999" fails because it is out of
// range.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParserError,
    ::testing::Values(TErrorCase{"2 * x", "Expression has blanks"}, TErrorCase{"(1+2", "Missing brackets in expression"},
                      TErrorCase{"1+2)", "Missing brackets in expression"},
                      TErrorCase{"FOO(1)", "Error parsing expression:\rFOO(1)"},
                      TErrorCase{"2*FOO(1)", "Error parsing expression:\r2\rFOO(1)"},
                      TErrorCase{"2+", "Error parsing expression:\r2\r"},
                      TErrorCase{"*2", "Error parsing expression:\r*2"},
                      TErrorCase{"2^3^2", "Error parsing expression:\r2^3^2"},
                      TErrorCase{"2^-X", "Error parsing expression:\r2^-X"},
                      TErrorCase{"--X", "Error parsing expression:\r--X"},
                      TErrorCase{"SIN(1,2)", "Error parsing expression:\rSIN(1,2)"},
                      TErrorCase{"MAX(1)", "Error parsing expression:\rMAX(1)"},
                      TErrorCase{"MAX(1,)", "Error parsing expression:\r1\r"},
                      TErrorCase{"2*(1+)", "Error parsing expression:\r1\r"},
                      TErrorCase{")1(", "Error parsing expression:\r)1("},
                      TErrorCase{"()", "Error parsing expression:\r"}, TErrorCase{"2X", "Error parsing expression:\r2X"},
                      TErrorCase{"2#3", "Error parsing expression:\r2#3"},
                      TErrorCase{"(1,2)", "Error parsing expression:\r1,2"},
                      TErrorCase{"1E999", "Error parsing expression:\r1E999"},
                      TErrorCase{"SIN", "Error parsing expression:\rSIN"},
                      TErrorCase{"MODX", "Error parsing expression:\rMODX"},
                      TErrorCase{"X+\xE4", "Error parsing expression:\rX\r\xE4"}));

// The same input is caught both as ESyntaxError and as EMathParserError, so the specific errors
// share that base class.
TEST(Parser, ErrorClasses) {
    TParser parser;
    EXPECT_THROW(parser.SetExpression("1 +2"), EExpressionHasBlanks);
    EXPECT_THROW(parser.SetExpression("((1)"), EMissMatchingBracket);
    EXPECT_THROW(parser.SetExpression("FOO(1)"), ESyntaxError);
    EXPECT_THROW(parser.SetExpression("FOO(1)"), EMathParserError);
}

// With OnParserError set, SetExpression passes the parser and the error to the handler instead of
// throwing. The error flag and the zero value still result.
TEST(Parser, OnParserErrorTakesTheErrorInsteadOfRaising) {
    TParser parser;
    std::string seen;
    TCustomParser* sender = nullptr;
    parser.OnParserError = [&](TCustomParser& s, const EMathParserError& error) {
        sender = &s;
        seen = error.what();
    };
    EXPECT_NO_THROW(parser.SetExpression("FOO(1)"));
    EXPECT_EQ(sender, &parser);
    EXPECT_EQ(seen, "Error parsing expression:\rFOO(1)");
    EXPECT_TRUE(parser.FParserError);
    EXPECT_EQ(parser.Value(), 0);
    // A good expression afterwards clears the flag.
    parser.SetExpression("1+1");
    EXPECT_FALSE(parser.FParserError);
    EXPECT_EQ(parser.Value(), 2);
    EXPECT_EQ(parser.Expression(), "1+1");
}

// A chain of n nested calls: SIN(SIN(…SIN(X)…)).
std::string NestedCalls(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "SIN(";
    return text + "X" + std::string(static_cast<std::size_t>(n), ')');
}

// A sum of 2^levels ones, bracketed as a balanced tree.
std::string Balanced(int levels) {
    if (levels == 0) return "1";
    const std::string half = Balanced(levels - 1);
    return "(" + half + "+" + half + ")";
}

TEST(Parser, NestingLimits) {
    TParser parser;
    // Exactly kMaxNestings nested calls are accepted; one more raises ETooManyNestings.
    EXPECT_NO_THROW(parser.SetExpression(NestedCalls(TCustomParser::kMaxNestings)));
    EXPECT_THROW(parser.SetExpression(NestedCalls(TCustomParser::kMaxNestings + 1)), ETooManyNestings);
    // A chain of additions nests to the left, one level per operator.
    std::string sum = "1";
    // kMaxNestings operators pass and evaluate to kMaxNestings+1; one more "+1" exceeds the limit.
    for (int i = 0; i < TCustomParser::kMaxNestings; ++i) sum += "+1";
    parser.SetExpression(sum);
    EXPECT_EQ(parser.Value(), TCustomParser::kMaxNestings + 1);
    EXPECT_THROW(parser.SetExpression(sum + "+1"), ETooManyNestings);
    // 32 terms on the deepest level pass, 64 are too many.
    parser.SetExpression(Balanced(5));
    EXPECT_EQ(parser.Value(), 32);
    try {
        parser.SetExpression(Balanced(6));
        FAIL();
    } catch (const EExpressionTooComplex& error) {
        EXPECT_STREQ(error.what(), "Expression is too complex");
    }
    // Deep brackets are refused before the recursion gets deep.
    const std::string deep = std::string(100000, '(') + "X" + std::string(100000, ')');
    try {
        // 100000 brackets must raise ETooManyNestings rather than exhaust the stack; ten plain
        // brackets are still fine.
        parser.SetExpression(deep);
        FAIL();
    } catch (const ETooManyNestings& error) {
        EXPECT_STREQ(error.what(), "Expression contains too many nestings");
    }
    EXPECT_THROW(parser.SetExpression(NestedCalls(50000)), ETooManyNestings);
    EXPECT_NO_THROW(parser.SetExpression("((((((((((X))))))))))"));
}

// The bare TCustomParser starts with no names, so tests register their own. Names match regardless
// of case, and a second registration returns false and keeps the first. Thus
// twice(alpha)+plus(alpha,3) = 2*1 + (1+3) = 6, where the rejected versions would give 1 + (1-3).
TEST(Parser, RegistriesIgnoreOrRejectDuplicates) {
    TCustomParser parser;
    double a = 1;
    double b = 2;
    EXPECT_TRUE(parser.AddVariable("alpha", &a));
    EXPECT_FALSE(parser.AddVariable("ALPHA", &b));
    EXPECT_TRUE(parser.AddFunctionOneParameter("twice", [](double v) { return 2 * v; }));
    EXPECT_FALSE(parser.AddFunctionOneParameter("TWICE", [](double v) { return v; }));
    EXPECT_TRUE(parser.AddFunctionTwoParameters("plus", [](double u, double v) { return u + v; }));
    EXPECT_FALSE(parser.AddFunctionTwoParameters("PLUS", [](double u, double v) { return u - v; }));
    parser.SetExpression("twice(alpha)+plus(alpha,3)");
    EXPECT_EQ(parser.Value(), 6);
    // The machinery alone knows no standard names.
    EXPECT_THROW(parser.SetExpression("SIN(ALPHA)"), ESyntaxError);
}

// By default the decimal point is '.', whatever the locale.
TEST(Parser, LocaleNumbersWhenNotPascal) {
    TParser parser;
    parser.SetExpression("1.5*2");
    EXPECT_EQ(parser.Value(), 3);
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    // With PascalNumberformat off under a German locale, ',' is the decimal separator. So "1,5" is
    // 1.5, and "MAX(X,2,5)" has the two arguments X and 2.5, giving 4.
    parser.PascalNumberformat = false;
    parser.SetExpression("1,5*2");
    const double german = parser.Value();
    parser.X = 4;
    parser.SetExpression("MAX(X,2,5)");
    const double maximum = parser.Value();
    // The previous numeric locale is restored before the checks run.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(german, 3);
    EXPECT_EQ(maximum, 4);
}

// --- evaluation errors ---

struct TEvalCase {
    const char* Expression;
    // The value of X that makes the evaluation fail.
    double X;
};

class ParserEvaluationError : public ::testing::TestWithParam<TEvalCase> {};

// Evaluate reports failure by returning false instead of throwing. y starts at 123 so the message
// shows what, if anything, was written.
TEST_P(ParserEvaluationError, IsReportedNotRaised) {
    TParser parser;
    parser.X = GetParam().X;
    parser.SetExpression(GetParam().Expression);
    double y = 123;
    EXPECT_FALSE(parser.Evaluate(y)) << GetParam().Expression << " gave " << y;
}

// The failures cover division by zero, LN and SQRT outside their domains, EXP overflow, and a DIV
// quotient too large for an integer. The last four cases check that a bad intermediate is flagged
// even when the final result looks finite, as in 1/EXP(1000).
INSTANTIATE_TEST_SUITE_P(Cases, ParserEvaluationError,
                         ::testing::Values(TEvalCase{"1/X", 0}, TEvalCase{"LN(X)", 0}, TEvalCase{"LN(X)", -1},
                                           TEvalCase{"SQRT(X)", -1}, TEvalCase{"7MODX", 0},
                                           TEvalCase{"7DIVX", 0}, TEvalCase{"EXP(X)", 1000},
                                           TEvalCase{"XDIV2", 1e300},
                                           // Swallowed by a later operation, still noticed.
                                           TEvalCase{"MAX(1/X,1)", 0}, TEvalCase{"HEAV(7MODX)", 0},
                                           TEvalCase{"1/EXP(X)", 1000}, TEvalCase{"X^-1", 0}));

TEST(Parser, EvaluateIsTrueForAGoodValue) {
    TParser parser;
    // A failed evaluation does not stick: after X becomes 4, the same compiled expression gives
    // true and 0.25.
    parser.SetExpression("1/X");
    parser.X = 0;
    double y = 0;
    EXPECT_FALSE(parser.Evaluate(y));
    parser.X = 4;
    EXPECT_TRUE(parser.Evaluate(y));
    EXPECT_EQ(y, 0.25);
    // No expression: 0, and that is a value.
    parser.SetExpression("");
    EXPECT_TRUE(parser.Evaluate(y));
    EXPECT_EQ(y, 0);
    // Huge integer powers finish at once.
    parser.SetExpression("X^1000000000000");
    parser.X = 1;
    EXPECT_TRUE(parser.Evaluate(y));
    EXPECT_EQ(y, 1);
}

} // namespace
