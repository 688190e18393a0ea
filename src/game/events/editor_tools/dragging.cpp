// Dragging placed objects in the editor's map view: left Ctrl with the left button picks up the
// object at the cursor, the object follows the cursor cell, and releasing puts it down on a free
// cell (with an undo record) or deletes it in the corner cell (X and Y both 0 or less); a right
// click cancels the drag. The carried object lives in number 13 of Data_editor as a fixed value;
// the drag origin (cell X, Y and layer) in numbers 5, 6 and 7 of Data_3d. An ordinary unit is also
// a cell of the tile map: its tile "x,y" is kept in string 0 of Editor_tileplacer while carried
// and its direction is the cell's data byte.
#include <SDL.h>

#include <string>

#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "objects/tile_map.h"
#include "platform/input.h"

namespace {

enum class Kind { unit, level, special };

Kind kind_of(FrameObject* o) {
    if (str_is(o, 2, str_level)) return Kind::level;
    if (str_is(o, 2, str_specialobject)) return Kind::special;
    return Kind::unit;
}

// The placed object that a fixed value names while it lives: one of qualifier 0's instances and
// not on its way out. A value that names anything else (an object gone, or its storage taken by
// a newer object after it went) carries nothing.
FrameObject* living_placed(double value) {
    FrameObject* o = held_instance(frames.qualifier_0, value);
    return o && !(o->flags & (object_destroyed | object_disappearing)) ? o : nullptr;
}

FrameObject* carried() { return living_placed(num(frames.instances_Data_editor, 13)); }

bool drag_held() {
    return num(frames.instances_Data_controls_editor_2, 3) == 1 && num(frames.instances_Data_controls_editor_2, 1) == 0;
}
bool drag_released() { return num(frames.instances_Data_controls_editor_2, 3) == 0; }
double cursor_x() { return num(frames.instances_Editor_tileplacer, 3); }
double cursor_y() { return num(frames.instances_Editor_tileplacer, 4); }

// The tile of a unit's cell written back on its layer: the saved "x,y" and the direction.
void write_cell(FrameObject* unit) {
    TileMap* map = newest_tile_map();
    if (!map) return;
    int32_t x = to_int(num(unit, 3)), y = to_int(num(unit, 4));
    int32_t tile_x = to_int(string_to_number(comma_field(str(frames.instances_Editor_tileplacer, 0), 1)));
    int32_t tile_y = to_int(string_to_number(comma_field(str(frames.instances_Editor_tileplacer, 0), 2)));
    map->select_layer(to_int(num(unit, 8)));
    map->set_tile(x, y, tile_x, tile_y);
    map->set_data(0, x, y, to_int(num(unit, 5)));
}

// Pick-up: the object at the cursor, of the event's kind, becomes the carried object.
void pick_up(Kind kind) {
    Frames& f = frames;
    if (!f.group_editor || !menu_is(str_editor) || !drag_held() || num(f.instances_Data_editor, 0) != 0) return;
    FrameObject* o = living_placed(num(f.instances_Editor_tileplacer, 5));
    if (!o || num(f.instances_Data_editor, 13) != 0 || kind_of(o) != kind) return;
    if (!(cursor_x() > 0 && cursor_y() > 0) || num(f.instances_Data_editor, 7) != 0) return;
    select_just(f.qualifier_0, o);
    set_num(f.instances_Editor_tileplacer, 6, 1);
    set_num(f.instances_Data_editor, 13, fixed_value(o));
    set_num(f.instances_Data_3d, 7, num(o, 8));
    if (kind == Kind::unit) {
        // The unit leaves its cell; its tile goes with it as "x,y".
        int32_t x = to_int(num(o, 3)), y = to_int(num(o, 4)), layer = to_int(num(o, 8));
        TileMap* map = newest_tile_map();
        int32_t tile_x = map ? map->get_tile_x(layer, x, y) : -1;
        int32_t tile_y = map ? map->get_tile_y(layer, x, y) : -1;
        std::string tile = std::to_string(tile_x) + "," + std::to_string(tile_y);
        set_str(f.instances_Editor_tileplacer, 0, RuntimeString(std::string_view(tile)));
        set_num(f.instances_Editor_tileplacer, 20, num(o, 8));
        if (map) {
            map->select_layer(layer);
            map->set_tile(x, y, -1, -1);
            map->set_data(0, x, y, 0);
        }
    }
    set_num(f.instances_Data_3d, 5, cursor_x());
    set_num(f.instances_Data_3d, 6, cursor_y());
    // Where it stood, so that a cancel can put it back.
    f.drag_origin_x = position_x(o);
    f.drag_origin_y = position_y(o);
}

// The drag control is up: the carried object when it is (or, with `same` false, is not) of the
// kind; null otherwise.
FrameObject* dropped(Kind kind, bool same) {
    Frames& f = frames;
    if (!f.group_editor || !menu_is(str_editor) || !drag_released()) return nullptr;
    FrameObject* o = carried();
    if (!o || (kind_of(o) == kind) != same) return nullptr;
    select_just(f.qualifier_0, o);
    return o;
}

// Put down on a free cell above the corner: units write their cell; every kind is recorded for undo.
void drop(Kind kind) {
    Frames& f = frames;
    FrameObject* o = dropped(kind, true);
    if (!o || num(f.instances_Editor_tileplacer, 5) != 0 || !(cursor_x() > 0 && cursor_y() > 0)) return;
    set_num(f.instances_Data_editor, 13, 0);
    if (kind == Kind::unit) {
        write_cell(o);
    } else if (StringParser* parser = comma_parser()) {
        parser->set_source(str(f.instances_Editor_tileplacer, 0));
    }
    // Everything the record names is read now, before any script may remove the object.
    const RuntimeString* name = o->get_name();
    call_script(str_addundo_editor, str_dragunit,
                script_table(name ? *name : empty_string, cursor_x(), cursor_y(), num(o, 8),
                             num(f.instances_Data_3d, 5), num(f.instances_Data_3d, 6), num(f.instances_Data_3d, 7)));
    call_script(str_updateundo_editor);
}

}  // namespace

void Frames::editor_drag_pickup_unit() { pick_up(Kind::unit); }
void Frames::editor_drag_pickup_level() { pick_up(Kind::level); }
void Frames::editor_drag_pickup_special() { pick_up(Kind::special); }

// A right click while carrying ends the drag. A level icon or special object stays on the cell it
// was carried to; a special object without flag 15 is then deleted. A unit goes back where it was
// picked up, its tile with it: its cell was emptied at the pick-up, and the map would lose it.
void Frames::editor_drag_cancel_right_click() {
    if (!group_editor || !is_mouse_pressed(3) || !menu_is(str_editor) || !drag_held() ||
        num(instances_Data_editor, 0) != 0)
        return;
    FrameObject* o = carried();
    if (!o || num(instances_Data_editor, 7) != 0) return;
    set_num(instances_Editor_tileplacer, 6, 1);
    set_num(instances_Data_editor, 13, 0);
    set_num(instances_Data_3d, 4, 0);
    if (kind_of(o) == Kind::unit) {
        set_num(o, 3, num(instances_Data_3d, 5));
        set_num(o, 4, num(instances_Data_3d, 6));
        o->set_position(drag_origin_x, drag_origin_y);
        write_cell(o);
    }
    select_just(qualifier_0, o);
    for_each_selected(qualifier_0, foreach_drag_cancel_slot, [this] { foreach_drag_cancel(); });
    set_num(instances_Data_editor, 7, 5);
}

// The carried object follows the cursor cell. A carried object that has gone ends the drag: its
// value would otherwise name whatever object later takes its storage.
void Frames::editor_drag_carry() {
    if (!group_editor || num(instances_Data_editor, 13) == 0) return;
    FrameObject* o = carried();
    if (!o) {
        set_num(instances_Data_editor, 13, 0);
        return;
    }
    if (!menu_is(str_editor)) return;
    select_just(qualifier_0, o);
    set_num(o, 3, cursor_x());
    set_num(o, 4, cursor_y());
    if (FrameObject* cursor = instances_Editor_tileplacer.newest) o->set_position(position_x(cursor), position_y(cursor));
    set_num(instances_Data_3d, 4, 1);
}

void Frames::editor_drag_drop_unit() { drop(Kind::unit); }
void Frames::editor_drag_drop_level() { drop(Kind::level); }
void Frames::editor_drag_drop_special() { drop(Kind::special); }

// Released in the corner cell (X and Y both 0 or less): units and level icons are deleted.
void Frames::editor_drag_delete_unit() {
    FrameObject* o = dropped(Kind::special, false);
    if (!o || !(cursor_x() <= 0 && cursor_y() <= 0)) return;
    double value = fixed_value(o);
    set_num(instances_Data_editor, 13, 0);
    call_script(str_editordelete, value);
    call_script(str_updateundo_editor);
    call_script(str_setundo_editor);
}

// A special object dropped there goes back to its origin cell first, then is deleted.
void Frames::editor_drag_delete_special() {
    FrameObject* o = dropped(Kind::special, true);
    if (!o || !(cursor_x() <= 0 && cursor_y() <= 0)) return;
    set_num(instances_Data_editor, 13, 0);
    set_num(o, 3, num(instances_Data_3d, 5));
    set_num(o, 4, num(instances_Data_3d, 6));
    call_script(str_editordelete, fixed_value(o));
}

// The moved flag (number 4 of Data_3d) is cleared once the drag is over and the button and left
// Ctrl are up, or when the map view is left.
void Frames::editor_drag_moved_reset() {
    if (!group_editor || num(instances_Data_3d, 4) != 1) return;
    bool over = menu_is(str_editor) ? drag_released() && !is_key_down(SDLK_LCTRL) && !is_mouse_down(1) &&
                                          num(instances_Data_editor, 13) == 0
                                    : true;
    if (over) set_num(instances_Data_3d, 4, 0);
}
