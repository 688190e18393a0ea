// Entering and leaving the editor and tidying its screens: the swap between editing and
// play-testing, the pairing setting, the level-number icons and the disabled menu buttons, and
// the hotbar read back from the level's data file.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"

void Frames::loop_swapeditor() {
    // A tested level being played returns to the editor; in the editor the level is tested.
    if (num(instances_Data_general, 14) == 0 && num(instances_Data_general, 2) == 0) {
        set_num(instances_Data_editor_4, 0, -1);
        run_loop<Loop::returntoeditor>(1);
    }
    if (num(instances_Data_general, 14) == 0 && num(instances_Data_general, 2) == 5) {
        run_loop<Loop::testlevel>(1);
        set_num(instances_Data_editor_4, 0, -1);
    }
}

void Frames::loop_changedopairs() {
    if (!group_editor) return;
    set_num(instances_Data_editor_2, 12, 1 - num(instances_Data_editor_2, 12));
    // The settings file keeps the setting plus one, so that 0 or a missing entry means "as it is".
    ini_set_value(instances_Ini_settings, str_editor, str_dopairs, to_int(std::floor(num(instances_Data_editor_2, 12) + 1)));
    call_script(str_changemenu, str_currobjlist_update);
}

void Frames::loop_hideicons() {
    if (group_editor) show_where(instances_Editor_levelnum, false, [](FrameObject* o) { return flag(o, 1); });
}

void Frames::loop_removeicons() {
    if (group_editor) destroy_where(instances_Editor_levelnum, [](FrameObject* o) { return flag(o, 1); });
}

void Frames::loop_disablebuttons() {
    each_instance(qualifier_8, [](FrameObject* o) { set_num(o, 12, 1); });
}

void Frames::loop_loadhotbar() {
    if (group_editor) loadhotbar_row();
}
