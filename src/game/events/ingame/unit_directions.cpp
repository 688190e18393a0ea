// The animation direction of the level's units (qualifier_1), every tick: a unit's facing
// (number 5, 0 to 3) times 8; in the turned view less the view's quarter turns, except for the
// units that keep their plain facing there (number 14 of 21 or above).
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

// A unit that the facing turns: in play (number 2 is 0) and not a text.
bool turnable(FrameObject* o) { return num(o, 2) == 0 && !string_equals(&str(o, 1), &str_text); }

void set_selected_direction(const Qualifier& units, int32_t direction) {
    for_selected(units, [&](FrameObject* o, int32_t) { o->set_direction(direction, true); });
}

}  // namespace

void Frames::unit_dir_turned() {
    if (!group_ingame || !in_level_view()) return;
    if (!select_where(qualifier_1, [](FrameObject* o) { return turnable(o) && num(o, 14) < 21; })) return;
    const double turns = std::floor(num(instances_Data_sprite, 20) - 1);
    for_selected(qualifier_1, [&](FrameObject* o, int32_t) { o->set_direction(to_int((num(o, 5) - turns) * 8), true); });
}

// Outside the turned view every turnable unit, in it those that keep their plain facing. (The two
// condition blocks of this event exclude each other by the view, so their union is either one.)
void Frames::unit_dir_from_facing() {
    if (!group_ingame) return;
    const bool turned = in_level_view();
    if (!turned && num(instances_Data_sprite, 16) != 0) return;
    if (!select_where(qualifier_1, [&](FrameObject* o) { return turnable(o) && (!turned || num(o, 14) >= 21); }))
        return;
    for_selected(qualifier_1, [](FrameObject* o, int32_t) { o->set_direction(to_int(num(o, 5) * 8), true); });
}

void Frames::unit_dir_default_down() {
    if (group_ingame && select_where(qualifier_1, [](FrameObject* o) { return num(o, 5) == 4 && turnable(o); }))
        set_selected_direction(qualifier_1, 24);
}

void Frames::unit_dir_reset_by_facing() {
    if (group_ingame && select_where(qualifier_1, [](FrameObject* o) { return num(o, 5) == -1; }))
        set_selected_direction(qualifier_1, 0);
}

void Frames::unit_dir_reset_by_state() {
    if (group_ingame && select_where(qualifier_1, [](FrameObject* o) { return num(o, 2) == -1; }))
        set_selected_direction(qualifier_1, 0);
}
