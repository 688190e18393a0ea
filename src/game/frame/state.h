#pragma once
// The game's shared state as the events name it: the data objects' variables that nearly every
// menu and editor event tests. Each reads the newest instance of its data object.
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/data_objects.h"
#include "objects/ini.h"
#include "online/platform_services.h"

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
// The resample switch that events pass to every scale and angle change (number 20 of
// Data_general_3, truncated).
inline bool resample_switch() { return to_int(num(frames.instances_Data_general_3, 20)) != 0; }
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
