// Developer shortcuts during play, switched on by the settings file: with "debug" at 1 in group
// "settings", V lists the active rules, Ctrl+M wins the level, Ctrl+Shift+\ completes every opened
// level of the map, Ctrl+G turns the paths' objects into closed gates and a left click reports the
// grid cell under the mouse; with "debug_openall" at 1 every level and path of a map is opened.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "platform/input.h"

namespace {

// The grid cells are 24 pixels whatever the tile size.
constexpr int32_t debug_cell = 24;

bool setting_on(const RuntimeString& item) {
    return ini_value(frames.instances_Ini_settings, str_settings, item) == 1;
}
bool debug_on() { return setting_on(str_debug); }

// The map objects of the list not opened yet, while "debug_openall" is on during play.
bool select_closed(InstanceList& list) {
    return general(2) == 0 && menu_is(str_ingame) && exists(list) && setting_on(str_debug_openall) &&
           select_where(list, [](FrameObject* o) { return num(o, 11) < 2; });
}

}  // namespace

void Frames::ingame_debug_list_rules() {
    if (!group_ingame || !is_key_pressed(SDLK_v) || !debug_on() || !window_focused()) return;
    if (auto* list = static_cast<ListObject*>(instances_Debug_list.newest)) list->clear();
    call_script(str_listrules);
}

void Frames::ingame_debug_win() {
    if (!group_ingame || !is_key_pressed(SDLK_m) || !is_key_down(SDLK_LCTRL) ||
        num(instances_Data_editor, 14) == 2 || !debug_on() || !window_focused())
        return;
    call_script(str_victory);
    select_all_qualifier(&qualifier_1);
    for_selected(qualifier_1, [](FrameObject* o, int32_t) { set_flag(o, 9, false); });
}

void Frames::ingame_debug_open_all_levels() {
    if (group_ingame && select_closed(instances_level))
        for_selected(instances_level, [](FrameObject* o, int32_t) {
            set_num(o, 11, 2);
            o->set_visible(true);
        });
}

void Frames::ingame_debug_open_all_paths() {
    if (group_ingame && select_closed(instances_path))
        for_selected(instances_path, [](FrameObject* o, int32_t) { set_num(o, 11, 2); });
}

void Frames::ingame_debug_complete_levels() {
    if (!group_ingame || !is_key_pressed(SDLK_BACKSLASH) || !is_key_down(SDLK_LCTRL) || !is_key_down(SDLK_LSHIFT) ||
        general(2) != 0 || !debug_on())
        return;
    select_all(&instances_level);
    for_each_selected(instances_level, foreach_debug_complete_level_slot, [this] { foreach_debug_complete_level(); });
}

void Frames::ingame_debug_gate_paths() {
    if (!group_ingame || !is_key_pressed(SDLK_g) || !is_key_down(SDLK_LCTRL) || !debug_on()) return;
    select_all(&instances_path);
    for_each_selected(instances_path, foreach_debug_path_gate_slot, [this] { foreach_debug_path_gate(); });
}

// The cell counted from the grid's top-left corner, truncated toward zero.
void Frames::ingame_debug_point() {
    if (!group_ingame || !is_mouse_pressed(1) || general(2) == 5 || !debug_on()) return;
    FrameObject* corner = newest(instances_Game_topleft);
    int32_t column = (get_mouse_frame_x(this) - position_x(corner)) / debug_cell;
    int32_t row = (get_mouse_frame_y(this) - position_y(corner)) / debug_cell;
    call_script(str_debugpoint, column, row);
}
