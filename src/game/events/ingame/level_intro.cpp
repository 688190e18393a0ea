// The level intro. MF_intro asks for it (intro state, number 4 of Data_ending, 1); in the tick after
// a level load (number 11 of Data_general is 2) the level's objects are scattered over the play
// area as floating soot and the texts and hints hidden, and the state becomes 2. From then on the
// script "dointro" gets Data_ending every tick and moves the state and its timer (number 1) on;
// these events do the fixed steps of state 6 (the particles shrink away) and state 7 (the soot
// settles back, and the control icons and hints come back one by one with a whoosh).
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"

namespace {

constexpr double soot_kind = 3;  // number 10 of a floating object

double intro_state() { return num(ending(), 4); }
double intro_timer() { return num(ending(), 1); }
bool setting_up() { return intro_state() == 1 && num(frames.instances_Data_general, 11) == 2; }
bool at_state(double state, double timer) { return intro_state() == state && intro_timer() == timer; }

bool named(FrameObject* o, int k, const RuntimeString& name) { return string_equals(&str(o, k), &name); }
bool is_move_help(FrameObject* o) { return named(o, 2, str_movehelp); }

// Hides the instances of a list or qualifier that pass keep.
template <class Group, class Keep>
void hide_where(Group& group, Keep keep) {
    each_where(group, keep, [](FrameObject* o) { o->set_visible(false); });
}

// One control hint or particle puff: a "hot" burst at a cell, with a quiet whoosh.
void puff(double x, double y) { call_script(str_particles, str_hot, x, y, 10, script_table(0, 3)); }
void whoosh() { play_variant_sound("whoosh_quiet", 5); }

// A soot object scattered at random over the play area, below everything, in one of the first two
// palette rows of column 1, with a random spin, bob phase and bob speed.
void scatter(FrameObject* o, double left, double top) {
    Frames& f = frames;
    const double tile = num(f.instances_Data_general, 9), zoom = num(f.instances_Data_sprite, 2);
    const int32_t low = to_int(tile);
    const int32_t right = to_int(tile * num(f.instances_Data_general, 10) * zoom - tile);
    const int32_t bottom = to_int(tile * num(f.instances_Data_general, 12) * zoom - tile);
    set_num(o, 10, soot_kind);
    o->set_angle(float(random_int(0, 359)), resample_flag());
    o->set_x(to_int(left + random_int(low, right)));
    o->set_y(to_int(top + random_int(low, bottom)));
    move_to_back(o);
    set_num(o, 14, random_int(0, 1));
    o->set_colour(palette_colour(1, to_int(num(o, 14))));
    set_num(o, 14, num(o, 14) + 4);
    set_num(o, 9, random_int(-200, 200) * 0.001);
    set_num(o, 8, random_int(0, 359));
    set_num(o, 13, position_x(o));
    set_num(o, 11, position_y(o));
    set_num(o, 12, random_int(4, 11) * 0.1);
}

// A control icon that may be picked: not destroyed and not left out of mouse tests.
bool pickable(FrameObject* o) { return !(o->flags & (object_destroyed | object_no_mouse)); }

}  // namespace

void Frames::intro_soot_particles() {
    if (group_ingame && setting_up()) call_script(str_levelparticles, str_soot);
}

void Frames::intro_soot_scatter() {
    if (!group_ingame || !setting_up() || !select_where(qualifier_1, [](FrameObject* o) { return !named(o, 1, str_text); }))
        return;
    // The selection above is kept: touching the edges selects only their own list.
    each_instance(instances_edge, [](FrameObject* o) { set_num(o, 14, 30); });
    FrameObject* origin = newest(instances_Game_topleft);
    const double left = position_x(origin), top = position_y(origin);
    for_selected(qualifier_1, [&](FrameObject* o, int32_t) { scatter(o, left, top); });
}

void Frames::intro_hide_control_icons() {
    if (group_ingame && intro_state() == 2)
        hide_where(instances_ControlIcon, [](FrameObject* o) { return named(o, 1, str_InGame) && num(o, 0) == -1; });
}

void Frames::intro_hide_texts() {
    if (group_ingame && setting_up()) hide_where(qualifier_1, [](FrameObject* o) { return named(o, 1, str_text); });
}

void Frames::intro_setup_hide_movehelp() {
    if (group_ingame && setting_up()) hide_where(qualifier_1, is_move_help);
}

void Frames::intro_hide_letters() {
    if (group_ingame && setting_up()) hide_where(instances_Letter, [](FrameObject* o) { return named(o, 0, str_InGame); });
}

void Frames::intro_customtext_hold() {
    if (!group_ingame || !setting_up()) return;
    each_where(
        instances_Hud_customtext, [](FrameObject* o) { return named(o, 1, str_InGame); },
        [](FrameObject* o) { set_num(o, 2, 1); });
}

// The soot spins and bobs half a tile up and down about where it was scattered.
void Frames::intro_soot_float() {
    if (!group_ingame || intro_state() < 1) return;
    const bool resample = resample_flag();
    const double half_tile = num(instances_Data_general, 9) * 0.5;
    each_where(
        qualifier_1, [](FrameObject* o) { return num(o, 10) == soot_kind; },
        [&](FrameObject* o) {
            o->set_angle(float(o->get_angle() + num(o, 9)), resample);
            o->set_y(to_int(cosd(num(o, 8)) * half_tile + num(o, 11)));
            o->set_x(to_int(num(o, 13)));
            set_num(o, 8, std::fmod(num(o, 12) + num(o, 8), 360));
        });
}

void Frames::intro_setup_done() {
    if (!group_ingame || !setting_up()) return;
    set_num(ending(), 4, 2);
    set_num(ending(), 1, 0);
}

void Frames::intro_script_call() {
    if (group_ingame && intro_state() >= 2) call_script(str_dointro, fixed_value(newest(ending())));
}

void Frames::intro_particles_shrink() {
    if (!group_ingame || intro_state() != 6) return;
    const bool resample = resample_flag();
    each_instance(instances_Level_particle, [&](FrameObject* o) {
        if (Active* particle = sprite_of(o)) particle->set_scale(particle->x_scale - 0.01f, resample);
    });
}

void Frames::intro_particles_remove() {
    if (group_ingame && at_state(6, 100)) each_instance(instances_Level_particle, [](FrameObject* o) { o->destroy(); });
}

void Frames::intro_soot_settle() {
    if (!group_ingame || !at_state(7, 1)) return;
    each_where(
        qualifier_1, [](FrameObject* o) { return num(o, 10) == soot_kind; },
        [](FrameObject* o) {
            set_num(o, 10, 0);
            set_num(o, 21, -10);
            o->set_colour(palette_colour(0, 3));
        });
}

void Frames::intro_state7_reset() {
    if (!group_ingame || !at_state(7, 1)) return;
    set_num(ending(), 5, 0);
    set_num(instances_Data_general_2, 13, 0);
    set_num(instances_Data_general_4, 2, 0);
    set_num(instances_Data_general_3, 19, 1);
}

// Every 20 ticks from 60 on, one hidden control icon, picked at random, comes back with a puff at
// its cell.
void Frames::intro_control_icon_pop() {
    if (!group_ingame || intro_state() != 7 || intro_timer() < 45 || std::fmod(intro_timer(), 20) != 0) return;
    if (!select_where(instances_ControlIcon, [](FrameObject* o) { return !is_shown(o) && pickable(o); })) return;
    int32_t count = 0;
    for_selected(instances_ControlIcon, [&](FrameObject*, int32_t) { ++count; });
    FrameObject* icon = nth_selected(&instances_ControlIcon, runtime_random(count));
    if (!icon) return;
    icon->set_visible(true);
    whoosh();
    FrameObject* origin = newest(instances_Game_topleft);
    const double cell = cell_size();
    puff(divide(position_x(icon) - position_x(origin), cell), divide(position_y(icon) - position_y(origin), cell));
}

void Frames::intro_movehelp_puff() {
    if (!group_ingame || !at_state(7, 140) || !select_where(qualifier_1, is_move_help)) return;
    FrameObject* help = first_selected(qualifier_1);
    puff(num(help, 3), num(help, 4));
    whoosh();
}

void Frames::intro_letters_show() {
    if (!group_ingame || !at_state(7, 140) ||
        !select_where(instances_Letter, [](FrameObject* o) { return named(o, 0, str_InGame); }) ||
        num(instances_Data_general_4, 22) != 0)
        return;
    for_selected(instances_Letter, [](FrameObject* o, int32_t) { o->set_visible(true); });
}

void Frames::intro_customtext_show() {
    if (!group_ingame || !at_state(7, 140) ||
        !select_where(instances_Hud_customtext, [](FrameObject* o) { return named(o, 1, str_InGame); }) ||
        num(instances_Data_general_4, 22) != 1)
        return;
    for_selected(instances_Hud_customtext, [](FrameObject* o, int32_t) { set_num(o, 2, 0); });
}

// In the main world's first levels the move hints stay hidden, intro or not.
void Frames::intro_movehelp_hide() {
    if (!group_ingame) return;
    const RuntimeString& level = str(instances_Data_general, 2);
    if (!string_equals(&str(instances_Data_general, 1), &str(instances_Data_general, 8)) ||
        !(string_equals(&level, &str_0level) || string_equals(&level, &str_106level)))
        return;
    hide_where(qualifier_1, is_move_help);
}
