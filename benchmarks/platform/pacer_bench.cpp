// Wake-up error of the frame pacer: 600 ticks paced at 60 Hz on the real clock. Lateness is
// how far past its deadline each wait returned.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/clock.h"

namespace {

// A shown window whose presentation does not wait for vertical sync: the pacer holds the rate.
struct ShownWithoutVsync : PacingDisplay {
    bool visible;
    explicit ShownWithoutVsync(bool visible) : visible(visible) {}
    bool window_visible() override { return visible; }
    int presentation_interval() override { return 0; }
    int refresh_rate() override { return 60; }
    bool vsync_on() override { return false; }
    void turn_off_vsync() override {}
};

void pace_600_ticks(benchmark::State& state) {
    ShownWithoutVsync display(state.range(0) != 0);
    set_pacing_display(&display);
    std::vector<double> lateness;
    for (auto _ : state) {
        lateness.clear();
        FramePacer::margin = 0;
        FramePacer::overshoots = 0;
        FramePacer::set_rate(60);
        FramePacer::reset();
        FramePacer::wait();
        int yields = 0;
        for (int tick = 0; tick < 600; tick++) {
            double deadline = FramePacer::deadline;
            FramePacer::wait();
            lateness.push_back(platform_time() - deadline);
            yields += FramePacer::spins;
        }
        std::sort(lateness.begin(), lateness.end());
        state.counters["median_us"] = lateness[lateness.size() / 2] * 1e6;
        state.counters["p99_us"] = lateness[lateness.size() * 99 / 100] * 1e6;
        state.counters["worst_us"] = lateness.back() * 1e6;
        state.counters["overshoots"] = FramePacer::overshoots;
        state.counters["margin_us"] = FramePacer::margin * 1e6;
        state.counters["yields_per_tick"] = yields / 600.0;
    }
    set_pacing_display(nullptr);
}

}  // namespace

// Argument 1: a shown window (the learned wake-up margin applies); 0: hidden (no margin).
BENCHMARK(pace_600_ticks)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
