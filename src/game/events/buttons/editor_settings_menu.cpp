// The editor's settings menu "editorsettingsmenu" (the level's name, author and subtitle, its
// music, particles and palette, three display switches, the ways into the level-size and map
// set-up menus) and its three paged pickers "musicload", "particlesload" and "paletteload".
// Every change of a level property sets the unsaved-changes flag (number 15 of Data_editor_3).
// A picker entry is named by the scripts after a file of its folder: music "<file>,<source>"
// (source 1: the world's own music folder), a particle set by its bare name, a palette
// "<file>,<root>".
#include "game/events/buttons/menu_buttons.h"
#include "objects/data_objects.h"

namespace {

void note_level_changed() { set_num(frames.instances_Data_editor_3, 15, 1); }

double picker_page() { return num(frames.instances_Data_editor_3, 3); }

// A text of the level asked for anew: the name entry of that kind, starting at the text.
void ask_level_text(const RuntimeString& text, double kind) {
    note_level_changed();
    mark_press_handled();
    show_selector(false);
    set_num(frames.instances_Data_editor, 3, kind);
    lock_menu(5);
    start_name_entry(text);
}

// A picker or menu opened over the settings menu, the cursor on its first button.
template <class... Page>
void open_over_settings(const RuntimeString& menu, const Page&... page) {
    mark_press_handled();
    call_script(str_submenu, menu, page...);
    lock_menu(5);
    set_menu_cursor(0, 0);
}

// A level switch of Data_general_5 turned over; "makeselection" shows it on (position 2) or, at
// position 1 (the empty name), shows none.
void flip_switch(int k, const RuntimeString& name) {
    lock_menu(5);
    set_num(frames.instances_Data_general_5, k, 1 - num(frames.instances_Data_general_5, k));
    mark_press_handled();
    call_script(str_makeselection, script_table(empty_string, name), num(frames.instances_Data_general_5, k) + 1);
}

void turn_picker_page(const RuntimeString& menu) {
    set_input_cooldown();
    turn_list_page(menu);
}

// The pickers go back to the settings menu, the cursor on the picker's own row.
void back_to_settings(double row) {
    mark_press_handled();
    set_menu_cursor(0, row);
    call_script(str_closemenu);
}

void choose_particles(const RuntimeString& name) {
    note_level_changed();
    mark_press_handled();
    set_str(frames.instances_Data_editor_2, 7, name);
    call_script(str_closemenu);
    call_script(str_changemenu, str_editorsettingsmenu);
    frames.run_loop<Loop::spawnparticles>(1);
}

}  // namespace

// Editing goes on at the cell under the pointer.
void Frames::button_editorsettingsmenu_closemenu() {
    if (menu_locked()) return;
    call_script(str_closemenu);
    show_newest(instances_Pausemenu_background, false);
    lock_menu(5);
    every_set_visible(instances_Editor_selector, true);
    place_tile_placer_at_mouse();
    show_tile_placer();
    show_selector(false);
    mark_press_handled();
    show_newest(instances_Editor_currobjlist_selector, true);
}

void Frames::button_editorsettingsmenu_rename() {
    if (!menu_locked()) ask_level_text(str(instances_Data_general, 3), 2);
}
void Frames::button_editorsettingsmenu_author() {
    if (!menu_locked()) ask_level_text(str(instances_Data_editor_2, 4), 9);
}
void Frames::button_editorsettingsmenu_subtitle() {
    if (!menu_locked()) ask_level_text(str(instances_Data_editor_2, 5), 16);
}

void Frames::button_editorsettingsmenu_music() {
    if (!menu_locked()) open_over_settings(str_musicload, picker_page());
}
void Frames::button_editorsettingsmenu_particles() {
    if (!menu_locked()) open_over_settings(str_particlesload);
}
void Frames::button_editorsettingsmenu_palette() {
    if (!menu_locked()) open_over_settings(str_paletteload, picker_page());
}
void Frames::button_editorsettingsmenu_levelsize() {
    if (!menu_locked()) open_over_settings(str_levelsize);
}

void Frames::button_editorsettingsmenu_disableparticles() {
    if (!menu_locked()) flip_switch(5, str_disableparticles);
}
void Frames::button_editorsettingsmenu_disableruleeffect() {
    if (!menu_locked()) flip_switch(6, str_disableruleeffect);
}
void Frames::button_editorsettingsmenu_disableshake() {
    if (!menu_locked()) flip_switch(7, str_disableshake);
}

// Acts while the menu lock still runs.
void Frames::button_editorsettingsmenu_mapsetup() {
    mark_press_handled();
    set_menu_cursor(0, 0);
    call_script(str_submenu, str_mapsetup);
    lock_menu(5);
}

void Frames::button_musicload_return() {
    if (!menu_locked()) back_to_settings(4);
}

// The music's name is its file name without the four-character extension.
void Frames::button_musicload_any_music() {
    if (menu_locked() || !button_none_of({&str_return, &str_scroll_right, &str_scroll_left})) return;
    set_menu_cursor(0, 4);
    mark_press_handled();
    RuntimeString file = comma_field(selected_button(), 1);
    note_level_changed();
    uint32_t stem = file.size() > 4 ? file.size() - 4 : 0;
    set_str(instances_Data_editor_2, 6, string_substr(&file, 0, stem));
    set_num(instances_Data_colours, 3, string_to_number(comma_field(selected_button(), 2)));
    run_loop<Loop::setmusicpath>(1);
    call_script(str_closemenu);
    call_script(str_changemenu, str_editorsettingsmenu);
}

void Frames::button_musicload_scroll_left() {
    if (!menu_locked()) turn_picker_page(str_musicload);
}
void Frames::button_musicload_scroll_right() { button_musicload_scroll_left(); }

void Frames::button_particlesload_return() {
    if (!menu_locked()) back_to_settings(5);
}

void Frames::button_particlesload_none() {
    if (!menu_locked()) choose_particles(empty_string);
}

void Frames::button_particlesload_any_particle_set() {
    if (menu_locked() || !button_none_of({&str_return, &str_none, &str_scroll_right, &str_scroll_left})) return;
    choose_particles(selected_button());
}

void Frames::button_particlesload_scroll_left() {
    if (!menu_locked()) turn_picker_page(str_particlesload);
}
void Frames::button_particlesload_scroll_right() { button_particlesload_scroll_left(); }

void Frames::button_paletteload_return() {
    if (menu_locked()) return;
    destroy_all(instances_Editor_colourselector);
    back_to_settings(6);
    call_script(str_changemenu, str_editorsettingsmenu);
}

// The picker stays open, so that several palettes can be tried.
void Frames::button_paletteload_any_palette() {
    if (menu_locked() || !button_none_of({&str_return, &str_scroll_right, &str_scroll_left})) return;
    mark_press_handled();
    note_level_changed();
    if (StringParser* parser = comma_parser()) parser->set_source(selected_button());
    run_loop<Loop::changepalette>(1);
}

void Frames::button_paletteload_scroll_left() {
    if (!menu_locked()) turn_picker_page(str_paletteload);
}
void Frames::button_paletteload_scroll_right() { button_paletteload_scroll_left(); }
