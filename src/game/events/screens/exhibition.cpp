// The exhibition mode (number 3 of Data_general_4: 0 off, 1 with the timed reset, 2 without):
// after 15 minutes of play or on Ctrl + T the current world's progress is wiped from the save
// file and a thanks screen shows; then the per-tick clearing of the bound controls' flags.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/display_objects.h"
#include "platform/input.h"

namespace {

constexpr double play_ticks_before_reset = 54000;  // 15 minutes at 60 ticks a second

bool exhibition_on() { return num(frames.instances_Data_general_4, 3) >= 1; }

}  // namespace

void Frames::exhibition_timed_reset() {
    if (num(instances_Data_log, 1) != 0 || num(instances_Data_general_3, 23) < play_ticks_before_reset ||
        num(instances_Data_general_4, 3) != 1 || num(instances_Data_general_3, 22) != 0 ||
        num(instances_Data_general, 2) != 0 || transition_on_screen())
        return;
    set_num(instances_Data_general_3, 8, 0);
    start_transition(17);
    set_num(instances_Data_general_3, 23, 0);
}

// Only the current world's groups go: W, W_prize, W_bonus and W_clears.
void Frames::exhibition_wipe_progress() {
    if (num(instances_Data_general, 19) != 17 || !exhibition_on() || num(instances_Data_general, 17) != 1) return;
    const RuntimeString& world = str(instances_Data_general, 1);
    if (INI* save = newest_ini(instances_Ini_save))
        for (const RuntimeString* suffix : {&empty_string, &str__prize, &str__bonus, &str__clears})
            save->delete_group(world + *suffix);
    set_num(instances_Data_general, 17, 0);
    set_num(instances_Data_general, 2, 6);
    set_num(instances_Data_general, 14, 30);
    set_num(instances_Data_general, 18, 0);
}

void Frames::exhibition_leave_thanks() {
    if (num(instances_Data_general, 19) == 18 && exhibition_on() && num(instances_Data_general, 17) == 1)
        set_num(instances_Data_general_3, 21, 1);
}

void Frames::exhibition_reset_key() {
    if (!is_key_down(0x400000E0) || !is_key_pressed(116) || !exhibition_on()) return;
    auto* window = static_cast<WindowControl*>(instances_Window_Control.newest);
    if (window && window->has_focus()) start_transition(17);
}

void Frames::exhibition_thanks_count() {
    if (num(instances_Data_general, 2) == 6 && !transition_on_screen() && exhibition_on() &&
        num(instances_Demo_thanks, 0) >= 0)
        add_num(instances_Demo_thanks, 0, 1);
}

void Frames::exhibition_thanks_done() {
    if (num(instances_Demo_thanks, 0) < 80 || !exhibition_on() || num(instances_Data_controls, 8) != 1) return;
    set_num(instances_Data_general, 17, 0);
    set_num(instances_Data_general, 19, 18);
    run_loop<Loop::transition>(1);
    set_num(instances_Data_general, 18, 1);
}

void Frames::control_flags_reset() {
    for (int k = 1; k <= 7; ++k) set_num(instances_Data_controls, k, 0);
    for (int k : {20, 8, 9, 10, 11, 18, 19}) set_num(instances_Data_controls, k, 0);
    set_num(instances_Data_controls_editor_3, 14, 0);
}
