// Loops that hand the scripts the level conversions unlocked for the current level, and that run
// the scripts' mod set-up and the restart mod hook.
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"

// One conversion record per pass: its unit's name and, in a table, the targets of the units of
// the level by that name (the table is opened by the record's events).
void Frames::loop_handconvlevels() {
    if (!group_ingame) return;
    handconvlevels_read_converts();
    handconvlevels_push_table();
    if (!group_ingame) return;
    end_lua_arg_table();
    call_script(str_handleconvertedlevels);
}

void Frames::loop_handlemods() { call_script(str_setupmods_levelpack); }

void Frames::loop_restartmodhook() {
    if (group_ingame) call_script(str_do_mod_hook, str_level_restart, script_table());
}
