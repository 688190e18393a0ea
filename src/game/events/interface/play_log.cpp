// The play log's controls: the per-tick log step and its fast-forward keys, the tick counter of
// idle time, the developer keys that start a playback or pick the recorded log to play, what a
// playback's screen transition does once it has reached its stage, the end of a promo playback on
// any key, and the writing of the log file. The recording and replaying themselves are the named
// loops "logcheck", "newplayback" and "startplayback".
//
// Data_log: number 0 the log to play, 1 a playback runs, 2 a recording runs. Data_general:
// number 19 the action a transition finishes with (12 start or switch a playback, 13 end a promo
// playback, 14 restart), number 17 set by the transition when it reaches its stage.
#include <SDL.h>

#include <algorithm>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/ini.h"
#include "platform/controllers.h"
#include "platform/input.h"

namespace {

bool playback_runs() { return num(frames.instances_Data_log, 1) == 1; }
bool recording_runs() { return num(frames.instances_Data_log, 2) == 1; }
bool transition_runs() { return exists(frames.instances_Transition_blob); }
void reset_idle_ticks() { set_num(frames.instances_Data_general_3, 8, 0); }
bool promo_edition() { return num(frames.instances_Data_general_3, 7) == 1; }
bool pad_counts_as_input() { return JoyToKey::is_any_pressed() && num(frames.instances_Data_general_4, 23) == 0; }
bool developer_key(int key) {
    return is_key_down(SDLK_LCTRL) && is_key_pressed(key) && num(frames.instances_Data_general_2, 10) == 1;
}

// The number of recorded logs (item "sessions" of the group "general" of Ini_log), 0 when missing.
int32_t recorded_sessions() { return ini_value(frames.instances_Ini_log, str_general, str_sessions); }

}  // namespace

void Frames::playlog_step() {
    if ((playback_runs() && !transition_runs()) || recording_runs()) run_loop<Loop::logcheck>(1);
}

void Frames::playlog_step_double_speed() {
    if (playback_runs() && !transition_runs() && is_key_down(SDLK_LCTRL)) run_loop<Loop::logcheck>(1);
}

void Frames::playlog_step_fast_forward() {
    if (playback_runs() && !transition_runs() && is_key_down(SDLK_SPACE)) run_loop<Loop::logcheck>(10);
}

void Frames::playlog_tick_count() {
    if (game_mode() != 5) add_num(instances_Data_general_3, 8, 1);
}

void Frames::playlog_playback_guard() {
    if (!playback_runs()) return;
    set_num(instances_Data_general, 18, 1);
    set_num(instances_Data_general_3, 6, 0);
}

void Frames::playlog_tick_reset_by_action() {
    if ((num(instances_Data_controls, 3) != 0 || num(instances_Data_controls, 4) != 0) && game_mode() == 0)
        reset_idle_ticks();
}

void Frames::playlog_key_ctrl_f5_start() {
    if (debug_setting() != 1 || playback_runs() || !is_key_down(SDLK_LCTRL) || !is_key_pressed(SDLK_F5) ||
        game_mode() != 0)
        return;
    reset_idle_ticks();
    start_transition(12);
}

void Frames::playlog_action12_next_playback() {
    if (!transition_covered(12) || !playback_runs()) return;
    set_num(instances_Data_general, 17, 0);
    set_num(instances_Data_general, 2, 0);
    run_loop<Loop::newplayback>(1);
}

void Frames::playlog_action12_start_playback() {
    if (!transition_covered(12) || playback_runs()) return;
    set_num(instances_Data_log, 1, 0);
    set_num(instances_Data_general, 17, 0);
    set_num(instances_Data_general, 2, 0);
    run_loop<Loop::startplayback>(1);
    select_all(&instances_Title_pressanykey);
    for_selected(instances_Title_pressanykey, [](FrameObject* o, int32_t) { o->flash(0.2f); });
    set_num(instances_Data_general_3, 23, 0);
}

// The timed promo edition forgets the world's progress when a promo playback ends.
void Frames::playlog_action13_promo_reset() {
    if (num(instances_Data_general, 19) != 13 || num(instances_Data_general_4, 3) != 1 ||
        num(instances_Data_general, 17) != 1)
        return;
    set_num(instances_Data_general, 17, 0);
    if (INI* save = save_record()) {
        RuntimeString world = str(instances_Data_general, 1);
        save->delete_group(world);
        string_append(world, str__prize.view());
        save->delete_group(world);
    }
    pending_frame = 0;
}

void Frames::playlog_action14_restart() {
    if (!transition_covered(14)) return;
    set_num(instances_Data_general, 17, 0);
    pending_frame = 0;
}

void Frames::playlog_key_ctrl_o_start() {
    if (!developer_key(SDLK_o)) return;
    reset_idle_ticks();
    start_transition(12);
}

// Keypad + and -: the next or the previous recorded log. The playback start moves the index on by
// one (logs count from 1), so + keeps it and - takes two off; the last and the first stay put.
void Frames::playlog_key_kp_plus_next() {
    if (!is_key_pressed(SDLK_KP_PLUS) || !playback_runs() || transition_runs()) return;
    set_num(instances_Data_log, 0, std::min(double(recorded_sessions()) - 1, num(instances_Data_log, 0)));
    start_transition(12);
}

void Frames::playlog_key_kp_minus_prev() {
    if (!is_key_pressed(SDLK_KP_MINUS) || !playback_runs() || transition_runs()) return;
    set_num(instances_Data_log, 0, std::max(0.0, num(instances_Data_log, 0) - 2));
    start_transition(12);
}

void Frames::playlog_key_ctrl_l_write() {
    if (developer_key(SDLK_l)) save_play_log();
}

// Every 300 seconds of frame time a recording is saved; a playback never writes the file.
void Frames::playlog_periodic_save() {
    if (timer_condition(event_timer[timer_playlog_save], 300) && recording_runs() && !playback_runs()) save_play_log();
}

void Frames::playlog_tick_reset_by_input() {
    if (game_mode() == 0 && (is_any_key_pressed() || pad_counts_as_input())) reset_idle_ticks();
}

// In the promo editions any key or pad press ends a playback.
void Frames::playlog_promo_end_on_input() {
    if (!is_any_key_pressed() && !pad_counts_as_input()) return;
    if (playback_runs() && num(instances_Data_general, 14) == 0 && !transition_runs() && promo_edition())
        start_transition(13);
}
