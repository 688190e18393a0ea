// The add-level menu's colour pickers: two markers walk a palette grid, one for the level's colour
// and one for its clear colour; the level keeps each as the "column,row" text of its cell, and
// every tick the markers are rebuilt from those texts and placed on the palette.
#include "game/constants/string_constants.h"
#include "game/events/editor_menus/edited_object.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"

using editor_menus::select_edited_level;

namespace {

bool in_addlevel() { return frames.group_editor && menu_is(str_addlevel); }

RuntimeString cell_text(FrameObject* marker) {
    return string_from_number(num(marker, 3)) + RuntimeString(",") + string_from_number(num(marker, 4));
}

// The marker on its cell of the selector, cells the tile size wide.
void place_marker(FrameObject* marker, FrameObject* selector) {
    editor_menus::place_on_cell(marker, selector, num(frames.instances_Data_general, 9));
}

// Picking mode ends on the select or back control while the button of that marker is highlighted.
void leave_picking(const RuntimeString& button) {
    if (!in_addlevel() || !button_is(button)) return;
    const InstanceList& controls = frames.instances_Data_controls;
    if (menu_locked() || num(frames.instances_Data_editor_2, 22) != 1) return;
    if (num(controls, 8) != 1 && num(controls, 5) != 1) return;
    lock_menu(5);
    set_num(frames.instances_Data_editor_2, 22, 0);
    call_script(str_makeselection, script_table(str_setcolour, str_setclearcolour), 3);
    play_variant_sound("click_", 5, true);
}

// One step of a marker while its button is highlighted and the direction is held. The step stops
// on the palette's last column or row: a cell past it has no pixel to read.
void move_marker(const RuntimeString& button, InstanceList& markers, int coordinate, int control, int step) {
    if (!in_addlevel() || !button_is(button) || menu_locked()) return;
    double held = num(frames.instances_Data_controls, control);
    if (step > 0 ? held <= 0 : held >= 0) return;
    if (num(frames.instances_Data_editor_2, 22) != 1 || !select_edited_level()) return;
    if (!select_where(frames.instances_Editor_colourselector,
                      [](FrameObject* s) { return str_is(s, 1, str_addlevel); }))
        return;
    lock_menu(10);
    FrameObject* selector = first_selected(frames.instances_Editor_colourselector);
    FrameObject* marker = newest(markers);
    double last = num(selector, coordinate - 3) - 1;
    set_num(marker, coordinate, std::max(0.0, std::min(last, num(marker, coordinate) + step)));
    place_marker(marker, selector);
    move_to_front(marker);
    FrameObject* colour = newest(frames.instances_Editor_palettepicker);
    FrameObject* clear = newest(frames.instances_Editor_palettepicker_2);
    for_selected(frames.instances_level, [&](FrameObject* level, int32_t) {
        level->set_colour(palette_colour(to_int(num(colour, 3)), to_int(num(colour, 4))));
        set_str(level, 9, cell_text(colour));
        set_str(level, 8, cell_text(clear));
    });
    play_variant_sound("click_", 5, true);
}

void hide_marker(InstanceList& markers) {
    newest_set_visible(markers, false);
    set_num(markers, 3, -1);
    set_num(markers, 4, -1);
}

void read_marker(InstanceList& markers, const RuntimeString& text) {
    PaletteCell cell = read_palette_cell(text);
    set_num(markers, 3, cell.x);
    set_num(markers, 4, cell.y);
    newest_set_visible(markers, true);
}

}  // namespace

void Frames::editor_levelcolour_done_colour() { leave_picking(str_setcolour); }
void Frames::editor_levelcolour_done_clear() { leave_picking(str_setclearcolour); }

void Frames::editor_levelcolour_move_right() { move_marker(str_setcolour, instances_Editor_palettepicker, 3, 1, 1); }
void Frames::editor_levelcolour_move_left() { move_marker(str_setcolour, instances_Editor_palettepicker, 3, 1, -1); }
void Frames::editor_levelcolour_move_up() { move_marker(str_setcolour, instances_Editor_palettepicker, 4, 2, -1); }
void Frames::editor_levelcolour_move_down() { move_marker(str_setcolour, instances_Editor_palettepicker, 4, 2, 1); }
void Frames::editor_levelclear_move_right() {
    move_marker(str_setclearcolour, instances_Editor_palettepicker_2, 3, 1, 1);
}
void Frames::editor_levelclear_move_left() {
    move_marker(str_setclearcolour, instances_Editor_palettepicker_2, 3, 1, -1);
}
void Frames::editor_levelclear_move_up() { move_marker(str_setclearcolour, instances_Editor_palettepicker_2, 4, 2, -1); }
void Frames::editor_levelclear_move_down() {
    move_marker(str_setclearcolour, instances_Editor_palettepicker_2, 4, 2, 1);
}

void Frames::editor_levelcolour_reset_markers() {
    if (!in_addlevel() || !select_edited_level()) return;
    hide_marker(instances_Editor_palettepicker);
    hide_marker(instances_Editor_palettepicker_2);
}

// Both markers come back only when the level has a colour; its clear colour is read with it.
void Frames::editor_levelcolour_read_markers() {
    if (!in_addlevel() || !select_edited_level()) return;
    if (!filter(instances_level, [](FrameObject* l) { return !str(l, 9).empty(); })) return;
    FrameObject* level = first_selected(instances_level);
    read_marker(instances_Editor_palettepicker, str(level, 9));
    read_marker(instances_Editor_palettepicker_2, str(level, 8));
}

void Frames::editor_levelcolour_place_markers() {
    if (!in_addlevel()) return;
    FrameObject* selector = instances_Editor_colourselector.newest;
    place_marker(newest(instances_Editor_palettepicker), selector);
    place_marker(newest(instances_Editor_palettepicker_2), selector);
}
