// The whole map in the editor's map view: D, W, A or S held (or the controller's second stick with
// its move-map control) asks the scripts to shift everything one cell right, up, left or down,
// repeating every 7 ticks through the menu input cooldown; left Ctrl + Delete empties the map.
// Also: the special objects stay hidden in the edition "n" or with the editor's mode setting off.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "platform/input.h"

namespace {

enum MoveDirection : int32_t { move_right = 0, move_up = 1, move_left = 2, move_down = 3 };

bool map_view_idle() {
    Frames& f = frames;
    return f.group_editor && menu_is(str_editor) && num(f.instances_Data_editor, 1) == 0 && !menu_locked();
}

// One step of the whole map. Right (and every controller move) marks the level changed before the
// call, the other keys after it.
void move_all(int32_t direction, bool mark_first) {
    Frames& f = frames;
    if (mark_first) set_num(f.instances_Data_editor_3, 15, 1);
    call_script(str_editor_moveall, direction);
    if (!mark_first) set_num(f.instances_Data_editor_3, 15, 1);
    lock_menu(7);
    set_flag(f.instances_Data_general_5, 1, false);  // the mass-direction mode ends
    destroy_all(f.instances_Editor_multidir);
    play_variant_sound("move", 6, true);
}

// The keyboard moves wait for the mouse cursor mode and for the countdown of a Ctrl+S save.
void key_move(int key, int32_t direction, bool mark_first) {
    Frames& f = frames;
    if (!map_view_idle() || !is_key_down(key) || is_key_down(SDLK_LCTRL) || num(f.instances_Data_editor_4, 22) != 0 ||
        num(f.instances_Data_controls_editor, 2) != 0 || num(f.instances_Data_3d, 10) != 0)
        return;
    move_all(direction, mark_first);
}

// Stick axis `axis` (8 horizontal, 9 vertical) at `value` while the move-map control is held.
void pad_move(int axis, double value, int32_t direction) {
    Frames& f = frames;
    if (!map_view_idle() || num(f.instances_Data_controls_editor, axis) != value ||
        num(f.instances_Data_controls_editor_2, 22) != 1 || num(f.instances_Data_controls_editor, 2) != 1)
        return;
    move_all(direction, true);
}

}  // namespace

void Frames::editor_moveall_key_right() { key_move(SDLK_d, move_right, true); }
void Frames::editor_moveall_key_up() { key_move(SDLK_w, move_up, false); }
void Frames::editor_moveall_key_left() { key_move(SDLK_a, move_left, false); }
void Frames::editor_moveall_key_down() { key_move(SDLK_s, move_down, false); }
void Frames::editor_moveall_pad_right() { pad_move(8, 1, move_right); }
void Frames::editor_moveall_pad_up() { pad_move(9, -1, move_up); }
void Frames::editor_moveall_pad_left() { pad_move(8, -1, move_left); }
void Frames::editor_moveall_pad_down() { pad_move(9, 1, move_down); }

// Left Ctrl + Delete on a map with placed objects and no selection: tiles, units and undo history go.
void Frames::editor_clear_map() {
    if (!map_view_idle() || num(instances_Data_editor_4, 22) != 0 || num(instances_Data_editor_4, 21) != 0) return;
    if (!select_where(qualifier_0, [](FrameObject* o) { return num(o, 0) == 3; })) return;
    if (!is_key_pressed(SDLK_DELETE) || !is_key_down(SDLK_LCTRL)) return;
    run_loop<Loop::editor_clearmap>(1);
    call_script(str_clearunits, true);
    run_loop<Loop::clear_editor>(1);
    call_script(str_resetundo_editor);
    play_burn_sound();
}

void Frames::editor_hide_specialobjects() {
    if (group_editor && (edition_is(str_n) || num(instances_Data_editor_2, 18) == 0))
        every_set_visible(instances_specialobject, false);
}
