// The editor's drawing loops: the pen walk of the line tool, the column and row walks of the
// rectangle tools with the marks they lay, the fill tool's preview test and clean-up, the switch
// away from the erase tool after a copy, and the clearing of the whole tile map.
#include <cmath>

#include "game/events/editor_tools/editor_tools.h"
#include "objects/tile_map.h"

using namespace editor_tools;

namespace {

// A new mark is the only selected one of its list.
FrameObject* new_mark() {
    select_none(frames.instances_Editor_line_indicator);
    return create_instance(frames.instances_Editor_line_indicator, 134, -204, 1);
}

// The drawn size of a map cell in pixels.
double drawn_cell_size() { return cell_size() * num(frames.instances_Data_general_2, 12); }

// The visited cell of the rectangle walk: column and row from the anchor.
int32_t rect_column() { return frames.loop(Loop::editor_drawrect_x).index; }
int32_t rect_row() { return frames.loop(Loop::editor_drawrect_y).index; }
bool rect_border_cell() {
    int32_t i = rect_column(), j = rect_row();
    return i == 0 || j == 0 || i == num(cursor(), 14) - 1 || j == num(cursor(), 15) - 1;
}

// The mark made for the visited cell (number 11 of Data_vars), selected alone; null when none.
FrameObject* visited_mark() {
    double held = num(frames.instances_Data_vars, 11);
    if (held == 0) return nullptr;
    return select_instance(frames.instances_Editor_line_indicator, held);
}

// Places the visited cell's mark along one axis: its map coordinate from the anchor (numbers 7
// and 8 of Editor_tileplacer) forward or backward, and its place inside the rectangle.
void place_visited_mark(bool horizontal, bool backward) {
    FrameObject* mark = visited_mark();
    if (!mark) return;
    double i = horizontal ? rect_column() : rect_row();
    double anchor = num(cursor(), horizontal ? 7 : 8), extent = num(cursor(), horizontal ? 14 : 15);
    int map_k = horizontal ? 3 : 4, rect_k = horizontal ? 1 : 2;
    set_num(mark, map_k, backward ? anchor - i : i + anchor);
    set_num(mark, rect_k, backward ? extent - (i + 1) : i);
    double s = drawn_cell_size();
    int32_t at = to_int((horizontal ? map_origin_x() : map_origin_y()) + num(mark, map_k) * s + s * 0.5);
    if (horizontal) mark->set_x(at);
    else mark->set_y(at);
}

}  // namespace

// One pen step of 0.05 cells, re-aimed at the cursor cell's centre; the script says whether a mark
// falls here and whether the line is done.
void Frames::loop_editor_drawline() {
    if (!group_editor) return;
    FrameObject* pen = newest(instances_Editor_tileplacer);
    add_num(pen, 7, cosd(num(pen, 9)) * 0.05);
    add_num(pen, 8, -sind(num(pen, 9)) * 0.05);
    set_num(pen, 9, -std::atan2(num(pen, 4) + 0.5 - num(pen, 8), num(pen, 3) + 0.5 - num(pen, 7)) * degrees_per_radian);
    call_script(str_editor_drawline, num(pen, 7), num(pen, 8), num(pen, 3), num(pen, 4), num(pen, 10), num(pen, 11));
    editor_drawline_place_indicator();
    if (group_editor && get_lua_result_bool(1) == 1) loop(Loop::editor_drawline).running = 0;
}

// A mark at the cell the script names (results 3 and 4), which becomes the last marked cell.
void Frames::editor_drawline_place_indicator() {
    if (!group_editor || get_lua_result_bool(2) != 1) return;
    double x = script_int(3), y = script_int(4);
    FrameObject* mark = new_mark();
    if (!mark) return;
    double k = drawn_cell_size();
    mark->set_position(to_int(x * k + map_origin_x() + k * 0.5), to_int(y * k + map_origin_y() + k * 0.5));
    set_num(cursor(), 10, x);
    set_num(cursor(), 11, y);
    set_num(mark, 3, x);
    set_num(mark, 4, y);
}

// One column of the rectangle: its rows, as many as the rectangle is high.
void Frames::loop_editor_drawrect_x() {
    if (!group_editor) return;
    double row = cell_y(), anchor = num(editor2(), 16);
    if (row >= anchor) run_loop<Loop::editor_drawrect_y>(to_int(std::abs(row - anchor + 1)));
    if (group_editor && anchor > cell_y()) run_loop<Loop::editor_drawrect_y>(to_int(std::abs(cell_y() - anchor) + 1));
}

// One cell of the rectangle: the size, a mark where the tool wants one, then the marks' events.
void Frames::loop_editor_drawrect_y() {
    if (!group_editor) return;
    double x = cell_x(), y = cell_y(), ax = num(editor2(), 15), ay = num(editor2(), 16);
    if (rectangle_tool()) {
        set_num(cursor(), 14, ax <= x ? x - ax + 1 : ax - (x - 1));
        set_num(cursor(), 15, ay <= y ? y - ay + 1 : ay - (y - 1));
    }
    set_num(instances_Data_vars, 11, 0);
    if (tool() == 3 || (tool() == 2 && rect_border_cell()))
        if (FrameObject* mark = new_mark()) set_num(instances_Data_vars, 11, fixed_value(mark));
    drawrect_border_indicator();
    drawrect_place_indicator_x_forward();
    drawrect_place_indicator_x_backward();
    drawrect_place_indicator_y_forward();
    drawrect_place_indicator_y_backward();
}

// The select tool marks the border, turned to direction 1, with its place in the rectangle.
void Frames::drawrect_border_indicator() {
    if (!group_editor || tool() != 4 || !rect_border_cell()) return;
    FrameObject* mark = new_mark();
    if (!mark) return;
    set_num(mark, 1, rect_column());
    set_num(mark, 2, rect_row());
    mark->set_direction(1, true);
    set_num(instances_Data_vars, 11, fixed_value(mark));
}

// The mark goes half a cell past the start of its map cell; the rectangle column and row count
// from the rectangle's left and top edges whichever way it was dragged.
void Frames::drawrect_place_indicator_x_forward() {
    if (group_editor && rectangle_tool() && cell_x() >= num(editor2(), 15)) place_visited_mark(true, false);
}

void Frames::drawrect_place_indicator_x_backward() {
    if (group_editor && rectangle_tool() && num(editor2(), 15) > cell_x()) place_visited_mark(true, true);
}

void Frames::drawrect_place_indicator_y_forward() {
    if (group_editor && rectangle_tool() && cell_y() >= num(editor2(), 16)) place_visited_mark(false, false);
}

void Frames::drawrect_place_indicator_y_backward() {
    if (group_editor && rectangle_tool() && num(editor2(), 16) > cell_y()) place_visited_mark(false, true);
}

// The fill preview for the cursor cell, unless the cell is already inside the shown preview.
void Frames::loop_filltest() {
    if (!group_editor) return;
    FrameObject* c = newest(instances_Editor_tileplacer);
    set_num(c, 16, 1);
    if (select_where(instances_Editor_line_indicator,
                     [&](FrameObject* o) { return num(o, 3) == num(c, 3) && num(o, 4) == num(c, 4); }))
        set_num(c, 16, 0);
    if (num(c, 16) != 1) return;
    destroy_marks();
    call_script(str_flood_fill, current_object(), num(c, 3), num(c, 4), num(editor(), 8), num(editor(), 9), true);
}

// After a fill the preview goes, and is made again for the changed level in the next tick.
void Frames::loop_updatefloodfill() {
    if (!group_editor) return;
    destroy_marks();
    set_num(editor4(), 23, 2);
}

// Copying an object while erasing returns to the normal tool.
void Frames::loop_copytile_eraser() {
    if (!group_editor || tool() != 6 || current_object().empty()) return;
    set_num(editor2(), 13, 0);
    show_chosen_tool(0);
}

// Every cell and data byte of the map's three layers cleared; the size stays.
void Frames::loop_editor_clearmap() {
    if (!group_editor) return;
    TileMap* map = static_cast<TileMap*>(instances_Tile_Map.newest);
    if (!map) return;
    for (int32_t layer = 0; layer < 3; ++layer) {
        map->select_layer(layer);
        map->clear_tiles();
        map->clear_data();
    }
}
