#pragma once
// The game's shared state as the events name it: the data objects' variables that nearly every
// menu and editor event tests. Each reads the newest instance of its data object.
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/data_objects.h"
#include "objects/ini.h"
#include "platform/platform_services.h"

// The game window has the input focus (the window-control object; false without one).
bool window_focused();
// The saved window scale has been read: once per run, in the first update that has the settings object.
extern bool window_scale_loaded;

// The current menu (string 2 of Data_editor), set by the menu scripts.
inline const RuntimeString& current_menu() { return str(frames.instances_Data_editor, 2); }
inline bool menu_is(const RuntimeString& name) { return string_equals(&current_menu(), &name); }
// The menu button at the cursor, then the pressed one (string 2 of Data_editor_2).
inline const RuntimeString& selected_button() { return str(frames.instances_Data_editor_2, 2); }
inline bool button_is(const RuntimeString& name) { return string_equals(&selected_button(), &name); }
// The edition word (string 5 of Data_general): "release", "m", "n", "debug" ...
inline bool edition_is(const RuntimeString& word) { return string_equals(&str(frames.instances_Data_general, 5), &word); }
// The level view (number 16 of Data_sprite is 1).
inline bool in_level_view() { return num(frames.instances_Data_sprite, 16) == 1; }
// The screen cell size in pixels: the tile size (number 9 of Data_general) times the zoom (number
// 2 of Data_sprite).
inline double cell_size() { return num(frames.instances_Data_general, 9) * num(frames.instances_Data_sprite, 2); }
// The resample flag passed to every angle and scale change (number 20 of Data_general_3).
inline bool resample_flag() { return to_int(num(frames.instances_Data_general_3, 20)) != 0; }
// The developer setting "debug" of the group "settings" in the settings file (0 when missing).
inline int32_t debug_setting() { return ini_value(frames.instances_Ini_settings, str_settings, str_debug); }
// Cell (column, row) of the controls array (the object "Array"): column 0 keyboard key codes and
// column 1 gamepad control ids as numbers, columns 2 and 3 gamepad control names of the editor and
// of the object lists. Empty without the array.
inline const RuntimeString& control_cell(int32_t column, int32_t row) {
    FrameObject* array = frames.instances_Array.newest;
    return array ? static_cast<ArrayObject*>(array)->get(column, row, -1) : empty_string;
}
// The save record of the current world (group: string 1 of Data_general) in Ini_save: a level's
// or a path's state by its key, 0 when missing.
inline INI* save_record() { return static_cast<INI*>(frames.instances_Ini_save.newest); }
inline int32_t world_save_value(const RuntimeString& key) {
    INI* save = save_record();
    return save ? save->get_value(str(frames.instances_Data_general, 1), key, 0) : 0;
}
inline void set_world_save_value(const RuntimeString& key, int32_t value) {
    if (INI* save = save_record()) save->set_value(str(frames.instances_Data_general, 1), key, value);
}
// Writes the lines of Logging_new to "./Logs\" + the log name (string 0 of Data_log) + ".txt",
// making the folder when it is missing. A log that cannot be written is reported once per run and
// the game goes on.
void save_play_log();
// Logging is on (number 2 of Data_log) and no replay runs (number 1).
inline bool logging_now() { return num(frames.instances_Data_log, 2) == 1 && num(frames.instances_Data_log, 1) == 0; }
// The program's title. The game was also built as other editions with titles of their own; the
// events that test for those never act in this one.
inline bool title_is(const RuntimeString& title) { return string_equals(&str_Quillow, &title); }
// The current world's folder name (string 1 of Data_general).
inline const RuntimeString& world_name() { return str(frames.instances_Data_general, 1); }
// The menu cursor and selector (Intro_selector) shown or hidden.
inline void show_selector(bool shown) {
    if (FrameObject* selector = frames.instances_Intro_selector.newest) selector->set_visible(shown);
}
// The dimming backdrop behind menus (Pausemenu_background) shown over the whole frame.
inline void show_backdrop() {
    if (FrameObject* backdrop = frames.instances_Pausemenu_background.newest) {
        backdrop->set_visible(true);
        backdrop->set_position(0, 0);
    }
}
// Starts the screen transition: the action code (number 19 of Data_general) and the running mark
// (number 18), then one pass of the loop "transition".
inline void start_transition(int32_t action) {
    set_num(frames.instances_Data_general, 19, action);
    set_num(frames.instances_Data_general, 18, 1);
    frames.run_loop<Loop::transition>(1);
}
// The covered moment of a transition with this action code (numbers 17 and 19 of Data_general).
inline bool transition_covered(int32_t action) {
    return num(frames.instances_Data_general, 19) == action && num(frames.instances_Data_general, 17) == 1;
}
// The transition over: its running mark, covered moment and number 20 of Data_general at 0.
inline void end_transition() {
    for (int k : {18, 17, 20}) set_num(frames.instances_Data_general, k, 0);
}
// Unlocks an achievement when reached, except in the small-screen edition ("m") and where the
// platform offers no achievements.
inline void set_achievement_when(bool reached, const RuntimeString& name) {
    if (!reached || edition_is(str_m)) return;
    PlatformServices& services = get_platform_services();
    if (services.has_achievements()) services.set_achievement(name);
}
// A big text in the middle of the frame, `drop` pixels low, tinted with a palette colour.
inline void place_mid_frame(FrameObject* text, int32_t drop, PaletteCell colour) {
    if (!text) return;
    text->set_x(frames.width / 2);
    text->set_y(frames.height / 2 + drop);
    text->set_colour(palette_colour(colour));
}

// --- The data objects most events read, and their numbers that many of them test

inline InstanceList& general() { return frames.instances_Data_general; }
inline double general(int k) { return num(frames.instances_Data_general, k); }
inline InstanceList& general_2() { return frames.instances_Data_general_2; }
inline InstanceList& sprite_data() { return frames.instances_Data_sprite; }
inline InstanceList& ending() { return frames.instances_Data_ending; }
// The bindings' values for this tick (numbers of Data_controls).
inline double control(int k) { return num(frames.instances_Data_controls, k); }
// The game mode (number 2 of Data_general): 0 in play, 2 credits, 4 title menu, 5 editor, 6
// thank-you.
inline double game_mode() { return general(2); }
inline bool playing() { return game_mode() == 0; }
// The tile size in pixels (number 9 of Data_general), and the room's width and height in cells
// (numbers 10 and 12).
inline double tile_size() { return general(9); }
inline double room_w() { return general(10); }
inline double room_h() { return general(12); }
// The map's top-left corner (the newest Game_topleft).
inline FrameObject* topleft() { return newest(frames.instances_Game_topleft); }
// The input mode (number 2 of Data_controls_editor): 1 mouse and keyboard, 0 the pad's cursor.
inline double input_mode() { return num(frames.instances_Data_controls_editor, 2); }
// The menus are driven by keys or the pad (number 5 of Data_general_2).
inline bool navigation_on() { return num(frames.instances_Data_general_2, 5) == 1; }
// A menu of the editor's group is in front.
inline bool in_editor_menu(const RuntimeString& name) { return frames.group_editor && menu_is(name); }
// A screen transition's blob is on screen.
inline bool transition_on_screen() { return exists(frames.instances_Transition_blob); }
// A number of the save file held (Ini_save) in any group, 0 when missing.
inline int32_t saved_int(const RuntimeString& group, const RuntimeString& key) {
    return ini_value(frames.instances_Ini_save, group, key);
}
// The list object of a list's newest instance (null without one); the debug list.
inline ListObject* list_object(const InstanceList& list) { return static_cast<ListObject*>(list.newest); }
inline ListObject* debug_list() { return list_object(frames.instances_Debug_list); }
// A custom text (Hud_customtext) other than those marked "main" (string 1).
inline bool not_main_text(FrameObject* o) { return !string_equals(&str(o, 1), &str_main); }

// --- Menu presses: the moves of the menu-button events once they act

// The press handled (number 7 of Data_editor_2): the later events of the pass leave it.
inline bool press_handled() { return num(frames.instances_Data_editor_2, 7) != 0; }
inline void mark_press_handled() { set_num(frames.instances_Data_editor_2, 7, 1); }
// The menu lock in ticks (number 7 of Data_editor): events that carry its test act only at 0.
inline bool menu_locked() { return num(frames.instances_Data_editor, 7) != 0; }
inline void lock_menu(double ticks) { set_num(frames.instances_Data_editor, 7, ticks); }
// The input cooldown (number 14 of Data_general) before the next press is taken.
inline void set_input_cooldown() { set_num(frames.instances_Data_general, 14, 5); }
// The back control pressed (number 5 of Data_controls).
inline bool back_pressed() { return control(5) == 1; }
// The menu cursor (column, row: numbers 1 and 2 of Data_editor_2) for the next menu, and the
// button the menu scripts put it on (string 8 of Data_editor_4).
inline void set_menu_cursor(double column, double row) {
    set_num(frames.instances_Data_editor_2, 1, column);
    set_num(frames.instances_Data_editor_2, 2, row);
}
inline void set_cursor_row(double row) { set_num(frames.instances_Data_editor_2, 2, row); }
inline void select_next(const RuntimeString& button) { set_str(frames.instances_Data_editor_4, 8, button); }
inline void play_click() { play_variant_sound("click_", 5); }
// Leaves a sub-menu: the cooldown, the scripts' "closemenu", the cursor on column 0 of the row,
// the press handled, and the click.
inline void leave_submenu(double cursor_row) {
    set_input_cooldown();
    call_script(str_closemenu);
    set_menu_cursor(0, cursor_row);
    mark_press_handled();
    play_click();
}
// The intro still plays (an Intro_gamejam exists): most title buttons wait for it.
inline bool intro_running() { return exists(frames.instances_Intro_gamejam); }
// Points the save INI object at a file of the save folder ("\ke.ki", "\0ke.ki", ...).
void open_save_file(const RuntimeString& name);
// The file name of the current slot's save file: "\" + slot (number 22 of Data_general_2) + "ke.ki".
RuntimeString slot_save_file_name();
// The instance of the list that a fixed value names, selected alone; null when it is none of them.
FrameObject* select_instance(InstanceList& list, double fixed);
// The comma parser (String_Parser_comma) takes the text; its element k, counted from 1 (empty
// when missing).
const RuntimeString& comma_field(const RuntimeString& text, int32_t k);
// Into play from the menus or the editor (the loop "playlevel" in two halves): the pause
// background hidden, the in-game group on and the editor's off, game mode 0, the editor's set mode
// (numbers 0 and 1 of Data_editor) cleared; then the level named in Data_general cleared and
// started, the in-game menu, the selectors reset, the input cooldown and the colours.
void enter_play_mode();
void start_played_level();
// Continues the saved game of a continue box: its world (string 0) and slot (number 1).
void continue_saved_game(FrameObject* box);
// A key typed in a list menu goes to the scripts' search ("editor_testforsearch") with its name
// and code, keys without text ("Delete") included, and "testforsearch" applies the answer (number
// 12 of Data_vars): only in that menu, with no tutorial running and the menu lock off.
void search_by_typed_key(const RuntimeString& menu);
// Removes a row of the current-object list (its record in string 0: element 2 the object's name,
// element 3 its number) through the scripts: the list is rebuilt, the removal check empties the
// hand when it held that object, the undo step and the map selection go, and it burns.
void remove_current_object_row(FrameObject* row);
// The object lists' thumbnails and previews put away at (x, y) while an entry or the tag filter is
// over them.
void hide_previews(int32_t x, int32_t y);
// The tag filter opened over the object lists, remembering which list it came from (number 11 of
// Data_editor_2: 0 the object list, 1 the current-object list).
void open_tag_filter(double from);
