// The buttons of the title screen's main menu "main", of the world choosers "start_new" (remove
// mode: number 1 of Data_editor) and "m_levelpacks" (the "m" edition), and of the two tutorial
// panels of play. A world's button name is a comma list whose second field is the world's
// folder; the main world's ends in ",keki". The main world's group of the save file held keeps
// "m_lastpack" (the cursor row of the world chosen last) and "lastslot".
#include "game/events/buttons/menu_buttons.h"
#include "objects/display_objects.h"

namespace {

// A world can be chosen only while the menu is unlocked and remove mode is off; in remove mode a
// world press goes to button_start_new_any_pack_2 instead.
bool world_choice_open() { return !menu_locked() && remove_mode() == 0; }

bool is_main_world_pack() {
    // Only the end of the name is checked, so any selected button whose name ends in ",keki"
    // counts as the main world, wherever it sits in the list.
    return selected_button().view().ends_with(str_COMMA_keki.view());
}

// The fixed buttons of "start_new"; every other button stands for a world.
bool is_world_button() {
    // The fixed buttons are excluded by name, so a world button is anything else the press
    // selected; a world whose name matched one of these strings would be treated as fixed.
    return button_none_of({&str_return, &str_scroll_left2, &str_scroll_left, &str_scroll_right, &str_scroll_right2,
                           &str_remove, &str_slot_change, &str_slot_rename});
}

// The cursor row is number 2 of Data_editor_2 as an integer; it is what m_lastpack stores, so the
// chooser reopens on that row.
int32_t cursor_row() { return to_int(num(frames.instances_Data_editor_2, 2)); }

void leave_world_chooser() {
    Frames& f = frames;
    // Remove mode is cleared and the main save file reopened before the title comes back, so the
    // next chooser does not open in remove mode; the cursor goes back to row 0 and the selection
    // to the main menu's start button.
    set_remove_mode(0);
    open_save_file(str_BS_ke_DOT_ki);
    play_click();
    set_cursor_row(0);
    mark_press_handled();
    f.run_loop<Loop::showtitle>(1);
    call_script(str_closemenu);
    select_next(str_start);
}

void close_tutorial_panel() {
    // Both tutorial panels close through this; each caller locks the menu and marks the press
    // itself.
    call_script(str_closemenu);
    show_newest(frames.instances_Pausemenu_background, false);
    show_selector(false);
}

// A main-menu button that opens a world chooser over the title.
void open_world_chooser(const RuntimeString& menu) {
    play_event_sound(str_confirm_short);
    mark_press_handled();
    call_script(str_submenu, menu);
    // The cursor is put on the row saved under m_lastpack in the main world's group, so the
    // chooser reopens on the world chosen last.
    set_cursor_row(main_world_save_value(str_m_lastpack));
    frames.run_loop<Loop::hidetitle>(1);
}

}  // namespace

void Frames::button_mobile_tuto1_ok() {
    if (menu_locked()) return;
    close_tutorial_panel();
    lock_menu(5);
    mark_press_handled();
}

void Frames::button_mobile_tuto2_ok() {
    if (menu_locked()) return;
    close_tutorial_panel();
    // Only the second panel writes anything: 1 under mobile/maptuto in the settings INI and 1 in
    // number 18 of Data_general_5.
    ini_set_value(instances_Ini_settings, str_mobile, str_maptuto, 1);
    set_num(instances_Data_general_5, 18, 1);
    mark_press_handled();
    lock_menu(5);
}

void Frames::button_main_continue() {
    if (menu_locked() || intro_running()) return;
    if (!once_condition(once_stamp[once_button_main_continue], loop_count)) return;
    continue_saved_game(newest(instances_Continue_box));
}

void Frames::button_start_new_return() {
    if (!intro_running()) leave_world_chooser();
}

void Frames::button_start_new_any_keki_pack() {
    // The main world skips the play transition: its folder keki is stored in string 1 of
    // Data_general and the checksaveslot loop takes over, with the menu locked for 10 rather than
    // the usual 5.
    if (!is_main_world_pack() || intro_running() || !world_choice_open()) return;
    set_remove_mode(0);
    mark_press_handled();
    set_str(instances_Data_general, 1, str_keki);
    set_main_world_save_value(str_m_lastpack, cursor_row());
    run_loop<Loop::checksaveslot>(1);
    lock_menu(10);
}

// Play a world: the transition enters it.
void Frames::button_start_new_any_pack_1() {
    // The folder, the name's second comma field, must pass world_name_allowed before anything is
    // stored; for a name "a,b" that field is "b", which becomes string 1 of Data_general below.
    if (!is_world_button() || is_main_world_pack() || !world_choice_open() ||
        !world_name_allowed(comma_field(selected_button(), 2)))
        return;
    set_num(instances_Data_ending, 10, 0);
    set_main_world_save_value(str_m_lastpack, cursor_row());
    set_str(instances_Data_general, 1, comma_field(selected_button(), 2));
    start_play_transition(4);
    mark_press_handled();
    call_script(str_closemenu);
    call_script(str_changemenu, str_ingame);
    show_selector(false);
    lock_menu(5);
    set_remove_mode(0);
}

// Remove mode: ask whether to erase the world's progress.
void Frames::button_start_new_any_pack_2() {
    // Only in remove mode (1) does a world press ask to erase; mode 0 is handled by
    // button_start_new_any_pack_1.
    if (is_world_button() && remove_mode() == 1 && !menu_locked()) ask_to_erase_pack();
}

void Frames::button_start_new_scroll_left() {
    if (!menu_locked()) turn_list_page(str_start_new);
}
void Frames::button_start_new_scroll_left2() { button_start_new_scroll_left(); }
void Frames::button_start_new_scroll_right() { button_start_new_scroll_left(); }
void Frames::button_start_new_scroll_right2() { button_start_new_scroll_left(); }

void Frames::button_start_new_remove() {
    if (menu_locked()) return;
    toggle_remove_mode();
    play_event_sound(str_good);
}

// The name entry of the slot's name (kind 15), which runs in the editor group.
void Frames::button_start_new_slot_rename() {
    if (menu_locked()) return;
    set_remove_mode(0);
    // The name entry runs in the editor group, so that group is switched on here; its box starts
    // with the slot's current name from the slotnames section, keyed by number 22 of
    // Data_general_2 as text.
    group_editor = 1;
    if (auto* naming = static_cast<EditObject*>(instances_Editor_naming.newest))
        naming->set_text(ini_string(instances_Ini_settings, str_slotnames,
                                    string_from_number(num(instances_Data_general_2, 22))));
    set_input_cooldown();
    mark_press_handled();
    set_num(instances_Data_editor, 3, 15);
    lock_menu(5);
    show_remove_mode();
    run_loop<Loop::givename>(1);
}

void Frames::button_start_new_slot_change() {
    if (!menu_locked()) open_slot_choice();
}

void Frames::button_m_levelpacks_return() {
    if (!intro_running()) leave_world_chooser();
}

void Frames::button_m_levelpacks_any_pack() {
    // Unlike the start_new choosers this does not check menu_locked; the return button is kept out
    // by name and the folder must pass world_name_allowed.
    if (button_is(str_return) || intro_running() || !world_name_allowed(comma_field(selected_button(), 2))) return;
    set_remove_mode(0);
    play_click();
    const RuntimeString& world = comma_field(selected_button(), 2);
    // The chosen row is saved first, then the cursor moves to the row saved under lastslot, so the
    // slots submenu opens on the slot used last.
    set_main_world_save_value(str_m_lastpack, cursor_row());
    set_cursor_row(main_world_save_value(str_lastslot));
    mark_press_handled();
    set_str(instances_Data_general, 1, world);
    call_script(str_submenu, str_slots);
}

void Frames::button_m_levelpacks_start() {
    // This path to the slots submenu is open only in the m edition.
    if (intro_running() || !edition_is(str_m)) return;
    play_event_sound(str_confirm_short);
    mark_press_handled();
    set_cursor_row(main_world_save_value(str_lastslot));
    call_script(str_submenu, str_slots);
    run_loop<Loop::hidetitle>(1);
}

void Frames::button_main_start_1() {
    // The edition decides which chooser the start button opens: m_levelpacks in the m edition,
    // start_new otherwise.
    if (!intro_running() && edition_is(str_m)) open_world_chooser(str_m_levelpacks);
}

void Frames::button_main_start_2() {
    if (!intro_running() && !edition_is(str_m)) open_world_chooser(str_start_new);
}

void Frames::button_main_custom() {
    if (intro_running()) return;
    open_save_file(slot_save_file_name());
    play_event_sound(str_confirm_short);
    run_loop<Loop::hidetitle>(1);
    set_input_cooldown();
    call_script(str_changemenu, str_playlevels);
    set_num(instances_Intro_selector, 0, 0);
    set_menu_cursor(0, 0);
    mark_press_handled();
    set_num(instances_Data_general, 17, 0);
    set_num(instances_Data_general, 19, 0);
    show_selector(true);
    select_next(str_customlevels_play_single);
}

void Frames::button_main_editor() {
    if (intro_running()) return;
    set_menu_cursor(0, 0);
    play_event_sound(str_confirm_short);
    mark_press_handled();
    // Number 24 of Data_editor_2 gets the frame width here; the editor's returns set it to minus
    // the width.
    set_num(instances_Data_editor_2, 24, width);
    run_loop<Loop::hidetitle>(1);
    run_loop<Loop::clear>(1);
    set_num(instances_Data_general, 2, 5);
    set_num(instances_Data_general, 18, 0);
    set_num(instances_Data_general, 17, 0);
    set_input_cooldown();
    set_num(instances_Data_editor, 14, 1);
    open_save_file(str_BS_ke_DOT_ki);
    call_script(str_changemenu, str_editor_start);
    select_next(str_editor_start_level);
}

// The program ends after this update; the press is not marked.
void Frames::button_main_quit() {
    // Only quit is set here: no sound, lock or press mark.
    if (!intro_running()) quit = 1;
}

void Frames::button_main_settings() {
    if (intro_running()) return;
    play_event_sound(str_confirm_short);
    run_loop<Loop::hidetitle>(1);
    show_selector(false);
    set_num(instances_Data_general, 2, 1);
    set_input_cooldown();
    call_script(str_submenu, str_settings);
    // group_title is switched off while the settings submenu is open.
    group_title = 0;
    set_num(instances_Intro_selector, 0, 0);
    set_menu_cursor(0, 0);
    mark_press_handled();
}

void Frames::button_main_credits() {
    if (intro_running()) return;
    start_transition(15);
    set_input_cooldown();
    // The credits transition (15) is given string 8 of Data_general as the destination held in
    // string 1.
    set_str(instances_Data_general, 1, str(instances_Data_general, 8));
    play_event_sound(str_confirm_short);
    mark_press_handled();
}
