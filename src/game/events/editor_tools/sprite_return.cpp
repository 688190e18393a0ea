// A sprite picked in the editor's sprite chooser: the new picture of the marked level-number
// icons, or the new sprite of the object being edited, told to the scripts.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"

namespace {

// The sprite's name without a four-character extension (".png"); empty when it is no longer.
RuntimeString without_extension(const RuntimeString& name) {
    std::string_view text = name.view();
    return RuntimeString(text.size() <= 4 ? std::string_view() : text.substr(0, text.size() - 4));
}

bool source_is(double source) { return to_int(num(frames.instances_Data_vars, 10)) == source; }

// Loads the picture into the marked icons (flag 1) and tells the scripts; false when no icon is
// marked or the chooser is not the icon chooser.
bool replace_icons(const RuntimeString& path) {
    Frames& f = frames;
    if (!f.group_editor || !menu_is(str_iconselect) ||
        !select_where(f.instances_Editor_levelnum, [](FrameObject* o) { return flag(o, 1); }))
        return false;
    int32_t frame = to_int(num(f.instances_Data_editor, 19));
    // Names that came from the chooser and the world's folder; a path that would leave the game's
    // folder loads nothing.
    RuntimeString file = game_path(path.view());
    for_selected(f.instances_Editor_levelnum, [&](FrameObject* o, int32_t) {
        if (Active* icon = sprite_of(o); icon && !file.empty()) replace_frame_centred(icon, file, 31, frame);
        o->set_visible(true);
    });
    call_script(str_savechange, str_Editor_levelnum,
                script_table(num(f.instances_Data_editor, 19), str(f.instances_Data_vars, 0), num(f.instances_Data_vars, 10)));
    return true;
}

RuntimeString world_sprite() {
    return str_DOT_SLASH_Data_BS_Worlds_BS + world_name() + str_BS_Sprites_BS + str(frames.instances_Data_vars, 0) +
           str_DOT_png;
}

// The unit being edited in the object editor, with the editor's widgets selected; null when the
// editor is not open or the unit is gone.
FrameObject* unit_in_object_editor() {
    Frames& f = frames;
    if (!f.group_editor || !menu_is(str_objectedit) ||
        !select_where(f.instances_Editor_number, [](FrameObject* o) { return str_is(o, 0, str_objectedit); }))
        return nullptr;
    FrameObject* unit = held_instance(f.qualifier_0, num(f.instances_Data_editor, 12));
    return unit && unit->get_name() ? unit : nullptr;
}

}  // namespace

void Frames::spritereturn_world_icon() {
    if (source_is(0) && replace_icons(world_sprite())) set_str(instances_Data_vars, 1, str_BS_Worlds_BS + world_name());
}

void Frames::spritereturn_shared_icon() {
    if (source_is(1) && replace_icons(world_sprite())) set_str(instances_Data_vars, 1, empty_string);
}

void Frames::spritereturn_reload_icon() {
    replace_icons(str_DOT_SLASH_Data + str(instances_Data_vars, 1) + str_BS_Sprites_BS + str(instances_Data_vars, 0) +
                  str_DOT_png);
}

void Frames::spritereturn_object_sprite() {
    FrameObject* unit = unit_in_object_editor();
    if (!unit) return;
    show_selected(instances_Editor_number, true);
    const RuntimeString& type = *unit->get_name();
    set_num(instances_Data_vars, 0, fixed_value(unit));
    set_str(instances_Data_vars, 1, type);
    set_str(instances_Data_vars, 2, str(instances_Data_vars, 0));
    set_str(instances_Data_vars, 3, str(unit, 2));
    set_num(instances_Data_vars, 9, fixed_value(unit));
    bool shared = to_int(num(instances_Data_vars, 10)) != 0;
    RuntimeString sprite = without_extension(str(instances_Data_vars, 2));
    call_script(str_savechange, type,
                script_table(nullptr, sprite, nullptr, nullptr, nullptr, nullptr, nullptr, shared), fixed_value(unit));
    call_script(str_dochanges, num(instances_Data_vars, 0));
    call_script(str_dospritechanges, type, true);
    call_script(str_HACK_updatethumbnailsprite, str(instances_Data_vars, 1), str(instances_Data_vars, 2), shared);
    call_script(str_setobjectanimtype_fromsprite, str(instances_Data_vars, 3), sprite, str(instances_Data_vars, 1),
                num(instances_Data_vars, 9));
    set_str(instances_Data_editor_4, 8, str_sprite);
}

void Frames::spritereturn_object_animtype() {
    if (FrameObject* unit = unit_in_object_editor()) {
        set_num(unit, 2, script_int(1));
        unit->set_direction(0, true);
        set_num(instances_Data_vars, 2, 0);
    }
}
