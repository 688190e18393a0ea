// Small events of menu loops: a settings slider stepped one notch right ("sound", "delay"), the
// menu buttons put back at their places relative to the menu's offset, and the custom texts not
// tagged "main" removed with the credits.
#include <algorithm>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

// The handled mark of this pass of the menu input (number 7 of Data_editor_2).
bool handled() { return num(frames.instances_Data_editor_2, 7) != 0; }

// Moves the clicked slider one notch right, stores the setting and holds further input for
// `delay` updates. Nothing changes when no slider has the clicked item's key.
void step_slider_right(const RuntimeString& name, int32_t delay) {
    Frames& f = frames;
    if (!menu_is(str_settings) || !button_is(name)) return;
    if (!select_where(f.instances_Editor_slider, [](FrameObject* o) { return str_is(o, 0, selected_button()); }) ||
        handled())
        return;
    set_num(f.instances_Data_general, 14, delay);
    for_selected(f.instances_Editor_slider,
                 [](FrameObject* o, int32_t) { set_num(o, 5, std::min(num(o, 7), num(o, 5) + 1)); });
    FrameObject* slider = first_selected(f.instances_Editor_slider);
    ini_set_value(f.instances_Ini_settings, str_settings, str(slider, 0), to_int(num(slider, 5)));
    set_num(f.instances_Data_editor_2, 7, 1);
}

}  // namespace

void Frames::slider_sound_right() { step_slider_right(str_sound, 1); }
void Frames::slider_delay_right() { step_slider_right(str_delay, 5); }

// Hidden buttons keep where they are.
void Frames::fixpos_menu_buttons() {
    if (num(instances_Data_editor_4, 2) != 0 || num(instances_Data_editor_4, 16) != 0) return;
    const double left = num(instances_Data_editor_2, 24), top = num(instances_Data_editor_2, 25);
    each_where(qualifier_8, is_shown, [&](FrameObject* o) {
        o->set_x(to_int(left + num(o, 17)));
        o->set_y(to_int(top + num(o, 18)));
    });
}

void Frames::removecredits_custom_texts() {
    destroy_where(instances_Hud_customtext, [](FrameObject* o) { return !str_is(o, 1, str_main); });
}
