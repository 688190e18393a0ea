// The level's grid overlay and the 3D view's sideways slide. The overlay is either flat lines
// (Grid_horizontal, Grid_vertical, built by the named loop "grid") or a 3D grid that the script
// function "grid_3d" draws; number 8 of Data_3d records which is in use, and the level-view flag
// says which is wanted. The lines are hidden every tick and shown again where the overlay is on.
// A line's number 0 marks it for removal.
//
// The slide (developer switch, Control+K) moves the 3D view's centre (number 6 of Data_sprite)
// with an eased speed (number 7 of Data_vars) while its counter (number 3 of Data_3d) runs to 0.
#include <SDL.h>

#include <algorithm>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "platform/input.h"

namespace {

bool overlay_enabled() { return num(frames.instances_Data_general_4, 0) == 1; }
double slide_counter() { return num(frames.instances_Data_3d, 3); }
double grid_form() { return num(frames.instances_Data_3d, 8); }

void show_grid_lines(bool visible) {
    select_all(&frames.instances_Grid_horizontal);
    show_selected(frames.instances_Grid_horizontal, visible);
    select_all(&frames.instances_Grid_vertical);
    show_selected(frames.instances_Grid_vertical, visible);
}

void remove_marked_lines(InstanceList& lines) {
    if (select_where(lines, [](FrameObject* o) { return num(o, 0) == 1; }))
        for_selected(lines, [](FrameObject* o, int32_t) { o->destroy(); });
}

void mark_lines(InstanceList& lines) {
    select_all(&lines);
    for_selected(lines, [](FrameObject* o, int32_t) { set_num(o, 0, 1); });
}

// One step of the slide: the step is limited to one cell per tick; the speed grows on.
void slide_step(double step, double speed_change) {
    select_all_qualifier(&frames.qualifier_0);
    for_selected(frames.qualifier_0, [](FrameObject* o, int32_t) { set_num(o, 21, 0); });
    step = std::min(std::max(step, -1.0), 1.0);
    add_num(frames.instances_Data_sprite, 6, -step);
    add_num(frames.instances_Data_vars, 7, speed_change);
}

}  // namespace

void Frames::view_slide_key() {
    if (num(instances_Data_general_2, 10) != 1 || !is_key_down(SDLK_LCTRL) || !is_key_pressed(SDLK_k)) return;
    set_num(instances_Data_3d, 3, -16);
    set_num(instances_Data_sprite, 21, 1);
    set_num(instances_Data_vars, 7, 0);
}

void Frames::view_slide_step_up() {
    if (slide_counter() > 0) slide_step(std::min(num(instances_Data_vars, 7), slide_counter()), 0.1);
}

void Frames::view_slide_step_down() {
    if (slide_counter() < 0) slide_step(std::max(num(instances_Data_vars, 7), slide_counter()), -0.1);
}

void Frames::view_slide_count_down() {
    if (slide_counter() > 0) add_num(instances_Data_3d, 3, -1);
}

void Frames::view_slide_count_up() {
    if (slide_counter() < 0) add_num(instances_Data_3d, 3, 1);
}

void Frames::grid_hide_lines() { show_grid_lines(false); }

void Frames::grid_show_in_play() {
    if (overlay_enabled() && num(instances_Data_general, 2) == 0 && num(instances_Data_ending, 7) == 0)
        show_grid_lines(true);
}

void Frames::grid_show_in_editor() {
    if (overlay_enabled() && menu_is(str_editor)) show_grid_lines(true);
}

void Frames::grid_remove_marked_horizontal() { remove_marked_lines(instances_Grid_horizontal); }

void Frames::grid_remove_marked_vertical() { remove_marked_lines(instances_Grid_vertical); }

void Frames::grid_mark_for_3d() {
    if (!overlay_enabled() || grid_form() != 0 || num(instances_Data_sprite, 16) == grid_form()) return;
    mark_lines(instances_Grid_horizontal);
    mark_lines(instances_Grid_vertical);
}

void Frames::grid_switch_to_3d() {
    if (!overlay_enabled() || !in_level_view() || grid_form() != 0) return;
    call_script(str_grid_3d);
    set_num(instances_Data_3d, 8, 1);
}

void Frames::grid_switch_to_flat() {
    if (!overlay_enabled() || num(instances_Data_sprite, 16) != 0 || grid_form() != 1) return;
    set_num(instances_Data_3d, 8, 0);
    run_loop<Loop::grid>(1);
}

void Frames::data_3d_countdown() {
    if (num(instances_Data_3d, 10) > 0) add_num(instances_Data_3d, 10, -1);
}
