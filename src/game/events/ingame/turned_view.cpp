// The turned view (number 16 of Data_sprite is 1): the level is seen turned by whole quarter
// turns that follow the facing of one chosen unit. The current turn Q (number 20 of Data_sprite)
// moves a fifth of the way to the target G (number 0 of Data_3d) per tick while the turn's counter
// K (number 1 of Data_3d) counts to 10, taking the short way across the wrap from 3 to 0. The
// view also recolours units and edge pieces from the palette and sets their effect parameters.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

struct Turn {
    double current, target, counter;
};

Turn turn() {
    return {num(frames.instances_Data_sprite, 20), num(frames.instances_Data_3d, 0), num(frames.instances_Data_3d, 1)};
}

void step_turn(double current) {
    add_num(frames.instances_Data_3d, 1, 1);
    set_num(frames.instances_Data_sprite, 20, current);
}

bool turning(const Frames& f) { return f.group_ingame && in_level_view(); }

}  // namespace

void Frames::turn_step_direct() {
    if (!turning(*this)) return;
    Turn t = turn();
    if (t.counter > 0 && ((t.current > 0 && t.current < 3) || (t.current >= 3 && t.target > 0) ||
                          (t.current <= 0 && t.target < 3)))
        step_turn(t.current + (t.target - t.current) * 0.2);
}

// From 3 or more towards 0: the target counts as 4, and the result folds back below 4.
void Frames::turn_step_wrap_up() {
    if (!turning(*this)) return;
    Turn t = turn();
    if (t.counter > 0 && t.current >= 3 && t.target == 0) step_turn(std::fmod(t.current + (4 - t.current) * 0.2, 4));
}

// From 0 or less towards 3: the target counts as -1, and the result folds back to 0 or more.
void Frames::turn_step_wrap_down() {
    if (!turning(*this)) return;
    Turn t = turn();
    if (t.counter > 0 && t.current <= 0 && t.target == 3)
        step_turn(std::fmod(t.current + (-1 - t.current) * 0.2 + 4, 4));
}

void Frames::turned_extra_render() {
    if (turning(*this)) call_script(str_extrarender);
}

void Frames::turned_update_animations() {
    if (turning(*this) && num(instances_Data_3d, 1) == 5) call_script(str_updateanimations, num(instances_Data_3d, 0));
}

void Frames::turn_finish() {
    if (!turning(*this) || num(instances_Data_3d, 1) != 10) return;
    set_num(instances_Data_sprite, 20, num(instances_Data_3d, 0));
    set_num(instances_Data_3d, 1, 0);
}

// The target follows the facing of the unit whose number 20 is the followed id (number 17 of
// Data_sprite, 0 for none), and the view's centre eases towards its tile.
void Frames::turned_follow_unit() {
    if (!turning(*this)) return;
    const double followed = num(instances_Data_sprite, 17);
    if (followed == 0 || !select_where(qualifier_0, [&](FrameObject* o) { return num(o, 20) == followed; })) return;
    FrameObject* unit = first_selected(qualifier_0);
    set_num(instances_Data_3d, 0, num(unit, 5));
    add_num(instances_Data_sprite, 18, (num(unit, 3) - num(instances_Data_sprite, 18)) * 0.4);
    add_num(instances_Data_sprite, 19, (num(unit, 4) - num(instances_Data_sprite, 19)) * 0.4);
}

void Frames::turned_effect_params() {
    if (turning(*this) && select_where(qualifier_0, [](FrameObject* o) {
            return num(o, 0) != 4 && num(o, 14) <= 15 && flag(o, 21);
        }))
        for_each_selected(qualifier_0, foreach_effect_params_slot, [this] { foreach_effect_params(); });
}

void Frames::turned_unit_colours() {
    if (turning(*this) && select_where(qualifier_0, [](FrameObject* o) { return flag(o, 21); }))
        for_each_selected(qualifier_0, foreach_palette_colour_slot, [this] { foreach_palette_colour(); });
}

void Frames::turned_edge_colours() {
    if (turning(*this) &&
        select_where(instances_edge, [](FrameObject* o) { return position_x(o) >= 0 && position_y(o) >= 0; }))
        for_each_selected(instances_edge, foreach_palette_colour_slot, [this] { foreach_palette_colour(); });
}
