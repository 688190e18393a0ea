/*
 * Helpers shared by the level-loading events. Counts and instance numbers read from level data are
 * kept within fixed limits, and each limit that is hit is logged. Other helpers look up the
 * current world's files, the play field's cell positions, the newest tile map and the palette.
 * Most of them read the Data objects through frames at the moment of each call, so their results
 * follow whatever the latest load stored there.
 */
#include "game/events/ingame/level_files.h"

#include "game/constants/string_constants.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/tile_map.h"
#include "platform/log.h"

int32_t level_row_count(int32_t count, const char* what) {
    // A negative count becomes 0, and any count up to the limit passes unchanged. For example,
    // 5000 gives 4096 with a log line, and -3 gives 0 with no log line.
    if (count <= max_level_rows) return count < 0 ? 0 : count;
    log_line("Level data states ", count, " ", what, "; reading the first ", max_level_rows);
    return max_level_rows;
}

bool level_object_budget(UpdateBudget& budget, int32_t limit, const char* what) {
    if (within_budget(budget, limit, frames.loop_count)) return true;
    // Once the budget is spent, made is pushed one past the limit. The equality then no longer
    // holds, so later refusals stay silent.
    if (budget.made == limit) {
        ++budget.made;  // logged once per update
        log_line("Level data asks for more than ", limit, " ", what, " at once; no more are made");
    }
    return false;
}

RuntimeString row_key(int32_t i, const RuntimeString& field) { return string_from_int(i) + field; }

RuntimeString world_file(const RuntimeString& stem, const RuntimeString& extension) {
    return world_level_file(current_world(), stem, extension);
}

namespace {
// The frame position of cell (x, y) plus `inside` cells, with t the tile size and z the scale.
void cell_point(double x, double y, double inside, int32_t& px, int32_t& py) {
    double t = num(frames.instances_Data_general, 9), z = num(frames.instances_Data_sprite, 2);
    FrameObject* corner = newest(frames.instances_Game_topleft);
    // Example: with the corner at (10, 20), tile 24, scale 2 and cell (3, 1), the centre is x = 10
    // + 144 + 24 = 178 and y = 20 + 48 + 24 = 92.
    px = to_int(position_x(corner) + x * t * z + t * inside * z);
    py = to_int(position_y(corner) + y * t * z + t * inside * z);
}
}  // namespace

void cell_centre(double x, double y, int32_t& px, int32_t& py) { cell_point(x, y, 0.5, px, py); }
void cell_corner(double x, double y, int32_t& px, int32_t& py) { cell_point(x, y, 0, px, py); }

bool select_current_level_icon() {
    return select_just(frames.instances_level, frame_instance(num(frames.instances_Data_vars, 0)));
}

TileMap* newest_tile_map() { return static_cast<TileMap*>(frames.instances_Tile_Map.newest); }

TileMap* tile_map(const char* what) {
    TileMap* map = newest_tile_map();
    if (!map) log_line(what, ": there is no tile map");
    return map;
}

void replace_palette(const RuntimeString& path) {
    static_cast<Active*>(newest(frames.instances_Data_colours))->replace_frame(path, 0, 0, 0, 0, 0, 0, 0, int32_t(0xFF000000));
}

void read_effect_switches() {
    set_num(frames.instances_Data_general_5, 5, level_int(str_general, str_disableparticles));
    set_num(frames.instances_Data_general_5, 6, level_int(str_general, str_disableruleeffect));
    set_num(frames.instances_Data_general_5, 7, level_int(str_general, str_disableshake));
}
