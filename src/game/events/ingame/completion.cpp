// The completion sequence, after the scripts report that everything is done (MF_allisdone starts
// a countdown in number 8 of Data_ending). When the count reaches 8 the stage (number 7) becomes 1,
// every unit is marked and shaken loose, and from then on the script "allisdone" gets Data_ending
// every tick and moves the stages and their timer (number 1) on. The events grow the completion
// blobs, which shed sub-blobs and "allisdone" particles; in stage 3 they send up hot sprites that
// burst into particles; and they fade the music into wind (stage 2) and noise (stage 3).
#include <algorithm>
#include <cmath>

#include "audio/channels.h"
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"

namespace {

constexpr double start_count = 8;
constexpr double burst_speed = -0.6;  // a hot sprite slower than this has risen as far as it goes

double completion_stage() { return num(ending(), 7); }
double stage_timer() { return num(ending(), 1); }

bool is_completion_particle(FrameObject* o) { return string_equals(&str(o, 0), &str_allisdone); }

template <class Keep, class Act>
void each_completion_particle(Keep keep, Act act) {
    each_where(
        frames.instances_Level_particle, [&](FrameObject* o) { return is_completion_particle(o) && keep(o); }, act);
}

void set_sprite_scale(FrameObject* o, double scale) {
    if (Active* sprite = sprite_of(o)) sprite->set_scale(float(scale), resample_flag());
}

}  // namespace

void Frames::completion_particle_end() {
    if (!group_ingame) return;
    each_completion_particle([](FrameObject* o) { return static_cast<Active*>(o)->finished_animation == 0; },
                             [](FrameObject* o) { o->destroy(); });
}

void Frames::completion_countdown() {
    if (group_ingame && num(ending(), 8) > 0) add_num(ending(), 8, 1);
}

void Frames::completion_start() {
    if (!group_ingame || num(ending(), 8) != start_count) return;
    set_num(ending(), 7, 1);
    set_num(ending(), 8, 0);
    each_instance(qualifier_0, [](FrameObject* o) {
        set_flag(o, 15, true);
        set_num(o, 7, random_int(-100, 100) * 0.1);
        set_num(o, 10, 2);
        set_num(o, 21, 15);
    });
}

void Frames::completion_script_handoff() {
    if (group_ingame && completion_stage() > 0) call_script(str_allisdone, fixed_value(newest(ending())));
}

// A growing blob takes its size from a counter that rises 1.7 a tick, sheds 24 sub-blobs and at
// least 10 particles, more as it grows.
void Frames::completion_blob_growth() {
    if (!group_ingame || !select_where(instances_Ending_done_blob, [](FrameObject* o) { return num(o, 6) == 1; }))
        return;
    for_selected(instances_Ending_done_blob, [](FrameObject* o, int32_t) {
        set_sprite_scale(o, std::max(0.001, num(o, 5)));
        set_num(o, 5, num(o, 8) * 100 / 9600);
        set_num(o, 8, num(o, 8) + 1.7);
    });
    // The particle count follows the newest growing blob (the first of the selection).
    FrameObject* blob = first_selected(instances_Ending_done_blob);
    run_loop<Loop::ending_done_subblob>(24);
    run_loop<Loop::ending_done_particle>(to_int(std::max(0.2 * num(blob, 5), 1.0) * 10));
}

void Frames::completion_subblob_shrink() {
    if (!group_ingame) return;
    each_where(
        instances_Ending_done_subblob, [](FrameObject* o) { return num(o, 0) == 1; },
        [](FrameObject* o) {
            set_sprite_scale(o, std::max(0.001, num(o, 5)));
            set_num(o, 5, num(o, 5) - 0.005);
            set_num(o, 10, num(o, 8) - num(o, 5));
        });
}

void Frames::completion_subblob_end() {
    if (!group_ingame) return;
    each_where(
        instances_Ending_done_subblob, [](FrameObject* o) { return num(o, 10) > 0; },
        [](FrameObject* o) { o->destroy(); });
}

void Frames::completion_particle_turn() {
    if (!group_ingame) return;
    const bool resample = resample_flag();
    each_completion_particle([](FrameObject*) { return true; },
                             [&](FrameObject* o) {
                                 o->set_angle(o->get_angle() + 10.0f, resample);
                                 set_num(o, 6, num(o, 6) + 1);
                             });
}

// Off the screen (by 32 pixels and more) and at least 10 ticks old.
void Frames::completion_particle_gone() {
    if (!group_ingame) return;
    each_completion_particle([](FrameObject* o) { return o->is_outside_view(-32) && num(o, 6) >= 10; },
                             [](FrameObject* o) { o->destroy(); });
}

// Every 30 ticks of stage 3 a hot sprite starts below the screen at a random place, rising at a
// random speed; the faster ones take the later colours of column 0 of the palette.
void Frames::completion_hot_sprite() {
    if (!group_ingame || completion_stage() != 3 || std::fmod(stage_timer(), 30) != 0) return;
    FrameObject* sprite = create_instance(instances_customsprite, -51, 91, 0);
    if (!sprite) return;
    sprite->set_x(random_int(0, width));
    sprite->set_y(height + 24);
    set_num(sprite, 2, -(random_int(20, 55) * 0.1));
    sprite->set_angle(float(random_int(0, 359)), resample_flag());
    sprite->set_direction(runtime_random(17), false);
    double row = std::min(3.0, std::max(0.0, (std::fabs(num(sprite, 2)) - 2) / 1.3));
    sprite->set_colour(palette_colour(0, to_int(row)));
    set_num(sprite, 5, random_int(-25, 25) * 0.1);
    set_num(sprite, 14, row);
    set_num(sprite, 6, 1);
}

// The hot sprites that have slowed down burst: one particle call at the first of them, in cells.
void Frames::completion_hot_burst() {
    if (!group_ingame || completion_stage() != 3 ||
        !select_where(instances_customsprite, [](FrameObject* o) { return num(o, 2) >= burst_speed && num(o, 0) > 0; }))
        return;
    FrameObject* first = first_selected(instances_customsprite);
    const double tile = num(instances_Data_general, 9);
    const double x = divide(num(first, 3), tile), y = divide(num(first, 4), tile);
    for_selected(instances_customsprite, [](FrameObject* o, int32_t) { o->destroy(); });
    call_script(str_particles, str_hot, x, y, 10, script_table(0, 1), nullptr, 0);
}

void Frames::completion_music_fade_out() {
    if (!group_ingame || completion_stage() != 1) return;
    fade_channel_down(0, 2);
    fade_channel_down(1, 2);
}

void Frames::completion_wind_start() {
    if (!group_ingame || completion_stage() != 2 || stage_timer() != 20) return;
    play_sample_by_id(game_channels, wind_sound, 1, -1);
    set_channel_volume(game_channels, 0, 0);
}

void Frames::completion_wind_rise() {
    if (group_ingame && completion_stage() == 2 && stage_timer() < 200) fade_channel_up(1, 1);
}

void Frames::completion_wind_fall() {
    if (!group_ingame || completion_stage() != 2 || stage_timer() <= 450) return;
    fade_channel_down(0, 1);
    fade_channel_down(1, 1);
}

void Frames::completion_noise_start() {
    if (group_ingame && completion_stage() == 3 && stage_timer() == 1)
        play_sample_by_id(game_channels, noise_sound, 1, -1);
}

void Frames::completion_noise_rise() {
    if (group_ingame && completion_stage() >= 3) fade_channel_up(1, 1);
}
