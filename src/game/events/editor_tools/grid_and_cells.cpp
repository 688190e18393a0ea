// The events of three small editor loops: the grid lines follow a shift of the room's view, the
// buttons of the current-object list are rearranged by drag and drop, and emptying a map cell
// removes its units layer by layer.
#include <cmath>

#include "game/events/editor_tools/editor_tools.h"

using namespace editor_tools;

namespace {

// The object list's cells are 36 pixels square from its top-left anchor.
constexpr double list_cell = 36;
double list_cell_x(double column) { return position_x(newest(frames.instances_Game_objlisttopleft)) + column * list_cell; }
double list_cell_y(double row) { return position_y(newest(frames.instances_Game_objlisttopleft)) + row * list_cell; }

// The object-list button that a number variable of Data_editor_3 holds; null for anything else.
FrameObject* held_button(int k) {
    return held_instance(frames.instances_Editor_objlistbutton, num(frames.instances_Data_editor_3, k));
}

// A button takes the cell (column, row) of the list as its place, and tells the scripts by its id
// (element 1 of string 0) and object name (element 2).
void settle_button(FrameObject* button, double column, double row) {
    set_num(button, 3, list_cell_x(column));
    set_num(button, 4, list_cell_y(row));
    set_num(button, 6, column);
    set_num(button, 7, row);
    set_num(button, 17, num(button, 3));
    set_num(button, 18, num(button, 4));
    RuntimeString id = comma_field(str(button, 0), 1);
    RuntimeString name = comma_field(str(button, 0), 2);
    call_script(str_changeobjectgridpos_tempid, id.empty() ? 0.0 : string_to_number(id), name, column, row);
}

// The first unit of the kind on the cursor cell on layer i of the "emptytile" walk, removed through
// the scripts; level icons and special objects also reset the undo history.
void remove_first_unit(UnitKind kind) {
    double x = cell_x(), y = cell_y(), layer = frames.loop(Loop::emptytile).index;
    if (!select_where(frames.qualifier_0, [&](FrameObject* o) {
            return num(o, 3) == x && num(o, 4) == y && num(o, 8) == layer && unit_kind(o) == kind;
        }))
        return;
    FrameObject* unit = first_selected(frames.qualifier_0);
    if (kind == UnitKind::ordinary) {
        call_script(str_removetile, fixed_value(unit), x, y);
        return;
    }
    call_script(str_removetile, fixed_value(unit), x, y, true);
    call_script(str_resetundo_editor);
}

}  // namespace

void Frames::adjustgrid_shift_grid() {
    double dx = num(instances_Data_vars, 0), dy = num(instances_Data_vars, 1);
    for (InstanceList* lines : {&instances_Grid_horizontal, &instances_Grid_vertical})
        each_instance(*lines, [dx, dy](FrameObject* o) {
            o->set_position(to_int(position_x(o) + dx), to_int(position_y(o) + dy));
        });
}

// While a button is dragged over the list, the button under the cursor stands in the cell where the
// drag began, and goes back to its place once the cursor leaves its cell.
void Frames::loop_editor_objectgrid_check() {
    if (!group_editor) return;
    if (FrameObject* displaced = held_button(1)) {
        displaced->set_position(to_int(num(displaced, 3)), to_int(num(displaced, 4)));
        set_num(instances_Data_editor_3, 1, 0);
    }
    objectgrid_find_target();
    if (!group_editor) return;
    if (FrameObject* displaced = held_button(1)) {
        InstanceList& cursor_cell = instances_Editor_objectcursor;
        displaced->set_position(to_int(std::floor(list_cell_x(num(cursor_cell, 5)))),
                                to_int(std::floor(list_cell_y(num(cursor_cell, 6)))));
    }
}

// The button whose place is the list cell under the cursor, other than the one already displaced.
void Frames::objectgrid_find_target() {
    if (!group_editor) return;
    InstanceList& cursor_cell = instances_Editor_objectcursor;
    double x = list_cell_x(num(cursor_cell, 3)), y = list_cell_y(num(cursor_cell, 4));
    FrameObject* displaced = held_button(1);
    if (!select_where(instances_Editor_objlistbutton,
                      [&](FrameObject* o) { return num(o, 3) == x && num(o, 4) == y && o != displaced; }))
        return;
    set_num(instances_Data_editor_3, 1, fixed_value(first_selected(instances_Editor_objlistbutton)));
}

void Frames::objectgrid_drop_dragged() {
    if (!group_editor) return;
    FrameObject* dragged = held_button(0);
    if (!dragged) return;
    double column = num(instances_Editor_objectcursor, 3), row = num(instances_Editor_objectcursor, 4);
    dragged->set_position(to_int(list_cell_x(column)), to_int(list_cell_y(row)));
    settle_button(dragged, column, row);
}

// The displaced button already stands in the dragged button's first cell (the preview swap).
void Frames::objectgrid_drop_swapped() {
    if (!group_editor || num(instances_Data_editor_3, 1) == 0) return;
    FrameObject* displaced = held_button(1);
    if (!displaced) return;
    settle_button(displaced, num(instances_Editor_objectcursor, 5), num(instances_Editor_objectcursor, 6));
}

void Frames::objectgrid_reset_buttons() {
    if (!group_editor) return;
    set_num(instances_Data_editor_3, 0, 0);
    set_num(instances_Data_editor_3, 1, 0);
    select_all(&instances_Editor_objlistbutton);
    for_each_selected(instances_Editor_objlistbutton, objlist_button_colours_slot, [this] { objlist_button_colours(); });
}

void Frames::emptytile_remove_units() {
    if (group_editor) remove_first_unit(UnitKind::ordinary);
}

void Frames::emptytile_remove_levels() {
    if (group_editor) remove_first_unit(UnitKind::level_icon);
}

void Frames::emptytile_remove_specials() {
    if (group_editor) remove_first_unit(UnitKind::special);
}
