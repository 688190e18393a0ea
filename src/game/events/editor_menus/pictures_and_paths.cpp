// Small things kept in step with their data every tick in the editor: the sprite chooser's
// thumbnails sit on their buttons, the icon chooser's level numbers are shown, paths face their
// stored direction, and a level with a saved hotbar reloads its ten slots when asked to.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

constexpr int32_t hotbar_slots = 10;

// The one-tick reload request (number 7 of Data_editor_4).
bool hotbar_reload_requested() { return num(frames.instances_Data_editor_4, 7) == 1; }

}  // namespace

void Frames::editor_sprite_thumbnails_place() {
    if (!group_editor || !menu_is(str_spriteselect)) return;
    if (!select_where(instances_Editor_thumbnail_sprite, [](FrameObject* o) { return num(o, 0) != 0; })) return;
    for_each_selected(instances_Editor_thumbnail_sprite, foreach_sprite_thumbnail_slot,
                      [this] { foreach_sprite_thumbnail(); });
}

// The icons are only ever shown here; the scripts hide them.
void Frames::editor_iconselect_show_levelnums() {
    if (group_editor && menu_is(str_iconselect))
        show_where(instances_Editor_levelnum, true, [](FrameObject* o) { return flag(o, 1); });
}

// A path without a stored direction (negative) keeps the one it has.
void Frames::editor_path_directions() {
    if (!group_editor) return;
    each_where(instances_path, [](FrameObject* o) { return num(o, 13) >= 0; },
               [](FrameObject* o) { o->set_direction(to_int(num(o, 13)), true); });
}

void Frames::editor_hotbar_reload() {
    if (!group_editor || !hotbar_reload_requested()) return;
    if (ini_value(instances_Ini_levels, str_hotbar, str_saved, 0) == 1) run_loop<Loop::loadhotbar>(hotbar_slots);
}

void Frames::editor_hotbar_reload_clear() {
    if (group_editor && hotbar_reload_requested()) set_num(instances_Data_editor_4, 7, 0);
}
