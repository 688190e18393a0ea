// Copy, pick and empty the cell under the editor's cursor: copying takes the unit there as the
// current object (an eyedropper), picking also removes it from the level, and emptying clears the
// cell on every layer. Each action has a mouse twin (a press event) and a control twin (a tick
// event); one table of members and one routine serve all fourteen.
#include "game/events/editor_tools/editor_tools.h"
#include "objects/tile_map.h"

using namespace editor_tools;

namespace {

// Which input fires a member: the three control triggers read numbers of the controller data, and
// the three click triggers read mouse buttons, with left Shift or left Ctrl where named.
enum class Trigger : uint8_t { copy_control, shift_click, middle_click, pick_control, ctrl_middle_click, empty_control };
enum class Cell : uint8_t { unit, path, empty, any };
enum class Action : uint8_t { copy, pick, empty_cell };
// Each set bit adds one refusal check in run_member, and the bits combine with |; for example,
// needs_no_selection | needs_no_drag (value 3) refuses when either number 21 of editor4 or number
// 13 of editor is nonzero.
enum : uint8_t { needs_no_selection = 1, needs_no_drag = 2, needs_no_ctrl = 4 };

// One row of the table; run_member reads all four fields and nothing else decides what a member
// does.
struct Member {
    Trigger trigger;
    Cell cell;
    Action action;
    uint8_t needs;
};

// Rows differ in their needs bits even within one family; copy_path_by_control and
// copy_empty_by_control check only the drag number, not the selection number.
constexpr Member copy_unit_by_control{Trigger::copy_control, Cell::unit, Action::copy, needs_no_selection | needs_no_drag};
constexpr Member copy_unit_by_shift_click{Trigger::shift_click, Cell::unit, Action::copy, needs_no_selection};
constexpr Member copy_path_by_control{Trigger::copy_control, Cell::path, Action::copy, needs_no_drag};
constexpr Member copy_path_by_shift_click{Trigger::shift_click, Cell::path, Action::copy, needs_no_selection};
constexpr Member copy_empty_by_control{Trigger::copy_control, Cell::empty, Action::copy, needs_no_drag};
constexpr Member copy_empty_by_shift_click{Trigger::shift_click, Cell::empty, Action::copy, needs_no_selection};
// Every pick row refuses while left Ctrl is held, so a middle click with Ctrl reaches only
// empty_cell_by_ctrl_middle_click instead of both picking and emptying.
constexpr Member pick_unit_by_middle_click{Trigger::middle_click, Cell::unit, Action::pick, needs_no_selection | needs_no_ctrl};
constexpr Member pick_unit_by_control{Trigger::pick_control, Cell::unit, Action::pick, needs_no_selection | needs_no_ctrl};
constexpr Member pick_path_by_middle_click{Trigger::middle_click, Cell::path, Action::pick, needs_no_selection | needs_no_ctrl};
constexpr Member pick_path_by_control{Trigger::pick_control, Cell::path, Action::pick, needs_no_selection | needs_no_ctrl};
constexpr Member pick_empty_by_middle_click{Trigger::middle_click, Cell::empty, Action::pick, needs_no_selection | needs_no_ctrl};
constexpr Member pick_empty_by_control{Trigger::pick_control, Cell::empty, Action::pick, needs_no_selection | needs_no_ctrl};
constexpr Member empty_cell_by_ctrl_middle_click{Trigger::ctrl_middle_click, Cell::any, Action::empty_cell, needs_no_selection};
constexpr Member empty_cell_by_control{Trigger::empty_control, Cell::any, Action::empty_cell, needs_no_selection};

bool pick_triggered(Trigger trigger) {
    switch (trigger) {
        // The copy and empty controls fire on value 1, while the pick control fires on -1 of a
        // different number.
        case Trigger::copy_control: return num(controls2(), 2) == 1;
        case Trigger::shift_click: return is_mouse_pressed(1) && lshift_held();
        case Trigger::middle_click: return is_mouse_pressed(2);
        case Trigger::pick_control: return num(controls(), 13) == -1;
        case Trigger::ctrl_middle_click: return is_mouse_pressed(2) && lctrl_held();
        case Trigger::empty_control: return num(controls2(), 25) == 1;
    }
    // Unreachable for the six listed enumerators; it only covers a value outside them.
    return false;
}

// The unit of the member's kind under the cursor (path units are "path" in string 0); for the
// empty rows the cursor must hold exactly no unit. Null when the cell does not fit.
bool cell_fits(Cell cell, FrameObject*& unit) {
    // Number 5 of the cursor names the unit under it as a value for level_unit; 0 means no unit.
    double held = num(cursor(), 5);
    switch (cell) {
        // The unit stays null here; copy and pick then take their forget branch and never read it.
        case Cell::empty: return held == 0;
        // Any cell inside the level fits; empty_cell does not use the unit.
        case Cell::any: return cell_inside();
        case Cell::unit:
        case Cell::path:
            unit = level_unit(held);
            // A path unit under a unit row gives true == false, which is false, so the unit rows
            // skip path units and the path rows skip all others; any live unit fits exactly one of
            // the two.
            return unit && str_is(unit, 0, str_path) == (cell == Cell::path);
    }
    return false;
}

// No current object: the name empty and its cell values -1.
void forget_current_object() {
    FrameObject* placer = newest(frames.instances_Editor_levelplacer);
    set_str(placer, 0, empty_string);
    // Numbers 3 to 6 of the placer, four in all, are set to -1.
    for (int k = 3; k <= 6; ++k) set_num(placer, k, -1);
}

void copy_unit(FrameObject* unit) {
    call_script(str_copytile, fixed_value(newest(frames.instances_Editor_levelplacer)), fixed_value(unit));
}

// The current object is set first, so that the loops run afterwards read the new one.
void copy(Cell cell, FrameObject* unit) {
    if (cell == Cell::empty) forget_current_object();
    else copy_unit(unit);
    // Path copies skip both hotbar loops but still refresh the cursor and the eraser.
    if (cell != Cell::path) frames.run_loop<Loop::hotbar_updateslot>(1);
    frames.run_loop<Loop::updatecursor>(1);
    if (cell != Cell::path) frames.run_loop<Loop::hotbar_pickselected>(1);
    frames.run_loop<Loop::copytile_eraser>(1);
    editor_sound("editor_chk");
    if (cell == Cell::unit) set_str(editor(), 9, empty_string);
}

void pick(Cell cell, FrameObject* unit) {
    if (cell == Cell::empty) {
        forget_current_object();
        refresh_object_in_hand();
        set_num(cursor(), 6, 0);
        editor_sound("editor_chk");
        return;
    }
    InstanceList& vars = frames.instances_Data_vars;
    // The unit's value is parked in number 0 of Data_vars before the scripts and loops run, and
    // the removal call reads it back from there.
    set_num(vars, 0, fixed_value(unit));
    copy_unit(unit);
    if (cell == Cell::unit) frames.run_loop<Loop::hotbar_updateslot>(1);
    frames.run_loop<Loop::updatecursor>(1);
    // Removal comes only after copy_unit, so the current object already holds the unit's data when
    // the unit leaves the level.
    call_script(str_removetile, num(vars, 0), cell_x(), cell_y());
    mark_changed();
    // Leaves an undo step pending, which the per-tick undo commit turns into one step.
    mark_undo_pending();
    if (cell == Cell::unit) frames.run_loop<Loop::hotbar_pickselected>(1);
    set_num(cursor(), 6, 0);
    editor_sound("editor_chuk");
    if (cell == Cell::unit) set_str(editor(), 9, empty_string);
}

// Every layer of the map, and two passes more for the unit layers beyond them.
void empty_cell() {
    // Hands the layer number in number 8 of editor to the emptytile loop through number 9 of
    // editor3.
    set_num(editor3(), 9, num(editor(), 8));
    TileMap* map = static_cast<TileMap*>(frames.instances_Tile_Map.newest);
    // One pass per map layer plus two; with 3 layers that is 5 passes, and with no tile map it is
    // 2.
    frames.run_loop<Loop::emptytile>(int32_t(map ? map->get_layer_count() : 0) + 2);
    editor_sound("editor_chuk");
}

void run_member(const Member& m) {
    // These gates apply to all fourteen members, before any member-specific need.
    if (!frames.group_editor || !pick_triggered(m.trigger) || !menu_is(str_editor) || scripts_block_input() ||
        num(editor2(), 0) != 0)
        return;
    if ((m.needs & needs_no_selection) && num(editor4(), 21) != 0) return;
    if ((m.needs & needs_no_drag) && num(editor(), 13) != 0) return;
    if ((m.needs & needs_no_ctrl) && lctrl_held()) return;
    double brush = num(editor(), 1);
    // Emptying needs brush 0; copy and pick refuse tool 4 and brushes 1 and 4. So with brush 2,
    // copy works but emptying is refused.
    if (m.action == Action::empty_cell ? brush != 0 : (tool() == 4 || brush == 1 || brush == 4)) return;
    // Filled only by the unit and path rows of cell_fits.
    FrameObject* unit = nullptr;
    if (!cell_fits(m.cell, unit)) return;
    // Number 7 of editor becomes 10; the direction buttons refuse while this number is nonzero.
    set_num(editor(), 7, 10);
    switch (m.action) {
        case Action::copy: copy(m.cell, unit); break;
        case Action::pick: pick(m.cell, unit); break;
        case Action::empty_cell: empty_cell(); break;
    }
}

}  // namespace

// The :: selects the namespace-scope table row, because the member function bears the same name.
void Frames::copy_unit_by_control() { run_member(::copy_unit_by_control); }
void Frames::copy_unit_by_shift_click() { run_member(::copy_unit_by_shift_click); }
void Frames::copy_path_by_control() { run_member(::copy_path_by_control); }
void Frames::copy_path_by_shift_click() { run_member(::copy_path_by_shift_click); }
void Frames::copy_empty_by_control() { run_member(::copy_empty_by_control); }
void Frames::copy_empty_by_shift_click() { run_member(::copy_empty_by_shift_click); }
void Frames::pick_unit_by_middle_click() { run_member(::pick_unit_by_middle_click); }
void Frames::pick_unit_by_control() { run_member(::pick_unit_by_control); }
void Frames::pick_path_by_middle_click() { run_member(::pick_path_by_middle_click); }
void Frames::pick_path_by_control() { run_member(::pick_path_by_control); }
void Frames::pick_empty_by_middle_click() { run_member(::pick_empty_by_middle_click); }
void Frames::pick_empty_by_control() { run_member(::pick_empty_by_control); }
void Frames::empty_cell_by_ctrl_middle_click() { run_member(::empty_cell_by_ctrl_middle_click); }
void Frames::empty_cell_by_control() { run_member(::empty_cell_by_control); }
