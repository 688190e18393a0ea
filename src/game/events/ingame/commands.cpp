// The player's controls as moves of the scripted game. The binding events keep the control values
// in Data_controls (two sets of a horizontal and a vertical axis, idle, restart, the auto-command
// reset); these events send "command" with a direction or a word, at most once per move delay
// (number 6 of Data_general_3) per axis, start the loop "idle", and fire "command_auto" at an
// interval. The reset events before them clear the repeat timers of released axes.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "platform/input.h"

namespace {

// A direction command: the axis value of its set with its sign and the other axis of the set at
// rest; its repeat timer (a number of Data_general_3) at 0.
struct DirectionCommand {
    int axis, other_axis, timer;
    double sign;
    const RuntimeString& word;
    bool second_set;  // sends the set's number, 2, after the word
};

const DirectionCommand direction_commands[] = {
    {1, 2, 9, +1, str_right, false}, {1, 2, 9, -1, str_left, false},
    {2, 1, 10, -1, str_up, false},   {2, 1, 10, +1, str_down, false},
    {10, 11, 11, +1, str_right, true}, {10, 11, 11, -1, str_left, true},
    {11, 10, 12, -1, str_up, true},    {11, 10, 12, +1, str_down, true},
};

// In play on the in-game menu, with no turn, transition or level start under way.
bool ready_for_commands() {
    return general(0) == 0 && general(18) == 0 && general(11) == 0 && menu_is(str_ingame);
}

void send_direction(const DirectionCommand& c) {
    if (!frames.group_ingame || num(frames.instances_Data_general_3, c.timer) != 0) return;
    if (control(c.axis) * c.sign <= 0 || control(c.other_axis) != 0 || !ready_for_commands()) return;
    set_num(frames.instances_Data_general_3, c.timer, num(frames.instances_Data_general_3, 6));
    if (c.second_set) call_script(str_command, c.word, 2);
    else call_script(str_command, c.word);
    set_num(frames.instances_Data_3d, 1, 1);
}

// Restarts are refused in the credits and while a transition runs.
bool restart_allowed() {
    return general(3) >= 0 && general(0) == 0 && general(18) == 0 && general(24) == 0 && menu_is(str_ingame);
}
bool no_credits_or_transition() { return game_mode() != 2 && !transition_on_screen(); }

// A released axis (control value 0) clears its repeat timer.
void reset_repeat_timer(int axis, int timer) {
    if (frames.group_ingame && control(axis) == 0 && num(frames.instances_Data_general_3, timer) > 0)
        set_num(frames.instances_Data_general_3, timer, 0);
}

// The auto-command timer in Data_general_5: number 15 the mode (0 off), 16 the ticks counted,
// 17 the interval.
double auto_command(int k) { return num(frames.instances_Data_general_5, k); }

}  // namespace

void Frames::control_idle_reset() {
    if (group_ingame && control(1) == 0 && control(2) == 0 && control(9) == 0 && control(7) == 0 && general(3) > 1)
        set_num(instances_Data_general, 3, 0);
}
void Frames::control_counter_reset_1() { reset_repeat_timer(1, 9); }
void Frames::control_counter_reset_2() { reset_repeat_timer(2, 10); }
void Frames::control_counter_reset_3() { reset_repeat_timer(10, 11); }
void Frames::control_counter_reset_4() { reset_repeat_timer(11, 12); }
void Frames::control_negative_reset() {
    if (group_ingame && general(3) < 0 && control(9) == 0) set_num(instances_Data_general, 3, 0);
}

void Frames::command_right() { send_direction(direction_commands[0]); }
void Frames::command_left() { send_direction(direction_commands[1]); }
void Frames::command_up() { send_direction(direction_commands[2]); }
void Frames::command_down() { send_direction(direction_commands[3]); }
void Frames::command_right_2() { send_direction(direction_commands[4]); }
void Frames::command_left_2() { send_direction(direction_commands[5]); }
void Frames::command_up_2() { send_direction(direction_commands[6]); }
void Frames::command_down_2() { send_direction(direction_commands[7]); }

// Idle of set 1 while the input delay (number 3 of Data_general) is not negative, of set 2 only
// when it is 0.
void Frames::command_idle() {
    if (!group_ingame) return;
    bool first = control(4) == 1 && general(3) >= 0;
    bool second = control(9) == 1 && general(3) == 0;
    if ((first || second) && general(0) == 0 && general(18) == 0 && menu_is(str_ingame)) run_loop<Loop::idle>(1);
}

void Frames::command_restart() {
    if (group_ingame && control(3) == 1 && restart_allowed() && no_credits_or_transition())
        call_script(str_command, str_restart);
}

// Left Control + R restarts at once.
void Frames::command_restart_instant() {
    if (!group_ingame || !is_key_down(SDLK_LCTRL) || !is_key_pressed(SDLK_r) || !restart_allowed() ||
        !no_credits_or_transition())
        return;
    set_flag(instances_Data_general, 6, true);
    call_script(str_command, str_restart_instant);
}

void Frames::auto_command_reset_when_off() {
    if (group_ingame && auto_command(15) == 0) set_num(instances_Data_general_5, 16, 0);
}
void Frames::auto_command_default_interval() {
    if (group_ingame && auto_command(17) <= 0) set_num(instances_Data_general_5, 17, 10);
}
void Frames::auto_command_fire() {
    if (!group_ingame || auto_command(16) < auto_command(17) || auto_command(15) < 1) return;
    set_num(instances_Data_general_5, 16, 0);
    call_script(str_command_auto);
}
void Frames::auto_command_count() {
    if (group_ingame && auto_command(15) >= 1 && general(0) == 0 && general(18) == 0 && menu_is(str_ingame))
        add_num(instances_Data_general_5, 16, 1);
}
void Frames::auto_command_reset_on_control() {
    if (group_ingame && control(7) == 1 && general(18) == 0 && general(24) == 0 && general(2) == 0 &&
        menu_is(str_ingame))
        set_num(instances_Data_general_5, 16, 0);
}
