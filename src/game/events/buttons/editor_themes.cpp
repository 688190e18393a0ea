// The editor's themes: the menu "themes" (save the level's settings as a theme, load one, delete
// one of the world's), the paged lists "themeload" and "themedelete" and their questions. A list
// entry is named "<file name>,<source>": source 0 a theme of the world's "Themes" folder, 1 a
// built-in theme. The "themes" buttons act whatever the menu lock and leave the press open.
#include "game/events/buttons/menu_buttons.h"
#include "game/events/ingame/level_files.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "platform/files.h"

namespace {

bool is_theme_entry() { return button_none_of({&str_return, &str_scroll_right, &str_scroll_left}); }

// The list's table for the scripts: {whether a new level is being themed, the page}.
void open_theme_list(const RuntimeString& how, const RuntimeString& menu, bool new_level) {
    call_script(how, menu, script_table(new_level, num(frames.instances_Data_editor_3, 3)));
}

// The chosen theme: its file name (string 0 of Data_vars) and source (number 1).
void read_theme_entry() {
    const RuntimeString& entry = selected_button();
    set_str(frames.instances_Data_vars, 0, comma_field(entry, 1));
    set_num(frames.instances_Data_vars, 1, string_to_number(comma_field(entry, 2)));
}

// The entry goes to the question; the parser keeps it until the elements are read.
void ask_about_theme(const RuntimeString& question) {
    if (StringParser* parser = comma_parser()) parser->set_source(selected_button());
    call_script(str_submenu, question);
    read_theme_entry();
    lock_menu(5);
}

void turn_theme_page(double step) {
    Frames& f = frames;
    add_num(f.instances_Data_editor_3, 3, step);
    set_input_cooldown();
    mark_press_handled();
    set_num(f.instances_Data_editor_2, 24, step < 0 ? -f.width : f.width);
    open_theme_list(str_changemenu, str_themeload, to_int(num(f.instances_Data_editor_4, 11)) != 0);
    lock_menu(5);
    set_num(f.instances_Data_editor_4, 2, 2);
    select_next(selected_button());
}

}  // namespace

void Frames::button_editormenu_theme() {
    if (menu_locked()) return;
    mark_press_handled();
    call_script(str_submenu, str_themes);
    lock_menu(5);
    set_cursor_row(0);
    set_num(instances_Data_editor_3, 12, 0);
}

void Frames::button_themes_savetheme() {
    show_selector(false);
    lock_menu(5);
    set_num(instances_Data_editor, 3, 8);
    if (auto* naming = static_cast<EditObject*>(instances_Editor_naming.newest))
        naming->set_text(str(instances_Data_editor_3, 0));
    run_loop<Loop::givename>(1);
}

void Frames::button_themes_loadtheme() {
    set_num(instances_Data_editor_4, 11, 0);
    show_selector(true);
    lock_menu(5);
    open_theme_list(str_submenu, str_themeload, false);
}

void Frames::button_themes_deletetheme() {
    show_selector(true);
    open_theme_list(str_submenu, str_themedelete, false);
    lock_menu(5);
}

void Frames::button_themes_return() {
    call_script(str_closemenu);
    select_next(str_theme);
}

void Frames::button_themedelete_return() {
    if (menu_locked()) return;
    call_script(str_closemenu);
    lock_menu(5);
    select_next(str_deletetheme);
}

void Frames::button_themedelete_any_theme() {
    if (is_theme_entry() && !menu_locked()) ask_about_theme(str_themedelete_confirm);
}

void Frames::button_themedelete_confirm_no() {
    if (menu_locked()) return;
    call_script(str_closemenu);
    lock_menu(5);
}

// Only a theme of the world goes; its name comes from the list the scripts made.
void Frames::button_themedelete_confirm_yes() {
    if (menu_locked() || num(instances_Data_vars, 1) != 0) return;
    RuntimeString theme = game_path(
        (str_DOT_SLASH_Data_BS_Worlds_BS + str(instances_Data_general, 1) + str_BS_Themes_BS + str(instances_Data_vars, 0)).view());
    if (!theme.empty()) delete_file(theme.view());
    call_script(str_closemenu);
    open_theme_list(str_changemenu, str_themedelete, false);
    play_variant_sound("burn", 6, true);
}

// The level's own data file again: the name entry loaded the theme that was not overwritten.
void Frames::button_themesave_confirm_no() {
    if (menu_locked()) return;
    ini_load(instances_Ini_levels, world_file(current_stem(), str_DOT_ld));  // a refused name: no file
    call_script(str_closemenu);
    lock_menu(5);
}

void Frames::button_themesave_confirm_yes() {
    if (menu_locked()) return;
    call_script(str_closemenu);
    lock_menu(5);
    const RuntimeString& file = str(instances_Data_vars, 1);
    uint32_t stem = file.size() > 4 ? file.size() - 4 : 0;
    set_str(instances_Data_editor, 4, string_substr(&file, 0, stem));
    run_loop<Loop::savetheme>(1);
    play_event_sound(str_confirm);
}

void Frames::button_themeload_return_1() {
    if (menu_locked() || num(instances_Data_editor_4, 11) != 0) return;
    set_num(instances_Data_editor_2, 24, -width);
    set_num(instances_Data_editor_4, 2, 0);
    set_num(instances_Data_editor_3, 12, 0);
    call_script(str_closemenu);
    lock_menu(5);
    mark_press_handled();
    select_next(str_loadtheme);
}

void Frames::button_themeload_return_2() {
    if (menu_locked() || num(instances_Data_editor_4, 11) != 1) return;
    set_num(instances_Data_editor_3, 12, 0);
    call_script(str_closemenu);
    lock_menu(5);
    mark_press_handled();
    show_selector(false);
}

void Frames::button_themeload_any_theme_1() {
    if (!is_theme_entry() || menu_locked() || num(instances_Data_editor_3, 12) != 0) return;
    ask_about_theme(str_themeload_confirm);
    mark_press_handled();
}

// Theming a new level: the theme loads at once and the list stays open.
void Frames::button_themeload_any_theme_2() {
    if (!is_theme_entry() || menu_locked() || num(instances_Data_editor_3, 12) != 1) return;
    read_theme_entry();
    run_loop<Loop::loadtheme_init>(1);
}

void Frames::button_themeload_confirm_no() {
    if (menu_locked()) return;
    call_script(str_closemenu);
    lock_menu(5);
    mark_press_handled();
    set_num(instances_Data_editor_3, 12, 0);
}

void Frames::button_themeload_confirm_yes() {
    if (menu_locked()) return;
    mark_press_handled();
    run_loop<Loop::loadtheme_init>(1);
    call_script(str_closemenu);
    play_event_sound(str_confirm);
}

void Frames::button_themeload_scroll_left() {
    if (!menu_locked()) turn_theme_page(-1);
}

void Frames::button_themeload_scroll_right() {
    if (!menu_locked()) turn_theme_page(1);
}
