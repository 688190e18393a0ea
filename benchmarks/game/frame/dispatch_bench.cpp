// One update of the frame "Everything" as the game runs it after the first: the input events, the
// object update and the tick events, with every group switched on (the most the dispatchers do).
// Events not written yet are empty bodies, so the figure is the cost of the dispatch itself plus
// whatever bodies exist.
#include <benchmark/benchmark.h>

#include "support/frame_harness.h"

namespace {

void one_update(benchmark::State& state) {
    FrameHarness h;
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
