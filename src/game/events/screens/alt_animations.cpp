// Level objects with an alternate look (number 2 = 1) play animation 1 while their flag 23 is on
// and animation 0 while it is off; number 16 of Data_sprite = 1 forces every object back to
// animation 0. Then the hotkey menu's text size in Japanese.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"

namespace {

// The level objects (the second qualifier) that satisfy keep are forced to the animation.
template <class Keep>
void force_where(Keep keep, int32_t animation) {
    if (!select_where(frames.qualifier_1, [&](FrameObject* o) { return keep(static_cast<Active*>(o)); })) return;
    for_selected(frames.qualifier_1,
                 [&](FrameObject* o, int32_t) { static_cast<Active*>(o)->force_animation(animation); });
}

bool switching_on() { return num(frames.instances_Data_sprite, 16) == 0; }

}  // namespace

void Frames::alt_animation_to_normal() {
    if (switching_on())
        force_where([](Active* o) { return num(o, 2) == 1 && !flag(o, 23) && o->is_animation_playing(1); }, 0);
}

void Frames::alt_animation_to_alternate() {
    if (switching_on())
        force_where([](Active* o) { return num(o, 2) == 1 && flag(o, 23) && o->is_animation_playing(0); }, 1);
}

void Frames::alt_animation_forced_off() {
    if (num(instances_Data_sprite, 16) == 1) force_where([](Active* o) { return o->is_animation_playing(1); }, 0);
}

void Frames::hotkeys_text_size_jpn() {
    if (!menu_is(str_editor_hotkeys) || !string_equals(&str(instances_Data_general_5, 2), &str_keyboard) ||
        num(instances_Data_editor_3, 3) != 0 || !string_equals(&str(instances_Data_general, 7), &str_jpn))
        return;
    select_all(&instances_Hud_customtext);
    for_selected(instances_Hud_customtext, [](FrameObject* o, int32_t) { set_num(o, 3, 12); });
}
