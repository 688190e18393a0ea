// Back into the editor from a play-test, and the object-settings menu "objectedit": opening it
// puts the map cursor and the slot marker away, closing it removes the shown object, its colour
// pickers and the menu's number displays.
#include "game/events/editor_tools/editor_tools.h"

using namespace editor_tools;

// The level being played is opened in the editor again; the groups switch here, so this runs
// whichever group is on.
void Frames::enter_editor_from_level() {
    group_editor = 1;
    group_ingame = 0;
    set_num(instances_Data_general, 2, 5);
    set_str(editor(), 1, str(instances_Data_general, 1));
    set_str(editor(), 3, str(instances_Data_general, 2));
    set_str(editor(), 4, str(instances_Data_general, 3));
    set_num(editor(), 0, 0);
    set_num(editor(), 1, 0);
    set_num(editor(), 14, 1);
    call_script(str_clearunits);
    run_loop<Loop::clear>(1);
    run_loop<Loop::loadeditor>(1);
    call_script(str_changemenu, str_editor);
    each_instance(instances_Editor_selector, [](FrameObject* o) { set_num(o, 0, 0); });
    set_input_cooldown();
    every_set_visible(instances_Editor_currobjlist_selector, true);
}

void Frames::loop_enter_objectedit() {
    if (!group_editor) return;
    newest_set_visible(instances_Editor_currobjlist_selector, false);
    newest_set_visible(cursor(), false);
    set_num(instances_Data_vars, 2, 0);
}

namespace {

// The unit whose settings are open (number 12 of Data_editor); null once it is gone.
FrameObject* edited_unit() { return level_unit(num(editor(), 12)); }

}  // namespace

void Frames::closeobjectsettings_update_cursor() {
    if (!group_editor || !edited_unit()) return;
    if (string_equals(&current_object(), &str(instances_Data_vars, 0))) run_loop<Loop::updatecursor>(1);
}

// The instance that the menu shows goes with the menu.
void Frames::closeobjectsettings_close() {
    if (!group_editor) return;
    FrameObject* unit = edited_unit();
    if (!unit) return;
    lock_menu(5);
    defer_destroy(unit);
    destroy_all(instances_Editor_colourselector);
    run_loop<Loop::hideobjects>(1);
    every_set_visible(cursor(), true);
    run_loop<Loop::removelevelnum_hack>(1);
}
