// One update of the frame "Everything" as the game runs it after the first: the input events, the
// object update and the tick events. Events not written yet are empty bodies, so a figure is the
// cost of the dispatch itself plus whatever bodies exist.
//
// The three states a player spends time in: the title (as the first update leaves it), a level
// in play, and the level editor over that level. The loops that load a level are still empty
// bodies, so the level is built here the way they leave one: 200 units of 20 sprite-slot objects
// on a 20 x 10 grid of tiles, with the edge units around it and 20 decorations, each with its
// state, tile, block and depth values.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "game/constants/string_constants.h"
#include "support/frame_harness.h"

namespace {

// Script functions that events call every tick, defined as the game's scripts would (the
// harness's recorder would otherwise keep a record of every call).
void define_tick_scripts(FrameHarness& h) { h.define("do_mod_hook", "function(name, data) end"); }

constexpr int32_t level_width = 20, level_height = 10, tile = 24;

FrameObject* make_unit(const char* type, int32_t column, int32_t row) {
    FrameObject* unit = create_instance_by_name(RuntimeString(type), 188 + column * tile, -160 + row * tile, 0);
    set_num(unit, 0, 1);  // placed
    set_num(unit, 3, column);
    set_num(unit, 4, row);
    return unit;
}

void make_level(Frames& f) {
    char name[16];
    for (int32_t i = 0; i < level_width * level_height; ++i) {
        std::snprintf(name, sizeof name, "object%03d", i % 20);
        FrameObject* unit = make_unit(name, i % level_width, i / level_width);
        set_num(unit, 10, i % 7 == 0 ? 1 : 0);  // a few in the upper block
    }
    for (int32_t column = -1; column <= level_width; ++column)
        for (int32_t row : {-1, level_height}) make_unit("edge", column, row);
    for (int32_t row = 0; row < level_height; ++row)
        for (int32_t column : {-1, level_width}) make_unit("edge", column, row);
    for (int32_t i = 0; i < 20; ++i) {
        FrameObject* decor = create_instance_by_name(object_name_Level_decor, 188 + i * tile, -160, 0);
        set_num(decor, 12, i % 2);      // block
        set_num(decor, 13, i % 5 - 2);  // depth
    }
    set_num(f.instances_Data_general, 10, level_width);
    set_num(f.instances_Data_general, 12, level_height);
}

void play(Frames& f) {
    f.group_ingame = 1;
    f.group_title = f.group_editor = 0;
    set_num(f.instances_Data_general, 2, 0);
    set_str(f.instances_Data_editor, 2, str_ingame);
}

void edit(Frames& f) {
    f.group_editor = 1;
    f.group_ingame = f.group_title = 0;
    set_num(f.instances_Data_general, 2, 5);
    set_str(f.instances_Data_editor, 2, str_editor);
}

void tick_in(benchmark::State& state, void (*prepare)(Frames&)) {
    FrameHarness h;
    define_tick_scripts(h);
    h.tick();
    if (prepare) prepare(h.frame());
    h.tick();  // the state settles: what its first tick makes stays
    for (auto _ : state) h.tick();
    state.SetLabel("ns per tick");
}

void title_tick(benchmark::State& state) { tick_in(state, nullptr); }
void level_tick(benchmark::State& state) {
    tick_in(state, [](Frames& f) {
        make_level(f);
        play(f);
    });
}
void editor_tick(benchmark::State& state) {
    tick_in(state, [](Frames& f) {
        make_level(f);
        edit(f);
    });
}
BENCHMARK(title_tick)->Unit(benchmark::kNanosecond);
BENCHMARK(level_tick)->Unit(benchmark::kNanosecond);
BENCHMARK(editor_tick)->Unit(benchmark::kNanosecond);

// Every group switched on: the most the dispatchers do.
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
