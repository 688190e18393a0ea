/*
 * Gathers the button steps that several menus share, as free functions working on the global
 * `frames` state. The paged lists keep their current page in number 3 of Data_editor_3 and their
 * last page in number 17, so every page, slide and sort step reads and writes those same fields
 * before `changemenu` redraws the list at that page. Most handlers end the same way:
 * `mark_press_handled` and `lock_menu(5)`, with `select_next(selected_button())` keeping the
 * cursor on the button that was pressed.
 */
#include "game/events/buttons/menu_buttons.h"

#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "objects/display_objects.h"

bool button_none_of(std::initializer_list<const RuntimeString*> names) {
    return std::none_of(names.begin(), names.end(), [](const RuntimeString* name) { return button_is(*name); });
}

// Any button other than the three named ones falls through to the "scroll_right2" case. For
// example, at page 15 with a last page of 17 it returns min(17, 20) = 17. "scroll_left" can return
// -1 from page 0.
double page_after_press() {
    double page = num(frames.instances_Data_editor_3, 3);
    if (button_is(str_scroll_left)) return page - 1;
    if (button_is(str_scroll_left2)) return std::max(0.0, page - 5);
    if (button_is(str_scroll_right)) return page + 1;
    return std::min(num(frames.instances_Data_editor_3, 17), page + 5);
}

void slide_from_page_button() {
    bool left = button_is(str_scroll_left) || button_is(str_scroll_left2);
    set_num(frames.instances_Data_editor_2, 24, left ? -frames.width : frames.width);
    set_num(frames.instances_Data_editor_4, 2, 2);
}

// The page must be stored before `changemenu`, because `changemenu` is passed number 3 read back
// from Data_editor_3.
void turn_list_page(const RuntimeString& menu) {
    mark_press_handled();
    set_num(frames.instances_Data_editor_3, 3, page_after_press());
    slide_from_page_button();
    lock_menu(5);
    call_script(str_changemenu, menu, num(frames.instances_Data_editor_3, 3));
    select_next(selected_button());
}

// Position is the mode plus 1: mode 0 selects the empty entry (1), mode 1 selects "remove" (2).
void show_remove_mode() { call_script(str_makeselection, script_table(empty_string, str_remove), remove_mode() + 1); }

void slide_menu(double offset, double kind) {
    set_num(frames.instances_Data_editor_2, 24, offset);
    set_num(frames.instances_Data_editor_2, 25, 0);
    set_num(frames.instances_Data_editor_4, 2, kind);
}

void show_newest(InstanceList& list, bool shown) {
    if (FrameObject* o = list.newest) o->set_visible(shown);
}

int32_t main_world_save_value(const RuntimeString& key) {
    return ini_value(frames.instances_Ini_save, str(frames.instances_Data_general, 8), key, 0);
}

void set_main_world_save_value(const RuntimeString& key, int32_t value) {
    ini_set_value(frames.instances_Ini_save, str(frames.instances_Data_general, 8), key, value);
}

void start_play_transition(double action) {
    set_num(frames.instances_Data_general, 19, action);
    set_num(frames.instances_Data_general, 18, 1);
    set_input_cooldown();
    set_num(frames.instances_Data_general_3, 19, 1);
    play_event_sound(str_confirm);
    frames.run_loop<Loop::transition>(1);
}

// `1 - mode` swaps 0 and 1. Any other value lands elsewhere, for example 2 becomes -1.
void toggle_remove_mode() {
    set_input_cooldown();
    mark_press_handled();
    lock_menu(5);
    set_remove_mode(1 - remove_mode());
    show_remove_mode();
}

// A pack name that `world_name_allowed` rejects returns before the press is marked handled. An
// accepted name is stored in both string 1 of Data_general and string 2 of Data_editor_3.
void ask_to_erase_pack() {
    RuntimeString pack = comma_field(selected_button(), 2);
    if (!world_name_allowed(pack)) return;
    set_str(frames.instances_Data_general, 1, pack);
    set_str(frames.instances_Data_editor_3, 2, pack);
    mark_press_handled();
    call_script(str_submenu, str_playlevels_pack_deleteconfirm);
    lock_menu(5);
    set_menu_cursor(0, 1);
}

// Remove mode is reset before `show_remove_mode`, so the list opens with "remove" unselected. Slot
// 0 (number 22 of Data_general_2) puts the cursor on button "1".
void open_slot_choice() {
    set_remove_mode(0);
    set_input_cooldown();
    mark_press_handled();
    lock_menu(5);
    set_menu_cursor(0, 0);
    show_remove_mode();
    call_script(str_submenu, str_slots_playlevels);
    select_next(string_from_number(num(frames.instances_Data_general_2, 22) + 1));
}

// The placement uses `floor` rather than truncation, so a mouse left of or above Game_topleft
// gives a negative cell. With a tile size of 16 and an offset of -1, the column is -1; with an
// offset of 64, the column is 4.
void place_tile_placer_at_mouse() {
    double t = num(frames.instances_Data_general, 9);
    FrameObject* corner = newest(frames.instances_Game_topleft);
    double column = t == 0 ? 0 : std::floor((get_mouse_frame_x(&frames) - position_x(corner)) / t);
    double row = t == 0 ? 0 : std::floor((get_mouse_frame_y(&frames) - position_y(corner)) / t);
    set_num(frames.instances_Editor_tileplacer, 1, column);
    set_num(frames.instances_Editor_tileplacer, 2, row);
    set_num(frames.instances_Editor_tileplacer, 6, 1);
}

// The first empty name from `world_level_file` ends the loop, so the extensions after it are not
// tried.
void delete_level_files(const RuntimeString& world, const RuntimeString& stem) {
    for (const RuntimeString* extension : {&str_DOT_l, &str_DOT_ld, &str_DOT_png}) {
        RuntimeString file = world_level_file(world, stem, *extension);
        if (file.empty()) return;
        delete_file(file.view());
    }
}

FrameObject* highlighted_level_button() {
    FrameObject* button = select_instance(frames.instances_Editor_levelbutton, num(frames.instances_Editor_tileplacer, 5));
    return button && object_from_fixed(num(frames.instances_Data_general_4, 11)) == button ? button : nullptr;
}

// Unlike `page_after_press`, "scroll_right" is also held at 0 or above, so a page of -3 becomes 0.
double bounded_page_after_press() {
    double page = num(frames.instances_Data_editor_3, 3);
    if (button_is(str_scroll_left)) return std::max(page - 1, 0.0);
    if (button_is(str_scroll_left2)) return std::max(page - 5, 0.0);
    if (button_is(str_scroll_right)) return std::max(page + 1, 0.0);
    return std::min(page + 5, num(frames.instances_Data_editor_3, 17));
}

// The switch is stored with `to_int`, so a 0 or 1 switch is saved as 0 or 1.
void toggle_list_sort(const RuntimeString& menu, int k, const RuntimeString& key) {
    Frames& f = frames;
    lock_menu(5);
    set_num(f.instances_Data_editor_2, k, 1 - num(f.instances_Data_editor_2, k));
    call_script(str_changemenu, menu, num(f.instances_Data_editor_3, 3));
    ini_set_value(f.instances_Ini_settings, str_editor, key, to_int(num(f.instances_Data_editor_2, k)));
    mark_press_handled();
}

void park_hidden(InstanceList& list, int32_t x, int32_t y) {
    if (FrameObject* o = list.newest) {
        o->set_visible(false);
        o->set_position(x, y);
    }
}

void park_palette_pickers(int32_t x, int32_t y) {
    park_hidden(frames.instances_Editor_palettepicker, x, y);
    park_hidden(frames.instances_Editor_palettepicker_2, x, y);
}

// The text is set before the "givename" loop runs. With no Editor_naming instance, the loop still
// runs.
void start_name_entry(const RuntimeString& text) {
    if (auto* naming = static_cast<EditObject*>(frames.instances_Editor_naming.newest)) naming->set_text(text);
    frames.run_loop<Loop::givename>(1);
}

void show_tile_placer() {
    if (FrameObject* placer = frames.instances_Editor_tileplacer.newest) {
        placer->set_visible(true);
        placer->set_position(170, -146);
    }
    set_num(frames.instances_Editor_tileplacer, 21, 1);
}

// The objects are built again with an empty search before the menu is redrawn, so the redrawn menu
// shows the list without the search.
void clear_object_search(const RuntimeString& update_menu) {
    lock_menu(5);
    call_script(str_editor_objects_build, empty_string, nullptr);
    call_script(str_changemenu, update_menu);
    mark_press_handled();
}
