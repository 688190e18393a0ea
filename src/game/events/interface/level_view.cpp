// The tail events of the tick: the level view's presentation of the level's objects (the matched
// group shown large in the middle, looks by depth value, bobbing), the tutorial's letters, the
// slider knobs of a scrolled menu and the mobile edition's art texts. They run after the draw
// order of the tick, so what they set is drawn at its end.
//
// A member of qualifier 0 keeps its depth value in number 14, its group in number 20, its look
// state in number 2 and its bobbing switch in number 10; the match value is number 17 of
// Data_sprite.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"

namespace {

double match_value() { return num(frames.instances_Data_sprite, 17); }

}  // namespace

void Frames::tutorial_letters_hide() {
    if (num(instances_Data_editor_4, 22) != 1) return;
    if (!select_where(instances_Letter,
                      [](FrameObject* o) { return !string_equals(&str(o, 0), &str_tutorial) && num(o, 0) == 0; }))
        return;
    if (num(instances_Data_general_5, 14) == 0) show_selected(instances_Letter, false);
}

void Frames::slider_knobs_follow_offset() {
    if (num(instances_Data_editor_2, 25) == 0) return;
    if (select_where(instances_Editor_slider, is_shown))
        for_each_selected(instances_Editor_slider, foreach_slider_scroll_slot, [this] { foreach_slider_scroll(); });
}

// The matched group, below depth 21, shown four times its size in the lower middle of the view.
void Frames::level_view_group_present() {
    if (!in_level_view()) return;
    double match = match_value();
    if (!select_where(qualifier_0, [match](FrameObject* o) { return num(o, 20) == match; }) || match == 0) return;
    if (!filter(qualifier_0, [](FrameObject* o) { return num(o, 14) < 21; })) return;
    for_selected(qualifier_0, [this](FrameObject* o, int32_t) {
        o->set_visible(true);
        o->set_position(width / 2, height / 2 + 280);
        static_cast<Active*>(o)->set_scale(16.0f, false);
        set_alpha(o, 191);
    });
}

void Frames::level_view_look_upper_band() {
    if (in_level_view())
        turn_where(qualifier_0, 0, [](FrameObject* o) { return num(o, 2) == 1 && num(o, 14) > 15 && num(o, 14) < 21; });
}

// Look states 0, 2 and 3 of the matched group below depth 21: one selection of the three tests'
// union, which is the same instances in the same order.
void Frames::level_view_group_look() {
    if (!in_level_view()) return;
    double match = match_value();
    if (match == 0) return;
    turn_where(qualifier_0, 8, [match](FrameObject* o) {
        double look = num(o, 2);
        return num(o, 20) == match && num(o, 14) < 21 && (look == 0 || look == 2 || look == 3);
    });
}

void Frames::arttext_scale_mobile() {
    if (!edition_is(str_m)) return;
    if (select_where(instances_Letter, [](FrameObject* o) { return string_equals(&str(o, 0), &str_arttext); }))
        for_selected(instances_Letter,
                     [](FrameObject* o, int32_t) { static_cast<Active*>(o)->set_scale(1.0f, false); });
}

void Frames::level_view_look_middle_band() {
    if (in_level_view())
        turn_where(qualifier_0, 5,
                   [](FrameObject* o) { return num(o, 2) == 1 && num(o, 14) > 10 && num(o, 14) <= 15; });
}

// Each tick adds the cosine of the frame time to the position it finds, truncated: a slow
// up-and-down motion of 3.6 seconds that drifts toward smaller y.
void Frames::level_view_bobbing() {
    if (!in_level_view()) return;
    if (!select_where(qualifier_0, [](FrameObject* o) {
            return num(o, 14) >= 0 && num(o, 14) < 21 && num(o, 10) == 1 && position_y(o) > 0;
        }))
        return;
    double t = to_int(time * 1000) * 0.1;
    double step = cosd(t) * 8 * num(instances_Data_sprite, 2);
    for_selected(qualifier_0, [step](FrameObject* o, int32_t) { o->set_y(to_int(position_y(o) + step)); });
}
