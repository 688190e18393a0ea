// The cost of one call from the game into a script function through the queues, and of
// finding an object type's create function by name.
#include <benchmark/benchmark.h>

#include "game/objects/create_by_name.h"
#include "script/lua_host.h"

namespace {

void BM_CallWithArgumentsAndResults(benchmark::State& state) {
    luaL_dostring(script_state, "function bench_target(n, s, t) return n + #t, s end");
    const RuntimeString name("bench_target"), word("baba");
    uint32_t calls = 0;
    for (auto _ : state) {
        if ((++calls & 4095) == 0) {  // the per-tick collection's work, not timed here
            state.PauseTiming();
            lua_gc(script_state, LUA_GCCOLLECT, 0);
            state.ResumeTiming();
        }
        push_lua_arg_int(3);
        push_lua_arg_string(word);
        begin_lua_arg_table();
        push_lua_arg_int(1);
        push_lua_arg_number(2.5);
        end_lua_arg_table();
        call_lua_function(name);
        benchmark::DoNotOptimize(get_lua_result_int(1));
        benchmark::DoNotOptimize(get_lua_result_string(2));
    }
    lua_gc(script_state, LUA_GCCOLLECT, 0);
}
BENCHMARK(BM_CallWithArgumentsAndResults);

void BM_LookupCreateFunction(benchmark::State& state) {
    const RuntimeString names[] = {"Tile Map", "object059", "String Parser - space quote", "no such object"};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(lookup_create_function(names[i++ & 3]));
}
BENCHMARK(BM_LookupCreateFunction);

}  // namespace
