// Translating a program image into the interpreter's operations.
//
// The plain form has one operation per instruction. The translated form
// works block by block (a block starts at a label, at the start and after
// every jump, call, return or stop):
//   - a copy into a temporary (MOV t, x or LDC t, k) is not done where it
//     stands; the operations that read t read x or the constant instead, and
//     the copy is made only if t is still read after the block, after x
//     changes, or by a native call (one of the engine's own routines, which
//     only read their value arguments, reads x or the constant itself);
//   - an operation into a temporary followed by MOV v, t writes v directly
//     when nothing reads t afterwards;
//   - a comparison into a temporary followed by JF on it becomes a branch,
//     which also does an addition, subtraction or multiplication computed
//     just before it for it alone (a loop's limit n - 1);
//   - a method call sets its current object itself (SELFR and CALLN);
//   - a jump back to a short block that ends with a branch (a loop's test)
//     runs a copy of that block in its place; a jump to a branch takes it.
// Which temporaries are read later follows from the flow of the program
// (liveness of the registers from the first temporary on; every other
// register is always kept). The result of a run is the same in both forms,
// apart from the registers of temporaries nothing reads any more. Each
// operation counts the instructions it stands for, and the translated form
// counts a straight run of operations at its last one, so both forms count
// the same steps for a run.

#include "script/BinProgCode.h"

#include "script/Runtime.h"

#include <algorithm>
#include <optional>

namespace {

// A set of temporaries as bits, one per register from the first temporary on.
class TTempSet {
public:
    TTempSet() = default;
    explicit TTempSet(std::size_t count) : FWords((count + 63) / 64, 0) {}
    bool Has(std::size_t k) const { return (FWords[k / 64] >> (k % 64)) & 1u; }
    void Add(std::size_t k) { FWords[k / 64] |= std::uint64_t{1} << (k % 64); }
    void Remove(std::size_t k) { FWords[k / 64] &= ~(std::uint64_t{1} << (k % 64)); }
    // Adds the other set; returns whether this one grew.
    bool Merge(const TTempSet& other) {
        bool grew = false;
        for (std::size_t w = 0; w < FWords.size(); ++w) {
            const std::uint64_t merged = FWords[w] | other.FWords[w];
            grew |= merged != FWords[w];
            FWords[w] = merged;
        }
        return grew;
    }
    bool operator==(const TTempSet&) const = default;

private:
    std::vector<std::uint64_t> FWords;
};

struct TCodeBlock {
    std::size_t First = 0; // instruction indexes First … End − 1
    std::size_t End = 0;
    std::vector<std::size_t> Successors; // block numbers
    TTempSet LiveIn;
    TTempSet LiveOut;
};

// Everything the translation needs to know about the image.
class TBinTranslator {
public:
    TBinTranslator(const TProgramImage& image, const std::vector<bool>& carriers, TBinCode& code,
                   const TScriptRuntime& runtime, std::int32_t firstTemporary)
        : FImage(image), FCarriers(carriers), FCode(code), FRuntime(runtime), FFirstTemp(firstTemporary),
          FTempCount(static_cast<std::size_t>(kRegisterCount - firstTemporary)) {}

    void Translate() {
        FindBlocks();
        FBlockFirstOp.assign(FBlocks.size(), 0);
        FBlockEndOp.assign(FBlocks.size(), 0);
        ComputeLiveness();
        for (std::size_t b = 0; b < FBlocks.size(); ++b)
            TranslateBlock(b);
        const auto end = static_cast<std::int32_t>(FCode.Fast.size());
        FCode.Fast.push_back(TBinOp{bcFELLOFF});
        FCode.Fast.back().Next = end;
        FCode.Entry[FImage.Code.size()] = end;
        ResolveJumps();
        ConsolidateWeights();
    }

    static bool IsControl(std::int32_t code) {
        return IsNextBranch(code) || IsElseBranch(code) || code == bcJMP || code == bcCALL || code == bcRET ||
               code == bcSTOP || code == bcINVALID || code == bcFELLOFF;
    }

    // Each straight run of operations counts its steps at its end: the
    // interpreter takes a weight from the budget (and polls) only there.
    void ConsolidateWeights() {
        std::vector<TBinOp>& ops = FCode.Fast;
        std::vector<bool> starts(ops.size() + 1, false);
        for (const std::int32_t entry : FCode.Entry)
            if (entry >= 0) starts[static_cast<std::size_t>(entry)] = true;
        for (const TBinOp& op : ops) {
            if (IsControl(op.Code) && op.Code != bcRET && op.Code != bcSTOP) {
                if (op.Target >= 0) starts[static_cast<std::size_t>(op.Target)] = true;
                starts[static_cast<std::size_t>(op.Next)] = true;
            }
        }
        std::int32_t run = 0;
        for (std::size_t k = 0; k < ops.size(); ++k) {
            run += ops[k].Weight;
            ops[k].Weight = 0;
            if (IsControl(ops[k].Code) || starts[k + 1] || k + 1 == ops.size()) {
                ops[k].Weight = run;
                run = 0;
            }
        }
    }

private:
    bool IsTemp(std::int32_t r) const { return r >= FFirstTemp && r < kRegisterCount; }
    std::size_t Bit(std::int32_t r) const { return static_cast<std::size_t>(r - FFirstTemp); }
    bool Live(const TTempSet& set, std::int32_t r) const { return !IsTemp(r) || set.Has(Bit(r)); }

    // The registers an instruction reads and the ones it surely writes
    // (written after its reads).
    void UsesAndDefs(std::size_t k, std::vector<std::int32_t>& uses, std::vector<std::int32_t>& defs) const {
        uses.clear();
        defs.clear();
        const TInstruction& in = FImage.Code[k];
        const TBinOp& op = FCode.Plain[k];
        switch (op.Code) {
        case bcMOV:
            if (in.Op == opMOV) uses.push_back(in.B);
            defs.push_back(in.A);
            break;
        case bcNOT:
        case bcNEG:
        case bcINC:
        case bcDEC:
        case bcSELFR:
        case bcJF:
            uses.push_back(in.A);
            if (op.Code != bcSELFR && op.Code != bcJF) defs.push_back(in.A);
            break;
        case bcCALLN:
            for (std::int32_t k2 = 0; k2 < op.A; ++k2)
                uses.push_back(FCode.Arguments[static_cast<std::size_t>(op.C + k2)]);
            defs.push_back(op.D);
            break;
        case bcDYNGET:
        case bcARRNEW:
            defs.push_back(op.D);
            break;
        case bcDYNSET:
            uses.push_back(op.D);
            break;
        case bcARRGET:
            uses.push_back(op.A);
            uses.push_back(op.B);
            defs.push_back(op.D);
            break;
        case bcARRSET:
            uses.push_back(op.D);
            uses.push_back(op.A);
            uses.push_back(op.B);
            defs.push_back(op.C);
            break;
        case bcARRPUT:
            uses.push_back(op.B);
            uses.push_back(op.D);
            break;
        default:
            if (IsBinaryCode(op.Code)) {
                uses.push_back(in.A);
                uses.push_back(in.B);
                defs.push_back(in.A);
            }
            break;
        }
    }

    // live := (live − defs) ∪ uses, over the temporaries.
    void StepBack(std::size_t k, TTempSet& live) {
        UsesAndDefs(k, FUses, FDefs);
        for (const std::int32_t r : FDefs)
            if (IsTemp(r)) live.Remove(Bit(r));
        for (const std::int32_t r : FUses)
            if (IsTemp(r)) live.Add(Bit(r));
    }

    static bool EndsBlock(std::int32_t code) {
        return code == bcJMP || code == bcJF || code == bcCALL || code == bcRET || code == bcSTOP ||
               code == bcINVALID;
    }

    void FindBlocks() {
        const std::size_t size = FImage.Code.size();
        std::vector<bool> leader(size + 1, false);
        leader[0] = true;
        for (const std::int32_t address : FImage.Labels)
            if (address >= 0 && static_cast<std::size_t>(address) <= size) leader[static_cast<std::size_t>(address)] = true;
        for (std::size_t k = 0; k < size; ++k) {
            if (FCarriers[k]) continue;
            const TBinOp& op = FCode.Plain[k];
            if (EndsBlock(op.Code)) leader[static_cast<std::size_t>(op.Next)] = true;
        }
        std::vector<std::size_t> blockAt(size + 1, 0);
        for (std::size_t k = 0; k < size; ++k) {
            if (!leader[k]) continue;
            TCodeBlock block;
            block.First = k;
            block.End = k + 1;
            while (block.End < size && !leader[block.End])
                ++block.End;
            blockAt[k] = FBlocks.size();
            FBlocks.push_back(std::move(block));
        }
        FBlockAt = blockAt;
        auto blockOf = [&](std::int32_t address) -> std::optional<std::size_t> {
            if (address < 0 || static_cast<std::size_t>(address) >= size) return std::nullopt;
            return blockAt[static_cast<std::size_t>(address)];
        };
        for (std::size_t b = 0; b < FBlocks.size(); ++b) {
            TCodeBlock& block = FBlocks[b];
            block.LiveIn = TTempSet(FTempCount);
            block.LiveOut = TTempSet(FTempCount);
            std::size_t last = block.First;
            for (std::size_t k = block.First; k < block.End; ++k)
                if (!FCarriers[k]) last = k;
            const TBinOp& op = FCode.Plain[last];
            const bool fallsThrough = op.Code != bcJMP && op.Code != bcRET && op.Code != bcSTOP &&
                                      op.Code != bcINVALID;
            if (op.Code == bcJMP || op.Code == bcJF)
                if (const auto target = blockOf(op.Target)) block.Successors.push_back(*target);
            if (fallsThrough)
                if (const auto next = blockOf(static_cast<std::int32_t>(block.End))) block.Successors.push_back(*next);
        }
    }

    void ComputeLiveness() {
        if (FTempCount == 0) return;
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t b = FBlocks.size(); b-- > 0;) {
                TCodeBlock& block = FBlocks[b];
                for (const std::size_t s : block.Successors)
                    block.LiveOut.Merge(FBlocks[s].LiveIn);
                TTempSet live = block.LiveOut;
                for (std::size_t k = block.End; k-- > block.First;)
                    if (!FCarriers[k]) StepBack(k, live);
                if (!(live == block.LiveIn)) {
                    block.LiveIn = std::move(live);
                    changed = true;
                }
            }
        }
    }

    // --- translating one block ---

    struct TPending {
        std::int32_t Temp;
        std::int32_t Source;
    };

    std::int32_t Resolve(std::int32_t r) const {
        for (const TPending& p : FPending)
            if (p.Temp == r) return p.Source;
        return r;
    }
    bool IsPending(std::int32_t r) const {
        return std::any_of(FPending.begin(), FPending.end(), [r](const TPending& p) { return p.Temp == r; });
    }
    bool IsSource(std::int32_t r) const {
        return std::any_of(FPending.begin(), FPending.end(), [r](const TPending& p) { return p.Source == r; });
    }
    std::size_t Emit(TBinOp op, std::int32_t ownWeight) {
        op.Weight = ownWeight + FCarry;
        FCarry = 0;
        FCode.Fast.push_back(op);
        FProducer = -1;
        return FCode.Fast.size() - 1;
    }
    void Materialise(const TPending& p) {
        TBinOp copy{bcMOV};
        copy.D = p.Temp;
        copy.A = p.Source;
        Emit(copy, 0);
    }
    // The copies that are read later are made; the others are dropped.
    void FlushAll(const TTempSet& live) {
        std::vector<TPending> pending;
        pending.swap(FPending);
        for (const TPending& p : pending)
            if (Live(live, p.Temp)) Materialise(p);
    }
    // Register r is about to change: copies taken from it are made now.
    void FlushReadersOf(std::int32_t r, const TTempSet& live) {
        for (std::size_t k = 0; k < FPending.size();) {
            if (FPending[k].Source == r && FPending[k].Temp != r) {
                const TPending p = FPending[k];
                FPending.erase(FPending.begin() + static_cast<std::ptrdiff_t>(k));
                if (Live(live, p.Temp)) Materialise(p);
            } else {
                ++k;
            }
        }
    }
    void Kill(std::int32_t r) {
        std::erase_if(FPending, [r](const TPending& p) { return p.Temp == r; });
    }
    void EmitProducer(const TBinOp& op) {
        const std::size_t at = Emit(op, 1);
        FProducer = static_cast<std::int64_t>(at);
    }
    // A method call: the SELFR before the call, followed only by copies of
    // its arguments, is done by the call itself.
    void MergeSelf(TBinOp& call) {
        if (FSelfAt < 0) return;
        const auto at = static_cast<std::size_t>(FSelfAt);
        FSelfAt = -1;
        for (std::size_t k = at + 1; k < FCode.Fast.size(); ++k)
            if (FCode.Fast[k].Code != bcMOV || FCode.Fast[k].Weight != 0) return;
        const TBinOp self = FCode.Fast[at];
        FCode.Fast.erase(FCode.Fast.begin() + static_cast<std::ptrdiff_t>(at));
        call.Self = self.A;
        FCarry += self.Weight;
    }
    bool LastIsProducerOf(std::int32_t r) const {
        return FProducer >= 0 && static_cast<std::size_t>(FProducer) + 1 == FCode.Fast.size() &&
               FCode.Fast.back().D == r && !IsSource(r) && !IsPending(r);
    }

    void TranslateBlock(std::size_t b) {
        const TCodeBlock& block = FBlocks[b];
        FPending.clear();
        FCarry = 0;
        FProducer = -1;
        FSelfAt = -1;
        const std::size_t first = FCode.Fast.size();
        FBlockStart = first;
        FCode.Entry[block.First] = static_cast<std::int32_t>(first);
        // Liveness after each instruction of the block.
        std::vector<TTempSet> after(block.End - block.First);
        {
            TTempSet live = block.LiveOut;
            for (std::size_t k = block.End; k-- > block.First;) {
                after[k - block.First] = live;
                if (!FCarriers[k]) StepBack(k, live);
            }
        }
        bool ended = false;
        for (std::size_t k = block.First; k < block.End; ++k) {
            if (FCarriers[k]) continue;
            ended = TranslateInstruction(k, after[k - block.First]);
        }
        if (!ended) FlushAll(block.LiveOut);
        if (FCarry > 0) {
            if (FCode.Fast.size() > first) {
                FCode.Fast.back().Weight += FCarry;
                FCarry = 0;
            } else {
                Emit(TBinOp{bcNOP}, 0);
            }
        }
        for (std::size_t k = first; k < FCode.Fast.size(); ++k)
            FCode.Fast[k].Next = static_cast<std::int32_t>(k + 1);
        FBlockFirstOp[b] = first;
        FBlockEndOp[b] = FCode.Fast.size();
    }

    // A jump back to a short block that ends with a branch (the test of a
    // loop): the block's operations are copied in place of the jump, and
    // the copied branch goes on after the original block.
    bool CopyLoopTest(const TBinOp& jump) {
        const std::int32_t address = jump.Target;
        if (address < 0 || static_cast<std::size_t>(address) >= FImage.Code.size()) return false;
        const std::size_t b = FBlockAt[static_cast<std::size_t>(address)];
        if (FBlocks[b].First != static_cast<std::size_t>(address) || FBlockEndOp[b] == 0) return false;
        const std::size_t first = FBlockFirstOp[b];
        const std::size_t end = FBlockEndOp[b];
        if (end - first > 4) return false;
        const std::int32_t last = FCode.Fast[end - 1].Code;
        if (!IsNextBranch(last)) return false;
        for (std::size_t k = first; k + 1 < end; ++k) {
            const std::int32_t code = FCode.Fast[k].Code;
            if (!(code <= bcMOV || code == bcARRGET)) return false;
        }
        std::vector<TBinOp> copies(FCode.Fast.begin() + static_cast<std::ptrdiff_t>(first),
                                   FCode.Fast.begin() + static_cast<std::ptrdiff_t>(end));
        copies.front().Weight += jump.Weight + FCarry;
        FCarry = 0;
        TBinOp& branch = copies.back();
        branch.Code = ElseBranchOf(last);
        for (TBinOp& copy : copies) {
            FCode.Fast.push_back(copy);
            FCode.Fast.back().Weight = copy.Weight;
        }
        FNextFixups.emplace_back(FCode.Fast.size() - 1, static_cast<std::int32_t>(FBlocks[b].End));
        FProducer = -1;
        return true;
    }

    // Returns whether the instruction ended the block (a jump, call, return,
    // stop or invalid code).
    bool TranslateInstruction(std::size_t k, const TTempSet& live) {
        const TInstruction& in = FImage.Code[k];
        TBinOp op = FCode.Plain[k];
        switch (op.Code) {
        case bcMOV: {
            const std::int32_t target = in.A;
            const std::int32_t source = in.Op == opMOV ? Resolve(in.B) : op.A;
            if (source == target) {
                ++FCarry;
                return false;
            }
            if (in.Op == opMOV && IsTemp(in.B) && !Live(live, in.B) && !IsTemp(target) && !IsSource(target) &&
                LastIsProducerOf(in.B)) {
                // The value was computed into a temporary only to be copied here.
                FCode.Fast.back().D = target;
                FCode.Fast.back().Weight += 1 + FCarry;
                FCarry = 0;
                FProducer = -1;
                return false;
            }
            FlushReadersOf(target, live);
            Kill(target);
            if (IsTemp(target)) {
                if (Live(live, target)) FPending.push_back({target, source});
                ++FCarry;
                return false;
            }
            op.A = source;
            EmitProducer(op);
            return false;
        }
        case bcNOT:
        case bcNEG:
        case bcINC:
        case bcDEC:
            op.A = Resolve(in.A);
            FlushReadersOf(in.A, live);
            Kill(in.A);
            EmitProducer(op);
            return false;
        case bcJF:
            return TranslateBranch(op, in.A, live);
        case bcCALLN: {
            // A routine that reads its arguments in place reads the copies'
            // sources: its argument list is its own then.
            const TFunListItem& entry = FRuntime.Native(static_cast<std::size_t>(in.B));
            if (entry.ReadsArgumentsInPlace) {
                bool changed = false;
                std::vector<std::int32_t> args(FCode.Arguments.begin() + op.C, FCode.Arguments.begin() + op.C + op.A);
                for (std::int32_t a = 0; a < op.A; ++a) {
                    const std::uint8_t kind = entry.ParamKinds[static_cast<std::size_t>(a)];
                    if (kind != pkValue && kind != pkArray) continue;
                    const std::int32_t source = Resolve(args[static_cast<std::size_t>(a)]);
                    if (source == args[static_cast<std::size_t>(a)]) continue;
                    args[static_cast<std::size_t>(a)] = source;
                    changed = true;
                }
                if (changed) {
                    op.C = static_cast<std::int32_t>(FCode.Arguments.size());
                    FCode.Arguments.insert(FCode.Arguments.end(), args.begin(), args.end());
                }
            }
            // Arguments copied from constants keep them after the call: the
            // same copy next time costs nothing (a text stays shared with
            // its constant anyway).
            std::vector<std::int32_t> constantArgs;
            for (std::int32_t a = 0; a < op.A; ++a) {
                const std::int32_t r = FCode.Arguments[static_cast<std::size_t>(op.C + a)];
                for (std::size_t p = 0; p < FPending.size();)
                    if (FPending[p].Temp == r) {
                        const TPending copy = FPending[p];
                        FPending.erase(FPending.begin() + static_cast<std::ptrdiff_t>(p));
                        Materialise(copy);
                        if (copy.Source >= kRegisterCount) constantArgs.push_back(r);
                    } else {
                        ++p;
                    }
            }
            // The routine may run anything (an event's script): the copies
            // still needed are made first.
            FlushAll(live);
            {
                std::vector<std::int32_t> released;
                for (std::int32_t a = 0; a < op.A; ++a) {
                    const std::int32_t r = FCode.Arguments[static_cast<std::size_t>(op.C + a)];
                    if (IsTemp(r) && !Live(live, r) && r != op.D &&
                        std::find(released.begin(), released.end(), r) == released.end() &&
                        std::find(constantArgs.begin(), constantArgs.end(), r) == constantArgs.end())
                        released.push_back(r);
                }
                if (!released.empty()) {
                    op.Target = static_cast<std::int32_t>(FCode.Released.size());
                    FCode.Released.insert(FCode.Released.end(), released.begin(), released.end());
                    FCode.Released.push_back(-1);
                }
            }
            MergeSelf(op);
            EmitProducer(op);
            return false;
        }
        case bcARRGET:
            op.A = Resolve(op.A);
            op.B = Resolve(op.B);
            FlushReadersOf(op.D, live);
            Kill(op.D);
            EmitProducer(op);
            return false;
        case bcARRSET:
            op.A = Resolve(op.A);
            op.B = Resolve(op.B);
            if (IsPending(op.D)) {
                const TPending copy{op.D, Resolve(op.D)};
                Kill(op.D);
                Materialise(copy);
            }
            FlushReadersOf(op.D, live);
            FlushReadersOf(op.C, live);
            Kill(op.C);
            if (IsTemp(op.C) && !Live(live, op.C)) op.C = -1;
            Emit(op, 1);
            return false;
        case bcSELFR:
            op.A = Resolve(in.A);
            FSelfAt = static_cast<std::int64_t>(Emit(op, 1));
            return false;
        case bcDYNGET:
            FlushAll(live);
            EmitProducer(op);
            return false;
        case bcDYNSET:
            op.D = Resolve(op.D);
            FlushAll(live);
            Emit(op, 1);
            return false;
        case bcARRNEW:
            FlushReadersOf(op.D, live);
            Kill(op.D);
            Emit(op, 1);
            return false;
        case bcARRPUT:
            op.B = Resolve(op.B);
            if (IsPending(op.D)) {
                const TPending copy{op.D, Resolve(op.D)};
                Kill(op.D);
                Materialise(copy);
            }
            FlushReadersOf(op.D, live);
            Emit(op, 1);
            return false;
        case bcJMP:
            FlushAll(live);
            if (op.Target < static_cast<std::int32_t>(k) && CopyLoopTest(op)) return true;
            Emit(op, 1);
            return true;
        case bcCALL:
            FlushAll(live);
            Emit(op, 1);
            return true;
        case bcRET:
        case bcSTOP:
        case bcINVALID:
            FPending.clear();
            Emit(op, 1);
            return true;
        case bcNOP:
            ++FCarry;
            return false;
        default:
            break;
        }
        // Binary operations: a := a op b.
        op.A = Resolve(in.A);
        op.B = Resolve(in.B);
        FlushReadersOf(in.A, live);
        Kill(in.A);
        EmitProducer(op);
        return false;
    }

    bool TranslateBranch(TBinOp op, std::int32_t condition, const TTempSet& live) {
        op.A = Resolve(condition);
        if (IsTemp(condition) && !Live(live, condition) && LastIsProducerOf(condition) &&
            IsCompareCode(FCode.Fast.back().Code)) {
            // The copies still needed go before the comparison, which neither
            // reads nor writes them.
            TBinOp compare = FCode.Fast.back();
            const std::int32_t weight = compare.Weight;
            const bool apart = std::all_of(FPending.begin(), FPending.end(), [&](const TPending& p) {
                return !Live(live, p.Temp) ||
                       (p.Temp != compare.A && p.Temp != compare.B && p.Temp != compare.D &&
                        p.Source != compare.D);
            });
            if (apart) {
                FCode.Fast.pop_back();
                const std::int32_t carried = FCarry;
                FCarry = 0;
                FlushAll(live);
                compare.Code = bcBrGE + (compare.Code - bcGE);
                compare.Target = op.Target;
                compare.Weight = weight;
                FCarry = carried;
                FoldOperandIntoBranch(compare, live);
                Emit(compare, compare.Weight + 1);
                return true;
            }
        }
        FlushAll(live);
        Emit(op, 1);
        return true;
    }

    // An addition, subtraction or multiplication just before the branch,
    // into a temporary only the branch reads, is done by the branch.
    void FoldOperandIntoBranch(TBinOp& branch, const TTempSet& live) {
        if (FCode.Fast.size() <= FBlockStart) return;
        const TBinOp& computed = FCode.Fast.back();
        if (computed.Code != bcADD && computed.Code != bcSUB && computed.Code != bcMUL) return;
        const std::int32_t t = computed.D;
        if (!IsTemp(t) || Live(live, t) || IsSource(t) || IsPending(t)) return;
        if ((branch.A == t) == (branch.B == t)) return; // read once, by the branch
        const bool left = branch.A == t;
        const std::int32_t other = left ? branch.B : branch.A;
        branch.Code = bcBcGE + (branch.Code - bcBrGE);
        branch.D = computed.Code | (left ? kComputedLeft : 0);
        branch.A = other;
        branch.B = computed.A;
        branch.C = computed.B;
        branch.Weight += computed.Weight;
        FCode.Fast.pop_back();
    }

    // Jump targets from instruction indexes to operations; a jump to a
    // block that starts with a branch takes the branch itself.
    void ResolveJumps() {
        for (TBinOp& op : FCode.Fast)
            if (op.Code == bcJMP || op.Code == bcCALL || IsNextBranch(op.Code) || IsElseBranch(op.Code))
                op.Target = FCode.Entry[static_cast<std::size_t>(op.Target)];
        for (const auto& [at, address] : FNextFixups)
            FCode.Fast[at].Next = FCode.Entry[static_cast<std::size_t>(address)];
        for (TBinOp& op : FCode.Fast) {
            if (op.Code != bcJMP) continue;
            const TBinOp& target = FCode.Fast[static_cast<std::size_t>(op.Target)];
            if (IsNextBranch(target.Code)) {
                const std::int32_t weight = op.Weight + target.Weight;
                op = target;
                op.Code = ElseBranchOf(target.Code);
                op.Weight = weight;
            }
        }
    }

    const TProgramImage& FImage;
    const std::vector<bool>& FCarriers;
    TBinCode& FCode;
    const TScriptRuntime& FRuntime;
    std::int32_t FFirstTemp;
    std::size_t FTempCount;
    std::vector<TCodeBlock> FBlocks;
    std::vector<std::size_t> FBlockAt;
    std::vector<std::int32_t> FUses;
    std::vector<std::int32_t> FDefs;
    std::vector<TPending> FPending;
    std::int32_t FCarry = 0;
    std::int64_t FProducer = -1;
    std::int64_t FSelfAt = -1;
    std::size_t FBlockStart = 0;
    // Per block: its first operation and the one after its last.
    std::vector<std::size_t> FBlockFirstOp;
    std::vector<std::size_t> FBlockEndOp;
    // Operations whose Next is an instruction index still (copied branches).
    std::vector<std::pair<std::size_t, std::int32_t>> FNextFixups;
};

std::int32_t LabelTarget(const TProgramImage& image, std::int32_t label) {
    return image.Labels[static_cast<std::size_t>(label)];
}

} // namespace

TBinCode BuildBinCode(const TProgramImage& image, const std::vector<bool>& carriers,
                      const TScriptRuntime& runtime, bool fuse, std::int32_t firstTemporary) {
    TBinCode code;
    const std::size_t size = image.Code.size();
    code.Plain.resize(size + 1);
    for (std::size_t k = 0; k < size; ++k) {
        const TInstruction& in = image.Code[k];
        TBinOp& op = code.Plain[k];
        op.Next = static_cast<std::int32_t>(k + 1);
        if (carriers[k]) {
            // Run through after its owner: nothing to do, no step to count.
            op.Code = bcNOP;
            op.Weight = 0;
            continue;
        }
        op.D = in.A;
        op.A = in.A;
        op.B = in.B;
        switch (in.Op) {
        case opNOT:
            op.Code = bcNOT;
            break;
        case opNEG:
            op.Code = bcNEG;
            break;
        case opINC:
            op.Code = bcINC;
            break;
        case opDEC:
            op.Code = bcDEC;
            break;
        case opJMP:
            op.Code = bcJMP;
            op.Target = LabelTarget(image, in.A);
            break;
        case opJF:
            op.Code = bcJF;
            op.Target = LabelTarget(image, in.B);
            break;
        case opLDC:
            op.Code = bcMOV;
            op.A = kRegisterCount + in.B;
            break;
        case opSTOP:
            op.Code = bcSTOP;
            break;
        case opCARRIER:
            op.Code = bcNOP; // met on its own: nothing to do
            break;
        case opCALLN: {
            op.Code = bcCALLN;
            const TFunListItem& entry = runtime.Native(static_cast<std::size_t>(in.B));
            const int n = entry.ParamCount();
            op.C = static_cast<std::int32_t>(code.Arguments.size());
            op.A = n;
            op.Target = -1;
            for (int arg = 0; arg < n; ++arg) {
                const TInstruction& carrier = image.Code[k + 1 + static_cast<std::size_t>(arg / 3)];
                code.Arguments.push_back(arg % 3 == 0 ? carrier.Op : arg % 3 == 1 ? carrier.A : carrier.B);
            }
            op.Next = static_cast<std::int32_t>(k + 1 + static_cast<std::size_t>((n + 2) / 3));
            const std::int32_t* args = code.Arguments.data() + op.C;
            if (entry.Intrinsic == TFunListItem::inArrayGet && n == 2) {
                op.Code = bcARRGET;
                op.A = args[0];
                op.B = args[1];
            } else if (entry.Intrinsic == TFunListItem::inArrayPut && n == 3) {
                op.Code = bcARRSET;
                op.C = in.A;
                op.D = args[0];
                op.A = args[1];
                op.B = args[2];
            }
            break;
        }
        case opSELFC:
            op.Code = bcSELFC;
            break;
        case opDYNGET:
        case opDYNSET:
            op.Code = in.Op == opDYNGET ? bcDYNGET : bcDYNSET;
            op.D = image.Code[k + 1].A;
            op.Next = static_cast<std::int32_t>(k + 2);
            break;
        case opSELFR:
            op.Code = bcSELFR;
            break;
        case opMOV:
            op.Code = bcMOV;
            op.A = in.B;
            break;
        case opCALL:
            op.Code = bcCALL;
            op.Target = LabelTarget(image, in.A);
            break;
        case opRET:
            op.Code = bcRET;
            break;
        case opARRNEW:
            op.Code = bcARRNEW;
            op.A = in.B;
            break;
        case opARRPUT:
            op.Code = bcARRPUT;
            op.D = image.Code[k + 1].A;
            op.Next = static_cast<std::int32_t>(k + 2);
            break;
        default:
            if (in.Op >= opADD && in.Op <= opLT) {
                op.Code = BinaryCodeOf(in.Op);
                op.D = in.A;
            } else {
                op.Code = bcINVALID;
            }
            break;
        }
    }
    code.Plain[size] = TBinOp{bcFELLOFF};
    code.Plain[size].Next = static_cast<std::int32_t>(size);
    if (fuse) {
        code.Entry.assign(size + 1, -1);
        if (size > 0) {
            TBinTranslator translator(image, carriers, code, runtime, firstTemporary);
            translator.Translate();
        } else {
            code.Fast.push_back(TBinOp{bcFELLOFF});
            code.Entry[0] = 0;
        }
    }
    return code;
}
