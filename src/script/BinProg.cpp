/*
 * Runs a validated program image on a register machine. The constructor checks the image, lays out
 * the registers and then the image's constants in one array, and translates the code; RunFrom
 * starts a run at an image index and saves and restores the state that a nested run must give
 * back. Execute dispatches each operation by jumping to the handler address stored in it. Handlers
 * take inline paths for integers, reals and texts and hand everything else to the Slow* functions,
 * which follow TScriptValue's rules. Counted operations draw from a step budget, and each time it
 * runs out the run polls OnPoll, the cancel flag and MaxSteps.
 */
#include "script/BinProg.h"

#include "script/ScriptErrors.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>

namespace {

// Steps between two polls of the cancel flag, the step limit and OnPoll; a
// native call counts as kNativeWeight steps there (not in StepsRun), so a
// loop of slow natives polls often enough.
constexpr std::int64_t kPollInterval = 4096;
constexpr std::int64_t kNativeWeight = 32;

// Set for the duration of each RunFrom and put back afterwards, so Running gives the innermost
// program on this thread, or null outside any run.
thread_local TBinProg* tRunningProgram = nullptr;

// OnPoll's clock: a thread of its own counts ticks of 4 ms, started when the
// first program with an OnPoll runs. A run looks at the count at its polls
// and after every native call (a loop of slow natives polls in time, too):
// a load, where reading the clock each time would cost far more.
std::atomic<std::uint32_t> gPollTicks{0};

// The ticker thread is started once per process and detached; it keeps running until the process
// ends, whether or not a program is running.
void StartPollTicker() {
    static std::once_flag started;
    std::call_once(started, [] {
        std::thread([] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
                // Relaxed order is enough because only a change of the count matters, not the
                // ordering of other memory.
                gPollTicks.fetch_add(1, std::memory_order_relaxed);
            }
        }).detach();
    });
}

// The image's operation for a binary code (the general path).
void GeneralBinary(std::int32_t code, TScriptValue& a, const TScriptValue& b) {
    switch (code) {
    case bcADD:
        a.Add(b);
        break;
    case bcSUB:
        a.Sub(b);
        break;
    case bcMUL:
        a.Mul(b);
        break;
    case bcIDIV:
        a.IntDiv(b);
        break;
    case bcMOD:
        a.Mod(b);
        break;
    case bcDIVR:
        a.RealDiv(b);
        break;
    case bcSHL:
        a.Shl(b);
        break;
    case bcSHR:
        a.Shr(b);
        break;
    case bcOR:
        a.Or(b);
        break;
    case bcXOR:
        a.Xor(b);
        break;
    case bcAND:
        a.And(b);
        break;
    case bcGE:
        a.SetBool(TScriptValue::Compare(a, b) >= 0);
        break;
    case bcEQ:
        a.SetBool(TScriptValue::SameTypeEqual(a, b));
        break;
    case bcLE:
        a.SetBool(TScriptValue::Compare(a, b) <= 0);
        break;
    case bcNE:
        a.SetBool(!TScriptValue::SameTypeEqual(a, b));
        break;
    case bcGT:
        a.SetBool(TScriptValue::Compare(a, b) > 0);
        break;
    case bcLT:
        a.SetBool(TScriptValue::Compare(a, b) < 0);
        break;
    // A code without an operation here leaves a unchanged.
    default:
        break;
    }
}

// dst := x op y by the value rules, whichever of the three share a register.
[[gnu::noinline]] void SlowBinary(std::int32_t code, TScriptValue& dst, const TScriptValue& x,
                                  const TScriptValue& y) {
    // Aliasing example: for r1 := r1 + r1 the operand is copied first, since adding into dst would
    // otherwise change y while it is read.
    if (&dst == &x) {
        if (&y == &dst) {
            const TScriptValue operand(y);
            GeneralBinary(code, dst, operand);
        } else {
            GeneralBinary(code, dst, y); // a text appended in place when dst holds it alone
        }
        return;
    }
    // When dst is y or a separate register, x is copied before dst is written, so a y that is dst
    // is read intact; the result is moved in only at the end.
    TScriptValue result(x);
    GeneralBinary(code, result, y);
    dst = std::move(result);
}

[[gnu::noinline]] void SlowUnary(std::int32_t code, TScriptValue& dst, const TScriptValue& x) {
    // dst is written only once the operation is complete, and x is never changed even when it is
    // the same register as dst.
    TScriptValue result(x);
    switch (code) {
    case bcNOT:
        result.Not();
        break;
    case bcNEG:
        result.Neg();
        break;
    case bcINC:
        result.Inc();
        break;
    default:
        // Any code other than NOT, NEG and INC decrements.
        result.Dec();
        break;
    }
    dst = std::move(result);
}

// Whether a comparison of the general path holds.
[[gnu::noinline]] bool SlowTest(std::int32_t compare, const TScriptValue& x, const TScriptValue& y) {
    switch (compare) {
    case bcEQ:
        return TScriptValue::SameTypeEqual(x, y);
    case bcNE:
        return !TScriptValue::SameTypeEqual(x, y);
    default:
        break;
    }
    // Only orderings reach here; any code other than GE, LE and GT is treated as LT.
    const int c = TScriptValue::Compare(x, y);
    switch (compare) {
    case bcGE:
        return c >= 0;
    case bcLE:
        return c <= 0;
    case bcGT:
        return c > 0;
    default:
        return c < 0;
    }
}

[[gnu::always_inline]] inline bool BothInt(const TScriptValue& x, const TScriptValue& y) {
    return x.Kind() == TValueKind::Integer && y.Kind() == TValueKind::Integer;
}

[[gnu::always_inline]] inline bool IsNumberValue(const TScriptValue& v) {
    return v.Kind() == TValueKind::Integer || v.Kind() == TValueKind::Real;
}

[[gnu::always_inline]] inline double RealOf(const TScriptValue& v) {
    return v.Kind() == TValueKind::Real ? v.RealField() : static_cast<double>(v.IntField());
}

// Ordering as TScriptValue::Compare has it (a NaN is neither less nor more).
template <typename T> [[gnu::always_inline]] inline int OrderOf(T x, T y) {
    // A NaN on either side yields 0: x = NaN and y = 1 give order 0, so GE and LE hold and GT and
    // LT fail.
    return (x < y) ? -1 : (y < x ? 1 : 0);
}

template <std::int32_t Compare> [[gnu::always_inline]] inline bool Accepts(int order) {
    if constexpr (Compare == bcGE) return order >= 0;
    if constexpr (Compare == bcLE) return order <= 0;
    if constexpr (Compare == bcGT) return order > 0;
    if constexpr (Compare == bcLT) return order < 0;
    if constexpr (Compare == bcEQ) return order == 0;
    // Any other code is treated as NE.
    return order != 0;
}

// Whether x compare y holds: integers, numbers and texts (for = and <>)
// inline, the rest by the value rules.
template <std::int32_t Compare> [[gnu::always_inline]] inline bool HoldsTest(const TScriptValue& x, const TScriptValue& y) {
    // Two integers are ordered as int32 without conversion.
    if (BothInt(x, y)) return Accepts<Compare>(OrderOf(x.IntField(), y.IntField()));
    if constexpr (Compare == bcEQ || Compare == bcNE) {
        if (x.IsString() && y.IsString()) return TScriptValue::SameText(x, y) == (Compare == bcEQ);
        // Reals: the general path decides how a NaN compares, and 1 = 1.0 is False.
    } else {
        // Integers and reals mix here: 3 < 3.5 compares 3.0 with 3.5 as doubles.
        if (IsNumberValue(x) && IsNumberValue(y)) return Accepts<Compare>(OrderOf(RealOf(x), RealOf(y)));
    }
    return SlowTest(Compare, x, y);
}

// A branch with a computed operand (bcBcGE …): x compare (y op z), or
// (y op z) compare x.
[[gnu::noinline]] bool SlowComputedHolds(std::int32_t compare, std::int32_t computation, const TScriptValue& x,
                                         const TScriptValue& y, const TScriptValue& z) {
    TScriptValue value;
    // The low byte of the computation word is the operation code; the value is built in a fresh
    // temporary, so no register changes.
    SlowBinary(computation & 0xFF, value, y, z);
    // kComputedLeft puts the computed value on the left side of the comparison.
    return (computation & kComputedLeft) ? SlowTest(compare, value, x) : SlowTest(compare, x, value);
}

template <std::int32_t Compare>
[[gnu::always_inline]] inline bool ComputedHolds(const TScriptValue* v, const TBinOp* in) {
    const TScriptValue& x = v[in->A];
    const TScriptValue& y = v[in->B];
    const TScriptValue& z = v[in->C];
    // The inline path needs all three operands to be integers; a real or a text anywhere takes the
    // general path.
    if (BothInt(y, z) && x.Kind() == TValueKind::Integer) {
        const std::int32_t operation = in->D & 0xFF;
        std::int32_t r = 0;
        // Any operation other than ADD and SUB is taken as MUL here.
        const bool overflow = operation == bcADD   ? __builtin_add_overflow(y.IntField(), z.IntField(), &r)
                              : operation == bcSUB ? __builtin_sub_overflow(y.IntField(), z.IntField(), &r)
                                                   : __builtin_mul_overflow(y.IntField(), z.IntField(), &r);
        // On overflow the general path repeats the operation by the value rules: y = 65536 and z =
        // 65536 with MUL overflow int32 and go to SlowComputedHolds.
        if (!overflow)
            return Accepts<Compare>((in->D & kComputedLeft) ? OrderOf(r, x.IntField()) : OrderOf(x.IntField(), r));
    }
    return SlowComputedHolds(Compare, in->D, x, y, z);
}

// Booleans and integers are decided inline and every other kind by IsFalse; an integer jumps only
// when it is 0.
inline bool JumpsOnFalse(const TScriptValue& a) {
    if (a.Kind() == TValueKind::Boolean) return !a.BoolField();
    if (a.Kind() == TValueKind::Integer) return a.IntField() == 0;
    return a.IsFalse();
}

} // namespace

TBinProg::TBinProg(TProgramImage image, TScriptRuntime& runtime, bool fuse, std::int32_t firstTemporary)
    : FRuntime(runtime), FImage(std::move(image)),
      FFirstTemporary(std::clamp<std::int32_t>(firstTemporary, 0, kRegisterCount)) {
    // Validation runs before anything is allocated, so a bad image throws before any code is
    // built; its result is passed on to BuildBinCode.
    const std::vector<bool> carriers = ValidateImage(FImage, FRuntime);
    // Registers come first and constants follow, so constant k is addressed as register
    // kRegisterCount + k through the same operand fields.
    FValues = std::make_unique<TScriptValue[]>(kRegisterCount + FImage.Constants.size());
    // Every register starts as integer 0.
    for (int k = 0; k < kRegisterCount; ++k)
        FValues[static_cast<std::size_t>(k)] = TScriptValue::FromInt(0);
    for (std::size_t k = 0; k < FImage.Constants.size(); ++k)
        FValues[kRegisterCount + k] = FImage.Constants[k];
    FCode = BuildBinCode(FImage, carriers, FRuntime, fuse, FFirstTemporary);
}

TBinProg::~TBinProg() = default;

std::unique_ptr<TBinProg> TBinProg::FromBytes(std::span<const std::uint8_t> bytes, TScriptRuntime& runtime,
                                              std::int32_t firstTemporary) {
    // An image read from bytes is always built with fusing on.
    return std::make_unique<TBinProg>(ReadImage(bytes), runtime, true, firstTemporary);
}

TScriptValue& TBinProg::Register(int index) {
    // Only registers are reachable here, not the constants stored after them.
    if (index < 0 || index >= kRegisterCount) throw std::out_of_range("register number out of range");
    return FValues[static_cast<std::size_t>(index)];
}

TBinProg* TBinProg::Running() {
    return tRunningProgram;
}

TScriptValue TBinProg::PopSaved() {
    if (FSaved.empty()) throw EScriptError("No saved temporaries to restore");
    TScriptValue value = std::move(FSaved.back());
    FSaved.pop_back();
    return value;
}

void TBinProg::Poll() {
    // A run that OnPoll starts (an event's script) does not call it again.
    if (OnPoll && !FInPoll) {
        const std::uint32_t tick = gPollTicks.load(std::memory_order_relaxed);
        // OnPoll runs at most once per tick; further polls within the same 4 ms tick skip it.
        if (tick != FPollTick) {
            FPollTick = tick;
            FInPoll = true;
            try {
                OnPoll();
            } catch (...) {
                // FInPoll is cleared when OnPoll throws too, or OnPoll would never run again for
                // this program.
                FInPoll = false;
                throw;
            }
            FInPoll = false;
        }
    }
    // The cancel flag and the step limit are checked after OnPoll, so a cancel set inside OnPoll
    // stops the run at this same poll. A MaxSteps of 0 or less sets no limit.
    if (CancelFlag && CancelFlag->load(std::memory_order_relaxed)) throw EScriptError("Macro cancelled");
    if (MaxSteps > 0 && FSteps >= MaxSteps) throw EScriptError("Macro stopped after too many steps");
}

void TBinProg::PollAfterNative(std::uint32_t& lastTick) {
    Poll();
    // Taking the tick after the poll keeps the next native call from polling again until the tick
    // moves.
    lastTick = gPollTicks.load(std::memory_order_relaxed);
}

void TBinProg::RunFrom(std::int32_t start) {
    const auto size = static_cast<std::int32_t>(FImage.Code.size());
    // The start is checked against the image's own code, whose indices RunFrom takes.
    if (start < 0 || start >= size) throw EScriptError("Program counter out of range");
    // Only the outermost run resets the step count, so MaxSteps limits a whole run, nested runs
    // included.
    const bool outermost = FRunDepth == 0;
    // What the run changes and a run inside it must give back.
    const int depthBase = FDepth;
    const std::int32_t self = FSelf;
    const std::size_t saved = FSaved.size();
    TBinProg* const previous = tRunningProgram;
    std::vector<TScriptValue> temporaries;
    if (outermost) {
        FSteps = 0;
        if (OnPoll) StartPollTicker();
        FPollTick = gPollTicks.load(std::memory_order_relaxed);
    } else {
        // The outer run may be in the middle of a statement whose
        // temporaries this run's routines share.
        temporaries.reserve(static_cast<std::size_t>(kRegisterCount - FFirstTemporary));
        // The registers from FFirstTemporary to the last one are copied here and written back by
        // restore, so the outer statement finds its temporaries unchanged.
        for (std::int32_t r = FFirstTemporary; r < kRegisterCount; ++r)
            temporaries.push_back(FValues[static_cast<std::size_t>(r)]);
    }
    // restore runs on every exit, normal or by exception. It truncates FSaved to its size at entry
    // and sets the return stack depth back, so a failed nested run leaves the outer run
    // consistent.
    auto restore = [&] {
        FDepth = depthBase;
        FSaved.resize(saved);
        tRunningProgram = previous;
        --FRunDepth;
        if (!outermost) {
            FSelf = self;
            for (std::size_t k = 0; k < temporaries.size(); ++k)
                FValues[static_cast<std::size_t>(FFirstTemporary) + k] = std::move(temporaries[k]);
        }
    };
    ++FRunDepth;
    tRunningProgram = this;
    try {
        // Entry maps an image index to its place in the translated code. A negative entry, or no
        // translated code at all, runs the plain code at the image index itself.
        const std::int32_t entry = FCode.Fast.empty() ? -1 : FCode.Entry[static_cast<std::size_t>(start)];
        if (entry >= 0)
            Execute(FCode.Fast.data(), entry, depthBase);
        else
            Execute(FCode.Plain.data(), start, depthBase);
    } catch (const std::bad_alloc&) {
        restore();
        // An allocation failure becomes a script error, raised after the state is restored.
        throw EScriptError("Out of memory");
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TBinProg::Execute(const TBinOp* code, std::int32_t pc, int depthBase) {
    TScriptValue* const v = FValues.get();
    const TBinOp* ip = code + pc;
    // The budget counts down from kPollInterval by each counted operation's weight: with weight 1
    // everywhere, a poll comes after every 4096 counted operations.
    std::int64_t budget = kPollInterval;
    // This is read once per Execute, so an OnPoll set during the run does not make native calls
    // poll by tick until the next Execute.
    const bool polled = static_cast<bool>(OnPoll);
    std::uint32_t lastTick = FPollTick;
    // Threaded dispatch (labels as values, a GCC and Clang extension): every
    // handler ends in its own indirect jump, which the processor predicts
    // far better than the one shared jump of a switch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
    static const void* const dispatch[bcCodeCount] = {
        &&ADD,   &&SUB,   &&MUL,    &&IDIV,   &&MOD,   &&DIVR,  &&SHL,    &&SHR,    &&OR,      &&XOR,
        &&AND,   &&GE,    &&EQ,     &&LE,     &&NE,    &&GT,    &&LT,     &&NOT,    &&NEG,     &&INC,
        &&DEC,   &&MOV,   &&BR_GE,  &&BR_EQ,  &&BR_LE, &&BR_NE, &&BR_GT,  &&BR_LT,  &&JF,
        &&BR2_GE, &&BR2_EQ, &&BR2_LE, &&BR2_NE, &&BR2_GT, &&BR2_LT, &&JF2,
        &&BC_GE, &&BC_EQ, &&BC_LE, &&BC_NE, &&BC_GT, &&BC_LT,
        &&BC2_GE, &&BC2_EQ, &&BC2_LE, &&BC2_NE, &&BC2_GT, &&BC2_LT, &&JMP,
        &&CALL,  &&RET,   &&STOP,   &&CALLN,  &&SELFC, &&SELFR, &&DYNGET, &&DYNSET, &&ARRNEW,  &&ARRPUT,
        &&ARRGET, &&ARRSET, &&NOP,   &&INVALID, &&FELL_OFF};
    static const void* const counted[bcCodeCount] = {
        &&ADD_COUNTED,   &&SUB_COUNTED,   &&MUL_COUNTED,    &&IDIV_COUNTED,   &&MOD_COUNTED,   &&DIVR_COUNTED,  &&SHL_COUNTED,    &&SHR_COUNTED,    &&OR_COUNTED,      &&XOR_COUNTED,
        &&AND_COUNTED,   &&GE_COUNTED,    &&EQ_COUNTED,     &&LE_COUNTED,     &&NE_COUNTED,    &&GT_COUNTED,    &&LT_COUNTED,     &&NOT_COUNTED,    &&NEG_COUNTED,     &&INC_COUNTED,
        &&DEC_COUNTED,   &&MOV_COUNTED,   &&BR_GE_COUNTED,  &&BR_EQ_COUNTED,  &&BR_LE_COUNTED, &&BR_NE_COUNTED, &&BR_GT_COUNTED,  &&BR_LT_COUNTED,  &&JF_COUNTED,
        &&BR2_GE_COUNTED, &&BR2_EQ_COUNTED, &&BR2_LE_COUNTED, &&BR2_NE_COUNTED, &&BR2_GT_COUNTED, &&BR2_LT_COUNTED, &&JF2_COUNTED,
        &&BC_GE_COUNTED, &&BC_EQ_COUNTED, &&BC_LE_COUNTED, &&BC_NE_COUNTED, &&BC_GT_COUNTED, &&BC_LT_COUNTED,
        &&BC2_GE_COUNTED, &&BC2_EQ_COUNTED, &&BC2_LE_COUNTED, &&BC2_NE_COUNTED, &&BC2_GT_COUNTED, &&BC2_LT_COUNTED, &&JMP_COUNTED,
        &&CALL_COUNTED,  &&RET_COUNTED,   &&STOP_COUNTED,   &&CALLN_COUNTED,  &&SELFC_COUNTED, &&SELFR_COUNTED, &&DYNGET_COUNTED, &&DYNSET_COUNTED, &&ARRNEW_COUNTED,  &&ARRPUT_COUNTED,
        &&ARRGET_COUNTED, &&ARRSET_COUNTED, &&NOP_COUNTED,   &&INVALID_COUNTED, &&FELL_OFF_COUNTED};
    static_assert(bcCodeCount == 64);
    // The label addresses are the same for every call of this function, so the handlers are
    // written into the operations once per program, on its first Execute.
    if (!FHandlersReady) {
        // Direct threading: each operation holds its handler's address.
        for (std::vector<TBinOp>* ops : {&FCode.Plain, &FCode.Fast})
            for (TBinOp& op : *ops)
                op.Handler = op.Weight > 0 ? counted[op.Code] : dispatch[op.Code];
        FHandlersReady = true;
    }
    // in is the operation being run; ip already points at the one after it.
    const TBinOp* in = nullptr;
    // The steps so far of this run are FSteps + kPollInterval − budget.
    auto account = [&] {
        // FSteps is brought up to date only here, before a poll and where the run ends, so between
        // polls it lags behind the real count.
        FSteps += kPollInterval - budget;
        budget = kPollInterval;
    };
// Every handler has two entries: operations that count steps (the last of
// each block in the translated code, every one in the plain code) enter at
// NAME_COUNTED, which takes their weight from the budget first.
#define KELDRA_HANDLER(name)                                                                                 \
    name##_COUNTED:                                                                                          \
    budget -= in->Weight;                                                                                    \
    if (budget <= 0) [[unlikely]] {                                                                          \
        account();                                                                                           \
        Poll();                                                                                              \
    }                                                                                                        \
    name:
// The fetch sets in to the current operation and advances ip before the jump, so a handler that
// branches simply overwrites ip.
#define KELDRA_NEXT()                                                                                        \
    do {                                                                                                     \
        in = ip++;                                                                                           \
        goto* in->Handler;                                                                                   \
    } while (false)
// Two integers without overflow stay integers, mixed numbers are computed as doubles, and overflow
// or any other kind goes to SlowBinary: 2147483647 + 1 overflows and takes the general path.
#define KELDRA_ARITH(name, opc, overflowCheck, realExpr)                                           \
    KELDRA_HANDLER(name) {                                                                                   \
        const TScriptValue& x = v[in->A];                                                                    \
        const TScriptValue& y = v[in->B];                                                                    \
        if (BothInt(x, y)) {                                                                                 \
            std::int32_t z;                                                                                  \
            if (!overflowCheck(x.IntField(), y.IntField(), &z)) {                                            \
                v[in->D].SetInt(z);                                                                          \
                KELDRA_NEXT();                                                                               \
            }                                                                                                \
        } else if (IsNumberValue(x) && IsNumberValue(y)) {                                                               \
            const double a = RealOf(x);                                                                      \
            const double b = RealOf(y);                                                                      \
            v[in->D].SetReal(realExpr);                                                                      \
            KELDRA_NEXT();                                                                                   \
        }                                                                                                    \
        SlowBinary(opc, v[in->D], x, y);                                                                    \
        KELDRA_NEXT();                                                                                       \
    }
// Only two integers that meet the condition are computed inline; everything else goes to
// SlowBinary.
#define KELDRA_INTOP(name, opc, condition, expr)                                                            \
    KELDRA_HANDLER(name) {                                                                                   \
        const TScriptValue& x = v[in->A];                                                                    \
        const TScriptValue& y = v[in->B];                                                                    \
        if (BothInt(x, y)) {                                                                                 \
            const std::int32_t a = x.IntField();                                                             \
            const std::int32_t b = y.IntField();                                                             \
            if (condition) {                                                                                 \
                v[in->D].SetInt(expr);                                                                       \
                KELDRA_NEXT();                                                                               \
            }                                                                                                \
        }                                                                                                    \
        SlowBinary(opc, v[in->D], x, y);                                                                    \
        KELDRA_NEXT();                                                                                       \
    }
#define KELDRA_COMPARE(name, opc)                                                                           \
    KELDRA_HANDLER(name)                                                                                     \
    v[in->D].SetBool(HoldsTest<opc>(v[in->A], v[in->B]));                                                        \
    KELDRA_NEXT();
// The branch is taken when the test fails; when it holds, execution goes on with the next
// operation in sequence.
#define KELDRA_BRANCH(name, opc)                                                                            \
    KELDRA_HANDLER(name)                                                                                     \
    if (!HoldsTest<opc>(v[in->A], v[in->B])) ip = code + in->Target;                                        \
    KELDRA_NEXT();
// Both successors are explicit: Next when the test holds, Target when it fails.
#define KELDRA_BRANCH2(name, opc)                                                                           \
    KELDRA_HANDLER(name)                                                                                     \
    if (HoldsTest<opc>(v[in->A], v[in->B]))                                                                 \
        ip = code + in->Next;                                                                                \
    else                                                                                                     \
        ip = code + in->Target;                                                                              \
    KELDRA_NEXT();

    // Starts the run by jumping to the handler of code[pc]; control never falls through into the
    // handlers below.
    KELDRA_NEXT();
    KELDRA_ARITH(ADD, bcADD, __builtin_add_overflow, a + b)
    KELDRA_ARITH(SUB, bcSUB, __builtin_sub_overflow, a - b)
    KELDRA_ARITH(MUL, bcMUL, __builtin_mul_overflow, a * b)
    KELDRA_INTOP(IDIV, bcIDIV, b != 0 && b != -1, a / b)
    KELDRA_INTOP(MOD, bcMOD, b != 0 && b != -1, a % b)
    KELDRA_INTOP(SHL, bcSHL, true, static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << (b & 31)))
    KELDRA_INTOP(SHR, bcSHR, true, static_cast<std::int32_t>(static_cast<std::uint32_t>(a) >> (b & 31)))
    KELDRA_INTOP(OR, bcOR, true, a | b)
    KELDRA_INTOP(XOR, bcXOR, true, a ^ b)
    KELDRA_INTOP(AND, bcAND, true, a & b)
KELDRA_HANDLER(DIVR) {
    const TScriptValue& x = v[in->A];
    const TScriptValue& y = v[in->B];
    // This division is always real, even of two integers: 7 / 2 gives 3.5. A zero divisor goes to
    // the general path.
    if (IsNumberValue(x) && IsNumberValue(y) && RealOf(y) != 0.0) {
        v[in->D].SetReal(RealOf(x) / RealOf(y));
        KELDRA_NEXT();
    }
    SlowBinary(bcDIVR, v[in->D], x, y);
    KELDRA_NEXT();
}
    // Comparisons store a Boolean into D.
    KELDRA_COMPARE(GE, bcGE)
    KELDRA_COMPARE(EQ, bcEQ)
    KELDRA_COMPARE(LE, bcLE)
    KELDRA_COMPARE(NE, bcNE)
    KELDRA_COMPARE(GT, bcGT)
    KELDRA_COMPARE(LT, bcLT)
    KELDRA_BRANCH(BR_GE, bcGE)
    KELDRA_BRANCH(BR_EQ, bcEQ)
    KELDRA_BRANCH(BR_LE, bcLE)
    KELDRA_BRANCH(BR_NE, bcNE)
    KELDRA_BRANCH(BR_GT, bcGT)
    KELDRA_BRANCH(BR_LT, bcLT)
    KELDRA_BRANCH2(BR2_GE, bcGE)
    KELDRA_BRANCH2(BR2_EQ, bcEQ)
    KELDRA_BRANCH2(BR2_LE, bcLE)
    KELDRA_BRANCH2(BR2_NE, bcNE)
    KELDRA_BRANCH2(BR2_GT, bcGT)
    KELDRA_BRANCH2(BR2_LT, bcLT)
#define KELDRA_COMPUTED(name, opc)                                                                           \
    KELDRA_HANDLER(name)                                                                                     \
    if (!ComputedHolds<opc>(v, in)) ip = code + in->Target;                                                  \
    KELDRA_NEXT();
#define KELDRA_COMPUTED2(name, opc)                                                                          \
    KELDRA_HANDLER(name)                                                                                     \
    if (ComputedHolds<opc>(v, in))                                                                           \
        ip = code + in->Next;                                                                                \
    else                                                                                                     \
        ip = code + in->Target;                                                                              \
    KELDRA_NEXT();
    KELDRA_COMPUTED(BC_GE, bcGE)
    KELDRA_COMPUTED(BC_EQ, bcEQ)
    KELDRA_COMPUTED(BC_LE, bcLE)
    KELDRA_COMPUTED(BC_NE, bcNE)
    KELDRA_COMPUTED(BC_GT, bcGT)
    KELDRA_COMPUTED(BC_LT, bcLT)
    KELDRA_COMPUTED2(BC2_GE, bcGE)
    KELDRA_COMPUTED2(BC2_EQ, bcEQ)
    KELDRA_COMPUTED2(BC2_LE, bcLE)
    KELDRA_COMPUTED2(BC2_NE, bcNE)
    KELDRA_COMPUTED2(BC2_GT, bcGT)
    KELDRA_COMPUTED2(BC2_LT, bcLT)
#undef KELDRA_COMPUTED2
#undef KELDRA_COMPUTED
KELDRA_HANDLER(NOT) {
    const TScriptValue& x = v[in->A];
    // Integers get a bitwise complement and Booleans a logical not: NOT 0 gives -1.
    if (x.Kind() == TValueKind::Integer)
        v[in->D].SetInt(~x.IntField());
    else if (x.Kind() == TValueKind::Boolean)
        v[in->D].SetBool(!x.BoolField());
    else
        SlowUnary(bcNOT, v[in->D], x);
    KELDRA_NEXT();
}
KELDRA_HANDLER(NEG) {
    const TScriptValue& x = v[in->A];
    // The smallest int32 is excluded because its negation does not fit.
    if (x.Kind() == TValueKind::Integer && x.IntField() != std::int32_t(-0x7FFFFFFF - 1))
        v[in->D].SetInt(-x.IntField());
    else if (x.Kind() == TValueKind::Real)
        v[in->D].SetReal(-x.RealField());
    else
        SlowUnary(bcNEG, v[in->D], x);
    KELDRA_NEXT();
}
KELDRA_HANDLER(INC) {
    const TScriptValue& x = v[in->A];
    // At the int32 limit, the general path decides what incrementing yields.
    if (x.Kind() == TValueKind::Integer && x.IntField() != 0x7FFFFFFF)
        v[in->D].SetInt(x.IntField() + 1);
    else
        SlowUnary(bcINC, v[in->D], x);
    KELDRA_NEXT();
}
KELDRA_HANDLER(DEC) {
    const TScriptValue& x = v[in->A];
    if (x.Kind() == TValueKind::Integer && x.IntField() != std::int32_t(-0x7FFFFFFF - 1))
        v[in->D].SetInt(x.IntField() - 1);
    else
        SlowUnary(bcDEC, v[in->D], x);
    KELDRA_NEXT();
}
KELDRA_HANDLER(MOV)
    if (in->D != in->A) v[in->D] = v[in->A];
    KELDRA_NEXT();
KELDRA_HANDLER(JF)
    if (JumpsOnFalse(v[in->A])) ip = code + in->Target;
    KELDRA_NEXT();
KELDRA_HANDLER(JF2)
    ip = code + (JumpsOnFalse(v[in->A]) ? in->Target : in->Next);
    KELDRA_NEXT();
KELDRA_HANDLER(JMP)
    ip = code + in->Target;
    KELDRA_NEXT();
KELDRA_HANDLER(CALL)
    if (FDepth >= kReturnStackSize) throw EScriptError("Stack overflow: calls nested too deeply");
    // in->Next is where RET resumes, in the same code array.
    FReturnStack[static_cast<std::size_t>(FDepth++)] = in->Next;
    ip = code + in->Target;
    KELDRA_NEXT();
KELDRA_HANDLER(RET)
    if (FDepth == depthBase) {
        account();
        return;
    }
    ip = code + FReturnStack[static_cast<std::size_t>(--FDepth)];
    KELDRA_NEXT();
KELDRA_HANDLER(STOP)
    account();
    return;
KELDRA_HANDLER(CALLN) {
    // The call's values live in a block of their own: the jump to the next
    // handler may not leave the scope of a value with a destructor.
    {
        if (in->Self >= 0) {
            const TScriptValue& object = v[in->Self];
            // Empty or integer receivers take the integer field directly; any other kind is
            // converted with AsInt.
            FSelf = object.IsEmpty() || object.Kind() == TValueKind::Integer ? object.IntField() : object.AsInt();
        }
        const TFunListItem& entry = FRuntime.Native(static_cast<std::size_t>(in->B));
        // A registered routine without an implementation fails only when it is called.
        if (!entry.Routine) throw EScriptError("Native routine " + entry.Name + " has no implementation");
        TScriptValue result;
        // A holds the argument count and C the offset of their register numbers in
        // FCode.Arguments.
        TNativeCall call{FSelf, entry.ShortName,
                         TNativeArgs(v, FCode.Arguments.data() + in->C, static_cast<std::size_t>(in->A)), result};
        entry.Routine(call);
        // The result replaces D only after the routine has returned, so an exception leaves D
        // unchanged.
        v[in->D] = std::move(result);
        // Target here indexes a list in FCode.Released of registers, ended by a negative number;
        // each listed register is reset to integer 0 after the result is stored.
        if (in->Target >= 0)
            for (const std::int32_t* r = FCode.Released.data() + in->Target; *r >= 0; ++r)
                v[*r].SetInt(0);
        // A native counts more towards the next poll than towards the steps.
        budget -= kNativeWeight;
        // Subtracting the weight from FSteps cancels what the next account adds for it, so a
        // native call weighs kNativeWeight only towards the poll.
        FSteps -= kNativeWeight;
        // Between budget polls, a native call still polls as soon as the tick has moved, but only
        // when the run has an OnPoll.
        if (polled && gPollTicks.load(std::memory_order_relaxed) != lastTick) [[unlikely]] {
            FSteps += kPollInterval - budget;
            budget = kPollInterval;
            PollAfterNative(lastTick);
        }
    }
    KELDRA_NEXT();
}
KELDRA_HANDLER(SELFC)
    FSelf = in->A;
    KELDRA_NEXT();
KELDRA_HANDLER(SELFR) {
    const TScriptValue& object = v[in->A];
    FSelf = object.IsEmpty() || object.Kind() == TValueKind::Integer ? object.IntField() : object.AsInt();
    KELDRA_NEXT();
}
KELDRA_HANDLER(DYNGET) {
    // The provider is looked up on every access, so a provider that is gone or lacks Get is
    // reported instead of called.
    TDynaVarItem* provider = FRuntime.Provider(static_cast<std::size_t>(in->B));
    if (!provider || !provider->Get) throw EScriptError("Dynamic variable provider no longer exists");
    v[in->D] = provider->Get(in->A);
    KELDRA_NEXT();
}
KELDRA_HANDLER(DYNSET) {
    TDynaVarItem* provider = FRuntime.Provider(static_cast<std::size_t>(in->B));
    if (!provider || !provider->Set) throw EScriptError("Dynamic variable provider no longer exists");
    provider->Set(in->A, v[in->D]);
    KELDRA_NEXT();
}
KELDRA_HANDLER(ARRNEW)
    v[in->D] = TScriptValue::NewArray(0, in->A);
    KELDRA_NEXT();
KELDRA_HANDLER(ARRPUT)
    v[in->D].SetItem(in->A, v[in->B]);
    KELDRA_NEXT();
KELDRA_HANDLER(ARRGET) {
    const TScriptValue& index = v[in->B];
    const TScriptValue* element =
        index.Kind() == TValueKind::Integer ? v[in->A].ElementOrNull(index.IntField()) : nullptr;
    if (element)
        v[in->D] = *element;
    else
        v[in->D] = ScriptArrayGet(v[in->A], index);
    KELDRA_NEXT();
}
KELDRA_HANDLER(ARRSET)
    ScriptArrayPut(v[in->D], v[in->A], v[in->B]);
    // C, when not negative, names a register that is emptied after the store.
    if (in->C >= 0) v[in->C] = TScriptValue();
    KELDRA_NEXT();
KELDRA_HANDLER(NOP)
    KELDRA_NEXT();
KELDRA_HANDLER(INVALID)
    account();
    throw ECompilerError("Invalid opcode");
KELDRA_HANDLER(FELL_OFF)
    account();
    throw EScriptError("Program counter out of range");
#undef KELDRA_BRANCH2
#undef KELDRA_BRANCH
#undef KELDRA_COMPARE
#undef KELDRA_INTOP
#undef KELDRA_ARITH
#undef KELDRA_NEXT
#undef KELDRA_HANDLER
#pragma GCC diagnostic pop
}
