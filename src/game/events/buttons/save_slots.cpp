// The save-slot menus of the title: "slots" (the three slots "s1" to "s3", "erase"),
// "watchintro" (asked before a slot's main world is first played) and the erasing of a world's
// progress from a slot ("slots_erase", whose slot buttons are named after their files: "0ke",
// "1ke", "2ke", then "eraseconfirm"). The slot chosen last goes into the file the save INI
// object holds before the slot's own file is opened.
#include "game/events/buttons/menu_buttons.h"

namespace {

// Addresses, not copies: the constants may be filled after this file's statics.
const RuntimeString* const slot_files[] = {&str_BS_0ke_DOT_ki, &str_BS_1ke_DOT_ki, &str_BS_2ke_DOT_ki};

void choose_slot(int32_t slot) {
    if (intro_running()) return;
    set_main_world_save_value(str_lastslot, slot);
    open_save_file(*slot_files[slot]);
    mark_press_handled();
    set_num(frames.instances_Data_general_2, 22, slot);
    frames.run_loop<Loop::checksaveslot>(1);
}

// The slot starts from no progress in the main world, the intro watched or skipped.
void start_without_progress(int32_t intro) {
    if (menu_locked()) return;
    select_all(&frames.instances_Editor_editorbutton);
    for_selected(frames.instances_Editor_editorbutton, [](FrameObject* o, int32_t) { set_num(o, 12, 1); });
    mark_press_handled();
    const RuntimeString& world = str(frames.instances_Data_general, 8);
    if (INI* save = newest_ini(frames.instances_Ini_save)) save->delete_group(world);
    set_main_world_save_value(str_intro, intro);
    frames.run_loop<Loop::opensaveslot>(1);
}

// The slot button chosen on "slots_erase" (number 12 of Data_general_4), if it still exists.
FrameObject* erased_slot_button() {
    return select_instance(frames.instances_Editor_editorbutton, num(frames.instances_Data_general_4, 12));
}

void close_with_click() {
    mark_press_handled();
    set_cursor_row(0);
    call_script(str_closemenu);
    play_click();
    set_num(frames.instances_Data_editor_2, 1, 0);
}

}  // namespace

void Frames::button_slots_s1() { choose_slot(0); }
void Frames::button_slots_s2() { choose_slot(1); }
void Frames::button_slots_s3() { choose_slot(2); }

void Frames::button_slots_return_1() {
    if (intro_running() || edition_is(str_m)) return;
    play_click();
    set_cursor_row(0);
    mark_press_handled();
    run_loop<Loop::showtitle>(1);
    call_script(str_closemenu);
    select_next(str_start);
    set_num(instances_Data_editor_2, 1, 0);
}

void Frames::button_slots_return_2() {
    if (intro_running() || !edition_is(str_m)) return;
    play_click();
    set_cursor_row(main_world_save_value(str_m_lastpack));
    mark_press_handled();
    call_script(str_closemenu);
    set_num(instances_Data_editor_2, 1, 0);
}

void Frames::button_watchintro_yes() { start_without_progress(0); }
void Frames::button_watchintro_no() { start_without_progress(1); }

void Frames::button_watchintro_cancel() {
    if (menu_locked()) return;
    play_click();
    set_cursor_row(0);
    mark_press_handled();
    call_script(str_closemenu);
    open_save_file(str_BS_ke_DOT_ki);
}

void Frames::button_slots_erase() {
    if (intro_running()) return;
    play_event_sound(str_confirm_short);
    mark_press_handled();
    call_script(str_submenu, str_slots_erase);
    set_menu_cursor(0, 0);
    select_next(str_0ke);
}

// The cursor row is set after "closemenu" here, before it on "eraseconfirm"'s "no".
void Frames::button_slots_erase_return() {
    if (intro_running()) return;
    mark_press_handled();
    call_script(str_closemenu);
    set_cursor_row(0);
    play_click();
    set_num(instances_Data_editor_2, 1, 0);
    select_next(str_erase);
}

void Frames::button_slots_erase_any_slot() {
    if (button_is(str_return) || intro_running()) return;
    play_event_sound(str_confirm_short);
    set_num(instances_Data_general_4, 12, num(instances_Data_general_4, 11));
    mark_press_handled();
    call_script(str_submenu, str_eraseconfirm);
    set_menu_cursor(0, 0);
    select_next(str_no);
}

// The language's word for "slot", for the caption the next event writes; the press stays open.
void Frames::button_eraseconfirm_yes_1() {
    if (intro_running() || !erased_slot_button()) return;
    call_script(str_langtext, str_slot);
    set_str(instances_Data_vars, 1, script_string(1));
}

// The slot button's caption ("s" + k, k counted from 1: the digit its name starts with + 1)
// is written before the world's progress is erased from its file.
void Frames::button_eraseconfirm_yes_2() {
    if (intro_running()) return;
    FrameObject* button = erased_slot_button();
    if (!button) return;
    play_event_sound(str_burn1);
    mark_press_handled();
    RuntimeString digit(str(button, 0).view().substr(0, 1));
    RuntimeString k = string_from_number(string_to_number(digit) + 1);
    call_script(str_updatebuttontext, str_s + k, str(instances_Data_vars, 1) + str_SP + k, str_slots);
    run_loop<Loop::erase>(1);
    call_script(str_closemenu);
    call_script(str_closemenu);
    set_cursor_row(0);
    call_script(str_changemenu, str_slots);
    set_num(instances_Data_editor_2, 1, 0);
    select_next(str_erase);
}

void Frames::button_eraseconfirm_no() {
    if (!intro_running()) close_with_click();
}
