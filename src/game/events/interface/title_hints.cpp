// The title screen's key hints give way to the gamepad hint: while a shown gamepad hint is marked
// active (number 0 is 1) the keyboard hints are hidden every tick; a shown one not marked (0) is
// hidden itself. Nothing here shows a hint again.
#include "game/frame/state.h"

namespace {

bool select_shown_gamepad_hints(double mark) {
    return select_where(frames.instances_Title_gamepadinfo,
                        [mark](FrameObject* o) { return num(o, 0) == mark && is_shown(o); });
}

}  // namespace

void Frames::title_hint_hide_keyboard() {
    if (!select_shown_gamepad_hints(1)) return;
    for (InstanceList* hints : {&instances_Title_space, &instances_Title_arrows, &instances_Title_restart,
                                &instances_Title_undo, &instances_Title_escape, &instances_Title_fullscreen,
                                &instances_Title_space_2, &instances_Title_space_3, &instances_Title_space_4,
                                &instances_Title_space_5, &instances_Title_space_6, &instances_Title_space_7})
        every_set_visible(*hints, false);
}

void Frames::title_hint_hide_gamepad() {
    if (select_shown_gamepad_hints(0))
        for_selected(instances_Title_gamepadinfo, [](FrameObject* o, int32_t) { o->set_visible(false); });
}
