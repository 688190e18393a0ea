// The menus that open over the map view (the quick menu, the level settings menu and the pause
// menu) and Backspace back to the level list, asking first when the level has unsaved changes.
// While a menu is open the map's cursor and selection markers are hidden and the menu cursor is
// shown; closing gives the view back.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "platform/input.h"

using namespace editor_tools;

namespace {

bool on_map_view() { return menu_is(str_editor); }
// The controller's quick-menu command (number 21 of Data_controls_editor): it also closes the
// settings menu.
bool quick_menu_command() { return num(controls(), 21) == 1; }
// The controller's commands that open the settings and pause menus (numbers 16 and 17 of
// Data_controls_editor_3) act only while number 23 of Data_general_4 is 0.
bool pad_open_command(int k) {
    return num(frames.instances_Data_controls_editor_3, k) == 1 && num(frames.instances_Data_general_4, 23) == 0;
}

void show_list_marker(bool shown) { newest_set_visible(frames.instances_Editor_currobjlist_selector, shown); }

// A menu takes the screen: the background behind it, the map's cursor and markers away, the menu
// cursor shown.
void cover_map_view() {
    if (FrameObject* background = frames.instances_Pausemenu_background.newest) {
        background->set_visible(true);
        background->set_position(0, 0);
    }
    lock_menu(5);
    set_num(editor(), 0, 0);
    every_set_visible(frames.instances_Editor_selector, false);
    newest_set_visible(cursor(), false);
    show_selector(true);
}

// The menu has gone: the map's cursor and markers back, the menu cursor away, the press taken.
// The cursor acts again at once (numbers 6 and 21).
void give_back_map_view() {
    show_selector(false);
    every_set_visible(frames.instances_Editor_selector, true);
    newest_set_visible(frames.instances_Pausemenu_background, false);
    lock_menu(5);
    mark_press_handled();
    set_num(cursor(), 6, 1);
    set_num(cursor(), 21, 1);
    newest_set_visible(cursor(), true);
}

// Where a closed menu leaves the cursor's frame position while the map cursor catches up.
void park_cursor() { newest(cursor())->set_position(170, -146); }

// Backspace on the map view, with the level's unsaved-changes flag (number 15 of Data_editor_3)
// as given.
bool back_to_list_asked(double unsaved) {
    return frames.group_editor && is_key_pressed(SDLK_BACKSPACE) && !menu_locked() && !scripts_block_input() &&
           !press_handled() && num(editor3(), 15) == unsaved && on_map_view();
}

}  // namespace

// --- The quick menu: the controller's command opens it and closes it again

void Frames::editor_quickmenu_open() {
    if (!group_editor || !quick_menu_command() || menu_locked() || scripts_block_input() || !on_map_view()) return;
    call_script(str_submenu, str_editorquickmenu);
    cover_map_view();
    set_menu_cursor(0, 1);
}

// The cursor goes back to the tile it stood on when the menu opened (numbers 3 and 4).
void Frames::editor_quickmenu_close() {
    if (!group_editor || !quick_menu_command() || menu_locked() || scripts_block_input()) return;
    if (!menu_is(str_editorquickmenu)) return;
    call_script(str_closemenu);
    give_back_map_view();
    set_num(editor(), 0, 0);
    set_num(cursor(), 1, num(cursor(), 3));
    set_num(cursor(), 2, num(cursor(), 4));
    park_cursor();
}

// --- The level settings menu: its button, F1 or the controller; the quick-menu command closes it

void Frames::editor_settingsmenu_open() {
    if (!group_editor || !on_map_view()) return;
    bool ready = !scripts_block_input() && !menu_locked();
    bool asked = editor_button_clicked(str_settingsmenu) || (ready && is_key_pressed(SDLK_F1)) ||
                 (ready && pad_open_command(16));
    if (!asked) return;
    set_num(editor2(), 25, height);
    set_num(editor4(), 2, 0);
    set_menu_cursor(0, 0);
    call_script(str_submenu, str_editorsettingsmenu);
    cover_map_view();
    show_list_marker(false);
}

// The cursor goes to the tile under the mouse.
void Frames::editor_settingsmenu_close() {
    if (!group_editor || !quick_menu_command() || menu_locked() || scripts_block_input()) return;
    if (!menu_is(str_editorsettingsmenu)) return;
    call_script(str_closemenu);
    give_back_map_view();
    cursor_to_mouse_tile();
    park_cursor();
    show_list_marker(true);
}

// --- The pause menu: its button, Escape or the controller, whose command here needs no menu lock

void Frames::editor_pausemenu_open() {
    if (!group_editor || !on_map_view()) return;
    bool no_tutorial = !scripts_block_input();
    bool asked = editor_button_clicked(str_menu) || (no_tutorial && is_key_pressed(SDLK_ESCAPE) && !menu_locked()) ||
                 (no_tutorial && pad_open_command(17));
    if (!asked) return;
    set_menu_cursor(0, 0);
    call_script(str_submenu, str_editormenu);
    cover_map_view();
    show_list_marker(false);
}

// The cursor goes to the tile under the mouse and keeps its frame position.
void Frames::editor_pausemenu_close() {
    if (!group_editor || menu_locked() || scripts_block_input() || !menu_is(str_editormenu)) return;
    if (!is_key_pressed(SDLK_ESCAPE) && num(controls(), 20) != 1) return;
    mark_press_handled();
    call_script(str_closemenu);
    give_back_map_view();
    cursor_to_mouse_tile();
    show_list_marker(true);
}

// --- Backspace: back to the level list, or first the question when changes are unsaved

void Frames::editor_back_to_levellist() {
    if (!back_to_list_asked(0)) return;
    set_menu_cursor(0, 0);
    call_script(str_submenu, str_editor_return);
    run_loop<Loop::returntolevellist>(1);
    show_selector(true);
}

void Frames::editor_back_to_levellist_unsaved() {
    if (!back_to_list_asked(1)) return;
    set_menu_cursor(0, 0);
    call_script(str_submenu, str_editormenu);
    call_script(str_submenu, str_unsaved_confirm);
    lock_menu(5);
    show_selector(true);
}
