// For-each passes that hand instances to the scripts as fixed values: the results of the path,
// gate, special-object and editor unit lookups, the cells of the editor's line tool as a table
// argument, and the script calls that remove selected units and delete special objects.
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"

void Frames::find_paths_result() {
    if (group_ingame) push_lua_result_number(fixed_value(find_paths_result_slot));
}

void Frames::find_gates_result() {
    if (group_ingame) push_lua_result_number(fixed_value(find_gates_result_slot));
}

void Frames::find_special_result() { push_lua_result_number(fixed_value(find_special_result_slot)); }

// The unit's object name goes to string variable 0 of Data_vars; the unit is a result when the
// name is the one asked for (argument 1 of MF_findunit_editor).
void Frames::find_unit_editor_result() {
    FrameObject* unit = find_unit_editor_result_slot;
    const RuntimeString& name = unit->get_name() ? *unit->get_name() : empty_string;
    set_str(instances_Data_vars, 0, name);
    RuntimeString wanted = get_lua_arg_string(1);
    if (string_equals(&name, &wanted)) push_lua_result_number(fixed_value(unit));
}

// One line-tool indicator's cell, {x, y}, into the table argument being built for the script.
void Frames::line_tool_coords() {
    if (!group_editor) return;
    FrameObject* indicator = line_tool_coords_slot;
    push_script_arg(script_table(num(indicator, 3), num(indicator, 4)));
}

// A unit that the editor's border clean-up selected is removed through the script, unless it is
// exempt (flag 15) or it is the unit the editor holds (number 13 of Data_editor).
void Frames::foreach_border_cleanup() {
    if (!group_editor) return;
    FrameObject* unit = foreach_border_cleanup_slot;
    if (flag(unit, 15) || object_from_fixed(num(instances_Data_editor, 13)) == unit) return;
    call_script(str_removetile, fixed_value(unit), num(unit, 3), num(unit, 4), nullptr, true);
    call_script(str_resetundo_editor);
}

// The object of a cancelled drag: a special object without flag 15 goes back to the drag's origin
// cell (numbers 5 and 6 of Data_3d) and is deleted through the script.
void Frames::foreach_drag_cancel() {
    if (!group_editor) return;
    FrameObject* unit = foreach_drag_cancel_slot;
    if (!string_equals(&str(unit, 2), &str_specialobject) || flag(unit, 15)) return;
    set_num(unit, 3, num(instances_Data_3d, 5));
    set_num(unit, 4, num(instances_Data_3d, 6));
    call_script(str_editordelete, fixed_value(unit));
}
