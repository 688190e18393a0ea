// The sliders of the menus: a bar (Editor_slider) holds a value between a minimum and a maximum,
// and its knob (Editor_sliderknob, number 1 holds the bar) shows it. While a knob is dragged
// (its flag 1) the value follows the mouse and the scripts hear of every step through
// "slidermoved"; when the drag ends on the settings menu the value is written to the settings.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/ini.h"

namespace {

// The knob's bar: the Editor_slider that its number 1 names, else none.
Active* bar_of(FrameObject* knob) { return sprite_of(held_instance(frames.instances_Editor_slider, num(knob, 1))); }

// Bar B: string 0 the settings key, number 5 the value, 6 and 7 minimum and maximum, 18 its
// base y while the menu scrolls; its length is its x scale times number 8 of Data_sprite.
double bar_length(Active* bar) { return bar->x_scale * num(frames.instances_Data_sprite, 8); }

}  // namespace

// The knob K: dragged, its bar's value follows the mouse from the bar's left edge (rounded to a
// whole number, halves up); then the knob stands on its bar at the value, from the bar's hot spot.
void Frames::foreach_slider_knob() {
    FrameObject* knob = foreach_slider_knob_slot;
    Active* bar = bar_of(knob);
    if (bar && flag(knob, 1)) {
        double old = num(bar, 5), low = num(bar, 6), high = num(bar, 7);
        double f = divide((get_mouse_frame_x(this) - bar->get_box_edge(0)) * 100.0, bar_length(bar) * 100);
        double v = low + (high - low) * f;
        if (v < low) v = low;
        if (v > high) v = high;
        set_num(bar, 5, std::floor(v + 0.5));
        call_script(str_slidermoved, str(bar, 0), fixed_value(bar), num(bar, 5), num(bar, 5) - old);
    }
    bar = bar_of(knob);  // the script may have removed it
    if (!bar) return;
    double low = num(bar, 6), high = num(bar, 7);
    double f = divide((num(bar, 5) - low) * 100, (high - low) * 100);
    knob->set_x(to_int(position_x(bar) + bar_length(bar) * f));
    knob->set_y(position_y(bar));
    set_num(knob, 17, position_x(knob));
    set_num(knob, 18, position_y(knob));
}

// The drag of K ends; on the settings menu its value is saved under the bar's key.
void Frames::foreach_slider_save() {
    FrameObject* knob = foreach_slider_save_slot;
    Active* bar = bar_of(knob);
    if (!bar) return;
    set_flag(knob, 1, false);
    auto* settings = static_cast<INI*>(instances_Ini_settings.newest);
    if (menu_is(str_settings) && settings) settings->set_value(str_settings, str(bar, 0), to_int(num(bar, 5)));
}

// The bar B scrolls with its menu: its knobs follow it in y.
void Frames::foreach_slider_scroll() {
    FrameObject* bar = foreach_slider_scroll_slot;
    double offset = num(instances_Data_editor_2, 25);
    each_where(instances_Editor_sliderknob, [bar](FrameObject* k) { return holds(k, 1, bar); }, [&](FrameObject* k) {
        k->set_y(to_int(offset + num(bar, 18)));
        set_num(k, 18, position_y(bar));
    });
}
