// One update of the frame "Everything" as the game runs it after the first: the input events, the
// object update and the tick events. Events not written yet are empty bodies, so a figure is the
// cost of the dispatch itself plus whatever bodies exist.
//
// The three states a player spends time in: the title (as the first update leaves it), a level
// in play, and the level editor over that level. The loops that load a level are still empty
// bodies, so the level is built here the way they leave one: 200 units of 20 sprite-slot objects
// on a 20 x 10 grid of tiles, with the edge units around it and 20 decorations, each with its
// state, tile, block and depth values.
//
// Two more cases hold level data at its caps, loaded from files by the real loops: a map of up to
// max_level_rows level icons, and a level whose three map layers of tile_map_max_cells cells are
// full of units (max_level_objects of them). Each runs at several sizes, so that the fitted
// complexity shows how the cost of an update grows with the count. A last one times the start of
// that full level itself, with every unit taking its pictures from sprite files.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/objects/object_types.h"
#include "objects/ini.h"
#include "objects/tile_map.h"
#include "script/lua_host.h"
#include "support/frame_harness.h"
#include "support/temp_folder.h"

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

template <class Prepare>
void tick_in(benchmark::State& state, Prepare prepare) {
    FrameHarness h;
    define_tick_scripts(h);
    h.tick();
    prepare(h.frame());
    h.tick();  // the state settles: what its first tick makes stays
    for (auto _ : state) h.tick();
    state.SetLabel("ns per tick");
}

void title_tick(benchmark::State& state) {
    tick_in(state, [](Frames&) {});
}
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

// Level data at its caps, loaded as a player starts a level: the level's files are written into
// a world folder by the game's writers, and the loop "new" runs the real loading loops on them.
class LevelFiles {
public:
    LevelFiles(FrameHarness& h) : h_(h) {
        h.define("loadtile", "function(x, y) return string.format('object%03d', (x + y) % 20) end");
        h.define("addunit", "function(fixed) end");
        set_str(h.frame().instances_Data_general, 1, RuntimeString("bench"));
        set_num(h.frame().instances_Data_general, 9, tile);
    }
    void write_data(const std::vector<std::pair<std::string, std::string>>& general,
                    const std::vector<std::pair<std::string, std::string>>& levels) {
        INI* ini = create_ini(0, 0, 154, nullptr);
        ini->auto_save = false;
        for (auto& [key, value] : general) ini->set_string(RuntimeString("general"), RuntimeString(key), RuntimeString(value));
        for (auto& [key, value] : levels) ini->set_string(RuntimeString("levels"), RuntimeString(key), RuntimeString(value));
        ini->save(RuntimeString(path(".ld")), true);
        ini->dispose();
    }
    // Three layers of side x side cells; the first `columns` columns hold tile (column + row, 0).
    void write_map(int32_t side, int32_t columns) {
        TileMap map(0, 0, 2);
        for (int32_t layer = 0; layer < 3; ++layer) {
            map.add_layer(side, side);
            map.add_data_plane();
            for (int32_t x = 0; x < columns; ++x)
                for (int32_t y = 0; y < side; ++y) map.set_tile(x, y, 1 + (x + y) % 20, 0);
        }
        map.save(RuntimeString(path(".l")));
    }
    void start() {
        Frames& f = h_.frame();
        play(f);
        set_str(f.instances_Data_general, 2, RuntimeString("level"));
        f.run_loop<Loop::new_>(1);
    }

private:
    static std::string path(const char* extension) { return std::string("./Data\\Worlds\\bench\\level") + extension; }
    FrameHarness& h_;
    TempFolder dir_;
    InFolder inside_{dir_.path()};
};

// A map of n level icons (n level rows, at most max_level_rows) on a square of cells; the first
// tick gives each its number badge, which then follows it every tick.
void map_of_levels(benchmark::State& state) {
    const int32_t n = int32_t(state.range(0));
    int32_t side = 1;
    while (side * side < n) ++side;
    tick_in(state, [n, side](Frames& f) {
        LevelFiles files(*current_harness());
        std::vector<std::pair<std::string, std::string>> rows;
        for (int32_t i = 0; i < n; ++i) {
            const std::string k = std::to_string(i);
            for (auto [key, value] : {std::pair{"file", "level" + k}, {"X", std::to_string(i % side)},
                                      {"Y", std::to_string(i / side)}, {"state", std::to_string(2 + i % 2)},
                                      {"number", std::to_string(i + 1)}, {"style", std::to_string(i % 3)}})
                rows.emplace_back(k + key, value);
        }
        files.write_data({{"name", "map"}, {"leveltype", "1"}, {"levels", std::to_string(n)}}, rows);
        files.write_map(side, 0);
        files.start();
        (void)f;
    });
    state.SetComplexityN(n);
}
BENCHMARK(map_of_levels)->Unit(benchmark::kMicrosecond)->Arg(1024)->Arg(2048)->Arg(max_level_rows)->Complexity();

// The side of a map of tile_map_max_cells cells.
constexpr int32_t full_side = 1024;
static_assert(int64_t(full_side) * full_side == tile_map_max_cells);

// The units a level start made: the instances of the sprite-slot types.
int32_t sprite_slot_units(Frames& f) {
    int32_t units = 0;
    for (int32_t t = first_object_type_id; t < first_object_type_id + object_type_count; ++t)
        if (object_type(t).name->view().starts_with("object")) units += instance_count(f.instance_lists[t]);
    return units;
}

// A level whose map has three layers of tile_map_max_cells cells, the first `columns` columns
// full of tiles; every tile becomes a unit, three to a cell, until loading has made
// max_level_objects (a full map stops there).
void map_full_of_units(benchmark::State& state) {
    const int32_t columns = int32_t(state.range(0));
    int32_t units = 0;
    tick_in(state, [columns, &units](Frames& f) {
        LevelFiles files(*current_harness());
        files.write_data({{"name", "units"}, {"leveltype", "0"}}, {});
        files.write_map(full_side, columns);
        files.start();
        units = sprite_slot_units(f);
    });
    state.SetComplexityN(units);
    state.counters["units"] = units;
}
BENCHMARK(map_full_of_units)->Unit(benchmark::kMicrosecond)->Arg(6)->Arg(11)->Arg(1024)->Complexity();

// A level start at the unit cap as the game's scripts make it: every unit, as it is made, has its
// type take the pictures of its sprite (MF_restoredefaults, the game's sprite folder). Half of the
// 20 sprites have pictures for 16 of the 32 directions, the rest for direction 0 only, so most
// directions fall back to direction 0's. The figure is the start alone: the loop "new" on files
// written before.
void level_start_with_sprites(benchmark::State& state) {
    for (auto _ : state) {
        FrameHarness h;
        define_tick_scripts(h);
        h.tick();
        LevelFiles files(h);
        const std::vector<uint32_t> pixels(24 * 24, 0xFF336699u);
        std::filesystem::create_directories("Data/Sprites");
        for (int32_t s = 0; s < 20; ++s)
            for (int32_t direction : {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27}) {
                if (s % 2 == 1 && direction != 0) break;
                for (int32_t k = 1; k <= 3; ++k) {
                    char name[64];
                    std::snprintf(name, sizeof name, "Data/Sprites/object%03d_%d_%d.png", s, direction, k);
                    stbi_write_png(name, 24, 24, 4, pixels.data(), 24 * 4);
                }
            }
        // Each unit's sprite is named after its object type, which loadtile has just given.
        h.run_script(
            "function loadtile(x, y) tile_name = string.format('object%03d', (x + y) % 20) return tile_name end "
            "function addunit(fixed) MF_restoredefaults(fixed, tile_name, 1) end");
        files.write_data({{"name", "units"}, {"leveltype", "0"}}, {});
        files.write_map(full_side, full_side);
        const auto started = std::chrono::steady_clock::now();
        files.start();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        state.counters["units"] = sprite_slot_units(h.frame());
    }
}
BENCHMARK(level_start_with_sprites)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Our game folder played: its title, then its first level with a move every few ticks (the arrow
// keys round and round, an undo now and then). The figure is a whole tick; the counters give the
// tick's collection of the script state (median and 99th percentile) and the state's size.
void game_folder_tick(benchmark::State& state) {
    InFolder inside(GAME_FOLDER);
    FrameHarness h;
    h.tick(60);
    h.press_key(SDLK_RETURN);
    h.tick(60);
    h.release_key(SDLK_RETURN);
    const int keys[] = {SDLK_RIGHT, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_UP, SDLK_z};
    std::vector<double> collections;
    int64_t tick = 0;
    for (auto _ : state) {
        const int key = keys[(tick / 8) % std::size(keys)];
        if (tick % 8 == 0) h.press_key(key);
        if (tick % 8 == 2) h.release_key(key);
        h.tick();
        collections.push_back(h.last_collection_seconds);
        ++tick;
    }
    std::sort(collections.begin(), collections.end());
    state.counters["collect_median_us"] = collections[collections.size() / 2] * 1e6;
    state.counters["collect_p99_us"] = collections[collections.size() * 99 / 100] * 1e6;
    state.counters["state_KB"] = lua_gc(script_state, LUA_GCCOUNT, 0);
    if (!h.errors.empty()) state.SkipWithError(h.errors.front().c_str());
}
BENCHMARK(game_folder_tick)->Unit(benchmark::kMicrosecond)->MinTime(3);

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
