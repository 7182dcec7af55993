// The macro engine against Lua 5.4 on the same workloads: each workload is
// compiled once and then run per iteration, in both engines.
#include "platform/MemoryPolicy.h"
#include "script/HalComp.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TWorkload {
    const char* Name;
    const char* Macro;
    const char* Lua;
};

const TWorkload kWorkloads[] = {
    {"IntegerLoop3M",
     "var i, s: integer;\nbegin\n  s := 0;\n  for i := 1 to 3000000 do s := s + i mod 7;\nend.",
     "local s = 0\nfor i = 1, 3000000 do s = s + i % 7 end\nreturn s"},
    {"RealLoop1M",
     "var i: integer; x: real;\nbegin\n  x := 0.0;\n  for i := 1 to 1000000 do x := x + i * 0.5;\nend.",
     "local x = 0.0\nfor i = 1, 1000000 do x = x + i * 0.5 end\nreturn x"},
    {"StringAppend50k",
     "var i: integer; s: string;\nbegin\n  s := '';\n  for i := 1 to 50000 do s := s + 'x';\nend.",
     "local s = ''\nfor i = 1, 50000 do s = s .. 'x' end\nreturn #s"},
    {"StringListSieve200k",
     "var l: TStringList; i, j, n, c: integer;\n"
     "begin\n  n := 200000;\n  l := TStringList.Create;\n"
     "  for i := 0 to n - 1 do l.Add('1');\n"
     "  i := 2;\n  while i * i < n do begin\n"
     "    if l.Strings[i] = '1' then begin\n      j := i * i;\n"
     "      while j < n do begin l.Strings[j] := '0'; j := j + i end\n    end;\n"
     "    i := i + 1\n  end;\n"
     "  c := 0;\n  for i := 2 to n - 1 do if l.Strings[i] = '1' then c := c + 1;\n"
     "  l.Free;\nend.",
     "local n = 200000\nlocal l = {}\nfor i = 0, n - 1 do l[#l + 1] = '1' end\n"
     "local i = 2\nwhile i * i < n do\n  if l[i + 1] == '1' then\n    local j = i * i\n"
     "    while j < n do l[j + 1] = '0'; j = j + i end\n  end\n  i = i + 1\nend\n"
     "local c = 0\nfor k = 2, n - 1 do if l[k + 1] == '1' then c = c + 1 end end\nreturn c"},
    {"FunctionCalls100k",
     "var i, s: integer;\nfunction Next(x: integer): integer;\nbegin\n  Result := x + 1;\nend;\n"
     "begin\n  s := 0;\n  for i := 1 to 100000 do s := Next(s);\nend.",
     "local function Next(x) return x + 1 end\nlocal s = 0\nfor i = 1, 100000 do s = Next(s) end\nreturn s"},
    {"RecursiveCalls2M",
     "var k: integer;\nprocedure Down(n: integer);\nbegin\n  if n > 0 then Down(n - 1);\nend;\n"
     "begin\n  for k := 1 to 2000 do Down(999);\nend.",
     "local function Down(n) if n > 0 then Down(n - 1) end end\nfor k = 1, 2000 do Down(999) end"},
    // Integer *, div and mod in one expression.
    {"IntegerMulDivMod1M",
     "var i, s: integer;\nbegin\n  s := 0;\n"
     "  for i := 1 to 1000000 do s := (s * 3 + i div 7 + i mod 11) mod 1000003;\nend.",
     "local s = 0\nfor i = 1, 1000000 do s = (s * 3 + i // 7 + i % 11) % 1000003 end\nreturn s"},
    // Reals mixed with integers.
    {"MixedReal1M",
     "var i: integer; x: real;\nbegin\n  x := 0.5;\n"
     "  for i := 1 to 1000000 do x := x * 0.999 + i / 4 - (i mod 3) * 0.25;\nend.",
     "local x = 0.5\nfor i = 1, 1000000 do x = x * 0.999 + i / 4 - (i % 3) * 0.25 end\nreturn x"},
    // Nested loops over arrays: variant arrays and their element routines.
    {"NestedArrays300",
     "var a, b: variant; i, j, n, s: integer;\nbegin\n  n := 300;\n"
     "  a := [0]; SetLength(a, n); b := [0]; SetLength(b, n);\n"
     "  for i := 0 to n - 1 do begin VarArrayPut(a, i mod 17, i); VarArrayPut(b, i * 2, i) end;\n"
     "  s := 0;\n  for i := 0 to n - 1 do\n    for j := 0 to n - 1 do\n"
     "      s := s + VarArrayGet(a, j) * VarArrayGet(b, i);\nend.",
     "local n = 300\nlocal a, b = {}, {}\nfor i = 0, n - 1 do a[i] = i % 17; b[i] = i * 2 end\n"
     "local s = 0\nfor i = 0, n - 1 do\n  for j = 0, n - 1 do s = s + a[j] * b[i] end\nend\nreturn s"},
    // Strings built with Copy and searched with Pos.
    {"StringCopyPos20k",
     "var i, k, c: integer; s, r: string;\nbegin\n"
     "  s := 'the quick brown fox jumps over the lazy dog'; r := ''; c := 0;\n"
     "  for i := 1 to 20000 do begin\n    k := i mod 30 + 1;\n    r := r + Copy(s, k, 3);\n"
     "    c := c + Pos('o', Copy(s, k, 10));\n    if Length(r) > 1000 then r := '';\n  end;\n"
     "  c := c + Length(r);\nend.",
     "local s = 'the quick brown fox jumps over the lazy dog'\nlocal r, c = '', 0\n"
     "for i = 1, 20000 do\n  local k = i % 30 + 1\n  r = r .. string.sub(s, k, k + 2)\n"
     "  c = c + (string.find(string.sub(s, k, k + 9), 'o', 1, true) or 0)\n"
     "  if #r > 1000 then r = '' end\nend\nreturn c + #r"},
    // TStringList's methods: Strings, IndexOf, Count, Add, Delete.
    {"StringListMethods50k",
     "var l: TStringList; i, c: integer; s: string;\nbegin\n  l := TStringList.Create;\n"
     "  for i := 0 to 99 do l.Add('item' + IntToStr(i));\n  c := 0;\n"
     "  for i := 0 to 49999 do begin\n    s := l.Strings[i mod 10];\n"
     "    c := c + l.IndexOf(s) + l.Count;\n    l.Add(s);\n    l.Delete(l.Count - 1);\n  end;\n"
     "  l.Free;\nend.",
     "local l = {}\nfor i = 0, 99 do l[#l + 1] = 'item' .. i end\n"
     "local function indexOf(t, s) for k = 1, #t do if t[k] == s then return k - 1 end end return -1 end\n"
     "local c = 0\nfor i = 0, 49999 do\n  local s = l[i % 10 + 1]\n  c = c + indexOf(l, s) + #l\n"
     "  l[#l + 1] = s\n  table.remove(l)\nend\nreturn c"},
    // A routine with many parameters and locals, called a million times.
    {"ManyLocals1M",
     "var i, s: integer;\nfunction Mix(a, b, c, d, e: integer): integer;\nvar p, q, r, t, u, w: integer;\n"
     "begin\n  p := a + b; q := c - d; r := p * 2 + q; t := e mod 5; u := r + t; w := u - a;\n"
     "  Result := w + p - q;\nend;\nbegin\n  s := 0;\n"
     "  for i := 1 to 1000000 do s := (s + Mix(i, 2, 3, 4, i)) mod 1000000;\nend.",
     "local function Mix(a, b, c, d, e)\n  local p = a + b; local q = c - d; local r = p * 2 + q\n"
     "  local t = e % 5; local u = r + t; local w = u - a\n  return w + p - q\nend\n"
     "local s = 0\nfor i = 1, 1000000 do s = (s + Mix(i, 2, 3, 4, i)) % 1000000 end\nreturn s"},
};

// `polled`: with a window's poll hook that does nothing (what the hook
// itself costs).
void RunMacro(benchmark::State& state, const TWorkload& workload, bool polled = false) {
    THalComp component;
    component.SetScriptText(workload.Macro);
    component.Prepare();
    component.Run(); // compiles
    if (polled) component.Runner()->Program()->OnPoll = [] {};
    for (auto _ : state)
        component.Runner()->Program()->Run();
}

void RunLua(benchmark::State& state, const TWorkload& workload) {
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    if (luaL_loadstring(lua, workload.Lua) != LUA_OK) throw std::runtime_error(lua_tostring(lua, -1));
    const int chunk = luaL_ref(lua, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(lua, 0, 1, 0) != LUA_OK) throw std::runtime_error(lua_tostring(lua, -1));
        lua_pop(lua, 1);
    }
    lua_close(lua);
}

// With --benchmark_repetitions the fastest repetition is reported too: on a
// shared machine it is the one least disturbed by other work (run with
// --benchmark_enable_random_interleaving so that both engines meet the
// same disturbances).
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

const bool kRegistered = [] {
    for (const TWorkload& workload : kWorkloads) {
        benchmark::RegisterBenchmark((std::string("Macro/") + workload.Name).c_str(),
                                     [&workload](benchmark::State& state) { RunMacro(state, workload); })
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("min", Fastest);
        benchmark::RegisterBenchmark((std::string("Lua/") + workload.Name).c_str(),
                                     [&workload](benchmark::State& state) { RunLua(state, workload); })
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("min", Fastest);
    }
    for (const TWorkload& workload : kWorkloads) {
        const std::string name = workload.Name;
        if (name != "IntegerLoop3M" && name != "StringListMethods50k") continue;
        benchmark::RegisterBenchmark(("MacroPolled/" + name).c_str(),
                                     [&workload](benchmark::State& state) { RunMacro(state, workload, true); })
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("min", Fastest);
    }
    return true;
}();

} // namespace

// The engine runs in the memory configuration of the program.
int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
