// Small things kept fresh every tick: whether the mouse is over one of the editor's buttons, the
// menu lock's countdown outside the editor screen, the pending undo step forgotten outside the map
// view, the look of disabled and listed palette buttons, the tutorial arrows on their bases, and
// the pause background and continue boxes put away.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"

namespace {

bool shown_under_mouse(FrameObject* o) { return is_shown(o) && o->is_under_mouse(); }

}  // namespace

// --- The hover flag (number 0 of Data_editor_2): 1 exactly in the ticks in which a shown button
// or button piece lies under the mouse

void Frames::editor_hover_flag_reset() {
    if (group_editor) set_num(instances_Data_editor_2, 0, 0);
}

void Frames::editor_hover_flag_buttons() {
    if (group_editor && select_where(qualifier_8, shown_under_mouse)) set_num(instances_Data_editor_2, 0, 1);
}

void Frames::editor_hover_flag_widgets() {
    if (group_editor && select_where(qualifier_7, shown_under_mouse)) set_num(instances_Data_editor_2, 0, 1);
}

void Frames::editor_pause_background_hide() {
    if (!group_editor || !menu_is(str_editor) || num(instances_Data_editor_4, 22) != 0) return;
    show_where(instances_Pausemenu_background, false, [](FrameObject* o) { return is_shown(o); });
}

// --- Every tick, in or out of the editor

void Frames::editor_pending_undo_clear_outside() {
    if (num(instances_Data_editor_3, 18) == 1 && !menu_is(str_editor)) set_num(instances_Data_editor_3, 18, 0);
}

void Frames::editor_objlist_disabled_direction() {
    turn_where(instances_Editor_objlistbutton, 3, [](FrameObject* o) { return num(o, 12) == 1; });
}

void Frames::editor_currobjlist_buttons_anim() {
    if (!menu_is(str_currobjlist)) return;
    each_where(instances_Editor_objlistbutton, [](FrameObject* o) { return is_shown(o); },
               [](FrameObject* o) {
                   if (Active* button = sprite_of(o)) button->force_animation(1);
               });
}

void Frames::editor_tutorial_arrow_sides() {
    if (!exists(instances_Tutorial_arrow_base)) return;
    select_all(&instances_Tutorial_arrow_base);
    for_each_selected(instances_Tutorial_arrow_base, foreach_tutorial_arrow_slot, [this] { foreach_tutorial_arrow(); });
}

// Outside the editor screen (game state 5); with the editor group on there as well, the editor's
// own countdown runs too and the lock falls by 2 a tick.
void Frames::editor_menu_cooldown_outside() {
    if (num(instances_Data_general, 2) != 5 && num(instances_Data_editor, 7) > 0) add_num(instances_Data_editor, 7, -1);
}

void Frames::editor_continue_box_hide() {
    if (!select_where(instances_Continue_box, [](FrameObject* o) { return is_shown(o); })) return;
    for_selected(instances_Continue_box, [](FrameObject* o, int32_t) {
        o->set_visible(false);
        o->set_position(247, -78);
    });
    every_set_visible(instances_Continue_icon, false);
}
