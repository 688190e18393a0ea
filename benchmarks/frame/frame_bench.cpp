// Cost of the frame update with its destroy queue, and of the overlap selection.
#include <benchmark/benchmark.h>

#include "support/runtime_fixture.h"

namespace {
constexpr int instance_total = 10000;
constexpr int type_total = 50;
constexpr int first_type = 100;

// A frame whose object update walks every list as the generated one does: skip destroyed
// instances, then a small per-instance step (a move that stays within its grid cells and the
// outside test).
struct NoEvents final : FrameData {};

struct BenchFrame final : TestFrame {
    NoEvents content;
    int wobble = 1;
    BenchFrame() { data = &content; }
    void update_objects() override {
        wobble = -wobble;
        for (int t = first_type; t < first_type + type_total; ++t) {
            InstanceList& list = instance_lists[t];
            for (size_t i = 1; i < list.slots.size(); ++i) {
                FrameObject* o = list.slots[i].instance;
                if (o->flags & object_destroyed) continue;
                o->set_x(o->get_x() + wobble);
                o->update_outside_flag();
            }
        }
    }
};

void BM_UpdateFrameWithDestroyQueue(benchmark::State& state) {
    const int churn = int(state.range(0));  // instances destroyed and replaced per update
    BenchFrame frame;
    frame.with_layers(3);
    frame.load_frame(0);
    for (int i = 0; i < instance_total; ++i)
        frame.add((i * 37) % 840 + 2, (i * 53) % 470 + 2, first_type + i % type_total, i % 3, 8, 8);
    update_frame(&frame);  // the first update sets up
    int next = 0;
    for (auto _ : state) {
        for (int k = 0; k < churn; ++k, ++next) {
            InstanceList& list = frame.instance_lists[first_type + next % type_total];
            // One live instance goes for each one added: a slot already destroyed this tick
            // passes the choice on to the next slot.
            const size_t count = size_t(list.instance_count());
            size_t slot = 1 + size_t(next / type_total) % count;
            while (list.slots[slot].instance->flags & object_destroyed) slot = slot % count + 1;
            list.slots[slot].instance->destroy();
            frame.add((next * 41) % 840 + 2, (next * 29) % 470 + 2, first_type + next % type_total, next % 3, 8, 8);
        }
        update_frame(&frame);
    }
    int live = 0;
    for (int t = first_type; t < first_type + type_total; ++t) live += frame.instance_lists[t].instance_count();
    if (live != instance_total) state.SkipWithError("the frame did not keep its instance count");
    state.counters["instances"] = live;
    // Nanoseconds per instance = 1e9 / items_per_second.
    state.SetItemsProcessed(int64_t(instance_total) * int64_t(state.iterations()));
}
BENCHMARK(BM_UpdateFrameWithDestroyQueue)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

// 10,000 boxes of 6 x 6 on a 100 x 100 lattice with 8-pixel spacing (list B), probed by
// `probes` boxes of 20 x 20 (list A).
void BM_SelectOverlapping(benchmark::State& state) {
    const int probes = int(state.range(0));
    TestFrame frame;
    frame.width = frame.virtual_width = 800;
    frame.height = frame.virtual_height = 800;
    frame.with_layers(1);
    for (int i = 0; i < instance_total; ++i) frame.add((i % 100) * 8, (i / 100) * 8, 21, 0, 6, 6);
    for (int i = 0; i < probes; ++i) frame.add((i * 97) % 780, (i * 61) % 780, 20, 0, 20, 20);
    InstanceList* a = &frame.instance_lists[20];
    InstanceList* b = &frame.instance_lists[21];
    for (auto _ : state) {
        select_all(a);
        select_all(b);
        benchmark::DoNotOptimize(InstanceList::select_overlapping(a, b));
    }
    state.counters["pairs"] = double(probes) * instance_total;
}
BENCHMARK(BM_SelectOverlapping)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// The drawing query over the same 10,000 boxes: a view of 854 x 480.
void BM_CollectDrawable(benchmark::State& state) {
    TestFrame frame;
    frame.width = frame.virtual_width = 1600;
    frame.height = frame.virtual_height = 1600;
    frame.with_layers(1);
    for (int i = 0; i < instance_total; ++i) frame.add((i % 100) * 16, (i / 100) * 16, 21, 0, 6, 6);
    std::vector<FrameObject*> found;
    for (auto _ : state) {
        found.clear();
        Layer::collect_drawable(&frame.layers[0].grid, found, {100, 100, 954, 580});
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = double(found.size());
}
BENCHMARK(BM_CollectDrawable)->Unit(benchmark::kMicrosecond);
}  // namespace
