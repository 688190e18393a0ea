// Object sprites from PNG files: a script names an object and a sprite, and the frames of the
// object's type are replaced by the sprite's files, one direction per pass ("restoredefaults"),
// or one animation direction per pass for an object changed by the level ("ctile_image").
#include "game/events/ingame/sprite_loading.h"

#include <optional>
#include <string>
#include <utility>

#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "objects/active.h"
#include "platform/files.h"
#include "platform/paths.h"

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

// One MF_restoredefaults call as its events read it: the object, the source (1: the game's
// sprites, 0: the current world's) and the sprite's files. The events of a call share one, so
// the sprite's folder is looked up once a call rather than once a file.
class SpriteRestore {
public:
    SpriteRestore() : object_(script_arg_sprite(1)), source_(get_lua_arg_int(3)) {}

    // The object, when the call asks for this source and the sprite's files lie inside the game's
    // folder. A refused name is refused (and logged) again by each event that asks.
    Active* target(int32_t source) {
        if (!object_ || source_ != source) return nullptr;
        if (stem_.empty()) {
            RuntimeString name = get_lua_arg_string(2);
            RuntimeString prefix;
            if (source == 1) prefix = str_DOT_SLASH_Data_BS_Sprites_BS + name;
            else prefix = str_DOT_SLASH_Data_BS_Worlds_BS + current_world() + str_BS_Sprites_BS + name;
            stem_ = sprite_file(prefix, str__);
            if (stem_.empty()) return nullptr;
            // The files' names differ after the stem's last separator, so they share its folder.
            RuntimeString normalized = normalize_path(stem_.view());
            size_t cut = normalized.view().rfind('\\');
            folder_ = FolderFiles(normalized.view().substr(0, cut));
            name_ = normalized.view().substr(cut + 1);
        }
        return object_;
    }
    // Direction d's file with this ending ("_1.png" to "_3.png").
    RuntimeString file(int32_t d, const RuntimeString& ending) const { return stem_ + string_from_int(d) + ending; }
    bool has_file(int32_t d, const RuntimeString& ending) {
        leaf_ = name_;
        leaf_ += string_from_int(d).view();
        leaf_ += ending.view();
        return folder_.has_file(leaf_);
    }

private:
    Active* object_;
    int32_t source_;
    RuntimeString stem_;  // the files' path up to the direction: prefix + name + "_"
    FolderFiles folder_;
    std::string name_;    // the stem's last part, with which the files' names begin
    std::string leaf_;
};

SpriteRestore* running_restore = nullptr;  // the call whose loop is running

// Pass i of "restoredefaults" fills direction i. The three cases exclude each other: the
// direction's own three pictures, its first picture as a still, or direction 0's pictures.
enum class Restore { own_frames, still, from_direction_0 };

void restore_direction(Frames& f, int32_t source, Restore which) {
    // The loop started some other way: each event reads the arguments for itself.
    std::optional<SpriteRestore> own;
    SpriteRestore& call = running_restore ? *running_restore : own.emplace();
    Active* object = call.target(source);
    if (!object) return;
    int32_t i = f.loop(Loop::restoredefaults).index;
    bool has_first = call.has_file(i, str__1_DOT_png);
    bool has_third = call.has_file(i, str__3_DOT_png);
    switch (which) {
    case Restore::own_frames:
        if (!has_first || !has_third) return;
        replace_centred(object, call.file(i, str__1_DOT_png), 0, i, 0);
        replace_centred(object, call.file(i, str__2_DOT_png), 0, i, 1);
        replace_centred(object, call.file(i, str__3_DOT_png), 0, i, 2);
        break;
    case Restore::still:
        if (!has_first || has_third) return;
        for (int32_t frame = 0; frame < 3; ++frame) replace_centred(object, call.file(i, str__1_DOT_png), 0, i, frame);
        break;
    case Restore::from_direction_0:
        if (has_first || !call.has_file(0, str__1_DOT_png)) return;
        replace_centred(object, call.file(0, str__1_DOT_png), 0, i, 0);
        replace_centred(object, call.file(0, str__2_DOT_png), 0, i, 1);
        replace_centred(object, call.file(0, str__3_DOT_png), 0, i, 2);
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

void restore_sprite_directions(Frames& f) {
    struct Running {
        SpriteRestore call;
        SpriteRestore* outer = std::exchange(running_restore, &call);
        ~Running() { running_restore = outer; }
    } running;
    f.run_loop<Loop::restoredefaults>(32);
}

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
