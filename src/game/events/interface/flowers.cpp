// Flowers: a Flower_center ringed by Flower_petals. The events set a centre up, grow, bloom and
// wither it, open its petals ring by ring, move it with the unit it belongs to and remove it when
// it has withered; the per-centre work runs in for-each passes. The floating-object motion, later
// in the tick, shows centres and petals where their exact positions (numbers 3, 4) say.
//
// Centre: number 0 set-up phase (1 waiting, 2 set up), 5 state (0 bud, 1 growing, 2 withering,
// 3 in bloom), 7 rings wanted, 8 growth ticks, 9 kind (2 a swelling bud), 12 wither ticks,
// 13 the unit followed, 15 the ring timer, 16 hidden. Petal: 8 ring, 9 and 14 copies of the
// centre's state and growth, 11 distance from the centre, 15 ticks before it opens, 16 kind.
// Petal animations: 0 closed, 12 opening, 13 open.
#include <algorithm>

#include "game/frame/state.h"
#include "objects/active.h"

namespace {

template <class Keep>
bool select_centres(Keep keep) {
    return select_where(frames.instances_Flower_center, keep);
}

template <class Keep>
bool select_petals(Keep keep) {
    return select_where(frames.instances_Flower_petal, keep);
}

template <class Act>
void each_centre(Act act) {
    for_selected(frames.instances_Flower_center, [&](FrameObject* o, int32_t) { act(o); });
}

template <class Act>
void each_petal(Act act) {
    for_selected(frames.instances_Flower_petal, [&](FrameObject* o, int32_t) { act(o); });
}

// A growing or blooming flower's petal (state copy 1 or 3).
bool opening(FrameObject* petal) { return num(petal, 9) == 1 || num(petal, 9) == 3; }

// The centre's scale to s, with the events' resample switch.
void scale_to(FrameObject* centre, double s) { as_sprite(centre)->set_scale(float(s), resample_flag()); }

// A petal eases a twentieth of the way toward its distance from the centre.
void ease_distance(FrameObject* petal, double target) { add_num(petal, 11, (target - num(petal, 11)) * 0.05); }

}  // namespace

void Frames::petal_open_end() {
    if (select_petals([](FrameObject* o) { return as_sprite(o)->finished_animation == 12; }))
        each_petal([](FrameObject* o) { as_sprite(o)->force_animation(13); });
}

void Frames::flower_setup() {
    if (!select_centres([](FrameObject* o) { return num(o, 0) == 1; })) return;
    each_centre([](FrameObject* o) { set_num(o, 0, 2); });
    for_each_selected(instances_Flower_center, flower_setup_pass_slot, [this] { flower_setup_pass(); });
}

// After its petals have moved, each set-up centre goes in front of its layer; the petal stacking
// later in the tick puts the petals in front of it ring by ring.
void Frames::flower_update_petals() {
    if (!select_centres([](FrameObject* o) { return num(o, 0) == 2; })) return;
    for_each_selected(instances_Flower_center, flower_petal_motion_slot, [this] { flower_petal_motion(); });
    each_centre([](FrameObject* o) { move_to_front(o); });
}

void Frames::flower_grow_scale() {
    if (select_centres([](FrameObject* o) { return num(o, 5) == 1 || num(o, 5) == 3; }))
        each_centre([](FrameObject* o) { scale_to(o, std::min(1.0, as_sprite(o)->x_scale + 0.05)); });
}

void Frames::flower_bud_scale() {
    if (select_centres([](FrameObject* o) { return num(o, 9) == 2 && num(o, 5) == 0; }))
        each_centre([](FrameObject* o) { scale_to(o, std::min(0.6, as_sprite(o)->x_scale + 0.05)); });
}

void Frames::flower_wither_scale() {
    if (!select_centres([](FrameObject* o) { return num(o, 5) == 2; })) return;
    each_centre([](FrameObject* o) {
        scale_to(o, as_sprite(o)->x_scale - 0.03);
        add_num(o, 12, 1);
    });
}

void Frames::flower_grow_count() {
    if (select_centres([](FrameObject* o) { return num(o, 5) == 1; }))
        each_centre([](FrameObject* o) { add_num(o, 8, 1); });
}

void Frames::flower_ring_timer() {
    if (select_centres([](FrameObject* o) { return num(o, 5) == 1 && num(o, 7) > 5; }))
        each_centre([](FrameObject* o) { add_num(o, 15, 1); });
}

void Frames::flower_bloom_count() {
    if (select_centres([](FrameObject* o) { return num(o, 5) == 3; }))
        each_centre([](FrameObject* o) { set_num(o, 8, std::min(64.0, num(o, 8) + 1)); });
}

void Frames::petal_rest_radius() {
    if (select_petals([](FrameObject* o) { return num(o, 9) == 0; }))
        each_petal([](FrameObject* o) { ease_distance(o, num(o, 8) + 8); });
}

void Frames::flower_remove_withered() {
    if (select_centres([](FrameObject* o) { return num(o, 5) == 2 && num(o, 12) >= 31; }))
        each_centre([](FrameObject* o) { o->destroy(); });
}

// A petal opens ring by ring: its delay runs out 16 growth ticks after the ring inside it.
void Frames::petal_open_delay() {
    if (select_petals(opening)) each_petal([](FrameObject* o) { set_num(o, 15, num(o, 8) * 16 + 1 - num(o, 14)); });
}

void Frames::petal_open_start() {
    if (select_petals(
            [](FrameObject* o) { return opening(o) && num(o, 15) < 0 && as_sprite(o)->is_animation_playing(0); }))
        each_petal([](FrameObject* o) { as_sprite(o)->force_animation(12); });
}

void Frames::petal_open_radius() {
    if (select_petals([](FrameObject* o) { return opening(o) && num(o, 15) < 0 && num(o, 16) == 0; }))
        each_petal([](FrameObject* o) {
            double ring = num(o, 8);
            ease_distance(o, ring * 18 * (ring + 2) * 0.16 + 8);
        });
}

void Frames::petal_open_radius_outer() {
    if (select_petals([](FrameObject* o) { return num(o, 9) == 1 && num(o, 15) < 0 && num(o, 16) == 1; }))
        each_petal([](FrameObject* o) {
            double ring = num(o, 8);
            ease_distance(o, ring * 24 * (ring + 2) * 0.16 + 12);
        });
}

void Frames::flower_follow() {
    if (select_centres([](FrameObject* o) { return num(o, 13) != 0; }))
        for_each_selected(instances_Flower_center, foreach_flower_follow_slot, [this] { foreach_flower_follow(); });
}

// Every 16 growth ticks a flower that wants more than five rings gets one more.
void Frames::flower_add_ring() {
    if (!select_centres([](FrameObject* o) { return num(o, 15) == 16 && num(o, 5) == 1; })) return;
    each_centre([](FrameObject* o) { set_num(o, 15, 0); });
    for_each_selected(instances_Flower_center, foreach_flower_grow_slot, [this] { foreach_flower_grow(); });
}

void Frames::flower_hide() {
    show_where(instances_Flower_center, false, [](FrameObject* o) { return num(o, 16) == 1; });
}
