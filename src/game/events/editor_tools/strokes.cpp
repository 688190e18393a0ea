// Line and rectangle strokes of the editor: the place control goes down on an anchor cell, the
// marks between the anchor and the cursor are redrawn whenever the cursor enters another cell, and
// the release hands the marked cells to the scripts in one call (the select tool's release makes a
// selection instead). A right click, left Ctrl or an opened menu cancels the stroke.
#include <cmath>
#include <cstdlib>

#include "game/events/editor_tools/editor_tools.h"
#include "objects/active.h"
#include "platform/log.h"

using namespace editor_tools;

namespace {

// The pen of a line moves 0.05 cells per pass of "editor_drawline".
constexpr double pen_step = 0.05;

// What the redraw events test: the place control held without left Ctrl and a stroke in progress,
// in the editing view, with no unit dragged.
bool stroke_held() {
    return menu_is(str_editor) && num(controls2(), 1) == 1 && num(controls2(), 3) == 0 && num(editor(), 13) == 0 &&
           stroking();
}
// The cursor entered a cell other than the one the marks were last drawn for.
bool cursor_moved_on() { return num(cursor(), 10) != cell_x() || num(cursor(), 11) != cell_y(); }
bool rect_redraw_due() { return stroke_held() && rectangle_tool() && cursor_moved_on() && cell_inside(); }

// The place control released during a stroke of the line or a rectangle tool.
bool stroke_released() {
    return menu_is(str_editor) && num(controls2(), 1) == 0 && num(editor(), 13) == 0 && tool() >= 1 && tool() <= 3 &&
           stroking();
}

void remember_drawn_cell() {
    set_num(cursor(), 10, cell_x());
    set_num(cursor(), 11, cell_y());
}

void cancel_stroke() {
    set_num(editor2(), 14, 0);
    destroy_marks();
    set_num(editor4(), 19, 0);
    set_num(editor4(), 20, 0);
    set_num(editor4(), 21, 0);
    editor_sound("editor_brap");
}

// Which border marks of a select stroke a box frame applies to: a column (row) test against the
// rectangle's width (height), and a test of the size itself.
enum class Size : uint8_t { any, row, column, long_row, long_column, single };
struct BoxFrame {
    Edge x, y;
    Size size;
    int32_t frame;
};
// In member order: a later frame overrides an earlier one on the same mark.
constexpr BoxFrame box_frames[15] = {
    {Edge::first, Edge::first, Size::any, 0},       {Edge::inner, Edge::first, Size::any, 1},
    {Edge::last, Edge::first, Size::any, 2},        {Edge::first, Edge::inner, Size::any, 3},
    {Edge::last, Edge::inner, Size::any, 4},        {Edge::first, Edge::last, Size::any, 5},
    {Edge::inner, Edge::last, Size::any, 6},        {Edge::last, Edge::last, Size::any, 7},
    {Edge::first, Edge::first, Size::row, 8},       {Edge::first, Edge::last, Size::column, 9},
    {Edge::last, Edge::first, Size::row, 10},       {Edge::first, Edge::first, Size::column, 11},
    {Edge::inner, Edge::first, Size::long_row, 12}, {Edge::first, Edge::inner, Size::long_column, 13},
    {Edge::first, Edge::first, Size::single, 14},
};

bool size_fits(Size size, double w, double h) {
    switch (size) {
        case Size::any: return true;
        case Size::row: return w > 1 && h == 1;
        case Size::column: return w == 1 && h > 1;
        case Size::long_row: return w > 2 && h == 1;
        case Size::long_column: return w == 1 && h > 2;
        case Size::single: return w == 1 && h == 1;
    }
    return false;
}

void show_box_frame(const BoxFrame& row) {
    double w = num(cursor(), 14), h = num(cursor(), 15);
    InstanceList& marks = frames.instances_Editor_line_indicator;
    if (!select_where(marks, [&](FrameObject* o) {
            return o->get_direction() == 1 && on_edge(row.x, num(o, 1), w) && on_edge(row.y, num(o, 2), h);
        }))
        return;
    if (!size_fits(row.size, w, h)) return;
    for_selected(marks, [&](FrameObject* o, int32_t) {
        if (Active* mark = sprite_of(o)) mark->force_frame(row.frame);
    });
}

}  // namespace

void Frames::stroke_start() {
    if (!group_editor || !menu_is(str_editor) || num(controls2(), 1) != 1 || num(controls2(), 3) != 0 ||
        num(editor(), 0) != 0 || num(editor(), 1) == 2 || num(editor(), 13) != 0 ||
        num(instances_Data_general_4, 8) != 0 || tool() < 1 || tool() > 4 || stroking() ||
        num(editor4(), 17) != -1 || num(editor4(), 18) != -1 || num(cursor(), 6) != 0 || !cell_inside() ||
        num(editor(), 7) != 0 || scripts_block_input() || lctrl_held() || lshift_held())
        return;
    set_num(editor2(), 15, cell_x());
    set_num(editor2(), 16, cell_y());
    set_num(editor2(), 14, 1);
}

// The pen goes back to the anchor cell's centre, aimed at the cursor cell's centre (angles with
// the y axis pointing up).
void Frames::line_stroke_reset_pen() {
    if (!group_editor || !stroke_held() || tool() != 1 || !cursor_moved_on()) return;
    set_num(cursor(), 7, num(editor2(), 15) + 0.5);
    set_num(cursor(), 8, num(editor2(), 16) + 0.5);
    set_num(cursor(), 9,
            -std::atan2(cell_y() + 0.5 - num(cursor(), 8), cell_x() + 0.5 - num(cursor(), 7)) * degrees_per_radian);
    destroy_marks();
}

// The script walks the pen and says when the line is done. A script that never says so would hold
// the game in this loop, so the walk stops after twice the passes the pen needs to get there.
void Frames::line_stroke_redraw() {
    if (!group_editor || !stroke_held() || tool() != 1 || !cursor_moved_on()) return;
    remember_drawn_cell();
    double distance = std::abs(cell_x() + 0.5 - num(cursor(), 7)) + std::abs(cell_y() + 0.5 - num(cursor(), 8));
    int32_t passes = to_int(std::ceil(2 * (distance + 2) / pen_step));
    run_loop<Loop::editor_drawline>(passes);
    LoopState& walk = loop(Loop::editor_drawline);
    if (walk.running && walk.index >= passes) {
        walk.running = 0;
        log_line("Line tool: the script \"editor_drawline\" did not end the line within ", passes,
                 " steps; the line stops there");
    }
}

void Frames::rect_stroke_reset_pen() {
    if (!group_editor || !stroke_held() || !rectangle_tool() || !cursor_moved_on()) return;
    set_num(cursor(), 7, num(editor2(), 15));
    set_num(cursor(), 8, num(editor2(), 16));
    destroy_marks();
}

void Frames::rect_stroke_redraw_right() {
    if (!group_editor || !rect_redraw_due() || cell_x() < num(editor2(), 15)) return;
    remember_drawn_cell();
    run_loop<Loop::editor_drawrect_x>(to_int(std::abs(cell_x() - num(editor2(), 15) + 1)));
}

void Frames::rect_stroke_redraw_left() {
    if (!group_editor || !rect_redraw_due() || !(cell_x() < num(editor2(), 15))) return;
    remember_drawn_cell();
    run_loop<Loop::editor_drawrect_x>(to_int(std::abs(cell_x() - num(editor2(), 15))) + 1);
}

// The release builds one "placetile_table" call across three events: the object's name and the
// table are opened here, filled with the marks' cells, then closed and sent.
void Frames::stroke_release_begin() {
    if (!group_editor || !stroke_released()) return;
    push_script_arg(current_object());
    begin_lua_arg_table();
}

void Frames::stroke_release_collect() {
    if (!group_editor || !stroke_released()) return;
    select_all(&instances_Editor_line_indicator);
    for_each_selected(instances_Editor_line_indicator, line_tool_coords_slot, [this] { line_tool_coords(); });
}

void Frames::stroke_release_commit() {
    if (!group_editor || !stroke_released()) return;
    mark_changed();
    set_num(editor2(), 14, 0);
    end_lua_arg_table();
    push_script_arg(num(editor(), 8));
    push_script_arg(num(editor(), 9));
    call_lua_function(str_placetile_table);
    call_script(str_updateundo_editor);
    editor_sound("editor_bop");
}

// Under the fill tool the marks are the fill preview and stay.
void Frames::clear_stroke_marks() {
    if (!group_editor || tool() == 5 || stroking() || !exists(instances_Editor_line_indicator)) return;
    destroy_marks();
}

void Frames::box_mark_frame_1() { if (group_editor) show_box_frame(box_frames[0]); }
void Frames::box_mark_frame_2() { if (group_editor) show_box_frame(box_frames[1]); }
void Frames::box_mark_frame_3() { if (group_editor) show_box_frame(box_frames[2]); }
void Frames::box_mark_frame_4() { if (group_editor) show_box_frame(box_frames[3]); }
void Frames::box_mark_frame_5() { if (group_editor) show_box_frame(box_frames[4]); }
void Frames::box_mark_frame_6() { if (group_editor) show_box_frame(box_frames[5]); }
void Frames::box_mark_frame_7() { if (group_editor) show_box_frame(box_frames[6]); }
void Frames::box_mark_frame_8() { if (group_editor) show_box_frame(box_frames[7]); }
void Frames::box_mark_frame_9() { if (group_editor) show_box_frame(box_frames[8]); }
void Frames::box_mark_frame_10() { if (group_editor) show_box_frame(box_frames[9]); }
void Frames::box_mark_frame_11() { if (group_editor) show_box_frame(box_frames[10]); }
void Frames::box_mark_frame_12() { if (group_editor) show_box_frame(box_frames[11]); }
void Frames::box_mark_frame_13() { if (group_editor) show_box_frame(box_frames[12]); }
void Frames::box_mark_frame_14() { if (group_editor) show_box_frame(box_frames[13]); }
void Frames::box_mark_frame_15() { if (group_editor) show_box_frame(box_frames[14]); }

// Released without a release event, left Ctrl pressed, or a menu opened during the stroke.
void Frames::stroke_cancel() {
    if (!group_editor || !stroking()) return;
    bool released = num(controls2(), 1) == 0 && tool() != 5 && num(editor(), 13) == 0 && !scripts_block_input();
    bool ctrl = lctrl_held() && !scripts_block_input() && num(editor(), 13) == 0;
    if (!released && !ctrl && menu_is(str_editor)) return;
    cancel_stroke();
}

void Frames::stroke_cancel_right_click() {
    if (!group_editor || !is_mouse_pressed(3) || scripts_block_input() || num(editor(), 13) != 0 || !stroking())
        return;
    cancel_stroke();
}
