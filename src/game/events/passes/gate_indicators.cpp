// The indicator above a map gate (a `path` with a requirement): a badge (Hud_gateindicator), the
// required count (Hud_gaterequirement, frame n shows n) and the icon of what is required
// (Hud_gatereqtype, by its direction). Once per gate and update the script function
// "gateindicatorcheck" says whether the gate wants it: with 1 the set is made, then grows and
// follows the gate; with 0 it shrinks for eight updates and is destroyed. A set holds its gate's
// fixed value (the badge in number variable 5, the other two in number variable 1), so two gates
// on one tile keep sets of their own.
#include <algorithm>

#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "game/objects/object_create_functions.h"
#include "objects/active.h"

namespace {

// The gate's set, each part narrowed to its members: the badges that also pass `badge_test`.
// False (and nothing to do for the step) when one part has none.
template <class BadgeTest>
bool select_set(Frames& f, FrameObject* gate, BadgeTest badge_test) {
    bool badges =
        select_where(f.instances_Hud_gateindicator, [&](FrameObject* o) { return holds(o, 5, gate) && badge_test(o); });
    bool counts = select_where(f.instances_Hud_gaterequirement, [&](FrameObject* o) { return holds(o, 1, gate); });
    bool icons = select_where(f.instances_Hud_gatereqtype, [&](FrameObject* o) { return holds(o, 1, gate); });
    return badges && counts && icons;
}

// Calls act(part, badge) for each selected member of the list with the badge of the same rank
// (counted from the first selected badge, starting again when the badges run out).
template <class Act>
void pair_with_badges(Frames& f, InstanceList& parts, Act act) {
    for_selected(parts, [&](FrameObject* part, int32_t i) {
        Active* badge = sprite_of(paired_selected(f.instances_Hud_gateindicator, i));
        Active* sprite = sprite_of(part);
        if (badge && sprite) act(sprite, badge);
    });
}

void take_scale(Active* part, const Active* badge, bool resample) {
    part->set_x_scale(badge->x_scale, resample);
    part->set_y_scale(badge->y_scale, resample);
}

}  // namespace

void Frames::foreach_gate_indicator() {
    if (!group_ingame) return;
    FrameObject* gate = foreach_gate_indicator_slot;
    call_script(str_gateindicatorcheck, num(gate, 3), num(gate, 4));
    int32_t answer = get_lua_result_bool(1);
    const InstanceList& slash = instances_Hud_prizecount_slash;
    double scale = num(slash, 0), lift = num(slash, 1), cell = num(instances_Data_general, 9);
    bool resample = to_int(num(instances_Data_general_3, 20)) != 0;
    auto each_badge = [this](auto act) {
        for_selected(instances_Hud_gateindicator, [&](FrameObject* o, int32_t) {
            if (Active* badge = sprite_of(o)) act(badge);
        });
    };

    // Hiding: the counter starts at 1, counts up while the set shrinks, and at 9 the set goes.
    if (group_ingame && answer == 0 && select_set(*this, gate, [](FrameObject* o) { return num(o, 6) == 0; }))
        each_badge([](Active* badge) { set_num(badge, 6, 1); });
    if (group_ingame && answer == 0 && select_set(*this, gate, [](FrameObject* o) { return num(o, 6) > 0; })) {
        each_badge([&](Active* badge) {
            set_num(badge, 6, num(badge, 6) + 1);
            badge->set_x_scale(float(badge->x_scale - 0.12 * scale), resample);
            badge->set_y_scale(float(badge->y_scale - 0.12 * scale), resample);
        });
        for (InstanceList* parts : {&instances_Hud_gaterequirement, &instances_Hud_gatereqtype})
            pair_with_badges(*this, *parts, [&](Active* part, Active* badge) { take_scale(part, badge, resample); });
    }
    if (group_ingame && answer == 0 && select_set(*this, gate, [](FrameObject* o) { return num(o, 6) > 8; }))
        for (InstanceList* list :
             {&instances_Hud_gateindicator, &instances_Hud_gaterequirement, &instances_Hud_gatereqtype})
            for_selected(*list, [](FrameObject* o, int32_t) { o->destroy(); });

    // Showing: the set grows toward the HUD scale and follows the gate; a gate without a whole
    // set gets a new one.
    if (group_ingame && answer == 1) set_num(instances_Data_vars, 0, 1);
    if (group_ingame && answer == 1 && select_set(*this, gate, [](FrameObject*) { return true; })) {
        set_num(instances_Data_vars, 0, 0);
        double gate_y = position_y(gate);
        each_badge([&](Active* badge) {
            set_num(badge, 2, (gate_y - cell * 1.5 * lift - position_y(badge)) * 0.8);
            badge->set_x_scale(float(badge->x_scale + (scale - badge->x_scale) * 0.4), resample);
            badge->set_y_scale(float(badge->y_scale + (scale - badge->y_scale) * 0.4), resample);
        });
        int32_t shown = to_int(std::min(100.0, num(gate, 15)));
        pair_with_badges(*this, instances_Hud_gaterequirement, [&](Active* count, Active* badge) {
            count->set_x(to_int(position_x(badge) - scale * 16));
            count->set_y(position_y(badge));
            take_scale(count, badge, resample);
            count->force_frame(shown);
        });
        pair_with_badges(*this, instances_Hud_gatereqtype, [](Active* icon, Active* badge) {
            icon->set_position(position_x(badge) + 12, position_y(badge));
        });
        int32_t kind = to_int(num(gate, 13));
        pair_with_badges(*this, instances_Hud_gatereqtype, [&](Active* icon, Active* badge) {
            take_scale(icon, badge, resample);
            icon->set_direction(kind, false);
        });
        each_badge([](Active* badge) { set_num(badge, 6, 0); });
    }
    if (group_ingame && answer == 1 && num(instances_Data_vars, 0) == 1) {
        FrameObject* made = add_instance_to_layer(create_Hud_gateindicator(gate->x, gate->y), gate->layer);
        if (Active* badge = made != placeholder_instance ? sprite_of(made) : nullptr) {
            select_only(instances_Hud_gateindicator, badge);
            set_num(badge, 5, fixed_value(gate));
            badge->set_colour(palette_colour(3, 2));
            badge->set_x_scale(0.001f, resample);
            badge->set_y_scale(0.001f, resample);
            badge->set_layer(1);
        }
        if (FrameObject* count = create_instance_by_name(object_name_Hud_gaterequirement, -64, -64, 1)) {
            set_num(count, 0, num(gate, 15));
            set_num(count, 1, fixed_value(gate));
        }
        if (FrameObject* icon = create_instance_by_name(object_name_Hud_gatereqtype, -64, -64, 1)) {
            set_num(icon, 0, num(gate, 13) - 1);
            set_num(icon, 1, fixed_value(gate));
        }
    }
}
