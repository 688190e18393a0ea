// The placing direction of the editor (the arrow keys, the controller's direction, the four
// direction buttons of the object list), the cursor preview that follows it, the indicator beside
// the cursor, and turning the unit under the cursor, which leaves a "changedir" undo entry.
#include <algorithm>

#include "game/events/editor_tools/editor_tools.h"
#include "objects/tile_map.h"

using namespace editor_tools;

namespace {

// The four members of each direction family: right, up, left, down.
struct Heading {
    // The number stored as the placing direction in number 9 of editor; direction_button sends it
    // plus 1 to makeselection.
    int32_t value;
    // An SDL keycode polled with is_key_down.
    int key;
    // A reference to a string constant that names the object-list button.
    const RuntimeString& button;
};
// The row order equals each value, so directions[m].value == m; DIRECTION_FAMILY relies on this
// when it passes m straight to stick_allowed and tests m == 0.
const Heading directions[4] = {
    {0, SDLK_RIGHT, str_dir_right},
    {1, SDLK_UP, str_dir_up},
    {2, SDLK_LEFT, str_dir_left},
    {3, SDLK_DOWN, str_dir_down},
};

// The controller's direction (numbers 8 and 9 of Data_controls_editor) points that way, not
// diagonally.
bool stick_points(int32_t value) {
    double x = num(controls(), 8), y = num(controls(), 9);
    switch (value) {
        // The other axis must be exactly zero, so a diagonal such as x 1 and y -1 matches no
        // direction.
        case 0: return x > 0 && y == 0;
        // Up is negative y.
        case 1: return y < 0 && x == 0;
        case 2: return x < 0 && y == 0;
        case 3: return y > 0 && x == 0;
    }
    return false;
}

double placing_direction() { return num(editor(), 9); }

// What every key and controller member needs: the editing view, no selection, no script block.
bool direction_input_allowed() {
    return menu_is(str_editor) && num(editor(), 0) == 0 && !scripts_block_input() && num(editor4(), 21) == 0;
}
// The controller members also need its two held controls released.
bool stick_allowed(int32_t value) {
    // Also needs numbers 22 and 23 of controls2 at 0.
    return direction_input_allowed() && stick_points(value) && num(controls2(), 22) == 0 &&
           num(controls2(), 23) == 0;
}

void set_placing_direction(int32_t value) {
    // The direction is stored before the updatecursor loop runs, so the loop reads the new value.
    set_num(editor(), 9, value);
    frames.run_loop<Loop::updatecursor>(1);
}

void preview_icons_face_placing_direction() {
    double direction = placing_direction();
    each_instance(frames.instances_Editor_preview_icon, [direction](FrameObject* o) { set_num(o, 6, direction); });
}

// Redraws only when some preview icon's number 6 differs from the placing direction. It then
// aligns all the icons, so later ticks of a held key find no difference and skip the loop.
void sync_preview() {
    double direction = placing_direction();
    if (!select_where(frames.instances_Editor_preview_icon, [direction](FrameObject* o) { return num(o, 6) != direction; }))
        return;
    frames.run_loop<Loop::updatecursor>(1);
    preview_icons_face_placing_direction();
}

// The unit under the cursor takes the placing direction, in the map's data plane too. The right
// members mark the level changed before the undo call, the others after it.
void turn_unit(FrameObject* unit, bool changed_first) {
    // Writes data plane 0 at the cursor cell; with no tile map, only the unit changes.
    if (TileMap* map = static_cast<TileMap*>(frames.instances_Tile_Map.newest))
        map->set_data(0, to_int(cell_x()), to_int(cell_y()), to_int(placing_direction()));
    InstanceList& vars = frames.instances_Data_vars;
    // The old direction is saved in number 5 of Data_vars before it is overwritten; it becomes the
    // last field of the undo record.
    set_num(vars, 5, num(unit, 5));
    set_num(unit, 5, placing_direction());
    if (changed_first) mark_changed();
    const RuntimeString* name = unit->get_name();
    // The record holds the name, numbers 3, 4 and 8, then the new and the old direction.
    call_script(str_addundo_editor, str_changedir,
                script_table(name ? *name : empty_string, num(unit, 3), num(unit, 4), num(unit, 8), num(unit, 5),
                             num(vars, 5)));
    if (!changed_first) mark_changed();
    mark_undo_pending();
    // Runs after the undo call and the change marks.
    frames.run_loop<Loop::updateobjdir>(1);
}

// The indicator's place beside the cursor, not above the lower bound of number 8 of Data_sprite.
bool place_direction_indicator(bool filled) {
    FrameObject* pointer = frames.instances_Editor_tileplacer.newest;
    FrameObject* indicator = frames.instances_Editor_direction.newest;
    if (!menu_is(str_editor) || num(editor(), 1) != 0 || num(editor(), 0) != 0 || !pointer || !is_shown(pointer) ||
        !indicator || !cell_inside())
        return false;
    TileMap* map = static_cast<TileMap*>(frames.instances_Tile_Map.newest);
    int32_t layer = to_int(num(editor(), 8)), x = to_int(cell_x()), y = to_int(cell_y());
    // A cell counts as filled when its tile X is 0 or more; with no map, it never does.
    bool has_tile = map && map->get_tile_x(layer, x, y) >= 0;
    // Filled mode needs a tile. Unfilled mode needs no tile and a non-empty current object. If the
    // cell does not match the mode, the indicator is left untouched.
    if (has_tile != filled || (!filled && current_object().empty())) return false;
    indicator->set_x(position_x(pointer) - 20);
    // Example: with number 8 at 50 and the pointer at y 40, max(60, 20) gives 60.
    indicator->set_y(to_int(std::max(num(frames.instances_Data_sprite, 8) * 1.2, double(position_y(pointer) - 20))));
    // Here map is non-null when filled, since has_tile needs a map; the indicator shows the cell's
    // data value or else the placing direction.
    set_num(indicator, 0, filled ? map->get_data(layer, x, y) : placing_direction());
    indicator->set_direction(to_int(num(indicator, 0)), true);
    indicator->set_visible(true);
    return true;
}

}  // namespace

void Frames::hide_direction_indicator() {
    if (!group_editor) return;
    if (FrameObject* indicator = instances_Editor_direction.newest) {
        // Parks the indicator at a fixed spot off the view and hides it; the show members place it
        // again when their mode fits.
        indicator->set_position(148, -58);
        indicator->set_visible(false);
    }
}

void Frames::show_brush_direction() {
    // The result is not used; a false result leaves the indicator as hide_direction_indicator left
    // it.
    if (group_editor) place_direction_indicator(false);
}

void Frames::show_cell_direction() {
    if (group_editor) place_direction_indicator(true);
}

// Generates seven Frames members per direction: key, stick and object-list button variants. Each
// turn member passes its own once_stamp slot with loop_count to once_condition.
#define DIRECTION_FAMILY(member, m)                                                                           \
    void Frames::placing_direction_key_##member() {                                                           \
        if (group_editor && direction_input_allowed() && is_key_down(directions[m].key))                      \
            set_placing_direction(directions[m].value);                                                       \
    }                                                                                                         \
    void Frames::sync_preview_direction_key_##member() {                                                      \
        if (group_editor && direction_input_allowed() && is_key_down(directions[m].key)) sync_preview();       \
    }                                                                                                         \
    void Frames::turn_unit_key_##member() {                                                                   \
        if (!group_editor || !menu_is(str_editor)) return;                                                    \
        FrameObject* unit = unit_under_cursor();                                                              \
        if (!unit || !direction_input_allowed() || !is_key_down(directions[m].key) ||                         \
            !once_condition(once_stamp[once_turn_unit_key_##member], loop_count))                            \
            return;                                                                                           \
        turn_unit(unit, m == 0);                                                                              \
    }                                                                                                         \
    void Frames::placing_direction_stick_##member() {                                                         \
        if (group_editor && stick_allowed(m)) set_placing_direction(directions[m].value);                     \
    }                                                                                                         \
    void Frames::sync_preview_direction_stick_##member() {                                                    \
        if (group_editor && stick_allowed(m)) sync_preview();                                                 \
    }                                                                                                         \
    void Frames::turn_unit_stick_##member() {                                                                 \
        if (!group_editor || !menu_is(str_editor)) return;                                                    \
        FrameObject* unit = unit_under_cursor();                                                              \
        if (!unit || !stick_allowed(m) || !once_condition(once_stamp[once_turn_unit_stick_##member], loop_count)) \
            return;                                                                                           \
        turn_unit(unit, m == 0);                                                                              \
    }                                                                                                         \
    void Frames::direction_button_##member() {                                                                \
        if (!group_editor || !menu_is(str_currobjlist) || num(controls(), 2) != 0 || scripts_block_input() || \
            !editor_button_clicked(directions[m].button) || num(editor(), 7) != 0)                            \
            return;                                                                                           \
        set_num(editor(), 7, 5);                                                                              \
        set_placing_direction(directions[m].value);                                                           \
        preview_icons_face_placing_direction();                                                               \
        call_script(str_makeselection, script_table(str_dir_right, str_dir_up, str_dir_left, str_dir_down),  \
                    directions[m].value + 1);                                                                 \
    }

// Four expansions give 28 members. For the left button, makeselection receives the four button
// names and 3.
DIRECTION_FAMILY(right, 0)
DIRECTION_FAMILY(up, 1)
DIRECTION_FAMILY(left, 2)
DIRECTION_FAMILY(down, 3)
