// The number labels of the map's level icons: made for every icon that has none (flag 10 of the
// icon), kept on their icon every tick, coloured by the level's state, and destroyed when no icon
// claims them any more (number 3 of the label: marked for all, cleared by the owner's update).
//
// A label's number 0 holds its icon's fixed value; 0 or -1 marks a label of no icon, which the
// ownership steps leave alone, as they leave labels with flag 1.
#include "game/events/passes/level_badges.h"
#include "game/frame/state.h"

namespace {

bool owned(FrameObject* label) { return num(label, 0) != 0 && num(label, 0) != -1; }

}  // namespace

void Frames::level_label_create() {
    if (select_where(instances_level, [](FrameObject* o) { return !flag(o, 10); }))
        for_each_selected(instances_level, foreach_levelnum_create_slot, [this] { foreach_levelnum_create(); });
}

void Frames::level_label_mark_all() {
    if (select_where(instances_Editor_levelnum, [](FrameObject* o) { return !flag(o, 1) && owned(o); }))
        for_selected(instances_Editor_levelnum, [](FrameObject* o, int32_t) { set_num(o, 3, 1); });
}

void Frames::level_label_update() {
    if (!select_where(instances_level, [](FrameObject* o) { return flag(o, 10); })) return;
    LevelBadgeRun run;
    for_each_selected(instances_level, foreach_levelnum_update_slot, [this] { foreach_levelnum_update(); });
}

void Frames::level_label_remove_orphans() {
    if (select_where(instances_Editor_levelnum,
                     [](FrameObject* o) { return !flag(o, 1) && owned(o) && num(o, 3) == 1; }))
        for_selected(instances_Editor_levelnum, [](FrameObject* o, int32_t) { o->destroy(); });
}

void Frames::level_label_map_hide() {
    if (game_mode() == 0) show_where(instances_Editor_levelnum, false, [](FrameObject* o) { return num(o, 4) <= 1; });
}

void Frames::level_label_map_show() {
    if (game_mode() == 0)
        show_where(instances_Editor_levelnum, true,
                   [](FrameObject* o) { return num(o, 4) > 1 && num(o, 2) != -2 && !flag(o, 25); });
}

void Frames::level_icon_look_completed() {
    turn_where(instances_level, 16, [](FrameObject* o) { return num(o, 11) == 3; });
}

void Frames::level_icon_look_open() {
    turn_where(instances_level, 0, [](FrameObject* o) { return num(o, 11) < 3; });
}

// A level in state 3 takes its label colour from the palette cell its icon names (numbers 5, 6).
void Frames::level_label_custom_colour() {
    if (select_where(instances_Editor_levelnum, [](FrameObject* o) { return num(o, 4) == 3; }))
        for_selected(instances_Editor_levelnum, [](FrameObject* o, int32_t) {
            o->set_colour(palette_colour(to_int(num(o, 5)), to_int(num(o, 6))));
        });
}

void Frames::level_label_standard_colour() {
    if (!select_where(instances_Editor_levelnum, [](FrameObject* o) { return num(o, 4) == 2; })) return;
    uint32_t colour = palette_colour(0, 3);
    for_selected(instances_Editor_levelnum, [colour](FrameObject* o, int32_t) { o->set_colour(colour); });
}

void Frames::level_label_hide_none() {
    show_where(instances_Editor_levelnum, false,
               [](FrameObject* o) { return owned(o) && num(o, 2) == -2 && !flag(o, 1); });
}

void Frames::level_label_editor_show() {
    if (game_mode() == 5)
        show_where(instances_Editor_levelnum, true,
                   [](FrameObject* o) { return owned(o) && num(o, 2) != -2 && !flag(o, 25) && !flag(o, 1); });
}
