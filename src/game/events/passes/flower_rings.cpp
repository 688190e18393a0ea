// A flower's rings of petals: the set-up pass gives a waiting centre up to five rings (ring b has
// 8b + 9 petals, one per pass of "flower_petals"), and the motion pass turns each ring about its
// centre, alternate rings the other way, and lets the petals of a withering flower (state 2)
// shrink, fly apart and go. Data_vars number 0 holds the flower being built.
#include <algorithm>
#include <cmath>

#include "game/frame/state.h"
#include "objects/active.h"

namespace {

constexpr int32_t max_rings = 5;

FrameObject* flower_being_built() {
    return held_instance(frames.instances_Flower_center, num(frames.instances_Data_vars, 0));
}

// Kinds 0 and 1 have fixed palette cells; kind 2 carries its own in string 0.
uint32_t petal_colour(FrameObject* flower, int32_t kind) {
    if (kind == 0) return palette_colour(1, 3);
    if (kind == 1) return palette_colour(4, 1);
    return palette_colour(read_palette_cell(str(flower, 0)));
}

void make_petal(int32_t kind) {
    Frames& f = frames;
    FrameObject* flower = flower_being_built();
    if (!flower || num(flower, 9) != kind) return;
    set_num(f.instances_Data_vars, 0, fixed_value(flower));
    FrameObject* petal = create_instance(f.instances_Flower_petal, -140, 97, 0);
    if (!petal) return;
    const double ring = num(flower, 11);
    set_num(petal, 5, fixed_value(flower));
    set_num(petal, 6, f.loop(Loop::flower_petals).index);
    set_num(petal, 0, 1);
    petal->set_colour(petal_colour(flower, kind));
    set_num(petal, 10, num(flower, 10));
    set_num(petal, 8, ring);
    // -1, +0.6, -0.2, +0.6, -1 degrees per update for rings 0 to 4.
    set_num(petal, 13, (std::fmod(ring, 2) * 2 - 1) * (cosd(ring * 90) * 2 + 3) * 0.2);
    as_sprite(petal)->set_scale(float(ring * 0.05 + (kind == 2 ? 0.55 : 0.8)), resample_flag());
    petal->set_visible(true);
    set_num(petal, 25, num(flower, 25));
    set_num(petal, 16, num(flower, 16));
    if (flower->layer) petal->set_layer(flower->layer->index);
    move_to_front(petal);
}

}  // namespace

void Frames::flower_setup_pass() {
    FrameObject* flower = flower_setup_pass_slot;
    set_num(flower, 0, 2);
    flower->set_colour(palette_colour(2, 4));
    as_sprite(flower)->set_scale(0.01f, resample_flag());
    flower->set_visible(true);
    set_num(instances_Data_vars, 0, fixed_value(flower));
    const double rings = std::min<double>(max_rings, num(flower, 7));
    set_num(flower, 14, rings);
    run_loop<Loop::flower_petallayers>(to_int(rings));
}

// Pass b makes ring b of the flower in the set-up pass, when Data_vars still names it.
void Frames::loop_flower_petallayers() {
    FrameObject* flower = flower_setup_pass_slot;
    if (!flower || flower_being_built() != flower) return;
    const int32_t ring = loop(Loop::flower_petallayers).index;
    set_num(flower, 11, ring);
    set_num(flower, 10, ring * 8 + 8);
    run_loop<Loop::flower_petals>(to_int(num(flower, 10) + 1));
}

void Frames::flower_petal_kind_0() { make_petal(0); }
void Frames::flower_petal_kind_1() { make_petal(1); }
void Frames::flower_petal_kind_2() { make_petal(2); }

void Frames::flower_petal_motion() {
    FrameObject* centre = flower_petal_motion_slot;
    const bool resample = resample_flag();
    if (!select_where(instances_Flower_petal, [centre](FrameObject* p) { return holds(p, 5, centre); })) return;
    for_selected(instances_Flower_petal, [&](FrameObject* p, int32_t) {
        set_num(p, 9, num(centre, 5));
        set_num(p, 14, num(centre, 8));
        const double a = divide(360, num(p, 10)) * num(p, 6) + num(p, 12);
        set_num(p, 7, a);
        set_num(p, 3, num(centre, 3) + cosd(a) * num(p, 11));
        set_num(p, 4, num(centre, 4) - sind(a) * num(p, 11));
        p->set_angle(float(a), resample);
        set_num(p, 12, std::fmod(num(p, 13) + num(p, 12), 360));
    });
    if (num(centre, 5) != 2) return;
    for_selected(instances_Flower_petal, [&](FrameObject* p, int32_t) {
        as_sprite(p)->set_scale(as_sprite(p)->x_scale - 0.03f, resample);
        add_num(p, 11, (num(p, 8) + 3) * 2.5);
    });
    if (num(centre, 12) >= 30) for_selected(instances_Flower_petal, [](FrameObject* p, int32_t) { p->destroy(); });
}
