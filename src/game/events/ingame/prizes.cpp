// Prizes on their way to a counter. A Prize (made by the scripts with state 1 in number 0) pops up
// and wobbles (state 2), and from the age of 80 ticks (number 5) is pulled toward its counter icon:
// direction 0 toward Hud_prize, direction 1 (a level clear) toward Hud_clear. Reaching the icon it
// is absorbed, the counters are read again from the save file and the script "prizeget" is told.
// At the ending, prizes in state 3 fly into the flower and vanish there. What moves a prize by its
// velocity (numbers 1 and 2) is not here; these events only steer it.
#include <algorithm>
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/random.h"

namespace {

constexpr double max_speed = 160;
constexpr double flight_age = 80;

bool is_prize(FrameObject* o) { return o->get_direction() == 0; }
bool is_clear(FrameObject* o) { return o->get_direction() == 1; }

// Grows toward full size and wobbles by up to `swing` degrees.
void grow_and_wobble(FrameObject* o, double swing) {
    if (Active* sprite = sprite_of(o)) {
        sprite->set_x_scale(float(std::min(1.0, double(sprite->x_scale) + 0.05)), false);
        sprite->set_y_scale(float(std::min(1.0, double(sprite->y_scale) + 0.05)), false);
    }
    set_num(o, 8, num(o, 8) + 0.01);
    set_num(o, 9, swing * cosd(num(o, 8)));
}

template <class Keep>
void grow_where(Keep keep, double swing) {
    each_where(frames.instances_Prize, keep, [&](FrameObject* o) { grow_and_wobble(o, swing); });
}

// Each selected prize is pulled toward its paired target, the harder the farther it is.
void steer_toward(InstanceList& targets) {
    for_selected(frames.instances_Prize, [&](FrameObject* o, int32_t k) {
        FrameObject* target = paired_newest(targets, k);
        double dx = position_x(target) - position_x(o), dy = position_y(target) - position_y(o);
        double pull = std::sqrt(dx * dx + dy * dy) * 0.01;
        double heading = -std::atan2(dy, dx) * degrees_per_radian;
        set_num(o, 1, std::clamp(num(o, 1) + pull * cosd(heading), -max_speed, max_speed));
        set_num(o, 2, std::clamp(num(o, 2) - pull * sind(heading), -max_speed, max_speed));
    });
}

template <class Keep>
void steer_where(Keep keep, InstanceList& targets) {
    if (select_where(frames.instances_Prize, keep)) steer_toward(targets);
}

bool flying_to_counter(FrameObject* o) { return num(o, 0) == 2 && num(o, 5) >= flight_age; }

// The prizes in state `state` that overlap an icon of `icons` (both narrowed to the pairs), those
// with the kind `kind` kept.
template <class Kind>
bool absorbed_into(double state, InstanceList& icons, Kind kind) {
    InstanceList& prizes = frames.instances_Prize;
    if (!select_where(prizes, [&](FrameObject* o) { return num(o, 0) == state; })) return false;
    select_all(&icons);
    return InstanceList::select_overlapping(&prizes, &icons) && filter(prizes, kind);
}

void destroy_selected_prizes() {
    for_selected(frames.instances_Prize, [](FrameObject* o, int32_t) { o->destroy(); });
}

// A count of the current world in the save file: group world + suffix, item `item`.
int32_t saved_count(const RuntimeString& suffix, const RuntimeString& item) {
    return ini_value(frames.instances_Ini_save, str(frames.instances_Data_general, 1) + suffix, item);
}

// The icons swing with the frame's time in whole milliseconds.
void swing_icons(InstanceList& icons, double amplitude, double rate) {
    double t = to_int(frames.time * 1000);
    bool smooth = resample_flag();
    each_where(icons, is_shown, [&](FrameObject* o) {
        set_num(o, 6, amplitude * cosd(t * rate));
        o->set_angle(float(num(o, 6)), smooth);
    });
}

}  // namespace

void Frames::prize_pickup_start() {
    if (group_ingame)
        each_where(
            instances_Prize, [](FrameObject* o) { return num(o, 0) == 1; },
            [](FrameObject* o) {
                set_num(o, 0, 2);
                set_num(o, 8, random_int(0, 360));
            });
}

void Frames::prize_pickup_spin_damp() {
    if (!group_ingame) return;
    bool smooth = resample_flag();
    each_where(
        instances_Prize, [](FrameObject* o) { return num(o, 0) >= 2; },
        [&](FrameObject* o) {
            o->set_angle(float(num(o, 9)), smooth);
            set_num(o, 1, num(o, 1) * 0.95);
            set_num(o, 2, num(o, 2) * 0.95);
            set_num(o, 5, num(o, 5) + 1);
        });
}

void Frames::prize_pickup_grow_wobble() {
    if (group_ingame) grow_where([](FrameObject* o) { return num(o, 0) == 2 && is_prize(o); }, 8);
}

void Frames::prize_pickup_clear_grow_wobble() {
    if (group_ingame) grow_where([](FrameObject* o) { return num(o, 0) == 2 && is_clear(o); }, 2);
}

void Frames::prize_pickup_ending_grow_wobble() {
    if (group_ingame) grow_where([](FrameObject* o) { return num(o, 0) == 3; }, 2);
}

void Frames::prize_pickup_fly_to_prize_icon() {
    if (group_ingame)
        steer_where([](FrameObject* o) { return flying_to_counter(o) && is_prize(o); }, instances_Hud_prize);
}

void Frames::prize_pickup_fly_to_clear_icon() {
    if (group_ingame)
        steer_where([](FrameObject* o) { return flying_to_counter(o) && is_clear(o); }, instances_Hud_clear);
}

void Frames::prize_pickup_fly_to_flower() {
    if (group_ingame) steer_where([](FrameObject* o) { return num(o, 0) == 3; }, instances_Flower_center);
}

// The counters show what the save file held before "prizeget" hears of the prize.
void Frames::prize_pickup_absorbed() {
    if (!group_ingame || !absorbed_into(2, instances_Hud_prize, is_prize)) return;
    destroy_selected_prizes();
    each_instance(instances_Hud_prizecount, [](FrameObject* o) {
        set_num(o, 2, saved_count(str__prize, str(frames.instances_Data_general, 2)));
        set_num(o, 1, saved_count(str__prize, str_total));
    });
    call_script(str_prizeget, fixed_value(first_selected(instances_Hud_prize)));
}

void Frames::prize_pickup_clear_absorbed() {
    if (!group_ingame || !absorbed_into(2, instances_Hud_clear, is_clear)) return;
    destroy_selected_prizes();
    each_instance(instances_Hud_clearcount, [](FrameObject* o) { set_num(o, 0, saved_count(str__clears, str_total)); });
    call_script(str_prizeget, fixed_value(first_selected(instances_Hud_clear)));
}

void Frames::prize_pickup_ending_absorbed() {
    if (group_ingame && absorbed_into(3, instances_Flower_center, [](FrameObject*) { return true; }))
        destroy_selected_prizes();
}

// On a level without counters (number 17 of Data_editor at 0) prizes in flight are dropped.
void Frames::prize_pickup_drop_flying() {
    if (group_ingame && num(instances_Data_editor, 17) == 0 &&
        select_where(instances_Prize, [](FrameObject* o) { return num(o, 0) == 2; }))
        destroy_selected_prizes();
}

void Frames::prize_pickup_icon_swing() {
    if (group_ingame) swing_icons(instances_Hud_prize, 15, 0.08);
}

void Frames::prize_pickup_clear_icon_swing() {
    if (group_ingame) swing_icons(instances_Hud_clear, 17, -0.09);
}
