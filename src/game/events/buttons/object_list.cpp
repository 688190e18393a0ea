// The editor's object list "objlist" (every object that can be added to the level, in pages, with
// a text search and a tag filter) and its tag filter "objlist_tags". An entry is an
// Editor_objlistbutton whose record (string 0) the scripts add to the current-object list; a tag
// button is an Editor_editorbutton switched on and off in its number 16. The filter goes back to
// where it was opened from (number 11 of Data_editor_2: 0 the object list, 1 the current-object
// list).
#include <algorithm>

#include "game/events/buttons/menu_buttons.h"

namespace {

double object_page() { return num(frames.instances_Data_editor_3, 3); }

// A page of the object list: the lists' slide from the side and the menu shown at the page.
// The side is -1 for the left buttons, +1 for the right ones.
void turn_object_page(double page, int32_t side) {
    Frames& f = frames;
    lock_menu(5);
    set_num(f.instances_Data_editor_3, 3, page);
    set_num(f.instances_Data_editor_4, 2, 1);
    set_num(f.instances_Data_editor_2, 24, side * f.width);
    call_script(str_changemenu, str_objlist, page);
    mark_press_handled();
    select_next(selected_button());
}

bool is_tag_button(FrameObject* o) { return !str_is(o, 0, str_return) && !str_is(o, 0, str_cleartags); }

// The object lists built anew for the tags switched on: the table's elements are the tags the
// loop "objlist_tags_get" queues.
void rebuild_for_chosen_tags(const RuntimeString& update_menu) {
    Frames& f = frames;
    set_menu_cursor(0, 0);
    lock_menu(5);
    push_lua_arg_nil();
    begin_lua_arg_table();
    f.run_loop<Loop::objlist_tags_get>(1);
    end_lua_arg_table();
    call_lua_function(str_editor_objects_build);
    call_script(str_closemenu);
    call_script(str_changemenu, update_menu);
    mark_press_handled();
}

}  // namespace

void Frames::button_objlist_return() {
    if (menu_locked()) return;
    lock_menu(5);
    set_num(instances_Data_editor_2, 24, -width);
    set_num(instances_Data_editor_4, 2, 0);
    set_menu_cursor(0, 0);
    call_script(str_closemenu);
    call_script(str_changemenu, str_currobjlist_update);
    mark_press_handled();
}

// The naming code goes in before the entry starts, so that the entry knows what it names.
void Frames::button_objlist_search_edit() {
    if (menu_locked() || num(instances_Data_editor_4, 22) != 0) return;
    set_num(instances_Data_editor, 3, 7);
    start_name_entry(str(instances_Data_editor_2, 3));
    lock_menu(5);
    hide_previews(-12, -118);
    mark_press_handled();
}

void Frames::button_objlist_search_remove() {
    if (!menu_locked()) clear_object_search(str_objlist_update);
}

void Frames::button_objlist_search_tags() {
    if (menu_locked()) return;
    open_tag_filter(0);
    hide_previews(-5, -116);
    mark_press_handled();
}

void Frames::button_objlist_tags_any_tag() {
    if (menu_locked() || !button_none_of({&str_return, &str_cleartags})) return;
    FrameObject* tag = select_instance(instances_Editor_editorbutton, num(instances_Data_general_4, 11));
    if (!tag) return;
    lock_menu(5);
    set_num(tag, 16, 1 - num(tag, 16));
    call_script(str_updatebuttoncolour, fixed_value(tag), num(tag, 16));
    mark_press_handled();
}

void Frames::button_objlist_tags_cleartags() {
    if (menu_locked() || !select_where(instances_Editor_editorbutton, is_tag_button)) return;
    lock_menu(5);
    mark_press_handled();
    for_each_selected(instances_Editor_editorbutton, foreach_tag_clear_slot, [this] { foreach_tag_clear(); });
}

// From the object list the list starts again at its first page.
void Frames::button_objlist_tags_return_1() {
    if (menu_locked() || num(instances_Data_editor_2, 11) != 0) return;
    set_num(instances_Data_editor_3, 3, 0);
    rebuild_for_chosen_tags(str_objlist_update);
}

void Frames::button_objlist_tags_return_2() {
    if (!menu_locked() && num(instances_Data_editor_2, 11) == 1) rebuild_for_chosen_tags(str_currobjlist_update);
}

// Any press on an enabled entry adds its object to the level's list and goes back there.
void Frames::button_objlist_any_object() {
    if (menu_locked() || num(instances_Data_controls_editor_3, 12) != 0 || num(instances_Data_controls_editor, 13) != 0)
        return;
    FrameObject* entry = select_instance(instances_Editor_objlistbutton, num(instances_Data_general_4, 11));
    if (!entry || num(entry, 12) != 0) return;
    set_num(instances_Data_editor_3, 15, 1);
    set_num(instances_Data_editor_2, 24, -width);
    set_menu_cursor(10, 0);
    set_num(instances_Data_editor_4, 2, 0);
    lock_menu(5);
    call_script(str_editor_currobjlist_add, str(entry, 0));
    set_str(instances_Data_editor_4, 2, script_string(3));
    set_str(instances_Editor_levelplacer, 0, script_string(2));
    set_str(instances_Data_editor, 9, str(instances_Editor_levelplacer, 0));
    call_script(str_closemenu);
    call_script(str_changemenu, str_currobjlist_update);
    mark_press_handled();
    run_loop<Loop::updatecursor>(1);
    run_loop<Loop::clearselection>(1);
    play_variant_sound("editor_add_short", 10, true);
}

// The left pages stop at the first page; "scroll_right2" at the page before the bound (number
// 17 of Data_editor_3).
void Frames::button_objlist_scroll_left() {
    if (!menu_locked() && object_page() > 0) turn_object_page(object_page() - 1, -1);
}
void Frames::button_objlist_scroll_left2() {
    if (!menu_locked() && object_page() > 0) turn_object_page(std::max(0.0, object_page() - 3), -1);
}
void Frames::button_objlist_scroll_right() {
    if (!menu_locked()) turn_object_page(object_page() + 1, 1);
}
void Frames::button_objlist_scroll_right2() {
    if (!menu_locked()) turn_object_page(std::min(num(instances_Data_editor_3, 17) - 1, object_page() + 3), 1);
}
