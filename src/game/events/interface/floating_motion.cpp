// The floating objects (qualifier 3: particles, blobs, prizes, flowers, HUD markers, the ending's
// texts) keep an exact position and move by their velocity every tick; their screen position is
// set from the exact one. Fresh ones are placed (and effect particles aimed away from their launch
// centre) and some follow a unit.
//
// Numbers: 0 motion state (0 new, 1 or more placed), 1 and 2 velocity (a fifth of it per tick),
// 3 and 4 the exact position, 19 the unit followed, 25 the coordinate mode (0 frame coordinates,
// 1 relative to Game_topleft; any other value is neither placed nor moved).
#include "game/frame/state.h"

namespace {

template <class Keep, class Act>
void for_floating_where(Keep keep, Act act) {
    if (select_where(frames.qualifier_3, keep))
        for_selected(frames.qualifier_3, [&](FrameObject* o, int32_t) { act(o); });
}

bool fresh_in_mode(FrameObject* o, double mode) { return num(o, 0) == 0 && num(o, 25) == mode; }
bool moving_in_mode(FrameObject* o, double mode) { return num(o, 0) >= 1 && num(o, 25) == mode; }

void step(FrameObject* o) {
    add_num(o, 3, num(o, 1) * 0.2);
    add_num(o, 4, num(o, 2) * 0.2);
}

}  // namespace

void Frames::float_place_frame() {
    for_floating_where([](FrameObject* o) { return fresh_in_mode(o, 0); }, [](FrameObject* o) {
        set_num(o, 3, position_x(o));
        set_num(o, 4, position_y(o));
    });
}

void Frames::float_place_relative() {
    for_floating_where([](FrameObject* o) { return fresh_in_mode(o, 1); }, [](FrameObject* o) {
        set_num(o, 3, position_x(o) - position_x(topleft()));
        set_num(o, 4, position_y(o) - position_y(topleft()));
    });
}

// Effect particles point away from their launch centre (numbers 23, 24).
void Frames::float_aim_particles() {
    if (select_where(qualifier_5, [](FrameObject* o) { return num(o, 0) == 0; }))
        for_each_selected(qualifier_5, mover_heading_slot, [this] { mover_heading(); });
}

void Frames::float_mark_placed() {
    for_floating_where([](FrameObject* o) { return num(o, 0) == 0; }, [](FrameObject* o) { set_num(o, 0, 1); });
}

void Frames::float_move_frame() {
    for_floating_where([](FrameObject* o) { return moving_in_mode(o, 0); }, [](FrameObject* o) {
        step(o);
        o->set_x(to_int(num(o, 3)));
        o->set_y(to_int(num(o, 4)));
    });
}

void Frames::float_move_relative() {
    for_floating_where([](FrameObject* o) { return moving_in_mode(o, 1); }, [](FrameObject* o) {
        step(o);
        o->set_x(to_int(position_x(topleft()) + num(o, 3)));
        o->set_y(to_int(position_y(topleft()) + num(o, 4)));
    });
}

// A follower's exact position is overwritten after the move: it shows the unit's position of one
// tick in the next, and its own velocity has no lasting effect.
void Frames::float_follow_unit() {
    if (select_where(qualifier_3, [](FrameObject* o) { return num(o, 0) >= 1 && num(o, 19) != 0; }))
        for_each_selected(qualifier_3, foreach_decoration_track_slot, [this] { foreach_decoration_track(); });
}
