// The registers of temporaries: many routines share them, calls never take
// what their callers still need (recursion, calls inside expressions and
// arguments), and user labels follow one table.
#include "script/BinProg.h"
#include "script/Compiler.h"
#include "script/ScriptErrors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A program compiled once and run both ways: translated (with the
// compiler's temporaries known) and plain.
struct TFramesRun {
    explicit TFramesRun(const std::string& source) : Compiler(source) {
        Image = Compiler.Compile();
        Fast = std::make_unique<TBinProg>(Image, TScriptRuntime::Instance(), true, Compiler.FirstTemporary());
        Plain = std::make_unique<TBinProg>(Image, TScriptRuntime::Instance(), false);
        Fast->Run();
        Plain->Run();
        EXPECT_EQ(Fast->StepsRun(), Plain->StepsRun());
    }
    // A global variable's value (both runs must agree).
    std::string Value(const std::string& name) const {
        const int reg = Compiler.Identifiers().at(name).Number;
        EXPECT_EQ(Fast->Register(reg).AsString(), Plain->Register(reg).AsString()) << name;
        return Fast->Register(reg).AsString();
    }
    THalCompiler Compiler;
    TProgramImage Image;
    std::unique_ptr<TBinProg> Fast;
    std::unique_ptr<TBinProg> Plain;
};

std::string FramesCompileError(const std::string& source) {
    try {
        THalCompiler(source).Compile();
    } catch (const ECompilerError& error) {
        return error.what();
    }
    return {};
}

std::string FramesSyntax(const std::string& message) {
    return "Syntax error in  (1): \r\n" + message + ".";
}

} // namespace

TEST(RegisterFrames, SixHundredRoutinesFitIntoTheRegisters) {
    // Each routine's body needs three temporaries; given registers of their
    // own, 600 of them would need 1800 besides their 600 results.
    std::string source = "var g: integer;\n";
    std::string calls;
    std::int64_t expected = 0;
    for (int k = 1; k <= 600; ++k) {
        source += "procedure P" + std::to_string(k) + "; begin g := g + " + std::to_string(k) + " * 2 - 1; end;\n";
        calls += "P" + std::to_string(k) + "; ";
        expected += 2 * k - 1;
    }
    source += "begin g := 0; " + calls + "end.";
    ASSERT_EQ(FramesCompileError(source), "");
    const TFramesRun run(source);
    EXPECT_EQ(run.Value("G"), std::to_string(expected));
    EXPECT_GE(run.Compiler.FirstTemporary(), 601);
}

TEST(RegisterFrames, ALongChainOfCallsStillFitsAndKeepsEveryValue) {
    // F1 … F250, each adding its number to what the next one returns, inside
    // an expression whose left operand lives across the call: stacked apart,
    // the frames would not fit, so every call saves its caller's operands.
    std::string source = "var r: integer;\nfunction F251(n: integer): integer; begin Result := n; end;\n";
    for (int k = 250; k >= 1; --k)
        source += "function F" + std::to_string(k) + "(n: integer): integer; begin Result := " +
                  std::to_string(k) + " * 2 + (n + F" + std::to_string(k + 1) + "(n)) * 1; end;\n";
    source += "begin r := F1(1); end.";
    ASSERT_EQ(FramesCompileError(source), "");
    const TFramesRun run(source);
    std::int64_t expected = 1; // F251(1)
    for (int k = 250; k >= 1; --k)
        expected = k * 2 + (1 + expected);
    EXPECT_EQ(run.Value("R"), std::to_string(expected));
}

TEST(RegisterFrames, CallsLeaveTheirCallersTemporariesAlone) {
    struct TCase {
        const char* Source;
        const char* Expected; // the value of r
    } const cases[] = {
        // Calls inside an expression, of one routine and of another.
        {"var r: integer;\nfunction F(x: integer): integer; begin Result := x * 10 end;\n"
         "function G(x: integer): integer; begin Result := x + 1 end;\n"
         "begin r := F(1) + F(2) * G(F(3)); end.",
         "630"},
        // An argument that calls the routine itself: every argument is
        // evaluated before the parameters are set.
        {"var r: integer;\nfunction F(a, b: integer): integer; begin Result := a * 10 + b end;\n"
         "begin r := F(1, F(2, 3)); end.",
         "33"},
        // Recursion: the operand read before the recursive call survives it.
        {"var r: integer;\nfunction Fact(n: integer): integer;\n"
         "begin if n <= 1 then Result := 1 else Result := n * Fact(n - 1) end;\nbegin r := Fact(10); end.",
         "3628800"},
        {"var r: integer;\nfunction Sum(n: integer): integer;\n"
         "begin if n = 0 then Result := 0 else Result := n + Sum(n - 1) end;\nbegin r := Sum(100); end.",
         "5050"},
        // Mutual recursion through a forward declaration, with texts.
        {"var r: string;\nfunction B(n: integer): string; forward;\n"
         "function A(n: integer): string; begin if n <= 0 then Result := '.' else Result := 'a' + B(n - 1) "
         "end;\n"
         "function B(n: integer): string; begin if n <= 0 then Result := '.' else Result := 'b' + A(n - 1) "
         "end;\n"
         "begin r := A(5) + '|' + B(2); end.",
         "ababa.|ba."},
        // A recursive call inside the arguments of another call.
        {"var r: integer;\nfunction Add(a, b: integer): integer; begin Result := a + b end;\n"
         "function T(n: integer): integer;\n"
         "begin if n = 0 then Result := 1 else Result := Add(n * 100, T(n - 1)) end;\n"
         "begin r := T(3); end.",
         "601"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Source);
        ASSERT_EQ(FramesCompileError(c.Source), "");
        const TFramesRun run(c.Source);
        EXPECT_EQ(run.Value("R"), c.Expected);
    }
}

TEST(RegisterFrames, RecursionDeeperThanTheReturnStackStillStops) {
    const char* source = "var r: integer;\nfunction F(n: integer): integer;\n"
                         "begin Result := n + F(n + 1) end;\nbegin r := F(1); end.";
    THalCompiler compiler(source);
    TBinProg program(compiler.Compile(), TScriptRuntime::Instance(), true, compiler.FirstTemporary());
    try {
        program.Run();
        FAIL() << "no error";
    } catch (const EScriptError& error) {
        EXPECT_STREQ(error.what(), "Stack overflow: calls nested too deeply");
    }
    // The next run starts afresh: nothing of the saved operands is left.
    const char* fine = "var r: integer;\nfunction G(n: integer): integer;\n"
                       "begin if n = 0 then Result := 0 else Result := n + G(n - 1) end;\nbegin r := G(4); end.";
    const TFramesRun run(fine);
    EXPECT_EQ(run.Value("R"), "10");
}

TEST(RegisterFrames, LabelsFollowOneTable) {
    struct TCase {
        const char* Source;
        std::string Error;
    } const cases[] = {
        {"label L; procedure P; label L; begin end; begin end.", FramesSyntax("Label <L> already defined")},
        {"label L, L; begin end.", FramesSyntax("Label <L> already defined")},
        {"label L; begin L: L: end.", FramesSyntax("Label <L> already defined")},
        // A routine cannot jump out of itself, nor into another routine.
        {"label L; procedure P; begin goto L end; begin L: P end.", FramesSyntax("Label <L> not defined")},
        {"procedure P; label L; begin L: end; begin goto L end.", FramesSyntax("Label <L> not defined")},
        {"procedure P; label M; begin goto M; M: end; begin P end.", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FramesCompileError(c.Source), c.Error) << c.Source;
    const TFramesRun run("var x: integer; procedure P; label M; begin x := 1; goto M; x := 2; M: x := x + 10 end;\n"
                         "label L; begin P; goto L; x := 0; L: x := x * 2 end.");
    EXPECT_EQ(run.Value("X"), "22");
}
