// Per-tick bookkeeping of the editor's cursor: a newly entered cell frees the cell latch and asks
// for a new fill preview, a closed menu holds the tile tools back until the controller's held
// controls are released, a pending undo step goes to the scripts once per stroke, and the fill
// preview is refreshed once per cell.
#include "game/events/editor_tools/editor_tools.h"

using namespace editor_tools;

namespace {

void remember_cell() {
    set_num(cursor(), 1, cell_x());
    set_num(cursor(), 2, cell_y());
}

void commit_undo() {
    set_num(editor3(), 18, 0);
    call_script(str_updateundo_editor);
}

bool undo_pending() { return num(editor3(), 18) == 1; }

}  // namespace

void Frames::track_cursor_cell() {
    if (!group_editor || !menu_is(str_editor) || num(editor(), 0) != 0) return;
    if (num(cursor(), 1) == cell_x() && num(cursor(), 2) == cell_y()) return;
    remember_cell();
    set_num(cursor(), 6, 0);
    set_num(editor4(), 23, 1);
}

void Frames::hold_cursor_cell() {
    if (!group_editor || num(cursor(), 21) != 1 || !menu_is(str_editor)) return;
    set_num(cursor(), 6, 1);
    remember_cell();
}

void Frames::release_cursor_hold() {
    if (!group_editor || num(cursor(), 21) != 1) return;
    bool pad_released = num(controls(), 12) == 0 && num(controls(), 19) == 0 &&
                        num(instances_Data_controls_editor_3, 19) == 0;
    if (menu_is(str_editor) && !pad_released) return;
    set_num(cursor(), 21, 0);
    set_num(cursor(), 6, 0);
}

// Once placing is no longer held: one undo step for the whole stroke.
void Frames::commit_editor_undo() {
    if (!group_editor || num(controls2(), 1) != 0 || !menu_is(str_editor) || num(editor(), 1) == 2 ||
        !undo_pending())
        return;
    commit_undo();
}

void Frames::commit_editor_undo_outside() {
    if (!group_editor || menu_is(str_editor) || num(instances_Data_general, 2) != 5 || !undo_pending()) return;
    commit_undo();
}

// Not for the level's border cells, nor while a stroke runs.
void Frames::refresh_fill_preview() {
    if (!group_editor || !menu_is(str_editor) || tool() != 5 || stroking() || num(editor4(), 23) != 1) return;
    double w = num(instances_Data_general, 10), h = num(instances_Data_general, 12);
    if (cell_x() < 1 || cell_x() >= w - 1 || cell_y() < 1 || cell_y() >= h - 1) return;
    set_num(editor4(), 23, 0);
    run_loop<Loop::filltest>(1);
}

void Frames::count_down_fill_refresh() {
    if (!group_editor || num(editor4(), 23) <= 0) return;
    add_num(editor4(), 23, -1);
}

void Frames::arm_fill_refresh() {
    if (!group_editor || tool() == 5) return;
    set_num(editor4(), 23, 1);
}
