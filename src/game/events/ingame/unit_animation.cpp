// The level's units and their effects from tick to tick: a unit that appears counts its appear
// counter (number 21) up to 20 and turns opaque at 8, when the tracked unit's value goes to the
// script's animation update and the unit to its position correction; highlighted units pulse;
// objects stretch in and out over 5 ticks (numbers 6 and 7); the script's effect tick (1 to 100)
// and colour cycle (every 10th tick) run while nothing holds the game up; and effects that belong
// to a unit (number 22 holds it) follow its visibility.
#include <algorithm>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"

namespace {

constexpr double removed_unit = 4;  // number 0 of a unit removed while the level view is off
constexpr double appearing = 1;     // number 0 of a unit whose appear counter runs
constexpr double opaque_at = 8;     // the appear count at which a unit is seen whole
constexpr double keeps_alpha = 2;   // number 10 of a unit whose opacity the events leave alone
constexpr uint32_t opaque = 255;

// Stretch states (number 6) and the ticks a stretch takes.
constexpr double grow_asked = 1, shrink_asked = 2, growing = 99, shrinking = 100;
constexpr double stretch_ticks = 5;

bool level_view_off() { return num(sprite_data(), 16) == 0; }
bool at_opaque_count(FrameObject* o) { return num(o, 21) == opaque_at; }

// The units at the opaque count in the tracked group (number 17 of Data_sprite, 0 for none), in
// the level view; true when any.
bool select_tracked_units() {
    const double group = num(sprite_data(), 17);
    return in_level_view() && group != 0 &&
           select_where(frames.qualifier_0, [&](FrameObject* o) { return num(o, 20) == group && at_opaque_count(o); });
}

// The full stretch scale: both zoom factors of Data_sprite and number 12 of Data_general_2.
double full_scale() {
    return num(sprite_data(), 2) * num(sprite_data(), 1) * num(frames.instances_Data_general_2, 12);
}

// Scales of an object that stretches (only sprites scale).
void stretch_x(FrameObject* o, double scale) {
    if (Active* sprite = sprite_of(o)) sprite->set_x_scale(float(scale), resample_flag());
}
void stretch_y(FrameObject* o, double scale) {
    if (Active* sprite = sprite_of(o)) sprite->set_y_scale(float(scale), resample_flag());
}

template <class Keep, class Act>
void each_stretching(Keep keep, Act act) {
    if (frames.group_ingame) each_where(frames.qualifier_2, keep, act);
}

// The frame's running time in whole milliseconds.
int32_t frame_milliseconds() { return to_int(frames.time * 1000); }

}  // namespace

void Frames::unit_effect_reset_view_off() {
    if (!group_ingame || !level_view_off()) return;
    each_where(
        qualifier_0, [](FrameObject* o) { return num(o, 0) != removed_unit && flag(o, 20); },
        [](FrameObject* o) {
            o->set_effect(0);
            set_flag(o, 20, false);
        });
}

void Frames::unit_remove_view_off() {
    if (!group_ingame || !level_view_off()) return;
    each_where(
        qualifier_0, [](FrameObject* o) { return num(o, 0) == removed_unit; }, [](FrameObject* o) { o->destroy(); });
}

void Frames::unit_appear_count() {
    if (!group_ingame) return;
    each_where(
        qualifier_0, [](FrameObject* o) { return num(o, 0) == appearing && num(o, 21) < 20; },
        [](FrameObject* o) { set_num(o, 21, num(o, 21) + 1); });
}

void Frames::unit_appear_opaque() {
    if (!group_ingame) return;
    each_where(
        qualifier_0, [](FrameObject* o) { return at_opaque_count(o) && num(o, 10) != keeps_alpha; },
        [](FrameObject* o) { set_alpha(o, opaque); });
}

void Frames::unit_track_position() {
    if (!group_ingame || !select_tracked_units()) return;
    FrameObject* unit = first_selected(qualifier_0);
    set_num(instances_Data_sprite, 18, num(unit, 3));
    set_num(instances_Data_sprite, 19, num(unit, 4));
}

// The tracked unit's value (number 5) goes to "updateanimations" when it differs from the last one
// reported.
void Frames::unit_track_animations() {
    if (!group_ingame || !select_tracked_units()) return;
    const double value = num(first_selected(qualifier_0), 5);
    if (num(instances_Data_sprite, 20) == value) return;
    set_num(instances_Data_3d, 0, value);
    set_num(instances_Data_3d, 1, 10);
    set_num(instances_Data_sprite, 20, value);
    call_script(str_updateanimations, num(instances_Data_3d, 0));
}

void Frames::unit_poscorrect() {
    if (!group_ingame || num(instances_Data_sprite, 21) != 0 || !select_where(qualifier_0, at_opaque_count)) return;
    for_each_selected(qualifier_0, foreach_position_correct_slot, [this] { foreach_position_correct(); });
}

// Highlighted units pulse between 155 and 195 opacity, once every 720 ms of frame time.
void Frames::unit_highlight_pulse() {
    if (!group_ingame) return;
    const int32_t alpha = std::clamp(255 - to_int(20 * cosd(frame_milliseconds() * 0.5) + 80), 0, 255);
    each_where(
        qualifier_0, [](FrameObject* o) { return flag(o, 18); }, [&](FrameObject* o) { set_alpha(o, uint32_t(alpha)); });
}

void Frames::unit_opaque_unhighlighted() {
    if (!group_ingame) return;
    each_where(
        qualifier_0, [](FrameObject* o) { return !flag(o, 18) && num(o, 10) != keeps_alpha; },
        [](FrameObject* o) { set_alpha(o, opaque); });
}

void Frames::unit_stretch_grow_start() {
    each_stretching([](FrameObject* o) { return num(o, 6) == grow_asked; },
                    [](FrameObject* o) {
                        set_num(o, 7, stretch_ticks);
                        set_num(o, 6, growing);
                        stretch_x(o, full_scale());
                        stretch_y(o, 0.001);
                    });
}

void Frames::unit_stretch_shrink_start() {
    each_stretching([](FrameObject* o) { return num(o, 6) == shrink_asked; },
                    [](FrameObject* o) {
                        set_num(o, 7, stretch_ticks);
                        set_num(o, 6, shrinking);
                        stretch_x(o, full_scale());
                        stretch_y(o, full_scale());
                    });
}

// A fifth of the full height more, or less, each tick.
void Frames::unit_stretch_grow_step() {
    each_stretching([](FrameObject* o) { return num(o, 6) == growing && num(o, 7) > 0; },
                    [](FrameObject* o) {
                        set_num(o, 7, num(o, 7) - 1);
                        stretch_y(o, full_scale() * ((stretch_ticks - num(o, 7)) * 100 / 500));
                    });
}

void Frames::unit_stretch_shrink_step() {
    each_stretching([](FrameObject* o) { return num(o, 6) == shrinking && num(o, 7) > 0; },
                    [](FrameObject* o) {
                        set_num(o, 7, num(o, 7) - 1);
                        stretch_y(o, full_scale() * (num(o, 7) * 100 / 500));
                    });
}

// In the level view a shrinking object goes at once.
void Frames::unit_stretch_remove_level_view() {
    if (!group_ingame || !in_level_view()) return;
    each_where(
        qualifier_2, [](FrameObject* o) { return num(o, 6) == shrinking && num(o, 7) > 0; },
        [](FrameObject* o) { o->destroy(); });
}

void Frames::unit_stretch_shrink_end() {
    if (!group_ingame) return;
    each_where(
        qualifier_2, [](FrameObject* o) { return num(o, 6) == shrinking && num(o, 7) == 0; },
        [](FrameObject* o) { o->destroy(); });
}

void Frames::unit_effects_tick() {
    if (!group_ingame || num(general(), 18) != 0 || num(general(), 22) != 0 || num(general(), 14) != 0) return;
    add_num(general(), 21, 1);
    call_script(str_effects, num(general(), 21));
}

void Frames::unit_effects_tick_wrap() {
    if (group_ingame && num(general(), 21) == 100) set_num(general(), 21, 0);
}

void Frames::unit_colour_cycle_count() {
    if (group_ingame && num(general(), 14) == 0) add_num(instances_Data_general_5, 8, 1);
}

void Frames::unit_colour_cycle_call() {
    if (!group_ingame || num(instances_Data_general_5, 8) < 10) return;
    set_num(instances_Data_general_5, 8, 0);
    call_script(str_unitcoloureffect);
}

// An effect of a unit that is hidden and not yet handled is shown, then checked against its unit.
void Frames::unit_attached_effect_check() {
    if (!group_ingame ||
        !select_where(qualifier_3, [](FrameObject* o) { return num(o, 22) != 0 && !is_shown(o) && !flag(o, 15); }))
        return;
    for_selected(qualifier_3, [](FrameObject* o, int32_t) { o->set_visible(true); });
    for_each_selected(qualifier_3, foreach_effect_owner_check_slot, [this] { foreach_effect_owner_check(); });
}

// A new effect of a unit is hidden in its first tick; the check above shows it in the next.
void Frames::unit_attached_effect_hide_new() {
    if (!group_ingame) return;
    each_where(
        qualifier_3, [](FrameObject* o) { return num(o, 22) != 0 && !flag(o, 15); },
        [](FrameObject* o) { o->set_visible(false); });
}

void Frames::map_level_icon_hide_unopened() {
    if (!group_ingame || num(general(), 2) != 0) return;
    each_where(
        instances_level, [](FrameObject* o) { return num(o, 11) == 0; }, [](FrameObject* o) { o->set_visible(false); });
}
