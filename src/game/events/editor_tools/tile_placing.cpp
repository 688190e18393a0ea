// The editor's map clicks: the place control on a cell places, changes, removes or flood-fills
// tiles through the scripts. Each cell acts once per visit (the cell latch) and an edit leaves an
// undo step pending for the commit later in the tick.
#include "game/events/editor_tools/editor_tools.h"

using namespace editor_tools;

namespace {

// What every map click needs: the editing view, no drag or interface press, the cursor on the
// editable map in a cell not acted on yet, and no lock.
bool map_click_allowed() {
    return menu_is(str_editor) && num(editor(), 0) == 0 && num(editor(), 1) != 2 && num(editor(), 13) == 0 &&
           num(frames.instances_Data_general_4, 8) == 0 && num(cursor(), 6) == 0 && cell_inside() &&
           num(editor(), 7) == 0 && !scripts_block_input();
}

// The place control held without left Ctrl (number 1 of Data_controls_editor_2), with none held
// with it (number 3: the unit drag), and no unit drag being held (number 4 of Data_3d).
bool placing_held() {
    return num(controls2(), 1) == 1 && num(frames.instances_Data_3d, 4) == 0;
}

void remove_unit(FrameObject* unit) {
    call_script(str_removetile, fixed_value(unit), cell_x(), cell_y());
}

void put_tile(bool level_icon_flag) {
    mark_changed();
    mark_undo_pending();
    if (level_icon_flag)
        call_script(str_placetile, current_object(), cell_x(), cell_y(), num(editor(), 8), num(editor(), 9), nullptr,
                    nullptr, true);
    else
        call_script(str_placetile, current_object(), cell_x(), cell_y(), num(editor(), 8), num(editor(), 9));
    set_num(cursor(), 6, 1);
}

}  // namespace

// The normal tool without a current object removes the unit under the cursor.
void Frames::erase_unit_without_object() {
    if (!group_editor || !map_click_allowed() || !placing_held() || tool() != 0 || !current_object().empty() ||
        lctrl_held())
        return;
    FrameObject* unit = unit_under_cursor();
    if (!unit) return;
    remove_unit(unit);
    set_num(cursor(), 6, 1);
    mark_changed();
    mark_undo_pending();
    editor_sound("editor_bup");
}

void Frames::place_tile() {
    if (!group_editor || !map_click_allowed() || !placing_held() || num(controls2(), 3) != 0 || tool() != 0 ||
        num(cursor(), 5) != 0 || current_object().empty() || lctrl_held() || lshift_held())
        return;
    put_tile(false);
    editor_sound("editor_bip");
}

// Left Shift places a level icon with the scripts' extra flag, silently.
void Frames::place_level_tile_shift() {
    if (!group_editor || !map_click_allowed() || !placing_held() || num(controls2(), 3) != 0 || tool() != 0 ||
        num(cursor(), 5) != 0 || !string_equals(&current_object(), &str_level) || lctrl_held() || !lshift_held())
        return;
    put_tile(true);
}

void Frames::erase_tool_remove_unit() {
    if (!group_editor || !map_click_allowed() || !placing_held() || num(controls2(), 3) != 0 || tool() != 6 ||
        lctrl_held() || lshift_held())
        return;
    FrameObject* unit = unit_under_cursor();
    if (!unit) return;
    mark_changed();
    mark_undo_pending();
    set_num(cursor(), 6, 1);
    remove_unit(unit);
    editor_sound("editor_bup");
}

// The fill tool acts once per press and commits its own undo step.
void Frames::fill_tool_flood_fill() {
    if (!group_editor || !map_click_allowed() || num(controls2(), 0) != 1 || num(controls2(), 3) != 0 ||
        tool() != 5 || stroking() || lctrl_held() || lshift_held())
        return;
    mark_changed();
    call_script(str_flood_fill, current_object(), cell_x(), cell_y(), num(editor(), 8), num(editor(), 9));
    call_script(str_updateundo_editor);
    run_loop<Loop::updatefloodfill>(1);
}

// The normal tool with a current object replaces the unit under the cursor.
void Frames::change_unit() {
    if (!group_editor || !map_click_allowed() || !placing_held() || tool() != 0 || current_object().empty() ||
        lctrl_held())
        return;
    FrameObject* unit = unit_under_cursor();
    if (!unit) return;
    mark_changed();
    call_script(str_changetile, current_object(), cell_x(), cell_y(), num(editor(), 8), num(editor(), 9),
                fixed_value(unit));
    set_num(cursor(), 6, 1);
    for (InstanceList* picker : {&instances_Editor_palettepicker, &instances_Editor_palettepicker_2}) {
        set_num(*picker, 3, -1);
        set_num(*picker, 4, -1);
    }
    mark_undo_pending();
    editor_sound("editor_bip");
}
