// A level's units: the cells of the tile map become units by the names the scripts give their
// tiles, and the rows of the level data file become level icons (with the flowers of completed
// levels), special objects in the editor and the editor's hotbar slots.
#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/tile_map.h"

namespace {

// The cell that loops "x" and "y" are at: the column is the index of "x", the row that of "y".
int32_t column() { return frames.loop(Loop::x).index; }
int32_t row() { return frames.loop(Loop::y).index; }

// The unit of the current cell on map layer `layer`: the scripts name the object of its tile,
// it is made at the cell's centre on frame layer 0, takes the cell's data byte, and the cell is
// emptied. A name that names no object type makes nothing, and the cell keeps its tile.
void create_cell_unit(Frames& f, int32_t layer) {
    // Nothing is made outside the in-game group, and without a tile map there is no cell to read.
    if (!f.group_ingame) return;
    TileMap* map = static_cast<TileMap*>(f.instances_Tile_Map.newest);
    if (!map) return;
    int32_t x = column(), y = row();
    int32_t tile_x = map->get_tile_x(layer, x, y), tile_y = map->get_tile_y(layer, x, y);
    // A cell is empty only when both tile coordinates are 0 or below. Tile (0,0) and (-1,-1)
    // return here, while tile (0,2) goes on to become a unit.
    if (tile_x <= 0 && tile_y <= 0) return;
    // The budget is checked before the script runs, so no name is loaded for a cell that will get
    // no unit.
    if (!level_object_budget(f.level_objects, max_level_objects, "units")) {
        // Both the row loop "y" and the column loop "x" stop, so the fill ends at this cell rather
        // than at the end of the column.
        f.loop(Loop::y).running = 0;
        f.loop(Loop::x).running = 0;
        return;
    }
    // The script gets the tile's coordinates and leaves the object's name in its string 1, which
    // create_instance_by_name reads below.
    call_script(str_loadtile, tile_x, tile_y);
    int32_t px, py;
    cell_centre(x, y, px, py);
    FrameObject* unit = create_instance_by_name(script_string(1), px, py, 0);
    if (!unit) return;
    // The count rises only once an object exists, so a name that makes nothing costs the budget
    // nothing.
    ++f.level_objects.made;
    set_num(unit, 3, x);
    set_num(unit, 4, y);
    // The data byte is read from the map before the cell is cleared below.
    set_num(unit, 5, map->get_data(layer, x, y));
    // clear_tile takes no layer, so the layer has to be selected first.
    map->select_layer(layer);
    map->clear_tile(x, y);
    set_num(unit, 0, 1);
    set_flag(unit, 9, true);
    // The unit is registered last, so the script sees its cell, data byte, number 0 and flag 9
    // already set.
    call_script(str_addunit, fixed_value(unit), nullptr, true);
}

}  // namespace

// The row loop runs once per row; number 12 of Data_general is also the height that
// y_mark_inner_edge uses. Each pass of "y" runs the y_ events for the cell (column, row).
void Frames::x_fill_column() {
    if (group_ingame) run_loop<Loop::y>(to_int(num(instances_Data_general, 12)));
}

void Frames::y_mark_inner_edge() {
    if (!group_ingame) return;
    TileMap* map = static_cast<TileMap*>(instances_Tile_Map.newest);
    int32_t x = column(), y = row();
    double w = num(instances_Data_general, 10), h = num(instances_Data_general, 12);
    // Border cells are left alone. With width 10 and height 8, columns 1 to 8 and rows 1 to 6
    // pass.
    if (!map || !(x > 0 && x < w - 1 && y > 0 && y < h - 1)) return;
    if (map->get_tile_x(0, x, y) != 0 || map->get_tile_y(0, x, y) != 0) return;
    map->select_layer(0);
    map->set_tile(x, y, 0, 0);
    select_none(instances_Debug_symbol);
    if (FrameObject* symbol = create_instance(instances_Debug_symbol, 48, -143, 0)) {
        int32_t px, py;
        // The symbol goes to the cell's corner, while units go to its centre.
        cell_corner(x, y, px, py);
        symbol->set_position(px, py);
    }
}

// There is one event per map layer, 0, 1 and 2, so a cell can give up to three units.
void Frames::y_create_unit() { create_cell_unit(*this, 0); }
void Frames::y_create_unit_2() { create_cell_unit(*this, 1); }
void Frames::y_create_unit_3() { create_cell_unit(*this, 2); }

// Row i of the group "levels" becomes one icon.
void Frames::loadlevel_create_icon() {
    if (!group_ingame) return;
    int32_t i = loop(Loop::loadlevel).index;
    select_none(instances_level);
    FrameObject* icon = create_instance(instances_level, 91, -66, 0);
    // This is written before the null check, so it is set even when no icon was made.
    set_num(instances_Data_vars, 0, fixed_value(first_selected(instances_level)));
    if (!icon) return;
    set_num(icon, 0, 1);
    // Each entry ties a row key to the icon number or string that receives its value. Numbers and
    // strings are indexed separately, so number 8 ("Z") and string 8 ("clearcolour") do not
    // collide.
    struct Field {
        const RuntimeString& key;
        int k;
    };
    for (const Field& field : {Field{str_X, 3}, Field{str_Y, 4}, Field{str_Z, 8}, Field{str_state, 11},
                               Field{str_number, 12}, Field{str_style, 13}, Field{str_dir, 5}})
        set_num(icon, field.k, level_int(str_levels, row_key(i, field.key)));
    for (const Field& field : {Field{str_file, 3}, Field{str_name, 4}, Field{str_colour, 9}, Field{str_clearcolour, 8}})
        set_str(icon, field.k, level_text(str_levels, row_key(i, field.key)));
    set_num(icon, 14, num(instances_Data_general_5, 20));
    // The icon's colour comes from the palette cell named by string 9, the row's "colour".
    icon->set_colour(palette_colour(read_palette_cell(str(icon, 9))));
    int32_t px, py;
    // The icon is placed at the centre of the cell given by "X" and "Y", once both are set.
    cell_centre(num(icon, 3), num(icon, 4), px, py);
    icon->set_position(px, py);
    call_script(str_addunit, fixed_value(icon));
}

// The icon's file (string 3) plus ".ld" replaces the level data in Ini_levels before "newid" runs.
void Frames::loadlevel_open_child() {
    if (!group_ingame || !select_current_level_icon()) return;
    ini_load(instances_Ini_levels, world_file(str(first_selected(instances_level), 3), str_DOT_ld));
    call_script(str_newid);
}

void Frames::loadlevel_mark_completed() {
    if (!group_ingame || !select_current_level_icon()) return;
    FrameObject* icon = first_selected(instances_level);
    // Only a save value of exactly 1 under W + "_complete" for the icon's file counts as
    // completed.
    if (ini_value(instances_Ini_save, current_world() + str__complete, str(icon, 3)) != 1) return;
    FrameObject* flower =
        create_instance(instances_Flower_center, icon->x, icon->y, icon->layer ? icon->layer->index : 0);
    if (!flower) return;
    set_num(flower, 7, 1);
    set_num(flower, 5, 1);
    set_num(flower, 9, 2);
    // The flower takes the icon's string 8, which loadlevel_create_icon fills from "clearcolour".
    set_str(flower, 0, str(icon, 8));
    set_num(flower, 13, num(icon, 20));
    flower->set_layer(0);
    flower->set_visible(false);
    set_num(flower, 16, 1);
}

void Frames::loadlevel_reopen_map() {
    // When number 14 of Data_editor_3 is 0, the map's own file (string 2 of Data_general) is
    // loaded into Ini_levels again after loadlevel_open_child replaced it.
    if (group_ingame && num(instances_Data_editor_3, 14) == 0)
        ini_load(instances_Ini_levels, world_file(str(instances_Data_general, 2), str_DOT_ld));
}

void Frames::loadspecials_editor_row() {
    if (!group_editor) return;
    int32_t i = loop(Loop::loadspecials).index;
    select_none(instances_specialobject);
    FrameObject* special = create_instance(instances_specialobject, 0, 0, 0);
    if (special) {
        set_num(special, 0, 3);
        set_num(special, 3, level_int(str_specials, row_key(i, str_X)));
        set_num(special, 4, level_int(str_specials, row_key(i, str_Y)));
        set_num(special, 8, 4);  // whatever the row's "Z" says
        set_str(special, 5, level_text(str_specials, row_key(i, str_data)));
        int32_t px, py;
        cell_centre(num(special, 3), num(special, 4), px, py);
        special->set_position(px, py);
    }
    call_script(str_addunit, fixed_value(first_selected(instances_specialobject)));
}

void Frames::loadhotbar_row() {
    if (!group_editor) return;
    int32_t i = loop(Loop::loadhotbar).index;
    auto slot_i = [i](FrameObject* o) { return num(o, 1) == i; };
    // Slot i needs both a hotbar button and a thumbnail whose number 1 is i; otherwise the row is
    // skipped.
    if (!select_where(instances_Editor_hotbarbutton, slot_i) || !select_where(instances_Editor_thumbnail_hotbar, slot_i))
        return;
    int32_t x = level_int(str_hotbar, row_key(i, str_X)), y = level_int(str_hotbar, row_key(i, str_Y));
    int32_t fixed = level_int(str_hotbar, row_key(i, str_fixed));
    RuntimeString target = level_text(str_hotbar, row_key(i, str_target));
    for_selected(instances_Editor_hotbarbutton, [&](FrameObject* o, int32_t) {
        set_num(o, 3, x);
        set_num(o, 4, y);
        set_num(o, 2, fixed);
        set_str(o, 0, target);
    });
    for_selected(instances_Editor_thumbnail_hotbar, [&](FrameObject* o, int32_t k) {
        // The k-th thumbnail takes the target of the k-th selected button.
        set_str(o, 0, str(paired_selected(instances_Editor_hotbarbutton, k), 0));
    });
    // The script gets the slot's target name, its thumbnail and the slot index.
    call_script(str_hotbar_updatethumbnail, str(first_selected(instances_Editor_hotbarbutton), 0),
                fixed_value(first_selected(instances_Editor_thumbnail_hotbar)), i);
}
