// Script functions that create level objects by object name, remove them again, and reset a few
// of their variables in bulk. Units cross as fixed values; flag 15 marks a removed unit, which the
// unit lookups skip.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/tile_map.h"

namespace {

constexpr int removed_mark = 15;

FrameObject* grid_origin() { return newest(frames.instances_Game_topleft); }

// One removal step over a qualifier: the unmarked instance that argument 1 names is marked and
// destroyed, and the scripts are told to record an undo step. True when it found one.
bool remove_unit_step(const Qualifier& qualifier) {
    if (!frames.group_ingame) return false;
    FrameObject* unit = held_instance(qualifier, get_lua_arg_number(1));
    if (!unit || flag(unit, removed_mark)) return false;
    set_flag(unit, removed_mark, true);
    unit->destroy();
    call_script(str_setundo, 1);
    return true;
}

// MF_cleanremove and MF_cleanspecialremove: queue one string variable of the unit, then mark and
// destroy it, whatever its type and the groups.
void clean_remove(int string_index) {
    FrameObject* unit = script_arg_instance(1);
    if (!unit) return;
    push_lua_result_string(str(unit, string_index));
    set_flag(unit, removed_mark, true);
    unit->destroy();
}

}  // namespace

// MF_create, MF_effectcreate, MF_specialcreate (name): a new instance of the named type at
// (-24, -24) on layer 0; nothing for a name that names no type.
void Frames::MF_create() {
    if (FrameObject* o = create_instance_by_name(get_lua_arg_string(1), -24, -24, 0))
        push_lua_result_number(fixed_value(o));
}

// MF_emptycreate(name, tile x, tile y): a new instance at the centre of the tile. The result is
// queued after the "setundo" call: a script function that "setundo" calls in turn would
// otherwise hand it to its own caller when it returns.
void Frames::MF_emptycreate() {
    if (!group_ingame) return;
    double c = cell_size();
    FrameObject* origin = grid_origin();
    int32_t x = to_int(get_lua_arg_number(2) * c + position_x(origin) + c * 0.5);
    int32_t y = to_int(get_lua_arg_number(3) * c + position_y(origin) + c * 0.5);
    FrameObject* o = create_instance_by_name(get_lua_arg_string(1), x, y, 0);
    if (!o) return;
    double created = fixed_value(o);
    call_script(str_setundo, 1);
    push_lua_result_number(created);
}

// MF_remove(unit): marks and destroys the unit; a unit of both unit groups goes once.
void Frames::MF_remove() {
    remove_unit_step(qualifier_1);
    remove_unit_step(qualifier_0);
}

// MF_specialremove(unit, value): retires the unit: marked, number 6 := value, number 20 := -1,
// left standing.
void Frames::MF_specialremove() {
    if (!group_ingame) return;
    FrameObject* unit = held_instance(qualifier_1, get_lua_arg_number(1));
    if (!unit || flag(unit, removed_mark)) return;
    set_flag(unit, removed_mark, true);
    set_num(unit, 6, get_lua_arg_number(2));
    set_num(unit, 20, -1);
    call_script(str_setundo, 1);
}

void Frames::MF_cleanremove() { clean_remove(2); }
void Frames::MF_cleanspecialremove() { clean_remove(1); }

// MF_delete(name): destroys every interface element whose name (string 1) is the argument.
void Frames::MF_delete() {
    RuntimeString name = get_lua_arg_string(1);
    if (select_where(qualifier_7, [&](FrameObject* o) { return string_equals(&str(o, 1), &name); }))
        for_selected(qualifier_7, [](FrameObject* o, int32_t) { o->destroy(); });
}

void Frames::MF_cleandecors() {
    select_all(&instances_Level_decor);
    for_selected(instances_Level_decor, [](FrameObject* o, int32_t) { set_num(o, 1, 0); });
}

// MF_massdir(layer, x, y): over a filled tile, a direction marker turned to the tile's data byte,
// near the tile's top-right corner.
void Frames::MF_massdir() {
    int32_t layer = to_int(get_lua_arg_number(1));
    int32_t x = to_int(get_lua_arg_number(2));
    int32_t y = to_int(get_lua_arg_number(3));
    TileMap* map = static_cast<TileMap*>(instances_Tile_Map.newest);
    if (!map || map->get_tile_x(layer, x, y) < 0) return;
    FrameObject* marker = create_instance_by_name(object_name_Editor_multidir, -6, -129, 1);
    if (!marker) return;
    marker->set_direction(map->get_data(layer, x, y), true);
    double t = cell_size() * num(instances_Data_general_2, 12);
    FrameObject* origin = grid_origin();
    marker->set_x(to_int(x * t + position_x(origin) + t * 0.8));
    marker->set_y(to_int(y * t + position_y(origin) + t * 0.2));
}

void Frames::MF_resetobjectpos() {
    if (!group_ingame) return;
    select_all_qualifier(&qualifier_0);
    for_selected(qualifier_0, [](FrameObject* o, int32_t) { set_num(o, 21, 7); });
}
