// Objects that stay attached to the level's grid or to a level object, kept in place every tick:
// control icons on a grid cell, decorations that follow their anchor unit and go with it, the sign
// texts of level objects and the markers of blocked objects. The per-object work is done by the
// for-each passes; these events choose what they run over.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"

namespace {

bool in_play() { return num(frames.instances_Data_general, 2) == 0 && menu_is(str_ingame); }

void destroy_decorations_where(bool (*keep)(FrameObject*)) {
    each_where(frames.instances_Level_decor, keep, [](FrameObject* o) { o->destroy(); });
}

bool anchored(FrameObject* o) { return num(o, 0) != 0; }

}  // namespace

// Each icon in the middle of its cell (numbers 22 and 23) at the level view's zoom.
void Frames::ingame_grid_icons_place() {
    if (!group_ingame || !select_where(instances_ControlIcon, [](FrameObject* o) { return num(o, 6) == 1; })) return;
    FrameObject* corner = newest(instances_Game_topleft);
    double left = position_x(corner), top = position_y(corner);
    double tile = num(instances_Data_general, 9), zoom = num(instances_Data_sprite, 2);
    bool smooth = to_int(num(instances_Data_general_3, 20)) != 0;
    for_selected(instances_ControlIcon, [&](FrameObject* o, int32_t) {
        set_num(o, 0, -1);
        o->set_x(to_int(left + tile * num(o, 22) * zoom + zoom * tile * 0.5));
        o->set_y(to_int(top + tile * num(o, 23) * zoom + zoom * tile * 0.5));
        if (Active* icon = sprite_of(o)) icon->set_scale(float(zoom), smooth);
    });
}

// Every anchored decoration loses its found mark; the follow pass gives it back when the anchor
// is still there, and what is left unmarked goes with its anchor.
void Frames::level_decor_unmark() {
    if (group_ingame) each_where(instances_Level_decor, anchored, [](FrameObject* o) { set_num(o, 2, 0); });
}

void Frames::level_decor_follow() {
    if (group_ingame && select_where(instances_Level_decor, anchored))
        for_each_selected(instances_Level_decor, foreach_level_decor_anchor_slot, [this] { foreach_level_decor_anchor(); });
}

void Frames::level_decor_orphans() {
    if (group_ingame) destroy_decorations_where([](FrameObject* o) { return num(o, 2) == 0; });
}

void Frames::level_decor_unanchored() {
    if (group_ingame) destroy_decorations_where([](FrameObject* o) { return !anchored(o); });
}

// Not while a win is shown or a screen transition runs; paths carry no sign.
void Frames::ingame_sign_texts() {
    if (!group_ingame || !in_play() || num(instances_Data_general_3, 18) != 0 || num(instances_Data_general, 20) != 0)
        return;
    if (select_where(qualifier_1,
                     [](FrameObject* o) { return !str(o, 6).empty() && !string_equals(&str(o, 2), &str_path); }))
        for_each_selected(qualifier_1, foreach_sign_text_slot, [this] { foreach_sign_text(); });
}

void Frames::ingame_blocked_markers() {
    if (group_ingame && in_play() &&
        select_where(instances_Ingame_blocked, [](FrameObject* o) { return num(o, 1) != 0; }))
        for_each_selected(instances_Ingame_blocked, foreach_blocked_marker_slot, [this] { foreach_blocked_marker(); });
}
