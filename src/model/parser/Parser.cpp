// The parser component: registries, compiling on assignment, evaluation, and
// the operation routines and standard functions.
#include "model/parser/Parser.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>

namespace {

constexpr int kFlagsOfFailure = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string UpperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// --- operation routines ---

void OpCopy(TParserOperation& op) { *op.Result = *op.Arg1; }
void OpNegate(TParserOperation& op) { *op.Result = -*op.Arg1; }
void OpAdd(TParserOperation& op) { *op.Result = *op.Arg1 + *op.Arg2; }
void OpSubtract(TParserOperation& op) { *op.Result = *op.Arg1 - *op.Arg2; }
void OpMultiply(TParserOperation& op) { *op.Result = *op.Arg1 * *op.Arg2; }
void OpDivide(TParserOperation& op) { *op.Result = *op.Arg1 / *op.Arg2; }

// trunc(v) as a 64-bit integer; false (and the invalid flag) when it has none.
bool TruncToInteger(double v, std::int64_t& result) {
    const double t = std::trunc(v);
    // 2^63 is exact in a double; every value below it converts.
    if (!(t > -9223372036854775808.0 && t < 9223372036854775808.0)) {
        std::feraiseexcept(FE_INVALID);
        return false;
    }
    result = static_cast<std::int64_t>(t);
    return true;
}

// Integer division and remainder as Pascal defines them (towards zero);
// a zero divisor raises the division-by-zero flag and gives NaN.
void IntegerDivision(TParserOperation& op, bool remainder) {
    std::int64_t a = 0;
    std::int64_t b = 0;
    if (!TruncToInteger(*op.Arg1, a) || !TruncToInteger(*op.Arg2, b)) {
        *op.Result = kNaN;
        return;
    }
    if (b == 0) {
        std::feraiseexcept(FE_DIVBYZERO);
        *op.Result = kNaN;
        return;
    }
    if (b == -1) {
        // The one quotient that does not fit: −(−2^63).
        *op.Result = remainder ? 0.0 : -static_cast<double>(a);
        return;
    }
    *op.Result = static_cast<double>(remainder ? a % b : a / b);
}

void OpMod(TParserOperation& op) { IntegerDivision(op, true); }
void OpDiv(TParserOperation& op) { IntegerDivision(op, false); }

// a^n for a whole number n, by repeated squaring.
void OpIntegerPower(TParserOperation& op) {
    const double a = *op.Arg1;
    const double n = *op.Arg2;
    if (!(std::fabs(n) < 4.6e18)) {
        *op.Result = std::pow(a, n);
        return;
    }
    std::int64_t e = static_cast<std::int64_t>(n);
    const bool inverse = e < 0;
    std::uint64_t u = inverse ? static_cast<std::uint64_t>(-e) : static_cast<std::uint64_t>(e);
    double base = a;
    double result = 1.0;
    while (u != 0) {
        if (u & 1U) result *= base;
        u >>= 1U;
        if (u != 0) base *= base;
    }
    *op.Result = inverse ? 1.0 / result : result;
}

void OpPower(TParserOperation& op) { *op.Result = std::pow(*op.Arg1, *op.Arg2); }
void OpSquare(TParserOperation& op) {
    const double a = *op.Arg1;
    *op.Result = a * a;
}
void OpCube(TParserOperation& op) {
    const double a = *op.Arg1;
    *op.Result = a * a * a;
}
void OpFourth(TParserOperation& op) {
    const double a = *op.Arg1;
    const double square = a * a;
    *op.Result = square * square;
}
void OpFunction1(TParserOperation& op) { *op.Result = op.Function1(*op.Arg1); }
void OpFunction2(TParserOperation& op) { *op.Result = op.Function2(*op.Arg1, *op.Arg2); }

// --- standard functions ---

double FnTan(double x) { return std::tan(x); }
double FnSin(double x) { return std::sin(x); }
double FnCos(double x) { return std::cos(x); }
double FnSinh(double x) { return (std::exp(x) - std::exp(-x)) * 0.5; }
double FnCosh(double x) { return (std::exp(x) + std::exp(-x)) * 0.5; }
double FnArcTan(double x) { return std::atan(x); }
double FnExp(double x) { return std::exp(x); }
double FnLn(double x) { return std::log(x); }
double FnSqrt(double x) { return std::sqrt(x); }
double FnAbs(double x) { return std::fabs(x); }
double FnHeav(double x) { return x >= 0 ? 1.0 : 0.0; }
double FnSign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }
double FnZero(double x) { return x != 0 ? 1.0 : 0.0; }
double FnPh(double x) {
    const double u = x / 0.6366197723675813431;
    return (u - std::nearbyint(u)) * 2 * std::numbers::pi;
}
double FnRnd(double x) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    return std::trunc(x) * uniform(generator);
}
double FnMax(double a, double b) { return a >= b ? a : b; }
double FnMin(double a, double b) { return a >= b ? b : a; }

} // namespace

TParserOperation::TRoutine parser_detail::RoutineOfKind(int kind) {
    switch (kind) {
    case 1: return &OpCopy;
    case 2: return &OpNegate;
    case 3: return &OpAdd;
    case 4: return &OpSubtract;
    case 5: return &OpMultiply;
    case 6: return &OpDivide;
    case 7: return &OpMod;
    case 8: return &OpDiv;
    case 9: return &OpIntegerPower;
    case 10: return &OpPower;
    case 11: return &OpSquare;
    case 12: return &OpCube;
    case 13: return &OpFourth;
    case 14: return &OpFunction1;
    case 15: return &OpFunction2;
    default: return nullptr;
    }
}

bool TCustomParser::AddVariable(std::string_view name, double* storage) {
    if (!storage) return false;
    return FVariables.emplace(UpperCase(name), storage).second;
}

bool TCustomParser::AddFunctionOneParameter(std::string_view name, TFunction1 function) {
    if (!function) return false;
    return FFunctions1.emplace(UpperCase(name), function).second;
}

bool TCustomParser::AddFunctionTwoParameters(std::string_view name, TFunction2 function) {
    if (!function) return false;
    return FFunctions2.emplace(UpperCase(name), function).second;
}

void TCustomParser::SetExpression(std::string_view text) {
    FOperations.clear();
    FExpression = std::string(text);
    FParserError = false;
    try {
        Compile(FExpression);
    } catch (const EMathParserError& error) {
        FOperations.clear();
        FParserError = true;
        if (!OnParserError) throw;
        OnParserError(*this, error);
    }
}

void TCustomParser::Compile(const std::string& source) {
    std::size_t first = 0;
    std::size_t last = source.size();
    while (first < last && IsBlank(source[first])) ++first;
    while (last > first && IsBlank(source[last - 1])) --last;
    const std::string text = UpperCase(std::string_view(source).substr(first, last - first));
    if (text.empty()) return;
    int open = 0;
    int close = 0;
    for (const char c : text) {
        if (IsBlank(c)) throw EExpressionHasBlanks();
        if (c == '(') ++open;
        else if (c == ')') ++close;
    }
    if (open != close) throw EMissMatchingBracket();
    const parser_detail::TRegistries registries{&FVariables, &FFunctions1, &FFunctions2, PascalNumberformat};
    FOperations = parser_detail::CompileOperations(text, registries);
}

double TCustomParser::Value() {
    if (FOperations.empty()) return 0;
    for (TParserOperation& op : FOperations) op.Routine(op);
    return FOperations.back().Cell;
}

bool TCustomParser::Evaluate(double& result) {
    std::feclearexcept(kFlagsOfFailure);
    result = Value();
    return std::fetestexcept(kFlagsOfFailure) == 0 && std::isfinite(result);
}

TParser::TParser() {
    AddVariable("A", &A);
    AddVariable("B", &B);
    AddVariable("C", &C);
    AddVariable("D", &D);
    AddVariable("E", &E);
    AddVariable("X", &X);
    AddVariable("Y", &Y);
    AddVariable("T", &T);
    AddFunctionOneParameter("TAN", &FnTan);
    AddFunctionOneParameter("SIN", &FnSin);
    AddFunctionOneParameter("COS", &FnCos);
    AddFunctionOneParameter("SINH", &FnSinh);
    AddFunctionOneParameter("COSH", &FnCosh);
    AddFunctionOneParameter("ARCTAN", &FnArcTan);
    AddFunctionOneParameter("EXP", &FnExp);
    AddFunctionOneParameter("LN", &FnLn);
    AddFunctionOneParameter("SQRT", &FnSqrt);
    AddFunctionOneParameter("ABS", &FnAbs);
    AddFunctionOneParameter("HEAV", &FnHeav);
    AddFunctionOneParameter("SIGN", &FnSign);
    AddFunctionOneParameter("ZERO", &FnZero);
    AddFunctionOneParameter("PH", &FnPh);
    AddFunctionOneParameter("RND", &FnRnd);
    AddFunctionTwoParameters("MAX", &FnMax);
    AddFunctionTwoParameters("MIN", &FnMin);
}
