// The buttons of the level-size menu "levelsize": the width and height counters ("levelw",
// "levelh": the inner size in cells, the border left out) stepped within their limits, the
// presets, "apply" (the level resized to the counters) and "return".
#include <algorithm>

#include "game/events/buttons/menu_buttons.h"
#include "objects/data_objects.h"
#include "platform/log.h"

namespace {

// The upper limits follow the debug flag (number 10 of Data_general_2): 0 the normal ones, 1
// the larger ones; any other value lets no increase act.
bool debug_flag_is(double value) { return num(frames.instances_Data_general_2, 10) == value; }

bool select_counters(const RuntimeString& name) {
    return select_where(frames.instances_Editor_counter, [&](FrameObject* o) { return str_is(o, 0, name); });
}

// Every counter of that name moves by the step, held at the limit on the step's side.
void step_counters(const RuntimeString& name, double step, double limit) {
    if (!select_counters(name)) return;
    mark_press_handled();
    lock_menu(5);
    for_selected(frames.instances_Editor_counter, [&](FrameObject* o, int32_t) {
        double value = num(o, 0) + step;
        set_num(o, 0, step < 0 ? std::max(limit, value) : std::min(limit, value));
    });
}

// A preset's text is the full size "w,h"; the counters' loop takes the border off.
void choose_preset(const RuntimeString& size) {
    mark_press_handled();
    if (StringParser* parser = comma_parser()) parser->set_source(size);
    frames.run_loop<Loop::setlevelsizecounters>(1);
}

// The first counter of that name, or 0 without one (what the resize would read).
double counter_value(const RuntimeString& name) {
    FrameObject* counter = select_counters(name) ? first_selected(frames.instances_Editor_counter) : nullptr;
    return counter ? num(counter, 0) : 0;
}

}  // namespace

void Frames::button_levelsize_return() {
    if (menu_locked()) return;
    mark_press_handled();
    set_menu_cursor(0, 7);
    lock_menu(5);
    call_script(str_closemenu);
    call_script(str_changemenu, str_editorsettingsmenu);
    run_loop<Loop::levelsize_delete>(1);
}

// A level needs at least one inner cell each way: a counter at 0 or below (or none) would resize
// the level to its border or less, so the press is taken and the level keeps its size.
void Frames::button_levelsize_apply() {
    if (menu_locked()) return;
    double width = counter_value(str_levelw);
    double height = counter_value(str_levelh);
    if (width < 1 || height < 1) {
        log_line("Level size ", width, " x ", height, " refused: the level keeps its size");
        mark_press_handled();
        lock_menu(5);
        return;
    }
    set_num(instances_Data_editor_3, 15, 1);
    mark_press_handled();
    lock_menu(5);
    run_loop<Loop::changelevelsize>(1);
}

void Frames::button_levelsize_wminusminus() {
    if (!menu_locked()) step_counters(str_levelw, -5, 3);
}
void Frames::button_levelsize_wminus() {
    if (!menu_locked()) step_counters(str_levelw, -1, 3);
}
void Frames::button_levelsize_wplus_1() {
    if (!menu_locked() && debug_flag_is(0)) step_counters(str_levelw, 1, 33);
}
void Frames::button_levelsize_wplusplus_1() {
    if (!menu_locked() && debug_flag_is(0)) step_counters(str_levelw, 5, 33);
}
void Frames::button_levelsize_wplus_2() {
    if (!menu_locked() && debug_flag_is(1)) step_counters(str_levelw, 1, 68);
}
void Frames::button_levelsize_wplusplus_2() {
    if (!menu_locked() && debug_flag_is(1)) step_counters(str_levelw, 5, 68);
}
void Frames::button_levelsize_hminus() {
    if (!menu_locked()) step_counters(str_levelh, -1, 1);
}
void Frames::button_levelsize_hminusminus() {
    if (!menu_locked()) step_counters(str_levelh, -5, 1);
}
void Frames::button_levelsize_hplus_1() {
    if (!menu_locked() && debug_flag_is(0)) step_counters(str_levelh, 1, 18);
}
void Frames::button_levelsize_hplusplus_1() {
    if (!menu_locked() && debug_flag_is(0)) step_counters(str_levelh, 5, 18);
}
void Frames::button_levelsize_hplus_2() {
    if (!menu_locked() && debug_flag_is(1)) step_counters(str_levelh, 1, 38);
}
void Frames::button_levelsize_hplusplus_2() {
    if (!menu_locked() && debug_flag_is(1)) step_counters(str_levelh, 5, 38);
}

void Frames::button_levelsize_s148() {
    if (!menu_locked()) choose_preset(str_14_COMMA_8);
}
void Frames::button_levelsize_s1710() {
    if (!menu_locked()) choose_preset(str_17_COMMA_10);
}
void Frames::button_levelsize_s1616() {
    if (!menu_locked()) choose_preset(str_16_COMMA_16);
}
void Frames::button_levelsize_s2616() {
    if (!menu_locked()) choose_preset(str_26_COMMA_16);
}
void Frames::button_levelsize_s3018() {
    if (!menu_locked()) choose_preset(str_30_COMMA_18);
}
void Frames::button_levelsize_s2020() {
    if (!menu_locked()) choose_preset(str_20_COMMA_20);
}
void Frames::button_levelsize_s2620() {
    if (!menu_locked()) choose_preset(str_26_COMMA_20);
}
void Frames::button_levelsize_s3520() {
    if (!menu_locked()) choose_preset(str_35_COMMA_20);
}
