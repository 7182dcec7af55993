// The interpreter's translated code against its plain code: every operation
// on every kind of operand must give the same value or the same error,
// whether an operation reads its operands where they are, writes its result
// straight into a variable or decides a branch itself.
#include "script/BinProg.h"
#include "script/Compiler.h"
#include "script/ScriptErrors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Operand kinds as statements that set variable `name`.
struct TOperandKind {
    const char* Label;
    const char* Value; // an expression; empty: VarClear
};

const TOperandKind kOperandKinds[] = {
    {"int", "7"},
    {"negative int", "-3"},
    {"zero", "0"},
    {"max int", "2147483647"},
    {"min int", "-2147483647 - 1"},
    {"real", "2.5"},
    {"real zero", "0.0"},
    {"numeric text", "'12'"},
    {"text", "'ab'"},
    {"true", "True"},
    {"false", "False"},
    {"empty", nullptr},
    {"array", "[1, 2]"},
};

std::string SetOperand(const char* name, const TOperandKind& kind) {
    if (!kind.Value) return std::string("VarClear(") + name + ");";
    return std::string(name) + " := " + kind.Value + ";";
}

// The outcome of a program: the variables' kinds and texts, or the error.
std::string TranslatedOutcome(const TProgramImage& image, const THalCompiler& compiler, bool translated) {
    std::unique_ptr<TBinProg> program =
        translated ? std::make_unique<TBinProg>(image, TScriptRuntime::Instance(), true, compiler.FirstTemporary())
                   : std::make_unique<TBinProg>(image, TScriptRuntime::Instance(), false);
    program->MaxSteps = 20000; // some of the loops never end
    std::string outcome;
    try {
        program->Run();
    } catch (const EScriptError& error) {
        outcome = std::string("error ") + error.what() + "; ";
    }
    for (const auto& [name, item] : compiler.Identifiers()) {
        if (item.Routine != 0 || item.Number >= compiler.FirstTemporary()) continue;
        const TScriptValue& value = program->Register(item.Number);
        outcome += name + "=" + std::to_string(static_cast<int>(value.Kind())) + ":" +
                   (value.IsArray() ? "[]" : value.AsString()) + " ";
    }
    return outcome + "steps " + std::to_string(program->StepsRun());
}

void ExpectSameBothWays(const std::string& source) {
    SCOPED_TRACE(source);
    THalCompiler compiler(source);
    const TProgramImage image = compiler.Compile();
    const std::string plain = TranslatedOutcome(image, compiler, false);
    const std::string translated = TranslatedOutcome(image, compiler, true);
    // An error ends a run in the middle of a block, where the translated
    // code may have counted the block's steps already.
    if (plain.starts_with("error")) {
        EXPECT_EQ(translated.substr(0, translated.find("steps")), plain.substr(0, plain.find("steps")));
    } else {
        EXPECT_EQ(translated, plain);
    }
}

} // namespace

TEST(TranslatedCode, BinaryOperationsAndBranchesOnEveryKindOfOperand) {
    const char* const operators[] = {"+",  "-",  "*",  "div", "mod", "/",  "shl", "shr", "and",
                                     "or", "xor", "=",  "<>",  "<",   "<=", ">",   ">="};
    const char* const comparisons[] = {"=", "<>", "<", "<=", ">", ">="};
    for (const TOperandKind& left : kOperandKinds) {
        for (const TOperandKind& right : kOperandKinds) {
            for (const char* op : operators) {
                const std::string source = "var a, b, r, s, t: integer;\nbegin\n  " + SetOperand("a", left) + " " +
                                           SetOperand("b", right) + "\n  r := a " + op + " b;\n  s := (a " + op +
                                           " b) + 0;\n  t := b;\n  t := t " + op + " t;\nend.";
                ExpectSameBothWays(source);
            }
            for (const char* op : comparisons) {
                const std::string source = "var a, b, r: integer;\nbegin\n  " + SetOperand("a", left) + " " +
                                           SetOperand("b", right) + "\n  if a " + op +
                                           " b then r := 1 else r := 2;\n  while a " + op +
                                           " b do begin r := r + 1; a := b + 1; if r > 3 then a := 'stop' end;\nend.";
                ExpectSameBothWays(source);
                // Branches on a sum, difference or product computed for them.
                const std::string computed = "var a, b, r, i: integer;\nbegin\n  " + SetOperand("a", left) + " " +
                                             SetOperand("b", right) + "\n  r := 0;\n  if a " + op +
                                             " b - 1 then r := 1;\n  if (a + b) " + op +
                                             " b then r := r + 10;\n  if a " + op +
                                             " b * 2 then r := r + 100;\n"
                                             "  for i := 0 to b - 1 do if r < 2000 then r := r + 1000;\nend.";
                ExpectSameBothWays(computed);
            }
        }
    }
}

TEST(TranslatedCode, UnaryOperationsStepsAndArrayElements) {
    for (const TOperandKind& kind : kOperandKinds) {
        // NEG and NOT, INC and DEC (a counting loop's step), and the array
        // element routines the interpreter runs itself.
        ExpectSameBothWays("var a, r, s, i, n: integer;\nbegin\n  " + SetOperand("a", kind) +
                           "\n  r := -a; s := not a;\nend.");
        ExpectSameBothWays("var a, i, n: integer;\nbegin\n  " + SetOperand("a", kind) +
                           "\n  n := 0; for i := a to a do n := n + 1;\n  for i := a downto a do n := n + 1;\nend.");
        ExpectSameBothWays("var a, arr, r: integer;\nbegin\n  " + SetOperand("a", kind) +
                           "\n  arr := [10, 'x', 2.5];\n  r := VarArrayGet(arr, a);\n  VarArrayPut(arr, a, a);\n"
                           "  r := VarArrayGet(arr, 1);\nend.");
        ExpectSameBothWays("var a, r: integer;\nbegin\n  " + SetOperand("a", kind) +
                           "\n  r := VarArrayGet(a, 1);\nend.");
    }
}

TEST(TranslatedCode, CopiesSurviveChangesOfTheirSource) {
    // Operands copied from a variable that the same statement or a call
    // changes before the copy is read.
    const char* const sources[] = {
        "var x, r: integer;\nfunction Bump(d: integer): integer; begin x := x + d; Result := x end;\n"
        "function F(a, b: integer): integer; begin Result := a * 1000 + b end;\n"
        "begin x := 1; r := F(x, Bump(100)) + x; end.",
        "var x, r: integer;\nprocedure SetX(v: integer); begin x := v end;\n"
        "function G(v: integer): integer; begin SetX(v); Result := v end;\n"
        "begin x := 5; r := x + G(7) * 10 + x; end.",
        "var s, t: string; n: integer;\nbegin s := 'ab'; t := s; s := s + 'c'; n := Length(t) + Length(s); "
        "t := t + t; end.",
        "var a, b: integer;\nbegin a := [1, 2]; b := a; VarArrayPut(a, 9, 1); b := VarArrayGet(b, 1) * 10 + "
        "VarArrayGet(a, 1); end.",
    };
    for (const char* source : sources)
        ExpectSameBothWays(source);
}
