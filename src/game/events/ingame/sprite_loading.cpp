// Object sprites from PNG files: a script names an object and a sprite, and the frames of the
// object's type are replaced by the sprite's files, one direction per pass ("restoredefaults"),
// or one animation direction per pass for an object changed by the level ("ctile_image").
#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "objects/active.h"
#include "platform/files.h"

namespace {

// Sprite files are centred pictures.
void replace_centred(Active* object, const RuntimeString& path, int32_t animation, int32_t direction, int32_t frame) {
    object->replace_frame(path, animation, direction, frame, 100000, 100000, 100000, 100000, int32_t(0xFF000000));
}

// The files of a sprite: prefix + ending, through the door.
RuntimeString sprite_file(const RuntimeString& prefix, const RuntimeString& ending) {
    return game_path((prefix + ending).view());
}
// The files of direction d of a sprite: prefix + "_" + d + suffix.
RuntimeString sprite_file(const RuntimeString& prefix, int32_t d, const RuntimeString& suffix) {
    return sprite_file(prefix, str__ + string_from_int(d) + suffix);
}

// The object and sprite that the running MF_restoredefaults call names, when it asks for the
// given source (1: the game's sprites, 0: the current world's); the sprite's path prefix goes to
// `prefix`. Null when the sprite's files would lie outside the game's folder.
Active* restore_target(int32_t source, RuntimeString& prefix) {
    Active* object = script_arg_sprite(1);
    if (!object || get_lua_arg_int(3) != source) return nullptr;
    RuntimeString name = get_lua_arg_string(2);
    if (source == 1) prefix = str_DOT_SLASH_Data_BS_Sprites_BS + name;
    else prefix = str_DOT_SLASH_Data_BS_Worlds_BS + current_world() + str_BS_Sprites_BS + name;
    return sprite_file(prefix, str__).empty() ? nullptr : object;
}

// Pass i of "restoredefaults" fills direction i. The three cases exclude each other: the
// direction's own three pictures, its first picture as a still, or direction 0's pictures.
enum class Restore { own_frames, still, from_direction_0 };

void restore_direction(Frames& f, int32_t source, Restore which) {
    RuntimeString prefix;
    Active* object = restore_target(source, prefix);
    if (!object) return;
    int32_t i = f.loop(Loop::restoredefaults).index;
    bool has_first = file_exists(sprite_file(prefix, i, str__1_DOT_png));
    bool has_third = file_exists(sprite_file(prefix, i, str__3_DOT_png));
    switch (which) {
    case Restore::own_frames:
        if (!has_first || !has_third) return;
        replace_centred(object, sprite_file(prefix, i, str__1_DOT_png), 0, i, 0);
        replace_centred(object, sprite_file(prefix, i, str__2_DOT_png), 0, i, 1);
        replace_centred(object, sprite_file(prefix, i, str__3_DOT_png), 0, i, 2);
        break;
    case Restore::still:
        if (!has_first || has_third) return;
        for (int32_t frame = 0; frame < 3; ++frame) replace_centred(object, sprite_file(prefix, i, str__1_DOT_png), 0, i, frame);
        break;
    case Restore::from_direction_0:
        if (has_first || !file_exists(sprite_file(prefix, str__0_1_DOT_png))) return;
        replace_centred(object, sprite_file(prefix, str__0_1_DOT_png), 0, i, 0);
        replace_centred(object, sprite_file(prefix, str__0_2_DOT_png), 0, i, 1);
        replace_centred(object, sprite_file(prefix, str__0_3_DOT_png), 0, i, 2);
        break;
    }
}

}  // namespace

void Frames::restore_game_sprite() { restore_direction(*this, 1, Restore::own_frames); }
void Frames::restore_game_still() { restore_direction(*this, 1, Restore::still); }
void Frames::restore_game_from_0() { restore_direction(*this, 1, Restore::from_direction_0); }
void Frames::restore_world_sprite() { restore_direction(*this, 0, Restore::own_frames); }
void Frames::restore_world_still() { restore_direction(*this, 0, Restore::still); }
void Frames::restore_world_from_0() { restore_direction(*this, 0, Restore::from_direction_0); }

void Frames::ctile_image_load() {
    Active* sprite = sprite_of(frame_instance(num(instances_Data_vars, 0)));
    if (!sprite || !select_just(qualifier_1, sprite)) return;
    int32_t i = loop(Loop::ctile_image).index;
    RuntimeString prefix = str_DOT_SLASH_Data_BS + str(instances_Data_editor, 8) + str_BS + str(instances_Data_editor, 7);
    RuntimeString first = sprite_file(prefix, i, str__1_DOT_png);
    if (first.empty() || !file_exists(first) || num(instances_Data_editor_2, 8) != 0) return;
    replace_centred(sprite, first, i / 32, i % 32, 0);
    replace_centred(sprite, sprite_file(prefix, i, str__2_DOT_png), i / 32, i % 32, 1);
    replace_centred(sprite, sprite_file(prefix, i, str__3_DOT_png), i / 32, i % 32, 2);
    set_num(instances_Data_editor_2, 8, 1);
}
