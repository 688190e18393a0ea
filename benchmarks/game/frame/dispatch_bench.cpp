// One update of the frame "Everything" as the game runs it after the first: the input events, the
// object update and the tick events, with every group switched on (the most the dispatchers do).
// Events not written yet are empty bodies, so the figure is the cost of the dispatch itself plus
// whatever bodies exist.
#include <benchmark/benchmark.h>

#include "support/frame_harness.h"

namespace {

// Script functions that events call every tick, defined as the game's scripts would (the
// harness's recorder would otherwise keep a record of every call).
void define_tick_scripts(FrameHarness& h) { h.define("do_mod_hook", "function(name, data) end"); }

void one_update(benchmark::State& state) {
    FrameHarness h;
    define_tick_scripts(h);
    h.tick();
    Frames& f = h.frame();
    f.group_ingame = f.group_title = f.group_editor = 1;
    for (auto _ : state) h.tick();
    state.SetLabel("ns per update");
}
BENCHMARK(one_update)->Unit(benchmark::kNanosecond);

// The dispatchers alone, with the script lock already held.
void dispatchers_only(benchmark::State& state) {
    FrameHarness h;
    define_tick_scripts(h);
    h.tick();
    Frames& f = h.frame();
    f.group_ingame = f.group_title = f.group_editor = 1;
    for (auto _ : state) {
        f.run_key_press_events();
        f.run_frame_events();
    }
}
BENCHMARK(dispatchers_only)->Unit(benchmark::kNanosecond);

}  // namespace
