// The editor's quick menu "editorquickmenu": save, close, and the ways into the editor menu and
// the editor settings menu. Saving only asks for it: the editor's save events count the delay
// (number 24 of Data_editor_3) down, save, and lift the press lock (number 18 of Data_general).
#include "game/events/buttons/menu_buttons.h"

namespace {

// Placing goes on at the cell the tile placer held (its numbers 3 and 4).
void resume_placing() {
    Frames& f = frames;
    set_num(f.instances_Editor_tileplacer, 1, num(f.instances_Editor_tileplacer, 3));
    set_num(f.instances_Editor_tileplacer, 2, num(f.instances_Editor_tileplacer, 4));
    set_num(f.instances_Editor_tileplacer, 6, 1);
    show_tile_placer();
}

}  // namespace

void Frames::button_editorquickmenu_save() {
    if (menu_locked()) return;
    call_script(str_closemenu);
    lock_menu(5);
    mark_press_handled();
    show_selector(false);
    set_num(instances_Data_editor_3, 24, 3);
    set_num(instances_Data_general, 18, 1);
    resume_placing();
}

void Frames::button_editorquickmenu_closemenu() {
    if (menu_locked()) return;
    call_script(str_closemenu);
    show_selector(false);
    every_set_visible(instances_Editor_selector, true);
    show_newest(instances_Pausemenu_background, false);
    lock_menu(5);
    set_num(instances_Data_editor, 0, 0);
    mark_press_handled();
    resume_placing();
}

void Frames::button_editorquickmenu_editormenu() {
    if (menu_locked()) return;
    lock_menu(5);
    mark_press_handled();
    call_script(str_changemenu, str_editormenu);
    set_cursor_row(0);
}

// The settings menu slides in from below.
void Frames::button_editorquickmenu_editorsettingsmenu() {
    if (menu_locked()) return;
    set_num(instances_Data_editor_2, 25, height);
    set_num(instances_Data_editor_4, 2, 0);
    lock_menu(5);
    mark_press_handled();
    call_script(str_changemenu, str_editorsettingsmenu);
    set_cursor_row(0);
}
