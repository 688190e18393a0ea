// The idle world-map cursor handed to the scripts once per tick, and the gate sparkles: prizes of
// kind 4 that the loop "gateeffect" sets circling a unit (number 6, a fixed value) for two
// seconds. Each tick a sparkle turns back a degree, its place on the circle is worked out from the
// angle (number 7) and radius (number 10) before they advance, it moves there, and it goes once
// its age (number 5, counted by the map's prize events) reaches 120.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

constexpr double sparkle_kind = 4;
constexpr double sparkle_radius = 16;

// Selects the sparkles that also pass keep; true when any.
template <class Keep>
bool select_sparkles(Keep keep) {
    return select_where(frames.instances_Prize, [&](FrameObject* o) { return num(o, 0) == sparkle_kind && keep(o); });
}
bool select_sparkles() {
    return select_sparkles([](FrameObject*) { return true; });
}

template <class Act>
void each_sparkle(Act act) {
    if (frames.group_ingame && select_sparkles())
        for_selected(frames.instances_Prize, [&](FrameObject* o, int32_t) { act(o); });
}

}  // namespace

void Frames::map_cursor_idle_call() {
    if (group_ingame && num(instances_Data_editor_2, 9) == 1 && num(instances_Data_general, 2) == 0 &&
        menu_is(str_ingame))
        call_script(str_mapcursor_idle);
}

void Frames::gate_sparkle_turn() {
    if (!group_ingame) return;
    const bool resample = resample_flag();
    each_sparkle([&](FrameObject* o) { o->set_angle(o->get_angle() - 1.0f, resample); });
}

void Frames::gate_sparkle_orbit() {
    if (group_ingame && select_sparkles())
        for_each_selected(instances_Prize, foreach_prize_orbit_slot, [this] { foreach_prize_orbit(); });
}

// A full turn in 90 ticks; the radius closes a tenth of its distance to 16 each tick.
void Frames::gate_sparkle_advance() {
    each_sparkle([](FrameObject* o) {
        set_num(o, 7, num(o, 7) + 4);
        set_num(o, 10, num(o, 10) + (sparkle_radius - num(o, 10)) * 0.1);
    });
}

void Frames::gate_sparkle_expire() {
    if (group_ingame && select_sparkles([](FrameObject* o) { return num(o, 5) >= 120; }))
        for_selected(instances_Prize, [](FrameObject* o, int32_t) { o->destroy(); });
}

void Frames::gate_sparkle_place() {
    each_sparkle([](FrameObject* o) {
        o->set_x(to_int(num(o, 3)));
        o->set_y(to_int(num(o, 4)));
    });
}
