// The registers of the temporaries. Each block (the main block and every
// routine body) numbers its temporaries from 0 while it is compiled; when the
// whole program is known, each block's frame gets its registers at the top
// of the register file:
//   - a routine's frame lies apart from the frames of every routine that may
//     be running while it runs (its callers, their callers …), so a call
//     never overwrites a temporary its caller still needs;
//   - blocks that never run at the same time share registers, so that a
//     program of many small routines fits into the 1001 registers;
//   - routines that call each other round in a circle (recursion) share one
//     frame; a call inside such a circle saves the caller's temporaries in
//     use before it and restores them after it, through the engine's natives
//     $SAVETEMPS and $LOADTEMPS (a stack of values in the running program).
// Should the frames stacked that way not fit, every block's frame starts at
// the top and every call saves what its caller has in use.

#include "script/CompilerImpl.h"
#include "script/ProgramImage.h"

#include <algorithm>
#include <map>

namespace {

// Strongly connected components of the call graph, found without recursion
// (call chains may be long). Components come out callees first.
struct TCallComponents {
    explicit TCallComponents(const std::vector<std::vector<std::int32_t>>& edges)
        : Component(edges.size(), -1) {
        const std::size_t count = edges.size();
        std::vector<std::int32_t> index(count, -1);
        std::vector<std::int32_t> low(count, 0);
        std::vector<bool> onStack(count, false);
        std::vector<std::int32_t> stack;
        std::int32_t next = 0;
        struct TVisit {
            std::int32_t Node;
            std::size_t Edge;
        };
        for (std::size_t root = 0; root < count; ++root) {
            if (index[root] >= 0) continue;
            std::vector<TVisit> visits{{static_cast<std::int32_t>(root), 0}};
            index[root] = low[root] = next++;
            stack.push_back(static_cast<std::int32_t>(root));
            onStack[root] = true;
            while (!visits.empty()) {
                TVisit& visit = visits.back();
                const auto v = static_cast<std::size_t>(visit.Node);
                if (visit.Edge < edges[v].size()) {
                    const auto w = static_cast<std::size_t>(edges[v][visit.Edge++]);
                    if (index[w] < 0) {
                        index[w] = low[w] = next++;
                        stack.push_back(static_cast<std::int32_t>(w));
                        onStack[w] = true;
                        visits.push_back({static_cast<std::int32_t>(w), 0});
                    } else if (onStack[w]) {
                        low[v] = std::min(low[v], index[w]);
                    }
                    continue;
                }
                if (low[v] == index[v]) {
                    const auto component = static_cast<std::int32_t>(Members.size());
                    Members.emplace_back();
                    for (;;) {
                        const auto w = static_cast<std::size_t>(stack.back());
                        stack.pop_back();
                        onStack[w] = false;
                        Component[w] = component;
                        Members.back().push_back(static_cast<std::int32_t>(w));
                        if (w == v) break;
                    }
                }
                visits.pop_back();
                if (!visits.empty()) {
                    const auto parent = static_cast<std::size_t>(visits.back().Node);
                    low[parent] = std::min(low[parent], low[v]);
                }
            }
        }
    }
    std::vector<std::int32_t> Component;            // per frame
    std::vector<std::vector<std::int32_t>> Members; // per component, callees first
};

} // namespace

void THalCompiler::TImpl::AllocateTemporaries() {
    const std::size_t count = Frames.size();
    std::map<std::int32_t, std::int32_t> frameOfLabel;
    for (std::size_t f = 1; f < count; ++f)
        frameOfLabel[Frames[f].Label] = static_cast<std::int32_t>(f);
    std::vector<std::vector<std::int32_t>> callees(count);
    std::vector<std::int32_t> calleeFrame(CallSites.size(), -1);
    for (std::size_t s = 0; s < CallSites.size(); ++s) {
        const auto it = frameOfLabel.find(CallSites[s].Callee);
        if (it == frameOfLabel.end()) continue;
        calleeFrame[s] = it->second;
        callees[static_cast<std::size_t>(CallSites[s].Frame)].push_back(it->second);
    }
    const TCallComponents components(callees);
    auto componentOf = [&](std::int32_t frame) { return components.Component[static_cast<std::size_t>(frame)]; };

    // Which calls save their caller's temporaries; each such call needs one
    // more temporary of its caller for the natives' (unused) results.
    std::vector<bool> saves(CallSites.size(), false);
    auto markSaves = [&](bool everyCall) {
        for (std::size_t s = 0; s < CallSites.size(); ++s) {
            const TCallSite& site = CallSites[s];
            if (site.Live == 0 || calleeFrame[s] < 0) continue;
            if (!everyCall && componentOf(site.Frame) != componentOf(calleeFrame[s])) continue;
            saves[s] = true;
            TFrame& frame = Frames[static_cast<std::size_t>(site.Frame)];
            frame.Size = std::max(frame.Size, site.Live + 1);
        }
    };
    markSaves(false);

    // Frames stacked: a component's frames start above the frames of every
    // component it calls.
    const std::size_t componentCount = components.Members.size();
    std::vector<std::int32_t> size(componentCount, 0);
    std::vector<std::int32_t> base(componentCount, 0);
    std::int32_t total = 0;
    for (std::size_t c = 0; c < componentCount; ++c) {
        for (const std::int32_t f : components.Members[c]) {
            size[c] = std::max(size[c], Frames[static_cast<std::size_t>(f)].Size);
            for (const std::int32_t callee : callees[static_cast<std::size_t>(f)]) {
                const auto other = static_cast<std::size_t>(componentOf(callee));
                if (other != c) base[c] = std::max(base[c], base[other] + size[other]);
            }
        }
        total = std::max(total, base[c] + size[c]);
    }
    if (NextRegister + total > kRegisterCount) {
        markSaves(true);
        total = 0;
        std::fill(base.begin(), base.end(), 0);
        for (const TFrame& frame : Frames)
            total = std::max(total, frame.Size);
    }
    if (NextRegister + total > kRegisterCount) Fail("Too many variables");
    FirstTemporary = kRegisterCount - total;

    // The saves and restores around the calls that need them.
    const auto save = Runtime.FindNative("$SAVETEMPS");
    const auto load = Runtime.FindNative("$LOADTEMPS");
    std::vector<bool> savesAt(Code.size(), false);
    std::vector<std::int32_t> liveAt(Code.size(), 0);
    std::vector<std::int32_t> frameAt(Code.size(), 0);
    for (std::size_t s = 0; s < CallSites.size(); ++s) {
        if (!saves[s]) continue;
        if (!save || !load) Fail("Recursive calls need the engine's $SAVETEMPS and $LOADTEMPS");
        savesAt[CallSites[s].At] = true;
        liveAt[CallSites[s].At] = CallSites[s].Live;
        frameAt[CallSites[s].At] = CallSites[s].Frame;
    }
    auto emitGroups = [&](std::vector<TInstruction>& out, std::size_t at, bool restore) {
        const std::int32_t first = kTempBase + frameAt[at] * kFrameStride;
        const std::int32_t live = liveAt[at];
        const std::int32_t groups = (live + 2) / 3;
        for (std::int32_t k = 0; k < groups; ++k) {
            const std::int32_t g = restore ? groups - 1 - k : k;
            auto reg = [&](std::int32_t slot) { return first + std::min(3 * g + slot, live - 1); };
            out.push_back({first + live, static_cast<std::int32_t>(restore ? *load : *save), opCALLN});
            out.push_back({reg(1), reg(2), reg(0)});
        }
    };
    std::vector<TInstruction> code;
    std::vector<std::int32_t> address(Code.size() + 1, 0);
    code.reserve(Code.size());
    for (std::size_t k = 0; k < Code.size(); ++k) {
        address[k] = static_cast<std::int32_t>(code.size());
        if (savesAt[k]) emitGroups(code, k, false);
        code.push_back(Code[k]);
        if (savesAt[k]) emitGroups(code, k, true);
    }
    address[Code.size()] = static_cast<std::int32_t>(code.size());
    for (TLabelItem& label : Labels)
        if (label.Address >= 0 && static_cast<std::size_t>(label.Address) <= Code.size())
            label.Address = address[static_cast<std::size_t>(label.Address)];
    Code = std::move(code);

    // Temporaries to registers: frame offset 0 of a component at base b is
    // register 1000 − b.
    ForEachRegisterField(Code, Runtime, [&](std::int32_t& field) {
        if (!IsTemp(field)) return;
        const std::int32_t frame = (field - kTempBase) / kFrameStride;
        const std::int32_t offset = (field - kTempBase) % kFrameStride;
        field = kRegisterCount - 1 - (base[static_cast<std::size_t>(componentOf(frame))] + offset);
    });
}
