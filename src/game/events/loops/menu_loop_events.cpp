// Small events of menu loops: the menu buttons put back at their places relative to the menu's
// offset, and the custom texts not tagged "main" removed with the credits.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"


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
