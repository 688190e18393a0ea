// Undo with an accelerating repeat, the shared input delay, four general countdowns and the screen
// shake. The undo control's press (number 6 of Data_controls) undoes whenever the input delay
// (number 3 of Data_general) is not negative; holding it (number 7) undoes again each time the
// delay is back at 0. The delay after a step shortens from 9 to 4 ticks over a long hold (number
// 16 counts the steps) and the count starts again when the control is let go. The shake draws a
// new offset each tick from a range that shrinks with the ticks left (number 5).
#include <algorithm>
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

InstanceList& general_3() { return frames.instances_Data_general_3; }

void count_down(InstanceList& data, int k) {
    if (frames.group_ingame && num(data, k) > 0) add_num(data, k, -1);
}

// In play, on the in-game menu, with no transition or other hold-up under way.
bool may_undo() {
    return menu_is(str_ingame) && num(general(), 2) == 0 && num(general(), 24) == 0 && num(general(), 18) == 0;
}

// The player's shake setting (1 = no shaking) and the level's "disableshake".
double no_shake_setting() { return num(frames.instances_Data_general_4, 20); }
double level_without_shake() { return num(frames.instances_Data_general_5, 7); }

// b - a, both drawn from 0 to d in that order.
double shake_offset(int32_t d) {
    int32_t a = random_int(0, d);
    int32_t b = random_int(0, d);
    return b - a;
}

}  // namespace

void Frames::ingame_undo_step() {
    if (!group_ingame) return;
    const double delay = num(general(), 3);
    bool pressed = control(6) == 1 && delay >= 0;
    bool held = control(7) == 1 && delay == 0;
    if (!(pressed || held) || !may_undo()) return;
    set_num(general(), 3, 9 - std::min(5.0, std::floor(num(general(), 16) / 6)));
    call_script(str_dolog, str_undo);
    run_loop<Loop::undo>(1);
    add_num(general(), 16, 1);
    set_num(instances_Data_general_5, 16, 0);
    set_num(instances_Data_3d, 1, 0);
}

void Frames::ingame_undo_release() {
    if (group_ingame && control(7) == 0) set_num(general(), 16, 0);
}

void Frames::ingame_input_delay_count() { count_down(general(), 3); }
void Frames::ingame_countdown_9() { count_down(general_3(), 9); }
void Frames::ingame_countdown_10() { count_down(general_3(), 10); }
void Frames::ingame_countdown_11() { count_down(general_3(), 11); }
void Frames::ingame_countdown_12() { count_down(general_3(), 12); }

void Frames::ingame_shake_step() {
    if (!group_ingame || num(general(), 5) <= 0 || no_shake_setting() != 0 || level_without_shake() != 0) return;
    add_num(general(), 5, -1);
    const int32_t d = to_int(num(general(), 5));
    set_num(general_3(), 1, shake_offset(d));
    set_num(general_3(), 2, shake_offset(d));
    each_instance(qualifier_0, [](FrameObject* o) { set_num(o, 21, 0); });
}

void Frames::ingame_shake_suppressed() {
    if (!group_ingame || num(general(), 5) <= 0 || (no_shake_setting() != 1 && level_without_shake() != 1)) return;
    add_num(general(), 5, -1);
    set_num(general_3(), 1, 0);
    set_num(general_3(), 2, 0);
}

void Frames::ingame_shake_end() {
    if (!group_ingame || num(general(), 5) != 1) return;
    set_num(general_3(), 1, 0);
    set_num(general_3(), 2, 0);
}
