// The fixed places in the drawing order, late in the tick: backgrounds and level particles behind,
// the HUD, transitions and editor marks in front, whatever the depth sort did with the level
// before them. The effects' own moves are draw-order rows (data/draw_order.txt).
#include "game/frame/frames.h"
#include "objects/active.h"

void Frames::fixed_order_background_hud() {
    each_instance(instances_Background_effect, [](FrameObject* o) {
        move_to_back(o);
        o->set_angle(float(double(o->get_angle()) + num(o, 5)), false);  // its turn per tick
    });
    each_instance(instances_Level_particle, move_to_back);
    newest_to_front(instances_Hud_prizecount_slash);
    each_instance(instances_Hud_prize, move_to_front);
    each_instance(instances_Hud_clear, move_to_front);
    each_instance(instances_Hud_counter, move_to_front);
    each_instance(instances_Flower_center, move_to_front);
}

void Frames::fixed_order_transition_editor() {
    each_instance(instances_Transition_blob, [](FrameObject* o) {
        o->set_angle(o->get_angle() + 1.0f, false);
        move_to_front(o);
    });
    each_instance(instances_Transition_bigblob, move_to_front);
    // Completion icons take their direction (number 0) now and their frame (number 1) last, on
    // the same selection.
    bool icons = each_instance(instances_Hud_completionicon,
                               [](FrameObject* o) { o->set_direction(to_int(num(o, 0)), true); });
    each_instance(instances_Signpost, move_to_back);
    each_instance(instances_Editor_toolindicator, move_to_front);
    each_instance(instances_Editor_selection, move_to_back);
    each_instance(instances_Tutorial_arrow_base, move_to_front);
    each_instance(instances_Tutorial_arrow_side, move_to_front);
    each_instance(instances_Editor_multidir, move_to_front);
    newest_to_front(instances_Editor_direction);
    if (icons)
        for_selected(instances_Hud_completionicon,
                     [](FrameObject* o, int32_t) { static_cast<Active*>(o)->force_frame(to_int(num(o, 1))); });
}

// Hotbar thumbnails without a text are hidden; showing them again is left to whoever gives them one.
void Frames::fixed_order_hide_empty_hotbar_thumbs() {
    each_where(instances_Editor_thumbnail_hotbar, [](FrameObject* o) { return str(o, 0).empty(); },
               [](FrameObject* o) { o->set_visible(false); });
}
