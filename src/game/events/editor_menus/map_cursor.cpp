// The editor's map cursor (the tile placer): it sits on the map cell under the mouse, or the
// controller steps it cell by cell with wrap-around inside the level's border. The mouse takes the
// cursor over whenever it moves into another tile; a controller axis takes it back onto the
// mouse's last cell. The controller's cell is remembered, so that a cursor without a cell comes
// back where the controller left it (or to the middle of the level on the first use). Also here:
// the level placer's position, the unit under the cursor and dropping the object in hand.
#include <SDL.h>

#include <cmath>

#include "game/events/editor_menus/object_list_actions.h"
#include "game/events/editor_tools/editor_tools.h"
#include "objects/active.h"

using namespace editor_tools;

namespace {

bool in_map_view() { return frames.group_editor && menu_is(str_editor); }
// The input mode: 1 while the controller drives the cursors, 0 for the mouse.
// The mode the mouse leaves: the touch edition ("n", number 9 of Data_3d) keeps the controller's.
double mouse_mode() { return std::min(1.0, num(frames.instances_Data_3d, 9)); }

// The map in frame coordinates: its top-left corner, the tile size, the zoomed cell size and the
// level's size in cells (the border ring included).
struct MapGeometry {
    double left, top, tile, zoom, cell, width, height;
};
MapGeometry map_geometry() {
    double tile = num(frames.instances_Data_general, 9), zoom = num(frames.instances_Data_sprite, 2);
    return {double(map_origin_x()), double(map_origin_y()), tile, zoom, tile * zoom,
            num(frames.instances_Data_general, 10), num(frames.instances_Data_general, 12)};
}

int32_t map_mouse_x() { return get_mouse_frame_x(&frames); }
int32_t map_mouse_y() { return get_mouse_frame_y(&frames); }
// The cell of a mouse coordinate, for cells of that size (0 for a size of 0).
double cell_of(int32_t mouse, double origin, double size) { return std::floor(divide(mouse - origin, size)); }

// The mouse over the map, its border ring excluded.
bool mouse_inside(const MapGeometry& m) {
    int32_t x = map_mouse_x(), y = map_mouse_y();
    return x >= m.left + m.cell && y >= m.top + m.cell && x < m.left + m.width * m.cell - m.cell &&
           y < m.top + m.height * m.cell - m.cell;
}
// The mouse may drive the cursor: in the map view, inside the map, not over an editor button and
// outside the tutorial.
bool mouse_can_drive(const MapGeometry& m) {
    return in_map_view() && mouse_inside(m) && num(editor2(), 0) == 0 && !scripts_block_input();
}

void set_cursor_cell(double column, double row) {
    set_num(cursor(), 3, column);
    set_num(cursor(), 4, row);
}
void show_cursor(bool shown) { newest_set_visible(cursor(), shown); }

void put_cursor_under_mouse(const MapGeometry& m) {
    set_cursor_cell(cell_of(map_mouse_x(), m.left, m.cell), cell_of(map_mouse_y(), m.top, m.cell));
    show_cursor(true);
}

// The mouse moved into another tile (measured at the tile size, without zoom): it takes the
// cursor and the input mode, and its cell becomes the controller's starting cell.
void mouse_takes_over(const MapGeometry& m) {
    put_cursor_under_mouse(m);
    set_num(controls(), 2, mouse_mode());
    set_num(controls(), 0, cell_x());
    set_num(controls(), 1, cell_y());
    set_num(controls(), 10, cell_of(map_mouse_x(), m.left, m.tile));
    set_num(controls(), 11, cell_of(map_mouse_y(), m.top, m.tile));
}

// One controller step of the cursor: an axis of Data_controls_editor (6, 7, or 8, 9 with the
// second pair on), its direction, and the cursor value it moves (3 column, 4 row). The hold-off
// of that axis is the controls value of the same number, its repeat stage number 13 (columns) or
// 15 (rows) of Data_editor_4.
struct MapStep {
    int axis;
    int sign;
    bool second_pair;
    int cell;  // 3 column, 4 row
};
constexpr MapStep step_right{6, 1, false, 3}, step_left{6, -1, false, 3}, step_down{7, 1, false, 4},
    step_up{7, -1, false, 4}, step2_right{8, 1, true, 3}, step2_left{8, -1, true, 3}, step2_down{9, 1, true, 4},
    step2_up{9, -1, true, 4};

// The next inner cell (1 to extent) one step on, wrapping from the last to the first and back; a
// level without inner cells keeps the cursor on 1.
double wrapped_step(double at, int sign, double extent) {
    if (extent == 0) return 1;
    return (sign > 0 ? std::fmod(at, extent) : std::fmod(at - 2 + extent, extent)) + 1;
}

void step_map_cursor(const MapStep& s) {
    if (!in_map_view()) return;
    if (s.second_pair && num(controls2(), 23) != 1) return;
    double axis = num(controls(), s.axis);
    if (s.sign > 0 ? axis <= 0 : axis >= 0) return;
    double hold_off = num(controls(), s.cell);
    if (s.sign > 0 ? hold_off > 0 : hold_off < 0) return;
    if (scripts_block_input()) return;
    int stage_index = s.cell == 3 ? 13 : 15;
    double stage = num(editor4(), stage_index);
    if (stage > 0) return;
    MapGeometry m = map_geometry();
    double extent = (s.cell == 3 ? m.width : m.height) - 2;
    set_num(cursor(), s.cell, wrapped_step(num(cursor(), s.cell), s.sign, extent));
    // A first step starts at the second repeat stage; a due one goes on with the stage it names.
    set_num(editor4(), stage_index, stage > -2 ? 2 : std::fabs(stage));
    set_num(editor4(), 9, 0);
    editor_sound("editor_bp");
}

// The controller drives but the cursor lost its cell (a controller menu action switched the mode
// while the mouse was off the map).
bool cell_lost_under_controller() {
    if (!in_map_view() || input_mode() != 1 || scripts_block_input()) return false;
    return cell_x() == -1 || cell_y() == -1;
}

}  // namespace

// While hidden by a menu the cursor waits off the map.
void Frames::editor_mapcursor_park_hidden() {
    if (!group_editor) return;
    each_where(cursor(), [](FrameObject* o) { return !is_shown(o); },
               [](FrameObject* o) { o->set_position(171, -128); });
}

void Frames::editor_mapcursor_to_front() {
    if (group_editor) each_instance(cursor(), [](FrameObject* o) { move_to_front(o); });
}

// The level placer sits on its cell at the tile size (no zoom), hidden; the unit under the cursor
// is looked for afresh later in the tick.
void Frames::editor_mapcursor_reset_hover() {
    if (!in_map_view()) return;
    set_num(cursor(), 5, 0);
    InstanceList& placer = instances_Editor_levelplacer;
    newest_set_visible(placer, false);
    if (FrameObject* o = placer.newest) {
        MapGeometry m = map_geometry();
        o->set_x(to_int(m.left + m.tile * num(o, 3) + m.tile * 1.5));
        o->set_y(to_int(m.top + m.tile * num(o, 4) + m.tile * 1.5));
    }
}

// Under the mouse the cursor has no cell until the mouse is found inside the map.
void Frames::editor_mapcursor_hide_mouse_mode() {
    if (!in_map_view() || input_mode() != 0 || scripts_block_input()) return;
    set_cursor_cell(-1, -1);
    show_cursor(false);
}

void Frames::editor_mapcursor_follow_mouse() {
    MapGeometry m = map_geometry();
    if (mouse_can_drive(m) && input_mode() == mouse_mode()) put_cursor_under_mouse(m);
}

void Frames::editor_mapcursor_mouse_takeover_x() {
    MapGeometry m = map_geometry();
    if (mouse_can_drive(m) && num(controls(), 10) != cell_of(map_mouse_x(), m.left, m.tile)) mouse_takes_over(m);
}

void Frames::editor_mapcursor_mouse_takeover_y() {
    MapGeometry m = map_geometry();
    if (mouse_can_drive(m) && num(controls(), 11) != cell_of(map_mouse_y(), m.top, m.tile)) mouse_takes_over(m);
}

// A controller axis in mouse mode: the controller takes the cursor from the mouse's last cell.
void Frames::editor_mapcursor_pad_takeover() {
    if (!in_map_view() || scripts_block_input() || input_mode() != 0) return;
    if (num(controls(), 6) == 0 && num(controls(), 7) == 0) return;
    set_num(controls(), 2, 1);
    set_cursor_cell(num(controls(), 0), num(controls(), 1));
    show_cursor(true);
}

void Frames::editor_mapcursor_step_right() { step_map_cursor(step_right); }
void Frames::editor_mapcursor_step_left() { step_map_cursor(step_left); }
void Frames::editor_mapcursor_step_down() { step_map_cursor(step_down); }
void Frames::editor_mapcursor_step_up() { step_map_cursor(step_up); }
void Frames::editor_mapcursor_step2_right() { step_map_cursor(step2_right); }
void Frames::editor_mapcursor_step2_left() { step_map_cursor(step2_left); }
void Frames::editor_mapcursor_step2_down() { step_map_cursor(step2_down); }
void Frames::editor_mapcursor_step2_up() { step_map_cursor(step2_up); }

void Frames::editor_mapcursor_restore_remembered() {
    if (cell_lost_under_controller() && num(cursor(), 12) >= 0 && num(cursor(), 13) >= 0)
        set_cursor_cell(num(cursor(), 12), num(cursor(), 13));
}

// Nothing remembered yet: the middle of the level.
void Frames::editor_mapcursor_center() {
    if (!cell_lost_under_controller() || num(cursor(), 12) >= 0 || num(cursor(), 13) >= 0) return;
    MapGeometry m = map_geometry();
    set_cursor_cell(std::floor(m.width * 0.5), std::floor(m.height * 0.5));
}

void Frames::editor_mapcursor_remember() {
    if (!in_map_view() || input_mode() != 1) return;
    show_cursor(true);
    set_num(cursor(), 12, cell_x());
    set_num(cursor(), 13, cell_y());
}

// The hold-offs of both axes run out by one a tick, from either side.
void Frames::editor_mapcursor_holdoff_x_dec() {
    if (group_editor && num(controls(), 3) > 0) add_num(controls(), 3, -1);
}
void Frames::editor_mapcursor_holdoff_x_inc() {
    if (group_editor && num(controls(), 3) < 0) add_num(controls(), 3, 1);
}
void Frames::editor_mapcursor_holdoff_y_dec() {
    if (group_editor && num(controls(), 4) > 0) add_num(controls(), 4, -1);
}
void Frames::editor_mapcursor_holdoff_y_inc() {
    if (group_editor && num(controls(), 4) < 0) add_num(controls(), 4, 1);
}

// The cursor on its cell's centre at the map's zoom, scaled with it.
void Frames::editor_mapcursor_draw() {
    if (!in_map_view()) return;
    FrameObject* o = cursor().newest;
    if (!o) return;
    MapGeometry m = map_geometry();
    o->set_x(to_int(m.tile * num(o, 3) * m.zoom + m.tile * 0.5 * m.zoom + m.left));
    o->set_y(to_int(m.tile * num(o, 4) * m.zoom + m.tile * 0.5 * m.zoom + m.top));
    if (Active* sprite = sprite_of(o))
        sprite->set_scale(float(m.zoom * num(instances_Data_sprite, 1)), resample_flag());
}

void Frames::editor_mapcursor_tutorial_hide() {
    if (group_editor && scripts_block_input() && num(cursor(), 19) == 0) show_cursor(false);
}

void Frames::editor_mapcursor_tutorial_show() {
    if (group_editor && num(cursor(), 19) == 1) show_cursor(true);
}

// The placed unit on the cursor's cell and the current layer, other than the one being dragged.
void Frames::editor_mapcursor_find_unit() {
    if (!in_map_view()) return;
    if (!select_where(qualifier_0, [](FrameObject* o) { return num(o, 0) == 3; })) return;
    if (num(editor(), 0) != 0) return;
    double column = cell_x(), row = cell_y(), layer = num(editor(), 8);
    if (!filter(qualifier_0, [&](FrameObject* o) {
            return num(o, 3) == column && num(o, 4) == row && num(o, 8) == layer;
        }))
        return;
    FrameObject* dragged = level_unit(num(editor(), 13));
    if (!filter(qualifier_0, [dragged](FrameObject* o) { return o != dragged; })) return;
    set_num(cursor(), 5, fixed_value(first_selected(qualifier_0)));
}

// Q (or the controller's drop) empties the hand.
void Frames::editor_mapcursor_drop_held() {
    if (!in_map_view() || scripts_block_input() || menu_locked()) return;
    bool pad = num(instances_Data_controls_editor_3, 1) == 1 && input_mode() == 1;
    if (!is_key_pressed(SDLK_q) && !pad) return;
    drop_held_object();
    lock_menu(5);
    set_num(editor(), 1, 0);
    set_num(editor(), 8, num(editor3(), 9));
    run_loop<Loop::updatecursor>(1);
    editor_sound("editor_chk");
}
