// A unit dragged with left Ctrl follows the cursor cell by cell; the scripts hear of each move of
// an ordinary unit or a level icon so that they keep their unit map and dynamic tiles. An ordinary
// unit also takes the current layer.
#include "game/events/editor_tools/editor_tools.h"

using namespace editor_tools;

namespace {

// The dragged unit (number 13 of Data_editor) when it is of that kind and the cursor entered
// another cell (or, for an ordinary unit, the layer changed); null otherwise.
FrameObject* dragged_unit_to_move(UnitKind kind) {
    if (!menu_is(str_editor) || num(editor(), 0) != 0) return nullptr;
    bool moved = num(cursor(), 1) != cell_x() || num(cursor(), 2) != cell_y() ||
                 (kind == UnitKind::ordinary && num(cursor(), 20) != num(editor(), 8));
    if (!moved) return nullptr;
    FrameObject* unit = level_unit(num(editor(), 13));
    if (!unit) return nullptr;
    return unit_kind(unit) == kind ? unit : nullptr;
}

void move_to_cursor(FrameObject* unit) {
    mark_changed();
    set_num(unit, 3, cell_x());
    set_num(unit, 4, cell_y());
}

void tell_scripts(FrameObject* unit) {
    double old_x = num(cursor(), 1), old_y = num(cursor(), 2);
    call_script(str_updateunitmap, fixed_value(unit), old_x, old_y, cell_x(), cell_y(), str(unit, 2));
    call_script(str_dynamicat, old_x, old_y);
    call_script(str_dynamic, fixed_value(unit));
    set_num(cursor(), 20, num(editor(), 8));
}

}  // namespace

void Frames::dragged_unit_follow_unit() {
    if (!group_editor) return;
    FrameObject* unit = dragged_unit_to_move(UnitKind::ordinary);
    if (!unit) return;
    move_to_cursor(unit);
    set_num(unit, 8, num(editor(), 8));
    tell_scripts(unit);
}

// Level icons keep their layer.
void Frames::dragged_unit_follow_level() {
    if (!group_editor) return;
    FrameObject* unit = dragged_unit_to_move(UnitKind::level_icon);
    if (!unit) return;
    move_to_cursor(unit);
    tell_scripts(unit);
}

// Special objects move without telling the scripts.
void Frames::dragged_unit_follow_special() {
    if (!group_editor) return;
    if (FrameObject* unit = dragged_unit_to_move(UnitKind::special)) move_to_cursor(unit);
}
