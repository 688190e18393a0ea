// The world map's objects in the editor: E over a level marker opens that level for editing,
// markers of levels in state 0 show half transparent, and the path set-up menu ("setpath") is
// kept in order while it is open. Developer keys: the script calls "editordebug" and
// "fixspriteroot", two fixed room sizes and the clearing of the map's border cells.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/tile_map.h"
#include "platform/input.h"

namespace {

// The instance of that list that a fixed value names; null for any other value.
FrameObject* named_instance(InstanceList& list, double value) {
    FrameObject* o = frame_instance(value);
    return o && &frames.instance_lists[o->type_id] == &list ? o : nullptr;
}

void destroy_every(InstanceList& list) {
    select_all(&list);
    for_selected(list, [](FrameObject* o, int32_t) { o->destroy(); });
}

// The map becomes width x 18 cells: the border cells are cleared first, every layer keeps what
// overlaps, and the view takes the new size.
void set_room_size(double cells_wide) {
    frames.run_loop<Loop::clearedges>(1);
    set_num(frames.instances_Data_general, 10, cells_wide);
    set_num(frames.instances_Data_general, 12, 18);
    if (TileMap* map = static_cast<TileMap*>(frames.instances_Tile_Map.newest)) {
        for (int32_t layer = 0; layer < 3; ++layer) {
            map->select_layer(layer);
            map->resize_layer(to_int(num(frames.instances_Data_general, 10)),
                              to_int(num(frames.instances_Data_general, 12)));
        }
    }
    frames.run_loop<Loop::roomsize>(1);
}

bool map_view_ready() { return menu_is(str_editor) && num(frames.instances_Data_editor, 7) == 0; }

}  // namespace

// E over a level marker of the map: the map is saved and that level opens in the editor.
void Frames::editor_edit_level_under_cursor() {
    if (!group_editor || !menu_is(str_editor)) return;
    if (num(instances_Data_editor, 0) != 0 || num(instances_Data_editor, 1) == 2 ||
        num(instances_Data_editor, 7) != 0 || num(instances_Data_general, 14) != 0 ||
        num(instances_Data_editor_4, 22) != 0 || num(instances_Data_editor_4, 21) != 0)
        return;
    FrameObject* marker = named_instance(instances_level, num(instances_Editor_tileplacer, 5));
    if (!marker || !is_key_pressed(SDLK_e) || !level_name_allowed(world_name(), str(marker, 3))) return;
    set_str(instances_Data_vars, 2, str(marker, 3));
    run_loop<Loop::fullsave>(1);
    set_num(instances_Data_editor_3, 14, 0);
    set_num(instances_Data_editor_3, 15, 0);
    set_str(instances_Data_general, 2, str(instances_Data_vars, 2));
    set_str(instances_Data_editor, 3, str(instances_Data_vars, 2));
    run_loop<Loop::clear>(1);
    call_script(str_clearunits);
    call_script(str_clearobjlist);
    set_num(instances_Data_editor, 7, 5);
    destroy_every(instances_Editor_levelnum);
    select_all(&instances_Editor_selector);
    for_selected(instances_Editor_selector, [](FrameObject* o, int32_t) {
        set_num(o, 3, -1);
        set_num(o, 4, -1);
    });
    for_selected(instances_Editor_selector, [](FrameObject* o, int32_t) { o->set_position(9, -117); });
    run_loop<Loop::loadeditor>(1);
    call_script(str_changemenu, str_editor);
    destroy_every(instances_Editor_number);
    set_num(instances_Data_editor, 1, 0);
    set_num(instances_Data_editor, 8, num(instances_Data_editor_3, 9));
}

void Frames::editor_levelmarker_fade() {
    if (!group_editor || !select_where(instances_level, [](FrameObject* o) { return num(o, 11) == 0; })) return;
    for_selected(instances_level, [](FrameObject* o, int32_t) { set_alpha(o, 135); });
}

void Frames::editor_pathsetup_layout() {
    if (!group_editor || !menu_is(str_setpath)) return;
    select_all(&instances_Editor_background);
    show_selected(instances_Editor_background, true);
    FrameObject* topleft = newest(instances_Game_topleft);
    double tile = num(instances_Data_general, 9);
    int32_t x = to_int(position_x(topleft) + tile * num(instances_Data_general, 10) * 0.25 - tile);
    int32_t y = to_int(position_y(topleft) + num(instances_Data_general, 12) * tile * 0.4);
    select_all(&instances_Editor_Topleft);
    for_selected(instances_Editor_Topleft, [x, y](FrameObject* o, int32_t) { o->set_position(x, y); });
    select_all(&instances_Editor_tileplacer);
    show_selected(instances_Editor_tileplacer, false);
}

void Frames::editor_pathsetup_number() {
    if (!group_editor || !menu_is(str_setpath)) return;
    if (select_where(instances_Editor_number, [](FrameObject* o) { return string_equals(&str(o, 1), &str_PathSetup); }))
        for_selected(instances_Editor_number,
                     [this](FrameObject* o, int32_t) { set_num(o, 1, num(instances_Data_editor, 23)); });
}

// The path being set up takes the menu's style, gate and requirement.
void Frames::editor_pathsetup_apply() {
    if (!group_editor || !menu_is(str_setpath)) return;
    FrameObject* path = named_instance(instances_path, num(instances_Data_editor, 12));
    if (!path) return;
    set_num(path, 12, num(instances_Data_editor, 16));
    set_num(path, 13, num(instances_Data_editor, 22));
    set_num(path, 15, num(instances_Data_editor, 23));
}

void Frames::editor_debug_key_v() {
    if (!group_editor || debug_setting() != 1 || group_ingame != 0) return;
    if (!is_key_pressed(SDLK_v) || !is_key_down(SDLK_LCTRL)) return;
    if (ListObject* list = static_cast<ListObject*>(instances_Debug_list.newest)) list->clear();
    call_script(str_editordebug);
}

void Frames::editor_debug_key_m() {
    if (group_editor && debug_setting() == 1 && group_ingame == 0 && is_key_down(SDLK_LCTRL) && is_key_pressed(SDLK_m))
        call_script(str_fixspriteroot);
}

void Frames::editor_debug_roomsize_30() {
    if (group_editor && map_view_ready() && edition_is(str_debug) && is_key_down(SDLK_LCTRL) && is_key_pressed(SDLK_g))
        set_room_size(30);
}

void Frames::editor_debug_roomsize_20() {
    if (group_editor && map_view_ready() && edition_is(str_debug) && is_key_down(SDLK_LSHIFT) && is_key_pressed(SDLK_g))
        set_room_size(20);
}

void Frames::editor_debug_clearedges() {
    if (group_editor && map_view_ready() && debug_setting() == 1 && is_key_down(SDLK_SPACE) && is_key_pressed(SDLK_g))
        run_loop<Loop::clearedges>(1);
}
