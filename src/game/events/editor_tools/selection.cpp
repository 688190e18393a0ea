// The select tool's selection: a finished select stroke becomes a rectangle that hangs at the
// cursor (outline markers and the scripts' ghost units follow it), the place control pastes it,
// the arrow keys or the controller rotate and flip it, and a right or middle click clears it or
// leaves the tool.
#include "game/events/editor_tools/editor_tools.h"

using namespace editor_tools;

namespace {

// The select stroke released (the place control no longer held) with no unit dragged.
bool select_released() {
    return menu_is(str_editor) && num(controls2(), 1) == 0 && num(editor(), 13) == 0 && tool() == 4 && stroking();
}

// Leaving the select tool needs no selection to exist.
bool select_tool_exit_allowed() {
    return num(editor4(), 19) <= 0 && num(editor4(), 20) <= 0 && tool() == 4 && !scripts_block_input() &&
           menu_is(str_editor);
}
void leave_select_tool() {
    forget_selection();
    set_num(editor2(), 13, 0);
    show_chosen_tool(0);
    editor_sound("editor_brap");
}
void clear_selection() {
    forget_selection();
    editor_sound("editor_brap");
}
bool clear_allowed() { return has_selection() && !scripts_block_input(); }
// The controller drives the cursor (number 2 of Data_controls_editor), and its pick control of this
// tick (number 13: 1 pick, -1 pick and remove).
bool pad_cursor() { return num(controls(), 2) == 1; }
double pad_pick() { return num(controls(), 13); }

bool place_selection_allowed() {
    return menu_is(str_editor) && !scripts_block_input() && num(editor(), 0) == 0 && num(editor(), 1) != 2 &&
           num(frames.instances_Data_general_4, 8) == 0 && tool() == 4 && !stroking() && num(editor4(), 17) >= 0 &&
           num(editor4(), 18) >= 0 && num(cursor(), 6) == 0 && num(editor(), 7) == 0;
}
// Pastes with the selection's lower-right corner at the cursor cell plus the grab offset.
void place_selection(bool flag) {
    call_script(str_editor_selectionrect_place, num(cursor(), 17) + cell_x(), num(cursor(), 18) + cell_y(), flag);
    editor_sound("editor_bip");
}

// The centre of a selection cell (column c, row r) with the selection's lower-right cell at the
// cursor cell plus the grab offset.
void place_in_selection(FrameObject* o) {
    double s = cell_size();
    double w = num(editor4(), 19), h = num(editor4(), 20);
    double x = (cell_x() - (w - 1) + num(o, 3) + num(cursor(), 17)) * s + map_origin_x() + s / 2;
    double y = (cell_y() - (h - 1) + num(o, 4) + num(cursor(), 18)) * s + map_origin_y() + s / 2;
    o->set_position(to_int(x), to_int(y));
}
// The scripts' ghost units show the selection's contents.
bool is_ghost(FrameObject* o) { return num(o, 0) == 2; }
bool selection_shown() { return num(editor4(), 21) == 1; }

// Rotating and flipping: an arrow key in mouse and keyboard mode, a controller input in controller
// mode.
bool turn_allowed(int key, double pad_input) {
    if (!has_selection() || scripts_block_input() || !menu_is(str_editor)) return false;
    return pad_cursor() ? pad_input == 1 : num(controls(), 2) == 0 && is_key_pressed(key);
}
void rotate_selection(int32_t way) {
    call_script(str_editor_rotateselection, way);
    // The grab offset turns with the selection.
    InstanceList& vars = frames.instances_Data_vars;
    set_num(vars, 3, num(cursor(), 17));
    set_num(vars, 4, num(cursor(), 18));
    set_num(cursor(), 17, num(vars, 4));
    set_num(cursor(), 18, num(vars, 3));
    frames.run_loop<Loop::recreaterect>(1);
    editor_sound("whoosh_quiet");
}
void flip_selection(int32_t way) {
    call_script(str_editor_flipselection, way);
    editor_sound("editor_chuk");
}

}  // namespace

// The release orders the rectangle so that the anchor is its top-left corner and the cursor its
// lower-right; the grab offset remembers where the cursor ended.
void Frames::select_release_save_cursor() {
    if (!group_editor || !select_released()) return;
    set_num(cursor(), 17, 0);
    set_num(cursor(), 18, 0);
    set_num(instances_Data_vars, 3, cell_x());
    set_num(instances_Data_vars, 4, cell_y());
}

void Frames::select_release_order_x() {
    if (!group_editor || !select_released() || !cell_inside() || !(cell_x() < num(editor2(), 15))) return;
    set_num(cursor(), 3, num(editor2(), 15));
    set_num(editor2(), 15, num(instances_Data_vars, 3));
    set_num(cursor(), 17, cell_x() - num(editor2(), 15));
}

void Frames::select_release_order_y() {
    if (!group_editor || !select_released() || !cell_inside() || !(cell_y() < num(editor2(), 16))) return;
    set_num(cursor(), 4, num(editor2(), 16));
    set_num(editor2(), 16, num(instances_Data_vars, 4));
    set_num(cursor(), 18, cell_y() - num(editor2(), 16));
}

void Frames::select_release_make_rect() {
    if (!group_editor || !select_released() || !cell_inside()) return;
    InstanceList& sel = editor4();
    set_num(sel, 17, num(editor2(), 15));
    set_num(sel, 18, num(editor2(), 16));
    set_num(sel, 19, cell_x() - num(editor2(), 15) + 1);
    set_num(sel, 20, cell_y() - num(editor2(), 16) + 1);
    set_num(sel, 21, 1);
    set_num(editor2(), 14, 0);
    call_script(str_editor_setselectionrect, num(sel, 17), num(sel, 18), num(sel, 19), num(sel, 20));
    run_loop<Loop::createselectionrect_x>(to_int(num(sel, 19)));
    set_num(cursor(), 3, num(instances_Data_vars, 3));
    set_num(cursor(), 4, num(instances_Data_vars, 4));
    editor_sound("editor_boop");
}

void Frames::place_selection_plain() {
    if (!group_editor || !place_selection_allowed() || num(controls2(), 0) != 1 || lctrl_held() || lshift_held())
        return;
    place_selection(false);
}

void Frames::place_selection_shift() {
    if (!group_editor || !place_selection_allowed() || num(controls2(), 0) != 1 || lctrl_held() || !lshift_held())
        return;
    place_selection(true);
}

void Frames::place_selection_pad() {
    if (!group_editor || !place_selection_allowed() || num(controls(), 18) != 1 || lctrl_held() || lshift_held())
        return;
    place_selection(true);
}

// A right click on a unit belongs to the copy events: only one on an empty cell leaves the tool.
void Frames::select_tool_exit_right_click() {
    if (!group_editor || !select_tool_exit_allowed() || !is_mouse_pressed(3) || num(cursor(), 5) != 0) return;
    leave_select_tool();
}

void Frames::select_tool_exit_pad_pick() {
    if (!group_editor || !select_tool_exit_allowed() || pad_pick() != 1 || !pad_cursor() || num(cursor(), 5) != 0)
        return;
    leave_select_tool();
}

void Frames::select_tool_exit_middle_click() {
    if (!group_editor || !select_tool_exit_allowed() || !is_mouse_pressed(2)) return;
    leave_select_tool();
}

void Frames::select_tool_exit_pad_pickremove() {
    if (!group_editor || !select_tool_exit_allowed() || pad_pick() != -1 || !pad_cursor()) return;
    leave_select_tool();
}

void Frames::selection_clear_right_click() {
    if (!group_editor || !clear_allowed() || !is_mouse_pressed(3) || !menu_is(str_editor)) return;
    clear_selection();
}

// Also any tool but the select tool drops the selection.
void Frames::selection_clear_pad_pick() {
    if (!group_editor || !clear_allowed()) return;
    if (!(pad_pick() == 1 && pad_cursor() && menu_is(str_editor)) && tool() == 4) return;
    clear_selection();
}

void Frames::selection_clear_middle_click() {
    if (!group_editor || !clear_allowed() || !is_mouse_pressed(2) || !menu_is(str_editor)) return;
    clear_selection();
}

void Frames::selection_clear_pad_pickremove() {
    if (!group_editor || !clear_allowed() || pad_pick() != -1 || !pad_cursor() || !menu_is(str_editor)) return;
    clear_selection();
}

void Frames::selection_clear_pad_other() {
    if (!group_editor || !clear_allowed() || !pad_cursor() || !menu_is(str_editor) ||
        (num(controls(), 15) != 1 && num(controls(), 17) != 1))
        return;
    clear_selection();
}

void Frames::selection_markers_follow() {
    if (!group_editor || !menu_is(str_editor) || !selection_shown()) return;
    each_instance(instances_Editor_selection, [](FrameObject* o) {
        place_in_selection(o);
        o->set_visible(true);
    });
}

// A cleared selection stops being shown.
void Frames::selection_shown_reset() {
    if (!group_editor || !selection_shown() || (num(editor4(), 19) != 0 && num(editor4(), 20) != 0)) return;
    set_num(editor4(), 21, 0);
}

void Frames::selection_markers_destroy() {
    if (!group_editor || selection_shown() || !exists(instances_Editor_selection)) return;
    destroy_all(instances_Editor_selection);
}

void Frames::selection_ghosts_follow() {
    if (!group_editor || !menu_is(str_editor) || !selection_shown()) return;
    each_where(qualifier_0, is_ghost, [](FrameObject* o) {
        place_in_selection(o);
        set_alpha(o, 135);
    });
}

void Frames::selection_ghosts_destroy_editor() {
    if (!group_editor || !menu_is(str_editor) || selection_shown()) return;
    each_where(qualifier_0, is_ghost, [](FrameObject* o) { o->destroy(); });
}

void Frames::selection_ghosts_destroy_list() {
    if (!group_editor || !menu_is(str_currobjlist) || selection_shown()) return;
    each_where(qualifier_0, is_ghost, [](FrameObject* o) { o->destroy(); });
}

void Frames::selection_ghosts_show() {
    if (!group_editor || !menu_is(str_editor) || !selection_shown()) return;
    show_where(qualifier_0, true, is_ghost);
}

// Off the map the outline hides; the ghosts stay.
void Frames::selection_markers_hide_outside() {
    if (!group_editor || !menu_is(str_editor) || (cell_x() >= 0 && cell_y() >= 0)) return;
    every_set_visible(instances_Editor_selection, false);
}

void Frames::selection_marker_direction_plain() {
    if (!group_editor || !exists(instances_Editor_selection) || !selection_shown()) return;
    select_all(&instances_Editor_selection);
    turn_selected(instances_Editor_selection, 0);
}

// Left Shift pastes with the scripts' flag: the outline shows it.
void Frames::selection_marker_direction_shift() {
    if (!group_editor || !exists(instances_Editor_selection) || !selection_shown() || !lshift_held()) return;
    select_all(&instances_Editor_selection);
    turn_selected(instances_Editor_selection, 1);
}

void Frames::selection_rotate_forward() {
    if (!group_editor || !turn_allowed(SDLK_RIGHT, num(controls2(), 12))) return;
    rotate_selection(1);
}

void Frames::selection_rotate_back() {
    if (!group_editor || !turn_allowed(SDLK_LEFT, num(controls2(), 13))) return;
    rotate_selection(-1);
}

void Frames::selection_flip_horizontal() {
    if (!group_editor || !turn_allowed(SDLK_UP, num(controls(), 22))) return;
    flip_selection(1);
}

void Frames::selection_flip_vertical() {
    if (!group_editor || !turn_allowed(SDLK_DOWN, num(controls(), 23))) return;
    flip_selection(2);
}
