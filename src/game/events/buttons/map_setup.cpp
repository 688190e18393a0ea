// The map set-up menu "mapsetup" of the level being edited: map or plain level, the map's unlock
// count, the level's custom parent (a level of the world's list, "<win>" or none), and the icons
// of the map's level markers through "iconselect"; and the level list "levelselect" as the set-up
// opens it (number 11 of Data_editor_2 is 1), with its pages and sort switches, which serve the
// add-level menu too.
#include <algorithm>

#include "game/events/buttons/menu_buttons.h"
#include "game/events/ingame/level_files.h"

namespace {

// The unlock counters: the Editor_number instances whose string 1 is "MapSetup"; most of the
// menu's buttons need at least one. Number 1 is the unlock count, 0 to 99.
bool select_unlock_counters() {
    return select_where(frames.instances_Editor_number, [](FrameObject* o) { return str_is(o, 1, str_MapSetup); });
}

void show_unlock_counters(bool shown) { show_selected(frames.instances_Editor_number, shown); }

void step_unlock_count(double step) {
    if (!select_unlock_counters()) return;
    for_selected(frames.instances_Editor_number,
                 [&](FrameObject* o, int32_t) { set_num(o, 1, std::clamp(num(o, 1) + step, 0.0, 99.0)); });
    mark_press_handled();
}

// The level type (number 17 of Data_editor): 0 a plain level, 1 a map.
void choose_level_type(double type) {
    set_num(frames.instances_Data_editor, 17, type);
    call_script(str_makeselection, script_table(str_islevel, str_ismap), type + 1);
    mark_press_handled();
}

// The custom parent (strings 0 and 1 of Data_editor_2: file name and display name) set without
// a level: the "changelevel" button shows its usual text again.
void choose_custom_parent(const RuntimeString& parent, double position) {
    if (!select_unlock_counters()) return;
    lock_menu(5);
    set_str(frames.instances_Data_editor_2, 0, parent);
    set_str(frames.instances_Data_editor_2, 1, empty_string);
    call_script(str_updatebuttontext_lang, str_changelevel, str_editor_map_selectlevel, current_menu());
    call_script(str_makeselection, script_table(str_reset, str_win), position);
    mark_press_handled();
    play_event_sound(str_good);
}

// The level list was opened from the map set-up.
bool opened_from_map_setup() { return num(frames.instances_Data_editor_2, 11) == 1; }

}  // namespace

void Frames::button_mapsetup_ismap() { choose_level_type(1); }
void Frames::button_mapsetup_islevel() { choose_level_type(0); }

void Frames::button_mapsetup_yminusminus() { step_unlock_count(-10); }
void Frames::button_mapsetup_yminus() { step_unlock_count(-1); }
void Frames::button_mapsetup_yplus() { step_unlock_count(1); }
void Frames::button_mapsetup_yplusplus() { step_unlock_count(10); }

void Frames::button_mapsetup_return() {
    if (menu_locked() || !select_unlock_counters()) return;
    for_selected(instances_Editor_number, [](FrameObject* o, int32_t) { o->destroy(); });
    set_menu_cursor(0, 12);
    call_script(str_closemenu);
    lock_menu(5);
    mark_press_handled();
}

// The icon preview waits off screen while the icons are chosen.
void Frames::button_mapsetup_seticons() {
    if (menu_locked() || !select_unlock_counters()) return;
    set_menu_cursor(0, 0);
    if (FrameObject* preview = create_instance(instances_Editor_levelnum, -7, -141, 0)) set_flag(preview, 1, true);
    show_unlock_counters(false);
    mark_press_handled();
    lock_menu(5);
    set_num(instances_Data_editor, 13, fixed_value(newest(instances_Editor_spritebutton)));
    call_script(str_submenu, str_iconselect);
}

// A sprite button chooses the icon of its slot (its number 1) from the sprite menu's first page.
void Frames::button_iconselect_any_icon() {
    if (menu_locked()) return;
    FrameObject* sprite_button = select_instance(instances_Editor_spritebutton, num(instances_Data_general_4, 11));
    if (!sprite_button || !select_unlock_counters()) return;
    show_unlock_counters(false);
    set_menu_cursor(0, 0);
    set_num(instances_Data_editor_3, 3, 0);
    set_num(instances_Data_editor_3, 16, 1);
    lock_menu(5);
    set_num(instances_Data_editor, 19, num(sprite_button, 1));
    call_script(str_submenu, str_spriteselect, script_table(int32_t(0), num(instances_Data_editor_3, 16)));
    run_loop<Loop::hideicons>(1);
    mark_press_handled();
}

void Frames::button_iconselect_return() {
    if (menu_locked() || !select_unlock_counters()) return;
    set_num(instances_Data_editor, 13, 0);
    set_menu_cursor(0, 3);
    show_unlock_counters(true);
    lock_menu(5);
    mark_press_handled();
    run_loop<Loop::removeicons>(1);
    call_script(str_closemenu);
}

void Frames::button_mapsetup_reset() { choose_custom_parent(empty_string, 1); }
void Frames::button_mapsetup_win() { choose_custom_parent(str_LT_win_GT, 2); }

void Frames::button_mapsetup_changelevel() {
    if (menu_locked() || !select_unlock_counters()) return;
    show_unlock_counters(false);
    set_num(instances_Data_editor_2, 11, 1);
    mark_press_handled();
    call_script(str_submenu, str_levelselect);
    lock_menu(5);
}

// The unlock counters stay hidden; only "iconselect" shows them again.
void Frames::button_levelselect_return_1() {
    if (menu_locked() || !opened_from_map_setup()) return;
    set_menu_cursor(0, 0);
    destroy_all(instances_Editor_thumbnail_level);
    mark_press_handled();
    lock_menu(5);
    call_script(str_closemenu);
}

// The highlighted level becomes the custom parent; "makeselection" gets position 3, which
// selects neither "reset" nor "win". The level's data file is read again (nothing when its name
// would leave the world's folder).
void Frames::button_levelselect_any_level_1() {
    if (!opened_from_map_setup()) return;
    FrameObject* button = highlighted_level_button();
    if (!button || menu_locked()) return;
    set_menu_cursor(0, 0);
    set_str(instances_Data_editor_2, 0, str(button, 0));
    set_str(instances_Data_editor_2, 1, str(button, 2));
    ini_load(instances_Ini_levels, world_file(str(instances_Data_editor, 3), str_DOT_ld));
    call_script(str_updatebuttontext, str_changelevel, str(instances_Data_editor_2, 1), str_mapsetup);
    call_script(str_closemenu);
    call_script(str_makeselection, script_table(str_reset, str_win), int32_t(3));
    destroy_all(instances_Editor_thumbnail_level);
    mark_press_handled();
    lock_menu(5);
    play_event_sound(str_good);
}

// Unlike the other lists' page buttons, these neither slide the menu nor set the cooldown.
void Frames::button_levelselect_scroll_left() {
    if (menu_locked()) return;
    set_num(instances_Data_editor_3, 3, bounded_page_after_press());
    call_script(str_changemenu, str_levelselect, num(instances_Data_editor_3, 3));
    lock_menu(5);
    mark_press_handled();
    select_next(selected_button());
}
void Frames::button_levelselect_scroll_left2() { button_levelselect_scroll_left(); }
void Frames::button_levelselect_scroll_right() { button_levelselect_scroll_left(); }
void Frames::button_levelselect_scroll_right2() { button_levelselect_scroll_left(); }

void Frames::button_levelselect_sort() {
    if (!menu_locked()) toggle_list_sort(str_levelselect, 20, str_sort);
}
void Frames::button_levelselect_sorttypes() {
    if (!menu_locked()) toggle_list_sort(str_levelselect, 21, str_sorttypes);
}
