// The cost of collecting the script state as the game does it: a tick is one script call that
// makes some garbage beside the data the scripts keep, then the tick's collection. The figure is the
// whole tick (the scripts' own work included, since the collection may run inside their calls);
// the counters say how much of it the tick's collection took, and how large the state grew.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "script/lua_host.h"
#include "script/script_collection.h"
#include "script/script_lock.h"

namespace {

// 88 bytes a table of two integers, as the state counts them.
const char* const scripts = R"(
function keep(mb)
    kept = {}
    local n = mb * 1024 * 1024 // 149  -- as the state counts an entry
    for i = 1, n do kept[i] = {i, i + 1, name = 'u'} end
end
function churn(kb)
    for i = 1, kb * 1024 // 88 do local t = {i, i + 1} end
end
function tight(n)
    for i = 1, n do local t = {i, i + 1} end
end
)";

void run(const char* code) {
    if (luaL_dostring(script_state, code) != LUA_OK) {
        std::fprintf(stderr, "%s\n", lua_tostring(script_state, -1));
        lua_pop(script_state, 1);
    }
}

void call(const char* name, int argument) {
    lua_getglobal(script_state, name);
    lua_pushinteger(script_state, argument);
    if (lua_pcall(script_state, 1, 0, 0) != LUA_OK) {
        std::fprintf(stderr, "%s\n", lua_tostring(script_state, -1));
        lua_pop(script_state, 1);
    }
}

double state_mb() { return lua_gc(script_state, LUA_GCCOUNT, 0) / 1024.0; }

// Arguments: megabytes the scripts keep, kilobytes of garbage each tick makes.
void BM_ScriptTick(benchmark::State& state) {
    run(scripts);
    call("keep", int(state.range(0)));
    run("collectgarbage()");
    const int garbage_kb = int(state.range(1));
    double collect_seconds = 0, most_mb = 0;
    for (auto _ : state) {
        call("churn", garbage_kb);
        auto start = std::chrono::steady_clock::now();
        collect_script_garbage();
        collect_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        most_mb = std::max(most_mb, state_mb());
    }
    state.counters["collect_us"] = benchmark::Counter(collect_seconds * 1e6 / double(state.iterations()));
    state.counters["state_MB"] = most_mb;
    run("kept = nil collectgarbage()");
}
BENCHMARK(BM_ScriptTick)
    ->ArgsProduct({{0, 24, 100}, {0, 1024, 4096}})
    ->ArgNames({"live_MB", "garbage_KB"})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(5);  // a cycle over the largest state spans a hundred ticks

// A tight script loop that makes a short-lived table each pass, and the tick's collection after
// it: the figure is per table.
void BM_TightAllocatingLoop(benchmark::State& state) {
    run(scripts);
    run("collectgarbage()");
    constexpr int passes = 100000;
    for (auto _ : state) {
        call("tight", passes);
        collect_script_garbage();
    }
    state.SetItemsProcessed(state.iterations() * passes);
    state.counters["state_MB"] = state_mb();
    run("collectgarbage()");
}
BENCHMARK(BM_TightAllocatingLoop)->Unit(benchmark::kMillisecond);

// One script call that throws away most of what it makes, as level scripts do: the figure is the
// call, the counter the most the state held during it (sampled by the script).
const char* const one_call_loops[] = {
    // a 600 KB string built by 6,000 appends of 100 bytes
    "local s, chunk = '', string.rep('x', 100) "
    "for i = 1, 6000 do s = s .. chunk most = math.max(most, collectgarbage('count')) end",
    // 5 million short-lived tables
    "for i = 1, 5000000 do local t = {i, i + 1} "
    "if i % 256 == 0 then most = math.max(most, collectgarbage('count')) end end",
};

void BM_OneCallThatThrowsAway(benchmark::State& state) {
    run((std::string("function one_call() most = 0 ") + one_call_loops[state.range(0)] + " end").c_str());
    double most_mb = 0;
    for (auto _ : state) {
        run("collectgarbage()");
        call("one_call", 0);
        lua_getglobal(script_state, "most");
        most_mb = std::max(most_mb, lua_tonumber(script_state, -1) / 1024.0);
        lua_pop(script_state, 1);
        collect_script_garbage();
    }
    state.counters["peak_MB"] = most_mb;
    run("collectgarbage()");
}
BENCHMARK(BM_OneCallThatThrowsAway)->Arg(0)->Arg(1)->ArgName("loop")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
