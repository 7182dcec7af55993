#pragma once
// The expression parser: turns a formula such as "SIN(X)*2" into a flat list
// of three-address operations once, so that evaluating it again after a
// change of X only runs that list.
//
// TCustomParser holds the machinery and the registries of variables and
// functions; TParser adds the standard variables A, B, C, D, E, X, Y, T and
// the standard functions.
//
// Evaluation runs in IEEE arithmetic with the processor's traps off: an
// operation without a value (a division by zero, the logarithm of a
// non-positive number, MOD or DIV by zero, an overflow) gives NaN or an
// infinity and sets the processor's floating-point exception flags. Value()
// returns whatever came out; Evaluate() says whether the run was clean.

#include "model/parser/ParserErrors.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One compiled operation: result := routine(first operand, second operand).
// Operands point at variable storage, at the node's own constant cells or at
// the result cell of an earlier node.
struct TParserOperation {
    using TRoutine = void (*)(TParserOperation& op);
    using TFunction1 = double (*)(double);
    using TFunction2 = double (*)(double, double);

    const double* Arg1 = nullptr;
    const double* Arg2 = nullptr;
    double* Result = nullptr;
    // 1 the operand itself (an expression that is a single variable or number),
    // 2 unary minus, 3 +, 4 -, 5 *, 6 /, 7 MOD, 8 DIV, 9 integer power,
    // 10 real power, 11 square, 12 cube, 13 fourth power, 14 one-argument
    // function, 15 two-argument function.
    int Kind = 0;
    TRoutine Routine = nullptr;
    TFunction1 Function1 = nullptr;
    TFunction2 Function2 = nullptr;
    // The node's own cells: constant operands and the result.
    double Constant1 = 0;
    double Constant2 = 0;
    double Cell = 0;
};

class TCustomParser {
public:
    using TFunction1 = TParserOperation::TFunction1;
    using TFunction2 = TParserOperation::TFunction2;
    using TParserErrorEvent = std::function<void(TCustomParser& sender, const EMathParserError& error)>;

    // More levels of term splitting raise ETooManyNestings, more terms on one
    // level EExpressionTooComplex.
    static constexpr int kMaxNestings = 20;
    static constexpr int kMaxTermsPerLevel = 50;

    TCustomParser() = default;
    virtual ~TCustomParser() = default;
    // The operations point into the parser's own storage.
    TCustomParser(const TCustomParser&) = delete;
    TCustomParser& operator=(const TCustomParser&) = delete;

    const std::string& Expression() const { return FExpression; }
    // Frees the previous operations, stores the text and compiles it. On
    // failure FParserError is set and the error goes to OnParserError when
    // one is assigned, else it is raised.
    void SetExpression(std::string_view text);

    // Runs the operations and returns the last result; 0 without operations.
    double Value();
    // The same, true only when no operation of the run went wrong (see above)
    // and the result is a finite number.
    bool Evaluate(double& result);

    // Numbers are read with "." as the decimal point; when false, with the
    // decimal separator of the C library's current locale.
    bool PascalNumberformat = true;
    TParserErrorEvent OnParserError;
    // Set when the last compilation failed.
    bool FParserError = false;

    // Names are upper-cased. A variable name already registered is ignored
    // (false); a function name already registered is rejected (false).
    bool AddVariable(std::string_view name, double* storage);
    bool AddFunctionOneParameter(std::string_view name, TFunction1 function);
    bool AddFunctionTwoParameters(std::string_view name, TFunction2 function);

    const std::vector<TParserOperation>& Operations() const { return FOperations; }

protected:
    std::map<std::string, double*, std::less<>> FVariables;
    std::map<std::string, TFunction1, std::less<>> FFunctions1;
    std::map<std::string, TFunction2, std::less<>> FFunctions2;

private:
    void Compile(const std::string& text);

    std::string FExpression;
    std::vector<TParserOperation> FOperations;
};

class TParser : public TCustomParser {
public:
    TParser();

    double A = 0;
    double B = 0;
    double C = 0;
    double D = 0;
    double E = 0;
    double X = 0;
    double Y = 0;
    double T = 0;
};

namespace parser_detail {
// The compiled form of `text` (already trimmed, upper-cased and checked for
// blanks and brackets) against the parser's registries.
struct TRegistries {
    const std::map<std::string, double*, std::less<>>* Variables;
    const std::map<std::string, TParserOperation::TFunction1, std::less<>>* Functions1;
    const std::map<std::string, TParserOperation::TFunction2, std::less<>>* Functions2;
    bool PascalNumbers;
};
std::vector<TParserOperation> CompileOperations(const std::string& text, const TRegistries& registries);
// The routine that carries out operations of the kind.
TParserOperation::TRoutine RoutineOfKind(int kind);
} // namespace parser_detail
