// The turn and its neighbours: "update" runs the scripts' functions of one turn in a fixed order
// (number 0 of Data_general is the turn kind: 1 a move, 2 an undo; the pass sets it back to 0),
// "funnyupdate" is its optional effect pass, "undo" asks the scripts to step back and then runs
// an undo turn, "restartnow" asks for a restart through the transition and "idle" sends the idle
// command. Every step reads the turn kind afresh, since the scripts may change it.
#include <algorithm>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

double turn_state() { return num(general(), 0); }
bool any_turn() { return frames.group_ingame && turn_state() >= 1; }
bool move_turn() { return frames.group_ingame && turn_state() == 1; }
bool undo_turn() { return frames.group_ingame && turn_state() == 2; }

void call_all(std::initializer_list<const RuntimeString*> names) {
    for (const RuntimeString* name : names) call_script(*name);
}

// The scripts name a turn sound in string k of Data_general_2; "silent" plays nothing.
void play_turn_sound(int k) {
    const RuntimeString& name = str(general_2(), k);
    if (!move_turn() || name.empty() || string_equals(&name, &str_silent)) return;
    play_event_sound(name);
    set_str(general_2(), k, empty_string);
}

void drop_silent(int k) {
    if (move_turn() && string_equals(&str(general_2(), k), &str_silent)) set_str(general_2(), k, empty_string);
}

}  // namespace

void Frames::loop_update() {
    if (!group_ingame) return;
    if (any_turn()) call_all({&str_doupdate, &str_smallclear, &str_setunitmap});
    if (any_turn()) call_script(str_code);
    if (move_turn())
        call_all({&str_updateeffecthistory, &str_fallblock, &str_doupdate, &str_code, &str_statusblock,
                  &str_domaprotation});
    if (undo_turn()) {
        call_script(str_reseteffecthistory);
        call_script(str_statusblock, nullptr, true);
    }
    if (move_turn()) {
        call_script(str_conversion, true);
        call_script(str_fallblock);
    }
    if (any_turn()) call_all({&str_doupdate, &str_code});
    if (move_turn()) call_all({&str_levelblock, &str_block, &str_dolevelconversions});
    if (any_turn()) {
        each_instance(qualifier_1, [](FrameObject* o) { set_flag(o, 17, false); });
        call_script(str_mapcursor_setonlevel, int32_t(-1));
    }
    if (any_turn()) call_all({&str_doupdate, &str_smallclear, &str_setunitmap});
    if (any_turn()) {
        call_script(str_code);
        call_script(str_findplayer, turn_state());
        call_script(str_checkturnsound);
    }
    turn_drop_move_sound();
    turn_play_sound_1();
    drop_silent(1);
    turn_play_sound_2();
    drop_silent(2);
    if (undo_turn()) {
        destroy_where(instances_Level_introtext, [](FrameObject* o) { return num(o, 9) == 3; });
        destroy_where(instances_Hud_customtext, [](FrameObject* o) { return num(o, 13) == 3; });
        destroy_all(instances_Special_infinity);
    }
    if (any_turn()) call_all({&str_effectblock, &str_diceblock});
    if (group_ingame && num(instances_Data_sprite, 16) == 1 && turn_state() >= 1) run_loop<Loop::funnyupdate>(1);
    if (any_turn() && !string_equals(&str(general(), 1), &str(general(), 8))) {
        call_script(str_cursorcheck);
        set_num(instances_Data_editor_2, 9, script_int(1));
    }
    if (move_turn()) call_all({&str_shorteffectblock, &str_groupcheck, &str_destroylevel_do});
    if (any_turn()) call_script(str_update_cleanup);
    if (move_turn()) {
        each_instance(qualifier_1, [](FrameObject* o) {
            set_num(o, 19, std::max(0.0, num(o, 19) - 1));
            set_num(o, 18, 4);
        });
        set_num(general(), 0, 0);
        call_all({&str_newundo, &str_animate, &str_cleanup});
        call_script(str_do_mod_hook, str_turn_end);
    }
    if (undo_turn()) {
        set_num(general(), 0, 0);
        call_all({&str_animate, &str_cleanup});
    }
}

// A first sound of the "move" family is dropped when the player turned the step sounds off.
void Frames::turn_drop_move_sound() {
    if (move_turn() && num(instances_Data_general_5, 6) == 1 && str(general_2(), 1).view().substr(0, 4) == "move")
        set_str(general_2(), 1, empty_string);
}

void Frames::turn_play_sound_1() { play_turn_sound(1); }
void Frames::turn_play_sound_2() { play_turn_sound(2); }

void Frames::update_foreach_effects() {
    if (!group_ingame || num(instances_Data_sprite, 16) != 1) return;
    if (select_where(instances_edge, [](FrameObject* o) {
            return num(o, 0) != 4 && position_x(o) >= 0 && position_y(o) >= 0 && flag(o, 21);
        }))
        for_each_selected(instances_edge, foreach_effect_params_slot, [this] { foreach_effect_params(); });
}

void Frames::loop_undo() {
    if (!group_ingame) return;
    call_script(str_undo);
    if (script_int(1) == 1) play_variant_sound("undo", 5, true);
    set_num(general(), 0, 2);
    run_loop<Loop::update>(1);
}

void Frames::loop_restartnow() {
    if (!group_ingame) return;
    set_flag(general(), 6, true);
    set_num(general(), 19, 3);
    set_num(general(), 18, 1);
    set_num(general(), 23, 1);
    run_loop<Loop::transition>(1);
    play_event_sound(str_restart);
    set_num(general_2(), 6, 0);
}

void Frames::loop_idle() {
    if (!group_ingame) return;
    call_script(str_idleblockcheck);
    if (script_bool(1)) return;  // booleans read as 0 or 1
    set_num(general(), 3, num(instances_Data_general_3, 6));
    call_script(str_command, str_idle);
}
