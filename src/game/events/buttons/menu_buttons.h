#pragma once
// What several menus' button events share: the page buttons of the paged lists, the entries of
// a list (any button but the menu's fixed ones), the remove mode of the lists, and showing or
// hiding a menu object.
#include <initializer_list>

#include "game/frame/state.h"

// The menu selector back on its first row (number 0 of Intro_selector).
inline void reset_selector_row() { set_num(frames.instances_Intro_selector, 0, 0); }
// The pressed button is none of these names.
bool button_none_of(std::initializer_list<const RuntimeString*> names);
// The page a page button leads to from the current one (number 3 of Data_editor_3):
// "scroll_left" and "scroll_right" step by one without a bound, "scroll_left2" and
// "scroll_right2" by five, within 0 and the last page (number 17).
double page_after_press();
// The menu slides in from the side of the page button: number 24 of Data_editor_2 := minus or
// plus the frame width, slide kind 2 (number 2 of Data_editor_4).
void slide_from_page_button();
// A page button of a paged list: the new page, the slide, the lock, the menu shown again at the
// page, and the cursor kept on the page button.
void turn_list_page(const RuntimeString& menu);
// The remove mode of the lists (number 1 of Data_editor): the "remove" button shows as selected
// while it is 1.
inline double remove_mode() { return num(frames.instances_Data_editor, 1); }
inline void set_remove_mode(double mode) { set_num(frames.instances_Data_editor, 1, mode); }
void show_remove_mode();
// A menu's slide from the side: number 24 of Data_editor_2 := the offset, number 25 := 0, and
// the slide kind (number 2 of Data_editor_4).
void slide_menu(double offset, double kind);
// The newest instance of the list shown or hidden.
void show_newest(InstanceList& list, bool shown);
// The settings of the main world's group (string 8 of Data_general) in the save file held.
int32_t main_world_save_value(const RuntimeString& key);
void set_main_world_save_value(const RuntimeString& key, int32_t value);
// A button that opens a submenu of the settings or controls menu (not during a transition).
void open_submenu(const RuntimeString& menu);
// Play starts through the screen transition: its action code (number 19 of Data_general), the
// running mark (number 18), the cooldown, number 19 of Data_general_3, "confirm", the loop.
void start_play_transition(double action);
// The remove mode switched by the lists' "remove" button.
void toggle_remove_mode();
// Remove mode on a world's button: the world (field 2 of its name) is the one to erase, and its
// confirmation opens.
void ask_to_erase_pack();
// The slot choice over a menu, the cursor on the current slot's button (named from 1).
void open_slot_choice();
// Editing resumes at the cell under the mouse: the tile placer (numbers 1 and 2 of
// Editor_tileplacer) on the cell counted from Game_topleft with the tile size (number 9 of
// Data_general; cell 0 at a size of 0), and its number 6 := 1.
void place_tile_placer_at_mouse();
// The level's three files (".l", ".ld", ".png") of the world deleted, missing ones skipped;
// nothing deleted when the names would leave the game's folder.
void delete_level_files(const RuntimeString& world, const RuntimeString& stem);
// The level button that both the tile placer (number 5) and the press (number 11 of
// Data_general_4) name, selected alone; null when they name different buttons or none.
FrameObject* highlighted_level_button();
// A sort switch of the level lists (number k of Data_editor_2) flipped, the list shown again at
// its page, and the switch kept in the settings file under group "editor".
void toggle_list_sort(const RuntimeString& menu, int k, const RuntimeString& key);
// The newest instance of the list hidden and parked at (x, y); nothing when it has none. The
// palette pickers: both of them.
void park_hidden(InstanceList& list, int32_t x, int32_t y);
void park_palette_pickers(int32_t x, int32_t y);
// The page a page button leads to in the lists held at 0 on the left: "scroll_left" and
// "scroll_left2" stop at 0, "scroll_right" steps by one, "scroll_right2" by five up to the last
// page (number 17 of Data_editor_3).
double bounded_page_after_press();
// The name entry with the box (Editor_naming) starting at the text: one pass of "givename".
void start_name_entry(const RuntimeString& text);
// The tile placer shown at its resting place, placing again (number 21 := 1).
void show_tile_placer();
// The object lists' search cleared: the lists built anew without it and the menu shown again
// through its update menu.
void clear_object_search(const RuntimeString& update_menu);
