// The editor's current-object list "currobjlist": the objects the level uses, the drawing tools,
// search, tag filter, the way into the object list ("add"), and removing or editing an entry.
// Pointer mode (number 2 of Data_controls_editor at 0) makes "remove" and "editobject" switch the
// pending list action (number 2 of Data_editor_3: 0 none, 1 remove, 2 edit) that a later click
// on an entry carries out; directional mode (1) makes them act at once on the entry under the
// list cursor (number 22 of Data_editor_3).
#include <SDL.h>

#include "game/events/buttons/menu_buttons.h"
#include "platform/input.h"

namespace {

double pending_action() { return num(frames.instances_Data_editor_3, 2); }
bool pointer_mode() { return num(frames.instances_Data_controls_editor, 2) == 0; }
bool directional_mode() { return num(frames.instances_Data_controls_editor, 2) == 1; }
// The list is not being dragged or arranged (number 0 of Data_editor_3).
bool list_idle() { return num(frames.instances_Data_editor_3, 0) == 0; }
bool not_naming() { return num(frames.instances_Data_editor, 13) == 0; }

void set_pending_action(double action) {
    set_num(frames.instances_Data_editor_3, 2, action);
    call_script(str_makeselection, script_table(empty_string, str_remove, str_editobject), action + 1);
}

// The entry under the list cursor, selected alone; null when the cursor names none.
FrameObject* entry_under_cursor() {
    return select_instance(frames.instances_Editor_objlistbutton, num(frames.instances_Data_editor_3, 22));
}

// A drawing tool (number 13 of Data_editor_2); select and erase also drop what the level placer
// holds.
void choose_tool(int32_t tool) {
    Frames& f = frames;
    if (menu_locked()) return;
    mark_press_handled();
    set_num(f.instances_Data_editor_2, 13, tool);
    lock_menu(4);
    if (tool == 4 || tool == 6) set_str(f.instances_Editor_levelplacer, 0, empty_string);
    call_script(str_makeselection,
                script_table(str_tool_normal, str_tool_line, str_tool_rectangle, str_tool_fillrectangle,
                             str_tool_select, str_tool_fill, str_tool_erase),
                tool + 1);
    f.run_loop<Loop::updatecursor>(1);
}

}  // namespace

void Frames::button_currobjlist_editor_return() {
    if (menu_locked() || num(instances_Data_editor_4, 22) != 0 || num(instances_Data_editor_3, 23) != 1) return;
    set_num(instances_Data_editor_3, 0, 0);
    lock_menu(5);
    call_script(str_closemenu);
    show_newest(instances_Pausemenu_background, false);
    every_set_visible(instances_Editor_preview_icon, true);
    show_selector(false);
    mark_press_handled();
    each_instance(instances_Editor_buttons_dpad, [](FrameObject* o) { o->set_position(-160, 452); });
}

void Frames::button_currobjlist_add() {
    if (menu_locked()) return;
    set_num(instances_Data_editor_3, 0, 0);
    set_num(instances_Data_editor_2, 24, width);
    set_num(instances_Data_editor_4, 2, 0);
    call_script(str_submenu, str_objlist, num(instances_Data_editor_3, 3));
    if (FrameObject* background = instances_Pausemenu_background.newest) {
        background->set_visible(true);
        background->set_position(0, 0);
    }
    lock_menu(5);
    mark_press_handled();
    set_menu_cursor(0, 2);
    set_num(instances_Data_editor, 1, 0);
    set_num(instances_Data_editor, 8, num(instances_Data_editor_3, 9));
}

void Frames::button_currobjlist_tool_normal() { choose_tool(0); }
void Frames::button_currobjlist_tool_line() { choose_tool(1); }
void Frames::button_currobjlist_tool_rectangle() { choose_tool(2); }
void Frames::button_currobjlist_tool_fillrectangle() { choose_tool(3); }
void Frames::button_currobjlist_tool_select() { choose_tool(4); }
void Frames::button_currobjlist_tool_fill() { choose_tool(5); }
void Frames::button_currobjlist_tool_erase() { choose_tool(6); }

// From a pending edit, "remove" passes through none without handling the press, so that the
// next row switches to remove in the same pass.
void Frames::button_currobjlist_remove_1() {
    if (!menu_locked() && pointer_mode() && list_idle() && pending_action() == 2) set_pending_action(0);
}

void Frames::button_currobjlist_remove_2() {
    if (menu_locked() || !pointer_mode() || !list_idle()) return;
    set_pending_action(1 - pending_action());
    lock_menu(5);
    mark_press_handled();
}

// Left Control held keeps the entry (it is the key of the list's own removal by click).
void Frames::button_currobjlist_remove_3() {
    if (menu_locked() || num(instances_Data_editor_4, 22) != 0 || !not_naming() || !directional_mode() ||
        is_key_down(SDLK_LCTRL))
        return;
    if (FrameObject* entry = entry_under_cursor()) remove_current_object_row(entry);
}

// The naming code goes in before the entry starts, so that the entry knows what it names.
void Frames::button_currobjlist_search_edit() {
    if (menu_locked()) return;
    set_num(instances_Data_editor, 3, 7);
    start_name_entry(str(instances_Data_editor_4, 5));
    lock_menu(5);
    every_set_visible(instances_Editor_preview_icon, false);
    mark_press_handled();
}

void Frames::button_currobjlist_search_remove() {
    if (!menu_locked()) clear_object_search(str_currobjlist_update);
}

void Frames::button_currobjlist_search_tags() {
    if (menu_locked()) return;
    open_tag_filter(1);
    every_set_visible(instances_Editor_preview_icon, false);
    mark_press_handled();
}

void Frames::button_currobjlist_dopairs() {
    if (menu_locked()) return;
    run_loop<Loop::changedopairs>(1);
    lock_menu(5);
    mark_press_handled();
}

void Frames::button_currobjlist_editobject_1() {
    if (!menu_locked() && pending_action() == 1 && not_naming() && list_idle() && pointer_mode()) set_pending_action(0);
}

void Frames::button_currobjlist_editobject_2() {
    if (menu_locked() || !not_naming() || !list_idle() || !pointer_mode()) return;
    set_pending_action(2 - pending_action());
    lock_menu(5);
    mark_press_handled();
}

void Frames::button_currobjlist_editobject_3() {
    if (menu_locked() || !not_naming() || !list_idle() || !directional_mode()) return;
    FrameObject* entry = entry_under_cursor();
    if (!entry) return;
    set_num(instances_Data_editor_3, 15, 1);
    set_num(instances_Data_vars, 2, 0);
    set_num(instances_Data_editor_3, 13, 1);
    set_num(instances_Data_editor_4, 25, fixed_value(entry));
    RuntimeString name = comma_field(str(entry, 0), 2);
    lock_menu(5);
    call_script(str_submenu, str_objectedit, name);
    show_newest(instances_Editor_tileplacer, false);
    set_menu_cursor(0, 0);
    show_newest(instances_Editor_currobjlist_selector, false);
    mark_press_handled();
}

void Frames::button_currobjlist_swap() {
    if (menu_locked()) return;
    set_num(instances_Data_editor_2, 10, 1 - num(instances_Data_editor_2, 10));
    call_script(str_submenu, str_currobjlist_update_objects);
    lock_menu(5);
    mark_press_handled();
    set_num(instances_Data_editor_3, 23, 0);
}
