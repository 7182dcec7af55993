// Running a program while it runs (natives and event handlers), the poll
// hook of the window, and RunMacro's files and limits.
#include "script/BinProg.h"
#include "script/HalComp.h"
#include "script/MacroSource.h"
#include "script/Runtime.h"
#include "script/ScriptErrors.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

// What the natives of these tests do; each test sets it.
std::function<void(TNativeCall&)>& ReentryProbe() {
    static std::function<void(TNativeCall&)> action;
    return action;
}

void RegisterReentryNatives() {
    static const bool registered = [] {
        TScriptRuntime& rt = TScriptRuntime::Instance();
        rt.RegisterClass("TESTREENTRY_OBJ", "TOBJECT");
        rt.RegisterFunc(
            "TESTREENTRY_OBJ.PROBE",
            [](TNativeCall& call) {
                const TScriptValue argument = call.Args[0];
                if (ReentryProbe()) ReentryProbe()(call);
                call.Result = argument;
            },
            {pkValue});
        rt.RegisterProc("TESTREENTRY_OBJ.MARK", [](TNativeCall&) {});
        rt.RegisterFunc("TESTREENTRY_SELF",
                        [](TNativeCall& call) { call.Result = TScriptValue::FromInt(call.Self); });
        rt.RegisterProc("TESTREENTRY_SLEEP",
                        [](TNativeCall&) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
        return true;
    }();
    (void)registered;
}

std::string ReentryErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EScriptError& error) {
        return error.what();
    }
    return {};
}

// A compiled component whose identifiers are kept (as a form's script is).
struct TReentryScript {
    explicit TReentryScript(const std::string& source) {
        RegisterReentryNatives();
        Component.SetScriptText(source);
        Component.Prepare();
        Component.Runner()->KeepIdentifiers = true;
        Component.Runner()->CompileOnly = true;
        Component.Run();
        Component.Runner()->CompileOnly = false;
    }
    TBinProg& Program() const { return *Component.Runner()->Program(); }
    std::int32_t Entry(const std::string& routine) const {
        const auto label = Component.Runner()->Identifiers().at(routine).Number;
        return Program().Image().Labels[static_cast<std::size_t>(label)];
    }
    int RegisterOf(const std::string& name) const { return Component.Runner()->Identifiers().at(name).Number; }
    std::string Value(const std::string& name) const { return Program().Register(RegisterOf(name)).AsString(); }
    THalComp Component;
};

} // namespace

TEST(Reentrancy, ARunInsideANativeLeavesTheOuterRunAsItWas) {
    // The outer run is inside Outer (a return address on the stack), in a
    // loop, in the middle of an expression (total + i * 100 is a temporary
    // the handler's registers share) and with a as the current object; the
    // inner run, an event's handler, calls a method of b.
    TReentryScript script("var i, total, inner, seenOuter, seenInner: integer; a, b: TESTREENTRY_OBJ;\n"
                          "procedure Handler(n: integer);\n"
                          "begin inner := inner + n * (2 - 1); b.Mark; seenInner := TESTREENTRY_SELF; end;\n"
                          "procedure Outer;\n"
                          "begin for i := 1 to 5 do total := total + i * 100 + a.Probe(i); end;\n"
                          "begin a := 55; b := 77; total := 0; Outer; total := total + 1;\n"
                          "  seenOuter := TESTREENTRY_SELF; end.");
    TBinProg& program = script.Program();
    const std::int32_t handler = script.Entry("HANDLER");
    const int parameter = script.RegisterOf("HANDLER.N");
    int runs = 0;
    ReentryProbe() = [&](TNativeCall& call) {
        ASSERT_EQ(TBinProg::Running(), &program);
        program.Register(parameter) = call.Args[0];
        program.RunFrom(handler);
        ++runs;
        ASSERT_EQ(TBinProg::Running(), &program);
    };
    script.Component.Run();
    ReentryProbe() = nullptr;
    EXPECT_EQ(runs, 5);
    EXPECT_EQ(script.Value("TOTAL"), "1516"); // 100 + … + 500, 1 + … + 5, then 1
    EXPECT_EQ(script.Value("INNER"), "15");
    EXPECT_EQ(script.Value("SEENINNER"), "77");
    EXPECT_EQ(script.Value("SEENOUTER"), "55"); // the inner run's object is not left behind
    EXPECT_EQ(TBinProg::Running(), nullptr);
    EXPECT_GT(program.StepsRun(), 5 * 8); // the inner runs' steps count too
}

TEST(Reentrancy, AnErrorInTheInnerRunLeavesTheOuterRunUsable) {
    TReentryScript script("var i, total: integer; a: TESTREENTRY_OBJ;\n"
                          "procedure Fails; var z: integer; begin z := 0; z := 1 div z; end;\n"
                          "begin a := 3; total := 0; for i := 1 to 3 do total := total + 10 * a.Probe(i); end.");
    TBinProg& program = script.Program();
    const std::int32_t fails = script.Entry("FAILS");
    ReentryProbe() = [&](TNativeCall&) {
        EXPECT_EQ(ReentryErrorOf([&] { program.RunFrom(fails); }), "Division by zero");
    };
    script.Component.Run();
    ReentryProbe() = nullptr;
    EXPECT_EQ(script.Value("TOTAL"), "60");
}

TEST(PollHook, IsCalledWhileALongLoopRuns) {
    RegisterReentryNatives();
    THalComp component;
    component.SetScriptText("var i, s: integer; begin for i := 1 to 10000000 do s := s + 1; end.");
    int calls = 0;
    component.OnPoll = [&] { ++calls; };
    component.Prepare();
    component.Run();
    EXPECT_GE(calls, 2);

    // A loop that spends its time in natives polls as well.
    THalComp natives;
    natives.SetScriptText("var i: integer; begin for i := 1 to 25 do TESTREENTRY_SLEEP; end.");
    int nativeCalls = 0;
    natives.OnPoll = [&] { ++nativeCalls; };
    natives.Prepare();
    natives.Run();
    EXPECT_GE(nativeCalls, 3); // 50 ms of sleeping, a poll every 4 ms at most
}

TEST(PollHook, ACancelFromThePollStopsTheRunAndThePollMayRunScripts) {
    RegisterReentryNatives();
    std::atomic<bool> cancel{false};
    THalComp component;
    component.SetScriptText("var s: integer; begin while True do s := s + 1; end.");
    component.CancelFlag = &cancel;
    int calls = 0;
    std::string evaluated;
    component.OnPoll = [&] {
        // What a window's event may do: run another script, then cancel.
        if (++calls == 1) {
            THalComp other;
            other.SetExpression("6 * 7");
            evaluated = other.Evaluate().AsString();
        }
        if (calls == 2) cancel = true;
    };
    component.Prepare();
    EXPECT_EQ(ReentryErrorOf([&] { component.Run(); }), "Macro cancelled");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(evaluated, "42");
}

TEST(RunMacroNative, ReadsUtf8FilesAndInheritsTheCallersLimits) {
    RegisterReentryNatives();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    };
    // UTF-8 text becomes the engine's Windows-1252 (Ä is 0xC4, € is 0x80).
    const std::string utf8 = write("utf8.pas", QByteArray("begin Result := '\xc3\x84\xe2\x82\xac'; end."));
    THalComp caller;
    caller.SetScriptText("begin Result := RunMacro('" + utf8 + "'); end.");
    EXPECT_EQ(caller.Evaluate().StringRef(), "\xC4\x80");

    // An endless macro run from a limited run stops at the caller's limit.
    const std::string endless = write("endless.pas", QByteArray("var s: integer; begin while True do s := s + 1; end."));
    THalComp limited;
    limited.MaxSteps = 200000;
    limited.SetScriptText("var x: integer; begin x := RunMacro('" + endless + "'); end.");
    EXPECT_EQ(ReentryErrorOf([&] { limited.Evaluate(); }), "Macro stopped after too many steps");

    // And at the caller's cancel flag.
    std::atomic<bool> cancel{true};
    THalComp cancelled;
    cancelled.CancelFlag = &cancel;
    cancelled.SetScriptText("var x: integer; begin x := RunMacro('" + endless + "'); end.");
    EXPECT_EQ(ReentryErrorOf([&] { cancelled.Evaluate(); }), "Macro cancelled");
}

TEST(RunMacroNative, MacroSourceFromBytesConvertsUtf8AndKeepsOtherBytes) {
    EXPECT_EQ(MacroSourceFromBytes(QByteArray("Gr\xc3\xb6\xc3\x9f")), "Gr\xf6\xdf");
    EXPECT_EQ(MacroSourceFromBytes(QByteArray("Gr\xf6\xdf")), "Gr\xf6\xdf"); // not UTF-8: as it is
    EXPECT_EQ(MacroSourceFromBytes(QByteArray("plain")), "plain");
}

TEST(PollHook, TheStepLimitCountsEachRunAfresh) {
    // A program kept between runs (an unchanged script) gets its whole limit
    // on every run: the steps of earlier runs do not count.
    THalComp component;
    component.MaxSteps = 50000;
    component.SetScriptText("var i, s: integer; begin for i := 1 to 3000 do s := s + 1; end.");
    for (int run = 0; run < 5; ++run) {
        component.Prepare();
        EXPECT_EQ(ReentryErrorOf([&] { component.Run(); }), "") << run;
    }
    EXPECT_LT(component.Runner()->Program()->StepsRun(), 50000);
    EXPECT_GT(component.Runner()->Program()->StepsRun(), 25000);
}
