#pragma once
// The interpreter's form of a program image (see BinProg.h): operations
// over one array of values, registers 0 … 1000 followed by the constants.

#include "script/Opcodes.h"
#include "script/ProgramImage.h"

#include <cstdint>
#include <vector>

class TScriptRuntime;

// The operations. Every binary code computes D := A op B, every unary one
// D := op A; a branch goes on at Next when its comparison A op B holds and
// jumps to Target when it does not (a comparison and its JF in one).
enum TBinOpCode : std::int32_t {
    bcADD,
    bcSUB,
    bcMUL,
    bcIDIV,
    bcMOD,
    bcDIVR,
    bcSHL,
    bcSHR,
    bcOR,
    bcXOR,
    bcAND,
    bcGE,
    bcEQ,
    bcLE,
    bcNE,
    bcGT,
    bcLT,
    bcNOT,
    bcNEG,
    bcINC,
    bcDEC,
    bcMOV,
    bcBrGE,
    bcBrEQ,
    bcBrLE,
    bcBrNE,
    bcBrGT,
    bcBrLT,
    bcJF,
    // A branch copied to a jump that led to it (see BinProgCode.cpp): it goes
    // on at Next, not at the operation after it.
    bcBr2GE,
    bcBr2EQ,
    bcBr2LE,
    bcBr2NE,
    bcBr2GT,
    bcBr2LT,
    bcJF2,
    // Branches whose one operand is computed right there: D holds the
    // operation (bcADD, bcSUB or bcMUL, plus kComputedLeft when the computed
    // operand is the left one), B and C its operands, A the other operand.
    // (A loop's limit n − 1, a test i * i < n.)
    bcBcGE,
    bcBcEQ,
    bcBcLE,
    bcBcNE,
    bcBcGT,
    bcBcLT,
    bcBc2GE,
    bcBc2EQ,
    bcBc2LE,
    bcBc2NE,
    bcBc2GT,
    bcBc2LT,
    bcJMP,
    bcCALL,
    bcRET,
    bcSTOP,
    bcCALLN, // D := native B with the C-th … (C + A − 1)-th argument registers
    bcSELFC, // current object := A
    bcSELFR, // current object := value A
    bcDYNGET, // D := provider B's variable A
    bcDYNSET, // provider B's variable A := value D
    bcARRNEW, // D := array 0 … A
    bcARRPUT, // (register D)[A] := value B
    bcARRGET, // D := element B of value A (VarArrayGet)
    bcARRSET, // element B of register D := value A (VarArrayPut); register C (≥ 0) := empty
    bcNOP,
    bcINVALID,
    bcFELLOFF,
    bcCodeCount,
};

struct TBinOp {
    std::int32_t Code = bcINVALID;
    std::int32_t D = 0;
    std::int32_t A = 0;
    std::int32_t B = 0;
    std::int32_t C = 0;
    std::int32_t Target = 0; // jumps and calls: the operation jumped to
    // The operation after this one and its carriers: a call's return
    // address, where a copied branch goes on.
    std::int32_t Next = 0;
    std::int32_t Weight = 1; // the image's instructions it stands for
    std::int32_t Self = -1;  // CALLN: the register of the current object to set first (SELFR)
    const void* Handler = nullptr; // the interpreter's handler of Code (set by the interpreter)
};

// The binary codes follow the image's codes ADD … LT (NOT left out).
constexpr std::int32_t BinaryCodeOf(std::int32_t op) {
    return op < opNOT ? op : op - 1;
}
constexpr bool IsBinaryCode(std::int32_t code) {
    return code >= bcADD && code <= bcLT;
}
constexpr bool IsCompareCode(std::int32_t code) {
    return code >= bcGE && code <= bcLT;
}
constexpr std::int32_t kComputedLeft = 0x100;
// The branches that go on at the next operation, and those that go on at Next.
constexpr bool IsNextBranch(std::int32_t code) {
    return (code >= bcBrGE && code <= bcBrLT) || code == bcJF || (code >= bcBcGE && code <= bcBcLT);
}
constexpr bool IsElseBranch(std::int32_t code) {
    return (code >= bcBr2GE && code <= bcBr2LT) || code == bcJF2 || (code >= bcBc2GE && code <= bcBc2LT);
}
// A branch's form that goes on at Next.
constexpr std::int32_t ElseBranchOf(std::int32_t code) {
    return code == bcJF ? bcJF2 : code >= bcBcGE ? code + (bcBc2GE - bcBcGE) : code + (bcBr2GE - bcBrGE);
}

struct TBinCode {
    // One operation per instruction at the instruction's index (carriers
    // are operations that do nothing and count no step, run through after
    // the instruction they belong to), then one that fails for running off
    // the end.
    std::vector<TBinOp> Plain;
    // The translated blocks, then the same end; Entry maps an instruction
    // index to the operation where its block starts (−1 inside a block).
    std::vector<TBinOp> Fast;
    std::vector<std::int32_t> Entry;
    // The argument registers of the native calls, in order.
    std::vector<std::int32_t> Arguments;
    // Temporaries a native call's arguments leave behind, set to 0 after it
    // (Target of a CALLN, −1 for none; each list ends with −1): they would
    // keep a text or an array shared, and the next change of it copied.
    std::vector<std::int32_t> Released;
};

// Builds the plain form (and, when `fuse` is set, the translated form) of
// an image that ValidateImage accepted; `carriers` is its answer.
TBinCode BuildBinCode(const TProgramImage& image, const std::vector<bool>& carriers,
                      const TScriptRuntime& runtime, bool fuse, std::int32_t firstTemporary);
