// The editor's entry: the menu "editor_start" (back to the title, the world menu, the default
// world's level list, the settings, the level-code menus), its settings submenu (five on/off
// options stored in group "editor" of the settings file, the default pad bindings, the help) and
// the help's hotkey reference and tutorials. The first event of the editor group reports the
// presses of the buttons marked "tutorial" to a running tutorial.
#include "game/events/buttons/menu_buttons.h"

namespace {

void show_intro_selector_at(int32_t x, int32_t y) {
    if (FrameObject* selector = frames.instances_Intro_selector.newest) {
        selector->set_visible(true);
        selector->set_position(x, y);
    }
}

// An option flips (1 - value: a value other than 0 or 1 from an edited file stays out of
// range), its button shows the new state and the settings file keeps it.
void toggle_editor_option(InstanceList& object, int k, const RuntimeString& button, const RuntimeString& key) {
    mark_press_handled();
    set_num(object, k, 1 - num(object, k));
    call_script(str_makeselection, script_table(empty_string, button), num(object, k) + 1);
    ini_set_value(frames.instances_Ini_settings, str_editor, key, to_int(num(object, k)));
    lock_menu(5);
}

void start_tutorial(const RuntimeString& name) {
    if (menu_locked()) return;
    lock_menu(5);
    mark_press_handled();
    set_num(frames.instances_Data_editor_4, 24, 1);
    call_script(str_closemenu);
    call_script(str_closemenu);
    call_script(str_changemenu, str_tutorial_intro);
    call_script(str_tutorial_start, name);
}

// The hotkey reference shown again for the input kind (string 2 of Data_general_5).
void show_hotkeys(const RuntimeString& how) { call_script(how, str_editor_hotkeys, str(frames.instances_Data_general_5, 2)); }

void choose_hotkey_kind(const RuntimeString& kind) {
    if (menu_locked()) return;
    mark_press_handled();
    lock_menu(5);
    set_str(frames.instances_Data_general_5, 2, kind);
    show_hotkeys(str_changemenu);
}

void choose_hotkey_page(double page) {
    if (menu_locked()) return;
    lock_menu(5);
    mark_press_handled();
    set_num(frames.instances_Data_editor_3, 3, page);
    show_hotkeys(str_changemenu);
}

}  // namespace

// Any menu, any button: the pressed instance (number 11 of Data_general_4) must be an editor
// button marked "tutorial" while a tutorial runs (number 22 of Data_editor_4).
void Frames::button_tutorial_hook() {
    if (!select_instance(instances_Editor_editorbutton, num(instances_Data_general_4, 11))) return;
    if (num(instances_Data_editor_4, 22) != 1 || menu_locked()) return;
    if (!filter(instances_Editor_editorbutton, [](FrameObject* o) { return str_is(o, 1, str_tutorial); })) return;
    call_script(str_tutorial_buttonpress, str(first_selected(instances_Editor_editorbutton), 0));
    mark_press_handled();
    lock_menu(5);
}

void Frames::button_editor_start_return() {
    play_click();
    group_title = 0;
    run_loop<Loop::showtitle>(1);
    set_input_cooldown();
    set_num(instances_Data_general, 2, 4);
    set_menu_cursor(0, 1);
    mark_press_handled();
    select_next(str_editor);
}

void Frames::button_editor_start_editor_start_world() {
    set_num(instances_Data_editor_3, 4, 1);
    set_num(instances_Data_editor_3, 3, 0);
    play_click();
    set_input_cooldown();
    set_menu_cursor(0, 0);
    mark_press_handled();
    set_num(instances_Data_editor_2, 24, width);
    call_script(str_changemenu, str_world, int32_t(0));
}

// The default world "levels", its level list at the stored page.
void Frames::button_editor_start_editor_start_level() {
    if (menu_locked()) return;
    show_selector(false);
    set_menu_cursor(0, 0);
    mark_press_handled();
    set_num(instances_Data_editor_2, 24, width);
    set_num(instances_Data_editor_3, 4, 0);
    ini_load(instances_Ini_map, str_DOT_SLASH_Data_BS_Worlds_BS_levels_BS_world_data_DOT_txt);
    set_str(instances_Data_editor, 1, str_levels);
    set_str(instances_Data_general, 1, str_levels);
    call_script(str_worldinit);
    call_script(str_changemenu, str_level, num(instances_Data_editor_3, 3));
}

void Frames::button_editor_start_editor_start_settings() {
    if (menu_locked()) return;
    set_cursor_row(0);
    mark_press_handled();
    call_script(str_submenu, str_editor_start_settings);
    show_intro_selector_at(169, -158);
}

void Frames::button_editor_start_customlevels_play_get() {
    if (menu_locked()) return;
    set_str(instances_Data_editor_3, 9, RuntimeString(current_menu()));
    set_cursor_row(0);
    mark_press_handled();
    call_script(str_changemenu, str_playlevels_getmenu);
    show_intro_selector_at(169, -158);
}

void Frames::button_editor_start_editor_start_getlist() {
    if (menu_locked()) return;
    set_input_cooldown();
    set_str(instances_Data_editor_3, 9, RuntimeString(current_menu()));
    set_num(instances_Data_editor_3, 3, 0);
    set_menu_cursor(0, 0);
    mark_press_handled();
    play_click();
    set_num(instances_Intro_selector, 0, 0);
    lock_menu(5);
    set_num(instances_Data_editor, 1, 0);
    call_script(str_submenu, str_playlevels_getlist);
    show_selector(true);
}

void Frames::button_editor_start_settings_return_1() {
    if (edition_is(str_n)) return;
    mark_press_handled();
    set_cursor_row(4);
    call_script(str_closemenu);
}

void Frames::button_editor_start_settings_return_2() {
    if (!edition_is(str_n) || menu_locked()) return;
    mark_press_handled();
    set_cursor_row(3);
    call_script(str_closemenu);
    lock_menu(5);
}

// Three passes of the loop: its first rewrites the default pad bindings of the editor.
void Frames::button_editor_start_settings_editor_settings_defaultpad() {
    if (menu_locked()) return;
    lock_menu(5);
    mark_press_handled();
    run_loop<Loop::defaultpad_editor>(3);
}

void Frames::button_editor_start_settings_editor_settings_advanced() {
    if (!menu_locked()) toggle_editor_option(instances_Data_editor_2, 17, str_editor_settings_advanced, str_special);
}

// The worlds locked or unlocked by the option "mod" follow it before the menu locks.
void Frames::button_editor_start_settings_editor_settings_mod() {
    if (menu_locked()) return;
    toggle_editor_option(instances_Data_editor_2, 18, str_editor_settings_mod, str_mode);
    run_loop<Loop::unlockworlds>(1);
}

void Frames::button_editor_start_settings_editor_settings_tips() {
    if (!menu_locked()) toggle_editor_option(instances_Data_editor_4, 10, str_editor_settings_tips, str_tips);
}

void Frames::button_editor_start_settings_editor_settings_slide() {
    if (!menu_locked()) toggle_editor_option(instances_Data_editor_4, 16, str_editor_settings_slide, str_slide);
}

void Frames::button_editor_start_settings_editor_settings_music() {
    if (!menu_locked()) toggle_editor_option(instances_Data_general_5, 12, str_editor_settings_music, str_musictype);
}

void Frames::button_editor_start_settings_editor_settings_help() {
    if (menu_locked()) return;
    mark_press_handled();
    set_cursor_row(0);
    lock_menu(5);
    call_script(str_submenu, str_editor_start_settings_help);
}

void Frames::button_editor_start_settings_help_editor_settings_hotkeys() {
    if (menu_locked()) return;
    set_num(instances_Data_editor_3, 3, 0);
    mark_press_handled();
    set_menu_cursor(0, 0);
    lock_menu(5);
    show_hotkeys(str_submenu);
}

void Frames::button_editor_start_settings_help_return() {
    if (menu_locked()) return;
    mark_press_handled();
    set_cursor_row(1);
    call_script(str_closemenu);
    lock_menu(5);
    select_next(str_editor_settings_help);
}

void Frames::button_editor_hotkeys_keyboard() { choose_hotkey_kind(str_keyboard); }
void Frames::button_editor_hotkeys_gamepad() { choose_hotkey_kind(str_gamepad); }

void Frames::button_editor_hotkeys_return() {
    if (menu_locked()) return;
    mark_press_handled();
    set_menu_cursor(0, 1);
    call_script(str_closemenu);
    lock_menu(5);
}

void Frames::button_editor_hotkeys_editor() { choose_hotkey_page(0); }
void Frames::button_editor_hotkeys_currobjlist() { choose_hotkey_page(1); }
void Frames::button_editor_hotkeys_levellist() { choose_hotkey_page(2); }
void Frames::button_editor_hotkeys_misc() { choose_hotkey_page(3); }

// The first tutorial is named "intro".
void Frames::button_editor_start_settings_help_editor_tutorial1() { start_tutorial(str_intro); }
void Frames::button_editor_start_settings_help_editor_tutorial2() { start_tutorial(str_tutorial2); }
void Frames::button_editor_start_settings_help_editor_tutorial3() { start_tutorial(str_tutorial3); }
void Frames::button_editor_start_settings_help_editor_tutorial4() { start_tutorial(str_tutorial4); }
void Frames::button_editor_start_settings_help_editor_tutorial5() { start_tutorial(str_tutorial5); }
void Frames::button_editor_start_settings_help_editor_tutorial6() { start_tutorial(str_tutorial6); }
void Frames::button_editor_start_settings_help_editor_tutorial7() { start_tutorial(str_tutorial7); }
void Frames::button_editor_start_settings_help_editor_tutorial8() { start_tutorial(str_tutorial8); }
void Frames::button_editor_start_settings_help_editor_tutorial9() { start_tutorial(str_tutorial9); }
void Frames::button_editor_start_settings_help_editor_tutorial10() { start_tutorial(str_tutorial10); }
