// The buttons of the editor's main menu "editormenu": back to editing, leaving the level (with
// the unsaved-changes questions "unsaved_confirm" and "unsaved_confirmfull"), play-testing (also
// from the quick menu "editorquickmenu") and converting a level of the older format.
#include "game/events/buttons/menu_buttons.h"

namespace {

// The unsaved-changes flag (number 15 of Data_editor_3): 1 once the level changed since its save.
double unsaved_changes() { return num(frames.instances_Data_editor_3, 15); }

// To the editor's start menu, the cursor on "editor_start_level".
void leave_to_editor_start() {
    frames.run_loop<Loop::returntolevellist>(1);
    call_script(str_changemenu, str_editor_start);
    select_next(str_editor_start_level);
}

}  // namespace

void Frames::button_editormenu_closemenu() {
    if (menu_locked()) return;
    mark_press_handled();
    call_script(str_closemenu);
    show_newest(instances_Pausemenu_background, false);
    lock_menu(5);
    every_set_visible(instances_Editor_selector, true);
    place_tile_placer_at_mouse();
    show_newest(instances_Editor_tileplacer, true);
    show_selector(false);
    show_newest(instances_Editor_currobjlist_selector, true);
    set_num(instances_Editor_tileplacer, 21, 1);
}

void Frames::button_editormenu_return_1() {
    if (menu_locked() || unsaved_changes() != 0) return;
    set_menu_cursor(0, 0);
    set_str(instances_Data_editor_2, 3, empty_string);
    mark_press_handled();
    run_loop<Loop::returntolevellist>(1);
    lock_menu(5);
    set_str(instances_Data_editor_4, 5, empty_string);
    set_num(instances_Data_editor_4, 0, -1);
}

// Asks first; the press stays open (the lock holds back the events that test it).
void Frames::button_editormenu_return_2() {
    if (menu_locked() || unsaved_changes() != 1) return;
    call_script(str_submenu, str_unsaved_confirm);
    set_menu_cursor(0, 0);
    lock_menu(5);
}

void Frames::button_unsaved_confirm_no() {
    if (menu_locked()) return;
    set_menu_cursor(0, 4);
    call_script(str_closemenu);
    lock_menu(5);
    select_next(str_return);
}

void Frames::button_unsaved_confirm_yes() {
    if (menu_locked()) return;
    mark_press_handled();
    set_menu_cursor(0, 0);
    call_script(str_closemenu);
    run_loop<Loop::returntolevellist>(1);
    lock_menu(5);
}

void Frames::button_editormenu_returnfull_1() {
    if (menu_locked() || unsaved_changes() != 0) return;
    mark_press_handled();
    leave_to_editor_start();
}

void Frames::button_editormenu_returnfull_2() {
    if (menu_locked() || unsaved_changes() != 1) return;
    set_menu_cursor(0, 0);
    call_script(str_submenu, str_unsaved_confirmfull);
    show_selector(true);
}

void Frames::button_unsaved_confirmfull_no() {
    if (menu_locked()) return;
    set_menu_cursor(0, 5);
    call_script(str_closemenu);
}

void Frames::button_unsaved_confirmfull_yes() {
    if (menu_locked()) return;
    mark_press_handled();
    set_menu_cursor(0, 0);
    call_script(str_closemenu);
    leave_to_editor_start();
}

// The row names no menu: "test" acts in the main menu and in the quick menu.
void Frames::button_editormenu_test() {
    if (!menu_is(str_editormenu) && !menu_is(str_editorquickmenu)) return;
    if (menu_locked() || num(instances_Data_general, 18) != 0) return;
    set_num(instances_Data_editor_3, 14, 1);
    mark_press_handled();
    set_num(instances_Data_editor, 1, 0);
    set_num(instances_Data_editor, 8, num(instances_Data_editor_3, 9));
    call_script(str_closemenu);
    run_loop<Loop::tempsave>(1);
    run_loop<Loop::testlevel>(1);
    lock_menu(5);
}

void Frames::button_editormenu_convert() {
    if (menu_locked()) return;
    mark_press_handled();
    call_script(str_convertoldlevel);
}
