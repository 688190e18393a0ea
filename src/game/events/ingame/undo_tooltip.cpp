// The undo tooltip and the play-time clock. On a plain level (not a map, no map level icons) the
// idle count (number 1 of Data_general_2) rises by one per tick while the scripts allow it (number
// 2 at 1); when it reaches 160 the script "undotooltip" is told to show the tooltip, and when a
// reset brings it below 160 again, to hide it. The tooltip icon (a ControlIcon named "UndoTooltip"
// in string 1) sways and springs back toward its first place. The clock counts ticks of play in
// the game's own worlds (number 13 of Data_general_4) and turns every 60 into a second (number 3
// of Data_general_3, saved as "time").
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/random.h"

namespace {

constexpr double tooltip_delay = 160;
constexpr double ticks_per_second = 60;

double idle_count() { return num(frames.instances_Data_general_2, 1); }
void reset_idle_count() { set_num(frames.instances_Data_general_2, 1, 0); }

// The tooltip icons that pass `keep`; the icon is not animated in the touch-style edition.
template <class Keep, class Act>
void each_tooltip_icon(Keep keep, Act act) {
    if (!frames.group_ingame) return;
    if (select_where(frames.instances_ControlIcon,
                     [&](FrameObject* o) { return string_equals(&str(o, 1), &str_UndoTooltip) && keep(o); }) &&
        !edition_is(str_m))
        for_selected(frames.instances_ControlIcon, [&](FrameObject* o, int32_t) { act(o); });
}

}  // namespace

void Frames::undo_tooltip_idle_count() {
    if (group_ingame && num(instances_Data_general_2, 2) == 1 && general(2) == 0 && general(20) == 0 &&
        num(instances_Data_editor, 17) == 0 && num(instances_Data_general_2, 23) == 0 && !exists(instances_level) &&
        menu_is(str_ingame))
        add_num(instances_Data_general_2, 1, 1);
}

// During a completion sequence or a win the count starts over every tick.
void Frames::undo_tooltip_reset_win() {
    if (group_ingame && (num(instances_Data_general_2, 23) > 0 || general(20) > 0) && menu_is(str_ingame))
        reset_idle_count();
}

void Frames::undo_tooltip_reset_idle_off() {
    if (group_ingame && num(instances_Data_general_2, 2) == 0 && general(2) == 0 && menu_is(str_ingame))
        reset_idle_count();
}

// Exactly at the delay, so once per idle stretch.
void Frames::undo_tooltip_show() {
    if (!group_ingame || idle_count() != tooltip_delay) return;
    set_num(instances_Data_general_2, 4, 1);
    call_script(str_undotooltip, 1);
}

void Frames::undo_tooltip_hide() {
    if (!group_ingame || idle_count() >= tooltip_delay || num(instances_Data_general_2, 4) != 1) return;
    set_num(instances_Data_general_2, 4, 0);
    call_script(str_undotooltip, 0);
}

// Up to 10 degrees each way, a full swing every 360 ticks.
void Frames::undo_tooltip_sway() {
    bool smooth = to_int(num(instances_Data_general_3, 20)) != 0;
    each_tooltip_icon([](FrameObject* o) { return num(o, 5) >= 0; },
                      [&](FrameObject* o) {
                          set_num(o, 5, std::fmod(num(o, 5) + 1, 360));
                          o->set_angle(float(10 * cosd(num(o, 5))), smooth);
                      });
}

// A new icon (state 1): a random phase and push, and its place as the home it springs back to.
void Frames::undo_tooltip_spring_start() {
    each_tooltip_icon([](FrameObject* o) { return num(o, 0) == 1; },
                      [](FrameObject* o) {
                          set_num(o, 5, random_int(0, 259));
                          set_num(o, 0, 2);
                          set_num(o, 23, num(o, 3));
                          set_num(o, 24, num(o, 4));
                          set_num(o, 1, random_int(-100, 100) * 0.01);
                          set_num(o, 2, random_int(-100, 100) * 0.01);
                      });
}

void Frames::undo_tooltip_spring() {
    each_tooltip_icon([](FrameObject* o) { return num(o, 0) == 2; },
                      [](FrameObject* o) {
                          set_num(o, 1, num(o, 1) + (num(o, 23) - num(o, 3)) * 0.08);
                          set_num(o, 2, num(o, 2) + (num(o, 24) - num(o, 4)) * 0.08);
                      });
}

void Frames::undo_tooltip_reset_outside() {
    if (group_ingame && idle_count() > 0 && !menu_is(str_ingame)) reset_idle_count();
}

void Frames::play_time_ticks() {
    if (group_ingame && general(2) == 0 && num(instances_Data_editor, 14) == 0) add_num(instances_Data_general_4, 13, 1);
}

void Frames::play_time_seconds() {
    if (!group_ingame || num(instances_Data_general_4, 13) < ticks_per_second) return;
    set_num(instances_Data_general_4, 13, 0);
    add_num(instances_Data_general_3, 3, 1);
}
