// The digits of the counters on the screen: each Hud_counter digit belongs to a counter (number 0
// holds it) and knows its place; this pass lays the digits out to the left of the counter,
// computes the digit each shows, and shows the number without leading zeros.
#include <cmath>

#include "game/frame/frames.h"
#include "objects/active.h"

// The counter C: its value is number 0; number 4 shows (1) or hides (0) its digits. A digit's
// number 2 is its position from the right, 3 its place value, 4 its base, 5 the width factor of
// a position; the pass computes the digit (number 1) and the value less the place value (number
// 6), which is below 0 for a digit left of the number.
void Frames::foreach_counter() {
    FrameObject* counter = foreach_counter_slot;
    InstanceList& digits = instances_Hud_counter;
    // The digits stay selected through every step: nothing here creates or removes one.
    if (!select_where(digits, [counter](FrameObject* d) { return holds(d, 0, counter); })) return;
    const double value = num(counter, 0);
    const double scale = num(instances_Hud_prizecount_slash, 0), lift = num(instances_Hud_prizecount_slash, 1);
    const int32_t right = counter->get_box_edge(2);
    const double top = position_y(counter) * scale - (lift - 1) * 28;
    for_selected(digits, [&](FrameObject* d, int32_t) {
        d->set_x(to_int(right - 4 - num(d, 2) * 8 * num(d, 5)));
        d->set_y(to_int(top));
        double place = num(d, 3), base = num(d, 4);
        double q = place != 0 ? std::floor(value / place) : 0;
        set_num(d, 1, base != 0 ? std::fmod(q, base) : 0);
        if (Active* digit = sprite_of(d)) digit->force_frame(to_int(num(d, 1)));
        set_num(d, 6, value - place);
    });
    const double mode = num(counter, 4);
    auto show_where = [&](bool visible, auto test) {
        for_selected(digits, [&](FrameObject* d, int32_t) {
            if (is_shown(d) != visible && test(d)) d->set_visible(visible);
        });
    };
    if (mode == 1) {
        show_where(true, [](FrameObject* d) { return num(d, 1) > 0; });
        show_where(true, [](FrameObject* d) { return num(d, 1) == 0 && num(d, 2) == 0; });
        show_where(true, [](FrameObject* d) { return num(d, 1) == 0 && num(d, 6) >= 0 && num(d, 2) > 0; });
        show_where(false, [](FrameObject* d) { return num(d, 1) == 0 && num(d, 6) < 0 && num(d, 2) > 0; });
    }
    if (mode == 0) show_where(false, [](FrameObject*) { return true; });
}
