#pragma once
// What the level editor's tool events share: the editor's data objects by their roles, the cursor
// cell, the unit under the cursor, the tool table handed to "makeselection", the marks of a stroke
// and the selection's values.
#include <SDL.h>

#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "platform/input.h"

namespace editor_tools {

inline InstanceList& editor() { return frames.instances_Data_editor; }
inline InstanceList& editor2() { return frames.instances_Data_editor_2; }
inline InstanceList& editor3() { return frames.instances_Data_editor_3; }
inline InstanceList& editor4() { return frames.instances_Data_editor_4; }
inline InstanceList& cursor() { return frames.instances_Editor_tileplacer; }
inline InstanceList& controls() { return frames.instances_Data_controls_editor; }
inline InstanceList& controls2() { return frames.instances_Data_controls_editor_2; }

// The current tool (number 13 of Data_editor_2): 0 normal, 1 line, 2 rectangle, 3 filled
// rectangle, 4 select, 5 fill, 6 erase.
inline double tool() { return num(editor2(), 13); }
// A line, rectangle or select stroke in progress (number 14 of Data_editor_2).
inline bool stroking() { return num(editor2(), 14) > 0; }
// The tools that draw a rectangle: rectangle, filled rectangle and select.
inline bool rectangle_tool() { return tool() >= 2 && tool() <= 4; }
// The cursor cell (numbers 3 and 4 of Editor_tileplacer); -1 off the map.
inline double cell_x() { return num(cursor(), 3); }
inline double cell_y() { return num(cursor(), 4); }
inline bool cell_inside() { return cell_x() > 0 && cell_y() > 0; }
// The name of the current object (string 0 of Editor_levelplacer), empty when none.
inline const RuntimeString& current_object() { return str(frames.instances_Editor_levelplacer, 0); }
inline bool lctrl_held() { return is_key_down(SDLK_LCTRL); }
inline bool lshift_held() { return is_key_down(SDLK_LSHIFT); }
// Editor input blocked by the scripts (number 22 of Data_editor_4).
inline bool scripts_block_input() { return num(editor4(), 22) != 0; }
// The editor's map view is in front.
inline bool map_view() { return in_editor_menu(str_editor); }
// A selection rectangle exists (numbers 19 and 20 of Data_editor_4, its width and height).
inline bool has_selection() { return num(editor4(), 19) > 0 && num(editor4(), 20) > 0; }
// The level unit that a number variable holds as a fixed value, null for anything else.
inline FrameObject* level_unit(double fixed) { return held_instance(frames.qualifier_0, fixed); }
inline FrameObject* unit_under_cursor() { return level_unit(num(cursor(), 5)); }
// A level's unsaved changes and a pending undo step (numbers 15 and 18 of Data_editor_3).
inline void mark_changed() { set_num(editor3(), 15, 1); }
inline void mark_undo_pending() { set_num(editor3(), 18, 1); }
// The editor's sounds take a variant 1 to 5 from the frame's own generator.
inline void editor_sound(const char* stem) { play_variant_sound(stem, 5, true); }
// The marks of a stroke or of the fill preview.
inline void destroy_marks() { destroy_all(frames.instances_Editor_line_indicator); }
// No selection: origin -1, -1, size 0, not shown.
inline void forget_selection() {
    set_num(editor4(), 17, -1);
    set_num(editor4(), 18, -1);
    set_num(editor4(), 19, 0);
    set_num(editor4(), 20, 0);
    set_num(editor4(), 21, 0);
}
// Tells the scripts which tool button to show as chosen (the tool's place in the table, from 1).
inline void show_chosen_tool(double tool_index) {
    call_script(str_makeselection,
                script_table(str_tool_normal, str_tool_line, str_tool_rectangle, str_tool_fillrectangle,
                             str_tool_select, str_tool_fill, str_tool_erase),
                tool_index + 1);
}
// A button of the editor's menus reported clicked (its number 14); an editor button of that name
// reported clicked.
inline bool button_clicked(FrameObject* button) { return num(button, 14) == 1; }
inline bool editor_button_clicked(const RuntimeString& name) {
    return select_where(frames.instances_Editor_editorbutton,
                        [&](FrameObject* o) { return button_clicked(o) && str_is(o, 0, name); });
}
// The controller icons (the sixteenth qualifier) set round their centres (numbers 7, 8) at their
// angles in degrees (11), 240 pixels out: where they stand while an object is picked from a list.
inline void spread_control_icons() {
    each_instance(frames.qualifier_15, [](FrameObject* o) {
        const double a = num(o, 11);
        o->set_x(to_int(cosd(a) * 240 + num(o, 7)));
        o->set_y(to_int(num(o, 8) - sind(a) * 240));
    });
}
// Asks the scripts' "editor_pickobj" for the object of an object-list button, whose string 0 is
// "<id>,<name>": the id as a number (0 when empty) and the name.
inline void ask_pick_object(FrameObject* button) {
    const RuntimeString& id = comma_field(str(button, 0), 1);
    const double id_number = string_to_number(id);
    call_script(str_editor_pickobj, id_number, comma_field(str(button, 0), 2));
}
// The frame position of the map's top-left cell (the newest Game_topleft).
inline int32_t map_origin_x() { return position_x(newest(frames.instances_Game_topleft)); }
inline int32_t map_origin_y() { return position_y(newest(frames.instances_Game_topleft)); }
// The cursor's tile (numbers 1 and 2 of Editor_tileplacer) := the map cell under the mouse,
// floored so that cells left of or above the map are negative; (0, 0) without a tile size.
inline double mouse_cell(int32_t mouse, int32_t origin) {
    double cell = num(frames.instances_Data_general, 9);
    return cell == 0 ? 0 : std::floor((mouse - origin) / cell);
}
inline void cursor_to_mouse_tile() {
    set_num(cursor(), 1, mouse_cell(get_mouse_frame_x(&frames), map_origin_x()));
    set_num(cursor(), 2, mouse_cell(get_mouse_frame_y(&frames), map_origin_y()));
}

// The auto-repeat channels of the cursor's moves: numbers (counter, stage) of Data_editor_4.
struct RepeatChannel {
    int counter, stage;
};
constexpr RepeatChannel horizontal_repeat{12, 13}, vertical_repeat{14, 15};

// The kinds of level unit, by string 2: level icons ("level"), special objects ("specialobject")
// and ordinary units (anything else).
enum class UnitKind : uint8_t { ordinary, level_icon, special };
inline UnitKind unit_kind(FrameObject* unit) {
    if (str_is(unit, 2, str_level)) return UnitKind::level_icon;
    return str_is(unit, 2, str_specialobject) ? UnitKind::special : UnitKind::ordinary;
}

// Where a cell lies along one side of a rectangle `extent` cells long: its first cell, a cell
// strictly inside, or its last cell (a one-cell side is both first and last).
enum class Edge : uint8_t { first, inner, last };
inline bool on_edge(Edge edge, double at, double extent) {
    switch (edge) {
        case Edge::first: return at == 0;
        case Edge::inner: return at > 0 && at < extent - 1;
        case Edge::last: return at == extent - 1;
    }
    return false;
}

// The loops that follow a change of the object in hand: the hotbar slot that holds it, the
// cursor's picture, and the hotbar's mark.
inline void refresh_object_in_hand() {
    frames.run_loop<Loop::hotbar_updateslot>(1);
    frames.run_loop<Loop::updatecursor>(1);
    frames.run_loop<Loop::hotbar_pickselected>(1);
}

}  // namespace editor_tools
