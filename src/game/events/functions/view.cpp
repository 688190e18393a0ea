// Script functions that move and turn the view of the level (the room) and open and close the
// vision view: the four border covers close in to a window in the middle of the screen, the
// units at or below depth 15 (number variable 14) take the vision effect, the units of the wall
// band (depth above 10) are handed to the script, and the view can turn toward the viewer unit.
// All of them are in-game only but MF_clearborders and MF_limitsize; the steps of the longer ones
// test the in-game group each, as a script they call may switch it off.
#include <algorithm>

#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/active.h"

namespace {

constexpr int32_t vision_effect = 85;

// The room moved: the top-left anchor follows the offset (numbers 15 and 16 of Data_general_2),
// the units drop their position correction, the script hears of it and the grid lines follow.
void room_moved(Frames& f) {
    const InstanceList& offset = f.instances_Data_general_2;
    if (f.group_ingame)
        if (FrameObject* top_left = f.instances_Game_topleft.newest) {
            top_left->set_x(to_int(num(offset, 15)));
            top_left->set_y(to_int(num(offset, 16)));
        }
    if (f.group_ingame) each_instance(f.qualifier_0, [](FrameObject* o) { set_num(o, 21, 0); });
    if (f.group_ingame) call_script(str_updatescreen, num(offset, 15), num(offset, 16));
    if (f.group_ingame) f.run_loop<Loop::adjustgrid>(1);
}

// The covers of one side (number variable 0 is the side).
template <class Act>
void each_cover(InstanceList& covers, double side, Act act) {
    each_where(
        covers, [&](FrameObject* o) { return num(o, 0) == side; },
        [&](FrameObject* o) {
            if (Active* cover = sprite_of(o)) act(cover);
        });
}

}  // namespace

void Frames::MF_setupvision() {
    FrameObject* viewer = script_arg_instance(1);
    if (group_ingame && viewer && num(viewer, 0) != 4) {
        double pose = num(viewer, 2);
        if (pose == 0 || pose == 2 || pose == 3) viewer->set_direction(8, true);
    }
    if (group_ingame) {
        set_num(instances_Data_3d, 0, num(instances_Data_sprite, 20));
        set_num(instances_Data_3d, 1, 0);
    }
    int32_t middle = width / 2;
    if (group_ingame)
        each_cover(instances_Game_bordercover, 0, [&](Active* cover) {
            cover->set_x_scale(2.0f, false);
            cover->set_x(to_int((middle - 264) - double(cover->x_scale) * 120));
        });
    if (group_ingame)
        each_cover(instances_Game_bordercover, 1, [&](Active* cover) {
            cover->set_x_scale(2.0f, false);
            cover->set_x(middle + 264);
        });
    if (group_ingame) each_instance(instances_edge, [](FrameObject* o) { set_num(o, 14, 15); });
    if (group_ingame) {
        each_where(
            qualifier_0, [](FrameObject* o) { return num(o, 14) <= 15 && num(o, 0) != 4 && !flag(o, 20); },
            [](FrameObject* o) { o->set_effect(vision_effect); });
        for_selected(qualifier_0, [](FrameObject* o, int32_t) { set_flag(o, 20, true); });
    }
    if (group_ingame)
        each_where(
            qualifier_0, [](FrameObject* o) { return num(o, 0) != 4 && num(o, 14) > 15; },
            [](FrameObject* o) {
                o->set_effect(0);
                set_flag(o, 20, false);
            });
    if (group_ingame &&
        select_where(qualifier_0, [](FrameObject* o) { return num(o, 14) > 10 && num(o, 14) <= 15 && num(o, 0) != 4; }))
        for_each_selected(qualifier_0, foreach_vision_wall_slot, [this] { foreach_vision_wall(); });
    if (group_ingame)
        each_cover(instances_Game_bordercover_2, 0, [](Active* cover) {
            cover->set_y_scale(1.0f, false);
            cover->set_y(0);
            cover->set_x(0);
        });
    if (group_ingame)
        each_cover(instances_Game_bordercover_2, 1, [&](Active* cover) {
            cover->set_x_scale(1.0f, false);
            cover->set_y_scale(1.0f, false);
            cover->set_y(to_int(height - num(instances_Data_sprite, 8)));
        });
    double viewer_id = num(instances_Data_sprite, 17);
    if (group_ingame && select_where(qualifier_0, [&](FrameObject* o) { return num(o, 20) == viewer_id; })) {
        double direction = num(first_selected(qualifier_0), 5);
        set_num(instances_Data_3d, 0, direction);
        set_num(instances_Data_3d, 1, 0);
        set_num(instances_Data_sprite, 20, direction);
    }
}

void Frames::MF_setupvision_single() {
    if (!group_ingame) return;
    if (FrameObject* unit = script_arg_instance(1)) {
        unit->set_effect(vision_effect);
        set_flag(unit, 20, true);
    }
}

void Frames::MF_updatevision() {
    if (!group_ingame) return;
    double direction = get_lua_arg_number(1);
    set_num(instances_Data_3d, 0, direction);
    set_num(instances_Data_3d, 1, 0);
    set_num(instances_Data_sprite, 20, direction);
}

// MF_updatevisionpos(x, y): the viewer's position; the viewer unit itself is put away.
void Frames::MF_updatevisionpos() {
    if (!group_ingame) return;
    set_num(instances_Data_sprite, 18, get_lua_arg_number(1));
    set_num(instances_Data_sprite, 19, get_lua_arg_number(2));
    set_num(instances_Data_3d, 1, 0);
    double viewer_id = num(instances_Data_sprite, 17);
    each_where(
        qualifier_0, [&](FrameObject* o) { return num(o, 20) == viewer_id; },
        [](FrameObject* o) {
            if (Active* sprite = sprite_of(o)) sprite->set_scale(1.0f, false);
            o->set_visible(false);
            o->set_position(-10, -110);
        });
}

void Frames::MF_closevision() {
    if (group_ingame)
        each_where(
            qualifier_0, [](FrameObject* o) { return num(o, 0) == 4; }, [](FrameObject* o) { o->destroy(); });
    if (group_ingame) each_instance(instances_edge, [](FrameObject* o) { set_num(o, 14, 20); });
    if (group_ingame) run_loop<Loop::bordercover>(1);
    if (group_ingame) {
        float scale = float(num(instances_Data_sprite, 2));
        each_instance(qualifier_0, [&](FrameObject* o) {
            if (Active* sprite = sprite_of(o)) sprite->set_scale(scale, false);
        });
    }
}

void Frames::MF_clearborders() {
    each_instance(instances_edge, [](FrameObject* o) { o->destroy(); });
}

void Frames::MF_scrollroom() {
    if (!group_ingame) return;
    int32_t dx = to_int(get_lua_arg_number(1)), dy = to_int(get_lua_arg_number(2));
    set_num(instances_Data_vars, 0, dx);
    set_num(instances_Data_vars, 1, dy);
    add_num(instances_Data_general_2, 15, dx);
    add_num(instances_Data_general_2, 16, dy);
    room_moved(*this);
}

void Frames::MF_setroomoffset() {
    if (!group_ingame) return;
    double x = get_lua_arg_number(1), y = get_lua_arg_number(2);
    set_num(instances_Data_vars, 0, x - num(instances_Data_general_2, 15));
    set_num(instances_Data_vars, 1, y - num(instances_Data_general_2, 16));
    set_num(instances_Data_general_2, 15, x);
    set_num(instances_Data_general_2, 16, y);
    room_moved(*this);
}

void Frames::MF_levelrotation() {
    if (!group_ingame) return;
    set_num(instances_Data_general_2, 8, get_lua_arg_number(1));
    set_num(instances_Data_general_2, 9, 0);
    each_instance(qualifier_0, [](FrameObject* o) { set_num(o, 21, -8); });
    if (group_ingame) run_loop<Loop::grid>(1);
}

// MF_limitsize(unit, most): scales the unit down so that its larger side is at most `most`
// pixels; its box already includes its scale, so a second call changes nothing.
void Frames::MF_limitsize() {
    Active* unit = script_arg_sprite(1);
    if (!unit) return;
    double most = get_lua_arg_number(2);
    set_num(instances_Data_vars, 3, unit->get_box_edge(2) - unit->get_box_edge(0));
    set_num(instances_Data_vars, 4, unit->get_box_edge(3) - unit->get_box_edge(1));
    set_num(instances_Data_vars, 5, std::max(num(instances_Data_vars, 3), num(instances_Data_vars, 4)));
    double side = num(instances_Data_vars, 5);
    if (side > most) unit->set_scale(float(divide(most, side)), false);
}
