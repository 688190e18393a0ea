// The question asked before a new level is set up, "themeload_confirm_newlevel": whether a
// theme is loaded for it (number 11 of Data_editor_4). "yes" opens the theme list over the new
// level, in its new-level form (number 12 of Data_editor_3). Neither answer locks the menu.
#include "game/events/buttons/menu_buttons.h"

void Frames::button_themeload_confirm_newlevel_no() {
    if (menu_locked()) return;
    set_num(instances_Data_editor_4, 11, 0);
    set_num(instances_Data_editor_3, 12, 0);
    show_selector(false);
    set_str(instances_Data_editor_3, 0, empty_string);
    run_loop<Loop::newlevel_init>(1);
    mark_press_handled();
}

void Frames::button_themeload_confirm_newlevel_yes() {
    if (menu_locked()) return;
    set_num(instances_Data_editor_4, 11, 1);
    mark_press_handled();
    run_loop<Loop::newlevel_init>(1);
    call_script(str_submenu, str_themeload, script_table(true, num(instances_Data_editor_3, 3)));
    set_num(instances_Data_editor_3, 12, 1);
}
