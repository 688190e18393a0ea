// Effect particles: the scripts' single particles and bursts at a tile, one burst particle per pass
// of "particles" (plain or on the rotated map), the end sequence's sparks round its blob
// ("ending_done_particle"), sparks scattered over the level ("infinityparts") and the level's
// ambient particles started afresh ("spawnparticles"). Effect objects are capped: nothing is made
// while the effect group holds 1500 instances.
#include <algorithm>
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "platform/log.h"

namespace {

constexpr int32_t effect_cap = 1500;

// The effect objects that may still be made: every instance of the effect group counts, selected
// or not.
int32_t effect_room() {
    int32_t total = 0;
    for (InstanceList** list = frames.qualifier_3.lists; *list; ++list) total += (*list)->instance_count();
    return std::max(effect_cap - total, 0);
}

bool below_effect_cap() { return effect_room() > 0; }

bool ending_particle_reported = false;

// The tinted new particle: its start position kept in numbers 23 and 24, the palette colour at
// arguments 5 and 6 of the running script call, and the owner unit (number 6 of Data_vars).
void finish_burst_particle(FrameObject* o, int32_t jitter) {
    set_num(o, 23, position_x(o));
    set_num(o, 24, position_y(o));
    o->set_x(position_x(o) + random_int(-jitter, jitter));
    o->set_y(position_y(o) + random_int(-jitter, jitter));
    o->set_colour(palette_colour(to_int(get_lua_arg_number(5)), to_int(get_lua_arg_number(6))));
    set_num(o, 3, -20);
    set_num(o, 4, -20);
}

FrameObject* create_effect(int32_t x, int32_t y) {
    RuntimeString name = str_effect_ + get_lua_arg_string(1);
    return create_instance_by_name(name, x, y, to_int(get_lua_arg_number(7)));
}

void plain_particle() {
    if (!frames.group_ingame || get_lua_arg_number(8) != 0 || !below_effect_cap()) return;
    const double t = tile_size();
    FrameObject* corner = newest(frames.instances_Game_topleft);
    const int32_t x = to_int(get_lua_arg_number(2) * t + position_x(corner) + t * 0.5);
    const int32_t y = to_int(get_lua_arg_number(3) * t + position_y(corner) + t * 0.5);
    FrameObject* o = create_effect(x, y);
    if (!o) return;
    finish_burst_particle(o, to_int(t * 0.5));
    set_num(o, 22, num(frames.instances_Data_vars, 6));
}

// The screen point of tile (column, row) on the rotated map: its offset from the rotation centre
// turned by the map's rotation and scaled by K (the tile size and both zoom factors).
double map_zoom() { return num(frames.instances_Data_sprite, 2) * num(frames.instances_Data_general_2, 12); }

void rotated_tile_point(double column, double row, int32_t& x, int32_t& y) {
    InstanceList& sprite = frames.instances_Data_sprite;
    const double dx = column - (num(sprite, 6) - 0.5);
    const double dy = row - (num(sprite, 7) - 0.5);
    const double a = -std::atan2(dy, dx) * 57.29577951308232 + num(frames.instances_Data_general_2, 3);
    const double d = std::sqrt(dx * dx + dy * dy);
    const double k = tile_size() * map_zoom();
    FrameObject* corner = newest(frames.instances_Game_topleft);
    x = to_int(d * cosd(a) * k + position_x(corner) + num(sprite, 4));
    y = to_int(position_y(corner) + num(sprite, 5) - d * sind(a) * k);
}

void rotated_particle() {
    if (!frames.group_ingame || get_lua_arg_number(8) != 1 || !below_effect_cap()) return;
    int32_t x, y;
    rotated_tile_point(get_lua_arg_number(2), get_lua_arg_number(3), x, y);
    FrameObject* o = create_effect(x, y);
    if (!o) return;
    finish_burst_particle(o, to_int(tile_size() * map_zoom() * 0.5));
    if (Active* active = sprite_of(o)) active->set_scale(float(map_zoom()), resample_flag());
    set_num(o, 22, num(frames.instances_Data_vars, 6));
}

// The particle gate of the scripts' particle functions.
bool particles_allowed() {
    Frames& f = frames;
    return f.group_ingame && num(f.instances_Data_general, 22) == 0 && num(f.instances_Data_sprite, 16) == 0 &&
           num(f.instances_Data_general_5, 5) == 0 && below_effect_cap();
}

// One particle at a tile of the rotated map (layer: argument 6), its fixed value queued.
void single_particle(bool jitter) {
    if (particles_allowed()) {
        int32_t x, y;
        rotated_tile_point(get_lua_arg_number(2), get_lua_arg_number(3), x, y);
        RuntimeString name = str_effect_ + get_lua_arg_string(1);
        if (FrameObject* o = create_instance_by_name(name, x, y, to_int(get_lua_arg_number(6)))) {
            set_num(o, 23, position_x(o));
            set_num(o, 24, position_y(o));
            if (jitter) {
                const double h = map_zoom() * tile_size() * 0.5;
                o->set_x(position_x(o) + random_int(to_int(-h), to_int(h)));
                o->set_y(position_y(o) + random_int(to_int(-h), to_int(h)));
            }
            o->set_colour(palette_colour(to_int(get_lua_arg_number(4)), to_int(get_lua_arg_number(5))));
            if (Active* active = sprite_of(o)) active->set_scale(float(map_zoom()), resample_flag());
            set_num(o, 3, -20);
            set_num(o, 4, -20);
            push_lua_result_number(fixed_value(o));
        }
    }
    if (frames.group_ingame) push_lua_result_nil();
}

// n = trunc(max(1, amount × the particle amount factor)) passes of "particles".
void start_burst(double owner) {
    Frames& f = frames;
    if (!particles_allowed()) return;
    set_num(f.instances_Data_vars, 6, owner);
    f.run_loop<Loop::particles>(to_int(std::max(1.0, get_lua_arg_number(4) * num(f.instances_Data_general_2, 0))));
}

}  // namespace

void Frames::MF_particles() { start_burst(0); }
void Frames::MF_particles_for_unit() { start_burst(get_lua_arg_number(9)); }

void Frames::MF_particle() { single_particle(true); }
void Frames::MF_staticparticle() { single_particle(false); }

// MF_gateeffect(unit, count, direction): a prize a pass. Prizes are effect objects: the script's
// count makes no more of them than the cap leaves room for.
void Frames::MF_gateeffect() {
    if (group_ingame) run_loop<Loop::gateeffect>(std::min(to_int(get_lua_arg_number(2)), effect_room()));
}

void Frames::MF_removeblockeffect() {
    const double which = get_lua_arg_number(1);
    if (group_ingame && which == 0) destroy_all(instances_Ingame_blocked);
    if (group_ingame && which != 0) destroy_where(instances_Ingame_blocked, [&](FrameObject* o) { return num(o, 1) == which; });
}

void Frames::loop_particles() {
    plain_particle();
    rotated_particle();
}

// A spark on a circle round the finished blob, coloured from the background picture 480 pixels
// below it. Without a background picture there is no colour to take, and the spark is skipped.
void Frames::loop_ending_done_particle() {
    if (!group_ingame || num(instances_Data_general_5, 5) != 0 || num(instances_Data_general, 22) != 0) return;
    if (!select_where(instances_Ending_done_blob, [](FrameObject* o) { return num(o, 0) == 1 && num(o, 6) == 1; }))
        return;
    Active* background = sprite_of(instances_Background_image.newest);
    if (!background) {
        if (!ending_particle_reported) log_line("An end spark has no background picture to take its colour from; skipped");
        ending_particle_reported = true;
        return;
    }
    FrameObject* blob = first_selected(instances_Ending_done_blob);
    FrameObject* o = create_instance(instances_Level_particle, -11, -132, 2);
    if (!o) return;
    const double angle = random_int(180, 360);
    const double r = num(blob, 5) * 49 * 1.44;
    set_num(o, 5, angle);
    set_num(o, 3, num(blob, 3) + r * cosd(angle));
    set_num(o, 4, num(blob, 4) - r * sind(angle));
    set_num(o, 0, 1);
    set_str(o, 0, str_allisdone);
    o->set_direction(31, false);
    set_num(o, 2, -5);
    o->set_colour(background->get_pixel(to_int(num(o, 3)), to_int(num(o, 4) + 480)));
    set_flag(o, 1, true);
    if (Active* active = sprite_of(o)) active->set_scale(1.2f, resample_flag());
}

void Frames::loop_infinityparts() {
    FrameObject* o = create_instance(instances_effect_infinity, -36, -57, 1);
    if (!o) return;
    o->set_colour(palette_colour(4, 1));
    FrameObject* corner = newest(instances_Game_topleft);
    const double cells = tile_size() * num(instances_Data_sprite, 2);
    o->set_x(to_int(position_x(corner) + random_int(0, to_int(num(instances_Data_general, 10) * cells))));
    o->set_y(to_int(position_y(corner) + random_int(0, to_int(num(instances_Data_general, 12) * cells))));
    set_num(o, 6, random_int(0, 360));
    set_num(o, 3, position_x(o));
    set_num(o, 4, position_y(o));
    set_num(o, 0, 1);
}

// A fresh start of the level's ambient particles: every effect object and particle goes (a running
// win effect too), then the scripts make the particles the level names.
void Frames::loop_spawnparticles() {
    each_instance(qualifier_6, [](FrameObject* o) { o->destroy(); });
    call_script(str_levelparticles, str(instances_Data_editor_2, 7));
}
