// Opening a save slot from the title: "checksaveslot" (after a slot was chosen: a game begun in
// the main world opens at once, else the intro question), "opensaveslot" (the level tree
// repaired, the main world current, the transition into the game) and "savelastslot" (the slot
// chosen last kept in the general save file, then the slot's file opened).
#include "game/events/buttons/menu_buttons.h"

namespace {

bool main_world_current() {
    return string_equals(&str(frames.instances_Data_general, 1), &str(frames.instances_Data_general, 8));
}

}  // namespace

void Frames::loop_checksaveslot() {
    if (group_title && !main_world_current()) run_loop<Loop::opensaveslot>(1);
    if (group_title && main_world_save_value(str_0level) > 0 && main_world_current()) run_loop<Loop::opensaveslot>(1);
    if (!group_title || main_world_save_value(str_0level) != 0 || !main_world_current()) return;
    play_event_sound(str_confirm_short);
    mark_press_handled();
    set_cursor_row(0);
    call_script(str_submenu, str_watchintro);
    select_next(str_yes);
    set_num(instances_Data_editor_2, 1, 0);
}

void Frames::loop_opensaveslot() {
    const RuntimeString& world = str(instances_Data_general, 8);
    if (group_title && main_world_save_value(str_0level) > 0 &&
        ini_string(instances_Ini_save, world, str_leveltree).empty()) {
        ini_set_string(instances_Ini_save, world, str_leveltree, str_106level);
        ini_set_string(instances_Ini_save, world, str_leveltree_id, str_map);
        call_script(str_timedmessage, str_error_COLON_SP_leveltree_SP_broken_DOT_SP_using_SP_default_SP_level_DOT);
    }
    if (group_title && !edition_is(str_m)) set_str(instances_Data_general, 1, str(instances_Data_general, 8));
    if (!group_title) return;
    start_play_transition(4);
    mark_press_handled();
    set_num(instances_Data_general_4, 2, 0);
}

void Frames::loop_savelastslot() {
    open_save_file(str_BS_ke_DOT_ki);
    ini_set_value(instances_Ini_save, str_keki, str_lastslot, to_int(num(instances_Data_general_2, 22)));
    open_slot_save();
}

void Frames::open_slot_save() { open_save_file(slot_save_file_name()); }
