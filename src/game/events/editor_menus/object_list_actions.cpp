// Acting on the level's current-object list ("currobjlist"): picking the button under the cursor
// (clicked, or confirmed by the controller), removing or editing it in the list's remove and edit
// modes, dragging a button to another cell of the grid, searching, adding by name, the tag filter,
// the pairing switch and picking nothing. The button under the cursor is the one that number 22
// of Data_editor_3 names; the scripts keep the list itself.
#include <SDL.h>

#include <algorithm>

#include "game/events/editor_menus/object_list_actions.h"
#include "game/events/editor_tools/editor_tools.h"
#include "objects/display_objects.h"
#include "platform/key_names.h"

using namespace editor_tools;

namespace {

InstanceList& list_buttons() { return frames.instances_Editor_objlistbutton; }
InstanceList& drag_cursor() { return frames.instances_Editor_objectcursor; }

bool not_carrying() { return num(editor(), 13) == 0; }
// The list's mode (number 2 of Data_editor_3): 0 pick, 1 remove, 2 edit.
double list_mode() { return num(editor3(), 2); }
// A list button is being dragged (number 0 of Data_editor_3 holds it).
bool dragging() { return num(editor3(), 0) != 0; }

// Selects the list button under the cursor alone; false when the cursor names none.
bool select_cursor_button() { return select_instance(list_buttons(), num(editor3(), 22)) != nullptr; }

void hide_preview_icons() { every_set_visible(frames.instances_Editor_preview_icon, false); }

// Opens the name entry for that purpose (the naming code goes in first: the entry's title asks
// for it), starting from the text.
void open_name_entry(double purpose, const RuntimeString& text) {
    if (auto* naming = static_cast<EditObject*>(frames.instances_Editor_naming.newest)) naming->set_text(text);
    set_num(editor(), 3, purpose);
    frames.run_loop<Loop::givename>(1);
}

// The drag's target cell from a point in frame coordinates: the grid's 36-pixel cells from the
// frame position of Game_objlisttopleft, 15 columns by 10 rows. The drag cursor closes half the
// distance to the cell each tick.
void follow_point(int32_t px, int32_t py) {
    FrameObject* corner = newest(frames.instances_Game_objlisttopleft);
    int32_t ox = position_x(corner), oy = position_y(corner);
    int32_t column = std::clamp((px - ox + 18) / 36, 0, 14);
    int32_t row = std::clamp((py - oy + 18) / 36, 0, 9);
    set_num(drag_cursor(), 3, column);
    set_num(drag_cursor(), 4, row);
    FrameObject* o = drag_cursor().newest;
    if (!o) return;
    o->set_x(to_int((ox + column * 36 + position_x(o)) * 0.5));
    o->set_y(to_int((oy + row * 36 + position_y(o)) * 0.5));
}

void follow_mouse() { follow_point(get_mouse_frame_x(&frames), get_mouse_frame_y(&frames)); }

}  // namespace

void drop_held_object() {
    set_str(frames.instances_Editor_levelplacer, 0, empty_string);
    set_num(frames.instances_Editor_levelplacer, 5, -1);
    set_str(editor(), 9, str(frames.instances_Editor_levelplacer, 0));
}

// A click on a list button, or the controller's confirm on the grid: the list's click loop acts
// on the button under the cursor as the list's mode says.
void Frames::editor_currobjlist_click_pick() {
    if (!currobjlist_open() || menu_locked()) return;
    if (!select_where(list_buttons(), button_clicked)) return;
    if (num(editor3(), 22) == 0 || scripts_block_input()) return;
    run_loop<Loop::currobjlist_click>(1);
}

void Frames::editor_currobjlist_pad_pick() {
    if (!currobjlist_open() || menu_locked() || num(controls2(), 17) != 1) return;
    if (num(editor3(), 22) == 0 || scripts_block_input() || num(editor3(), 23) != 0) return;
    set_num(controls(), 2, 1);
    run_loop<Loop::currobjlist_click>(1);
    set_num(instances_Data_general_4, 8, 1);
}

// In remove mode a click (without Left Ctrl) removes the clicked button's object; the controller's
// remove acts on the button under the cursor in any mode.
void Frames::editor_currobjlist_remove() {
    if (!group_editor) return;
    InstanceList& buttons = list_buttons();
    bool any = any_block(
        {&buttons},
        [&] {
            return menu_is(str_currobjlist) && select_where(buttons, button_clicked) && list_mode() == 1 &&
                   !menu_locked() && !lctrl_held();
        },
        [&] {
            return menu_is(str_currobjlist) && select_cursor_button() && !menu_locked() && num(controls(), 2) == 1 &&
                   not_carrying() && !scripts_block_input() && num(controls2(), 21) == 1;
        });
    if (any) remove_current_object_row(first_selected(buttons));
}

// Out of the list the mode is back to picking, and the scripts show the pick button as chosen.
void Frames::editor_currobjlist_mode_reset() {
    if (!group_editor || menu_is(str_currobjlist) || list_mode() == 0) return;
    set_num(editor3(), 2, 0);
    call_script(str_makeselection, script_table(empty_string, str_remove, str_editobject), list_mode() + 1);
}

// The grab control on the button under the cursor starts dragging it: the drag cursor starts on
// the button's cell, which is both the origin and the cell already checked. Only in pick mode, with
// the focus on the grid, and while the list is neither searched nor filtered.
void Frames::editor_currobjlist_drag_grab() {
    if (!group_editor || num(controls2(), 3) != 1) return;
    if (!select_cursor_button()) return;
    if (dragging() || num(editor3(), 23) != 0 || list_mode() != 0 || scripts_block_input()) return;
    if (!string_equals(&str(editor4(), 5), &empty_string) || !string_equals(&str(editor4(), 7), &empty_string))
        return;
    FrameObject* button = first_selected(list_buttons());
    set_num(editor3(), 0, fixed_value(button));
    InstanceList& drag = drag_cursor();
    set_num(drag, 3, num(button, 6));
    set_num(drag, 4, num(button, 7));
    if (FrameObject* o = drag.newest) o->set_position(position_x(button), position_y(button));
    set_num(drag, 5, num(drag, 3));
    set_num(drag, 6, num(drag, 4));
    set_num(drag, 7, num(drag, 3));
    set_num(drag, 8, num(drag, 4));
}

void Frames::editor_currobjlist_drag_follow_mouse() {
    if (currobjlist_open() && dragging() && num(controls(), 2) == 0) follow_mouse();
}

// Under the controller the drag follows the list's grid cursor.
void Frames::editor_currobjlist_drag_follow_grid() {
    if (!currobjlist_open() || !dragging() || num(controls(), 2) != 1 || is_mouse_down(1)) return;
    FrameObject* selector = newest(instances_Editor_currobjlist_selector);
    follow_point(position_x(selector), position_y(selector));
}

// The swap preview is checked once for every new target cell.
void Frames::editor_currobjlist_drag_grid_check() {
    if (!currobjlist_open() || !dragging()) return;
    InstanceList& drag = drag_cursor();
    if (num(drag, 7) == num(drag, 3) && num(drag, 8) == num(drag, 4)) return;
    set_num(drag, 7, num(drag, 3));
    set_num(drag, 8, num(drag, 4));
    run_loop<Loop::editor_objectgrid_check>(1);
}

void Frames::editor_currobjlist_drag_disable() {
    if (currobjlist_open() && dragging()) each_instance(list_buttons(), [](FrameObject* o) { set_num(o, 12, 1); });
}

void Frames::editor_currobjlist_drag_place_button() {
    if (!currobjlist_open() || !select_instance(list_buttons(), num(editor3(), 0))) return;
    FrameObject* cursor_object = newest(drag_cursor());
    int32_t x = position_x(cursor_object), y = position_y(cursor_object);
    for_selected(list_buttons(), [x, y](FrameObject* o, int32_t) { o->set_position(x, y); });
}

// Letting go of the grab control drops the button on the target cell.
void Frames::editor_currobjlist_drag_drop() {
    if (!currobjlist_open() || !dragging() || num(controls2(), 3) != 0) return;
    mark_changed();
    run_loop<Loop::editor_objectgrid_dragend>(1);
}

// The touch edition keeps the controller's input mode while the mouse drags.
void Frames::editor_currobjlist_drag_follow_mouse_n() {
    if (currobjlist_open() && dragging() && edition_is(str_n) && is_mouse_down(1) && num(controls(), 2) == 1)
        follow_mouse();
}

void Frames::editor_currobjlist_update_reply() {
    if (group_editor && menu_is(str_currobjlist_update)) call_script(str_changemenu, str_currobjlist);
}

// The controller's search opens the name entry on the list's search text.
void Frames::editor_currobjlist_search() {
    if (!currobjlist_open() || menu_locked() || !not_carrying() || scripts_block_input() || num(controls2(), 7) != 1)
        return;
    open_name_entry(7, str(editor4(), 5));
    lock_menu(5);
    hide_preview_icons();
    mark_press_handled();
}

void Frames::editor_currobjlist_open_tags() {
    if (!currobjlist_open() || menu_locked() || !not_carrying() || scripts_block_input() || num(controls2(), 19) != 1)
        return;
    lock_menu(5);
    set_num(editor2(), 11, 1);
    set_menu_cursor(0, 0);
    call_script(str_submenu, str_objlist_tags);
    hide_preview_icons();
    mark_press_handled();
}

// F4, or the controller's add-by-name, opens an empty entry for the names of objects to add.
void Frames::editor_currobjlist_add_by_name() {
    if (!currobjlist_open() || menu_locked() || !not_carrying() || scripts_block_input()) return;
    if (!is_key_pressed(SDLK_F4) && !(num(controls(), 2) == 1 && num(instances_Data_controls_editor_3, 4) == 1))
        return;
    open_name_entry(18, empty_string);
    lock_menu(5);
    mark_press_handled();
    hide_preview_icons();
}

// Every key typed in the list asks the scripts whether it starts a search.
void Frames::editor_currobjlist_type_to_search() {
    if (!group_editor || key_this_tick == -1 || lctrl_held() || scripts_block_input() || !not_carrying()) return;
    if (!menu_is(str_currobjlist) || menu_locked()) return;
    call_script(str_editor_testforsearch, key_name(last_key), last_key);
    set_num(instances_Data_vars, 12, script_int(1));
    run_loop<Loop::testforsearch>(1);
}

void Frames::editor_currobjlist_toggle_pairs() {
    if (!currobjlist_open() || menu_locked() || !not_carrying() || num(controls2(), 18) != 1 || scripts_block_input())
        return;
    run_loop<Loop::changedopairs>(1);
    lock_menu(5);
    mark_press_handled();
}

// In edit mode a click (without Left Ctrl) opens the object editor on the clicked button's object;
// the controller's edit opens it on the button under the cursor in any mode.
void Frames::editor_currobjlist_edit() {
    if (!group_editor) return;
    InstanceList& buttons = list_buttons();
    bool any = any_block(
        {&buttons},
        [&] {
            return menu_is(str_currobjlist) && select_where(buttons, button_clicked) && list_mode() == 2 &&
                   !dragging() && not_carrying() && !menu_locked() && !lctrl_held();
        },
        [&] {
            return menu_is(str_currobjlist) && select_cursor_button() && !dragging() && !scripts_block_input() &&
                   not_carrying() && num(controls2(), 10) == 1 && !menu_locked();
        });
    if (!any) return;
    FrameObject* button = first_selected(buttons);
    mark_changed();
    set_num(instances_Data_vars, 2, 0);
    set_num(editor3(), 13, 1);
    set_num(editor4(), 25, fixed_value(button));
    RuntimeString name = comma_field(str(button, 0), 2);
    lock_menu(5);
    call_script(str_submenu, str_objectedit, name);
    newest_set_visible(cursor(), false);
    set_menu_cursor(0, 0);
    newest_set_visible(instances_Editor_currobjlist_selector, false);
    mark_press_handled();
}

// The list's "nothing" button empties the hand and closes the list.
void Frames::editor_currobjlist_pick_nothing() {
    if (!currobjlist_open()) return;
    if (!editor_button_clicked(str_nothing) || menu_locked()) return;
    drop_held_object();
    call_script(str_closemenu);
    run_loop<Loop::updatecursor>(1);
    newest_set_visible(instances_Pausemenu_background, false);
    lock_menu(5);
}
