// The play field's decorations once the room size is known: the grid lines inside the border
// ring, the two border covers sized to the margins, and the removal of the last level's in-game
// texts.
#include <algorithm>

#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "objects/active.h"

namespace {

// A grid line of style 0, `index` cells in from the room's corner along its own axis, one cell
// in along the other, as long as the room less its border ring (the picture is 24 pixels long).
void inner_grid_line(InstanceList& list, int32_t x, int32_t y, int32_t index, bool vertical) {
    Frames& f = frames;
    if (num(f.instances_Data_general_2, 8) != 0) return;
    double t = num(f.instances_Data_general, 9), z = num(f.instances_Data_sprite, 2);
    FrameObject* corner = newest(f.instances_Game_topleft);
    if (!level_object_budget(f.level_objects, max_level_objects, "grid lines")) {
        f.loop(vertical ? Loop::gridx : Loop::gridy).running = 0;
        return;
    }
    auto* line = static_cast<Active*>(create_instance(list, x, y, 0));
    if (!line) return;
    ++f.level_objects.made;
    double along = (index + 2) * t * z, across = z * t;
    if (vertical) {
        line->set_x(to_int(position_x(corner) + along));
        line->set_y(to_int(position_y(corner) + across));
        line->set_y_scale(float((num(f.instances_Data_general, 12) - 2) * t * z / 24), false);
    } else {
        line->set_x(to_int(position_x(corner) + across));
        line->set_y(to_int(position_y(corner) + along));
        line->set_x_scale(float((num(f.instances_Data_general, 10) - 2) * t * z / 24), false);
    }
    line->set_colour(palette_colour(1, 2));
    move_to_back(line);
    line->set_angle(0, false);
}

// Destroys the instances of the list whose string k is "InGame".
void destroy_ingame(InstanceList& list, int k) {
    each_where(list, [k](FrameObject* o) { return string_equals(&str(o, k), &str_InGame); },
               [](FrameObject* o) { o->destroy(); });
}

}  // namespace

void Frames::grid_run() { run_loop<Loop::grid>(1); }

void Frames::gridx_line_inner() {
    inner_grid_line(instances_Grid_vertical, -5, -58, loop(Loop::gridx).index, true);
}

void Frames::gridy_line_inner() {
    inner_grid_line(instances_Grid_horizontal, 5, -88, loop(Loop::gridy).index, false);
}

void Frames::bordercover_scale() {
    float left = float(std::max(1.0 / 30, num(instances_Data_general_2, 15) / 120));
    float top = float(std::max(1.0 / 6, num(instances_Data_general_2, 16) / 24));
    each_instance(instances_Game_bordercover, [&](FrameObject* o) { static_cast<Active*>(o)->set_x_scale(left, false); });
    each_instance(instances_Game_bordercover_2, [&](FrameObject* o) { static_cast<Active*>(o)->set_y_scale(top, false); });
}

void Frames::remove_ingame_letters() { destroy_ingame(instances_Letter, 0); }
void Frames::remove_ingame_customtexts() { destroy_ingame(instances_Hud_customtext, 0); }
