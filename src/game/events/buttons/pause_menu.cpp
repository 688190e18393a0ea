// The buttons of the pause menu over a level in play (resume, return by how the level was
// entered, restart, settings, back to the title, report a shared level) and of the report
// menus. Returning, restarting and leaving wait while a transition's blob is on screen.
#include "game/events/buttons/menu_buttons.h"
#include "objects/data_objects.h"
#include "online/level_operations.h"

namespace {

void hide_pause_background() { show_newest(frames.instances_Pausemenu_background, false); }

void reset_selector() {
    set_num(frames.instances_Intro_selector, 0, 0);
    show_selector(false);
}

void leave_pause_menu() {
    set_input_cooldown();
    reset_selector();
    mark_press_handled();
    set_num(frames.instances_Data_general_2, 6, 0);
}

// How "return" leaves the level: number 14 of Data_editor.
double play_context() { return num(frames.instances_Data_editor, 14); }

void close_report_menu(double lock) {
    play_click();
    lock_menu(lock);
    mark_press_handled();
    set_cursor_row(0);
}

}  // namespace

void Frames::button_pause_resume() {
    hide_pause_background();
    call_script(str_closemenu);
    set_num(instances_Data_general, 18, 0);
    set_input_cooldown();
    reset_selector();
    set_num(instances_Data_general, 3, -1);
    mark_press_handled();
    set_num(instances_Data_general_2, 6, 0);
    play_click();
}

// Back to the map; the loop's events mark the press.
void Frames::button_pause_return_1() {
    if (transition_on_screen() || play_context() != 0) return;
    set_num(instances_Data_editor_3, 14, 0);
    play_event_sound(str_confirm);
    run_loop<Loop::returntomap>(1);
    save_play_log();
}

void Frames::button_pause_return_2() {
    if (transition_on_screen() || play_context() < 1 || play_context() >= 3) return;
    set_num(instances_Data_general_2, 6, 0);
    hide_pause_background();
    play_event_sound(str_confirm);
    call_script(str_closemenu);
    run_loop<Loop::returntoeditor>(1);
    mark_press_handled();
    set_num(instances_Data_general, 18, 0);
    set_num(instances_Data_general, 19, 0);
    set_input_cooldown();
    if (FrameObject* placer = instances_Editor_tileplacer.newest) {
        set_num(placer, 1, num(placer, 3));
        set_num(placer, 2, num(placer, 4));
        set_num(placer, 6, 1);
        placer->set_visible(true);
        placer->set_position(170, -146);
        set_num(placer, 21, 1);
    }
}

// Back to the level list of the shared levels (action 61).
void Frames::button_pause_return_3() {
    if (transition_on_screen() || play_context() != 3) return;
    hide_pause_background();
    play_event_sound(str_confirm);
    set_num(instances_Data_general, 18, 1);
    set_num(instances_Data_general, 19, 61);
    set_input_cooldown();
    set_num(instances_Data_general_2, 6, 0);
    mark_press_handled();
    run_loop<Loop::transition>(1);
    reset_selector();
    call_script(str_dolog, str_end);
    call_script(str_closemenu);
    call_script(str_do_mod_hook, str_level_end);
}

void Frames::button_pause_restart() {
    if (transition_on_screen()) return;
    play_event_sound(str_restart);
    hide_pause_background();
    call_script(str_dolog, str_end);
    call_script(str_closemenu);
    run_loop<Loop::transition>(1);
    set_num(instances_Data_general, 19, 3);
    set_num(instances_Data_general, 18, 1);
    leave_pause_menu();
    call_script(str_do_mod_hook, str_level_restart, script_table());
}

void Frames::button_pause_settings() {
    set_input_cooldown();
    call_script(str_submenu, str_settings);
    reset_selector();
    set_menu_cursor(0, 0);
    mark_press_handled();
    play_event_sound(str_confirm_short);
}

// Back to the title (action 19): the log written first, the general save file held after.
void Frames::button_pause_returnmain() {
    if (transition_on_screen()) return;
    save_play_log();
    hide_pause_background();
    set_num(instances_Data_general, 18, 1);
    set_num(instances_Data_general, 19, 19);
    call_script(str_dolog, str_end);
    call_script(str_closemenu);
    run_loop<Loop::transition>(1);
    leave_pause_menu();
    play_event_sound(str_confirm);
    set_cursor_row(0);
    open_save_file(str_BS_ke_DOT_ki);
    set_str(instances_Data_general, 1, empty_string);
    call_script(str_resetleveltree);
    call_script(str_do_mod_hook, str_level_end);
    set_num(instances_Data_editor_3, 14, 0);
}

void Frames::button_pause_report() {
    play_click();
    lock_menu(10);
    mark_press_handled();
    call_script(str_submenu, str_reportlevel_confirm);
    set_cursor_row(0);
}

void Frames::button_reportlevel_confirm_no() {
    close_report_menu(5);
    call_script(str_closemenu);
}

void Frames::button_reportlevel_confirm_yes() {
    close_report_menu(600);
    call_script(str_changemenu, str_reportlevel_wait);
    request_level_report(str(instances_Data_general_4, 2));
    show_selector(false);
}

// The level cannot be reported again: its "report" buttons stay disabled, its code is gone.
void Frames::button_reportlevel_result_return() {
    if (!select_where(instances_Editor_editorbutton, [](FrameObject* o) { return string_equals(&str(o, 0), &str_report); }))
        return;
    for_selected(instances_Editor_editorbutton, [](FrameObject* o, int32_t) { set_num(o, 12, 1); });
    set_str(instances_Data_general_4, 2, empty_string);
    close_report_menu(5);
    call_script(str_closemenu);
}
