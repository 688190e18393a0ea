// The title screen's objects and the level's background images, placed every tick from offsets in
// their own numbers 23 and 24 (3 and 4 for background images); the title background drifting up
// and to the left as an endless pattern; the ticks spent in play; editor selectors without a cell.
#include "game/frame/state.h"

namespace {

// A drift counter (number k) that has run `period` steps starts again, its offset (number
// `offset`) going back by the period.
void title_background_wrap(int k, int offset, double period) {
    if (!select_where(frames.instances_Title_background, [&](FrameObject* o) { return num(o, k) == period; })) return;
    for_selected(frames.instances_Title_background, [&](FrameObject* o, int32_t) {
        set_num(o, k, 0);
        add_num(o, offset, period);
    });
}

}  // namespace

void Frames::title_place_letters() {
    if (!select_where(qualifier_4, is_shown)) return;
    for_selected(qualifier_4, [this](FrameObject* o, int32_t) {
        o->set_x(to_int(width * 0.5 + num(o, 23)));
        o->set_y(to_int(height * 0.5 + num(o, 24)));
        set_num(o, 3, position_x(o));
        set_num(o, 4, position_y(o));
    });
}

// The press-any-key text, the title background and the demo's thanks, about the level area's
// middle.
void Frames::title_place_screen_objects() {
    if (!select_where(qualifier_12, is_shown)) return;
    double cell = num(instances_Data_general, 9), zoom = num(instances_Data_sprite, 2);
    double x = num(instances_Data_general, 10) * cell * zoom * 0.5 + num(instances_Data_general_2, 15);
    double y = num(instances_Data_general, 12) * cell * zoom * 0.5 + num(instances_Data_general_2, 16);
    for_selected(qualifier_12, [&](FrameObject* o, int32_t) {
        o->set_x(to_int(x + num(o, 23)));
        o->set_y(to_int(y + num(o, 24)));
    });
}

void Frames::backdrop_place_images() {
    select_all(&instances_Background_image);
    FrameObject* topleft = newest(instances_Game_topleft);
    double margin = num(instances_Data_general, 9);
    double x = position_x(topleft) + margin + num(instances_Data_general_3, 1);
    double y = position_y(topleft) + margin + num(instances_Data_general_3, 2);
    for_selected(instances_Background_image, [&](FrameObject* o, int32_t) {
        o->set_x(to_int(x + num(o, 3)));
        o->set_y(to_int(y + num(o, 4)));
    });
}

void Frames::play_tick_counter() {
    if (num(instances_Data_general, 2) == 0) add_num(instances_Data_general_3, 23, 1);
}

void Frames::play_tick_reset() {
    if (num(instances_Data_general, 2) == 5) set_num(instances_Data_general_3, 23, 0);
}

void Frames::selector_hide_unplaced() {
    show_where(instances_Editor_selector, false, [](FrameObject* o) { return num(o, 3) == -1 && num(o, 4) == -1; });
}

void Frames::title_background_tick() {
    select_all(&instances_Title_background);
    for_selected(instances_Title_background, [](FrameObject* o, int32_t) { add_num(o, 0, 1); });
}

// Every third tick the pattern moves one pixel up and to the left.
void Frames::title_background_step() {
    if (!select_where(instances_Title_background, [](FrameObject* o) { return num(o, 0) == 3; })) return;
    for_selected(instances_Title_background, [](FrameObject* o, int32_t) {
        set_num(o, 0, 0);
        add_num(o, 1, 1);
        add_num(o, 2, 1);
        add_num(o, 23, -1);
        add_num(o, 24, -1);
    });
}

void Frames::title_background_wrap_x() { title_background_wrap(1, 23, 792); }

void Frames::title_background_wrap_y() { title_background_wrap(2, 24, 432); }
