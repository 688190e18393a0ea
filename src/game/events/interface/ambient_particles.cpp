// Ambient level particles: the Level_particle instances that the script function "levelparticles"
// makes for a level, of sixteen kinds named by string 0 (clouds, bubbles, soot, dust, snow,
// sparks, smoke, confetti, flower, flowergone, pollen, stars, glitter, leaves, rain, world). Each
// kind gets its own motion and life from the rows below, and all but clouds wrap over the edges
// of the play field. The floating-object motion moves them by the velocity the rows set (numbers
// 1 and 2) from their exact position (3 and 4); number 5 is a kind's phase or spin, 6 and 7 its
// counters. A name that matches no row gets only the common wrap.
//
// Every event walks one row: the particles of the row's kind (or, for the common wrap, those
// without flag 1) that pass the row's test get the row's action.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"

namespace {

// What the rows read of the frame, once per event: W and H the frame's size, S the camera x this
// tick scrolls to, T the frame time in whole milliseconds, q the resample switch.
struct Field {
    double w, h, s;
    int32_t t;
    bool q;
};

using FieldTest = bool (*)(FrameObject*, const Field&);
using FieldAction = void (*)(FrameObject*, const Field&);

struct AmbientRow {
    const RuntimeString* name;  // null: every particle that flag 1 does not exclude
    FieldTest test;             // null: none
    FieldAction act;
};

double v(FrameObject* o, int k) { return num(o, k); }
void turn_by(FrameObject* o, double degrees, bool q) { o->set_angle(float(o->get_angle() + degrees), q); }
bool twinkle_over(FrameObject* o, const Field&) { return as_sprite(o)->finished_animation == 12; }
bool unset(FrameObject* o, const Field&) { return v(o, 7) == 0; }

// The rows in the events' order.
enum AmbientEvent : uint8_t {
    wrap_right, wrap_left, wrap_bottom, wrap_top,
    clouds_flag, clouds_wrap_right, clouds_wrap_left, clouds_wrap_bottom, clouds_wrap_top,
    bubbles, soot, dust, snow, sparks, smoke, confetti, flower, pollen, flowergone,
    confetti_remove, flowergone_remove,
    stars_init, stars_count, stars_draw, stars_twinkle, stars_twinkle_end,
    glitter_init, glitter_count, glitter_draw, glitter_twinkle, glitter_twinkle_end,
    leaves_init, leaves_motion,
    rain_init, rain_countdown, rain_splash, rain_splash_end,
    world_spin, world_init,
};

// clang-format off
const AmbientRow ambient_rows[] = {
    // The common wrap: the right edge follows the camera, the others do not.
    {nullptr, [](FrameObject* o, const Field& f) { return v(o, 3) > f.s + 854; },
              [](FrameObject* o, const Field& f) { set_num(o, 3, v(o, 3) - f.w); }},
    {nullptr, [](FrameObject* o, const Field&) { return v(o, 3) < 0; },
              [](FrameObject* o, const Field& f) { set_num(o, 3, v(o, 3) + f.w); }},
    {nullptr, [](FrameObject* o, const Field& f) { return v(o, 4) > f.h; },
              [](FrameObject* o, const Field& f) { set_num(o, 4, v(o, 4) - f.h); }},
    {nullptr, [](FrameObject* o, const Field&) { return v(o, 4) < 0; },
              [](FrameObject* o, const Field& f) { set_num(o, 4, v(o, 4) + f.h); }},
    // Clouds leave the common wrap and wrap a cloud's width beyond the edges.
    {&str_clouds, nullptr, [](FrameObject* o, const Field&) { set_flag(o, 1, true); }},
    {&str_clouds, [](FrameObject* o, const Field& f) { return v(o, 3) > f.s + 902; },
                  [](FrameObject* o, const Field& f) { set_num(o, 3, v(o, 3) - (f.w + 96)); }},
    {&str_clouds, [](FrameObject* o, const Field&) { return v(o, 3) < -48; },
                  [](FrameObject* o, const Field& f) { set_num(o, 3, v(o, 3) + (f.w + 96)); }},
    {&str_clouds, [](FrameObject* o, const Field& f) { return v(o, 4) > f.h + 48; },
                  [](FrameObject* o, const Field& f) { set_num(o, 4, v(o, 4) - (f.h + 96)); }},
    {&str_clouds, [](FrameObject* o, const Field&) { return v(o, 4) < -48; },
                  [](FrameObject* o, const Field& f) { set_num(o, 4, v(o, 4) + (f.h + 96)); }},
    // Swaying and drifting kinds.
    {&str_bubbles, nullptr, [](FrameObject* o, const Field& f) {
        set_num(o, 1, v(o, 2) * 0.8 * cosd(f.t * 0.1 + v(o, 5)));
    }},
    {&str_soot, nullptr, [](FrameObject* o, const Field& f) {
        set_num(o, 1, v(o, 2) * 0.4 * cosd(f.t * 0.01 + v(o, 5)));
        set_num(o, 2, -3 - 4 * cosd(f.t * 0.05 + v(o, 5)));
    }},
    {&str_dust, nullptr, [](FrameObject* o, const Field& f) {
        set_num(o, 1, v(o, 2) * 0.4 * cosd(f.t * 0.01 + v(o, 5)));
        set_num(o, 2, -cosd(f.t * 0.05 + v(o, 5)));
    }},
    // The same wind for every flake.
    {&str_snow, nullptr, [](FrameObject* o, const Field& f) {
        set_num(o, 1, std::min(20.0, std::max(-1.0, cosd(f.t * 0.002) * 10.05 + 15.01)));
    }},
    {&str_sparks, nullptr, [](FrameObject* o, const Field& f) {
        set_num(o, 1, (v(o, 2) * 0.2 - 1) * cosd(f.t * 0.02 + v(o, 5)));
        set_num(o, 2, -4.5 - 2 * cosd(f.t * 0.05 + v(o, 5)));
    }},
    {&str_smoke, nullptr, [](FrameObject* o, const Field& f) {
        turn_by(o, v(o, 5), f.q);
        set_alpha(o, 195);
    }},
    {&str_confetti, nullptr, [](FrameObject* o, const Field& f) { set_num(o, 1, 5 * cosd(f.t * 0.3 + v(o, 5))); }},
    // A flower sways, grows to its full size and slows down.
    {&str_flower, nullptr, [](FrameObject* o, const Field& f) {
        o->set_angle(float(20 * cosd(f.t * 0.1 + v(o, 5))), f.q);
        float s = as_sprite(o)->x_scale;
        float rest = 1 - s;  // single precision, as the game forms it
        as_sprite(o)->set_scale(float(s + rest * 0.05), f.q);
        set_num(o, 1, v(o, 1) * 0.97);
        set_num(o, 2, v(o, 2) * 0.97);
    }},
    {&str_pollen, nullptr, [](FrameObject* o, const Field& f) {
        set_num(o, 1, 3.05 * cosd(f.t * 0.03 + v(o, 5)));
        set_num(o, 2, 2 * sind(f.t * 0.1 - v(o, 5)) + 2);
    }},
    {&str_flowergone, nullptr, [](FrameObject* o, const Field& f) {
        as_sprite(o)->set_scale(float(as_sprite(o)->x_scale - 0.02), f.q);
        add_num(o, 6, 1);
    }},
    {&str_confetti, [](FrameObject* o, const Field& f) { return position_y(o) > f.h; },
                    [](FrameObject* o, const Field&) { o->destroy(); }},
    {&str_flowergone, [](FrameObject* o, const Field&) { return v(o, 6) > 50; },
                      [](FrameObject* o, const Field&) { o->destroy(); }},
    // Stars twinkle (animation 12) when a draw after every cycle of about 50 ticks gives 15.
    {&str_stars, [](FrameObject* o, const Field&) { return v(o, 6) == 0; },
                 [](FrameObject* o, const Field&) { set_num(o, 6, random_int(1, 45)); }},
    {&str_stars, nullptr, [](FrameObject* o, const Field&) { add_num(o, 6, 1); }},
    {&str_stars, [](FrameObject* o, const Field&) { return v(o, 6) > 50; }, [](FrameObject* o, const Field&) {
        set_num(o, 7, random_int(0, 20));
        set_num(o, 6, 1);
    }},
    {&str_stars, [](FrameObject* o, const Field&) { return v(o, 7) == 15; }, [](FrameObject* o, const Field&) {
        set_num(o, 7, 0);
        as_sprite(o)->force_animation(12);
    }},
    {&str_stars, twinkle_over, [](FrameObject* o, const Field&) { as_sprite(o)->restore_animation(); }},
    // Glitter waits hidden and shows only for its twinkle, then moves to a random place.
    {&str_glitter, unset, [](FrameObject* o, const Field&) {
        o->set_visible(false);
        set_num(o, 6, random_int(0, 40));
    }},
    {&str_glitter, nullptr, [](FrameObject* o, const Field&) { add_num(o, 6, 1); }},
    {&str_glitter, [](FrameObject* o, const Field&) { return v(o, 6) > 40; }, [](FrameObject* o, const Field&) {
        set_num(o, 7, random_int(1, 20));
        set_num(o, 6, 1);
    }},
    {&str_glitter, [](FrameObject* o, const Field&) {
        return v(o, 7) == 15 && num(frames.instances_Data_general_4, 1) == 0;
    }, [](FrameObject* o, const Field&) {
        set_num(o, 7, 1);
        as_sprite(o)->force_animation(12);
        o->set_visible(true);
        as_sprite(o)->set_animation_speed(random_int(40, 80));
    }},
    {&str_glitter, twinkle_over, [](FrameObject* o, const Field& f) {
        as_sprite(o)->restore_animation();
        o->set_visible(false);
        set_num(o, 3, random_int(0, int32_t(f.w)));
        set_num(o, 4, random_int(0, int32_t(f.h)));
    }},
    // Leaves start on a random frame and phase, then flutter leftwards.
    {&str_leaves, unset, [](FrameObject* o, const Field&) {
        set_num(o, 7, 1);
        as_sprite(o)->set_animation_speed(random_int(10, 15));
        as_sprite(o)->force_frame(random_int(0, 6));
        set_num(o, 5, random_int(0, 360));
        as_sprite(o)->restore_frame();
    }},
    {&str_leaves, nullptr, [](FrameObject* o, const Field& f) {
        set_num(o, 1, -10 - 6.05 * cosd(f.t * 0.003 + v(o, 5) * 0.1));
        set_num(o, 2, 1.5 * sind(f.t * 0.1 - v(o, 5)) + 3);
    }},
    // A raindrop falls while number 7 counts down, splashes at 2 and comes back elsewhere.
    {&str_rain, unset, [](FrameObject* o, const Field& f) {
        set_num(o, 7, random_int(0, 180) + 20);
        set_num(o, 3, random_int(0, int32_t(f.w)));
        set_num(o, 4, random_int(0, int32_t(f.h)));
    }},
    {&str_rain, [](FrameObject* o, const Field&) { return v(o, 7) > 1; },
                [](FrameObject* o, const Field&) { add_num(o, 7, -1); }},
    {&str_rain, [](FrameObject* o, const Field&) { return v(o, 7) == 2; }, [](FrameObject* o, const Field&) {
        set_num(o, 2, 0);
        as_sprite(o)->force_animation(12);
    }},
    {&str_rain, twinkle_over, [](FrameObject* o, const Field& f) {
        as_sprite(o)->restore_animation();
        as_sprite(o)->force_animation(0);
        set_num(o, 7, random_int(0, 100) + 100);
        set_num(o, 3, random_int(0, int32_t(f.w)));
        set_num(o, 4, random_int(0, int32_t(f.h)));
        set_num(o, 2, random_int(0, 10) * 0.1 + 80);
    }},
    {&str_world, nullptr, [](FrameObject* o, const Field& f) { turn_by(o, v(o, 5), f.q); }},
    // Larger world particles are fainter.
    {&str_world, unset, [](FrameObject* o, const Field&) {
        set_num(o, 7, 1);
        float faded = as_sprite(o)->x_scale * 50;  // single precision, as the game forms it
        set_alpha(o, uint32_t(std::clamp(255 - std::trunc(double(faded)), 0.0, 255.0)));
    }},
};
// clang-format on
static_assert(std::size(ambient_rows) == world_init + 1);

void run_ambient(AmbientEvent event) {
    const AmbientRow& row = ambient_rows[event];
    InstanceList& particles = frames.instances_Level_particle;
    if (!exists(particles)) return;
    Field field{double(frames.width), double(frames.height), double(frames.wanted_camera_x),
                to_int(frames.time * 1000), resample_flag()};
    bool any = select_where(particles, [&](FrameObject* o) {
        bool named = row.name ? string_equals(&str(o, 0), row.name) : !flag(o, 1);
        return named && (!row.test || row.test(o, field));
    });
    if (any) for_selected(particles, [&](FrameObject* o, int32_t) { row.act(o, field); });
}

}  // namespace

void Frames::ambient_wrap_right() { run_ambient(wrap_right); }
void Frames::ambient_wrap_left() { run_ambient(wrap_left); }
void Frames::ambient_wrap_bottom() { run_ambient(wrap_bottom); }
void Frames::ambient_wrap_top() { run_ambient(wrap_top); }
void Frames::ambient_clouds_flag() { run_ambient(clouds_flag); }
void Frames::ambient_clouds_wrap_right() { run_ambient(clouds_wrap_right); }
void Frames::ambient_clouds_wrap_left() { run_ambient(clouds_wrap_left); }
void Frames::ambient_clouds_wrap_bottom() { run_ambient(clouds_wrap_bottom); }
void Frames::ambient_clouds_wrap_top() { run_ambient(clouds_wrap_top); }
void Frames::ambient_bubbles() { run_ambient(bubbles); }
void Frames::ambient_soot() { run_ambient(soot); }
void Frames::ambient_dust() { run_ambient(dust); }
void Frames::ambient_snow() { run_ambient(snow); }
void Frames::ambient_sparks() { run_ambient(sparks); }
void Frames::ambient_smoke() { run_ambient(smoke); }
void Frames::ambient_confetti() { run_ambient(confetti); }
void Frames::ambient_flower() { run_ambient(flower); }
void Frames::ambient_pollen() { run_ambient(pollen); }
void Frames::ambient_flowergone() { run_ambient(flowergone); }
void Frames::ambient_confetti_remove() { run_ambient(confetti_remove); }
void Frames::ambient_flowergone_remove() { run_ambient(flowergone_remove); }
void Frames::ambient_stars_init() { run_ambient(stars_init); }
void Frames::ambient_stars_count() { run_ambient(stars_count); }
void Frames::ambient_stars_draw() { run_ambient(stars_draw); }
void Frames::ambient_stars_twinkle() { run_ambient(stars_twinkle); }
void Frames::ambient_stars_twinkle_end() { run_ambient(stars_twinkle_end); }
void Frames::ambient_glitter_init() { run_ambient(glitter_init); }
void Frames::ambient_glitter_count() { run_ambient(glitter_count); }
void Frames::ambient_glitter_draw() { run_ambient(glitter_draw); }
void Frames::ambient_glitter_twinkle() { run_ambient(glitter_twinkle); }
void Frames::ambient_glitter_twinkle_end() { run_ambient(glitter_twinkle_end); }
void Frames::ambient_leaves_init() { run_ambient(leaves_init); }
void Frames::ambient_leaves_motion() { run_ambient(leaves_motion); }
void Frames::ambient_rain_init() { run_ambient(rain_init); }
void Frames::ambient_rain_countdown() { run_ambient(rain_countdown); }
void Frames::ambient_rain_splash() { run_ambient(rain_splash); }
void Frames::ambient_rain_splash_end() { run_ambient(rain_splash_end); }
void Frames::ambient_world_spin() { run_ambient(world_spin); }
void Frames::ambient_world_init() { run_ambient(world_init); }
