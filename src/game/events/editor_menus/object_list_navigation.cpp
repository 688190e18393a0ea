// Getting around the current-object list ("currobjlist"), the grid of the objects the level uses:
// Tab, the "objects" button or the controller open it from the map view and close it again (so
// do "editor_return" and Escape); the controller opens the object palette from it, steps the grid
// cursor (Editor_currobjlist_selector, 15 x 10 cells, wrapping) and the menu-button cursor, and
// presses the menu button at that cursor. Every tick the list records the button under the grid
// cursor, or under the mouse, for the list's actions to act on.
#include <SDL.h>

#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/editor_menus/object_list_actions.h"
#include "game/events/editor_tools/editor_tools.h"
#include "game/frame/state.h"
#include "platform/input.h"

namespace {

constexpr double grid_columns = 15, grid_rows = 10;
constexpr double grid_cell = 36;  // pixels between the grid's cells

InstanceList& editor_3() { return frames.instances_Data_editor_3; }
// The editor cursors follow the controller (number 2 of Data_controls_editor is 1).
void controller_drives() { set_num(frames.instances_Data_controls_editor, 2, 1); }

void place_all(InstanceList& list, int32_t x, int32_t y) {
    each_instance(list, [x, y](FrameObject* o) { o->set_position(x, y); });
}

// The list slides in from the left; the map cursor and the held object's preview go away, and the
// grid cursor starts on the held object's cell.
void open_list() {
    set_num(frames.instances_Data_editor_4, 2, 0);
    set_num(frames.instances_Data_editor_2, 24, -frames.width);
    set_num(editor_3(), 0, 0);
    lock_menu(5);
    call_script(str_submenu, str_currobjlist);
    every_set_visible(frames.instances_Editor_preview_icon, false);
    every_set_visible(frames.instances_Editor_tileplacer, false);
    show_backdrop();
    place_all(frames.instances_Editor_preview_icon, -9, -137);
    every_set_visible(frames.instances_Intro_selector, true);
    frames.run_loop<Loop::currobjlist_oldtile>(1);
    set_menu_cursor(0, 0);
}

// The list button `o` becomes the one under the cursor (string 6 and number 22 of Data_editor_3).
void hover(FrameObject* o) {
    set_str(editor_3(), 6, str(o, 0));
    set_num(editor_3(), 22, fixed_value(o));
}

// --- The controller's steps

// The index after a step d in a count of n, wrapping at both ends (0 when n is 0).

// A grid step: the column (number 20 of Data_editor_3) or the row (21) moves with wrap-around when
// the controller steps that way and its auto-repeat stage (number 13 or 15 of Data_editor_4) is
// due; the stage is then armed again, a held control going on to the next, faster stage.
struct GridStep {
    int control;  // of Data_controls_editor_2: 14 horizontal, 15 vertical
    int cursor;   // of Data_editor_3
    int stage;    // of Data_editor_4
    double count;
};
constexpr GridStep across{14, 20, 13, grid_columns}, down{15, 21, 15, grid_rows};

void grid_step(const GridStep& step, double d) {
    if (!currobjlist_open() || menu_locked() || num(frames.instances_Data_general_2, 21) != 0) return;
    if (!(num(frames.instances_Data_controls_editor_2, step.control) * d > 0)) return;
    const double stage = num(frames.instances_Data_editor_4, step.stage);
    if (stage > 0 || editor_tools::scripts_block_input()) return;
    set_num(editor_3(), step.cursor, wrap_around(step.count, num(editor_3(), step.cursor), d));
    controller_drives();
    set_num(editor_3(), 23, 0);  // the controller's focus on the grid
    editor_tools::editor_sound("click_");
    set_num(frames.instances_Data_editor_4, step.stage, stage > -1 ? 1 : std::fabs(stage));
}

// A step along the menu buttons' row: 1 to the previous column, -1 to the next (number 4 of
// Data_controls_editor_2), with the focus then on the buttons.
void menu_button_step(double control, double d) {
    InstanceList& editor_2 = frames.instances_Data_editor_2;
    if (num(frames.instances_Data_general_2, 5) != 1 || num(frames.instances_Data_general, 14) != 0) return;
    if (num(frames.instances_Data_controls_editor_2, 4) != control || num(editor_2, 3) <= 1 ||
        editor_tools::scripts_block_input())
        return;
    if (num(editor_2, 22) != 0 || num(frames.instances_Data_general_2, 21) != 0) return;
    if (str_is(newest(editor_3()), 5, str_custom) || !menu_is(str_currobjlist)) return;
    set_num(editor_2, 1, wrap_around(num(editor_2, 3), num(editor_2, 1), d));
    set_num(frames.instances_Data_general_2, 21, 10);
    editor_tools::editor_sound("click_");
    set_num(editor_3(), 23, 1);
}

}  // namespace

// --- Opening and closing from the map view

void Frames::editor_currobjlist_open() {
    if (!group_editor) return;
    InstanceList& buttons = instances_Editor_editorbutton;
    const bool opened = any_block(
        {&buttons},
        [] {
            return menu_is(str_editor) && is_key_pressed(SDLK_TAB) && !editor_tools::scripts_block_input() &&
                   !menu_locked();
        },
        [&] {
            return menu_is(str_editor) && !editor_tools::scripts_block_input() &&
                   select_where(buttons, [](FrameObject* o) { return num(o, 14) == 1 && str_is(o, 0, str_objects); }) &&
                   !menu_locked();
        });
    if (opened) open_list();
}

void Frames::editor_currobjlist_open_pad() {
    if (!group_editor || !menu_is(str_editor) || menu_locked() || editor_tools::scripts_block_input()) return;
    if (num(instances_Data_controls_editor, 20) != 1) return;
    open_list();
    controller_drives();
}

// Tab or the controller's close: back to the map with the preview shown again; the press is
// handled and the on-screen pad parked.
void Frames::editor_currobjlist_close() {
    if (!currobjlist_open() || editor_tools::scripts_block_input() || menu_locked()) return;
    if (!is_key_pressed(SDLK_TAB) && num(instances_Data_controls_editor_2, 16) != 1) return;
    set_num(editor_3(), 0, 0);
    lock_menu(5);
    call_script(str_closemenu);
    every_set_visible(instances_Pausemenu_background, false);
    every_set_visible(instances_Editor_preview_icon, true);
    every_set_visible(instances_Intro_selector, false);
    mark_press_handled();
    place_all(instances_Editor_buttons_dpad, -160, 452);
}

// --- The grid cursor

void Frames::editor_currobjlist_selector_show() {
    if (!currobjlist_open()) return;
    each_instance(instances_Editor_currobjlist_selector, [](FrameObject* o) {
        o->set_visible(true);
        o->set_direction(0, true);
    });
}

// Elsewhere the cursor keeps its visibility and only faces the first direction.
void Frames::editor_currobjlist_selector_reset_dir() {
    if (!group_editor || menu_is(str_currobjlist)) return;
    each_instance(instances_Editor_currobjlist_selector, [](FrameObject* o) { o->set_direction(0, true); });
}

// The controller's palette control opens the object palette, sliding in from the right, on the
// page last shown and with the layer chosen on the layer buttons.
void Frames::editor_currobjlist_open_palette() {
    if (!currobjlist_open() || menu_locked() || editor_tools::scripts_block_input()) return;
    if (num(instances_Data_controls_editor_2, 9) != 1) return;
    set_num(editor_3(), 0, 0);
    set_num(instances_Data_editor_2, 24, width);
    set_num(instances_Data_editor_4, 2, 0);
    call_script(str_submenu, str_objlist, num(editor_3(), 3));
    show_backdrop();
    lock_menu(5);
    mark_press_handled();
    set_menu_cursor(0, 2);
    set_num(instances_Data_editor, 1, 0);
    set_num(instances_Data_editor, 8, num(editor_3(), 9));
}

void Frames::editor_currobjlist_grid_right() { grid_step(across, 1); }
void Frames::editor_currobjlist_grid_left() { grid_step(across, -1); }
void Frames::editor_currobjlist_grid_down() { grid_step(down, 1); }
void Frames::editor_currobjlist_grid_up() { grid_step(down, -1); }

// --- The button under the cursor, found afresh every tick

void Frames::editor_currobjlist_hover_clear() {
    if (!currobjlist_open()) return;
    set_str(editor_3(), 6, empty_string);
    set_num(editor_3(), 22, 0);
    each_instance(instances_Editor_currobjlist_selector, [](FrameObject* o) {
        o->set_visible(true);
        move_to_front(o);
    });
}

void Frames::editor_currobjlist_hover_from_grid() {
    if (!currobjlist_open() || num(instances_Data_controls_editor, 2) != 1) return;
    const double column = num(editor_3(), 20), row = num(editor_3(), 21);
    InstanceList& buttons = instances_Editor_objlistbutton;
    if (select_where(buttons, [=](FrameObject* o) { return num(o, 6) == column && num(o, 7) == row; }))
        hover(first_selected(buttons));
}

// The grid cursor on its cell, which slides in with the list; Data_sprite's number 8 is the list's
// margin unit.
void Frames::editor_currobjlist_selector_place() {
    if (!currobjlist_open()) return;
    const double unit = num(instances_Data_sprite, 8);
    const int32_t x = to_int(unit * 1.5 + 6 + num(editor_3(), 20) * grid_cell + 12 + num(instances_Data_editor_2, 24));
    const int32_t y = to_int(unit * 4.5 + num(editor_3(), 21) * grid_cell + 12 + num(instances_Data_editor_2, 25));
    place_all(instances_Editor_currobjlist_selector, x, y);
}

// --- The menu buttons around the grid

void Frames::editor_currobjlist_menu_step_prev() {
    if (group_editor) menu_button_step(1, -1);
}
void Frames::editor_currobjlist_menu_step_next() {
    if (group_editor) menu_button_step(-1, 1);
}

// The controller's confirm presses the menu button at the menu cursor while the focus is on the
// buttons (on the grid it acts on the grid's button instead).
void Frames::editor_currobjlist_menu_confirm() {
    if (!group_editor || num(instances_Data_general_2, 5) != 1 || num(instances_Data_editor_2, 22) != 0) return;
    if (num(instances_Data_controls, 8) != 1 || num(instances_Data_general, 14) != 0 ||
        editor_tools::scripts_block_input())
        return;
    if (num(instances_Data_general, 18) != 0) return;
    InstanceList& buttons = instances_Editor_editorbutton;
    const RuntimeString& name = selected_button();
    if (!select_where(buttons, [&](FrameObject* o) { return str_is(o, 0, name) && num(o, 12) == 0 && is_shown(o); }))
        return;
    if (!menu_is(str_currobjlist) || num(editor_3(), 23) != 1) return;
    set_num(instances_Data_general_4, 11, fixed_value(first_selected(buttons)));
    set_num(instances_Data_general, 14, 5);
    run_loop<Loop::buttonpress>(1);
    controller_drives();
}

// Which of the two lists is open: the palette (0) or the current-object list (1).
void Frames::editor_objlist_mark_palette() {
    if (group_editor && menu_is(str_objlist)) set_num(instances_Data_editor_2, 11, 0);
}
void Frames::editor_currobjlist_mark_list() {
    if (currobjlist_open()) set_num(instances_Data_editor_2, 11, 1);
}

// The mouse over an enabled list button wins over the grid cursor, whatever drives the cursors.
void Frames::editor_currobjlist_hover_from_mouse() {
    if (!currobjlist_open()) return;
    InstanceList& buttons = instances_Editor_objlistbutton;
    if (select_where(buttons, [](FrameObject* o) { return o->is_under_mouse() && is_shown(o) && num(o, 12) == 0; }))
        hover(first_selected(buttons));
}

// The "editor_return" button, or Escape while nothing is carried and such a button exists, closes
// the list; the preview, the press mark and the on-screen pad stay as they are.
void Frames::editor_currobjlist_close_return() {
    if (!currobjlist_open()) return;
    InstanceList& buttons = instances_Editor_editorbutton;
    const bool by_button = select_where(buttons, [](FrameObject* o) { return str_is(o, 0, str_editor_return) && num(o, 14) == 1; }) &&
                           !menu_locked();
    const bool by_escape = !by_button && is_key_pressed(SDLK_ESCAPE) && num(instances_Data_editor, 13) == 0 &&
                           !editor_tools::scripts_block_input() &&
                           select_where(buttons, [](FrameObject* o) { return str_is(o, 0, str_editor_return); }) &&
                           !menu_locked();
    if (!by_button && !by_escape) return;
    every_set_visible(instances_Pausemenu_background, false);
    every_set_visible(instances_Intro_selector, false);
    call_script(str_closemenu);
    lock_menu(5);
    every_set_visible(instances_Editor_currobjlist_selector, false);
}
