// The scripts' word that a level is over: won, ended, done, converted, everything done, or its
// bonus taken. Each records the result in the save slot, sets the values that the transition and
// the ending read, and starts the loops that record the win. Every step tests the in-game group
// again, since a script called from a step may switch it off.
//
// The play mode (number 14 of Data_editor) decides how a finished level is handled: 0 a level of
// a world, 1 and 2 a play-test, 3 a shared level, whose five results are flags in Data_3d
// (11 won, 12 ended, 13 done, 14 bonus, 15 converted).
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

double mode() { return num(frames.instances_Data_editor, 14); }
const RuntimeString& level_stem() { return str(frames.instances_Data_general, 2); }

// (world + suffix, key) of the save record.
int32_t save_value(const RuntimeString& suffix, const RuntimeString& key) {
    return ini_value(frames.instances_Ini_save, world_name() + suffix, key);
}
void set_save_value(const RuntimeString& suffix, const RuntimeString& key, int32_t value) {
    ini_set_value(frames.instances_Ini_save, world_name() + suffix, key, value);
}

// A level's first result of a kind: its entry set to 1 and the world's "total" of the kind raised.
bool record_first(const RuntimeString& suffix) {
    if (save_value(suffix, level_stem()) != 0) return false;
    set_save_value(suffix, level_stem(), 1);
    set_save_value(suffix, str_total, save_value(suffix, str_total) + 1);
    return true;
}

void show_bonus_count(int32_t total) {
    each_instance(frames.instances_Hud_bonuscount, [&](FrameObject* o) { set_num(o, 0, total); });
}

// Transition request: the action that follows it (number 19), the request (number 18) and the
// victory's hold (number 20).
void finish(double hold) {
    set_num(general(), 19, 1);
    set_num(general(), 20, hold);
    set_num(general(), 18, 1);
}

void play_victory() {
    play_event_sound(str_winner2);
    FrameObject* back = create_instance(frames.instances_Victorytext_back, -47, -70, 1);
    FrameObject* text = create_instance(frames.instances_Victorytext, -29, -51, 1);
    place_mid_frame(text, 0, {0, 3});
    place_mid_frame(back, 4, {1, 1});
}

void mark_result(int flag) {
    set_num(frames.instances_Data_3d, flag, 1);
    frames.run_loop<Loop::mark_levelwin>(1);
}

}  // namespace

void Frames::MF_win() {
    if (group_ingame) {
        set_num(instances_Data_ending, 10, 0);
        call_script(str_do_mod_hook, str_level_win);
    }
    if (group_ingame && general(2) == 0) call_script(str_dolog, str_win, str_event);
    if (group_ingame) {
        ini_set_value(instances_Ini_save, world_name(), str_time, to_int(num(instances_Data_general_3, 3)));
        ini_set_value(instances_Ini_save, world_name(), str_time_frames, to_int(num(instances_Data_general_4, 13)));
    }
    if (group_ingame && mode() == 3) mark_result(11);
    if (group_ingame && mode() != 1 && mode() != 2 && num(instances_Data_general_4, 24) == 1 &&
        num(instances_Data_general_5, 22) == 0 && record_first(str__bonus))
        show_bonus_count(save_value(str__bonus, str_total));
    if (group_ingame && general(2) == 0 && mode() == 0 && string_equals(&str(instances_Data_editor_2, 0), &str_LT_win_GT)) {
        set_num(instances_Data_ending, 10, 1);
        call_script(str_customending_win);
    }
    if (group_ingame && general(2) == 0 && general(20) == 0 && mode() == 0) {
        finish(1);
        play_victory();
        run_loop<Loop::win>(1);
    }
    if (group_ingame && general(20) == 0 && general(2) == 0 && mode() == 1) {
        finish(1);
        play_victory();
    }
    if (group_ingame && general(20) == 0 && general(2) == 0 && mode() == 2) {
        play_event_sound(str_winner2);
        finish(90);
        set_num(instances_Data_general_3, 19, 1);
    }
    if (group_ingame && general(20) == 0 && general(2) == 0 && mode() == 3) {
        finish(1);
        set_num(instances_Data_editor_3, 14, 0);
        play_victory();
        run_loop<Loop::win_single>(1);
        set_num(instances_Data_general_3, 19, 1);
    }
    if (group_ingame) set_num(instances_Data_general_5, 22, 1);
    if (group_ingame && !string_equals(&str(general(), 7), &str_en) && num(instances_Data_general_4, 22) == 0) {
        every_set_visible(instances_Victorytext, false);
        every_set_visible(instances_Victorytext_back, false);
        call_script(str_displaybigtext, str_ingame_victory, script_table(int32_t(0), int32_t(3), int32_t(1), int32_t(3)),
                    true);
    }
    if (group_ingame && logging_now()) save_play_log();
}

void Frames::MF_end() {
    if (!group_ingame || num(instances_Data_ending, 0) != 0) return;
    set_num(general(), 2, 3);
    set_num(general(), 19, 0);
    set_num(instances_Data_ending, 3, get_lua_arg_number(1));
    set_num(instances_Data_ending, 2, get_lua_arg_number(2));
    set_num(instances_Data_ending, 0, 1);
    set_num(instances_Data_general_4, 2, 1);
    ini_set_value(instances_Ini_save, world_name(), str_end, 1);
}

namespace {

// The shared ending of a single level: ended (mode 3 only) or done (every mode but the tests).
void single_result(bool record, int flag, const RuntimeString& key, const RuntimeString& suffix) {
    if (!frames.group_ingame) return;
    set_num(frames.instances_Data_general_4, 25, 1);
    if (frames.group_ingame && record) mark_result(flag);
    if (frames.group_ingame && mode() == 2) set_num(frames.instances_Data_editor, 14, 1);
    if (frames.group_ingame && mode() == 0 && ini_value(frames.instances_Ini_save, world_name(), key) == 0)
        ini_set_value(frames.instances_Ini_save, world_name(), key, 1);
    if (frames.group_ingame && mode() != 1 && mode() != 2) record_first(suffix);
}

}  // namespace

void Frames::MF_end_single() { single_result(mode() == 3, 12, str_end, str__end_single); }

void Frames::MF_done_single() { single_result(mode() != 1 && mode() != 2, 13, str_done, str__done_single); }

void Frames::MF_allisdone() {
    if (!group_ingame || num(instances_Data_ending, 7) != 0 || num(instances_Data_ending, 8) != 0) return;
    set_num(instances_Data_ending, 8, 1);
    set_num(instances_Data_general_2, 23, 1);
    set_num(general(), 18, 1);
    set_num(instances_Data_general_2, 1, 0);
    set_num(instances_Data_general_2, 4, 0);
    set_num(instances_Data_general_4, 2, 1);
    ini_set_value(instances_Ini_save, world_name(), str_done, 1);
}

void Frames::MF_levelconversion() {
    if (group_ingame && general(20) == 0 && general(18) == 0) start_transition(6);
    if (group_ingame && general(20) == 0 && mode() == 3) mark_result(15);
}

void Frames::MF_bonus() {
    const double m = get_lua_arg_number(1);
    if (group_ingame && m == 1) {
        set_num(instances_Data_general_4, 24, m);
        set_num(instances_Data_3d, 14, m);
    }
    if (group_ingame && m == 1 && save_value(str__bonus, level_stem()) == 0)
        show_bonus_count(save_value(str__bonus, str_total) + 1);
    if (group_ingame && m == 0) {
        show_bonus_count(save_value(str__bonus, str_total));
        set_num(instances_Data_general_4, 24, m);
        set_num(instances_Data_3d, 14, m);
    }
    if (group_ingame) set_achievement_when(string_equals(&world_name(), &str_keki), str_KEKI_BONUS);
}
