// The cursor preview of the current object: the two preview icons take the object's sprite from
// the shared or the world's sprite folder; and the open menu's number displays hidden.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "runtime/numbers.h"

namespace {

// Icons of the given source (number 7: 1 shared sprites, 0 the world's) with an object name load
// folder + name + "_" + direction + "_1.png"; only while both preview icons exist.
void load_preview_sprites(double shared, const RuntimeString& folder) {
    Frames& f = frames;
    if (!f.group_editor || instance_count(f.instances_Editor_preview_icon) != 2) return;
    each_where(
        f.instances_Editor_preview_icon, [shared](FrameObject* o) { return !str(o, 0).empty() && num(o, 7) == shared; },
        [&](FrameObject* o) {
            RuntimeString path =
                game_path((folder + str(o, 0) + str__ + string_from_number(num(o, 5)) + str__1_DOT_png).view());
            if (Active* icon = sprite_of(o); icon && !path.empty()) replace_frame_centred(icon, path, 0, 0);
        });
}

}  // namespace

void Frames::updatecursor_default_sprite() { load_preview_sprites(1, str_DOT_SLASH_Data_BS_Sprites_BS); }

void Frames::updatecursor_world_sprite() {
    if (group_editor)
        load_preview_sprites(0, str_DOT_SLASH_Data_BS_Worlds_BS + world_name() + str_BS_Sprites_BS);
}

void Frames::hide_editor_objects() {
    if (group_editor)
        show_where(instances_Editor_number, false, [](FrameObject* o) { return string_equals(&str(o, 0), &current_menu()); });
}
