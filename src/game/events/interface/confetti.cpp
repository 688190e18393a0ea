// Completion confetti: while the game is complete (number 14 of Data_general_4) and the main menu
// (screen mode 4) or mode 1 is up, a piece rises from below the frame every 30 ticks of the idle
// tick counter. A piece is a customsprite tagged "AllDone" with a random place, speed, angle, spin,
// direction and palette colour; it rises through the floating-object motion, turns by its spin,
// slows a little every tick, stays behind everything on its layer and goes once it has risen
// above the frame. The ending's confetti (number 6 = 1 without the tag) spins and goes the same way.
#include <algorithm>
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "game/objects/pick_random.h"

namespace {

bool spawn_due(double mode) {
    return num(frames.instances_Data_general, 2) == mode && num(frames.instances_Data_general_4, 14) == 1 &&
           std::fmod(num(frames.instances_Data_general_3, 8), 30) == 0;
}

bool live_confetti(FrameObject* o) { return num(o, 6) == 1; }

// One piece; the order of the random draws is the game's.
void spawn_piece() {
    select_none(frames.instances_customsprite);
    FrameObject* piece = create_instance_by_name(object_name_customsprite, -51, 91, 0);
    if (!piece) return;
    Active* sprite = static_cast<Active*>(piece);
    piece->set_x(random_int(0, frames.width));
    piece->set_y(frames.height + 24);
    set_num(piece, 2, 0 - random_int(20, 55) * 0.1);
    sprite->set_angle(float(random_int(0, 359)), resample_flag());
    piece->set_direction(pick_random({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), true);
    // The speed class picks the palette row: faster pieces, later rows.
    double speed_class = std::min(std::max((std::fabs(num(piece, 2)) - 2) / 1.3, 0.0), 3.0);
    piece->set_colour(palette_colour(0, to_int(speed_class)));
    set_num(piece, 5, random_int(-25, 25) * 0.1);
    set_num(piece, 14, speed_class);
    set_num(piece, 6, 1.0);
    set_str(piece, 0, str_AllDone);
}

}  // namespace

void Frames::confetti_spawn_mode_4() {
    if (spawn_due(4)) spawn_piece();
}

void Frames::confetti_spawn_mode_1() {
    if (spawn_due(1)) spawn_piece();
}

void Frames::confetti_remove_offscreen() {
    double top = -num(instances_Data_general, 9);
    if (select_where(instances_customsprite, [top](FrameObject* o) { return live_confetti(o) && position_y(o) <= top; }))
        for_selected(instances_customsprite, [](FrameObject* o, int32_t) { o->destroy(); });
}

void Frames::confetti_spin() {
    if (!select_where(instances_customsprite, live_confetti)) return;
    bool resample = resample_flag();
    for_selected(instances_customsprite, [resample](FrameObject* o, int32_t) {
        o->set_angle(float(o->get_angle() + num(o, 5)), resample);
        set_num(o, 2, num(o, 2) * 0.9995);
    });
}

// Newest first: the oldest piece ends at the very back.
void Frames::confetti_to_back() {
    if (select_where(instances_customsprite, [](FrameObject* o) { return string_equals(&str(o, 0), &str_AllDone); }))
        for_selected(instances_customsprite, [](FrameObject* o, int32_t) { move_to_back(o); });
}
