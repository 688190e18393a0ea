// The question asked before a new level is set up, "themeload_confirm_newlevel": whether a
// theme is loaded for it (number 11 of Data_editor_4). "yes" opens the theme list over the new
// level, in its new-level form (number 12 of Data_editor_3). Neither answer locks the menu.
#include "game/events/buttons/menu_buttons.h"

namespace {

// A new level refused (its slot taken; the loop logs it and leaves the open level as it was) ends
// the flow where it began, at the level list's page, with no theme list to load into the open level.
bool end_refused_new_level() {
    Frames& f = frames;
    if (f.new_level_made) return false;
    set_num(f.instances_Data_editor_4, 11, 0);
    set_num(f.instances_Data_editor_3, 12, 0);
    call_script(str_changemenu, str_level, num(f.instances_Data_editor_3, 3));
    return true;
}

}  // namespace

void Frames::button_themeload_confirm_newlevel_no() {
    if (menu_locked()) return;
    set_num(instances_Data_editor_4, 11, 0);
    set_num(instances_Data_editor_3, 12, 0);
    show_selector(false);
    set_str(instances_Data_editor_3, 0, empty_string);
    run_loop<Loop::newlevel_init>(1);
    end_refused_new_level();
    mark_press_handled();
}

void Frames::button_themeload_confirm_newlevel_yes() {
    if (menu_locked()) return;
    set_num(instances_Data_editor_4, 11, 1);
    mark_press_handled();
    run_loop<Loop::newlevel_init>(1);
    if (end_refused_new_level()) return;
    call_script(str_submenu, str_themeload, script_table(true, num(instances_Data_editor_3, 3)));
    set_num(instances_Data_editor_3, 12, 1);
}
