#pragma once
// The level's files as the loading events reach them: the level data file (the ".ld" held by the
// newest Ini_levels), files of the current world, the counts the data file states, and the cells
// of the play field.
#include "game/frame/frames.h"

// A count that level data states (rows, name lists, pictures, conversions) is held to this many:
// each row makes an instance or a script call, and a file from outside may state any number.
constexpr int32_t max_level_rows = 4096;
// The count held to 0 .. max_level_rows; a larger one is logged with `what`.
int32_t level_row_count(int32_t count, const char* what);

// Instances that level data makes in one update are held to a budget: a map or a list from
// outside could ask for millions. Units from cells and grid lines share one; the temporary
// objects of the change lists, all made on one spot, have a smaller one of their own.
constexpr int32_t max_level_objects = 65536;
constexpr int32_t max_change_objects = max_level_rows;
// True while the budget allows one more (the caller counts what it makes in budget.made); when
// it is spent, logs once for the update and gives false.
bool level_object_budget(UpdateBudget& budget, int32_t limit, const char* what);

// The key of row i's field: the decimal i followed by the field's name ("0name", "12X").
RuntimeString row_key(int32_t i, const RuntimeString& field);

// The current world's folder name and the current level's file stem (strings 1 and 2 of
// Data_general).
inline const RuntimeString& current_world() { return str(frames.instances_Data_general, 1); }
inline const RuntimeString& current_stem() { return str(frames.instances_Data_general, 2); }

inline int32_t level_int(const RuntimeString& group, const RuntimeString& key) {
    return ini_value(frames.instances_Ini_levels, group, key);
}
inline RuntimeString level_text(const RuntimeString& group, const RuntimeString& key) {
    return ini_string(frames.instances_Ini_levels, group, key);
}
// A number of the save file held (Ini_save) in the current world's group + suffix ("_prize",
// "_clears"), 0 when missing.
inline int32_t world_saved(const RuntimeString& suffix, const RuntimeString& key) {
    return ini_value(frames.instances_Ini_save, current_world() + suffix, key);
}

// world_level_file of the current world (string 1 of Data_general).
RuntimeString world_file(const RuntimeString& stem, const RuntimeString& extension);

// The play field: the frame position of the centre and of the top-left corner of cell (x, y),
// from the tile size (number 9 of Data_general), the room scale (number 2 of Data_sprite) and
// the newest Game_topleft.
void cell_centre(double x, double y, int32_t& px, int32_t& py);
void cell_corner(double x, double y, int32_t& px, int32_t& py);

// Selects the level icon that number 0 of Data_vars names (the icon "loadlevel" made last); false
// when it names none.
bool select_current_level_icon();

// The newest Tile_Map, or null (tile_map logs its absence, naming `what`).
class TileMap;
TileMap* newest_tile_map();
TileMap* tile_map(const char* what);

// The level's switches for particles, rule effects and screen shake (numbers 5, 6, 7 of
// Data_general_5) from its data file.
void read_effect_switches();

// Loads the palette image into the palette's frame: frame 0 of direction 0 of animation 0 of
// Data_colours, drawn from its top-left corner.
void replace_palette(const RuntimeString& path);
