#pragma once
// The game's shared state as the events name it: the data objects' variables that nearly every
// menu and editor event tests. Each reads the newest instance of its data object.
#include "game/frame/frames.h"
#include "objects/active.h"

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
// A palette colour: the pixel (x, y) of the level's palette picture, the newest Data_colours'
// current image, as R | G << 8 | B << 16 (0 outside the picture).
inline uint32_t palette_colour(int32_t x, int32_t y) {
    return static_cast<Active*>(newest(frames.instances_Data_colours))->get_pixel(x, y);
}
