#pragma once
// A loaded program and its machine: 1001 registers that keep their values
// from one run to the next, a return stack of 1001 addresses and the current
// object of native calls (whose arguments are read in the registers).
//
// The image's instructions are translated once when loading (BinProgCode.h):
// operands become indexes into one array of values that holds the registers
// followed by the constants, and each basic block is translated to
// three-operand form, where a copy into a temporary that nothing reads later
// is left out and a comparison followed by its conditional jump becomes one
// branch (BinProgOptimize.cpp). The plain translation, one operation per
// instruction, runs too: for `fuse` false, and for a run that starts where
// no block starts.

#include "script/BinProgCode.h"
#include "script/Opcodes.h"
#include "script/ProgramImage.h"
#include "script/Runtime.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class TBinProg {
public:
    // Loads and validates an image (ECompilerError when it cannot run);
    // every register starts as the integer 0.
    // `fuse` false keeps one operation per instruction (tests compare both).
    // `firstTemporary`: the registers from there on hold the compiler's
    // temporaries, which no run reads before writing them and nothing reads
    // after the statement that computed them (kRegisterCount: none known, so
    // every store is kept).
    explicit TBinProg(TProgramImage image, TScriptRuntime& runtime = TScriptRuntime::Instance(),
                      bool fuse = true, std::int32_t firstTemporary = kRegisterCount);
    ~TBinProg();
    TBinProg(const TBinProg&) = delete;
    TBinProg& operator=(const TBinProg&) = delete;
    static std::unique_ptr<TBinProg> FromBytes(std::span<const std::uint8_t> bytes,
                                               TScriptRuntime& runtime = TScriptRuntime::Instance(),
                                               std::int32_t firstTemporary = kRegisterCount);

    // Runs from instruction 0, or from `start`, until STOP or a RET with an
    // empty return stack. Errors of the program propagate unchanged; the
    // return stack is empty again for the next run.
    //
    // Re-entrant: a native routine or an event handler may run the program
    // again while it runs (an event's routine from a window's poll, say).
    // The inner run has a return stack of its own above the outer run's, and
    // when it ends the outer run's instruction pointer, return stack, current
    // object, step budget and temporaries are as they were. Its steps count
    // towards the outer run's.
    void Run() { RunFrom(0); }
    void RunFrom(std::int32_t start);

    // Registers 0 … 1000 (std::out_of_range for other numbers).
    TScriptValue& Register(int index);
    std::int32_t CurrentObject() const { return FSelf; }
    const TProgramImage& Image() const { return FImage; }
    std::int32_t FirstTemporary() const { return FFirstTemporary; }
    // The operations the interpreter runs (BinProgCode.h).
    const TBinCode& Code() const { return FCode; }

    // Cancelling: the flag is polled at least every 4096 instructions (a
    // native call counts as 32); a set flag ends the run with EScriptError
    // "Macro cancelled". A step limit above 0 ends a run that executed more
    // instructions with EScriptError "Macro stopped after too many steps".
    // OnPoll, when set, is called at those polls and after native calls,
    // before the flag is read, once every 4 ms at most (a clock thread counts
    // the ticks): a window processes its events there (and may set the flag
    // or run other scripts).
    std::atomic<bool>* CancelFlag = nullptr;
    std::int64_t MaxSteps = 0;
    std::function<void()> OnPoll;
    // Instructions executed by the last run (and the runs inside it).
    std::int64_t StepsRun() const { return FSteps; }

    // The innermost program running on this thread (null when none is).
    static TBinProg* Running();
    // The stack of saved temporaries of recursive calls ($SAVETEMPS and
    // $LOADTEMPS): values pushed in one order come back in the other.
    void PushSaved(const TScriptValue& value) { FSaved.push_back(value); }
    TScriptValue PopSaved();

private:
    void Poll();
    [[gnu::noinline, gnu::cold]] void PollAfterNative(std::uint32_t& lastTick);
    void Execute(const TBinOp* code, std::int32_t pc, int depthBase);

    TScriptRuntime& FRuntime;
    TProgramImage FImage;
    std::int32_t FFirstTemporary;
    // Registers 0 … 1000, then the constants.
    std::unique_ptr<TScriptValue[]> FValues;
    TBinCode FCode;
    bool FHandlersReady = false;
    std::array<std::int32_t, kReturnStackSize> FReturnStack{};
    int FDepth = 0;
    int FRunDepth = 0;
    std::int32_t FSelf = 0;
    std::int64_t FSteps = 0;
    std::vector<TScriptValue> FSaved;
    std::uint32_t FPollTick = 0;
    bool FInPoll = false;
};
