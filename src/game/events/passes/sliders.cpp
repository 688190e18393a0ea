// The sliders of the menus scroll with their menu: a bar (Editor_slider, number 18 its base y)
// carries its knobs (Editor_sliderknob, number 1 holds the bar) along. The drag and the save of
// a knob live with the settings screen.
#include "game/frame/state.h"

// The bar B scrolls with its menu: its knobs follow it in y.
void Frames::foreach_slider_scroll() {
    FrameObject* bar = foreach_slider_scroll_slot;
    double offset = num(instances_Data_editor_2, 25);
    each_where(instances_Editor_sliderknob, [bar](FrameObject* k) { return holds(k, 1, bar); }, [&](FrameObject* k) {
        k->set_y(to_int(offset + num(bar, 18)));
        set_num(k, 18, position_y(bar));
    });
}
