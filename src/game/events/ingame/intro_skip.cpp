// Skipping the level intro by holding the skip control: the first press shows a hint and starts the
// hold counter (number 16 of Data_general_4), each held tick raises it, letting go resets it, and
// at 120 the intro jumps to its last state with the soot, particles and flowers cleared and the
// volumes read again from the settings. When that intro was the first of a new game (number 9 of
// Data_ending), the skip also writes the first-run keys to the file shared by the save slots and
// opens slot 0. On the touch-style edition the intro opens the first touch tutorial.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

constexpr double skip_hold = 120;

bool in_intro() { return num(ending(), 4) > 0; }
double intro_hold() { return num(frames.instances_Data_general_4, 16); }

// The press that finds the counter at 0 during an intro.
bool hold_starts() { return frames.group_ingame && control(5) == 1 && in_intro() && intro_hold() == 0; }
bool skipping() { return frames.group_ingame && intro_hold() == skip_hold && in_intro(); }
bool skipping_first_intro() { return skipping() && num(ending(), 9) == 1; }

void destroy_flowers() {
    each_instance(frames.instances_Flower_center, [](FrameObject* o) { o->destroy(); });
    each_instance(frames.instances_Flower_petal, [](FrameObject* o) { o->destroy(); });
}

}  // namespace

void Frames::intro_skip_hint_text() {
    if (!hold_starts()) return;
    call_script(str_langtext, str_intro_hold);
    set_str(instances_Data_vars, 0, script_string(1));
}

// A text the language file lacks comes back as "not found" and is not shown.
void Frames::intro_skip_hint_message() {
    if (hold_starts() && !string_equals(&str(instances_Data_vars, 0), &str_not_SP_found))
        call_script(str_timedmessage, str(instances_Data_vars, 0));
}

void Frames::intro_skip_hold_start() {
    if (hold_starts()) set_num(instances_Data_general_4, 16, 1);
}

void Frames::intro_skip_hold_count() {
    if (group_ingame && control(20) == 1 && in_intro() && intro_hold() > 0) add_num(instances_Data_general_4, 16, 1);
}

void Frames::intro_skip_hold_release() {
    if (group_ingame && control(20) == 0 && control(5) == 0 && in_intro() && intro_hold() > 0)
        set_num(instances_Data_general_4, 16, 0);
}

// Everything but the move hints stops floating and is shown again.
void Frames::intro_skip_clear_scene() {
    if (!skipping() || !select_where(qualifier_1, [](FrameObject* o) { return !string_equals(&str(o, 2), &str_movehelp); }))
        return;
    for_selected(qualifier_1, [](FrameObject* o, int32_t) {
        set_num(o, 10, 0);
        set_num(o, 21, 0);
    });
    each_instance(instances_Level_particle, [](FrameObject* o) { o->destroy(); });
    for_selected(qualifier_1, [](FrameObject* o, int32_t) { o->set_visible(true); });
    destroy_flowers();
    for_selected(qualifier_1, [](FrameObject* o, int32_t) { set_num(o, 9, 0); });
}

void Frames::intro_skip_load_shared_save() {
    if (skipping_first_intro()) open_save_file(str_BS_ke_DOT_ki);
}

void Frames::intro_skip_write_firstrun() {
    if (!skipping_first_intro()) return;
    const RuntimeString& main_world = str(instances_Data_general, 8);
    ini_set_value(instances_Ini_save, main_world, str_firsttime, 1);
    ini_set_value(instances_Ini_save, main_world, str_0level, 3);
}

// Switching to slot 0 saves the shared file written just before.
void Frames::intro_skip_open_slot0() {
    if (!skipping_first_intro()) return;
    open_save_file(str_BS_0ke_DOT_ki);
    destroy_flowers();
}

void Frames::intro_mobile_tutorial() {
    if (!group_ingame || num(ending(), 4) != 7 || num(ending(), 1) != 120 || !edition_is(str_m)) return;
    set_num(instances_Data_editor_2, 24, width);
    set_num(instances_Data_editor_4, 2, 0);
    call_script(str_submenu, str_mobile_tuto1);
    set_num(instances_Data_editor_2, 1, 0);
    set_num(instances_Data_editor_2, 2, 0);
}

void Frames::intro_skip_finish() {
    if (!skipping()) return;
    set_num(ending(), 4, 7);
    set_num(ending(), 5, 0);
    set_num(ending(), 1, 0);
    set_num(instances_Data_general_4, 2, 0);
    set_num(instances_Data_general_2, 23, 0);
    set_num(instances_Data_general, 18, 0);
    set_num(instances_Data_general_4, 16, 0);
    set_num(instances_Data_general_3, 4, ini_value(instances_Ini_settings, str_settings, str_music, 0));
    set_num(instances_Data_general_3, 5, ini_value(instances_Ini_settings, str_settings, str_sound, 0));
    call_script(str_updateallcolours);
    set_num(ending(), 9, 0);
    set_num(instances_Data_general_2, 13, 0);
    each_instance(qualifier_0, [](FrameObject* o) { set_num(o, 8, 0); });
}
