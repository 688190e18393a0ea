// Script functions that start named loops and steer the flow of play: a loop by name, a turn, a
// restart, the script set-up again, and two that only set values of the data objects.
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"

// MF_loop(name, count): runs the named loop up to count passes; the name is folded A-Z to
// lower case, and a name the table does not hold does nothing.
void Frames::MF_loop() {
    if (!loop_table) return;
    RuntimeString name = get_lua_arg_string(1);
    int32_t loop = find_named_loop(name.data(), name.size());
    if (loop < 0) return;
    run_loop(Loop(loop), to_int(get_lua_arg_number(2)));
}

// MF_update(): a move turn.
void Frames::MF_update() {
    if (group_ingame) set_num(instances_Data_general, 3, num(instances_Data_general_3, 6));  // the "delay" setting
    if (group_ingame) set_num(instances_Data_general, 0, 1);  // turn kind: a move
    if (group_ingame) run_loop<Loop::update>(1);
}

// MF_restart(mode): 0 asks first unless the "restartask" setting (number 4 of Data_general_4)
// says not to; 1 restarts at once.
void Frames::MF_restart() {
    int32_t mode = get_lua_arg_int(1);
    if (group_ingame && mode == 0 && num(instances_Data_general_4, 4) == 0) {
        if (FrameObject* background = instances_Pausemenu_background.newest) {
            background->set_visible(true);
            background->set_position(0, 0);
        }
        set_num(instances_Data_general, 14, 2);
        set_num(instances_Data_general_2, 6, 2);
        call_script(str_submenu, str_restartconfirm);
    }
    if (group_ingame && (mode == 1 || (mode == 0 && num(instances_Data_general_4, 4) == 1)))
        run_loop<Loop::restartnow>(1);
}

// MF_initagain(): the script set-up again, whatever the groups.
void Frames::MF_initagain() {
    call_script(str_setupmenu, fixed_value(newest(instances_Data_editor)), fixed_value(newest(instances_Data_editor_2)),
                fixed_value(newest(instances_Data_editor_3)), fixed_value(newest(instances_Data_editor_4)),
                fixed_value(newest(instances_Editor_levelplacer)), fixed_value(newest(instances_Editor_tileplacer)),
                true);
    run_loop<Loop::luasetup>(1);
    call_script(str_setupmods_global);
}

void Frames::MF_intro() {
    if (!group_ingame) return;
    set_num(instances_Data_general, 18, 1);
    set_num(instances_Data_ending, 4, 1);
    set_num(instances_Data_ending, 5, 1);
    set_num(instances_Data_general_4, 2, 1);
}

void Frames::MF_credits() {
    if (group_ingame) set_num(instances_Data_ending, 10, get_lua_arg_number(1));
}
